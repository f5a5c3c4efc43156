/*
 * Builds the printed movement document in code and keeps the state that a shared instance needs
 * between callers. The constructor places every control once. restoreDesign undoes what a caller
 * may change: printer, copies, the two quantity captions, the notes binding and the row shading.
 * onReportStart resets margins and orientation and, for a direct print, the printer. onFormat
 * shades the detail rows by counting them in m_shadedRows.
 */
#include "movements/arMov_Imp.h"

#include "platform/ui/Dialogs.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// The designed captions are kept as constants so restoreDesign can put them back after a caller
// renames the two quantity labels.
const QString kCantidad = QStringLiteral("CANTIDAD");
const QString kTotalCantidad = QStringLiteral("TOTAL BULTOS");
const QString kAmountImp = QStringLiteral("#,##0.00");
// The light grey of the shaded rows; the rows in between are white.
const QColor kShade(224, 224, 224);

// The quantity column ends at 13140 + 1080 = 14220, so the heading rule and the total rule end
// exactly at its right edge.
constexpr int kPageWidth = 14220;

// The columns of a line: where the headings and the row's fields stand.
struct LineColumn {
    const char *heading;
    const char *field;
    int left;
    int width;
};
// LOTE ends at 11070 + 1980 = 13050, leaving 90 before the quantity column at 13140. Quantity is
// placed on its own because it needs a format and right alignment.
constexpr LineColumn kColumnsImp[] = {
    {"CODIGO", "IDARTICULO", 0, 1080},
    {"ARTICULO", "ARTICULO", 1170, 3060},
    {"PRESENTACION", "PRESENTACION", 4320, 3060},
    {"PROVEEDOR", "PROVEEDOR", 7470, 3510},
    {"LOTE", "NUMERO_LOTE", 11070, 1980},
};

} // namespace

arMov_Imp::arMov_Imp() : Report(QStringLiteral("arMov_Imp"))
{
    page().orientation = QPageLayout::Landscape;
    page().setMargins(720, 720, 720, 720);
    setPreviewCaption(QStringLiteral("Movimiento de Inventario"));

    report::Section &ph = pageHeader();
    ph.setHeight(2100);
    ph.addPicture(QStringLiteral("LogCorp"), {0, 0, 1440, 1440});
    ph.addLabel(QStringLiteral("NomCorp"), {1530, 0, 10800, 360}).size(14.5).bold();
    ph.addField(QStringLiteral("TRANSACCION"), {1620, 360, 10710, 360}, QStringLiteral("TRANSACCION")).size(14.5);
    ph.addField(QStringLiteral("BODEGA"), {1620, 720, 10710, 270}, QStringLiteral("BODEGA")).size(12);
    ph.addField(QStringLiteral("FECHA_DOCUMENTO"), {1620, 990, 10710, 270}, QStringLiteral("FECHA_DOCUMENTO"),
                QStringLiteral("dd-MMM-yyyy"))
        .size(12);
    ph.addField(QStringLiteral("SERIE"), {12600, 0, 1620, 270}, QStringLiteral("SERIE")).align(Qt::AlignHCenter);
    ph.addBox(QStringLiteral("shNumero"), {12600, 270, 1620, 900}).border(15);
    ph.addField(QStringLiteral("NUMERO"), {12690, 540, 1440, 450}, QStringLiteral("NUMERO"))
        .size(20.5)
        .bold()
        .align(Qt::AlignHCenter);
    ph.addField(QStringLiteral("INICIALES"), {12600, 1170, 1620, 270}, QStringLiteral("INICIALES"))
        .align(Qt::AlignHCenter);
    for (const LineColumn &c : kColumnsImp)
        ph.addLabel(QStringLiteral("lbl") + QLatin1String(c.field), {c.left, 1890, c.width, 180},
                    QLatin1String(c.heading))
            .size(7)
            .bold();
    ph.addLabel(QStringLiteral("lblCantidad"), {13140, 1890, 1080, 180}, kCantidad)
        .size(7)
        .bold()
        .align(Qt::AlignRight);
    ph.addLine(QStringLiteral("lnHeadings"), 0, 2070, kPageWidth, 2070);

    report::Section &d = detail();
    d.setHeight(180);
    for (const LineColumn &c : kColumnsImp)
        d.addField(QLatin1String(c.field), {c.left, 0, c.width, 180}, QLatin1String(c.field)).size(7);
    d.addField(QStringLiteral("CANTIDAD"), {13140, 0, 1080, 180}, QStringLiteral("CANTIDAD"), kAmountImp)
        .size(7)
        .align(Qt::AlignRight);

    report::Section &pf = pageFooter();
    pf.setHeight(720);
    pf.addPicture(QStringLiteral("WMark"), {2970, 90, 5670, 630});
    pf.addField(QStringLiteral("REPORTDATE"), {10800, 270, 1440, 180}, QStringLiteral("REPORTDATE"),
                QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .size(6);
    pf.addLabel(QStringLiteral("lUsuario"), {12960, 270, 1260, 180}).size(6);
    pf.addLabel(QStringLiteral("lPagina"), {12510, 450, 540, 180}, QStringLiteral("PAGINA:")).size(6);
    pf.addPageNumber(QStringLiteral("fPagina"), {13050, 450, 360, 180}).size(6);
    pf.addLabel(QStringLiteral("lDe"), {13410, 450, 270, 180}, QStringLiteral("DE:")).size(6);
    pf.addPageCount(QStringLiteral("fPaginas"), {13680, 450, 540, 180}).size(6);

    report::Section &rf = reportFooter();
    rf.setHeight(2880);
    rf.addLine(QStringLiteral("lnTotal"), 0, 0, kPageWidth, 0);
    rf.addLabel(QStringLiteral("lblTotalCantidad"), {11610, 30, 1440, 180}, kTotalCantidad).size(7).bold();
    // The sum runs over the whole report, so the total of bundles is the sum of every line's
    // CANTIDAD, printed once after the last line.
    rf.addField(QStringLiteral("TotalCantidad"), {13140, 30, 1080, 180}, QStringLiteral("CANTIDAD"), kAmountImp)
        .sum(report::Summary::Report)
        .size(7)
        .bold()
        .align(Qt::AlignRight);
    rf.addLabel(QStringLiteral("lNotas"), {0, 360, 1350, 240}, QStringLiteral("NOTAS:")).size(8).bold();
    rf.addField(QStringLiteral("NOTAS"), {1440, 360, 10080, 1080}, QStringLiteral("NOTAS")).size(8).wrap();
    // There are two signature blocks, from 1440 to 5760 and from 8640 to 12960. Each has a line
    // with its caption on it and a bound name 270 below.
    rf.addLine(QStringLiteral("lnRevisado"), 1440, 2340, 5760, 2340);
    rf.addLabel(QStringLiteral("lRevisado"), {1440, 2340, 4320, 210}, QStringLiteral("REVISADO POR:")).size(7);
    rf.addField(QStringLiteral("USUARIO"), {1440, 2610, 4320, 240}, QStringLiteral("USUARIO"))
        .size(8)
        .align(Qt::AlignHCenter);
    rf.addLine(QStringLiteral("lnAutorizado"), 8640, 2340, 12960, 2340);
    rf.addLabel(QStringLiteral("lAutorizado"), {8640, 2340, 4320, 210}, QStringLiteral("AUTORIZADO POR:")).size(7);
    rf.addField(QStringLiteral("RESPONSABLE"), {8640, 2610, 4320, 240}, QStringLiteral("RESPONSABLE"))
        .size(8)
        .align(Qt::AlignHCenter);
}

void arMov_Imp::restoreDesign()
{
    // A dialog print may have left another printer or several copies.
    selectPrinter(ui::dialogs().defaultPrinterName());
    setCopies(1);
    control(QStringLiteral("lblCantidad")).setCaption(kCantidad);
    control(QStringLiteral("lblTotalCantidad")).setCaption(kTotalCantidad);
    // Rebinding NOTAS undoes a caller that pointed the notes field at another column.
    control(QStringLiteral("NOTAS")).setDataField(QStringLiteral("NOTAS"));
    detail().setBackColor(Qt::white);
    m_shadedRows = 0;
}

void arMov_Imp::onReportStart()
{
    page().setMargins(720, 720, 720, 720);
    // The user's own printer is only where a direct print starts; a name
    // that names no printer leaves the current one.
    if (gOther.gDirectPrint)
        selectPrinter(gOther.gDirectPrinterName);
    page().orientation = QPageLayout::Landscape;
    // The counter is reset per run, so every run, preview or print, shades its rows from the same
    // start.
    m_shadedRows = 0;
}

void arMov_Imp::onFormat(report::Section &section)
{
    if (&section == &detail())
        detail().setBackColor(m_shadedRows++ % 2 == 0 ? QColor(Qt::white) : kShade);
}

} // namespace qinv
