// The stock report of one item: its window and the layout every caller prepares the same way.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "lookups/frmCon_Art.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Shading.h"
#include "platform/ui/ListView.h"
#include "reports/frmRep_Existencias.h"
#include "shell/Windows.h"

#include "ReportFixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Column names the stub server returns for vekGetExistencias, in the same order as the values
// stockRows builds: IDMINOREO takes the group number g, BODEGA and LOTE take the line number r,
// EXISTENCIA is 2.0*r and TOTAL is 1.5*r.
const QStringList kColumnsExistencias = {"IDMINOREO", "TIPO", "MARCA",      "PROVEEDOR", "PRESENTACION",
                              "BODEGA",    "LOTE", "EXISTENCIA", "TOTAL"};

// `groups` presentations with `rows` warehouse and lot lines each.
std::vector<QVariantList> stockRows(int groups, int rows)
{
    // Rows come out grouped by presentation, all lines of group 1 before group 2; stockRows(2, 2)
    // gives four rows, with "01 - BODEGA" and "02 - BODEGA" under both "CAJA 1" and "CAJA 2".
    std::vector<QVariantList> out;
    for (int g = 1; g <= groups; ++g)
        for (int r = 1; r <= rows; ++r)
            out.push_back({g, "ABARROTES", "LA FAMA", "DISTRIBUIDORA SUR", QStringLiteral("CAJA %1").arg(g),
                           QStringLiteral("0%1 - BODEGA").arg(r), QStringLiteral("L-%1").arg(r), 2.0 * r, 1.5 * r});
    return out;
}

class ExistenciasTest : public ReportFilterTest {
protected:
    // Returns the shared layout that report::instance hands out, so the test reads the same object
    // the window printed into.
    arRep_Existencias &layout() { return report::instance<arRep_Existencias>(); }
};

// A code with an empty description still gets the " - " separator, a quote in the code is doubled
// only in the statement ('O''B'), and an empty code is still sent as ''.
TEST_F(ExistenciasTest, PreparationSetsTitleItemLineAndStatement)
{
    server.on(QStringLiteral("vekGetExistencias")).rows(kColumnsExistencias, stockRows(2, 2));
    struct Case {
        const char *code, *description, *line, *statement;
    } cases[] = {
        {"A100", "", "A100 - ", "Exec vekGetExistencias @OPCION='A', @IDARTICULO='A100'"},
        {"O'B", "ACEITE", "O'B - ACEITE", "Exec vekGetExistencias @OPCION='A', @IDARTICULO='O''B'"},
        {"", "", " - ", "Exec vekGetExistencias @OPCION='A', @IDARTICULO=''"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        // The same layout is prepared again for each case, so each run replaces the previous
        // case's document.
        arRep_Existencias &r = PrepareExistencias(QLatin1String(c.code), QLatin1String(c.description));
        r.run();
        EXPECT_EQ(server.last().text, QLatin1String(c.statement));
        EXPECT_EQ(r.document().textsOf(QStringLiteral("lRango")), QStringList{QLatin1String(c.line)});
        EXPECT_EQ(r.document().textsOf(QStringLiteral("lReporte")), QStringList{"REPORTE DE EXISTENCIAS"});
        // U01 is the same user the permission statement in the frame tests sends as @USUARIO.
        EXPECT_EQ(r.document().textsOf(QStringLiteral("lUsuario")), QStringList{"U01"});
    }
}

TEST_F(ExistenciasTest, OneTotalPerPresentationAndTheLogoOnEveryPage)
{
    // Three presentations of 30 lines make 90 detail rows, enough for at least two pages.
    server.on(QStringLiteral("vekGetExistencias")).rows(kColumnsExistencias, stockRows(3, 30));
    arRep_Existencias &r = PrepareExistencias(QStringLiteral("A100"), QStringLiteral("ACEITE"));
    r.preview();
    const report::Document &doc = r.document();
    ASSERT_GE(doc.pageCount(), 2);
    // The logo is repeated once per page, so its item count equals the page count.
    EXPECT_EQ(doc.itemsOf(QStringLiteral("LogCorp")).size(), size_t(doc.pageCount()));
    EXPECT_EQ(doc.textsOf(QStringLiteral("lsTotal")), QStringList({"TOTAL K/U", "TOTAL K/U", "TOTAL K/U"}));
    // Each presentation sums TOTAL over r = 1..30: 1.5 * 465 = 697.50.
    EXPECT_EQ(doc.textsOf(QStringLiteral("fsTotal")), QStringList({"697.50", "697.50", "697.50"}));
    EXPECT_EQ(bandLines(doc, QStringLiteral("ghMinoreo")).first(),
              QStringLiteral("Tipo: | ABARROTES | Marca: | LA FAMA | Proveedor: | DISTRIBUIDORA SUR | PRESENTACION | "
                             "BODEGA | LOTE | EXISTENCIA | TOTAL K/U"));
    // The first line has r = 1, so EXISTENCIA is 2.0 * 1, shown with two decimals.
    EXPECT_EQ(doc.textsOf(QStringLiteral("fExistencia")).first(), QStringLiteral("2.00"));
    EXPECT_FALSE(r.toolbarButtons().contains(QStringLiteral("Excel")));

    // The rectangle behind the row is designed silver: the first row is white, on every run.
    for (int run = 0; run < 2; ++run) {
        // The second pass checks the document of a fresh run, so the shading must restart at white
        // instead of carrying over from the last row of the previous run.
        const auto boxes = r.document().itemsOf(QStringLiteral("shBack"));
        ASSERT_GE(boxes.size(), 2U);
        EXPECT_EQ(report::vbColorValue(QColor::fromRgba(boxes[0]->back)), report::vb::White);
        EXPECT_EQ(report::vbColorValue(QColor::fromRgba(boxes[1]->back)), report::vb::Silver);
        PrepareExistencias(QStringLiteral("A100"), QStringLiteral("ACEITE")).run();
    }
    shot(*r.previewWindow(), QStringLiteral("arRep_Existencias"));
}

TEST_F(ExistenciasTest, WindowPrintsTheBoxesAsTheyStandAndPicksOnF1Released)
{
    server.on(QStringLiteral("vekGetExistencias")).rows(kColumnsExistencias, stockRows(1, 2));
    // The menu is hidden first so that leaving the filter can be seen showing it again.
    auto &menu = ui::form<MenuStandIn>();
    menu.hide();
    auto &w = open<frmRep_Existencias>();
    EXPECT_EQ(w.caption(), QStringLiteral("Reporte de existencias"));
    EXPECT_TRUE(server.statements().empty()) << "no key, no clock";
    auto *code = child<QLineEdit>(w, "IDArticulo");

    // Printing with both boxes empty still queries the stock, with an empty code.
    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_EQ(server.statements().front().text, QStringLiteral("Exec vekGetExistencias @OPCION='A', @IDARTICULO=''"));
    ASSERT_NE(layout().previewWindow(), nullptr);

    // The lookup waits for the key to be released; a press alone opens nothing.
    QTest::keyPress(code, Qt::Key_F1);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCon_Art")), nullptr);
    QTest::keyRelease(code, Qt::Key_F1);
    ASSERT_NE(FindOpenWindow(QStringLiteral("frmCon_Art")), nullptr);
    chooseItem(QStringLiteral("A100"), QStringLiteral("ACEITE"));
    EXPECT_EQ(code->text(), QStringLiteral("A100"));
    EXPECT_EQ(child<QLineEdit>(w, "Descripcion")->text(), QStringLiteral("ACEITE"));

    child<QPushButton>(w, "cImprimir")->click();
    EXPECT_EQ(layout().document().textsOf(QStringLiteral("lRango")), QStringList{"A100 - ACEITE"});
    shot(w);

    // A double click on the code box opens the same lookup, which is closed here without choosing.
    QTest::mouseDClick(code, Qt::LeftButton);
    ASSERT_NE(FindOpenWindow(QStringLiteral("frmCon_Art")), nullptr);
    ui::form<frmCon_Art>().unload();
    processEvents();

    // Statements are counted from here so that only what the way out sends is checked.
    const size_t from = server.statements().size();
    child<QPushButton>(w, "cSalida")->click();
    processEvents();
    EXPECT_TRUE(server.textsSince(from).isEmpty());
    EXPECT_TRUE(menu.isVisible());
}

} // namespace
