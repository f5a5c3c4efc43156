/*
 * Builds two landscape kardex layouts on FrameLayout, each made of sections filled in its
 * constructor. Both start with addHeading, which places the company, the title and a silver box of
 * filter captions over empty labels. Both close each group with addBalance amounts placed under
 * the matching balance columns. Layout A prints its heading once in the report header and breaks
 * on PRESENTACION; layout B repeats a four-filter heading in every page header and breaks on
 * IdMinoreo. The shared constants keep both layouts on one font, one row height and one amount
 * format.
 */
#include "reports/drRep_Kardex.h"

#include "platform/report/Shading.h"

namespace qinv {

using report::Section;

namespace {

// Row height in twips shared by the detail rows, the filter captions and values, some group header
// fields and the footer balances, so both layouts keep one row pitch.
constexpr int kRowKardex = 220;
const QString kFontKardex = QStringLiteral("Arial Narrow");
const ListFont kColumnFont{kFontKardex, 8, kRowKardex};
const QString kAmountKardex = QStringLiteral("#,##0.00");

// The company, the title and the silver box of the filters, `captions` over
// the labels named `labels`.
int addHeading(Section &section, int width, const QString &title, const QStringList &captions,
               const QStringList &labels)
{
    section.addLabel(QStringLiteral("NomCorp"), {0, 0, width, 380}).font(kFontKardex, 14, true);
    section.addLabel(QStringLiteral("lTitulo"), {0, 400, width, 300}, title).font(kFontKardex, 11, true);
    section.addBox(QStringLiteral("shFiltros"), {0, 760, width, 500})
        .back(report::vbColor(report::vb::Silver))
        .border(10);
    // Widths are indexed by caption position, so captions and labels must be the same size with at
    // most four entries. Four entries give the filter slots x = 100, 1700, 3300 and 9400, each one
    // the last width plus a gap of 100 further on.
    const int widths[] = {1500, 1500, 6000, 4000};
    int x = 100;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // The caption's name is "lc" plus the label's name without its first letter, so the label
        // "lDel" gets the caption "lcDel".
        section.addLabel(QStringLiteral("lc") + labels[i].mid(1), {x, 790, widths[i], kRowKardex}, captions[i])
            .font(kFontKardex, 8, true);
        section.addLabel(labels[i], {x, 1020, widths[i], kRowKardex}).font(kFontKardex, 9);
        x += widths[i] + 100;
    }
    section.addLine(QStringLiteral("lnFiltros"), 0, 1320, width, 1320);
    // The height the caller gives the section: 40 twips under the rule at 1320, which sits below
    // the values ending at 1240.
    return 1360;
}

// Places a bold right-aligned amount at top 60 of a group footer. Callers pass the x and width of
// the detail column it closes, such as 9750 and 1100 for NSALDOC, so the balance sits under that
// column.
void addBalance(Section &footer, const char *name, int x, int width, const char *field)
{
    // The balance after the group's last line, as the server gave it.
    footer.addField(QLatin1String(name), {x, 60, width, kRowKardex}, QLatin1String(field), kAmountKardex)
        .font(kFontKardex, 8, true)
        .align(Qt::AlignRight);
}

} // namespace

drRep_Kardex_A::drRep_Kardex_A()
    : FrameLayout(QStringLiteral("drRep_Kardex_A"), {.orientation = QPageLayout::Landscape,
                                                     .leftMargin = 360,
                                                     .rightMargin = 360,
                                                     .shading = RowShading::FlipDetail})
{
    // Landscape letter is 15840 twips wide; less the two side margins of 360 it leaves 15120,
    // where the last column (13250 + 1870) ends.
    constexpr int width = 15120;
    setZoom(135);
    // The heading goes in the report header and so prints once, on the first page; the page header
    // gets no height.
    reportHeader().setHeight(addHeading(reportHeader(), width,
                                        QStringLiteral("Kardex de Movimientos, Agrupado por Presentacion"),
                                        {QStringLiteral("DEL:"), QStringLiteral("AL:"), QStringLiteral("ARTICULO")},
                                        {QStringLiteral("lDel"), QStringLiteral("lAl"), QStringLiteral("lArticulo")}));
    pageHeader().setHeight(0);

    Group presentaciones = addGroup(QStringLiteral("ghPresentaciones"), QStringLiteral("gfPresentaciones"),
                                    QStringLiteral("PRESENTACION"));
    Section &gh = presentaciones.header;
    gh.setHeight(820);
    gh.addField(QStringLiteral("fDescripcion"), {0, 20, width, 240}, QStringLiteral("DESCRIPCION"))
        .font(kFontKardex, 9, true);
    gh.addField(QStringLiteral("fProveedor"), {0, 270, width, kRowKardex}, QStringLiteral("PROVEEDOR")).font(kFontKardex, 8);
    Section &d = detail();
    d.setHeight(kRowKardex);
    d.setBackColor(report::vbColor(report::vb::White));
    // The captions go into the group header at top 540 and the bound fields into the detail. The
    // TRANSACCION caption is 2250 wide, so from 3150 it ends at 5400 and also covers the untitled
    // MOVIMIENTO column (3600 + 1800).
    addListColumns(gh, 540, d,
                   {{"lcFecha", "FECHA", "FECHA", "FECHA", 0, 1450, "dd-MM-YY hh:mm:ss"},
                    {"lcUsuario", "USUARIO", "USUARIO", "USUARIO", 1500, 900},
                    {"lcBodega", "BODEGA", "IDBODEGA", "IDBODEGA", 2450, 650},
                    {"lcTransaccion", "TRANSACCION", "IDMOVIMIENTO", "IDMOVIMIENTO", 3150, 400, nullptr, false, 2250},
                    {nullptr, nullptr, "MOVIMIENTO", "MOVIMIENTO", 3600, 1800},
                    {"lcNumero", "NUMERO", "NUMERO", "NUMERO", 5450, 900},
                    {"lcLote", "LOTE", "LOTE", "LOTE", 6400, 1100},
                    {"lcCantidad", "CANTIDAD", "CANTIDAD", "CANTIDAD", 7550, 1100, "#,##0.00", true},
                    {"lMed1", "PESO/UNI", "PESO", "PESO", 8700, 1000, "#,##0.00", true},
                    {"lcSaldo", "SALDO", "NSALDOC", "NSALDOC", 9750, 1100, "#,##0.00", true},
                    {"lcSaldoPU", "SALDO P/U", "NSALDOP", "NSALDOP", 10900, 1100, "#,##0.00", true},
                    {"lcReferencia", "REFERENCIA", "REFNUMERO", "REFNUMERO", 12100, 1100},
                    {"tNotas", "NOTAS", "fNotas", "NOTAS", 13250, 1870}},
                   kColumnFont);
    gh.addLine(QStringLiteral("lnTitulos"), 0, 790, width, 790);

    Section &gf = presentaciones.footer;
    gf.setHeight(360);
    // Spans the amount columns from CANTIDAD at 7550 to the end of SALDO P/U (10900 + 1100 =
    // 12000), above the final balances.
    gf.addLine(QStringLiteral("lnSaldoArriba"), 7550, 30, 12000, 30);
    gf.addLabel(QStringLiteral("lFinal"), {3150, 60, 4300, kRowKardex}).font(kFontKardex, 8, true);
    addBalance(gf, "fSaldoC", 9750, 1100, "NSALDOC");
    addBalance(gf, "fSaldoP", 10900, 1100, "NSALDOP");
    gf.addLine(QStringLiteral("lnSaldoAbajo"), 0, 320, width, 320);

    addPageFooter(width);
}

// With margins of 720 the landscape letter page leaves 14400, where the NOTAS column (13050 +
// 1350) ends. The heading sits in the page header and repeats on every page, with a fourth filter
// for the warehouse.
drRep_Kardex_B::drRep_Kardex_B()
    : FrameLayout(
          QStringLiteral("drRep_Kardex_B"),
          {.orientation = QPageLayout::Landscape, .leftMargin = 720, .rightMargin = 720, .shading = RowShading::Kept})
{
    constexpr int width = 14400;
    reportHeader().setHeight(0);
    pageHeader().setHeight(addHeading(
        pageHeader(), width, QStringLiteral("Kardex de Movimientos"),
        {QStringLiteral("DEL:"), QStringLiteral("AL:"), QStringLiteral("ARTICULO"), QStringLiteral("BODEGA")},
        {QStringLiteral("lDel"), QStringLiteral("lAl"), QStringLiteral("lArticulo"), QStringLiteral("lBodega")}));

    // The group header names the type, brand and supplier at top 20, with the column captions
    // under them at 290 and their rule at 530.
    Group minoreo = addGroup(QStringLiteral("ghMinoreo"), QStringLiteral("gfMinoreo"), QStringLiteral("IdMinoreo"));
    Section &gh = minoreo.header;
    gh.setHeight(560);
    gh.addLabel(QStringLiteral("lTipo"), {0, 20, 600, kRowKardex}, QStringLiteral("TIPO:")).font(kFontKardex, 8, true);
    gh.addField(QStringLiteral("fTipo"), {600, 20, 3500, kRowKardex}, QStringLiteral("TIPO")).font(kFontKardex, 8);
    gh.addLabel(QStringLiteral("lMarca"), {4200, 20, 700, kRowKardex}, QStringLiteral("MARCA:")).font(kFontKardex, 8, true);
    gh.addField(QStringLiteral("fMarca"), {4900, 20, 3500, kRowKardex}, QStringLiteral("MARCA")).font(kFontKardex, 8);
    gh.addLabel(QStringLiteral("lProveedor"), {8500, 20, 1000, kRowKardex}, QStringLiteral("PROVEEDOR:"))
        .font(kFontKardex, 8, true);
    gh.addField(QStringLiteral("fProveedor"), {9500, 20, 4900, kRowKardex}, QStringLiteral("PROVEEDOR")).font(kFontKardex, 8);
    Section &d = detail();
    d.setHeight(kRowKardex);
    // There is no NSALDOC column here. TRANSACCION's 2150 from 4350 ends at 6500, the end of the
    // untitled MOVIMIENTO column (4800 + 1700).
    addListColumns(gh, 290, d,
                   {{"lcFecha", "FECHA", "FECHA", "FECHA", 0, 1000, "dd-MMM-yyyy"},
                    {"lcUsuario", "USUARIO", "USUARIO", "USUARIO", 1050, 900},
                    {"lcPresentacion", "PRESENTACION", "DESCRIPCION", "DESCRIPCION", 2000, 2300},
                    {"lcTransaccion", "TRANSACCION", "IDMOVIMIENTO", "IDMOVIMIENTO", 4350, 400, nullptr, false, 2150},
                    {nullptr, nullptr, "MOVIMIENTO", "MOVIMIENTO", 4800, 1700},
                    {"lcNumero", "NUMERO", "NUMERO", "NUMERO", 6550, 900},
                    {"lcLote", "LOTE", "LOTE", "LOTE", 7500, 1100},
                    {"lcCantidad", "CANTIDAD", "CANTIDAD", "CANTIDAD", 8650, 1100, "#,##0.00", true},
                    {"lMed1", "PESO/UNI", "PESO", "PESO", 9800, 1000, "#,##0.00", true},
                    {"lcSaldoPU", "SALDO P/U", "NSALDOP", "NSALDOP", 10850, 1100, "#,##0.00", true},
                    {"lcReferencia", "REFERENCIA", "REFNUMERO", "REFNUMERO", 12000, 1000},
                    {"tNotas", "NOTAS", "fNotas", "NOTAS", 13050, 1350}},
                   kColumnFont);
    gh.addLine(QStringLiteral("lnTitulos"), 0, 530, width, 530);

    Section &gf = minoreo.footer;
    gf.setHeight(360);
    gf.addLabel(QStringLiteral("lFinal"), {4350, 60, 4200, kRowKardex}).font(kFontKardex, 8, true);
    // The only footer balance, under the SALDO P/U column at 10850.
    addBalance(gf, "fSaldoP", 10850, 1100, "NSALDOP");
    gf.addLine(QStringLiteral("lnSaldo"), 0, 320, width, 320);

    addPageFooter(width);
}

} // namespace qinv
