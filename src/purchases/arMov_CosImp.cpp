/*
 * Lays out the purchase costing report. The page header carries the logo, company name,
 * transaction, supplier, date, number and column headings, and there is one detail line per data
 * row. The page footer holds a watermark, a code, the date, the user and page numbers, and the
 * report footer the total, notes and reviewer. prepare must run before printing: it chooses the
 * watermark, sets the logo and company name, and makes the given statement the report's data
 * source. onReportStart then sets landscape paper and its margins.
 */
#include "purchases/arMov_CosImp.h"

#include "platform/codes/Codes.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// Picture numbers of the shared list.
constexpr int kReprintBanner = 3;
// Which of these two pictures becomes the watermark depends on the Banner passed to prepare.
constexpr int kOriginalBanner = 4;

const QString kNarrow = QStringLiteral("Arial Narrow");
const QString kAmount = QStringLiteral("#,##0.00");

} // namespace

arMov_CosImp::arMov_CosImp() : report::Report(QStringLiteral("arMov_CosImp"))
{
    // The report header takes no space; the page header repeats the heading on each page.
    reportHeader().setHeight(0);

    report::Section &head = pageHeader();
    head.setHeight(2445);
    head.addPicture(QStringLiteral("LogCorp"), QRect(0, 0, 1440, 1440));
    head.addLabel(QStringLiteral("NomCorp"), QRect(1530, 0, 11160, 360))
        .font(kNarrow, 14.5, true)
        .align(Qt::AlignHCenter);
    head.addField(QStringLiteral("TRANSACCION"), QRect(1620, 360, 10980, 360), QStringLiteral("TRANSACCION"))
        .font(kNarrow, 14.5, true)
        .align(Qt::AlignHCenter);
    head.addField(QStringLiteral("PROVEEDOR"), QRect(1620, 720, 10980, 270), QStringLiteral("PROVEEDOR"))
        .font(kNarrow, 12)
        .align(Qt::AlignHCenter);
    head.addField(QStringLiteral("FECHA"), QRect(1620, 990, 10980, 270), QStringLiteral("FECHA"),
                  QStringLiteral("dd-MMM-yyyy"))
        .font(kNarrow, 12)
        .align(Qt::AlignHCenter);
    head.addBox(QStringLiteral("Frame"), QRect(12780, 0, 1620, 1440)).border(15);
    head.addField(QStringLiteral("NUMERO"), QRect(12870, 500, 1440, 450), QStringLiteral("NUMERO"))
        .font(kNarrow, 20.5, true)
        .align(Qt::AlignHCenter);
    const struct {
        const char *caption;
        int left;
    } headings[] = {{"CODIGO", 0},      {"ARTICULO", 1170}, {"PRESENTACION", 3870}, {"LOTE", 6570},
                    {"CANTIDAD", 8100}, {"COSTO", 9000},    {"TOTAL", 9900}};
    for (const auto &h : headings) {
        // Headings from CANTIDAD on are amounts: 810 wide and right aligned over their numbers,
        // while text headings are 1440 wide and left aligned. Each label is named h plus its
        // caption, e.g. hCODIGO.
        const bool amount = h.left >= 8100;
        head.addLabel(QStringLiteral("h") + QLatin1String(h.caption), QRect(h.left, 2250, amount ? 810 : 1440, 180),
                      QLatin1String(h.caption))
            .font(kNarrow, 7, true)
            .align(amount ? Qt::AlignRight : Qt::AlignLeft);
    }
    // Spans 10890 to 13500, over the three costing columns that start at 10890, 11790 and 12690,
    // each 810 wide.
    head.addLabel(QStringLiteral("hCosteo"), QRect(10890, 1890, 2610, 180), QStringLiteral("COSTEO POR Kg/Un"))
        .font(kNarrow, 7, true)
        .align(Qt::AlignHCenter);
    const struct {
        const char *caption;
        int left;
    } costHeadings[] = {{"PROMEDIO ANTERIOR", 10890}, {"ESTA COMPRA", 11790}, {"PROMEDIO ACTUAL", 12690}};
    // Names drop spaces, so PROMEDIO ANTERIOR becomes hPROMEDIOANTERIOR; the 360 height and wrap
    // give two lines ending at 2430, where RuleHead runs.
    for (const auto &h : costHeadings)
        head.addLabel(QStringLiteral("h") + QString::fromLatin1(h.caption).remove(u' '), QRect(h.left, 2070, 810, 360),
                      QLatin1String(h.caption))
            .font(kNarrow, 7, true)
            .wrap()
            .align(Qt::AlignHCenter);
    head.addLine(QStringLiteral("RuleHead"), 0, 2430, 14310, 2430);
    // The vertical rule at 10800 sets the costing headings apart; RuleCosteo repeats it on each
    // detail line.
    head.addLine(QStringLiteral("RuleCosteoHead"), 10800, 1890, 10800, 2430);

    report::Section &row = detail();
    row.setHeight(165);
    const struct {
        const char *column;
        int left;
        int width;
        bool amount;
    } columns[] = {{"IDARTICULO", 0, 1080, false}, {"ARTICULO", 1170, 2610, false}, {"PRESENTACION", 3870, 2610, false},
                   {"LOTE", 6570, 1440, false},    {"CANTIDAD", 8100, 810, true},   {"COSTO", 9000, 810, true},
                   {"TOTAL", 9900, 810, true},     {"ACOSTO", 10890, 810, true},    {"CCOSTO", 11790, 810, true},
                   {"NCOSTO", 12690, 810, true}};
    // Each field is bound to the data column of its own name, and amounts use kAmount, so 1234.5
    // prints as 1,234.50.
    for (const auto &c : columns)
        row.addField(QLatin1String(c.column), QRect(c.left, 0, c.width, 165), QLatin1String(c.column),
                     c.amount ? kAmount : QString())
            .font(kNarrow, 7)
            .align(c.amount ? Qt::AlignRight : Qt::AlignLeft);
    row.addLine(QStringLiteral("RuleCosteo"), 10800, 0, 10800, 165);

    report::Section &foot = pageFooter();
    foot.setHeight(825);
    foot.addPicture(QStringLiteral("WMark"), QRect(1440, 90, 9180, 630));
    // The same small square code on every page, as the printed forms carry it.
    foot.addPicture(QStringLiteral("imgPie"), QRect(0, 270, 1080, 360))
        .setPicture(codes::QrCode(QStringLiteral("COMPRAS"), 1, 3));
    // The server's clock, as the answer gives it: a workstation's clock may be wrong.
    foot.addField(QStringLiteral("REPORTDATE"), QRect(10890, 270, 2100, 180), QStringLiteral("REPORTDATE"),
                  QStringLiteral("dd-MMM-yyyy   HH:MM:SS"))
        .font(kNarrow, 7);
    // Its caption is set by prepare to the logged-in user's id.
    foot.addLabel(QStringLiteral("lUsuario"), QRect(13050, 270, 1350, 180)).font(kNarrow, 7);
    foot.addLine(QStringLiteral("RulePage"), 10800, 450, 14400, 450);
    foot.addLabel(QStringLiteral("lPagina"), QRect(12600, 450, 540, 180), QStringLiteral("PAGINA:")).font(kNarrow, 7);
    // Together with the labels beside them these read PAGINA: n DE: m.
    foot.addPageNumber(QStringLiteral("PageNumber"), QRect(13140, 450, 450, 180)).font(kNarrow, 7);
    foot.addLabel(QStringLiteral("lDe"), QRect(13590, 450, 360, 180), QStringLiteral("DE:")).font(kNarrow, 7);
    foot.addPageCount(QStringLiteral("PageCount"), QRect(13950, 450, 450, 180)).font(kNarrow, 7);
    foot.addLabel(QStringLiteral("lLeyenda"), QRect(11250, 630, 3150, 180),
                  QStringLiteral("Documento generado por el sistema de inventarios"))
        .font(kNarrow, 5);

    report::Section &end = reportFooter();
    end.setHeight(2820);
    end.addLine(QStringLiteral("RuleTotal"), 0, 0, 14310, 0);
    end.addLabel(QStringLiteral("lTotal"), QRect(8370, 0, 1440, 180), QStringLiteral("TOTAL")).font(kNarrow, 7, true);
    // Sums the TOTAL column over the whole report, placed under the TOTAL detail column at 9900.
    end.addField(QStringLiteral("SumTotal"), QRect(9900, 0, 810, 180), QStringLiteral("TOTAL"), kAmount)
        .font(kNarrow, 7, true)
        .align(Qt::AlignRight)
        .sum(report::Summary::Report);
    end.addLabel(QStringLiteral("lNotas"), QRect(0, 540, 900, 180), QStringLiteral("NOTAS:")).font(kNarrow, 7, true);
    end.addField(QStringLiteral("NOTAS"), QRect(900, 540, 13320, 720), QStringLiteral("NOTAS")).font(kNarrow, 7).wrap();
    end.addLine(QStringLiteral("RuleFirma"), 90, 2250, 4410, 2250);
    end.addLabel(QStringLiteral("lRevisado"), QRect(90, 2250, 4320, 180), QStringLiteral("REVISADO POR:"))
        .font(kNarrow, 7, true);
    // The data's USUARIO goes under the signature line, while lUsuario in the page footer shows
    // the user printing.
    end.addField(QStringLiteral("USUARIO"), QRect(90, 2520, 4320, 180), QStringLiteral("USUARIO")).font(kNarrow, 7);
}

void arMov_CosImp::prepare(const QString &statement, Banner banner)
{
    auto &pictures = ui::form<zCommon>().ListaDeIconos();
    control(QStringLiteral("WMark"))
        .setPicture(pictures.picture(banner == Banner::Original ? kOriginalBanner : kReprintBanner).toImage());
    control(QStringLiteral("LogCorp")).setPicture(pictures.picture(gSys.gLogoIndex).toImage());
    control(QStringLiteral("NomCorp")).setCaption(gSys.gNomCorp);
    // The connection and statement make up the report's data; the detail fields read their columns
    // from it.
    data().setConnectionString(gLogin.gConnectionString);
    data().setSource(statement);
    control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
}

void arMov_CosImp::onReportStart()
{
    // The direct print goes to the user's printer; a preview keeps its own.
    if (gOther.gDirectPrint)
        selectPrinter(gOther.gDirectPrinterName);
    page().orientation = QPageLayout::Landscape;
    // The same margin on all four sides.
    page().setMargins(720, 720, 720, 720);
}

} // namespace qinv
