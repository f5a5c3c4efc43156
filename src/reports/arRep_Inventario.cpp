/*
 * Builds four inventory report layouts and the preparation of the fiscal one. Three of them share
 * addWarehouseListing: a report header with the company block and title, plus range labels and the
 * export flag when the layout has an export name; a page header of zero height; one group per
 * warehouse whose header carries the warehouse title and the column captions; and a detail made of
 * the columns' fields. Each constructor then adds its own group and report footers through
 * addTotal. Inventario04 instead puts its captions in the page header and lists one shaded row per
 * warehouse. PrepareInventarioFiscal prepares the fiscal layout with its statement, and
 * PreviewInventarioFiscal previews it inside Guarded.
 */
#include "reports/arRep_Inventario.h"

#include <initializer_list>

#include "platform/report/Shading.h"
#include "shell/Funciones.h"
#include "shell/Windows.h"

namespace qinv {

using report::Section;

namespace {

// Landscape letter between side margins of 720 and 360, or 720 and 720; portrait between 450 and 270.
constexpr int kWidth00 = 14760;
// Each width plus its margins makes the page: 14760 + 720 + 360 = 15840 and 14400 + 720 + 720 =
// 15840 across landscape letter, and 11520 + 450 + 270 = 12240 across portrait.
constexpr int kWidthLandscape = 14400;
constexpr int kWidth04 = 11520;
// One line of text; the height of totals and titles and of most detail rows.
constexpr int kRow = 240;
const QString kDate = QStringLiteral("dd-mmm-yyyy");
const QString kAmountInventario = QStringLiteral("#,##0.00");

// A sum of `field` over the group whose footer holds it, or over the report.
void addTotal(Section &section, const char *name, int x, int width, const char *field, const QString &format,
              report::Summary scope = report::Summary::Group)
{
    // The total sits 40 below the top of its footer; `scope` defaults to the group, and
    // report-wide totals pass Summary::Report.
    section.addField(QLatin1String(name), {x, 40, width, kRow}, QLatin1String(field), format)
        .sum(scope)
        .size(8)
        .bold()
        .align(Qt::AlignRight);
}

// "BODEGA:" with the warehouse's id and name at the head of its group.
void addWarehouseTitle(Section &header, bool withId)
{
    header.addLabel(QStringLiteral("lBodega"), {0, 0, 900, kRow}, QStringLiteral("BODEGA:")).size(8).bold();
    // The id, when shown, takes 950 to 1650 and pushes the name out to 1700; without it the name
    // starts at 950.
    if (withId)
        header
            .addField(QStringLiteral("fIdBodega"), {950, 0, 700, kRow}, QStringLiteral("IDBODEGA"),
                      QStringLiteral("00000"))
            .size(8)
            .bold();
    header.addField(QStringLiteral("fBodega"), {withId ? 1700 : 950, 0, 5000, kRow}, QStringLiteral("BODEGA"))
        .size(8)
        .bold();
}

const QStringList kHiddenOnExport = {QStringLiteral("ReportHeader"), QStringLiteral("PageHeader"),
                                     QStringLiteral("PageFooter")};

// What the listings by warehouse share: the logo and the title above (with
// the range lines and the export flag where the layout exports), no page
// header, one group per warehouse headed by its name and the captions of
// `columns`, whose fields make the detail.
report::Report::Group addWarehouseListing(FrameLayout &layout, int width, const QString &title, const QString &groupKey,
                                          std::initializer_list<ListColumn> columns)
{
    // Only layouts given an export name get the taller header with range lines and the export
    // flag: Inventario00 and Inventario03 here, not the fiscal one.
    const bool exports = !layout.frame().exportName.isEmpty();
    Section &rh = layout.reportHeader();
    // The extra 260 makes room for the range labels, which run from 800 to 1040.
    rh.setHeight(exports ? 1260 : 1000);
    layout.addCompanyBlock(rh, width, title);
    if (exports) {
        rh.addLabel(QStringLiteral("lInicial"), {1560, 800, 6000, kRow}).size(8);
        rh.addLabel(QStringLiteral("lFinal"), {7700, 800, 6000, kRow}).size(8);
        layout.addExportFlag(rh);
    }
    // With no page header the captions repeat at the head of each warehouse group instead of each
    // page.
    layout.pageHeader().setHeight(0);

    report::Report::Group bodegas = layout.addGroup(QStringLiteral("ghBodegas"), QStringLiteral("gfBodegas"), groupKey);
    Section &gh = bodegas.header;
    gh.setHeight(620);
    // The id is shown only when grouping by IDBODEGA; the fiscal layout groups by BODEGA and so
    // shows the name alone.
    addWarehouseTitle(gh, groupKey == QLatin1String("IDBODEGA"));
    layout.detail().setHeight(kRow);
    // Captions go at 320 in the group header, under the title; the rule at 590 closes them within
    // the header's 620.
    addListColumns(gh, 320, layout.detail(), columns);
    gh.addLine(QStringLiteral("lnTitulos"), 0, 590, width, 590);
    layout.addPageFooter(width);
    return bodegas;
}

} // namespace

arRep_Inventario00::arRep_Inventario00()
    : FrameLayout(QStringLiteral("arRep_Inventario00"), {.orientation = QPageLayout::Landscape,
                                                         .leftMargin = 720,
                                                         .rightMargin = 360,
                                                         .warehouses = true,
                                                         .exportName = QStringLiteral("Inventario por Bodegas"),
                                                         .hiddenOnExport = kHiddenOnExport})
{
    // The last column ends at the full width: 13700 + 1060 = 14760.
    Group bodegas =
        addWarehouseListing(*this, kWidth00, QString(), QStringLiteral("IDBODEGA"),
                            {{"lcBodega", "BODEGA", "IdBodega", "IdBodega", 0, 700},
                             {"lcNombre", "", "Bodega", "Bodega", 750, 1350},
                             {"lcCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 2150, 1100},
                             {"lcArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 3300, 3000},
                             {"lcPresentacion", "PRESENTACION", "PRESENTACION", "PRESENTACION", 6350, 1900},
                             {"lcLote", "LOTE", "LOTE", "LOTE", 8300, 1100},
                             {"lcFProd", "F. PROD.", "FPROD", "FPROD", 9450, 1000, "dd-mmm-yyyy"},
                             {"lcFVenc", "F. VENC.", "FVEN", "FVEN", 10500, 1000, "dd-mmm-yyyy"},
                             {"lCantidad", "CANTIDAD", "tCantidad", "CANTIDAD_P", 11550, 1100, "#,##0.0000", true},
                             {"lCosto", "COSTO", "tCosto", "COSTO_P", 12700, 950, "#,##0.00", true},
                             {"lTotal", "TOTAL", "tTotal", "TOTAL_P", 13700, 1060, "#,##0.00", true}});
    Section &d = detail();
    // The counter writes the quantity found on this line.
    d.addLine(QStringLiteral("lCuenta"), 11550, 225, kWidth00, 225).hidden();

    Section &gf = bodegas.footer;
    gf.setHeight(320);
    gf.addLabel(QStringLiteral("lsTotal"), {0, 40, 900, kRow}, QStringLiteral("TOTAL")).size(8).bold();
    // The footer repeats the id and name at the same positions as the group title above.
    gf.addField(QStringLiteral("ftIdBodega"), {950, 40, 700, kRow}, QStringLiteral("IDBODEGA"), QStringLiteral("00000"))
        .size(8)
        .bold();
    gf.addField(QStringLiteral("ftBodega"), {1700, 40, 5000, kRow}, QStringLiteral("BODEGA")).size(8).bold();
    // The group total sits exactly under the TOTAL column, at 13700 with width 1060.
    addTotal(gf, "fTotal", 13700, 1060, "TOTAL_P", kAmountInventario);

    Section &rf = reportFooter();
    rf.setHeight(900);
    rf.addLabel(QStringLiteral("lGTotal"), {11550, 40, 1500, kRow}, QStringLiteral("GRAN TOTAL:")).size(8).bold();
    // The grand total is wider to the left but ends at the same edge: 13050 + 1710 = 14760.
    addTotal(rf, "fGTotal", 13050, 1710, "TOTAL_P", kAmountInventario, report::Summary::Report);
    // The warehouse list goes under the grand total, at 380 in the footer's 900.
    addWarehouseList(rf, 380);
}

// Unlike Inventario00, this layout sets no warehouses flag and adds no report footer.
arRep_Inventario03::arRep_Inventario03()
    : FrameLayout(QStringLiteral("arRep_Inventario03"), {.orientation = QPageLayout::Landscape,
                                                         .leftMargin = 720,
                                                         .rightMargin = 720,
                                                         .exportName = QStringLiteral("Inventario por Bodegas"),
                                                         .hiddenOnExport = kHiddenOnExport})
{
    Group bodegas = addWarehouseListing(
        *this, kWidthLandscape, QStringLiteral("REPORTE DE INVENTARIOS ZONA FRANCA / RECINTO FISCAL"),
        QStringLiteral("IDBODEGA"),
        {{"lcCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 0, 1100},
         {"lcArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 1150, 2600},
         {"lcDescPoliza", "Descripcion Poliza", "DescripcionProveedor", "DescripcionProveedor", 3800, 2300},
         {"lcPoliza", "Poliza", "DUA", "DUA", 6150, 1400},
         {"lcLote", "Lote", "LOTE", "LOTE", 7600, 1100},
         {"lcFProd", "F. PROD.", "FPROD", "FPROD", 8750, 1000, "dd-mmm-yyyy"},
         {"lcFVenc", "F. VENC.", "FVEN", "FVEN", 9800, 1000, "dd-mmm-yyyy"},
         {"lCantidad", "CANTIDAD", "tCantidad", "CANTIDAD_P", 10850, 1100, "#,##0.00", true},
         {"lCosto", "COSTO", "tCosto", "COSTO", 12000, 1100, "\\Q#,##0.00", true},
         {"lTotal", "TOTAL", "tTotal", "TOTAL", 13150, 1250, "\\Q#,##0.00", true}});
    Section &d = detail();
    // The hidden line spans from the quantity column to the right edge, as in Inventario00.
    d.addLine(QStringLiteral("lCuenta"), 10850, 225, kWidthLandscape, 225).hidden();

    Section &gf = bodegas.footer;
    gf.setHeight(320);
    // Only a group total of TOTAL; this layout has no grand total.
    addTotal(gf, "fTotal", 13150, 1250, "TOTAL", QStringLiteral("\\Q#,##0.00"));
}

arRep_InventarioFiscal::arRep_InventarioFiscal()
    : FrameLayout(QStringLiteral("arRep_InventarioFiscal"), {.orientation = QPageLayout::Landscape,
                                                             .leftMargin = 720,
                                                             .rightMargin = 720,
                                                             .shading = RowShading::FlipDetail})
{
    // The detail's white background is set before the listing is added.
    detail().setBackColor(report::vbColor(report::vb::White));
    Group bodegas = addWarehouseListing(
        *this, kWidthLandscape, QStringLiteral("REPORTE DE INVENTARIOS DE BODEGAS FISCALES"), QStringLiteral("BODEGA"),
        {{"lcCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 0, 1500},
         {"lcArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 1600, 4500},
         {"lcPresentacion", "PRESENTACION", "PRESENTACION", "PRESENTACION", 6200, 3000},
         {"lcCantidad", "CANTIDAD", "CANTIDAD", "CANTIDAD", 9300, 1500, "#,##0.00", true},
         {"lcCostoUS", "COSTO US.", "COSTO_US", "COSTO_US", 10900, 1600, "#,##0.00", true},
         {"lcCostoLocal", "COSTO LOCAL", "COSTO_LOCAL", "COSTO_LOCAL", 12600, 1800, "#,##0.00", true}});

    Section &gf = bodegas.footer;
    gf.setHeight(320);
    gf.addLabel(QStringLiteral("lsTotal"), {0, 40, 900, kRow}, QStringLiteral("TOTAL")).size(8).bold();
    gf.addField(QStringLiteral("ftBodega"), {950, 40, 5000, kRow}, QStringLiteral("BODEGA")).size(8).bold();
    // Each group gets two totals, both costs, each under its own column.
    addTotal(gf, "fsCostoUS", 10900, 1600, "COSTO_US", kAmountInventario);
    addTotal(gf, "fsCostoLocal", 12600, 1800, "COSTO_LOCAL", kAmountInventario);

    Section &rf = reportFooter();
    rf.setHeight(320);
    rf.addLabel(QStringLiteral("lGTotal"), {6200, 40, 3000, kRow}, QStringLiteral("GRAN TOTAL:")).size(8).bold();
    addTotal(rf, "fgCostoUS", 10900, 1600, "COSTO_US", kAmountInventario, report::Summary::Report);
    addTotal(rf, "fgCostoLocal", 12600, 1800, "COSTO_LOCAL", kAmountInventario, report::Summary::Report);
}

// When this layout ends, the main window shows again, as it does when a filter closes.
void arRep_InventarioFiscal::onTerminate()
{
    if (ui::Form *menu = FindOpenWindow(QStringLiteral("frmMenu")))
        menu->show();
}

arRep_Inventario04::arRep_Inventario04()
    : FrameLayout(QStringLiteral("arRep_Inventario04"), {.orientation = QPageLayout::Portrait,
                                                         .leftMargin = 450,
                                                         .rightMargin = 270,
                                                         .shading = RowShading::FlipBox,
                                                         .shadeBox = QStringLiteral("shBack")})
{
    // Inventario04 does not use addWarehouseListing: its captions are in the page header, so they
    // repeat on every page.
    Section &ph = pageHeader();
    ph.setHeight(1600);
    addCompanyBlock(ph, kWidth04);
    ph.addLabel(QStringLiteral("lInicial"), {1560, 800, 4800, kRow}).size(8);
    ph.addLabel(QStringLiteral("lFinal"), {6500, 800, 4800, kRow}).size(8);
    Section &d = detail();
    d.setHeight(kRow);
    // The full-width box named shBack is the one named as shadeBox in the layout's options.
    d.addBox(QStringLiteral("shBack"), {0, 0, kWidth04, kRow}).back(report::vbColor(report::vb::LightGrey)).border(0);
    // Captions go at 1280, below the range labels at 800; the rule at 1560 sits inside the
    // header's 1600.
    addListColumns(ph, 1280, d,
                   {{"lcCodigo", "CODIGO", "IDBODEGA", "IDBODEGA", 100, 1200},
                    {"lcBodega", "BODEGA", "NOMBRE", "NOMBRE", 1400, 6000},
                    {"lcValorizado", "VALORIZADO", "VALORIZADO", "VALORIZADO", 8000, 3400, "#,##0.0000", true}});
    ph.addLine(QStringLiteral("lnTitulos"), 0, 1560, kWidth04, 1560);

    addPageFooter(kWidth04);

    Section &rf = reportFooter();
    rf.setHeight(320);
    rf.addLabel(QStringLiteral("lTotal"), {1400, 40, 2000, kRow}, QStringLiteral("TOTAL:")).size(8).bold();
    // The one report-wide total sits under the VALORIZADO column, at 8000 with width 3400.
    addTotal(rf, "fTotal", 8000, 3400, "VALORIZADO", kAmountInventario, report::Summary::Report);
}

arRep_InventarioFiscal &PrepareInventarioFiscal()
{
    // The layout is prepared with its statement and returned ready, so the caller has only to show
    // it.
    auto &layout = report::instance<arRep_InventarioFiscal>();
    layout.prepare(QStringLiteral("Exec vekRepInventarioFiscal"));
    return layout;
}

void PreviewInventarioFiscal()
{
    // A failure while preparing or previewing is caught by Guarded.
    Guarded([] { PrepareInventarioFiscal().preview(); });
}

} // namespace qinv
