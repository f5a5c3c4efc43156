// The item grid: the search, the item and presentation lists, the widths kept
// per user, the way back to the opener, and the price detail that follows the
// chosen presentation.
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "lookups/frmConsultas.h"
#include "platform/ini/Ini.h"
#include "platform/sys/Sys.h"
#include "platform/ui/ListView.h"
#include "pricing/Register.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ArticulosGridDetalle.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/frmMenu.h"
#include "support/FileAccessAs.h"
#include "support/StandIn.h"
#include "tst_gridfixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Every test runs on GridFixture and uses its scripted server, its record of dialogs and its
// helpers that open and search the grid.
class ArticulosGridTest : public GridFixture {};

// The criterion o'neil is sent upper-cased with its quote doubled, as 'O''NEIL', and the family
// 12a3 is sent as '123' with the letter dropped. An empty criterion and family still search,
// sending empty strings.
TEST_F(ArticulosGridTest, SearchThenItemListReadsAuditPresentationsAndPriceDetail)
{
    struct Case {
        const char *typedText;
        const char *typedFamily;
        const char *search;
    };
    const Case cases[] = {
        {"o'neil", "12a3", "Exec vekGetArticulos @OPCION = 'X', @IDFAMILIACON = '123', @CONSULTA='O''NEIL'"},
        {"", "", "Exec vekGetArticulos @OPCION = 'X', @IDFAMILIACON = '', @CONSULTA=''"},
    };
    // Each case opens its own grid and clears the server only after opening, so texts() below
    // holds only what the keys send; scriptGrid is called again after the clear.
    for (const Case &c : cases) {
        auto &w = openGrid();
        server.clear();
        scriptGrid();
        type(w.Criterio(), QString::fromUtf8(c.typedText));
        QTest::keyClick(w.Criterio(), Qt::Key_Return);
        EXPECT_TRUE(w.IdFamilia()->hasFocus()) << "Enter moves on without searching";
        // Enter in Criterio only moves the focus; the search itself is sent from IdFamilia.
        EXPECT_TRUE(server.statements().empty());
        type(w.IdFamilia(), QString::fromUtf8(c.typedFamily));
        QTest::keyClick(w.IdFamilia(), Qt::Key_Return);

        // One search starts a chain: the search, then the detail and presentations of the first
        // item B'20 (its quote doubled), then the first presentation 205, then the price detail of
        // its table 7001.
        EXPECT_EQ(server.texts(),
                  (QStringList{QString::fromUtf8(c.search), "EXEC vekGetArticulos @OPCION = '11', @IDARTICULO='B''20'",
                               "EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='B''20'",
                               "Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=205",
                               "Exec vekGetListasPrecios @OPCION='R', @IDTABLA=7001"}));
        EXPECT_TRUE(w.lvArticulos()->hasFocus());
        EXPECT_EQ(rowOf(w.lvArticulos(), 0), (QStringList{"B'20", "ARROZ BLANCO"}));
        EXPECT_EQ(w.lvArticulos()->count(), 3);
        EXPECT_EQ(w.selectedItemRow(), 0);
        EXPECT_EQ(w.selectedPresentationRow(), 0);
        // No result set may still be open once the chain has run.
        EXPECT_EQ(server.openNow(), 0);
        // The grid is unloaded and events are processed before the next case opens another one.
        w.unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ArticulosGridTest, PresentationRowsAndAuditLabelsAsShown)
{
    auto &w = searched();
    ASSERT_EQ(w.lvPresentaciones()->count(), 3);
    EXPECT_EQ(rowOf(w.lvPresentaciones(), 0), (QStringList{"205", "7001", "BOLSA 1 LB", "DISTRIBUIDORA", "$ 1,234.50",
                                                           "$ 10.00", "$ 0.50", "$ 1,500.00", "$ 1,470.59", "*"}));
    // Row 1 shows that null amounts stay empty while a zero amount shows as $ 0.00.
    EXPECT_EQ(rowOf(w.lvPresentaciones(), 1),
              (QStringList{"206", "7002", "BOLSA 5 LB", "", "", "$ 0.00", "", "$ 7.25", "$ 7.11", ""}))
        << "Null amounts stay empty; Prex 0 has no mark";
    EXPECT_EQ(w.lvPresentaciones()->subItem(2, presentation_col::Excento), QString()) << "Prex Null";
    // The audit labels show the creator, the creation date in dd-mmm-yyyy, and N/A for a modifier
    // and date that are null.
    EXPECT_EQ(label(w, "lUCreaA"), QStringLiteral("ana"));
    EXPECT_EQ(label(w, "lFCreaA"), QStringLiteral("05-jun-2025"));
    EXPECT_EQ(label(w, "lUModiA"), QStringLiteral("N/A"));
    EXPECT_EQ(label(w, "lFModiA"), QStringLiteral("N/A"));
    // The cost, price and minimum columns are right-aligned.
    for (int c : {presentation_col::Costo, presentation_col::Precio, presentation_col::Minimo})
        EXPECT_EQ(w.lvPresentaciones()->listModel()->columns[size_t(c)].alignment, Qt::AlignRight);
    EXPECT_TRUE(dialogs.shown().empty());
    shot(w, QStringLiteral("grid"));
}

// Choosing an item reloads its detail, its presentations and the price detail of its first
// presentation; choosing a presentation reloads only the last two.
TEST_F(ArticulosGridTest, ChoosingAnItemOrAPresentationReloadsWhatFollowsIt)
{
    auto &w = searched();
    const size_t before = server.statements().size();
    w.lvArticulos()->setCurrentIndex(w.lvArticulos()->model()->index(2, 0));
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekGetArticulos @OPCION = '11', @IDARTICULO='C-30'",
                                                      "EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO='C-30'",
                                                      "Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=205",
                                                      "Exec vekGetListasPrecios @OPCION='R', @IDTABLA=7001"}));

    // The price detail form already exists and follows the choice, although it was never shown.
    auto *detail = ui::FormRegistry::find<frmCat_ArticulosGridDetalle>();
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->isVisible()) << "followed while hidden";
    const size_t second = server.statements().size();
    w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(1, 0));
    EXPECT_EQ(server.textsSince(second), (QStringList{"Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=206",
                                                      "Exec vekGetListasPrecios @OPCION='R', @IDTABLA=7002"}));
    // AZUCAR is the description of item row 2, and the presentation's Tag carries its price table,
    // 7002.
    EXPECT_EQ(detail->Articulo()->text(), QStringLiteral("AZUCAR"));
    EXPECT_EQ(detail->Presentacion()->text(), QStringLiteral("BOLSA 5 LB"));
    EXPECT_EQ(ControlTag(detail->Presentacion()), QStringLiteral("7002"));
}

// The M price-list result is scripted with a row of 1 and a message. The message is shown once, in
// an Information box titled ERROR, and the presentation list stays empty.
TEST_F(ArticulosGridTest, AnErrorRowIsShownOnceAndLeavesTheListEmpty)
{
    server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "M"}})
        .rows(kPresentationColumns, {{1, "ARTICULO BLOQUEADO", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}});
    auto &w = openGrid();
    // Enter in IdFamilia with both fields empty runs the search that meets the error row.
    w.IdFamilia()->setFocus();
    QTest::keyClick(w.IdFamilia(), Qt::Key_Return);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("ARTICULO BLOQUEADO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_EQ(w.lvPresentaciones()->count(), 0);
    // Only the M call was made, so no R price detail followed the error.
    EXPECT_TRUE(server.calls(QStringLiteral("vekGetListasPrecios")).size() == 1) << "no price detail";

    // The box gives the focus back to the item list, as the desktop does.
    const size_t before = server.statements().size();
    // Clearing the focus on the item list, setting it again and activating the window replays the
    // return from the box; none of this may reread anything or show the box a second time.
    w.lvArticulos()->clearFocus();
    w.lvArticulos()->setFocus(Qt::ActiveWindowFocusReason);
    desktopActivates(w);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(dialogs.shown().size(), 1U);
}

// A header click sorts the items in memory: the first click ascends, a second click on the same
// column reverses, and a new column starts ascending again. By description, ARROZ BLANCO sorts
// before AZUCAR, so B'20 comes before C-30.
TEST_F(ArticulosGridTest, HeaderClicksSortTheItems)
{
    auto &w = searched();
    struct Step {
        int column;
        QStringList codes;
    };
    const Step steps[] = {
        {0, {"A-10", "B'20", "C-30"}}, // first click: ascending
        {0, {"C-30", "B'20", "A-10"}}, // second click: reversed
        {1, {"B'20", "C-30", "A-10"}}, // another column: ascending by description
        {1, {"A-10", "C-30", "B'20"}},
    };
    const size_t before = server.statements().size();
    for (const Step &s : steps) {
        QHeaderView *header = w.lvArticulos()->header();
        // The click lands 5 pixels inside the left edge of the section, at half the header's
        // height, so it hits that section and not the border with its neighbour.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(s.column) + 5, header->height() / 2));
        QStringList codes;
        for (int r = 0; r < w.lvArticulos()->count(); ++r)
            codes << w.lvArticulos()->text(r);
        EXPECT_EQ(codes, s.codes) << s.column;
    }
    // Sorting sends no statement to the server.
    EXPECT_EQ(server.statements().size(), before) << "sorting reads nothing";

    // The presentation list has no header sorting.
    QHeaderView *header = w.lvPresentaciones()->header();
    // After a click on its header, the presentation list still has 205 as its first row.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(presentation_col::Descripcion) + 5, 5));
    EXPECT_EQ(w.lvPresentaciones()->text(0), QStringLiteral("205"));
}

TEST_F(ArticulosGridTest, KeysMoveTheFocusAndTheFocusedListIsYellow)
{
    // The lists ask the rights on every key; these keys only move.
    server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
    auto &w = searched();
    struct Step {
        const char *from;
        Qt::Key key;
        const char *to;
    };
    // Return goes from the items to the presentations, Escape walks back through the items,
    // IdFamilia and Criterio, and Return in Criterio moves on to IdFamilia.
    const Step steps[] = {
        {"lvArticulos", Qt::Key_Return, "lvPresentaciones"}, {"lvPresentaciones", Qt::Key_Escape, "lvArticulos"},
        {"lvArticulos", Qt::Key_Escape, "IdFamilia"},        {"IdFamilia", Qt::Key_Escape, "Criterio"},
        {"Criterio", Qt::Key_Return, "IdFamilia"},
    };
    // The focused list has the base colour 255,255,128 and the other list stays white; both lists
    // are checked after every step.
    const QColor yellow(255, 255, 128);
    for (const Step &s : steps) {
        QWidget *from = child<QWidget>(w, s.from);
        from->setFocus();
        QTest::keyClick(from, s.key);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(w, s.to)) << s.from << " → " << s.to;
        const bool itemsFocused = QLatin1String(s.to) == QLatin1String("lvArticulos");
        const bool presFocused = QLatin1String(s.to) == QLatin1String("lvPresentaciones");
        EXPECT_EQ(w.lvArticulos()->palette().color(QPalette::Base), itemsFocused ? yellow : QColor(Qt::white));
        EXPECT_EQ(w.lvPresentaciones()->palette().color(QPalette::Base), presFocused ? yellow : QColor(Qt::white));
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ArticulosGridTest, FamilyLookupWritesTheCodeWithoutSearching)
{
    server.on(QStringLiteral("vekGetFamilias")).rows({"IDFAMILIA", "DESCRIPCION"}, {{"07", "GRANOS"}});
    // Both F1 and a double click open the families lookup; while it is open the grid is disabled
    // and the lookup kind is 7.
    for (const bool byKey : {true, false}) {
        auto &w = openGrid();
        w.IdFamilia()->setFocus();
        if (byKey)
            QTest::keyClick(w.IdFamilia(), Qt::Key_F1);
        else
            QTest::mouseDClick(w.IdFamilia(), Qt::LeftButton);
        auto *lookup = ui::FormRegistry::find<frmConsultas>();
        ASSERT_NE(lookup, nullptr);
        EXPECT_EQ(lookup->caption(), QStringLiteral("Consulta de Familias"));
        EXPECT_EQ(gHand.gLookupKind, 7);
        EXPECT_FALSE(w.isEnabled());
        // The server is cleared and the families result scripted again, so the calls checked after
        // the choice count only what happens from here on.
        server.clear();
        server.on(QStringLiteral("vekGetFamilias")).rows({"IDFAMILIA", "DESCRIPCION"}, {{"07", "GRANOS"}});
        QTest::keyClick(lookup->searchBox(), Qt::Key_Return);
        // Choosing row 0 with Enter writes its code, 07, into IdFamilia.
        lookup->list()->setSelectedRow(0);
        QTest::keyClick(lookup->list(), Qt::Key_Return);
        // Events are processed so that the lookup can close and the grid can be re-enabled before
        // the checks.
        processEvents();
        EXPECT_EQ(w.IdFamilia()->text(), QStringLiteral("07"));
        EXPECT_TRUE(w.isEnabled());
        // Writing the code must not start a search.
        EXPECT_TRUE(server.calls(QStringLiteral("vekGetArticulos")).empty()) << "no search";
        w.unload();
        processEvents();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ArticulosGridTest, WidthsAreKeptPerUserWithTheHiddenColumnsAtZero)
{
    // A user without a section: every column 1440, the two keys hidden.
    auto &w = openGrid();
    // Widths are in twips; columns 0 and 1 of the presentation list are the hidden keys and stay
    // at 0.
    for (int c = 0; c < w.lvArticulos()->columnCount(); ++c)
        EXPECT_EQ(w.lvArticulos()->columnWidthTwips(c), 1440);
    for (int c = 0; c < w.lvPresentaciones()->columnCount(); ++c)
        EXPECT_EQ(w.lvPresentaciones()->columnWidthTwips(c), c < 2 ? 0 : 1440) << c;
    w.lvArticulos()->setColumnWidthTwips(1, 4500);
    w.lvPresentaciones()->setColumnWidthTwips(presentation_col::Descripcion, 3000);
    w.lvPresentaciones()->setColumnWidthTwips(presentation_col::Recompra, 900);
    w.lvPresentaciones()->setColumnWidthTwips(presentation_col::Excento, 600);
    w.unload();
    processEvents();

    // Widths are stored in QzConfig.Ini in the program folder, under a section named after the
    // user and the list: ana-GridA for the items and ana-GridP for the presentations.
    const QString ini = programDir.filePath(QStringLiteral("QzConfig.Ini"));
    // The default value missing tells a key that is absent apart from one stored empty.
    const auto stored = [&](const char *section, const char *key) {
        return ReadIniValue(ini, QLatin1String(section), QLatin1String(key), QStringLiteral("missing"));
    };
    // Keys count columns from 1, so C2 holds column 1, which was set to 4500.
    EXPECT_EQ(stored("ana-GridA", "C1"), QStringLiteral("1440"));
    EXPECT_EQ(stored("ana-GridA", "C2"), QStringLiteral("4500"));
    // The hidden keys are stored as 0, and the empty key holds 600. Recompra was set to 900 and
    // Excento to 600, but only the value written last is in the file.
    const char *presentationKeys[] = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", ""};
    const char *presentationValues[] = {"0", "0", "3000", "1440", "1440", "1440", "1440", "1440", "600"};
    for (size_t i = 0; i < std::size(presentationKeys); ++i)
        EXPECT_EQ(stored("ana-GridP", presentationKeys[i]), QLatin1String(presentationValues[i]))
            << "key '" << presentationKeys[i] << "'";

    // Stored widths come back, the two columns without Tag both at the width
    // written last, the keys hidden whatever the file says, and a width that is
    // no number at the default.
    WriteIniValue(ini, QStringLiteral("ana-GridP"), QStringLiteral("C1"), QStringLiteral("2000"));
    // On reopening, the 2000 written to C1 still gives column 0 a width of 0, and Recompra comes
    // back at 600 instead of its own 900.
    WriteIniValue(ini, QStringLiteral("ana-GridP"), QStringLiteral("C4"), QStringLiteral("ancho"));
    auto &again = openGrid();
    EXPECT_EQ(again.lvArticulos()->columnWidthTwips(1), 4500);
    EXPECT_EQ(again.lvPresentaciones()->columnWidthTwips(presentation_col::Id), 0);
    EXPECT_EQ(again.lvPresentaciones()->columnWidthTwips(presentation_col::Descripcion), 3000);
    EXPECT_EQ(again.lvPresentaciones()->columnWidthTwips(presentation_col::Proveedor), 1440);
    EXPECT_EQ(again.lvPresentaciones()->columnWidthTwips(presentation_col::Recompra), 600);
    EXPECT_EQ(again.lvPresentaciones()->columnWidthTwips(presentation_col::Excento), 600);
    again.unload();
    processEvents();

    // Another user has widths of his own.
    signIn(QStringLiteral("beto"));
    // For beto, column 1 is back at 1440, because the widths stored under ana's sections do not
    // apply to him.
    auto &other = openGrid();
    EXPECT_EQ(other.lvArticulos()->columnWidthTwips(1), 1440);
}

// Widths shown at their defaults because QzConfig.Ini could not be read when the grid opened are not saved
// over the user's own when it closes.
TEST_F(ArticulosGridTest, WidthsAreNotWrittenBackOverAFileThatCouldNotBeRead)
{
    const QString ini = programDir.filePath(QStringLiteral("QzConfig.Ini"));
    // The user's own width of 4500 is written first; then the file is kept from other users, so
    // the grid opened below cannot read it.
    WriteIniValue(ini, QStringLiteral("ana-GridA"), QStringLiteral("C2"), QStringLiteral("4500"));
    ASSERT_TRUE(keepFromOtherUsers(programDir.path(), ini));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept so the test can show that closing writes nothing.
    const QByteArray before = file.readAll();
    file.close();
    {
        // Inside this scope, file access runs as the ids 1234 and 2345; the grid opens there and
        // falls back to 1440.
        FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        auto &w = openGrid();
        EXPECT_EQ(w.lvArticulos()->columnWidthTwips(1), 1440);
    }
    // The grid is unloaded after the scope has ended, and the file must still hold exactly the
    // bytes read before.
    ui::FormRegistry::find<frmCat_ArticulosGrid>()->unload();
    processEvents();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Read whole, the widths come back and are written on closing.
    auto &again = openGrid();
    // Once the file can be read, the stored 4500 comes back, and the 3000 set now is written on
    // closing.
    EXPECT_EQ(again.lvArticulos()->columnWidthTwips(1), 4500);
    again.lvArticulos()->setColumnWidthTwips(1, 3000);
    again.unload();
    processEvents();
    EXPECT_EQ(ReadIniValue(ini, QStringLiteral("ana-GridA"), QStringLiteral("C2"), {}), QStringLiteral("3000"));
}

TEST_F(ArticulosGridTest, ClosingGoesBackToTheOpenerAndClosesThePriceDetail)
{
    struct Case {
        const char *tag;
        const char *shown;
        const char *hidden;
    };
    // Tag 1 returns to the form named frmCat_ArticulosCon and an empty Tag returns to frmMenu. In
    // both cases the other form stays hidden, and the price detail is closed and leaves the
    // registry.
    const Case cases[] = {
        {"1", "frmCat_ArticulosCon", "frmMenu"},
        {"", "frmMenu", "frmCat_ArticulosCon"},
    };
    for (const Case &c : cases) {
        // Two forms take the names of the windows the grid can return to.
        auto &list = ui::form<Named<0>>();
        list.setObjectName(QStringLiteral("frmCat_ArticulosCon"));
        auto &menu = ui::form<Named<1>>();
        menu.setObjectName(QStringLiteral("frmMenu"));
        auto &w = ui::form<frmCat_ArticulosGrid>();
        w.setTag(QLatin1String(c.tag));
        w.showForm();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // searchAll creates the price detail, which must exist before the grid closes so that its
        // closing can be checked.
        searchAll(w);
        ASSERT_NE(ui::FormRegistry::find<frmCat_ArticulosGridDetalle>(), nullptr);
        w.unload();
        processEvents();
        EXPECT_TRUE(FindOpenWindow(QLatin1String(c.shown))->isVisible()) << c.tag;
        EXPECT_FALSE(FindOpenWindow(QLatin1String(c.hidden))->isVisible()) << c.tag;
        EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosGridDetalle>(), nullptr);
        // Both forms are unloaded before the next case.
        list.unload();
        menu.unload();
        processEvents();
    }
}

// Option IC7 under menu IC opens the grid and hides the menu. The grid keeps its own caption
// rather than the option name, and its Pais label shows the connection name given to
// ShowMainWindow.
TEST_F(ArticulosGridTest, OptionIC7OpensTheGridWithTheConnectionName)
{
    // The pricing windows are registered so that the menu option can open the grid.
    RegisterPricingWindows();
    server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "A"}}).rows({"IdMenu", "Nombre"}, {{"IC", "Catalogos"}});
    server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "B"}})
        .rows({"IdTabla", "IdMenu", "Nombre"}, {{107, "IC7", "Grid de Productos"}});
    server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
    server.on(QStringLiteral("vekRepRestringido")).row({"Error"}, {""});
    frmMenu::ShowMainWindow(QStringLiteral("ANA LOPEZ"), QStringLiteral("CONEXION NORTE"), QStringLiteral("1.0.1.915"));
    auto *menu = ui::FormRegistry::find<frmMenu>();
    ASSERT_NE(menu, nullptr);
    // Clicking menu row 0 lists its options, and clicking option row 0 opens the grid.
    clickRow(child<ui::ListView>(*menu, "lvMenu"), 0);
    clickRow(child<ui::ListView>(*menu, "lvOpciones"), 0);

    auto *grid = ui::FormRegistry::find<frmCat_ArticulosGrid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(grid->caption(), QStringLiteral("Grid de Catalogo de Productos"));
    EXPECT_EQ(grid->Pais()->text(), QStringLiteral("CONEXION NORTE"));
    EXPECT_EQ(grid->TabInfo()->currentIndex(), 0);
    EXPECT_TRUE(grid->Criterio()->hasFocus());
    grid->unload();
    processEvents();
    // Unloading the grid shows the menu again.
    EXPECT_TRUE(menu->isVisible());
}

// Each price row carries its own SIGNO, so CONTADO shows Q amounts and CREDITO 30 DIAS shows $
// amounts, while a null minimum stays empty.
TEST_F(ArticulosGridTest, PriceDetailShowsEachRowWithItsOwnCurrencySign)
{
    auto &w = searched();
    auto *detail = ui::FormRegistry::find<frmCat_ArticulosGridDetalle>();
    ASSERT_NE(detail, nullptr);
    detail->showForm();
    EXPECT_EQ(detail->caption(), QStringLiteral("Detalle de Precios"));
    EXPECT_EQ(detail->Articulo()->text(), QStringLiteral("ARROZ BLANCO"));
    EXPECT_EQ(detail->Presentacion()->text(), QStringLiteral("BOLSA 1 LB"));
    ASSERT_EQ(detail->lvData()->count(), 2);
    EXPECT_EQ(rowOf(detail->lvData(), 0), (QStringList{"CONTADO", "Q 11,576.25", "Q 25.52", "Q 11,345.00", "Q 25.01"}));
    EXPECT_EQ(rowOf(detail->lvData(), 1), (QStringList{"CREDITO 30 DIAS", "$ 1,500.00", "$ 3.31", "", "$ 3.24"}));

    // A presentation without local prices empties the list.
    server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "R"}, {"IDTABLA", "7002"}})
        .rows({"DESCRIPCION", "PRECIO", "PRECIO_K", "MINIMO", "MINIMO_K", "SIGNO"});
    // Table 7002 is scripted with its columns but no rows, so choosing presentation 206 empties
    // the list, and choosing 205 again reloads its two rows.
    w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(1, 0));
    EXPECT_EQ(detail->lvData()->count(), 0);
    w.lvPresentaciones()->setCurrentIndex(w.lvPresentaciones()->model()->index(0, 0));
    EXPECT_EQ(detail->lvData()->count(), 2);
    shot(*detail, QStringLiteral("detalle"));
}

} // namespace

namespace {

// The last legend of the grid, at its right end.
QLabel *lastLegendOf(frmCat_ArticulosGrid &w)
{
    for (QLabel *label : w.findChildren<QLabel *>())
        if (label->text() == QLatin1String("[+] Presentacion a Partir de la Seleccionada"))
            return label;
    // Records the failure and throws, so a caller never goes on with a null label.
    ADD_FAILURE() << "no legend for the key +";
    throw std::runtime_error("missing legend");
}

TEST_F(ArticulosGridTest, OnALaptopScreenTheGridOpensInsideItAndScrollsToWhatDoesNotFit)
{
    QScreen *laptop = laptopScreen();
    // The test is skipped where no laptop screen is available.
    if (!laptop)
        GTEST_SKIP() << "the tests run on a display without the laptop screen";
    auto &w = ui::form<frmCat_ArticulosGrid>();
    w.setScreen(laptop);
    w.showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    processEvents();
    const QRect area = laptop->availableGeometry();
    EXPECT_EQ(w.screen(), laptop);
    // The whole frame must fit in the screen's available area and be exactly as wide as it.
    EXPECT_TRUE(area.contains(w.frameGeometry())) << "the whole window is on the screen";
    EXPECT_EQ(w.frameGeometry().width(), area.width()) << "as wide as the screen";

    // The legend's far end and the last tab are reached by scrolling the window.
    auto *scroll = w.findChild<QScrollArea *>();
    // On that screen the grid's content sits in a scroll area, and its far parts are reached by
    // scrolling inside the window.
    ASSERT_NE(scroll, nullptr);
    QLabel *legend = lastLegendOf(w);
    // Scrolls with zero margins until the legend is inside the window.
    scroll->ensureWidgetVisible(legend, 0, 0);
    EXPECT_TRUE(w.rect().contains(QRect(legend->mapTo(&w, QPoint(0, 0)), legend->size())));
    const QRect lastTab = w.TabInfo()->tabBar()->tabRect(w.TabInfo()->count() - 1);
    // The x of the last tab's bottom-right corner, mapped into the scroll content, is scrolled
    // into view before the tab's rectangle is checked against the window.
    scroll->ensureVisible(w.TabInfo()->tabBar()->mapTo(scroll->widget(), lastTab.bottomRight()).x(), 0, 0, 0);
    EXPECT_TRUE(w.rect().contains(QRect(w.TabInfo()->tabBar()->mapTo(&w, lastTab.topLeft()), lastTab.size())));
    shot(w, QStringLiteral("portatil"));

    // The lists still take the keys and the search as before.
    searchAll(w);
    // After the search, both lists still fill with their three rows.
    EXPECT_EQ(w.lvArticulos()->count(), 3);
    EXPECT_EQ(w.lvPresentaciones()->count(), 3);
}

TEST_F(ArticulosGridTest, OnADesktopScreenTheGridOpensAtItsDesignWithoutScrolling)
{
    auto &w = openGrid();
    // On the default screen the grid fits without a scroll area, and the item list's parent is the
    // window itself.
    EXPECT_TRUE(w.screen()->availableGeometry().contains(w.frameGeometry()));
    EXPECT_EQ(w.findChild<QScrollArea *>(), nullptr);
    EXPECT_EQ(w.lvArticulos()->window(), &w);
    EXPECT_EQ(w.lvArticulos()->parentWidget(), &w) << "the controls stay where the design put them";
}

} // namespace
