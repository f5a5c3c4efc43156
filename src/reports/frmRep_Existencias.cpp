/*
 * Lays out and prints the stock of one item. arRep_Existencias groups the rows by IDMINOREO. Each
 * group header shows the type, brand and supplier above the column titles, each detail row shows
 * presentation, warehouse, lot, stock and total, and each group footer sums TOTAL.
 * PrepareExistencias fills the statement and the title lines for a given code and description. The
 * window's print button passes it the two boxes as they stand and previews the result.
 */
#include "reports/frmRep_Existencias.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Sql.h"
#include "platform/report/Shading.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"

namespace qinv {

using report::Section;

namespace {

// Portrait letter between side margins of 720.
constexpr int kWidthExistencias = 10800;
// One row height, 240, is shared by the group fields, the detail band and the list font.
constexpr int kRowExistencias = 240;

} // namespace

// FlipBox shading works on the box named shBack, which is the silver box filling each detail row.
arRep_Existencias::arRep_Existencias()
    : FrameLayout(QStringLiteral("arRep_Existencias"), {.orientation = QPageLayout::Portrait,
                                                        .leftMargin = 720,
                                                        .rightMargin = 720,
                                                        .shading = RowShading::FlipBox,
                                                        .shadeBox = QStringLiteral("shBack")})
{
    reportHeader().setHeight(0);
    Section &ph = pageHeader();
    ph.setHeight(1140);
    addCompanyBlock(ph, kWidthExistencias);
    ph.addLabel(QStringLiteral("lRango"), {1560, 800, kWidthExistencias - 1560, 260}).size(9).bold();

    // Each IDMINOREO group header holds a grey band with type, brand and supplier at 50, then the
    // column titles at 360 and a rule at 620. The titles therefore repeat for every group.
    Group minoreo = addGroup(QStringLiteral("ghMinoreo"), QStringLiteral("gfMinoreo"), QStringLiteral("IDMINOREO"));
    Section &gh = minoreo.header;
    gh.setHeight(640);
    // A 300-high grey box, from 20 to 320, sits behind the three header fields.
    gh.addBox(QStringLiteral("shGrupo"), {0, 20, kWidthExistencias, 300}).back(report::vbColor(report::vb::LightGrey)).border(10);
    gh.addLabel(QStringLiteral("lTipo"), {60, 50, 500, kRowExistencias}, QStringLiteral("Tipo:")).size(8).bold();
    gh.addField(QStringLiteral("fTipo"), {560, 50, 2800, kRowExistencias}, QStringLiteral("TIPO")).size(8);
    gh.addLabel(QStringLiteral("lMarca"), {3450, 50, 600, kRowExistencias}, QStringLiteral("Marca:")).size(8).bold();
    gh.addField(QStringLiteral("fMarca"), {4050, 50, 2500, kRowExistencias}, QStringLiteral("MARCA")).size(8);
    gh.addLabel(QStringLiteral("lProveedor"), {6650, 50, 900, kRowExistencias}, QStringLiteral("Proveedor:")).size(8).bold();
    gh.addField(QStringLiteral("fProveedor"), {7550, 50, 3200, kRowExistencias}, QStringLiteral("PROVEEDOR")).size(8);

    Section &d = detail();
    d.setHeight(kRowExistencias);
    d.addBox(QStringLiteral("shBack"), {0, 0, kWidthExistencias, kRowExistencias}).back(report::vbColor(report::vb::Silver)).border(0);
    // The columns start at 60, and the last one ends at 9400 + 1350 = 10750, inside the 10800
    // width.
    addListColumns(gh, 360, d,
                   {{"lcPresentacion", "PRESENTACION", "fPresentacion", "PRESENTACION", 60, 3700},
                    {"lcBodega", "BODEGA", "fBodega", "BODEGA", 3850, 2600},
                    {"lcLote", "LOTE", "fLote", "LOTE", 6550, 1400},
                    {"lcExistencia", "EXISTENCIA", "fExistencia", "EXISTENCIA", 8000, 1350, "#,##0.00", true},
                    {"lcTotal", "TOTAL K/U", "fTotal", "TOTAL", 9400, 1350, "#,##0.00", true}},
                   {QStringLiteral("Arial"), 8, kRowExistencias});
    gh.addLine(QStringLiteral("lnTitulos"), 0, 620, kWidthExistencias, 620);

    Section &gf = minoreo.footer;
    gf.setHeight(340);
    gf.addLabel(QStringLiteral("lsTotal"), {8000, 50, 1350, kRowExistencias}, QStringLiteral("TOTAL K/U"))
        .size(8)
        .bold()
        .align(Qt::AlignRight);
    // This field has the same x and width as the TOTAL column, so the group sum sits directly
    // under it.
    gf.addField(QStringLiteral("fsTotal"), {9400, 50, 1350, kRowExistencias}, QStringLiteral("TOTAL"), QStringLiteral("#,##0.00"))
        .sum()
        .size(8)
        .bold()
        .align(Qt::AlignRight);

    addPageFooter(kWidthExistencias);
    reportFooter().setHeight(0);
}

arRep_Existencias &PrepareExistencias(const QString &code, const QString &description)
{
    auto &layout = report::instance<arRep_Existencias>();
    // Option A is sent with the item code only. An empty code is sent as it is.
    layout.prepare(QStringLiteral("Exec vekGetExistencias @OPCION='A', @IDARTICULO=") + db::sqlText(code));
    layout.control(QStringLiteral("lReporte")).setCaption(QStringLiteral("REPORTE DE EXISTENCIAS"));
    // Worked: code 1001 with description ACEITE gives the line "1001 - ACEITE".
    layout.control(QStringLiteral("lRango")).setCaption(code + QStringLiteral(" - ") + description);
    // The layout is returned prepared but not previewed, so each caller decides when to show it.
    return layout;
}

// This window passes no third argument to ReportFilter, and its statement carries no report key.
frmRep_Existencias::frmRep_Existencias() : ReportFilter("frmRep_Existencias", QStringLiteral("Reporte de existencias"))
{
    QFormLayout *form = fields();
    m_IDArticulo = ui::addNamedRow<QLineEdit>(form, QStringLiteral("ARTICULO:"), "IDArticulo");
    m_IDArticulo->setFixedWidth(ui::twips(2400));
    m_Descripcion = ui::addNamedRow<QLineEdit>(form, QString(), "Descripcion");
    m_Descripcion->setFixedWidth(ui::twips(6000));
    // Couples the code box to the description box, with F1 handled on key release.
    wireItemBox(m_IDArticulo, m_Descripcion, F1Key::Release);
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            &frmRep_Existencias::print);
}

void frmRep_Existencias::print()
{
    Guarded([this] { PrepareExistencias(m_IDArticulo->text(), m_Descripcion->text()).preview(); });
}

} // namespace qinv
