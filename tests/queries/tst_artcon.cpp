// The older item query: searches, prices by profile, lots with totals, and
// the windows it opens.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/sys/Sys.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "queries/frmCon_ArtCon.h"
#include "queries/frmCon_ArtTransito.h"
#include "queries/frmCon_Reservas.h"
#include "shell/Session.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"
#include "tst_standins.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The competitors' prices: Tag = item code; on closing it gives the query back by name.
class Competencia final : public Owned {
public:
    // Registered under frmCon_CompetenciaCon, so the query can open it by that name.
    Competencia() : Owned("frmCon_CompetenciaCon", {}) {}
    // The query is disabled while this window is open. Closing it enables the query and gives it
    // focus, which the test checks right after unloading.
    void onUnload() override
    {
        if (ui::Form *query = FindOpenWindow(QStringLiteral("frmCon_ArtCon"))) {
            query->setEnabled(true);
            ui::activate(query);
        }
    }
};

// The price answer carries three prices and an EAN. Which of them appear as columns depends on the
// agency and the profile.
const QStringList kPriceColumns{"IDPRESENTACION", "DESCRIPCION", "PRECIO", "PRECIOL", "PRECIO2", "PROVEEDOR", "EAN"};
const QStringList kLotColumns{
    "IdBodega",   "Nombre", "IdLote", "Numero_Lote", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO", "Reservado",
    "Disponible", "DUA",    "Fecha",  "Vence"};

// Each test signs in and scripts items, prices, lots and transit, so searches, presentations and
// lots all come back with known rows.
class ArtConTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // The first item's code holds an apostrophe, so every statement that carries it must
        // double it.
        server.on(QStringLiteral("vekGetArticulos"))
            .rows({"IDARTICULO", "DESCRIPCION", "DESCRIPCION_PROVEEDOR"},
                  {{"B'20", "ARROZ BLANCO", "RICE"}, {"C-30", "FRIJOL NEGRO", "BEANS"}});
        // The first description keeps two trailing spaces. The presentations list and Usos show
        // them, while the Reservas product text drops them.
        server.on(QStringLiteral("vekGetPrecios01"))
            .rows(kPriceColumns, {{205, "BOLSA 1 LB  ", 1.5, 11.25, 1.75, "DISTRIBUIDORA", "7402000000205"},
                                  {206, "BOLSA 5 LB", 7, 52.5, 7.5, "DISTRIBUIDORA", "7402000000212"}});
        // The B01 lot has dates and a DUA. B02 leaves them empty, which shows the N/A and blank
        // cells. Their Disponible values, 10 and 4.5, give the grand total of 14.5.
        server.on(QStringLiteral("vekGetLotes"))
            .rows(
                kLotColumns,
                {{"B01", "CENTRAL", 9001, "L-1", QDate(2025, 1, 5), {}, 2, 10, "DUA-1", QDate(2025, 2, 1), QVariant()},
                 {"B02", "NORTE", 9002, "L-2", {}, {}, 1, 4.5, {}, {}, {}}});
        // The transit answer for OPCION 21 is 250, shown as "250.00".
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "21"}}).rows({"TRANSITO"}, {{250}});
    }

    // Waits until the query is the active window and puts the focus in its search box, so that the
    // key clicks that follow land there.
    frmCon_ArtCon &openQuery()
    {
        auto &w = open<frmCon_ArtCon>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        ui::activate(w.Articulo());
        return w;
    }
    static QStringList titles(const ui::ListView *list)
    {
        QStringList t;
        for (int c = 0; c < list->columnCount(); ++c)
            t << list->columnTitle(c);
        return t;
    }
    static QStringList item(const ui::ListView *list, int row)
    {
        QStringList t;
        for (int c = 0; c < list->columnCount(); ++c)
            t << list->subItem(row, c);
        return t;
    }
    // Clicks the centre of the cell at row and column, so a click can be made to land in a chosen
    // column.
    static void clickRow(ui::ListView *list, int row, int column = 0)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, column)).center());
    }
    // Down from the search box to the first item, then Enter to its first presentation.
    static void walkToLots(frmCon_ArtCon &w)
    {
        // Down moves from the search box to the items list. Enter there loads the first item's
        // presentations and goes to the first one, which loads its lots.
        QTest::keyClick(w.Articulo(), Qt::Key_Down);
        QTest::keyClick(w.lvArticulos(), Qt::Key_Return);
    }
};

TEST_F(ArtConTest, SearchesByTextAndBySupplierSendTheCapitalsTyped)
{
    auto &w = openQuery();
    // The typed lowercase text with an apostrophe is sent in capitals with the quote doubled.
    type(w.Articulo(), QStringLiteral("o'neil"));
    QTest::keyClick(w.Articulo(), Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @OPCION='Q', @CONSULTA='O''NEIL'"));
    EXPECT_EQ(w.lvArticulos()->count(), 2);
    // The Enter search hides the supplier column (width 0) and leaves it empty, even though the
    // answer carries a supplier description.
    EXPECT_EQ(w.lvArticulos()->columnWidthTwips(2), 0);
    EXPECT_EQ(w.lvArticulos()->columnWidthTwips(1), 7500);
    EXPECT_EQ(item(w.lvArticulos(), 0), QStringList({"B'20", "ARROZ BLANCO", ""}));

    // F2 searches the suppliers' descriptions with option 6 and splits the width between the two
    // description columns, 4500 each.
    QTest::keyClick(w.Articulo(), Qt::Key_F2);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @OPCION='6', @CONSULTA='O''NEIL'"));
    EXPECT_EQ(w.lvArticulos()->columnWidthTwips(1), 4500);
    EXPECT_EQ(w.lvArticulos()->columnWidthTwips(2), 4500);
    EXPECT_EQ(item(w.lvArticulos(), 1), QStringList({"C-30", "FRIJOL NEGRO", "BEANS"}));
    EXPECT_EQ(w.lvPresentaciones()->count(), 0) << "a search chooses no item";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ArtConTest, PriceColumnsFollowTheAgencyAndTheProfile)
{
    struct Case {
        const char *name;
        const char *agency;
        qint16 profile;
        QStringList titles;
        QStringList firstRow;
    };
    // Only the agency "hn" adds the second and third price columns, and "HN" does not, so the
    // comparison is case-sensitive. Profile 23 shows one price and the barcode. With "hn" it also
    // has a Proveedor column, which stays empty.
    const Case cases[] = {
        {"standard",
         "01",
         0,
         {"IdPresentacion", "Descripcion", "Precio US. $.", "Precio (Q)", "Proveedor"},
         {"205", "BOLSA 1 LB  ", "1.50", "11.25", "DISTRIBUIDORA"}},
        {"agency hn",
         "hn",
         0,
         {"IdPresentacion", "Descripcion", "San Pedro US.$.", "Precio (Q)", "Tegucigalpa US. $.", "Proveedor"},
         {"205", "BOLSA 1 LB  ", "1.50", "11.25", "1.75", "DISTRIBUIDORA"}},
        {"agency HN is not hn",
         "HN",
         0,
         {"IdPresentacion", "Descripcion", "Precio US. $.", "Precio (Q)", "Proveedor"},
         {"205", "BOLSA 1 LB  ", "1.50", "11.25", "DISTRIBUIDORA"}},
        {"profile 23",
         "01",
         23,
         {"IdPresentacion", "Descripcion", "Precio Q.", "Barra"},
         {"205", "BOLSA 1 LB  ", "1.50", "7402000000205"}},
        {"profile 23 and hn",
         "hn",
         23,
         {"IdPresentacion", "Descripcion", "Precio Q.", "Barra", "Proveedor"},
         {"205", "BOLSA 1 LB  ", "1.50", "7402000000205", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both globals are set before the query opens, since they are read when the columns and
        // the search box are laid out.
        gSys.gIdAgencia = QLatin1String(c.agency);
        gSys.gIdCliente = c.profile;
        // Profile 23 searches with option 37 when the field is the code, so that answer is
        // scripted for the profile-23 cases.
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "37"}})
            .rows({"IDARTICULO", "DESCRIPCION"}, {{"B'20", "ARROZ BLANCO"}});
        auto &w = openQuery();
        EXPECT_EQ(titles(w.lvPresentaciones()), c.titles);
        EXPECT_EQ(w.IdCampoBusca()->isVisible(), c.profile == 23);
        EXPECT_EQ(child<QLabel>(w, "lblBuscar")->text(),
                  c.profile == 23 ? QStringLiteral("Seleccione Campo de Busqueda:")
                                  : QStringLiteral("Ingrese una parte del codigo o de la descripcion del producto y "
                                                   "presione [Enter] ó [F2]  para buscar por Descripcion de "
                                                   "Proveedor"));
        w.Articulo()->setText(QStringLiteral("ARROZ"));
        QTest::keyClick(w.Articulo(), Qt::Key_Return);
        QTest::keyClick(w.Articulo(), Qt::Key_Down);
        ASSERT_EQ(w.lvPresentaciones()->count(), 2);
        EXPECT_EQ(item(w.lvPresentaciones(), 0), c.firstRow);
        // Closing and running the events lets the next case open a fresh query with its own
        // globals.
        w.unload();
        processEvents();
    }
}

TEST_F(ArtConTest, TheFieldSearchOfProfile23AndItsBarcode)
{
    gSys.gIdCliente = 23;
    struct Case {
        const char *field; // the combo's text
        const char *option;
        int found;
        const char *ean; // sent when the presentations load
        bool loadsAtOnce;
    };
    // Code searches with option 37, description with 39 and barcode with 40. A single barcode
    // match loads its presentations at once with the EAN. Two matches also load at once, but with
    // an empty EAN.
    const Case cases[] = {
        {"Codigo", "37", 1, "", false},
        {"Descripción", "39", 1, "", false},
        {"Barra Presentación", "40", 1, "7402000000205", true},
        {"Barra Presentación", "40", 2, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.found));
        std::vector<QVariantList> rows{{"B'20", "ARROZ BLANCO"}, {"C-30", "FRIJOL"}};
        // Keeps only as many item rows as the case's found count.
        rows.resize(size_t(c.found));
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", QLatin1String(c.option)}})
            .rows({"IDARTICULO", "DESCRIPCION"}, rows);
        auto &w = openQuery();
        w.IdCampoBusca()->setCurrentIndex(w.IdCampoBusca()->findText(QString::fromUtf8(c.field)));
        w.Articulo()->setText(QStringLiteral("7402000000205"));
        const size_t before = server.statements().size();
        QTest::keyClick(w.Articulo(), Qt::Key_Return);
        const auto sent = server.textsSince(before);
        ASSERT_FALSE(sent.isEmpty());
        // The first statement after the baseline is the search itself.
        const Statement &search = server.statements()[before];
        EXPECT_EQ(search.procedure, QStringLiteral("vekGetArticulos"));
        EXPECT_EQ(search.param(QStringLiteral("Opcion")), QLatin1String(c.option));
        EXPECT_EQ(search.param(QStringLiteral("Consulta")), QStringLiteral("7402000000205"));
        EXPECT_EQ(w.lvPresentaciones()->count() > 0, c.loadsAtOnce);
        // Without an immediate load, Down moves to the first item and loads its presentations.
        if (!c.loadsAtOnce) {
            QTest::keyClick(w.Articulo(), Qt::Key_Down);
        }
        // The prices read always ends with @IdEquipo set to the local computer's name.
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetPrecios01 @IdArticulo='B''20', @Ean='") +
                                          QLatin1String(c.ean) + QStringLiteral("', @IdEquipo='") +
                                          GetLocalComputerName() + u'\'');
        w.unload();
        processEvents();
    }
}

TEST_F(ArtConTest, LotsWithTotalsAndTransitAlongTheFocusChain)
{
    gSys.gFMode = QStringLiteral("F");
    auto &w = openQuery();
    w.Articulo()->setText(QStringLiteral("ARROZ"));
    QTest::keyClick(w.Articulo(), Qt::Key_Return);
    walkToLots(w);
    EXPECT_EQ(QApplication::focusWidget(), w.lvPresentaciones());
    // The last two statements are the lots of presentation 205 and then its transit figure.
    EXPECT_EQ(server.textsSince(server.statements().size() - 2),
              QStringList({"Exec vekGetLotes @OPCION='I', @DETRES='V', @TRANSITO = 'T', @IDARTICULO='B''20', "
                           "@IDPRESENTACION=205,@IDUSUARIO='ana'",
                           "Exec vekGetArticulos @OPCION='21', @IDPRESENTACION = 205"}));
    ui::Grid *lots = w.vsData();
    // One heading row plus five data rows.
    ASSERT_EQ(lots->rows(), 6); // two lots, two warehouse totals, the grand total
    EXPECT_EQ(lots->text(1, 5), QStringLiteral("05-ene-2025"));
    // An empty expiry date shows as N/A, while the empty Vence value (column 11) stays blank.
    EXPECT_EQ(lots->text(1, 6), QStringLiteral("N/A"));
    EXPECT_EQ(lots->text(1, 9), QStringLiteral("DUA-1"));
    EXPECT_EQ(lots->text(1, 10), QStringLiteral("01-feb-2025"));
    EXPECT_EQ(lots->text(1, 11), QString());
    // Row 2 totals the first warehouse, B01.
    EXPECT_TRUE(lots->isSubtotal(2));
    // The grand total sums the Disponible values: 10 + 4.5 = 14.5.
    EXPECT_EQ(lots->text(5, 8), QStringLiteral("14.5"));
    EXPECT_EQ(lots->text(5, 2), QStringLiteral("Total General")) << "in the first shown column";
    EXPECT_EQ(w.lTransito()->text(), QStringLiteral("250.00"));
    EXPECT_EQ(w.lDisponible()->text(), QStringLiteral("0.00"));
    shot(w, QStringLiteral("lotes"));

    // Enter moves the focus from presentations to the lots grid. Each Escape steps back one
    // control, up to the search box.
    QTest::keyClick(w.lvPresentaciones(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.vsData());
    QTest::keyClick(w.vsData(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.lvPresentaciones());
    QTest::keyClick(w.lvPresentaciones(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.lvArticulos());
    QTest::keyClick(w.lvArticulos(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.Articulo());

    // A new search keeps the transit figure of the last lots read.
    QTest::keyClick(w.Articulo(), Qt::Key_Return);
    EXPECT_EQ(w.vsData()->dataRows(), 0);
    EXPECT_EQ(w.lvPresentaciones()->count(), 0);
    EXPECT_EQ(w.lTransito()->text(), QStringLiteral("250.00"));
}

// A search and a presentations load each come up with their first row current;
// a click on that row still loads it, in whichever column it lands, and so does
// a click on another cell of the current row or on another row: once each, not
// once for the press and once for the click.
TEST_F(ArtConTest, AClickOnTheFirstItemOrPresentationAfterASearchLoadsIt)
{
    // %1 is the item code with its quote already doubled. lots and transit also take the
    // presentation number.
    const QString prices =
        QStringLiteral("Exec vekGetPrecios01 @IdArticulo='%1', @Ean='', @IdEquipo='") + GetLocalComputerName() + u'\'';
    const QString lots = QStringLiteral("Exec vekGetLotes @OPCION='I', @DETRES='V', @TRANSITO = 'T', "
                                        "@IDARTICULO='%1', @IDPRESENTACION=%2,@IDUSUARIO='ana'");
    const QString transit = QStringLiteral("Exec vekGetArticulos @OPCION='21', @IDPRESENTACION = %1");
    struct Case {
        const char *name;
        int column;      // where the clicks land
        int otherColumn; // another cell of the same row
    };
    const Case cases[] = {
        {"clicks on the codes", 0, 1},
        {"clicks on the descriptions", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = openQuery();
        w.Articulo()->setText(QStringLiteral("ARROZ"));
        QTest::keyClick(w.Articulo(), Qt::Key_Return);
        // The search leaves the first item current before any click.
        ASSERT_EQ(w.lvArticulos()->selectedRow(), 0);

        size_t before = server.statements().size();
        // The click on the already-current first row still reads its prices, exactly once.
        clickRow(w.lvArticulos(), 0, c.column);
        EXPECT_EQ(server.textsSince(before), QStringList{prices.arg("B''20")});
        ASSERT_EQ(w.lvPresentaciones()->count(), 2);
        EXPECT_EQ(item(w.lvPresentaciones(), 0).first(), QStringLiteral("205"));
        ASSERT_EQ(w.lvPresentaciones()->selectedRow(), 0);
        before = server.statements().size();
        clickRow(w.lvArticulos(), 0, c.otherColumn);
        EXPECT_EQ(server.textsSince(before), QStringList{prices.arg("B''20")}) << "another cell of the same row";

        before = server.statements().size();
        clickRow(w.lvPresentaciones(), 0, c.column);
        // Clicking the first presentation reads its lots and then its transit figure, once each.
        EXPECT_EQ(server.textsSince(before), (QStringList{lots.arg("B''20", "205"), transit.arg("205")}));
        EXPECT_EQ(w.vsData()->dataRows(), 5) << "two lots, two warehouse totals, the grand total";
        EXPECT_EQ(w.lTransito()->text(), QStringLiteral("250.00"));
        before = server.statements().size();
        clickRow(w.lvPresentaciones(), 0, c.otherColumn);
        EXPECT_EQ(server.textsSince(before), (QStringList{lots.arg("B''20", "205"), transit.arg("205")}))
            << "another cell of the same row";

        // Enter goes on to the presentations the click listed.
        QTest::keyClick(w.lvArticulos(), Qt::Key_Return);
        // Enter on the items finds the listed presentations and shows no box.
        EXPECT_TRUE(dialogs.shown().empty());

        before = server.statements().size();
        // Another presentation reads that presentation's lots and transit.
        clickRow(w.lvPresentaciones(), 1, c.column);
        EXPECT_EQ(server.textsSince(before), (QStringList{lots.arg("B''20", "206"), transit.arg("206")}));
        before = server.statements().size();
        // Another item reads only its prices and empties the lots.
        clickRow(w.lvArticulos(), 1, c.column);
        EXPECT_EQ(server.textsSince(before), QStringList{prices.arg("C-30")});
        EXPECT_EQ(w.vsData()->dataRows(), 0);
        w.unload();
        processEvents();
    }
}

// The presentations of an item that cannot be read leave the list empty: the
// last item's would stand under this one, and their lots be read for it. The
// transit figure goes with the lots: it would be that of a presentation no
// longer shown. Read, they keep the figure until the lots of one are read.
TEST_F(ArtConTest, PresentationsThatCannotBeReadLeaveTheListEmpty)
{
    auto &w = openQuery();
    // The search box is empty here, and it still searches. The scripted answer is the same
    // whatever the text.
    QTest::keyClick(w.Articulo(), Qt::Key_Return);
    walkToLots(w);
    ASSERT_EQ(w.lvPresentaciones()->count(), 2);
    ASSERT_GT(w.vsData()->dataRows(), 0);
    ASSERT_EQ(w.lTransito()->text(), QStringLiteral("250.00"));

    // The second item reads its own presentations, two again, and clears the lots. The transit
    // figure stays until some lots are read.
    clickRow(w.lvArticulos(), 1);
    EXPECT_EQ(w.lvPresentaciones()->count(), 2);
    EXPECT_EQ(w.vsData()->dataRows(), 0);
    EXPECT_EQ(w.lTransito()->text(), QStringLiteral("250.00"));

    // From here on, every prices read fails.
    server.on(QStringLiteral("vekGetPrecios01")).fails(QStringLiteral("Communication link failure"));
    clickRow(w.lvArticulos(), 0);
    // The failure is shown as a box that carries the server's message.
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("Communication link failure")));
    EXPECT_EQ(w.lvArticulos()->selectedRow(), 0);
    EXPECT_EQ(w.lvPresentaciones()->count(), 0);
    EXPECT_EQ(w.vsData()->dataRows(), 0);
    // The transit figure drops to 0.00 together with the lots.
    EXPECT_EQ(w.lTransito()->text(), QStringLiteral("0.00"));

    // Nothing of the last item is left to act on under this one.
    const size_t before = server.statements().size();
    // Enter on the item finds no presentations, so it sends nothing and says so.
    QTest::keyClick(w.lvArticulos(), Qt::Key_Return);
    EXPECT_TRUE(server.textsSince(before).isEmpty());
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("NO HAY PRESENTACIONES CREADAS PARA ESTE ARTICULO"));
}

TEST_F(ArtConTest, AnItemWithoutPresentationsIsSaid)
{
    // An empty prices answer means the item has no presentations.
    server.on(QStringLiteral("vekGetPrecios01")).rows(kPriceColumns);
    auto &w = openQuery();
    QTest::keyClick(w.Articulo(), Qt::Key_Return);
    walkToLots(w);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("NO HAY PRESENTACIONES CREADAS PARA ESTE ARTICULO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    // After the box the focus stays on the items list and does not move to the empty
    // presentations.
    EXPECT_EQ(QApplication::focusWidget(), w.lvArticulos());
}

TEST_F(ArtConTest, TheWindowsOfTheItemAndOfItsPresentation)
{
    const ItemQueryChildren children;
    // Opening frmCon_CompetenciaCon builds the Competencia window defined above.
    const WindowStandIn competencia = WindowStandIn::of<Competencia>(QStringLiteral("frmCon_CompetenciaCon"));
    server.on(QStringLiteral("vekGetReservas")).rows({"TIPO"});
    server.on(QStringLiteral("vekGetArt")).rows({"OC"});
    auto &w = openQuery();

    // F9 with no item does nothing; then from any control the competitors of the item.
    QTest::keyClick(w.Articulo(), Qt::Key_F9);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCon_CompetenciaCon")), nullptr);
    QTest::keyClick(w.Articulo(), Qt::Key_Return);
    walkToLots(w);
    // F9 works from the lots grid too, and opens the competitors for the current item, B'20.
    QTest::keyClick(w.vsData(), Qt::Key_F9);
    auto &c = ui::form<Competencia>();
    EXPECT_EQ(c.tag(), QStringLiteral("B'20"));
    EXPECT_FALSE(w.isEnabled());
    // Unloading runs onUnload, which enables the query again.
    c.unload();
    processEvents();
    ASSERT_TRUE(w.isEnabled());

    ui::activate(w.lvPresentaciones());
    QTest::keyClick(w.lvPresentaciones(), Qt::Key_F10);
    auto *reservas = ui::FormRegistry::find<frmCon_Reservas>();
    ASSERT_NE(reservas, nullptr);
    EXPECT_EQ(reservas->tag(), QStringLiteral("205"));
    // The product text is the code, a hyphen, the description and the presentation. The trailing
    // spaces of the presentation are dropped.
    EXPECT_EQ(reservas->Producto()->text(), QStringLiteral("B'20 - ARROZ BLANCO BOLSA 1 LB"));
    reservas->unload();
    processEvents();

    // Clicking Label8 opens the transit window for presentation 205, titled with the item's
    // description.
    QTest::mouseClick(child<QLabel>(w, "Label8"), Qt::LeftButton);
    auto *transito = ui::FormRegistry::find<frmCon_ArtTransito>();
    ASSERT_NE(transito, nullptr);
    EXPECT_EQ(transito->windowTitle(), QStringLiteral("Transitos de: ARROZ BLANCO"));
    EXPECT_EQ(transito->tag(), QStringLiteral("205"));
    transito->unload();
    processEvents();

    ui::activate(w.lvPresentaciones());
    QTest::keyClick(w.lvPresentaciones(), Qt::Key_F8);
    auto &u = ui::form<Usos>();
    EXPECT_EQ(u.label("Articulo"), QStringLiteral("ARROZ BLANCO"));
    EXPECT_EQ(u.label("Presentacion"), QStringLiteral("BOLSA 1 LB  "));
    EXPECT_EQ(u.tag(), QStringLiteral("205"));

    ui::activate(w.lvPresentaciones());
    // The photos window leaves the query enabled, unlike the reservations and competitors windows.
    QTest::keyClick(w.lvPresentaciones(), Qt::Key_F3);
    auto &f = ui::form<Fotos>();
    EXPECT_EQ(f.label("IDArticulo"), QStringLiteral("B'20"));
    EXPECT_EQ(f.labelTag("Presentacion"), QStringLiteral("205"));
    EXPECT_TRUE(w.isEnabled());

    // Double-clicking a warehouse total opens no documents window.
    emit w.vsData()->cellDoubleClicked(2, 2); // a warehouse total
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmCat_LotesDocumentos")), nullptr);
    w.vsData()->setCurrentCell(1, 2);
    // A lot row opens its documents with the lot id 9001 as the tag and document option "1".
    emit w.vsData()->cellDoubleClicked(1, 2);
    auto *lotDocs = ui::FormRegistry::find<Documentos>();
    ASSERT_NE(lotDocs, nullptr);
    EXPECT_EQ(lotDocs->tag(), QStringLiteral("9001"));
    EXPECT_EQ(gHand.gIdOpcionDoc, QStringLiteral("1"));
    lotDocs->unload();
    processEvents();

    // Double-clicking an item opens the item's documents with option "2", titled with its code and
    // description.
    QTest::mouseDClick(w.lvArticulos()->viewport(), Qt::LeftButton, {},
                       w.lvArticulos()->visualRect(w.lvArticulos()->model()->index(0, 0)).center());
    auto *itemDocs = ui::FormRegistry::find<Documentos>();
    ASSERT_NE(itemDocs, nullptr);
    EXPECT_EQ(itemDocs->windowTitle(), QStringLiteral("Documentos del Articulo: B'20 - ARROZ BLANCO"));
    EXPECT_EQ(itemDocs->tag(), QStringLiteral("B'20"));
    EXPECT_EQ(gHand.gIdOpcionDoc, QStringLiteral("2"));
}

TEST_F(ArtConTest, TheKeysActOnTheFirstRowThatASearchOrAnItemFills)
{
    const ItemQueryChildren children;
    const WindowStandIn competencia = WindowStandIn::of<Competencia>(QStringLiteral("frmCon_CompetenciaCon"));
    server.on(QStringLiteral("vekGetReservas")).rows({"TIPO"});
    auto &w = openQuery();

    // Right after the search, before any row was touched.
    QTest::keyClick(w.Articulo(), Qt::Key_Return);
    // F9 right after the search uses the first item, even though no row was touched.
    QTest::keyClick(w.Articulo(), Qt::Key_F9);
    auto *c = ui::FormRegistry::find<Competencia>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tag(), QStringLiteral("B'20"));
    c->unload();
    processEvents();

    // The second item chosen: its presentations are listed, no lot is loaded yet.
    QTest::mouseClick(w.lvArticulos()->viewport(), Qt::LeftButton, {},
                      w.lvArticulos()->visualRect(w.lvArticulos()->model()->index(1, 0)).center());
    ASSERT_EQ(w.lvPresentaciones()->count(), 2);
    // Each key is paired with a reader of the window it opens. The reader returns the tag and a
    // label joined by '|', or an empty string when no such window is open.
    const struct {
        Qt::Key key;
        QString (*opened)();
    } cases[] = {
        {Qt::Key_F10,
         [] {
             auto *r = ui::FormRegistry::find<frmCon_Reservas>();
             const QString seen = r ? r->tag() + u'|' + r->Producto()->text() : QString();
             if (r)
                 r->unload(); // it holds the query disabled
             return seen;
         }},
        {Qt::Key_F8,
         [] {
             auto *u = ui::FormRegistry::find<Usos>();
             return u ? u->tag() + u'|' + u->label("Presentacion") : QString();
         }},
        {Qt::Key_F3,
         [] {
             auto *f = ui::FormRegistry::find<Fotos>();
             return f ? f->labelTag("Presentacion") + u'|' + f->label("IDArticulo") : QString();
         }},
    };
    // Every key acts on presentation 205, the first row, together with the second item, C-30.
    const QString expected[] = {QStringLiteral("205|C-30 - FRIJOL NEGRO BOLSA 1 LB"),
                                QStringLiteral("205|BOLSA 1 LB  "), QStringLiteral("205|C-30")};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(int(cases[i].key));
        ui::activate(w.lvPresentaciones());
        QTest::keyClick(w.lvPresentaciones(), cases[i].key);
        EXPECT_EQ(cases[i].opened(), expected[i]);
        // Lets a window closed by the reader finish closing before the next key.
        processEvents();
    }
}

} // namespace
