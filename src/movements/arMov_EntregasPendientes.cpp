/*
 * Builds the delivery slip layout in code and resets its run settings. The constructor places
 * every control once. Column positions come from kColumnsEntregasPendientes for both headings and
 * detail fields, the invoice, customer, seller and notes lines come from kFooterRows, and the four
 * signature blocks come from kSignatures. restoreDesign puts printer, copies and stamp back for a
 * new caller. onReportStart then sets printer, margins and orientation again at the start of every
 * run.
 */
#include "movements/arMov_EntregasPendientes.h"

#include "platform/codes/Codes.h"
#include "platform/ui/Dialogs.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Two font families serve the whole slip: the heavy face only for the company name and the
// document number, the narrow one for everything else.
const QString kBlack = QStringLiteral("Arial Black");
const QString kNarrow = QStringLiteral("Arial Narrow");
const QString kAmount = QStringLiteral("#,##0.00");

// The printable width. The quantity column ends at 12690 + 1080 = 13770, where the headings' rule
// also ends, and the total rule spans the full 13860.
constexpr int kLayoutWidth = 13860;

// The columns of a line: where the heading and the row's field stand.
struct SlipColumn {
    const char *heading;
    const char *field;
    int left;
    int width;
};
// Heading and field share left and width, so a column added here lines up in both bands. The
// CANTIDAD entry is matched by its field name below to right-align it and to give the detail field
// the amount format.
constexpr SlipColumn kColumnsEntregasPendientes[] = {
    {"CODIGO", "IDARTICULO", 0, 1080},
    {"ARTICULO", "ARTICULO", 1170, 3060},
    {"PRESENTACION", "PRESENTACION", 4320, 3060},
    {"PROVEEDOR", "PROVEEDOR", 7470, 3060},
    {"LOTE", "NUMERO_LOTE", 10620, 1980},
    {"CANTIDAD", "CANTIDAD", 12690, 1080},
};

// A caption of the footer block and the field beside it.
struct FooterRow {
    const char *caption;
    const char *field;
    int top;
    int width;
    int height;
};
// These rows stand 330 apart (180, 510, 840, 1170). NOTAS is twice as tall and ends at 1170 + 540
// = 1710, which is where the vertical rule between this block and the dispatch block stops.
constexpr FooterRow kFooterRows[] = {
    {"FACTURA:", "REFERENCIA", 180, 1800, 270},
    {"CLIENTE:", "CLIENTE", 510, 6120, 270},
    {"VENDEDOR:", "VENDEDOR", 840, 6120, 270},
    {"NOTAS:", "INSTRUCCIONES", 1170, 6120, 540},
};

// A signature: its line, the caption under it and, for the lower pair, the
// name printed below.
struct Signature {
    const char *name;
    const char *caption;
    const char *field;
    int left;
    int top;
};
// The upper pair stands at 2250 and the lower pair at 3240, with left edges at 1440 and 7920. A
// null field prints only line and caption. For Operador the line runs from 1440 to 1440 + 5040 =
// 6480 at 3240, the caption sits at 3270, and the USUARIO name at 3510.
constexpr Signature kSignatures[] = {
    {"Entrega", "PERSONA QUE ENTREGA:", nullptr, 1440, 2250},
    {"Recibe", "PERSONA QUE RECIBE:", nullptr, 7920, 2250},
    {"Operador", "OPERADOR DE SISTEMA:", "USUARIO", 1440, 3240},
    {"JefeBodega", "JEFE DE BODEGA:", "RESPONSABLE", 7920, 3240},
};
constexpr int kSignatureWidth = 5040;

} // namespace

arMov_EntregasPendientes::arMov_EntregasPendientes() : Report(QStringLiteral("arMov_EntregasPendientes"))
{
    page().orientation = QPageLayout::Landscape;
    page().paper = QPageSize::Letter;
    page().setMargins(720, 720, 720, 720);
    page().printWidth = kLayoutWidth;
    setPreviewCaption(QStringLiteral("Entregas Pendientes"));

    report::Section &ph = pageHeader();
    ph.setHeight(2085);
    ph.addPicture(QStringLiteral("LogCorp"), {0, 0, 1440, 1440});
    ph.addLabel(QStringLiteral("NomCorp"), {1530, 0, 10800, 360}).font(kBlack, 14);
    ph.addField(QStringLiteral("TRANSACCION"), {1620, 360, 10710, 360}, QStringLiteral("TRANSACCION"))
        .font(kNarrow, 14, true);
    ph.addField(QStringLiteral("BODEGA"), {1620, 720, 10710, 270}, QStringLiteral("BODEGA")).font(kNarrow, 12);
    ph.addField(QStringLiteral("FECHA_DOCUMENTO"), {1620, 990, 10710, 270}, QStringLiteral("FECHA_DOCUMENTO"),
                QStringLiteral("dd-MMM-yyyy"))
        .font(kNarrow, 12);
    ph.addField(QStringLiteral("SERIE"), {12690, 0, 1620, 270}, QStringLiteral("SERIE"))
        .font(kNarrow, 10, true)
        .align(Qt::AlignHCenter);
    // Series, framed number and initials stack in a right-hand column from 12690, the same left as
    // the quantity column below.
    ph.addBox(QStringLiteral("shNumero"), {12690, 270, 1620, 900}).border(15);
    ph.addField(QStringLiteral("NUMERO"), {12780, 540, 1440, 450}, QStringLiteral("NUMERO"))
        .font(kBlack, 18)
        .align(Qt::AlignHCenter);
    ph.addField(QStringLiteral("INICIALES"), {12690, 1170, 1620, 270}, QStringLiteral("INICIALES"))
        .font(kNarrow, 10)
        .align(Qt::AlignHCenter);
    for (const SlipColumn &c : kColumnsEntregasPendientes) {
        report::Control &heading = ph.addLabel(QStringLiteral("lbl") + QLatin1String(c.field),
                                               {c.left, 1890, c.width, 180}, QLatin1String(c.heading))
                                       .font(kNarrow, 7, true);
        // Only the quantity heading is right-aligned, so it sits over its right-aligned figures.
        if (QLatin1String(c.field) == QLatin1String("CANTIDAD"))
            heading.align(Qt::AlignRight);
    }
    ph.addLine(QStringLiteral("lnHeadings"), 0, 2070, 13770, 2070);

    report::Section &d = detail();
    d.setHeight(180);
    for (const SlipColumn &c : kColumnsEntregasPendientes) {
        const bool quantity = QLatin1String(c.field) == QLatin1String("CANTIDAD");
        report::Control &field = d.addField(QLatin1String(c.field), {c.left, 0, c.width, 180}, QLatin1String(c.field),
                                            quantity ? kAmount : QString())
                                     .font(kNarrow, 7);
        if (quantity)
            field.align(Qt::AlignRight);
    }

    report::Section &pf = pageFooter();
    pf.setHeight(825);
    pf.addPicture(QStringLiteral("WMark"), {1260, 90, 5670, 630});
    // The same small square code on every sheet, as the printed forms carry it.
    pf.addPicture(QStringLiteral("imgCodigo"), {0, 270, 1080, 360})
        .setPicture(codes::QrCode(QStringLiteral("ENTREGAS PENDIENTES"), 1, 3));
    pf.addField(QStringLiteral("REPORTDATE"), {7200, 270, 1440, 180}, QStringLiteral("REPORTDATE"),
                QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .font(kNarrow, 6);
    pf.addLabel(QStringLiteral("lUsuario"), {9360, 270, 1350, 180}).font(kNarrow, 6);
    pf.addLine(QStringLiteral("lnPagina"), 7110, 450, 10710, 450);
    pf.addLabel(QStringLiteral("lPagina"), {8910, 450, 540, 180}, QStringLiteral("PAGINA:")).font(kNarrow, 6);
    pf.addPageNumber(QStringLiteral("fPagina"), {9450, 450, 450, 180}).font(kNarrow, 6);
    pf.addLabel(QStringLiteral("lDe"), {9900, 450, 360, 180}, QStringLiteral("DE:")).font(kNarrow, 6);
    pf.addPageCount(QStringLiteral("fPaginas"), {10260, 450, 450, 180}).font(kNarrow, 6);

    report::Section &rf = reportFooter();
    rf.setHeight(3810);
    rf.addLine(QStringLiteral("lnTotal"), 0, 90, kLayoutWidth, 90);
    rf.addLabel(QStringLiteral("lblTotalBultos"), {11250, 90, 1440, 180}, QStringLiteral("TOTAL BULTOS"))
        .font(kNarrow, 7, true);
    // The sum runs over the whole report rather than per page, so it prints once, totalling every
    // detail row's CANTIDAD.
    rf.addField(QStringLiteral("TotalCantidad"), {12780, 90, 1080, 180}, QStringLiteral("CANTIDAD"), kAmount)
        .sum(report::Summary::Report)
        .font(kNarrow, 7, true)
        .align(Qt::AlignRight);
    for (const FooterRow &r : kFooterRows) {
        rf.addLabel(QStringLiteral("lbl") + QLatin1String(r.field), {0, r.top, 990, 270}, QLatin1String(r.caption))
            .font(kNarrow, 8, true);
        rf.addField(QLatin1String(r.field), {1080, r.top, r.width, r.height}, QLatin1String(r.field))
            .font(kNarrow, 8)
            .wrap();
    }
    rf.addLine(QStringLiteral("lnBloques"), 7200, 90, 7200, 1710);
    rf.addLabel(QStringLiteral("lblDespacho"), {7290, 450, 2880, 270}, QStringLiteral("INSTRUCCIONES:"))
        .font(kNarrow, 8, true);
    rf.addField(QStringLiteral("DESPACHO"), {7290, 810, 6570, 900}, QStringLiteral("DESPACHO")).font(kNarrow, 8).wrap();
    for (const Signature &s : kSignatures) {
        const QString name = QLatin1String(s.name);
        rf.addLine(QStringLiteral("ln") + name, s.left, s.top, s.left + kSignatureWidth, s.top);
        rf.addLabel(QStringLiteral("lbl") + name, {s.left, s.top + 30, kSignatureWidth, 210}, QLatin1String(s.caption))
            .font(kNarrow, 7);
        if (s.field)
            rf.addField(QLatin1String(s.field), {s.left, s.top + 270, 4320, 270}, QLatin1String(s.field))
                .font(kNarrow, 8);
    }
}

void arMov_EntregasPendientes::restoreDesign()
{
    selectPrinter(ui::dialogs().defaultPrinterName());
    setCopies(1);
    // An empty image clears whatever stamp the previous caller put in WMark.
    control(QStringLiteral("WMark")).setPicture(QImage());
}

void arMov_EntregasPendientes::onReportStart()
{
    // The slip always starts on the printer the last direct print named,
    // whether it is previewed or printed.
    selectPrinter(gOther.gDirectPrinterName);
    // Margins and orientation are set again on every run, so a caller's change between runs does
    // not carry into the next one.
    page().setMargins(720, 720, 720, 720);
    // Turning printing off for the run is what takes the print action away from the preview.
    setPrintEnabled(false);
    page().orientation = QPageLayout::Landscape;
}

} // namespace qinv
