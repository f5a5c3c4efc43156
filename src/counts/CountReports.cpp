/*
 * Builds the physical count reports on the report library. CountReport lays out the shared frame
 * in its constructor, fills named controls in launch, restarts the margins and the row shade in
 * onReportStart, alternates detail shading in onFormat and exports on the Excel tool. Each
 * subclass constructor sizes its sections and adds its captions and fields, and it must call
 * addHeading and addFooter so that the names launch fills exist. The show and hide methods find
 * controls by the names given in addColumns, so renaming a column breaks them.
 */
#include "counts/CountReports.h"

#include <QImage>
#include <QPainter>

#include "platform/report/Shading.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

using report::Section;

namespace {

// kExcel is both the toolbar button caption and the caption onToolbarClick matches, so the two
// stay in step.
const QString kNarrow = QStringLiteral("Arial Narrow");
const QString kAmount = QStringLiteral("#,##0.00");
const QString kExcel = QStringLiteral("Excel");
// One silver is used for the title back, the band box, the border of the footer mark and the
// shaded rows.
const QColor kSilver = report::vbColor(report::vb::Silver);

// A column of a count report: its caption in the caption row over its field
// in the detail.
struct Column {
    // captionName and fieldName are the control names that control() and findControl look up
    // later, such as lSaldo, fSaldo and lCosto.
    const char *captionName;
    const char *caption;
    const char *fieldName;
    const char *field;
    // Caption and field share left and width, so every caption sits exactly over its column.
    int left;
    int width;
    // An amount is right-aligned in caption and detail and formatted with kAmount; a bold column
    // is bold only in the detail.
    bool amount = false;
    bool bold = false;
};

// Captions are added at height 180 with the given font size, while detail fields always start at
// top 0 with size 6.
void addColumns(Section &captions, int top, double captionSize, Section &detail, int rowHeight,
                std::initializer_list<Column> columns)
{
    for (const Column &c : columns) {
        const Qt::Alignment align = c.amount ? Qt::AlignRight : Qt::AlignLeft;
        captions.addLabel(QLatin1String(c.captionName), {c.left, top, c.width, 180}, QLatin1String(c.caption))
            .font(kNarrow, captionSize, true)
            .align(align);
        detail
            .addField(QLatin1String(c.fieldName), {c.left, 0, c.width, rowHeight}, QLatin1String(c.field),
                      c.amount ? kAmount : QString())
            .font(kNarrow, 6, c.bold)
            .align(align);
    }
}

// The fixed picture at the left of the footer: the program's own mark.
QImage footerMark()
{
    // The image is 216 by 72, a 3 to 1 ratio matching the 1080 by 360 box addFooter places it in.
    QImage image(216, 72, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(kSilver, 4));
    painter.drawRect(2, 2, 211, 67);
    painter.setPen(Qt::darkGray);
    painter.setFont(QFont(kNarrow, 14, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("INVENTARIO"));
    return image;
}

} // namespace

// ---- frame ------------------------------------------------------------------

CountReport::CountReport(const QString &name, const Design &design) : report::Report(name), m_design(design)
{
    page().paper = QPageSize::Letter;
    page().orientation = design.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    setPreviewCaption(design.previewCaption);
    // Without the button, onToolbarClick is never called with kExcel, so that report has no
    // export.
    if (design.excel)
        addToolbarButton(kExcel);
    // Sections start at zero height, so only those a subclass sizes are printed.
    reportHeader().setHeight(0);
    pageHeader().setHeight(0);
    reportFooter().setHeight(0);
}

void CountReport::addHeading(Section &section, int nameWidth, int titleWidth, const QString &title, int fechaWidth)
{
    // NomCorp has no text here; launch fills it with the company name.
    section.addLabel(QStringLiteral("NomCorp"), {0, 0, nameWidth, 360}).font(kNarrow, 14.5).align(Qt::AlignHCenter);
    section.addLabel(QStringLiteral("lTitulo"), {0, 450, titleWidth, 360}, title).font(kNarrow, 12, true).back(kSilver);
    // The band box is 10710 wide, the same as the rule under the band and the default body width.
    section.addBox(QStringLiteral("fraConteo"), {0, 810, 10710, 270}).back(kSilver).border(0);
    const struct {
        const char *caption;
        const char *value;
        int left;
        // Each band entry adds a caption named "h" plus its value name at 850, such as hNumero,
        // and an empty value label at 1170 that launch fills.
        int width;
    } band[] = {{"NUMERO", "lNumero", 90, 810},
                {"FECHA", "lFecha", 1170, fechaWidth},
                {"BODEGA", "lBodega", 2340, 3420},
                {"DESCRIPCION", "lDescripcion", 5940, 4680}};
    for (const auto &b : band) {
        section
            .addLabel(QStringLiteral("h") + QLatin1String(b.value), {b.left, 850, b.width, 180},
                      QLatin1String(b.caption))
            .font(kNarrow, 8.5, true);
        section.addLabel(QLatin1String(b.value), {b.left, 1170, b.width, 180}).font(kNarrow, 8.5, true);
    }
    section.addLine(QStringLiteral("lnConteo"), 0, 1440, 10710, 1440);
}

// The page-number group and the run date move with the orientation. For example, the PAGINA label
// sits at 8910 in portrait and at 8910 plus 3600, or 12510, in landscape, and rises from 450 to
// 360.
void CountReport::addFooter(int height)
{
    Section &pf = pageFooter();
    pf.setHeight(height);
    pf.addPicture(QStringLiteral("imgPie"), {0, 270, 1080, 360}).setPicture(footerMark());
    const bool wide = m_design.landscape;
    const int y = wide ? 360 : 450;
    const int shift = wide ? 3600 : 0;
    pf.addRunDate(QStringLiteral("REPORTDATE"), {wide ? 10800 : 7200, wide ? 180 : 270, 1440, 180},
                  QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .font(kNarrow, 6);
    // lUsuario is empty until launch sets it to the user id.
    pf.addLabel(QStringLiteral("lUsuario"), {wide ? 12960 : 9360, wide ? 180 : 270, 1350, 180})
        .font(kNarrow, 6)
        .align(Qt::AlignRight);
    pf.addLabel(QStringLiteral("lPagina"), {8910 + shift, y, 540, 180}, QStringLiteral("PAGINA:")).font(kNarrow, 6);
    pf.addPageNumber(QStringLiteral("fPagina"), {9450 + shift, y, 450, 180}).font(kNarrow, 6);
    pf.addLabel(QStringLiteral("lDe"), {9900 + shift, y, 360, 180}, QStringLiteral("DE:")).font(kNarrow, 6);
    pf.addPageCount(QStringLiteral("fPaginas"), {10260 + shift, y, 450, 180}).font(kNarrow, 6);
    pf.addLine(QStringLiteral("lnPie"), 7110 + shift, y, 10710 + shift, y);
}

void CountReport::launch(const QString &statement, const CountBand &count)
{
    // The statement is stored before the source is set, so gSqlText already holds it when preview
    // is reached.
    gDb.gSqlText = statement;
    data().setConnectionString(gLogin.gConnectionString);
    data().setSource(statement);
    // Each caption is set by name, so it relies on the labels added by addHeading and addFooter.
    control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    control(QStringLiteral("lNumero")).setCaption(count.numero);
    control(QStringLiteral("lFecha")).setCaption(count.fecha);
    control(QStringLiteral("lBodega")).setCaption(count.bodega);
    control(QStringLiteral("lDescripcion")).setCaption(count.descripcion);
    control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
    try {
        preview();
    } catch (...) {
        // A report that could not run leaves nothing behind.
        close();
        // Rethrowing after close passes the statement's failure on to the caller of launch.
        throw;
    }
}

void CountReport::onReportStart()
{
    // Top and bottom margins stay 720, and only the side margins and print width come from the
    // design; for example, the differences body is 15135 wide in landscape and 11640 in portrait.
    page().setMargins(m_design.leftMargin, 720, m_design.rightMargin, 720);
    page().printWidth = m_design.bodyWidth;
    // Every run starts from white, so its first row is silver.
    m_shade = Qt::white;
}

void CountReport::onFormat(Section &section)
{
    // The colour carries on across page and group breaks.
    if (m_design.shaded && section.kind() == report::SectionKind::Detail) {
        // With the shade starting at white, detail rows alternate silver, white, silver and so on;
        // other sections keep their colour.
        m_shade = report::flippedShade(m_shade, kSilver);
        section.setBackColor(m_shade);
    }
}

void CountReport::onToolbarClick(const QString &caption)
{
    if (caption != kExcel)
        return;
    // The rows of the statement being previewed, every column of the answer.
    Guarded([this] {
        // The preview's own source statement is handed to the shared form's SQL box, and that form
        // does the export.
        zCommon &shared = ui::form<zCommon>();
        shared.txtSQL()->setText(data().source());
        shared.ExportarXLS();
    });
}

// ---- count sheets -----------------------------------------------------------

drMov_InventarioHojas::drMov_InventarioHojas()
    : CountReport(
          QStringLiteral("drMov_InventarioHojas"),
          {.shaded = true, .excel = false, .bodyWidth = 10710, .previewCaption = QStringLiteral("Hojas para conteo")})
{
    // The heading sits in the page header, so it repeats on every page along with the column
    // captions below it.
    Section &head = pageHeader();
    head.setHeight(2010);
    addHeading(head, 10800, 4320, QStringLiteral("Inventario Fisico - Hojas para Conteo"));
    Section &row = detail();
    row.setHeight(225);
    addColumns(head, 1800, 8.5, row, 225,
               {{"hCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 0, 630, false, true},
                {"hArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 720, 3240, false, true},
                {"hPresentacion", "PRESENTACION", "PRESENTACION", "PRESENTACION", 4050, 2790},
                {"hLote", "LOTE", "LOTE", "LOTE", 6930, 990}});
    // CONTEO has a caption but no field, leaving the space for the written line below.
    head.addLabel(QStringLiteral("hConteo"), {8010, 1800, 630, 180}, QStringLiteral("CONTEO")).font(kNarrow, 8.5, true);
    head.addLine(QStringLiteral("lnCaptions"), 0, 1980, 10710, 1980);
    // The counter writes the quantity on this line, at the foot of the row.
    row.addLine(QStringLiteral("LineaConteo"), 8010, 225, 10710, 225);
    addFooter(825);
}

// ---- counted and not counted ------------------------------------------------

drMov_InventarioContados::drMov_InventarioContados()
    : CountReport(QStringLiteral("drMov_InventarioContados"),
                  {.bodyWidth = 10740, .previewCaption = QStringLiteral("Hojas para conteo")})
{
    Section &head = pageHeader();
    head.setHeight(1995);
    // A narrower 810 FECHA box in the band than the default 1080.
    addHeading(head, 10800, 5760, QStringLiteral("Inventario Fisico - Conteo Operado"), 810);
    Section &row = detail();
    row.setHeight(195);
    row.setBackColor(Qt::white);
    // The last column is named lSaldo and fSaldo so showNotCounted can relabel it and rebind it to
    // SALDO.
    addColumns(head, 1800, 8.5, row, 195,
               {{"hCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 0, 720, false, true},
                {"hArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 810, 2880, false, true},
                {"hPresentacion", "PRESENTACION", "PRESENTACION", "PRESENTACION", 3780, 1890},
                {"hLote", "LOTE", "LOTE", "LOTE", 5760, 990},
                {"hUbicacion", "UBICACION", "UBICACION", "UBICACION", 6840, 900},
                {"lSaldo", "CONTEO", "fSaldo", "CONTEO", 7830, 720, true}});
    head.addLabel(QStringLiteral("hFecha"), {8640, 1800, 1080, 180}, QStringLiteral("FECHA"))
        .font(kNarrow, 8.5, true)
        .align(Qt::AlignHCenter);
    row.addField(QStringLiteral("FECHA"), {8640, 0, 1080, 195}, QStringLiteral("FECHA"),
                 QStringLiteral("dd-MMM-yy hh:mm:ss ampm"))
        .font(kNarrow, 6)
        .align(Qt::AlignHCenter);
    head.addLabel(QStringLiteral("hUsuario"), {9810, 1800, 810, 180}, QStringLiteral("USUARIO"))
        .font(kNarrow, 8.5, true);
    row.addField(QStringLiteral("IDUSUARIO"), {9810, 0, 810, 195}, QStringLiteral("IDUSUARIO")).font(kNarrow, 6);
    head.addLine(QStringLiteral("lnCaptions"), 0, 1980, 10710, 1980);
    addFooter(825);
}

void drMov_InventarioContados::showNotCounted()
{
    // Only the title, the last caption and its binding change; every other column stays as the
    // constructor laid it out.
    control(QStringLiteral("lTitulo")).setCaption(QStringLiteral("Inventario Fisico, Productos no Contados"));
    control(QStringLiteral("lSaldo")).setCaption(QStringLiteral("SALDO"));
    control(QStringLiteral("fSaldo")).setDataField(QStringLiteral("SALDO"));
}

// ---- differences ------------------------------------------------------------

DiferenciasReport::DiferenciasReport(const QString &name, bool landscape)
    : CountReport(name, {.leftMargin = 250,
                         .rightMargin = 150,
                         .landscape = landscape,
                         .shaded = true,
                         .bodyWidth = landscape ? 15135 : 11640,
                         .previewCaption = QStringLiteral("Diferencias de Inventario")})
{
    // The differences heading sits in the report header, so it is printed once at the start, while
    // each subclass puts its captions where they repeat.
    Section &head = reportHeader();
    head.setHeight(1500);
    addHeading(head, landscape ? 14310 : 10800, 5760, QStringLiteral("Inventario Fisico - Diferencias"));
    detail().setHeight(landscape ? 180 : 195);
    addFooter(840);
    Section &end = reportFooter();
    end.setHeight(360);
    end.addLine(QStringLiteral("lnTotal"), 0, 0, landscape ? 15120 : 11610, 0);
    // A landscape layout has only the closing line, with no total and no tCosto.
    if (landscape)
        return;
    end.addLabel(QStringLiteral("lTotal"), {8910, 50, 1710, 180}, QStringLiteral("TOTAL DIFERENCIAS"))
        .font(kNarrow, 8.5, true)
        .align(Qt::AlignRight);
    // The sum is taken over the whole report, giving one cost total at the end.
    end.addField(QStringLiteral("tCosto"), {10710, 50, 900, 180}, QStringLiteral("COSTO"), kAmount)
        .font(kNarrow, 8.5, true)
        .align(Qt::AlignRight)
        .sum(report::Summary::Report);
    end.addLine(QStringLiteral("lnTotalPie"), 8910, 270, 11610, 270);
}

void DiferenciasReport::hideCost()
{
    // findControl is checked for each name because the landscape layout has none of the three and
    // a portrait layout has no tCosto in some cases; missing names are skipped.
    for (const char *name : {"lCosto", "fCosto", "tCosto"})
        if (report::Control *c = findControl(QLatin1String(name)))
            c->setVisible(false);
}

drMov_InventarioDiferencias::drMov_InventarioDiferencias()
    : DiferenciasReport(QStringLiteral("drMov_InventarioDiferencias"), false)
{
    Section &head = pageHeader();
    head.setHeight(285);
    // The lot column is named txLote and fLote so showSupplier can relabel it and rebind it to
    // Proveedor.
    addColumns(head, 90, 7, detail(), 195,
               {{"hCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 0, 810, false, true},
                {"hArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 900, 2610, false, true},
                {"hPresentacion", "PRESENTACION", "PRESENTACION", "PRESENTACION", 3600, 2340},
                {"txLote", "LOTE", "fLote", "LOTE", 6030, 2430},
                {"lSaldo", "SALDO", "CANTIDAD_DISPONIBLE", "CANTIDAD_DISPONIBLE", 8550, 630, true},
                {"hConteo", "CONTEO", "CONTEO", "CONTEO", 9270, 630, true},
                {"hDif", "DIF", "DIFERENCIA", "DIFERENCIA", 9990, 630, true},
                {"lCosto", "COSTO", "fCosto", "COSTO", 10710, 900, true}});
    head.addLine(QStringLiteral("lnCaptions"), 0, 270, 11610, 270);
}

void drMov_InventarioDiferencias::showSupplier()
{
    // Only the caption and binding change; the column keeps the lot's position and width.
    control(QStringLiteral("txLote")).setCaption(QStringLiteral("Proveedor"));
    control(QStringLiteral("fLote")).setDataField(QStringLiteral("Proveedor"));
}

drMov_InventarioDiferenciasFam::drMov_InventarioDiferenciasFam()
    : DiferenciasReport(QStringLiteral("drMov_InventarioDiferenciasFam"), false)
{
    // The group header opens each family with its name and then the captions at 450, so the
    // captions repeat per family, and the page header stays at zero height.
    const Group families =
        addGroup(QStringLiteral("ghFamilias"), QStringLiteral("gfFamilias"), QStringLiteral("Familia"));
    Section &head = families.header;
    head.setHeight(660);
    head.addField(QStringLiteral("Familia"), {0, 0, 11520, 270}, QStringLiteral("Familia")).font(kNarrow, 8.5, true);
    addColumns(head, 450, 7, detail(), 195,
               {{"hCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 0, 810, false, true},
                {"hArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 900, 3060, false, true},
                {"hPresentacion", "PRESENTACION", "PRESENTACION", "PRESENTACION", 4050, 2340},
                {"hLote", "LOTE", "LOTE", "LOTE", 6480, 1440},
                {"lSaldo", "EXISTENCIA", "CANTIDAD_DISPONIBLE", "CANTIDAD_DISPONIBLE", 8010, 810, true},
                {"hConteo", "CONTEO", "CONTEO", "CONTEO", 8910, 810, true},
                {"hDiferencia", "DIFERENCIA", "DIFERENCIA", "DIFERENCIA", 9810, 810, true},
                {"lCosto", "COSTO", "fCosto", "COSTO", 10710, 900, true}});
    head.addLine(QStringLiteral("lnCaptions"), 0, 630, 11610, 630);
    // The group footer is hidden, so a family ends without its own total.
    families.footer.setHeight(0);
}

drMov_InventarioDiferenciasUbi::drMov_InventarioDiferenciasUbi()
    : DiferenciasReport(QStringLiteral("drMov_InventarioDiferenciasUbi"), true)
{
    Section &head = pageHeader();
    head.setHeight(285);
    // Nine columns run to 13140 plus 1980, which is 15120, the length of both the caption rule and
    // the total line.
    addColumns(head, 90, 7, detail(), 180,
               {{"hCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 0, 810, false, true},
                {"hArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 900, 3060, false, true},
                {"hPresentacion", "PRESENTACION", "PRESENTACION", "PRESENTACION", 4050, 2340},
                {"hProveedor", "PROVEEDOR", "PROVEEDOR", "PROVEEDOR", 6480, 2340},
                {"hLote", "LOTE", "LOTE", "LOTE", 8910, 1440},
                {"hExistencia", "EXISTENCIA", "CANTIDAD_DISPONIBLE", "CANTIDAD_DISPONIBLE", 10440, 810, true},
                {"hConteo", "CONTEO", "CONTEO", "CONTEO", 11340, 810, true},
                {"hDiferencia", "DIFERENCIA", "DIFERENCIA", "DIFERENCIA", 12240, 810, true},
                {"hUbicaciones", "UBICACIONES", "UBICACIONES", "UBICACIONES", 13140, 1980}});
    head.addLine(QStringLiteral("lnCaptions"), 0, 270, 15120, 270);
}

} // namespace qinv
