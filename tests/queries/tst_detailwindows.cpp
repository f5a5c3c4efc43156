// The three detail windows of a presentation: stock per warehouse and lot,
// open reservations and goods in transit.
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QTest>

#include "lookups/frmMov_ArticulosCon.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "queries/ItemDetailWindow.h"
#include "queries/Register.h"
#include "queries/frmCon_ArtTransito.h"
#include "queries/frmCon_ArticulosConDetalle.h"
#include "queries/frmCon_Reservas.h"
#include "shell/Database.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Stock reply columns. The grid shows them from column 1 and adds three empty columns after them.
const QStringList kStockColumns{"IdBodega",          "Nombre",    "IdLote",    "Numero_Lote", "FECHA_PRODUCCION",
                                "FECHA_VENCIMIENTO", "Reservado", "Disponible"};
const QStringList kReservationColumns{"TIPO",   "SERIE", "NUMERO",   "FECHA",        "IDUSUARIO",
                                      "BODEGA", "LOTE",  "CANTIDAD", "PRESENTACION", "CLIENTE"};
const QStringList kTransitColumns{"OC",           "Fecha", "FDP",     "FDA",     "Proveedor",     "Presentacion",
                                  "Cantidad",     "Kilos", "Estatus", "PPagado", "TerminoDePago", "NotasEstatus",
                                  "NotasInternas"};

// Skips the grid's column 0. Row 0 is the header row and data rows start at 1.
QStringList gridRow(const ui::Grid *grid, int row)
{
    QStringList texts;
    for (int c = 1; c < grid->cols(); ++c)
        texts << grid->text(row, c);
    return texts;
}

// A list view has no leading column, so this starts at column 0, and its rows start at 0.
QStringList listRow(const ui::ListView *list, int row)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->subItem(row, c);
    return texts;
}

// The window that opens a detail: it disables itself first, as the callers do.
class Caller final : public ui::Form {
public:
    Caller()
    {
        setObjectName(QStringLiteral("frmPrueba_Llamador"));
        setCaption(QStringLiteral("Llamador"));
        auto *layout = new QFormLayout(this);
        ui::addNamedRow<QLabel>(layout, QStringLiteral("Llamador:"), "lLlamador");
    }
};

class DetailTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
    }

public:
    // The caller's side of the opening of reservations and transit.
    template <class T> T &openFromCaller(const QString &tag)
    {
        Caller &caller = open<Caller>();
        T &w = ui::form<T>();
        w.setTag(tag);
        caller.setEnabled(false);
        gHand.gCallerForm = &caller;
        w.showForm();
        ui::activate(&w);
        return w;
    }

    // Item code, presentation and caption go in before showForm, since showing triggers the stock
    // read. A second call reuses the same loaded window.
    frmCon_ArticulosConDetalle &openStock(const QString &item, const QString &presentation)
    {
        auto &w = ui::form<frmCon_ArticulosConDetalle>();
        w.IdArticulo()->setText(item);
        w.IdPresentacion()->setText(presentation);
        w.setCaption(QStringLiteral("--> 7402000000205 ") + item);
        w.showForm();
        ui::activate(&w);
        return w;
    }
};

TEST_F(DetailTest, EachWindowSendsItsStatementForTheKeyItWasGiven)
{
    struct Case {
        const char *name;
        std::function<void(DetailTest &)> open;
        // When this is empty, no statement may be sent.
        QString statement; // empty: nothing is sent
    };
    const auto stock = [](const char *item, const char *presentation) {
        return [=](DetailTest &t) { t.openStock(QString::fromUtf8(item), QString::fromUtf8(presentation)); };
    };
    const auto reservations = [](const char *tag) {
        return [=](DetailTest &t) { t.openFromCaller<frmCon_Reservas>(QString::fromUtf8(tag)); };
    };
    const auto transit = [](const char *tag) {
        return [=](DetailTest &t) { t.openFromCaller<frmCon_ArtTransito>(QString::fromUtf8(tag)); };
    };
    const Case cases[] = {
        {"stock", stock("A-10", "205"),
         "Exec vekGetLotes @OPCION='I', @DETRES='V', @TRANSITO = 'T', @IDARTICULO='A-10', @IDPRESENTACION=205,"
         "@IDUSUARIO='ana'"},
        {"stock, item code quoted", stock("B'20", "7"),
         "Exec vekGetLotes @OPCION='I', @DETRES='V', @TRANSITO = 'T', @IDARTICULO='B''20', @IDPRESENTACION=7,"
         "@IDUSUARIO='ana'"},
        {"stock, presentation not a number", stock("A-10", "7;DROP"), {}},
        {"reservations", reservations("206"), "Exec vekGetReservas @IDPRESENTACION = 206"},
        {"reservations, tag not a number", reservations("206 OR 1=1"), {}},
        {"reservations, empty tag", reservations(""), {}},
        {"transit", transit("310"), "Exec vekGetArt @Opcion='08', @IdPresentacion=310"},
        {"transit, thousands comma", transit("1,234"), "Exec vekGetArt @Opcion='08', @IdPresentacion=1234"},
        {"transit, not a number", transit("abc"), "Exec vekGetArt @Opcion='08', @IdPresentacion=0"},
    };
    server.on(QStringLiteral("vekGetLotes")).rows(kStockColumns);
    server.on(QStringLiteral("vekGetReservas")).rows(kReservationColumns);
    server.on(QStringLiteral("vekGetArt")).rows(kTransitColumns);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = server.statements().size();
        c.open(*this);
        EXPECT_EQ(server.textsSince(before), c.statement.isEmpty() ? QStringList{} : QStringList{c.statement});
        EXPECT_TRUE(dialogs.shown().empty());
        // Every loaded window is unloaded so the next case opens a fresh one and its read is
        // counted alone.
        for (ui::Form *form : ui::FormRegistry::loaded())
            form->unload();
        processEvents();
    }
}

// A key passes through unchanged only when the whole text is a whole number, with an optional
// leading minus. A leading space, anything after the digits (even a newline or a NUL) or a null
// string gives an empty key.
TEST(WholeNumberKeyTest, OnlyAWholeNumberAndNothingAfterItGoesBare)
{
    const struct {
        QString text;
        const char *key;
    } cases[] = {
        {QStringLiteral("140"), "140"},         {QStringLiteral("-3"), "-3"},
        {QStringLiteral("140\n"), ""},          {QStringLiteral("140\n--"), ""},
        {QStringLiteral(" 140"), ""},           {QStringLiteral("1 OR 1=1"), ""},
        {QStringLiteral("140") + QChar(0), ""}, {QString(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WholeNumberKey(c.text), QLatin1String(c.key)) << c.text.toStdString();
}

TEST_F(DetailTest, StockShowsWarehouseAndQuantitiesWithTheLotKeptHidden)
{
    server.on(QStringLiteral("vekGetLotes"))
        .rows(kStockColumns,
              {{"B01", "BODEGA CENTRAL", 9001, "L-1", QDate(2025, 1, 5), QDate(2025, 12, 31), 12, 1500.5},
               {"B02", "BODEGA NORTE", 9002, "L-2", QVariant(), QVariant(), 0, 1234567.25},
               {"B03", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 3.5, 0}});
    auto &w = openStock(QStringLiteral("A-10"), QStringLiteral("205"));
    ui::Grid *grid = w.vsData();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("--> 7402000000205 A-10"));
    // Column 0, the eight reply columns and three extra columns (Dua, Fecha Emision, Fecha Vence)
    // that stay empty.
    ASSERT_EQ(grid->cols(), 12);
    EXPECT_EQ(gridRow(grid, 0), QStringList({"IdBodega", "Bodega", "IdLote", "Lote", "F. Produccion", "F. Vencimiento",
                                             "Reservado", "Disponible", "Dua", "Fecha Emision", "Fecha Vence"}));
    ASSERT_EQ(grid->dataRows(), 3);
    // Dates show as day-month-year with Spanish month abbreviations, and a Null date shows N/A.
    // Zero shows as a bare ".", 12 as "12." and 1234567.25 as "1,234,567.25". Null text shows as
    // an empty cell.
    EXPECT_EQ(gridRow(grid, 1), QStringList({"B01", "BODEGA CENTRAL", "9001", "L-1", "05-ene-2025", "31-dic-2025",
                                             "12.", "1,500.5", "", "", ""}));
    EXPECT_EQ(gridRow(grid, 2),
              QStringList({"B02", "BODEGA NORTE", "9002", "L-2", "N/A", "N/A", ".", "1,234,567.25", "", "", ""}));
    EXPECT_EQ(gridRow(grid, 3), QStringList({"B03", "", "", "", "N/A", "N/A", "3.5", ".", "", "", ""}));
    // Only Bodega (2), Reservado (7) and Disponible (8) are visible. The lot columns are filled
    // but hidden.
    for (int c = 1; c < grid->cols(); ++c)
        EXPECT_EQ(grid->colHidden(c), !(c == 2 || c == 7 || c == 8)) << "column " << c;
    EXPECT_TRUE(dialogs.shown().empty());
    shot(w);
}

TEST_F(DetailTest, ReservationsShowDatesQuantitiesAndAnEmptyCustomerForNull)
{
    server.on(QStringLiteral("vekGetReservas"))
        .rows(kReservationColumns,
              {{"FAC", "A", 1001, QDateTime(QDate(2025, 6, 5), QTime(14, 7)), "ana", "BODEGA CENTRAL", "L-1", 1234.5,
                "BOLSA 1 LB", "CLIENTE O'NEIL"},
               {"PED", "B", 7, QDate(2025, 8, 1), "luis", "BODEGA NORTE", QVariant(), 0.5, "QUINTAL", QVariant()}});
    auto &w = openFromCaller<frmCon_Reservas>(QStringLiteral("206"));
    w.Producto()->setText(QStringLiteral("ARROZ O'NEIL 5LB"));
    ui::ListView *list = w.lvData();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Integracion de Reservas"));
    ASSERT_EQ(list->count(), 2);
    // A date and time shows only its date. Quantities get two decimals, so 1234.5 shows as
    // 1,234.50.
    EXPECT_EQ(listRow(list, 0), QStringList({"FAC", "A", "1001", "05-jun-2025", "ana", "BODEGA CENTRAL", "L-1",
                                             "1,234.50", "BOLSA 1 LB", "CLIENTE O'NEIL"}));
    EXPECT_EQ(listRow(list, 1),
              QStringList({"PED", "B", "7", "01-ago-2025", "luis", "BODEGA NORTE", "", "0.50", "QUINTAL", ""}));
    // The hidden cString holds the connection the reservations read from, filled with the main
    // database's string while the window is loaded.
    EXPECT_EQ(w.cString()->text(), gLogin.gConnectionString) << "the main database, kept while loaded";
    EXPECT_EQ(server.last().connectionString, gLogin.gConnectionString);
    EXPECT_FALSE(w.cString()->isVisible());
    shot(w);
}

TEST_F(DetailTest, TransitShowsItsThirteenColumns)
{
    server.on(QStringLiteral("vekGetArt"))
        .rows(kTransitColumns,
              {{"OC-88", QDate(2025, 5, 2), QDate(2025, 6, 30), QDate(2025, 7, 15), "PROVEEDOR S.A.", "SACO 50 KG",
                2500, 125000.75, "EN TRANSITO", "50%", "30 DIAS", "EN PUERTO", "URGENTE"}});
    auto &w = openFromCaller<frmCon_ArtTransito>(QStringLiteral("310"));
    ui::Grid *grid = w.vsTransito();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Detalle de Transitos"));
    EXPECT_EQ(gridRow(grid, 0), QStringList({"Orden", "Fecha de Orden", "Fecha Proyectada", "Fecha de Arribo",
                                             "Proveedor", "Presentacion", "Cantidad", "Kilos", "Estatus", "% Pagado",
                                             "Termino de Pago", "Observaciones Estatus", "Observaciones Orden"}));
    ASSERT_EQ(grid->dataRows(), 1);
    // The quantity and kilos columns show two decimals: 2500 as 2,500.00 and 125000.75 as
    // 125,000.75.
    EXPECT_EQ(gridRow(grid, 1),
              QStringList({"OC-88", "02-may-2025", "30-jun-2025", "15-jul-2025", "PROVEEDOR S.A.", "SACO 50 KG",
                           "2,500.00", "125,000.75", "EN TRANSITO", "50%", "30 DIAS", "EN PUERTO", "URGENTE"}));
    // The caption is set here only for the screenshot, as the query window would set it.
    w.setCaption(QStringLiteral("Transitos de: SACO 50 KG"));
    shot(w);
}

TEST_F(DetailTest, EveryActivationReadsAgainWithoutDoublingRows)
{
    server.on(QStringLiteral("vekGetLotes")).rows(kStockColumns, {{"B01", "BODEGA CENTRAL", 1, "L", {}, {}, 1, 2}});
    server.on(QStringLiteral("vekGetReservas"))
        .rows(kReservationColumns, {{"FAC", "A", 1, QDate(2025, 1, 1), "ana", "B", "L", 1, "P", "C"}});
    server.on(QStringLiteral("vekGetArt"))
        .rows(kTransitColumns, {{"OC", {}, {}, {}, "P", "S", 1, 1, "E", "0", "T", "N", "N"}});
    auto &stock = openStock(QStringLiteral("A-10"), QStringLiteral("205"));
    auto &reservations = openFromCaller<frmCon_Reservas>(QStringLiteral("206"));
    auto &transit = ui::form<frmCon_ArtTransito>();
    transit.setTag(QStringLiteral("310"));
    transit.showForm();
    // Shown once each, then activated twice more.
    for (int round = 0; round < 2; ++round) {
        for (ui::Form *w : {static_cast<ui::Form *>(&stock), static_cast<ui::Form *>(&reservations),
                            static_cast<ui::Form *>(&transit)})
            ui::notifyActivated(w);
    }
    EXPECT_EQ(server.calls(QStringLiteral("vekGetLotes")).size(), 3U);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetReservas")).size(), 3U);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArt")).size(), 3U);
    // Each read empties the rows before filling them, so one reply row stays one row.
    EXPECT_EQ(stock.vsData()->dataRows(), 1);
    EXPECT_EQ(reservations.lvData()->count(), 1);
    EXPECT_EQ(transit.vsTransito()->dataRows(), 1);
    // In transit a Null date is an empty cell, where the stock detail shows N/A.
    EXPECT_EQ(transit.vsTransito()->text(1, 2), QString()) << "a Null date is an empty cell";

    // Another presentation while the stock detail is open replaces caption and rows.
    server.on(QStringLiteral("vekGetLotes"), {{"IDPRESENTACION", "206"}})
        .rows(kStockColumns,
              {{"B07", "BODEGA SUR", 2, "M", {}, {}, 0, 5}, {"B08", "BODEGA ESTE", 3, "N", {}, {}, 0, 6}});
    // The reply keyed by IDPRESENTACION 206 applies to this read only. The same loaded window gets
    // the new caption and its two rows replace the old one.
    openStock(QStringLiteral("A-11"), QStringLiteral("206"));
    EXPECT_EQ(stock.windowTitle(), QStringLiteral("--> 7402000000205 A-11"));
    EXPECT_EQ(gridRow(stock.vsData(), 1).at(1), QStringLiteral("BODEGA SUR"));
    EXPECT_EQ(stock.vsData()->dataRows(), 2);
}

TEST_F(DetailTest, AConnectionThatFailsShowsOneBoxAndLeavesTheListEmpty)
{
    server.on(QStringLiteral("vekGetReservas"))
        .rows(kReservationColumns, {{"FAC", "A", 1, QDate(2025, 1, 1), "ana", "B", "L", 1, "P", "C"}});
    server.on(QStringLiteral("vekGetArt")).fails(QStringLiteral("Invalid object name 'OC'"));
    auto &reservations = openFromCaller<frmCon_Reservas>(QStringLiteral("206"));
    ASSERT_EQ(reservations.lvData()->count(), 1);

    // A caller that names another database that cannot be reached.
    server.unreachable(QStringLiteral("srv-agencia"), QStringLiteral("[FreeTDS] Unable to connect"));
    // The caller names a server that cannot be reached, so the next activation reads from there.
    reservations.cString()->setText(ConnectionStringFor(QStringLiteral("srv-agencia"), QStringLiteral("Agencia")));
    ui::notifyActivated(&ui::form<Caller>());
    ui::notifyActivated(&reservations);
    // The driver's message is shown in exactly one box. The list is emptied, the window stays open
    // and no connection is left open.
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("[FreeTDS] Unable to connect"));
    EXPECT_EQ(reservations.lvData()->count(), 0);
    EXPECT_TRUE(reservations.isVisible());
    EXPECT_EQ(server.openNow(), 0);
    reservations.unload();

    auto &transit = openFromCaller<frmCon_ArtTransito>(QStringLiteral("310"));
    // A failing statement, as against a failing connection, is handled the same way: one box, an
    // empty grid, no open connection.
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Invalid object name 'OC'"));
    EXPECT_EQ(transit.vsTransito()->dataRows(), 0);
    EXPECT_EQ(server.openNow(), 0);

    // The stock detail's connection reports itself once and the load stops.
    server.unreachable(QStringLiteral("QuorvantelaOne"), QStringLiteral("[FreeTDS] Login failed"));
    auto &stock = openStock(QStringLiteral("A-10"), QStringLiteral("205"));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("[FreeTDS] Login failed"));
    EXPECT_EQ(stock.vsData()->dataRows(), 0);
}

TEST_F(DetailTest, EscClosesEachAndOnlyTheChildrenOfACallerGiveItBack)
{
    server.on(QStringLiteral("vekGetLotes")).rows(kStockColumns);
    server.on(QStringLiteral("vekGetReservas")).rows(kReservationColumns);
    server.on(QStringLiteral("vekGetArt")).rows(kTransitColumns);
    // There are two child windows (reservations, transit) and one window that is not a child
    // (stock), and each is closed with Escape.
    for (const bool child : {true, false}) {
        for (int which = 0; which < (child ? 2 : 1); ++which) {
            SCOPED_TRACE(std::to_string(child) + "/" + std::to_string(which));
            ui::Form *w = nullptr;
            if (!child)
                w = &openStock(QStringLiteral("A-10"), QStringLiteral("205"));
            else if (which == 0)
                w = &openFromCaller<frmCon_Reservas>(QStringLiteral("206"));
            else
                w = &openFromCaller<frmCon_ArtTransito>(QStringLiteral("310"));
            Caller &caller = ui::form<Caller>();
            if (!child) {
                // Even with the caller disabled and recorded this way, the stock detail must not
                // enable it when it closes.
                caller.setEnabled(false); // as another window left it
                gHand.gCallerForm = &caller;
            }
            const QString name = w->objectName();
            // If nothing inside the window has the keys, Escape goes to the window itself.
            QWidget *focus = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(focus, Qt::Key_Escape);
            processEvents();
            EXPECT_EQ(FindOpenWindow(name), nullptr);
            // Only reservations and transit enable the caller again and make it the active window.
            EXPECT_EQ(caller.isEnabled(), child);
            if (child) {
                EXPECT_EQ(QApplication::activeWindow(), &caller);
            }
            // The caller is enabled again so the next round starts from the same state.
            caller.setEnabled(true);
        }
    }
}

TEST_F(DetailTest, TheTransitGridFollowsTheWindowButNotWhenMinimised)
{
    server.on(QStringLiteral("vekGetArt")).rows(kTransitColumns);
    auto &w = openFromCaller<frmCon_ArtTransito>(QStringLiteral("310"));
    w.resize(900, 500);
    processEvents();
    // The grid fills the window less a margin of 330 twips in width and 660 twips in height.
    EXPECT_EQ(w.vsTransito()->size(), QSize(900 - ui::twips(330), 500 - ui::twips(660)));
    const QSize before = w.vsTransito()->size();
    w.showMinimized();
    // A resize while minimised leaves the grid at its earlier size.
    w.resize(400, 300);
    processEvents();
    EXPECT_EQ(w.vsTransito()->size(), before);
}

// The document lines' item search opens the real windows by name.
class MovDataStandIn final : public ui::Form {
public:
    MovDataStandIn()
    {
        setObjectName(QStringLiteral("frmMov_Data"));
        auto *layout = new QFormLayout(this);
        ui::addNamedRow<QLabel>(layout, QStringLiteral("Descripcion:"), "Descripcion")
            ->setText(QStringLiteral("ENTRADA"));
        ui::addNamedRow<QLabel>(layout, QStringLiteral("Bodega:"), "IdBodega")->setText(QStringLiteral("B01"));
    }
};

TEST_F(DetailTest, TheItemSearchOfDocumentLinesOpensStockAndReservationsByName)
{
    // Registers the query windows by name so the document lines' item picker can open them.
    RegisterQueryWindows();
    const WindowStandIn document = WindowStandIn::of<MovDataStandIn>(QStringLiteral("frmMov_Data"));
    server.on(QStringLiteral("vekGetArticulos"))
        .rows({"IdPresentacion", "IdArticulo", "EAN", "Descripcion", "Marca", "Precio", "Articulo", "Presentacion"},
              {{205, "B'20", "7402000000205", "ARROZ O'NEIL 1LB", "O'NEIL", 12.5, "ARROZ BLANCO", "BOLSA 1 LB"}});
    // Two replies for the same procedure: OPCION E answers the lot read and DETRES V answers the
    // stock read.
    server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "E"}}).rows({"IdLote", "Numero_Lote"});
    server.on(QStringLiteral("vekGetLotes"), {{"DETRES", "V"}})
        .rows(kStockColumns, {{"B01", "BODEGA CENTRAL", 9001, "L-1", {}, {}, 2, 10}});
    server.on(QStringLiteral("vekGetReservas")).rows(kReservationColumns);

    auto &picker = frmMov_ArticulosCon::openFrom(open<MovDataStandIn>(), QStringLiteral("3"));
    picker.searchBox()->setText(QStringLiteral("arroz"));
    QTest::keyClick(picker.searchBox(), Qt::Key_Return);
    QTest::keyClick(picker.searchBox(), Qt::Key_Down);

    QTest::keyClick(picker.itemGrid(), Qt::Key_F11);
    auto *stock = ui::FormRegistry::find<frmCon_ArticulosConDetalle>();
    ASSERT_NE(stock, nullptr);
    // The caption uses the EAN and the Articulo column (ARROZ BLANCO), not Descripcion. The stock
    // detail leaves the picker enabled.
    EXPECT_EQ(stock->windowTitle(), QStringLiteral("--> 7402000000205 ARROZ BLANCO"));
    EXPECT_EQ(server.calls(QStringLiteral("vekGetLotes")).back().text,
              QStringLiteral("Exec vekGetLotes @OPCION='I', @DETRES='V', @TRANSITO = 'T', @IDARTICULO='B''20', "
                             "@IDPRESENTACION=205,@IDUSUARIO='ana'"));
    EXPECT_EQ(gridRow(stock->vsData(), 1).at(1), QStringLiteral("BODEGA CENTRAL"));
    EXPECT_TRUE(picker.isEnabled()) << "the stock detail opens beside the search";

    ui::activate(picker.itemGrid());
    QTest::keyClick(picker.itemGrid(), Qt::Key_F10);
    auto *reservations = ui::FormRegistry::find<frmCon_Reservas>();
    ASSERT_NE(reservations, nullptr);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetReservas @IDPRESENTACION = 205"));
    // Reservations get the Descripcion text and disable the picker. Escape enables it again and
    // makes it the active window.
    EXPECT_EQ(reservations->Producto()->text(), QStringLiteral("ARROZ O'NEIL 1LB"));
    EXPECT_FALSE(picker.isEnabled());
    QTest::keyClick(reservations->lvData(), Qt::Key_Escape);
    processEvents();
    EXPECT_TRUE(picker.isEnabled());
    EXPECT_EQ(QApplication::activeWindow(), &picker);
    // The names are unregistered so later tests cannot find windows registered here.
    for (const char *name : {"frmCon_ArticulosConDetalle", "frmCon_Reservas", "frmCon_ArtTransito"})
        UnregisterWindow(QLatin1String(name));
}

} // namespace
