/*
 * Builds the two printed vouchers of a transfer from one layout routine, fed by the numbers of a
 * VoucherDesign: exitDesign for the landscape exit voucher and entryDesign for the portrait entry
 * voucher. The constructor lays out the page header, detail, page footer and report footer through
 * the design helpers; prepare then sets the logo, company, connection and query, and setCopia sets
 * the watermark. During a run, onReportStart sets the page and resets the row shading, and
 * onFormat changes the shading before each detail row. The preview's Excel button hides every
 * section but the detail, sets the hidden mark to "1" and runs again; onReportEnd sees the mark,
 * writes the workbook and closes the preview.
 */
#include "transfers/TrasladoVoucher.h"

#include <QFile>

#include <vector>

#include "platform/report/ReportExport.h"
#include "platform/report/Shading.h"
#include "platform/ui/Dialogs.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/zCommon.h"
#include "transfers/TrasladosSql.h"

namespace qinv::traslados {

// One column of the detail, with its heading above it in the page header.
struct VoucherColumn {
    // Name of the label control that shows this column's caption.
    const char *heading; // label of the page header
    const char *caption;
    // Name of the detail field control; onReportStart and onFormat look it up by this name to
    // colour it.
    const char *field; // field of the detail
    // Column of the answer the field shows; "CANTIDAD" makes both heading and field right-aligned,
    // and gives the field the quantity format.
    const char *column;
    // Same units as every QRect of the design; heading and field share left and width, so each
    // heading sits over its field.
    int left;
    int width;
};

// Where the two vouchers differ: the page, the widths, the names of their
// controls, the columns of their side of the transfer and their detail.
struct VoucherDesign {
    // Passed to report::Report as the report's name.
    const char *name;
    const char *caption;
    QPageLayout::Orientation orientation;
    // Used for all four page margins.
    int margin;
    int width;      // printable width of the design
    int titleWidth; // company name and the centred lines below it
    int boxLeft;    // the document's number box
    int ruleEnd;    // end of the rules across the page
    // The controls of the exit or entry document, and its side of the answer.
    const char *title;
    const char *serie;
    const char *number;
    const char *initial;
    const char *state;
    const char *side;
    // Left to right; onFormat reads the current shade from the first one.
    std::vector<VoucherColumn> columns;
    // Only the exit design shades its rows.
    bool shaded;
    int markLeft;
    // The footer's rule starts 90 left of this and runs 3600.
    int dateLeft;
    int userLeft;
    int pageLefts[4]; // "PAGINA:", page, "DE:", pages
    int totalCaptionLeft;
    int totalLeft;
    int notesWidth;
    int rightSignLeft; // the receiver's and the chief's signatures
    int chiefCaptionWidth;
};

namespace {

const QString narrow = QStringLiteral("Arial Narrow");
const QString black = QStringLiteral("Arial Black");
const QString arial = QStringLiteral("Arial");
const QString quantityFormat = QStringLiteral("#,##0.00");
// Used both as the name of the hidden header label and to find it again; its caption starts at
// "0".
const QString exportedMark = QStringLiteral("Exported");
// The footer's own small picture.
constexpr int footerPicture = 8;

// Its last column ends at 13500 + 630 = 14130, exactly ruleEnd, so the rules across the page span
// the columns.
const VoucherDesign exitDesign{
    "arMov_TrasladosSalida",
    "Salida por Traslado",
    QPageLayout::Landscape,
    360,
    14400,
    11070,
    12780,
    14130,
    "TranSalida",
    "SerieSalida",
    "NumSalida",
    "IniSalida",
    "Estado",
    "SALIDA",
    {{"Label20", "Codigo - SKU - SAP", "fIdArticulo", "IDARTICULO", 0, 1620},
     {"Label21", "ARTICULO", "fArticulo", "ARTICULO", 1710, 6660},
     {"Label31", "PROVEEDOR", "fProveedor", "PROVEEDOR", 8460, 3420},
     {"Label23", "LOTE", "fLote", "NUMERO_LOTE", 11970, 1440},
     {"Label24", "CANTIDAD", "fCantidad", "CANTIDAD", 13500, 630}},
    true,
    3780,
    10800,
    12960,
    {12510, 13050, 13500, 13860},
    11520,
    13050,
    12600,
    9180,
    2250,
};

// Portrait, with presentation in place of supplier and no shading; its last column ends at 9540 +
// 1080 = 10620, again ruleEnd.
const VoucherDesign entryDesign{
    "arMov_TrasladosEntrada",
    "Entrada por Traslado",
    QPageLayout::Portrait,
    720,
    10800,
    7560,
    9180,
    10620,
    "Field19",
    "Field14",
    "Field16",
    "Field15",
    "Field33",
    "ENTRADA",
    {{"Label20", "SKU", "Field22", "IDARTICULO", 0, 1080},
     {"Label21", "ARTICULO", "Field23", "ARTICULO", 1170, 3060},
     {"Label22", "PRESENTACION", "Field24", "PRESENTACION", 4320, 3060},
     {"Label23", "LOTE", "Field25", "NUMERO_LOTE", 7470, 1980},
     {"Label24", "CANTIDAD", "Field26", "CANTIDAD", 9540, 1080}},
    false,
    1260,
    7200,
    9360,
    {8910, 9450, 9900, 10260},
    8010,
    9540,
    9630,
    5760,
    1800,
};

// Picks a design's side of the shared answer: column("NUM_", "SALIDA") gives "NUM_SALIDA", and the
// entry design's side gives "NUM_ENTRADA".
QString column(const char *prefix, const char *side)
{
    return QLatin1String(prefix) + QLatin1String(side);
}

QLatin1String name(const char *text)
{
    return QLatin1String(text);
}

// Page header 2460 high: logo at left, centred lines from 1530 across titleWidth, the number box
// at boxLeft, the column headings at 2250 and a rule under them.
void designHeader(report::Section &head, const VoucherDesign &d)
{
    head.setHeight(2460);
    head.addPicture(QStringLiteral("LogCorp"), QRect(0, 0, 1440, 1440));
    head.addLabel(QStringLiteral("NomCorp"), QRect(1530, 0, d.titleWidth, 360))
        .font(arial, 14.5)
        .align(Qt::AlignHCenter);
    // Each top is the previous top plus its height: 360 + 360 = 720, 720 + 270 = 990, and so on
    // down to 1530.
    const struct {
        const char *name;
        QString column;
        int top;
        int height;
        double size;
        bool bold;
        QString format;
    } lines[] = {
        {d.title, column("TRAN_", d.side), 360, 360, 14.5, false, {}},
        {"Field21", QStringLiteral("BODEGA_SALIDA"), 720, 270, 12, true, {}},
        {"Field31", QStringLiteral("BODEGA_ENTRADA"), 990, 270, 12, true, {}},
        {"Field17", QStringLiteral("FECHA"), 1260, 270, 12, false, QStringLiteral("dd-MMM-yyyy")},
        {d.state, QStringLiteral("ESTADO"), 1530, 270, 12, false, {}},
    };
    // All share left 1530 and width titleWidth, so they centre under the company name.
    for (const auto &l : lines)
        head.addField(name(l.name), QRect(1530, l.top, d.titleWidth, l.height), l.column, l.format)
            .font(narrow, l.size, l.bold)
            .align(Qt::AlignHCenter);

    // The number box of the exit or entry document, with the transfer's number below its own.
    head.addField(name(d.serie), QRect(d.boxLeft, 0, 1620, 270), column("SERIE_", d.side))
        .font(black, 10)
        .align(Qt::AlignHCenter);
    // The box runs from 270 to 1170; the initials field starts at 1170, right under it.
    head.addBox(QStringLiteral("Shape1"), QRect(d.boxLeft, 270, 1620, 900)).border(15);
    head.addField(name(d.number), QRect(d.boxLeft + 90, 360, 1440, 450), column("NUM_", d.side))
        .font(narrow, 20.5)
        .align(Qt::AlignHCenter);
    head.addField(QStringLiteral("Field32"), QRect(d.boxLeft + 90, 810, 1440, 270), QStringLiteral("NUMERO"))
        .font(narrow, 12)
        .align(Qt::AlignHCenter);
    head.addField(name(d.initial), QRect(d.boxLeft, 1170, 1620, 270), column("INI_", d.side))
        .font(black, 10)
        .align(Qt::AlignHCenter);

    for (const VoucherColumn &c : d.columns)
        head.addLabel(name(c.heading), QRect(c.left, 2250, c.width, 180), name(c.caption))
            .font(narrow, 7, true)
            .align(QLatin1String(c.column) == QLatin1String("CANTIDAD") ? Qt::AlignRight : Qt::AlignLeft);
    // At 2250 + 180 = 2430, just under the headings and inside the header's 2460.
    head.addLine(QStringLiteral("Line3"), 0, 2430, d.ruleEnd, 2430);
    // Never shown; its caption is the export flag that onToolbarClick sets to "1" and onReportEnd
    // reads through exported().
    head.addLabel(exportedMark, QRect(0, 0, 450, 540), QStringLiteral("0")).hidden();
}

// One detail row per row of the answer, 180 high, on the headings' lefts and widths.
void designDetail(report::Section &row, const VoucherDesign &d)
{
    row.setHeight(180);
    for (const VoucherColumn &c : d.columns) {
        const bool quantity = QLatin1String(c.column) == QLatin1String("CANTIDAD");
        report::Control &field = row.addField(name(c.field), QRect(c.left, 0, c.width, 180), name(c.column),
                                              quantity ? quantityFormat : QString());
        field.font(narrow, 7).align(quantity ? Qt::AlignRight : Qt::AlignLeft);
        // White is only the start; onFormat replaces it before each row.
        if (d.shaded)
            field.back(report::vbColor(report::vb::White));
    }
}

// Footer 825 high: footer picture, copy watermark, print date, user, a rule, then "PAGINA: n DE:
// m".
void designPageFooter(report::Section &foot, const VoucherDesign &d)
{
    foot.setHeight(825);
    foot.addPicture(QStringLiteral("Image2"), QRect(0, 270, 1080, 360));
    foot.addPicture(QStringLiteral("WMark"), QRect(d.markLeft, 90, 5670, 630));
    // The server's clock, as the answer gives it: a workstation's clock may be wrong.
    foot.addField(QStringLiteral("Field13"), QRect(d.dateLeft, 270, 1440, 180), QStringLiteral("REPORTDATE"),
                  QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .font(arial, 6);
    foot.addLabel(QStringLiteral("lUsuario"), QRect(d.userLeft, 270, 1350, 180)).font(arial, 6).align(Qt::AlignRight);
    // It ends where the user label ends: exit 10710 to 14310 with the user at 12960 + 1350; entry
    // 7110 to 10710 with 9360 + 1350.
    foot.addLine(QStringLiteral("Line2"), d.dateLeft - 90, 450, d.dateLeft - 90 + 3600, 450);
    foot.addLabel(QStringLiteral("Label15"), QRect(d.pageLefts[0], 450, 540, 180), QStringLiteral("PAGINA:"))
        .font(arial, 6);
    foot.addPageNumber(QStringLiteral("Field11"), QRect(d.pageLefts[1], 450, 450, 180)).font(arial, 6);
    foot.addLabel(QStringLiteral("Label16"), QRect(d.pageLefts[2], 450, 360, 180), QStringLiteral("DE:"))
        .font(arial, 6);
    foot.addPageCount(QStringLiteral("Field12"), QRect(d.pageLefts[3], 450, 450, 180)).font(arial, 6);
}

// Printed once after the last row: a rule, the total of quantities, the notes and the four
// signature places.
void designReportFooter(report::Section &end, const VoucherDesign &d)
{
    end.setHeight(3600);
    end.addLine(QStringLiteral("Line4"), 0, 90, d.ruleEnd, 90);
    end.addLabel(QStringLiteral("Label25"), QRect(d.totalCaptionLeft, 90, 1440, 180), QStringLiteral("TOTAL BULTOS"))
        .font(narrow, 7)
        .align(Qt::AlignRight);
    // Report summary: the sum of CANTIDAD over every row of the run.
    end.addField(QStringLiteral("Field29"), QRect(d.totalLeft, 90, 1080, 180), QStringLiteral("CANTIDAD"),
                 quantityFormat)
        .font(narrow, 7)
        .align(Qt::AlignRight)
        .sum(report::Summary::Report);
    end.addLabel(QStringLiteral("Label28"), QRect(0, 540, 810, 270), QStringLiteral("NOTAS:")).font(narrow, 10, true);
    // Wraps inside its 990-high box.
    end.addField(QStringLiteral("Field30"), QRect(900, 540, d.notesWidth, 990), QStringLiteral("NOTAS"))
        .font(narrow, 10)
        .wrap();

    // The upper pair signs for the goods; the lower pair's names print below their captions.
    const int right = d.rightSignLeft;
    // The left pair of signatures runs from 720 to 5040, the right pair from rightSignLeft for
    // 4320.
    end.addLine(QStringLiteral("Line7"), 720, 2160, 5040, 2160);
    end.addLabel(QStringLiteral("Label30"), QRect(720, 2160, 2070, 270), QStringLiteral("PERSONA QUE ENTREGA:"))
        .font(narrow, 9, true);
    end.addLine(QStringLiteral("Line8"), right, 2160, right + 4320, 2160);
    end.addLabel(QStringLiteral("Label29"), QRect(right, 2160, 1890, 270), QStringLiteral("PERSONA QUE RECIBE:"))
        .font(narrow, 9, true);
    end.addLine(QStringLiteral("Line5"), 720, 2970, 5040, 2970);
    end.addLabel(QStringLiteral("Label26"), QRect(720, 2970, 1980, 270), QStringLiteral("OPERADOR DE SISTEMA:"))
        .font(narrow, 9, true);
    end.addLine(QStringLiteral("Line6"), right, 2970, right + 4320, 2970);
    end.addLabel(QStringLiteral("Label27"), QRect(right, 2970, d.chiefCaptionWidth, 270),
                 QStringLiteral("JEFE DE BODEGA:"))
        .font(narrow, 9, true);
    // The names come from the side's U_ and RES_ columns, at 3240, under the lower captions.
    end.addField(QStringLiteral("Field27"), QRect(720, 3240, 4320, 270), column("U_", d.side))
        .font(narrow, 10)
        .align(Qt::AlignHCenter);
    end.addField(QStringLiteral("Field28"), QRect(right, 3240, 4320, 270), column("RES_", d.side))
        .font(narrow, 10)
        .align(Qt::AlignHCenter);
}

} // namespace

} // namespace qinv::traslados

namespace qinv {

using traslados::VoucherDesign;

// m_design keeps a reference, so the design must outlive the report; both subclasses pass
// namespace-level designs.
TrasladoVoucher::TrasladoVoucher(const VoucherDesign &design)
    : report::Report(QLatin1String(design.name)), m_design(design)
{
    setPreviewCaption(QLatin1String(design.caption));
    // Zero height, so each page begins with the page header.
    reportHeader().setHeight(0);
    traslados::designHeader(pageHeader(), design);
    traslados::designDetail(detail(), design);
    traslados::designPageFooter(pageFooter(), design);
    traslados::designReportFooter(reportFooter(), design);
    // Set once here; the logo, company and copy mark are set later by prepare and setCopia.
    control(QStringLiteral("Image2"))
        .setPicture(ui::form<zCommon>().ListaDeIconos().picture(traslados::footerPicture).toImage());
}

// Each subclass only picks its design.
arMov_TrasladosSalida::arMov_TrasladosSalida() : TrasladoVoucher(traslados::exitDesign) {}

arMov_TrasladosEntrada::arMov_TrasladosEntrada() : TrasladoVoucher(traslados::entryDesign) {}

// Must come before a run: it binds the data to the 'D' answer for this transfer number.
void TrasladoVoucher::prepare(int numero)
{
    const PictureList &pictures = ui::form<zCommon>().ListaDeIconos();
    // gLogoIndex picks the logo from the same picture list as the copy marks.
    control(QStringLiteral("LogCorp")).setPicture(pictures.picture(gSys.gLogoIndex).toImage());
    control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    data().setConnectionString(gLogin.gConnectionString);
    data().setSource(traslados::voucherDataSql(numero));
    control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
}

// The Copia values are indexes into the shared picture list.
void TrasladoVoucher::setCopia(Copia copia)
{
    control(QStringLiteral("WMark")).setPicture(ui::form<zCommon>().ListaDeIconos().picture(copia).toImage());
}

// The five controls of the exit document in the page header: series, title, initials, state and
// number.
void TrasladoVoucher::hideExitDocument()
{
    for (const char *field : {m_design.serie, m_design.title, m_design.initial, m_design.state, m_design.number})
        control(QLatin1String(field)).setVisible(false);
}

QString TrasladoVoucher::exported() const
{
    return findControl(traslados::exportedMark)->caption();
}

// Runs at the start of every run, the export run included.
void TrasladoVoucher::onReportStart()
{
    // A direct print starts on the user's printer; an unknown name keeps the current one.
    if (gOther.gDirectPrint)
        selectPrinter(gOther.gDirectPrinterName);
    page().orientation = m_design.orientation;
    page().setMargins(m_design.margin, m_design.margin, m_design.margin, m_design.margin);
    page().printWidth = m_design.width;
    // Checked first, so runs after the first do not add a second button.
    if (!toolbarButtons().contains(QStringLiteral("Excel")))
        addToolbarButton(QStringLiteral("Excel"));
    // Every run, a copy printed again included, starts with a silver row.
    if (m_design.shaded)
        for (const traslados::VoucherColumn &c : m_design.columns)
            control(QLatin1String(c.field)).setBackColor(report::vbColor(report::vb::White));
}

// Unshaded designs and sections other than the detail are left as they are.
void TrasladoVoucher::onFormat(report::Section &section)
{
    if (!m_design.shaded || section.kind() != report::SectionKind::Detail)
        return;
    // The first field's current colour decides the next shade, and every field takes it, so a
    // row's cells always share one colour.
    const QColor shade = report::flippedShade(control(QLatin1String(m_design.columns.front().field)).backColor());
    for (const traslados::VoucherColumn &c : m_design.columns)
        control(QLatin1String(c.field)).setBackColor(shade);
}

// The export run: the detail rows alone, which its end writes to a workbook.
void TrasladoVoucher::onToolbarClick(const QString &caption)
{
    // Other toolbar buttons are ignored.
    if (caption != QLatin1String("Excel"))
        return;
    // These sections are not shown again; the preview closes after this run.
    for (report::Section *section : {&reportHeader(), &pageHeader(), &pageFooter(), &reportFooter()})
        section->setVisible(false);
    // Set before the run, so the onReportEnd of this same run exports.
    control(traslados::exportedMark).setCaption(QStringLiteral("1"));
    // A run that fails is shown, and the preview closes with it.
    if (!Guarded([this] { run(); }))
        close();
}

// Runs at the end of every run; while the mark is "0" it does nothing.
void TrasladoVoucher::onReportEnd()
{
    if (exported() != QLatin1String("0"))
        exportRows();
}

// A cancelled dialog (empty name) writes nothing, but the preview still closes.
void TrasladoVoucher::exportRows()
{
    ui::FileRequest request;
    request.title = QStringLiteral("Guardar como");
    request.fileName = QStringLiteral("Traslado");
    request.filter = QStringLiteral("Archivo de Excel (*.xlsx)");
    const QString chosen = ui::dialogs().saveFile(request);
    if (!chosen.isEmpty()) {
        const QString path = report::workbookPath(chosen);
        try {
            exportWorkbook(path);
        } catch (const report::ReportError &e) {
            // A failed write leaves no partial file behind, and the report's error text is shown.
            QFile::remove(path);
            ShowError(e.text());
        }
    }
    // Reached on every path: written, failed or cancelled.
    close();
}

} // namespace qinv
