/*
 * Lays out the reprint of a movement document in twips. The constructor builds the page header,
 * detail, page footer and report footer once, placing the six columns of kColumns alike in the
 * headings and the detail rows. onReportStart sets margins, landscape orientation and an optional
 * printer, and resets the row counter. onFormat then shades every other detail row as it is
 * formatted.
 */
#include "printing/arMov_ReImp.h"

#include "shell/Session.h"

namespace qinv {

namespace {

const QString kAmount = QStringLiteral("#,##0.00");
const QColor kShade(0xE0, 0xE0, 0xE0);
// The full width of the columns. PROVEEDOR, the last, ends at 10980 + 3240 = 14220, and the
// heading and total rules span that width.
constexpr int kWidth = 14220;

struct Column {
    const char *heading;
    const char *field;
    int left;
    int width;
    bool amount;
};
// Columns from left to right; amount marks the one that is right-aligned and formatted with
// kAmount. The LOTE heading begins with a line break, so its text starts one line down in the
// wrapped label.
constexpr Column kColumns[] = {
    {"CODIGO", "IDARTICULO", 0, 1080, false},
    {"ARTICULO", "ARTICULO", 1170, 3420, false},
    {"PRESENTACION", "PRESENTACION", 4680, 2880, false},
    {"\nLOTE", "NUMERO_LOTE", 7650, 1800, false},
    {"CANTIDAD", "CANTIDAD", 9540, 1260, true},
    {"PROVEEDOR", "PROVEEDOR", 10980, 3240, false},
};

} // namespace

arMov_ReImp::arMov_ReImp() : report::Report(QStringLiteral("arMov_ReImp"))
{
    setPreviewCaption(QStringLiteral("Reimpresion de Ingresos"));

    report::Section &ph = pageHeader();
    // 2160 twips hold the 1440-high logo and number box, the column headings at 1710 and their
    // rule at 2100.
    ph.setHeight(2160);
    ph.addPicture(QStringLiteral("LogCorp"), {0, 0, 1440, 1440});
    ph.addLabel(QStringLiteral("NomCorp"), {1530, 0, 10800, 360}).size(14.5).bold();
    ph.addField(QStringLiteral("TRANSACCION"), {1620, 360, 10710, 360}, QStringLiteral("TRANSACCION")).size(14.5);
    ph.addField(QStringLiteral("BODEGA"), {1620, 720, 10710, 270}, QStringLiteral("BODEGA")).size(12);
    ph.addField(QStringLiteral("FECHA_DOCUMENTO"), {1620, 990, 10710, 270}, QStringLiteral("FECHA_DOCUMENTO"),
                QStringLiteral("dd-MMM-yyyy"))
        .size(12);
    // The number box spans 12600 to 14220, ending at the same right edge as the columns.
    ph.addBox(QStringLiteral("shNumero"), {12600, 0, 1620, 1440}).border(15);
    ph.addField(QStringLiteral("SERIE"), {12600, 90, 1620, 270}, QStringLiteral("SERIE")).align(Qt::AlignHCenter);
    ph.addField(QStringLiteral("NUMERO"), {12690, 450, 1440, 450}, QStringLiteral("NUMERO"))
        .size(20.5)
        .bold()
        .align(Qt::AlignHCenter);
    ph.addField(QStringLiteral("INICIALES"), {12600, 1080, 1620, 270}, QStringLiteral("INICIALES"))
        .align(Qt::AlignHCenter);
    // Each heading is named lbl plus its field, for example lblCANTIDAD, and is aligned like the
    // values below it.
    for (const Column &c : kColumns)
        ph.addLabel(QStringLiteral("lbl") + QLatin1String(c.field), {c.left, 1710, c.width, 360},
                    QLatin1String(c.heading))
            .size(7)
            .bold()
            .wrap()
            .align(c.amount ? Qt::AlignRight : Qt::AlignLeft);
    ph.addLine(QStringLiteral("lnHeadings"), 0, 2100, kWidth, 2100);

    report::Section &d = detail();
    d.setHeight(210);
    // Each detail field takes the column's field as both name and source; a CANTIDAD of 1234.5
    // prints as 1,234.50.
    for (const Column &c : kColumns)
        d.addField(QLatin1String(c.field), {c.left, 15, c.width, 180}, QLatin1String(c.field),
                   c.amount ? kAmount : QString())
            .size(7)
            .align(c.amount ? Qt::AlignRight : Qt::AlignLeft);

    report::Section &pf = pageFooter();
    pf.setHeight(720);
    pf.addPicture(QStringLiteral("WMark"), {2970, 90, 5670, 630});
    pf.addRunDate(QStringLiteral("REPORTDATE"), {10800, 270, 1440, 180}, QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .size(6);
    pf.addLabel(QStringLiteral("lUsuario"), {12960, 270, 1260, 180}).size(6);
    pf.addLabel(QStringLiteral("lPagina"), {12510, 450, 540, 180}, QStringLiteral("PAGINA:")).size(6);
    pf.addPageNumber(QStringLiteral("fPagina"), {13050, 450, 360, 180}).size(6);
    pf.addLabel(QStringLiteral("lDe"), {13410, 450, 270, 180}, QStringLiteral("DE:")).size(6);
    pf.addPageCount(QStringLiteral("fPaginas"), {13680, 450, 540, 180}).size(6);

    report::Section &rf = reportFooter();
    rf.setHeight(2880);
    rf.addLine(QStringLiteral("lnTotal"), 0, 0, kWidth, 0);
    rf.addLabel(QStringLiteral("lblTotal"), {7650, 30, 1800, 180}, QStringLiteral("TOTAL BULTOS")).size(7).bold();
    // Summed over the whole report and placed at CANTIDAD's left and width, so the total lines up
    // under that column.
    rf.addField(QStringLiteral("TotalCantidad"), {9540, 30, 1260, 180}, QStringLiteral("CANTIDAD"), kAmount)
        .sum(report::Summary::Report)
        .size(7)
        .bold()
        .align(Qt::AlignRight);
    rf.addLabel(QStringLiteral("lNotas"), {0, 360, 1350, 240}, QStringLiteral("NOTAS:")).size(8).bold();
    rf.addField(QStringLiteral("NOTAS"), {1440, 360, 10080, 1080}, QStringLiteral("NOTAS")).size(8).wrap();
    rf.addLabel(QStringLiteral("lAutorizado"), {1440, 2100, 4320, 210}, QStringLiteral("AUTORIZADO POR:")).size(7);
    rf.addLine(QStringLiteral("lnAutorizado"), 1440, 2340, 5760, 2340);
    rf.addField(QStringLiteral("USUARIO"), {1440, 2400, 4320, 240}, QStringLiteral("USUARIO"))
        .size(8)
        .align(Qt::AlignHCenter);
    rf.addLabel(QStringLiteral("lRevisado"), {8640, 2100, 4320, 210}, QStringLiteral("REVISADO POR:")).size(7);
    rf.addLine(QStringLiteral("lnRevisado"), 8640, 2340, 12960, 2340);
    rf.addField(QStringLiteral("RESPONSABLE"), {8640, 2400, 4320, 240}, QStringLiteral("RESPONSABLE"))
        .size(8)
        .align(Qt::AlignHCenter);
}

void arMov_ReImp::onReportStart()
{
    page().setMargins(720, 720, 720, 720);
    // A printer is chosen here only when direct printing is on; otherwise none is selected.
    if (gOther.gDirectPrint)
        selectPrinter(gOther.gDirectPrinterName);
    page().orientation = QPageLayout::Landscape;
    // Reset on each start so every run begins with a white row.
    m_rows = 0;
}

// Rows alternate white and light grey, the first one white.
void arMov_ReImp::onFormat(report::Section &section)
{
    // onFormat is called for every section, but only detail rows are coloured: row 0 white, row 1
    // grey, row 2 white again.
    if (&section == &detail())
        detail().setBackColor(m_rows++ % 2 == 0 ? QColor(Qt::white) : kShade);
}

} // namespace qinv
