/*
 * Lays out the monthly closing report in code and shades its detail rows. The constructor builds
 * every band once: a report header with logo, company name, title, month and closer; a group on
 * IDBODEGA whose header repeats the column headings; a one-line detail; and a page footer with run
 * date, user and page n of m. The shading lives in one box, shBack, behind each detail row.
 * onReportStart resets its colour and onFormat flips it before each row prints, so the colour
 * carries over from one warehouse group to the next.
 */
#include "movements/arMov_Cierres.h"

#include "platform/report/Shading.h"

namespace qinv {

namespace {

// The width that every full-width rule and the detail band span. The quantity column ends at 9720
// + 810 = 10530, inside it.
constexpr int kWidth = 10800;

// Heading and field share the same left, but their widths differ slightly for two columns (3405
// against 3400 and 3420).
struct ClosingColumn {
    const char *heading;
    const char *field;
    int left;
    int headingWidth;
    int fieldWidth;
};
constexpr ClosingColumn kColumnsCierres[] = {
    {"CODIGO", "IDARTICULO", 0, 1080, 1080},
    {"ARTICULO", "ARTICULO", 1170, 3400, 3405},
    {"PRESENTACION", "PRESENTACION", 4680, 3420, 3405},
    {"LOTE", "LOTE", 8190, 1440, 1440},
};

} // namespace

arMov_Cierres::arMov_Cierres() : Report(QStringLiteral("arMov_Cierres"))
{
    page().setMargins(700, 720, 700, 720);
    setPreviewCaption(QStringLiteral("Cierre Mensual"));

    report::Section &rh = reportHeader();
    rh.setHeight(1515);
    rh.addPicture(QStringLiteral("LogCorp"), {0, 0, 1440, 1440});
    rh.addLabel(QStringLiteral("NomCorp"), {1530, 0, 9270, 360}).size(14).bold();
    rh.addLabel(QStringLiteral("lReporte"), {1530, 360, 9270, 360},
                QStringLiteral("CIERRE MENSUAL DE OPERACIONES DE BODEGA"))
        .size(12)
        .bold();
    rh.addField(QStringLiteral("MesCon"), {1530, 720, 9270, 270}, QStringLiteral("MesCon")).size(10);
    rh.addField(QStringLiteral("Cierra"), {1530, 990, 9270, 270}, QStringLiteral("Cierra")).size(10);

    // Rows are grouped on IDBODEGA. The group header prints the warehouse code and name, then the
    // column headings and a rule above each group's rows.
    Group bodegas = addGroup(QStringLiteral("ghBodegas"), QStringLiteral("gfBodegas"), QStringLiteral("IDBODEGA"));
    bodegas.header.setHeight(645);
    bodegas.header.addLabel(QStringLiteral("lBodega"), {0, 90, 1000, 270}, QStringLiteral("BODEGA:")).size(9).bold();
    bodegas.header.addField(QStringLiteral("IDBODEGA"), {1080, 90, 630, 270}, QStringLiteral("IDBODEGA"))
        .size(9)
        .bold();
    bodegas.header.addField(QStringLiteral("BODEGA"), {1800, 90, 5490, 270}, QStringLiteral("BODEGA")).size(9).bold();
    for (const ClosingColumn &c : kColumnsCierres)
        bodegas.header
            .addLabel(QStringLiteral("lbl") + QLatin1String(c.field), {c.left, 450, c.headingWidth, 180},
                      QLatin1String(c.heading))
            .size(7)
            .bold();
    bodegas.header.addLabel(QStringLiteral("lblCANTIDAD"), {9720, 450, 810, 180}, QStringLiteral("CANTIDAD"))
        .size(7)
        .bold()
        .align(Qt::AlignRight);
    bodegas.header.addLine(QStringLiteral("lnBodega"), 0, 630, kWidth, 630);

    report::Section &d = detail();
    d.setHeight(180);
    d.addBox(QStringLiteral("shBack"), {0, 0, kWidth, 180}).back(report::vbColor(report::vb::Silver)).border(0);
    for (const ClosingColumn &c : kColumnsCierres)
        d.addField(QLatin1String(c.field), {c.left, 0, c.fieldWidth, 180}, QLatin1String(c.field)).size(7);
    d.addField(QStringLiteral("CANTIDAD"), {9720, 0, 810, 180}, QStringLiteral("CANTIDAD"), QStringLiteral("#,##0.00"))
        .size(7)
        .align(Qt::AlignRight);

    bodegas.footer.setHeight(150);
    bodegas.footer.addLine(QStringLiteral("lnFinBodega"), 0, 60, kWidth, 60);

    report::Section &pf = pageFooter();
    pf.setHeight(825);
    pf.addField(QStringLiteral("REPORTDATE"), {7200, 270, 1440, 180}, QStringLiteral("REPORTDATE"),
                QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .size(6);
    pf.addLabel(QStringLiteral("lUsuario"), {9360, 270, 1350, 180}).size(6);
    pf.addLine(QStringLiteral("lnPie"), 7110, 450, 10710, 450);
    pf.addLabel(QStringLiteral("lPagina"), {8910, 450, 540, 180}, QStringLiteral("PAGINA:")).size(6);
    pf.addPageNumber(QStringLiteral("fPagina"), {9450, 450, 450, 180}).size(6);
    pf.addLabel(QStringLiteral("lDe"), {9900, 450, 360, 180}, QStringLiteral("DE:")).size(6);
    pf.addPageCount(QStringLiteral("fPaginas"), {10260, 450, 450, 180}).size(6);
}

void arMov_Cierres::onReportStart()
{
    page().setMargins(700, 720, 700, 720);
    // Every run starts as designed: the band silver, so its first row is white.
    control(QStringLiteral("shBack")).setBackColor(report::vbColor(report::vb::Silver));
}

void arMov_Cierres::onFormat(report::Section &section)
{
    // Only detail rows flip the shade; group headers and footers leave the band as it is.
    if (&section != &detail())
        return;
    report::Control &band = control(QStringLiteral("shBack"));
    // Each call flips the colour the band had for the previous row. With two rows in one warehouse
    // and one row in the next, the three rows alternate across the group break instead of
    // restarting.
    band.setBackColor(report::flippedShade(band.backColor()));
}

} // namespace qinv
