// The item grid's detail tabs: the statement and the rows of every tab, when
// a tab is read, what an item without presentations leaves, and the reload
// timer of the child windows.
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "platform/ui/ListView.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class GridTabsTest : public GridFixture {
protected:
    void SetUp() override
    {
        // scriptTabs gives each tab's statement its rows.
        GridFixture::SetUp();
        scriptTabs();
    }
    // Finds a list on the grid by its object name.
    ui::ListView *list(QWidget &w, const char *name) { return child<ui::ListView>(w, name); }
};

TEST_F(GridTabsTest, EachTabReadsItsListForTheCurrentPresentation)
{
    struct Case {
        int tab;
        const char *list;
        const char *statement;
        QStringList firstRow;
    };
    // After the search, presentation 205 is current, and each tab's statement is scoped to it. The
    // first row of each list is checked as the grid formats it.
    const Case cases[] = {
        {1,
         "lvPV",
         "Exec vekGetArticulos @OPCION='13', @IDPRESENTACION=205",
         {"03-jun-2025 03:05:09 PM", "ana", "$ 1,500.00", "AJUSTE DE LISTA"}},
        {2, "lvExistencias", "Exec vekGetArticulos @OPCION='14', @IDPRESENTACION=205", {"CENTRAL", "1,200.25"}},
        {3,
         "lvOC",
         "Exec vekGetArticulos @OPCION='15', @IDPRESENTACION=205",
         {"20-may-2025", "IMPORTADORA", "OC-77", "N/A", "1,000.00", "USD", "12.50", "FOB", "PUERTO", "9001"}},
        {4,
         "lvIngresos",
         "Exec vekGetArticulos @OPCION='16', @IDPRESENTACION=205",
         {"09-abr-2025", "CENTRAL", "500.00", "COMPRA"}},
        {5,
         "lvPRecompra",
         "Exec vekGetArt @OPCION='03', @IDPRESENTACION=205",
         {"03-jun-2025 03:05:09 PM", "ana", "$ 0.50", "RECOMPRA"}},
        {6, "lvCosto", "Exec vekGetHistorialCosto @OPCION='01', @IDPRESENTACION=205", {"31-ene-2025", "8.12346"}},
    };
    auto &w = searched();
    for (const Case &c : cases) {
        const size_t before = server.statements().size();
        // Changing the tab alone sends exactly the one statement for that tab.
        w.TabInfo()->setCurrentIndex(c.tab);
        EXPECT_EQ(server.textsSince(before), QStringList{QString::fromLatin1(c.statement)}) << c.list;
        EXPECT_EQ(rowOf(list(w, c.list), 0), c.firstRow) << c.list;
        shot(w, QStringLiteral("tab%1").arg(c.tab));
    }
    // Clicking tab 5 reads only lvPRecompra. lvPC is read only on a selection made while tab 5 is
    // shown.
    EXPECT_EQ(list(w, "lvPC")->count(), 0) << "a click on the tab reads only the repurchase history";
    // Column 9 of lvOC is given zero width.
    EXPECT_EQ(list(w, "lvOC")->columnWidthTwips(9), 0) << "the internal order number stays out of sight";
    EXPECT_EQ(list(w, "lvOC")->columnTitle(7), QStringLiteral("Intcotherm"));
    EXPECT_EQ(rowOf(list(w, "lvCosto"), 1), (QStringList{"28-feb-2025", "1,234.50000"}));

    // Back on the first tab: the presentation's audit and its exemption.
    const size_t before = server.statements().size();
    // Returning to tab 0 re-reads the audit (option 12) for 205 and fills the audit and exemption
    // labels.
    w.TabInfo()->setCurrentIndex(0);
    EXPECT_EQ(server.textsSince(before), QStringList{"Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=205"});
    EXPECT_EQ(label(w, "lUCreaP"), QStringLiteral("beto"));
    EXPECT_EQ(label(w, "lFCreaP"), QStringLiteral("02-may-2025"));
    // A missing modifier and modification date both show N/A.
    EXPECT_EQ(label(w, "lUModiP"), QStringLiteral("N/A"));
    EXPECT_EQ(label(w, "lFModiP"), QStringLiteral("N/A"));
    EXPECT_EQ(label(w, "lUsuarioExcento"), QStringLiteral("carla"));
    EXPECT_EQ(label(w, "lFechaExcento"), QStringLiteral("03-jun-2025 03:05:09 PM"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GridTabsTest, TotalsAddTheirColumnAndAFailedReadShowsZero)
{
    auto &w = searched();
    w.TabInfo()->setCurrentIndex(2);
    // The Null quantity in row 2 stays blank in the list and adds nothing to the total of
    // 1,234.75.
    EXPECT_EQ(label(w, "tExistencia"), QStringLiteral("1,234.75")) << "a Null adds nothing";
    EXPECT_EQ(list(w, "lvExistencias")->subItem(2, 1), QString());
    w.TabInfo()->setCurrentIndex(3);
    EXPECT_EQ(label(w, "tCompras"), QStringLiteral("1,250.75"));
    EXPECT_EQ(list(w, "lvOC")->subItem(1, 3), QStringLiteral("01-jul-2025"));

    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "15"}}).fails(QStringLiteral("Tiempo de espera agotado"));
    // Tab 3 is still shown, so selecting row 1 reads lvOC for 206, and that read fails.
    w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(1, 0));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Tiempo de espera agotado"));
    // The failed read empties lvOC and sets tCompras to 0.00, and its message is shown in a box.
    EXPECT_EQ(list(w, "lvOC")->count(), 0);
    EXPECT_EQ(label(w, "tCompras"), QStringLiteral("0.00"));
    // After the failure, the price detail for table 7002 is still read.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetListasPrecios @OPCION='R', @IDTABLA=7002"))
        << "the price detail still follows";
}

TEST_F(GridTabsTest, ASelectionReadsTheTabShownAndOnTheRepurchaseTabBothLists)
{
    struct Case {
        int tab;
        QStringList statements;
    };
    // A selection re-reads only the tab that is shown. On tab 5 it reads both lvPC (option Q) and
    // lvPRecompra. In every case the price detail for 7003 follows.
    const Case cases[] = {
        {0, {"Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=207"}},
        {2, {"Exec vekGetArticulos @OPCION='14', @IDPRESENTACION=207"}},
        {5,
         {"Exec vekGetListasPrecios @OPCION = 'Q', @IDPRESENTACION = 207",
          "Exec vekGetArt @OPCION='03', @IDPRESENTACION=207"}},
    };
    auto &w = searched();
    for (const Case &c : cases) {
        w.TabInfo()->setCurrentIndex(c.tab);
        // Row 0 is selected first, so that moving to row 2 is always a real change of selection.
        w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(0, 0));
        const size_t before = server.statements().size();
        w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(2, 0));
        QStringList expected = c.statements;
        expected << QStringLiteral("Exec vekGetListasPrecios @OPCION='R', @IDTABLA=7003");
        EXPECT_EQ(server.textsSince(before), expected) << c.tab;
    }
    EXPECT_EQ(rowOf(list(w, "lvPC"), 0), (QStringList{"MAYOREO", "BOLSA 1 LB", "1,480.00", "Q", "30-may-2025",
                                                      "LA COMPETENCIA", "ana", "VISITA"}));
    EXPECT_EQ(list(w, "lvPRecompra")->count(), 1);
    EXPECT_TRUE(dialogs.shown().empty());
    shot(w, QStringLiteral("tab5"));
}

TEST_F(GridTabsTest, WithoutPresentationsTheTabsReadNothingAndShowNothingOld)
{
    auto &w = searched();
    // Every tab is visited, so all the lists hold rows before the item changes.
    for (int tab = 1; tab <= 6; ++tab)
        w.TabInfo()->setCurrentIndex(tab);
    // A selection made on tab 5 fills lvPC, which a tab click alone leaves empty.
    w.TabInfo()->setCurrentIndex(5);
    w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(1, 0));
    w.TabInfo()->setCurrentIndex(0);
    ASSERT_EQ(list(w, "lvPC")->count(), 1);

    // An item without presentations.
    server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "M"}, {"IDARTICULO", "A-10"}})
        .rows(kPresentationColumns);
    const size_t before = server.statements().size();
    // A-10 has no presentations. Selecting it sends two statements, then empties every tab list,
    // zeroes both totals and blanks the audit labels.
    w.lvArticulos()->setCurrentIndex(w.lvArticulos()->model()->index(1, 0));
    EXPECT_EQ(server.textsSince(before).size(), 2) << "the audit and the presentations, nothing more";
    for (const char *name : {"lvPV", "lvExistencias", "lvOC", "lvIngresos", "lvPRecompra", "lvPC", "lvCosto"})
        EXPECT_EQ(list(w, name)->count(), 0) << name;
    for (const char *name : {"tExistencia", "tCompras"})
        EXPECT_EQ(label(w, name), QStringLiteral("0.00")) << name;
    for (const char *name : {"lUCreaP", "lFCreaP", "lUModiP", "lFModiP", "lUsuarioExcento", "lFechaExcento"})
        EXPECT_EQ(label(w, name), QString()) << name;

    // A click on any tab then reads nothing.
    const size_t after = server.statements().size();
    // With no presentation current, no tab sends a statement.
    for (int tab : {1, 2, 3, 4, 5, 6, 0})
        w.TabInfo()->setCurrentIndex(tab);
    EXPECT_EQ(server.statements().size(), after);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GridTabsTest, TheInfoTabKeepsItsLabelsWhenThePresentationHasNoAuditRow)
{
    auto &w = searched();
    // The audit for 206 returns columns but no row.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "12"}, {"IDPRESENTACION", "206"}})
        .rows({"USUARIO_CREA", "USUARIO_MODIFICA", "FECHA_CREA", "FECHA_MODIFICA", "USExt", "FExt"});
    w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(1, 0));
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).back().param(QStringLiteral("IDPRESENTACION")),
              QStringLiteral("206"));
    // With no audit row, the labels keep the values read for 205.
    EXPECT_EQ(label(w, "lUCreaP"), QStringLiteral("beto"));
    EXPECT_EQ(label(w, "lFechaExcento"), QStringLiteral("03-jun-2025 03:05:09 PM"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GridTabsTest, TheReloadTimerReadsThePresentationsOnceAndSelectsTheFirst)
{
    auto &w = searched();
    w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(2, 0));
    QTimer *timer = w.findChild<QTimer *>(QStringLiteral("TGrid"));
    ASSERT_NE(timer, nullptr);
    // The timer found as TGrid runs every 500 ms and is idle until it is started.
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_FALSE(timer->isActive());

    const size_t before = server.statements().size();
    w.startReloadTimer();
    // The reload waits for the timer's tick, and nothing is sent before it.
    timer->start(); // as a child window does it, by the timer's name
    EXPECT_TRUE(server.textsSince(before).isEmpty()) << "nothing before the tick";
    // The wait ends when the timer is no longer active, which happens after its tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }));
    processEvents();
    // The tick re-reads the item, its presentations, and the first presentation's audit and price
    // detail. It selects row 0 even though row 2 was selected before.
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekGetArticulos @OPCION = '11', @IDARTICULO='B''20'",
                                                      "EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='B''20'",
                                                      "Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=205",
                                                      "Exec vekGetListasPrecios @OPCION='R', @IDTABLA=7001"}));
    EXPECT_EQ(w.selectedPresentationRow(), 0);
    EXPECT_FALSE(timer->isActive());
}

} // namespace
