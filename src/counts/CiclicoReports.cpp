/*
 * Defines the frame the cycle-count reports share and the two layouts built on it. The base
 * constructor sets the paper and gives the report header and footer no height. Each derived
 * constructor builds its page header with addHeading, then its detail band, then the page footer
 * with addFooter. launch fills the heading controls by name, points the data at the statement and
 * previews. During the run, onReportStart resets the shade and onFormat alternates the back colour
 * of each detail row.
 */
#include "counts/CiclicoReports.h"

#include "counts/CiclicoSql.h"
#include "platform/report/Shading.h"
#include "shell/Formato.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

using report::Section;

namespace {

// Every label and field in these layouts uses this face; only size and weight change.
const QString kFont = QStringLiteral("Arial");
// The colour of the shaded detail rows, alternating with white.
const QColor kGrey = report::vbColor(report::vb::Silver);

} // namespace

CiclicoReport::CiclicoReport(const QString &name) : report::Report(name)
{
    page().paper = QPageSize::Letter;
    // Zero heights leave no report header or footer. arMov_InventarioCiclico02 later gives its
    // report footer a height of its own.
    reportHeader().setHeight(0);
    reportFooter().setHeight(0);
}

void CiclicoReport::addHeading(Section &section, const QString &title)
{
    // The logo is a 1440 square at the left; the text lines start at 1440, just to its right.
    section.addPicture(QStringLiteral("LogCorp"), {0, 0, 1440, 1440});
    const struct {
        const char *name;
        double size;
    } lines[] = {{"NomCorp", 12}, {"lReporte", 10}, {"lblInventario", 9}, {"lblFecha", 9}};
    int top = 0;
    for (const auto &l : lines) {
        const QString name = QLatin1String(l.name);
        section.addLabel(name, {1440, top, 9270, 270}, name == QLatin1String("lReporte") ? title : QString())
            .font(kFont, l.size, true);
        // The lines stack 270 apart at tops 0, 270, 540 and 810, so the heading text ends at 1080.
        top += 270;
    }
}

void CiclicoReport::addFooter()
{
    Section &pf = pageFooter();
    // The height holds two 180-high rows at 270 and 450: date and user, then the page numbers.
    pf.setHeight(720);
    // The server's clock, as the answer gives it: a workstation's clock may be wrong.
    pf.addField(QStringLiteral("REPORTDATE"), {7200, 270, 1440, 180}, QStringLiteral("REPORTDATE"),
                QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .font(kFont, 6);
    // The login user is right-aligned at the footer's right edge.
    pf.addLabel(QStringLiteral("lUsuario"), {9360, 270, 1350, 180}).font(kFont, 6).align(Qt::AlignRight);
    pf.addLabel(QStringLiteral("lPagina"), {8910, 450, 540, 180}, QStringLiteral("PAGINA:")).font(kFont, 6);
    // Together with the labels around it, this prints "PAGINA: n DE: m".
    pf.addPageNumber(QStringLiteral("fPagina"), {9450, 450, 450, 180}).font(kFont, 6);
    pf.addLabel(QStringLiteral("lDe"), {9900, 450, 360, 180}, QStringLiteral("DE:")).font(kFont, 6);
    pf.addPageCount(QStringLiteral("fPaginas"), {10260, 450, 450, 180}).font(kFont, 6);
}

void CiclicoReport::launch(const QString &statement, const QString &bodega, const QString &fecha)
{
    // The logo is taken from the icon list of the shared zCommon form, at the session's logo
    // index.
    control(QStringLiteral("LogCorp"))
        .setPicture(ui::form<zCommon>().ListaDeIconos().picture(gSys.gLogoIndex).toImage());
    control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    control(QStringLiteral("lblInventario")).setCaption(bodega);
    const QDate day = ciclico::dayDate(fecha);
    // A fecha that dayDate cannot turn into a valid date prints as given; otherwise it prints in
    // long form, upper-cased.
    control(QStringLiteral("lblFecha")).setCaption(day.isValid() ? FormatLongDate(day).toUpper() : fecha);
    control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
    // The statement runs on the login's connection string, the same session the rest of the client
    // uses.
    data().setConnectionString(gLogin.gConnectionString);
    data().setSource(statement);
    try {
        preview();
    } catch (...) {
        // A report that could not run leaves nothing behind.
        close();
        // The failure is rethrown after closing, so the caller still sees why the report did not
        // run.
        throw;
    }
}

void CiclicoReport::onReportStart()
{
    // Margins of 720 on every side. m_shade restarts at white for every run, so the first detail
    // row flips to grey.
    page().setMargins(720, 720, 720, 720);
    m_shade = Qt::white;
}

void CiclicoReport::onFormat(Section &section)
{
    // Only detail rows are shaded; headers and footers keep their own colour.
    if (section.kind() == report::SectionKind::Detail) {
        m_shade = report::flippedShade(m_shade, kGrey);
        section.setBackColor(m_shade);
    }
}

// ---- count sheet and presentations not counted ------------------------------

arMov_InventarioCiclico01::arMov_InventarioCiclico01() : CiclicoReport(QStringLiteral("arMov_InventarioCiclico01"))
{
    // The heading lines end at 1080, the captions sit at 1620 and the rule at 1890, inside 1935.
    Section &head = pageHeader();
    head.setHeight(1935);
    addHeading(head, QStringLiteral("HOJAS PARA CONTEO INVENTARIO CICLICO"));
    const struct {
        const char *name;
        const char *caption;
        int left;
        int width;
    } captions[] = {{"hSku", "SKU", 0, 990},
                    {"hCodigo", "Codigo", 1080, 990},
                    {"hArticulo", "Artículo", 2160, 7110},
                    {"hConteo", "Conteo", 9360, 1350}};
    for (const auto &c : captions)
        head.addLabel(QLatin1String(c.name), {c.left, 1620, c.width, 270}, QString::fromUtf8(c.caption))
            .font(kFont, 9, true);
    head.addLine(QStringLiteral("lnCaptions"), 0, 1890, 10710, 1890);

    Section &row = detail();
    // The detail band is three 270-high lines: the article, then SKU, code and presentation, then
    // the supplier. The box spans all three.
    row.setHeight(810);
    row.addField(QStringLiteral("Articulo"), {2160, 0, 7110, 270}, QStringLiteral("Articulo")).font(kFont, 9, true);
    row.addField(QStringLiteral("IdPresentacion"), {0, 270, 990, 270}, QStringLiteral("IdPresentacion")).font(kFont, 8);
    row.addField(QStringLiteral("Codigo"), {1080, 270, 990, 270}, QStringLiteral("Codigo")).font(kFont, 8);
    row.addField(QStringLiteral("Presentacion"), {2160, 270, 7110, 270}, QStringLiteral("Presentacion")).font(kFont, 8);
    row.addField(QStringLiteral("Proveedor"), {2160, 540, 7110, 270}, QStringLiteral("Proveedor")).font(kFont, 8);
    // Where the counter writes the quantity by hand.
    row.addBox(QStringLiteral("boxConteo"), {9270, 0, 1440, 810}).border(15);
    addFooter();
}

// launch never touches lReporte, so a title set here before launch is the one that prints in place
// of the heading's own.
void arMov_InventarioCiclico01::setTitle(const QString &title)
{
    control(QStringLiteral("lReporte")).setCaption(title);
}

// ---- differences ------------------------------------------------------------

arMov_InventarioCiclico02::arMov_InventarioCiclico02() : CiclicoReport(QStringLiteral("arMov_InventarioCiclico02"))
{
    Section &head = pageHeader();
    // The heading ends at 1080, the captions are 180 high at 1620, and the rule sits at 1800.
    head.setHeight(1845);
    addHeading(head, QStringLiteral("DIFERENCIAS DE INVENTARIO"));
    const struct {
        const char *name;
        const char *caption;
        int left;
        int width;
        bool right;
    } captions[] = {{"hSku", "SKU", 0, 810, false},
                    {"hCodigo", "Codigo", 900, 810, false},
                    {"hArticulo", "Artículo", 1800, 5400, false},
                    {"hExistencia", "Existencia", 7290, 810, true},
                    {"hConteo", "Conteo", 8190, 810, true},
                    {"hDiferencia", "Diferencia", 9090, 810, true},
                    {"hValor", "Valor", 9990, 810, true}};
    for (const auto &c : captions)
        head.addLabel(QLatin1String(c.name), {c.left, 1620, c.width, 180}, QString::fromUtf8(c.caption))
            .font(kFont, 7, true)
            .align(c.right ? Qt::AlignRight : Qt::AlignLeft);
    head.addLine(QStringLiteral("lnCaptions"), 0, 1800, 10800, 1800);

    Section &row = detail();
    // The detail band is three 180-high lines: the article, then the codes and figures, then the
    // supplier.
    row.setHeight(540);
    row.addField(QStringLiteral("Articulo"), {1800, 0, 5400, 180}, QStringLiteral("Articulo")).font(kFont, 7, true);
    const struct {
        const char *column;
        int left;
        int width;
        const char *format;
    } second[] = {{"IdPresentacion", 0, 810, nullptr},   {"Codigo", 900, 810, nullptr},
                  {"Presentacion", 1800, 5400, nullptr}, {"Existencia", 7290, 810, "#,##0"},
                  {"Conteo", 8190, 810, "#,##0"},        {"Diferencia", 9090, 810, "#,##0"},
                  {"Valor", 9990, 810, "#,##0.00"}};
    // A column with a format is numeric and aligns right. For example, Valor with "#,##0.00"
    // prints 1234.5 as 1,234.50.
    for (const auto &c : second)
        row.addField(QLatin1String(c.column), {c.left, 180, c.width, 180}, QLatin1String(c.column),
                     c.format ? QLatin1String(c.format) : QString())
            .font(kFont, 7)
            .align(c.format ? Qt::AlignRight : Qt::AlignLeft);
    row.addField(QStringLiteral("Proveedor"), {1800, 360, 5400, 180}, QStringLiteral("Proveedor")).font(kFont, 7);
    addFooter();

    // The report footer prints once after the last row, holding the summary and the signature
    // lines.
    Section &end = reportFooter();
    end.setHeight(4050);
    end.addLine(QStringLiteral("lnResumen"), 0, 0, 10800, 0);
    end.addLabel(QStringLiteral("lResumen"), {180, 180, 10350, 450}, QStringLiteral("RESUMEN DE TOMA DE INVENTARIO"))
        .font(kFont, 12, true)
        .align(Qt::AlignHCenter);
    end.addLabel(QStringLiteral("lFaltante"), {180, 900, 3960, 270},
                 QStringLiteral("Valor de Faltante a Facturar  (En Moneda Local):"))
        .font(kFont, 8, true);
    // The total sums Faltante over the whole report. tSobrante below is summed the same way.
    end.addField(QStringLiteral("tFaltante"), {4230, 900, 1890, 270}, QStringLiteral("Faltante"),
                 QStringLiteral("#,##0.00"))
        .font(kFont, 8)
        .align(Qt::AlignRight)
        .sum(report::Summary::Report);
    end.addLabel(QStringLiteral("lSobrante"), {180, 1350, 3960, 270},
                 QStringLiteral("Valor de Sobrante a Ajustar (En Moneda Local):"))
        .font(kFont, 8, true);
    end.addField(QStringLiteral("tSobrante"), {4230, 1350, 1890, 270}, QStringLiteral("Sobrante"),
                 QStringLiteral("#,##0.00"))
        .font(kFont, 8)
        .align(Qt::AlignRight)
        .sum(report::Summary::Report);
    end.addLabel(QStringLiteral("lFactura"), {7200, 900, 1350, 270}, QStringLiteral("Factura:")).font(kFont, 8, true);
    end.addField(QStringLiteral("IdFactura"), {8640, 900, 1890, 270}, QStringLiteral("IdFactura")).font(kFont, 8);
    end.addLabel(QStringLiteral("lAjuste"), {7200, 1350, 1350, 270}, QStringLiteral("Ajuste:")).font(kFont, 8, true);
    end.addField(QStringLiteral("IdMovInv"), {8640, 1350, 1890, 270}, QStringLiteral("IdMovInv")).font(kFont, 8);
    // The two signature lines are at 3420, with nBodega and "Encargado" under the left one and
    // "Auxiliares" under the right.
    end.addLine(QStringLiteral("lnEncargado"), 540, 3420, 4950, 3420);
    end.addLine(QStringLiteral("lnAuxiliares"), 5760, 3420, 10170, 3420);
    end.addField(QStringLiteral("nBodega"), {540, 3510, 4410, 270}, QStringLiteral("nBodega")).font(kFont, 8);
    end.addLabel(QStringLiteral("lEncargado"), {540, 3780, 4410, 270}, QStringLiteral("Encargado")).font(kFont, 8);
    end.addLabel(QStringLiteral("lAuxiliares"), {5760, 3510, 4410, 270}, QStringLiteral("Auxiliares")).font(kFont, 8);
}

} // namespace qinv
