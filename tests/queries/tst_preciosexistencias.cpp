// The everyday item query: search, prices, stock with totals, transit, and the
// windows it opens for the current row.
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "lookups/frmCon_ArtInfo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "queries/frmCon_ArtTransito.h"
#include "queries/frmCon_ArticulosPreciosExistencias.h"
#include "queries/frmCon_Reservas.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"
#include "tst_standins.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Column order of the item search answer. The grid is read by index: data starts at column 1, so
// DescripcionP lands in column 7, the column whose visibility the search modes switch.
const QStringList kItemColumnsPreciosexistencias{"IdPresentacion", "IdArticulo", "Descripcion",  "Presentacion",
                               "Marca",          "Proveedor",  "DescripcionP", "Descontinuado"};
// Two presentations of one article, with apostrophes in the code and brand to exercise quoting.
// Row 206 is the discontinued one that the colouring test expects in grid row 2.
const std::vector<QVariantList> kItems{
    {205, "B'20", "ARROZ BLANCO", "BOLSA 1 LB", "O'NEIL", "DISTRIBUIDORA ABC", "RICE 1LB", false},
    {206, "B'20", "ARROZ BLANCO", "BOLSA 5 LB", "O'NEIL", "DISTRIBUIDORA ABC", "RICE 5LB", true},
};
// Price answer columns. All four are shown, so row() on the price grid returns exactly these
// values.
const QStringList kPriceColumnsPreciosexistencias{"NombreZona", "Precio_Sistema", "Precio_Local", "Descripcion"};
// Stock answer columns. In the grid, IdBodega sits in the hidden column 1, Nombre in 2,
// Numero_Lote in 4, Reserva in 7, Disponible in 8 and DUA in 9, with columns 10 and 11 repeating
// the two dates for customs mode.
const QStringList kStockColumnsPreciosexistencias{"IdBodega",          "Nombre",  "IdLote",     "Numero_Lote", "FECHA_PRODUCCION",
                                "FECHA_VENCIMIENTO", "Reserva", "Disponible", "DUA"};

// Signs in as ana and answers every vekGetArticulosPrecios option the query uses, so each test
// only opens the window and drives keys.
class PreciosExistenciasTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // Rule without an Opcion filter, so searches under options 01, 05 and 14 all get the same
        // two items. The more specific rules below win for 02, 03 and 04.
        server.on(QStringLiteral("vekGetArticulosPrecios")).rows(kItemColumnsPreciosexistencias, kItems);
        // Prices of the current row. The null Descripcion must come out as empty text, and 95 must
        // come out as "95.".
        server.on(QStringLiteral("vekGetArticulosPrecios"), {{"Opcion", "02"}})
            .rows(kPriceColumnsPreciosexistencias, {{"CENTRAL", 12.5, 95, QVariant()}, {"OCCIDENTE", 13, 101.25, "OFERTA"}});
        // Three lots, two in B01 and one in B02. They sum to 15.5 and 1234.25 per warehouse and
        // 1249.75 in all, and their null dates become "N/A".
        server.on(QStringLiteral("vekGetArticulosPrecios"), {{"Opcion", "03"}})
            .rows(kStockColumnsPreciosexistencias, {{"B01", "CENTRAL", 9001, "L-1", QDate(2025, 1, 5), QVariant(), 2, 10, "DUA-7"},
                                  {"B01", "CENTRAL", 9002, "L-2", QVariant(), QDate(2026, 3, 1), 0, 5.5, QVariant()},
                                  {"B02", "NORTE", 9003, "L-3", QVariant(), QVariant(), 1, 1234.25, "DUA-8"}});
        // Transit figure, a single value shown with grouping and two decimals as "1,500.50".
        server.on(QStringLiteral("vekGetArticulosPrecios"), {{"Opcion", "04"}}).rows({"TRANSITO"}, {{1500.5}});
    }

    // Waits until the window is active and then focuses the search box, so that key events sent to
    // Consulta() are handled by the query.
    frmCon_ArticulosPreciosExistencias &openQuery()
    {
        auto &w = open<frmCon_ArticulosPreciosExistencias>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        ui::activate(w.Consulta());
        return w;
    }
    // Return goes as a full click. Every other search key goes only as a key release, which is
    // what the query reacts to for F2 and F5 here.
    static void searchWith(frmCon_ArticulosPreciosExistencias &w, const QString &text, Qt::Key key = Qt::Key_Return)
    {
        w.Consulta()->setText(text);
        if (key == Qt::Key_Return)
            QTest::keyClick(w.Consulta(), key);
        else
            QTest::keyRelease(w.Consulta(), key);
    }
    // Skips column 0 and reads every later column as shown text. For the item grid this yields
    // seven values, since Descontinuado appears only as colour.
    static QStringList row(const ui::Grid *grid, int r)
    {
        QStringList texts;
        for (int c = 1; c < grid->cols(); ++c)
            texts << grid->text(r, c);
        return texts;
    }
};

TEST_F(PreciosExistenciasTest, SearchModesAndTheReadsOfTheCurrentRow)
{
    struct Case {
        Qt::Key key;
        const char *option;
        bool supplierShown;
    };
    // The second Return case follows F5, so it checks that column 7 is hidden again after another
    // mode had shown it.
    const Case cases[] = {{Qt::Key_Return, "01", false},
                          {Qt::Key_F2, "05", true},
                          {Qt::Key_F5, "14", true},
                          {Qt::Key_Return, "01", false}};
    auto &w = openQuery();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        // Statement count taken before the search, so textsSince() returns only the statements
        // this search produced.
        const size_t before = server.statements().size();
        // The leading space is kept, and the expected statement shows how the text is wrapped: "
        // o'neil Ñ" becomes '% o''neil Ñ%', with the apostrophe doubled and % on both ends.
        searchWith(w, QStringLiteral(" o'neil Ñ"), c.key);
        EXPECT_EQ(server.textsSince(before),
                  QStringList{QStringLiteral("Exec vekGetArticulosPrecios @Opcion='") + QLatin1String(c.option) +
                              QStringLiteral("', @Consulta='% o''neil Ñ%'")});
        EXPECT_EQ(w.vsArticulos()->dataRows(), 2);
        EXPECT_EQ(w.vsArticulos()->colHidden(7), !c.supplierShown);
    }
    EXPECT_EQ(row(w.vsArticulos(), 1),
              QStringList({"205", "B'20", "ARROZ BLANCO", "BOLSA 1 LB", "O'NEIL", "DISTRIBUIDORA ABC", "RICE 1LB"}));

    // Down into the list, then a move to another column of the same row: each reads all three again.
    size_t before = server.statements().size();
    // Releasing Down in the search box moves focus into the list. It then reads prices, stock and
    // transit for row 1, that is IdPresentacion 205.
    QTest::keyRelease(w.Consulta(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.vsArticulos());
    const QStringList reads{"Exec vekGetArticulosPrecios @Opcion='02', @IdPresentacion=205",
                            "Exec vekGetArticulosPrecios @Opcion='03', @IdPresentacion=205",
                            "Exec vekGetArticulosPrecios @Opcion='04', @IdPresentacion=205"};
    EXPECT_EQ(server.textsSince(before), reads);
    before = server.statements().size();
    // Moving to another column of the same row triggers the same three reads, so nothing is cached
    // per row.
    QTest::keyClick(w.vsArticulos(), Qt::Key_Right);
    EXPECT_EQ(server.textsSince(before), reads);

    // Whole numbers keep a trailing point ("95.", "13.") and fractions show as entered ("12.5"). A
    // null description shows empty.
    EXPECT_EQ(row(w.vsPrecios(), 1), QStringList({"CENTRAL", "12.5", "95.", ""}));
    EXPECT_EQ(row(w.vsPrecios(), 2), QStringList({"OCCIDENTE", "13.", "101.25", "OFERTA"}));
    EXPECT_EQ(w.lTransito()->text(), QStringLiteral("1,500.50"));

    // A new search empties the lists but keeps the transit figure.
    searchWith(w, QStringLiteral("x"));
    EXPECT_EQ(w.vsPrecios()->dataRows(), 0);
    EXPECT_EQ(w.vsData()->dataRows(), 0);
    EXPECT_EQ(w.lTransito()->text(), QStringLiteral("1,500.50"));
    // No message box appears anywhere in this sequence of searches and reads.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PreciosExistenciasTest, StockHasAGrandTotalAndOnePerWarehouse)
{
    auto &w = openQuery();
    searchWith(w, QStringLiteral("arroz"));
    QTest::keyRelease(w.Consulta(), Qt::Key_Down);
    ui::Grid *stock = w.vsData();
    shot(w);
    // Seven rows: header row 0, three lots, one total per warehouse and the grand total.
    ASSERT_EQ(stock->rows(), 7);
    struct Expected {
        const char *bodega;
        const char *lote;
        const char *reservado;
        const char *disponible;
        bool total;
        QColor back;
    };
    // A default QColor is invalid, standing for no background set.
    const QColor none;
    const QColor warehouse(255, 255, 192);
    const QColor grand(192, 255, 192);
    // Every total row is captioned in a shown column: the warehouse key is hidden.
    const Expected expected[] = {
        {"CENTRAL", "L-1", "2.", "10.", false, none},           {"CENTRAL", "L-2", ".", "5.5", false, none},
        {"Total CENTRAL", "", "2.", "15.5", true, warehouse},   {"NORTE", "L-3", "1.", "1,234.25", false, none},
        {"Total NORTE", "", "1.", "1,234.25", true, warehouse}, {"Total General", "", "3.", "1,249.75", true, grand}};
    EXPECT_TRUE(stock->colHidden(1));
    // Expected order: each warehouse's lots followed by its total, with the grand total last. A
    // zero reserve shows as "." and the sums are 2+0=2, 10+5.5=15.5, then 2+1=3 and
    // 15.5+1234.25=1249.75.
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        const Expected &e = expected[r - 1];
        EXPECT_EQ(stock->text(r, 2), QLatin1String(e.bodega));
        EXPECT_EQ(stock->text(r, 4), QLatin1String(e.lote));
        EXPECT_EQ(stock->text(r, 7), QLatin1String(e.reservado));
        EXPECT_EQ(stock->text(r, 8), QLatin1String(e.disponible));
        EXPECT_EQ(stock->isSubtotal(r), e.total);
        if (e.total) {
            // The total colour is checked only on column 7, and only on total rows.
            EXPECT_EQ(stock->cellBackColor(r, 7), e.back);
        }
    }
    // Dates show as day-month abbreviation-year in Spanish. A null date shows "N/A".
    EXPECT_EQ(stock->text(1, 5), QStringLiteral("05-ene-2025"));
    EXPECT_EQ(stock->text(1, 6), QStringLiteral("N/A"));
    // With gSys.gFMode not set to "F", the DUA column and the two date copies stay hidden and are
    // left empty.
    for (int c : {9, 10, 11}) {
        EXPECT_TRUE(stock->colHidden(c));
        EXPECT_EQ(stock->text(1, c), QString()) << "outside customs mode";
    }

    // A double-click on a total row opens nothing; on a lot row the lot's documents.
    const WindowStandIn documents = WindowStandIn::of<Documentos>(QStringLiteral("frmCat_LotesDocumentos"));
    // Rows 3 and 6 are the CENTRAL total and the grand total.
    for (int r : {3, 6}) {
        stock->setCurrentCell(r, 4);
        emit stock->cellDoubleClicked(r, 4);
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCat_LotesDocumentos")), nullptr);
    }
    // Row 4 is lot L-3. Its IdLote 9003 goes into the tag, and gIdOpcionDoc "1" marks lot
    // documents, against "2" for an article's documents.
    stock->setCurrentCell(4, 4);
    emit stock->cellDoubleClicked(4, 4);
    auto *opened = ui::FormRegistry::find<Documentos>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->tag(), QStringLiteral("9003"));
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("frmCat_LotesDocumentos")) << "its own caption";
    EXPECT_EQ(gHand.gIdOpcionDoc, QStringLiteral("1"));
    // The query stays disabled until Documentos unloads. Its onUnload re-enables gHand.gCallerForm
    // and activates it.
    EXPECT_FALSE(w.isEnabled());
    opened->unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PreciosExistenciasTest, CustomsModeShowsDuaAndItsDates)
{
    // Customs mode, which shows columns 9 to 11.
    gSys.gFMode = QStringLiteral("F");
    auto &w = openQuery();
    searchWith(w, QStringLiteral("arroz"));
    QTest::keyRelease(w.Consulta(), Qt::Key_Down);
    for (int c : {9, 10, 11})
        EXPECT_FALSE(w.vsData()->colHidden(c));
    // mid(8) drops data columns 1 to 8, leaving DUA, production date and expiry date. Row 2 has no
    // DUA, so that cell is empty text.
    EXPECT_EQ(row(w.vsData(), 1).mid(8), QStringList({"DUA-7", "05-ene-2025", "N/A"}));
    EXPECT_EQ(row(w.vsData(), 2).mid(8), QStringList({"", "N/A", "01-mar-2026"}));
}

TEST_F(PreciosExistenciasTest, DiscontinuedRowsAreColouredOnTheirSevenColumns)
{
    auto &w = openQuery();
    searchWith(w, QStringLiteral("arroz"));
    ui::Grid *items = w.vsArticulos();
    // Only data columns 1 to 7 take the discontinued colour. Row 1 is active and column 0 is never
    // coloured.
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(items->cellBackColor(2, c), QColor(255, 192, 192)) << c;
        EXPECT_NE(items->cellBackColor(1, c), QColor(255, 192, 192)) << c;
    }
    EXPECT_NE(items->cellBackColor(2, 0), QColor(255, 192, 192));
}

TEST_F(PreciosExistenciasTest, TheRowOpensItsWindowsWithTheirHandOvers)
{
    const ItemQueryChildren children;
    server.on(QStringLiteral("vekGetReservas")).rows({"TIPO"});
    server.on(QStringLiteral("vekGetArt")).rows({"OC"});
    auto &w = openQuery();
    searchWith(w, QStringLiteral("arroz"));
    QTest::keyRelease(w.Consulta(), Qt::Key_Down);
    // Moves to row 2, item 206, so every hand-over below carries 206, B'20 and BOLSA 5 LB.
    QTest::keyClick(w.vsArticulos(), Qt::Key_Down);

    // F3 fills the pictures window's labels from the current row and puts IdPresentacion in the
    // presentation label's tag. The query stays enabled.
    QTest::keyRelease(w.vsArticulos(), Qt::Key_F3);
    auto &f = ui::form<Fotos>();
    EXPECT_EQ(f.label("IDArticulo"), QStringLiteral("B'20"));
    EXPECT_EQ(f.label("Articulo"), QStringLiteral("ARROZ BLANCO"));
    EXPECT_EQ(f.label("Presentacion"), QStringLiteral("BOLSA 5 LB"));
    EXPECT_EQ(f.labelTag("Presentacion"), QStringLiteral("206"));
    EXPECT_TRUE(w.isEnabled());

    // Focus is put back on the list before each key because the window just opened took it.
    ui::activate(w.vsArticulos());
    QTest::keyRelease(w.vsArticulos(), Qt::Key_F8);
    auto &u = ui::form<Usos>();
    EXPECT_EQ(u.label("Articulo"), QStringLiteral("ARROZ BLANCO"));
    EXPECT_EQ(u.label("Presentacion"), QStringLiteral("BOLSA 5 LB"));
    EXPECT_EQ(u.tag(), QStringLiteral("206"));
    EXPECT_TRUE(w.isEnabled());

    ui::activate(w.vsArticulos());
    // F10 disables the query and records it in gHand.gCallerForm. The product text joins
    // IdArticulo, description and presentation as "B'20 - ARROZ BLANCO BOLSA 5 LB".
    QTest::keyRelease(w.vsArticulos(), Qt::Key_F10);
    auto *reservas = ui::FormRegistry::find<frmCon_Reservas>();
    ASSERT_NE(reservas, nullptr);
    EXPECT_EQ(reservas->tag(), QStringLiteral("206"));
    EXPECT_EQ(reservas->Producto()->text(), QStringLiteral("B'20 - ARROZ BLANCO BOLSA 5 LB"));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(gHand.gCallerForm.data() == &w);
    reservas->unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());

    // A double-click on the transit label opens the transit window, titled with description and
    // presentation and tagged with IdPresentacion.
    QTest::mouseDClick(w.lTransito(), Qt::LeftButton);
    auto *transito = ui::FormRegistry::find<frmCon_ArtTransito>();
    ASSERT_NE(transito, nullptr);
    EXPECT_EQ(transito->windowTitle(), QStringLiteral("Transitos de: ARROZ BLANCO BOLSA 5 LB"));
    EXPECT_EQ(transito->tag(), QStringLiteral("206"));
    EXPECT_FALSE(w.isEnabled());
    transito->unload();
    processEvents();

    // A double-click on an item cell opens the article's documents. The tag and title use
    // IdArticulo rather than the presentation, and gIdOpcionDoc becomes "2".
    emit w.vsArticulos()->cellDoubleClicked(2, 3);
    auto *docs = ui::FormRegistry::find<Documentos>();
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(docs->windowTitle(), QStringLiteral("Documentos del Articulo: B'20 - ARROZ BLANCO"));
    EXPECT_EQ(docs->tag(), QStringLiteral("B'20"));
    EXPECT_EQ(gHand.gIdOpcionDoc, QStringLiteral("2"));
    EXPECT_FALSE(w.isEnabled());
    docs->unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PreciosExistenciasTest, WithoutADataRowNothingOpensAndNothingIsRead)
{
    // Overrides the default item answer with columns but no rows, so the search leaves the list
    // empty.
    server.on(QStringLiteral("vekGetArticulosPrecios")).rows(kItemColumnsPreciosexistencias);
    const ItemQueryChildren children;
    auto &w = openQuery();
    searchWith(w, QStringLiteral("nada"));
    const size_t before = server.statements().size();
    QTest::keyRelease(w.Consulta(), Qt::Key_Down);
    // With no data row, Down leaves focus in the search box.
    EXPECT_EQ(QApplication::focusWidget(), w.Consulta());
    for (Qt::Key key : {Qt::Key_F3, Qt::Key_F8, Qt::Key_F10})
        QTest::keyRelease(w.vsArticulos(), key);
    QTest::mouseDClick(w.lTransito(), Qt::LeftButton);
    emit w.vsArticulos()->cellDoubleClicked(1, 1);
    // None of the keys, the label double-click or the cell signal sends a statement.
    EXPECT_EQ(server.statements().size(), before);
    // Only the query itself is loaded, so no window opened.
    EXPECT_EQ(ui::FormRegistry::loaded().size(), 1);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PreciosExistenciasTest, AFailingSearchIsShownOnceAndTheListsStay)
{
    auto &w = openQuery();
    searchWith(w, QStringLiteral("arroz"));
    QTest::keyRelease(w.Consulta(), Qt::Key_Down);
    // The failure is installed after a good search, so the lists hold data when option 05 fails.
    server.on(QStringLiteral("vekGetArticulosPrecios"), {{"Opcion", "05"}}).fails(QStringLiteral("Timeout expired"));
    searchWith(w, QStringLiteral("otro"), Qt::Key_F2);
    // takeOne() also requires that the failure shows exactly one box.
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Timeout expired"));
    EXPECT_EQ(w.vsArticulos()->dataRows(), 2);
    // Six data rows: three lots, two warehouse totals and the grand total, all kept from the
    // earlier read.
    EXPECT_EQ(w.vsData()->dataRows(), 6);
    // Column 7 stays as the Return search left it, although a successful F2 search would have
    // shown it.
    EXPECT_TRUE(w.vsArticulos()->colHidden(7)) << "the failed search changed nothing";
}

TEST_F(PreciosExistenciasTest, TheLegendShowsOnHoverAndHidesOverTheWindow)
{
    auto &w = openQuery();
    QEvent enter(QEvent::Enter);
    // Entering Label5 shows the frmCon_ArtInfo legend without disabling the query.
    QApplication::sendEvent(w.Label5(), &enter);
    auto *legend = ui::FormRegistry::find<frmCon_ArtInfo>();
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_TRUE(w.isEnabled());
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w.mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // A mouse move over the query's own area hides the legend again.
    QApplication::sendEvent(&w, &move);
    EXPECT_FALSE(legend->isVisible());
}

TEST_F(PreciosExistenciasTest, EscInTheListGoesBackToTheSearchAndEscThereCloses)
{
    auto &w = openQuery();
    searchWith(w, QStringLiteral("arroz"));
    QTest::keyRelease(w.Consulta(), Qt::Key_Down);
    // Esc in the list only moves focus back to the search box.
    QTest::keyClick(w.vsArticulos(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.Consulta());
    QTest::keyClick(w.Consulta(), Qt::Key_Escape);
    processEvents();
    // A second Esc in the search box closes the query and removes it from the registry.
    EXPECT_EQ(ui::FormRegistry::find<frmCon_ArticulosPreciosExistencias>(), nullptr);
}

} // namespace
