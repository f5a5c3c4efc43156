// Adding lines to a transfer: the stock search with its quantity window, and
// the quantity window of the barcode pick list. Each line must reach the
// transfer of the window that opened the line entry, and the turn must go back
// to that window.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "lookups/frmMov_ArticulosCon.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"
#include "transfers/TransfersTest.h"
#include "transfers/frmMov_Traslados2ArtCon.h"
#include "transfers/frmMov_Traslados2ArtData.h"
#include "transfers/frmMov_TrasladosArtData.h"
#include "transfers/frmMov_TrasladosData.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A window that holds a transfer and adds lines to it, as the second flow's
// document window does: it counts its activations, each of which reads its lines.
class frmPrueba_Documento final : public ui::Form {
public:
    // Sets an object name so the window can be told apart from the search and quantity windows it
    // opens.
    frmPrueba_Documento() { setObjectName(QStringLiteral("frmPrueba_Documento")); }
    // Counts onActivate calls; tests read it before and after closing the search to prove the turn
    // came back exactly once to this window.
    int activations = 0;

protected:
    // Each activation adds one, so a search that re-enables its opener without activating it
    // leaves the count unchanged.
    void onActivate() override { ++activations; }
};

// The reservations query of the item queries.
class frmPrueba_Reservas final : public ui::Form {
public:
    // Builds the window with a child QLabel named "Producto"; the F10 path in the search fills
    // that label with the current item's text, which the reservations test reads back.
    frmPrueba_Reservas()
    {
        setObjectName(QStringLiteral("frmPrueba_Reservas"));
        producto = new QLabel(this);
        producto->setObjectName(QStringLiteral("Producto"));
    }
    QLabel *producto;
};

// Column order of every item-search answer the server object gives; each row of twoItems() and of
// the fifty-thousand-row test must supply its eight values in this order.
const QStringList searchColumns = {"IdPresentacion", "IdArticulo", "ItemCode",  "Descripcion",
                                   "Presentacion",   "Marca",      "Proveedor", "DescripcionP"};
// Nine lot columns; IdDua and LineaDua at the end are what the quantity window carries into @IdDua
// and @LineaDua of the line it sends.
const QStringList lotColumns = {"IdLote",     "Numero_Lote", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO",
                                "Existencia", "Reserva",     "Disponible",       "IdDua",
                                "LineaDua"};

// Midnight on the given date, so the lot grid shows the date alone: day(2025, 1, 2) appears as
// "02-ene-2025".
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The second item leaves ItemCode, Marca and DescripcionP null, so the grid must show empty cells
// and "B-200 ()" for a code with no item code.
std::vector<QVariantList> twoItems()
{
    return {
        {345, QStringLiteral("A-100"), QStringLiteral("SAP-1"), QStringLiteral("ACEITE VEGETAL"),
         QStringLiteral("CAJA 12"), QStringLiteral("IDEAL"), QStringLiteral("ACEITES SA"),
         QStringLiteral("ACEITE DE SOYA")},
        {346, QStringLiteral("B-200"), QVariant(), QStringLiteral("ARROZ"), QStringLiteral("QUINTAL"), QVariant(),
         QStringLiteral("MOLINOS"), QVariant()},
    };
}

// Builds the exact lot query the search sends for one presentation in one warehouse: lotsOf(345,
// "05") ends "@IdPresentacion=345,@IdBodega='05'", with no blank after the comma, matching the
// text sent character for character.
QString lotsOf(int presentacion, const QString &bodega)
{
    return QStringLiteral("Exec vekGetArticulosPrecios @Opcion='07', @IdPresentacion=%1,@IdBodega='%2'")
        .arg(presentacion)
        .arg(bodega);
}

// Reads from column 1 to the last column, skipping column 0, so the lists compared hold cols() - 1
// texts; row 0 is the heading row.
QStringList gridRow(const ui::Grid *grid, int row)
{
    QStringList texts;
    for (int c = 1; c < grid->cols(); ++c)
        texts << grid->text(row, c);
    return texts;
}

QString label(ui::Form &w, const char *name)
{
    return child<QLabel>(w, name)->text();
}

class LineEntryTest : public TransfersTest {
protected:
    // Every search option answers with twoItems(); the lot queries are keyed on Opcion 07 and the
    // presentation, so 345 lists two lots and 346 one, and adding a line is accepted (ERROR 0)
    // unless a test answers otherwise.
    void SetUp() override
    {
        TransfersTest::SetUp();
        signIn(QStringLiteral("ana"));
        server.on(QStringLiteral("vekGetArticulosPrecios")).rows(searchColumns, twoItems());
        server.on(QStringLiteral("vekGetArticulosPrecios"), {{"Opcion", "07"}, {"IdPresentacion", "345"}})
            .rows(lotColumns, {{67, QStringLiteral("L-7"), day(2025, 1, 2), day(2026, 1, 2), 1234.5, 0, 1234.5, 8, 3},
                               {68, QStringLiteral("L-8"), QVariant(), QVariant(), 10, 2.25, 7.75, 0, 0}});
        server.on(QStringLiteral("vekGetArticulosPrecios"), {{"Opcion", "07"}, {"IdPresentacion", "346"}})
            .rows(lotColumns, {{69, QStringLiteral("L-9"), day(2025, 3, 4), QVariant(), 5, 0, 5, 0, 0}});
        // The default answer to adding a line is acceptance: ERROR 0 and an empty description.
        server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "B"}}).row({"ERROR", "ERRDESC"}, {0, QString()});
    }

    // The search opened by a window holding transfer 57 out of warehouse 05.
    frmMov_Traslados2ArtCon &openSearch()
    {
        // The opener must exist before openFor, since openFor disables it and closing the search
        // must give it back.
        document = &open<frmPrueba_Documento>();
        // Transfer 57 from warehouse 05: every statement from this search carries @NUMERO = 57 and
        // '05' as the exit warehouse.
        auto &w = frmMov_Traslados2ArtCon::openFor(*document, 57, QStringLiteral("05"));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        // Resets the sent-statement mark so each test counts only what follows the opening.
        markSent();
        return w;
    }
    // The key picks the search mode: Return, F2 or F5 send Opcion 01, 05 or 11.
    void search(frmMov_Traslados2ArtCon &w, const QString &text = QStringLiteral("ace"), Qt::Key key = Qt::Key_Return)
    {
        searchBox(w)->setText(text);
        QTest::keyClick(searchBox(w), key);
    }
    // Search, Down to the first item, Enter to its first lot, Enter: the quantity window.
    frmMov_Traslados2ArtData &quantityFor(frmMov_Traslados2ArtCon &w)
    {
        // Down enters the item grid at row 1 (presentation 345) and loads its lots; Return moves
        // to the lot grid at row 1 (lot 67, L-7); Return there opens the quantity window filled
        // from both rows.
        search(w);
        QTest::keyClick(searchBox(w), Qt::Key_Down);
        QTest::keyClick(w.itemGrid(), Qt::Key_Return);
        QTest::keyClick(w.lotGrid(), Qt::Key_Return);
        // Checked before form<>() so a path that failed to open the window is reported here rather
        // than in a later check.
        EXPECT_TRUE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtData>());
        return ui::form<frmMov_Traslados2ArtData>();
    }
    // Both quantity windows name their box "Cantidad", so cantidad() serves either flow.
    QLineEdit *searchBox(ui::Form &w) { return child<QLineEdit>(w, "Consulta"); }
    QLineEdit *cantidad(ui::Form &w) { return child<QLineEdit>(w, "Cantidad"); }

    // Null until openSearch() or a TwoTransfersTest test sets it; activations are read through it.
    frmPrueba_Documento *document = nullptr;
};

// ---------------------------------------------------------------------------
// The stock search.

TEST_F(LineEntryTest, EachSearchModeSendsItsStatementAndShowsTheSupplierDescriptionOnlyInModeP)
{
    struct Case {
        const char *name;
        Qt::Key key;
        const char *statement;
        bool supplierShown;
    };
    // The text o'ne%l goes out with the quote doubled and a % on each side, while its own % passes
    // unchanged: "'%o''ne%l%'"; F5 adds the exit warehouse '05' given to openFor.
    const Case cases[] = {
        {"Enter: by description", Qt::Key_Return, "Exec vekGetArticulosPrecios @Opcion='01', @Consulta='%o''ne%l%'",
         false},
        {"F2: by the supplier's description", Qt::Key_F2,
         "Exec vekGetArticulosPrecios @Opcion='05', @Consulta='%o''ne%l%'", true},
        {"F5: in stock in the exit warehouse", Qt::Key_F5,
         "Exec vekGetArticulosPrecios @Opcion='11', @Consulta='%o''ne%l%', @IdBodega='05'", false},
    };
    auto &w = openSearch();
    EXPECT_EQ(w.caption(), QStringLiteral("Agregar Producto a Traslado"));
    EXPECT_EQ(label(w, "lblBuscar"), QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter - [F2] Buscar "
                                                    "por Descripcion de Proveedor - [F5] Solo productos con "
                                                    "existencia."));
    EXPECT_EQ(label(w, "lblExistencia"), QStringLiteral("Existencia - F10 Integracion de Reservas"));
    // The same search window serves all three cases; markSent before each keeps only that case's
    // statement.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        markSent();
        search(w, QStringLiteral("o'ne%l"), c.key);
        EXPECT_EQ(sentSinceMark(), QStringList{QString::fromUtf8(c.statement)});
        ui::Grid *items = w.itemGrid();
        // Fatal check, because the row checks below index rows 1 and 2.
        ASSERT_EQ(items->dataRows(), 2);
        EXPECT_EQ(gridRow(items, 0), (QStringList{"SKU", "Codigo", "Articulo", "Presentacion", "Marca", "Proveedor",
                                                  "Descripcion Proveedor"}));
        // The Codigo column joins IdArticulo and ItemCode as "A-100 (SAP-1)".
        EXPECT_EQ(gridRow(items, 1), (QStringList{"345", "A-100 (SAP-1)", "ACEITE VEGETAL", "CAJA 12", "IDEAL",
                                                  "ACEITES SA", "ACEITE DE SOYA"}));
        // Nulls show as empty cells.
        EXPECT_EQ(gridRow(items, 2), (QStringList{"346", "B-200 ()", "ARROZ", "QUINTAL", "", "MOLINOS", ""}));
        // Column 7 holds the supplier's description and is shown only after an F2 search.
        EXPECT_EQ(items->colHidden(7), !c.supplierShown);
        EXPECT_FALSE(items->colHidden(1));
        // No lots are listed until an item row is entered.
        EXPECT_EQ(w.lotGrid()->dataRows(), 0);
    }

    // An empty answer leaves the heading row only, and no message.
    server.on(QStringLiteral("vekGetArticulosPrecios"), {{"Opcion", "01"}}).rows(searchColumns, {});
    // Return sends Opcion 01, which the answer just set returns with no rows.
    search(w, QStringLiteral("nada"));
    EXPECT_EQ(w.itemGrid()->dataRows(), 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(LineEntryTest, TheKeysWalkFromTheSearchToTheLotsAndBackLoadingTheLotsOfEachRow)
{
    auto &w = openSearch();
    ui::Grid *items = w.itemGrid();
    ui::Grid *lots = w.lotGrid();

    // Down over an empty grid stays in the box.
    QTest::keyClick(searchBox(w), Qt::Key_Down);
    // With no item rows, Down leaves focus in the box and sends no lot query.
    EXPECT_EQ(QApplication::focusWidget(), searchBox(w));
    search(w);
    // Marked after the search so the next check sees only the lot query of the first row.
    markSent();

    // Down enters the items at (1, 1) and lists the lots of that presentation.
    QTest::keyClick(searchBox(w), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), items);
    EXPECT_EQ(items->row(), 1);
    EXPECT_EQ(items->col(), 1);
    // Entering the grid at row 1 sends the lot query for presentation 345 of warehouse 05.
    EXPECT_EQ(sentSinceMark(), QStringList{lotsOf(345, QStringLiteral("05"))});
    ASSERT_EQ(lots->dataRows(), 2);
    EXPECT_EQ(gridRow(lots, 0), (QStringList{"IdLote", "Lote", "F. Produccion", "F. Vencimiento", "Existencia",
                                             "Reservado", "Disponible", "IdDua", "LineaDua"}));
    // Quantities keep the decimal point and drop trailing zeros: 1234.5 shows "1,234.5", 0 shows
    // "." and 10 shows "10.".
    EXPECT_EQ(gridRow(lots, 1),
              (QStringList{"67", "L-7", "02-ene-2025", "02-ene-2026", "1,234.5", ".", "1,234.5", "8", "3"}));
    // Null production and expiry dates show "N/A".
    EXPECT_EQ(gridRow(lots, 2), (QStringList{"68", "L-8", "N/A", "N/A", "10.", "2.25", "7.75", "0", "0"}));
    // Column 1 holds IdLote; the quantity window reads it from there although it is hidden.
    EXPECT_TRUE(lots->colHidden(1));

    // Each row reached with the arrows lists its own lots.
    markSent();
    QTest::keyClick(items, Qt::Key_Down);
    QTest::keyClick(items, Qt::Key_Up);
    // Down to row 2 lists the lots of 346, Up back to row 1 lists those of 345 again; each move
    // sends its own query, in order.
    EXPECT_EQ(sentSinceMark(), (QStringList{lotsOf(346, QStringLiteral("05")), lotsOf(345, QStringLiteral("05"))}));

    // Enter moves to the lots, Esc steps back to the items, then to the box.
    QTest::keyClick(items, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), lots);
    // Return enters the lot grid at its first data row.
    EXPECT_EQ(lots->row(), 1);
    QTest::keyClick(lots, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), items);
    QTest::keyClick(items, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), searchBox(w));
    // Esc from the items only returns focus to the box; the search stays open.
    EXPECT_TRUE(w.isVisible());
    shot(w);

    // Esc in the box closes the search, and the window that opened it has its turn again.
    const int before = document->activations;
    QTest::keyClick(searchBox(w), Qt::Key_Escape);
    // The close and the opener's activation run through the event loop, so they are checked after
    // pending events are processed.
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtCon>());
    // The opener was disabled while the search was open; closing re-enables it.
    EXPECT_TRUE(document->isEnabled());
    EXPECT_EQ(document->activations, before + 1);
}

TEST_F(LineEntryTest, EnterOnALotFillsTheQuantityWindowFromBothRows)
{
    auto &w = openSearch();
    // Without lots, Enter in the lot grid does nothing.
    QTest::keyClick(w.lotGrid(), Qt::Key_Return);
    // With no lot rows Enter opens nothing.
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtData>());

    auto &q = quantityFor(w);
    EXPECT_TRUE(q.isVisible());
    // The search stays disabled while its quantity window is open.
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(q.caption(), QStringLiteral("Agregar / Modificar Articulos Traslado"));
    // Ids, code and names come from the item row; Lote, IdDua and LineaDua from the lot row.
    const std::pair<const char *, const char *> labels[] = {
        {"IdPresentacion", "345"},
        {"IdArticulo", "A-100 (SAP-1)"},
        {"Descripcion", "ACEITE VEGETAL"},
        {"Presentacion", "CAJA 12"},
        {"Proveedor", "ACEITES SA"},
        {"Lote", "L-7"},
        {"IdDua", "8"},
        {"LineaDua", "3"},
    };
    for (const auto &[name, text] : labels)
        EXPECT_EQ(label(q, name), QString::fromUtf8(text)) << name;
    // The Lote label shows the lot number L-7 but its tag keeps the lot id 67, which the line
    // sends as @IDLOTE.
    EXPECT_EQ(ControlTag(child<QLabel>(q, "Lote")), QStringLiteral("67"));
    // The quantity box opens empty.
    EXPECT_TRUE(cantidad(q)->text().isEmpty());
    type(cantidad(q), QStringLiteral("12.5"));
    shot(q);

    // Esc closes it without a statement and gives the search back.
    markSent();
    QTest::keyClick(cantidad(q), Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtData>());
    EXPECT_TRUE(w.isEnabled());
    // Esc sends no statement.
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

TEST_F(LineEntryTest, TheQuantityWindowWritesTheLineToTheSearchsTransferThenTheLotsAreReadAgain)
{
    const QString refused = QStringLiteral("CANTIDAD MAYOR A LA DISPONIBLE");
    auto &w = openSearch();
    auto &q = quantityFor(w);

    // A refusal: the reason under "ERROR", the window open with what was typed, nothing else sent.
    server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "B"}}).row({"ERROR", "ERRDESC"}, {1, refused});
    type(cantidad(q), QStringLiteral("2000"));
    markSent();
    QTest::keyClick(cantidad(q), Qt::Key_Return);
    const QString add2000 = QStringLiteral("Exec vekSetTraslados @OPCION='B', @NUMERO = 57, @IDPRESENTACION = 345, "
                                           "@IDLOTE = 67, @BODEGA_SALIDA = '05', @CANTIDAD = 2000,@IdDua = 8,"
                                           "@LineaDua = 3");
    EXPECT_EQ(sentSinceMark(), QStringList{add2000});
    const Box box = dialogs.takeOne();
    // The box shows ERRDESC as its text and the fixed title "ERROR".
    EXPECT_EQ(box.text, refused);
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_TRUE(q.isVisible());
    // The typed quantity is kept so it can be corrected and sent again.
    EXPECT_EQ(cantidad(q)->text(), QStringLiteral("2000"));
    EXPECT_FALSE(w.isEnabled());

    // Accepted: the line, then the lots of the same presentation, and the search has the turn,
    // the next search typed over the last.
    server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "B"}}).row({"ERROR", "ERRDESC"}, {0, QString()});
    // setText, not type(), so 12.5 replaces the refused 2000 instead of adding to it.
    cantidad(q)->setText(QStringLiteral("12.5"));
    processEvents(); // the quantity window is the active one
    markSent();
    QTest::keyClick(cantidad(q), Qt::Key_Return);
    processEvents();
    // An accepted line is followed by the lot query of the same presentation, so the lot grid is
    // reread after the line.
    EXPECT_EQ(sentSinceMark(),
              (QStringList{QStringLiteral("Exec vekSetTraslados @OPCION='B', @NUMERO = 57, @IDPRESENTACION = 345, "
                                          "@IDLOTE = 67, @BODEGA_SALIDA = '05', @CANTIDAD = 12.5,@IdDua = 8,"
                                          "@LineaDua = 3"),
                           lotsOf(345, QStringLiteral("05"))}));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtData>());
    EXPECT_TRUE(w.isEnabled());
    // The item row is kept at 1.
    EXPECT_EQ(w.itemGrid()->row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), searchBox(w));
    EXPECT_EQ(dialogs.shown().size(), 1u);
    processEvents();
    // typeOnKeyboard goes to the focused widget; the box holds only "arr", so the old "ace" was
    // replaced, not extended.
    typeOnKeyboard(QStringLiteral("arr"));
    EXPECT_EQ(searchBox(w)->text(), QStringLiteral("arr")) << "the next search replaces the last";

    // No quantity is sent as 0: the server answers.
    auto &again = quantityFor(w);
    markSent();
    QTest::keyClick(cantidad(again), Qt::Key_Return);
    // An empty box still sends the line, with @CANTIDAD = 0; only the first statement is checked.
    EXPECT_EQ(sentSinceMark().value(0), QStringLiteral("Exec vekSetTraslados @OPCION='B', @NUMERO = 57, "
                                                       "@IDPRESENTACION = 345, @IDLOTE = 67, @BODEGA_SALIDA = '05', "
                                                       "@CANTIDAD = 0,@IdDua = 8,@LineaDua = 3"));
}

TEST_F(LineEntryTest, F10ShowsTheReservationsOfTheCurrentPresentation)
{
    // frmPrueba_Reservas is opened wherever the search asks for a window named "frmCon_Reservas".
    const WindowStandIn reservas = WindowStandIn::of<frmPrueba_Reservas>(QStringLiteral("frmCon_Reservas"));
    auto &w = openSearch();
    search(w);
    // No current row yet: nothing.
    QTest::keyClick(w.itemGrid(), Qt::Key_F10);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmPrueba_Reservas>());

    QTest::keyClick(searchBox(w), Qt::Key_Down);
    QTest::keyClick(w.itemGrid(), Qt::Key_F10);
    ASSERT_TRUE(ui::FormRegistry::isLoaded<frmPrueba_Reservas>());
    auto &r = ui::form<frmPrueba_Reservas>();
    EXPECT_TRUE(r.isVisible());
    // The tag carries the presentation id 345, and the label joins code, description and
    // presentation: "A-100 (SAP-1) - ACEITE VEGETAL CAJA 12".
    EXPECT_EQ(r.tag(), QStringLiteral("345"));
    EXPECT_EQ(r.producto->text(), QStringLiteral("A-100 (SAP-1) - ACEITE VEGETAL CAJA 12"));
    EXPECT_FALSE(w.isEnabled());
    // The global caller record points at the search, which stays disabled while the reservations
    // window is open.
    EXPECT_EQ(gHand.gCallerForm, &w);
}

TEST_F(LineEntryTest, ClosingTheSearchClosesItsQuantityWindowAndGivesTheOpenerBack)
{
    auto &w = openSearch();
    quantityFor(w);
    // Unloading the search with its quantity window open closes both and re-enables the document
    // that opened the search.
    w.unload();
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtData>());
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtCon>());
    EXPECT_TRUE(document->isEnabled());
}

TEST_F(LineEntryTest, FiftyThousandPresentationsFillTheItemGrid)
{
    std::vector<QVariantList> rows;
    // Reserved up front to hold the 50000 rows without reallocation.
    rows.reserve(50000);
    for (int i = 1; i <= 50000; ++i)
        rows.push_back({i, QStringLiteral("A-%1").arg(i), QStringLiteral("S%1").arg(i), QStringLiteral("ARTICULO"),
                        QStringLiteral("CAJA"), QStringLiteral("MARCA"), QStringLiteral("PROVEEDOR"), QVariant()});
    server.on(QStringLiteral("vekGetArticulosPrecios"), {{"Opcion", "01"}}).rows(searchColumns, rows);
    auto &w = openSearch();
    search(w);
    ASSERT_EQ(w.itemGrid()->dataRows(), 50000);
    // Data row 50000 is grid row 50000, since row 0 is the heading row; column 2 shows "A-50000
    // (S50000)".
    EXPECT_EQ(w.itemGrid()->text(50000, 2), QStringLiteral("A-50000 (S50000)"));
}

// ---------------------------------------------------------------------------
// Two transfers open at once, each adding its own lines.

class TwoTransfersTest : public LineEntryTest {
protected:
    void SetUp() override
    {
        LineEntryTest::SetUp();
        // The EAN parameter answers empty here; BarcodeTest answers "S" to it.
        server.onText(QStringLiteral("Select Valor From Parametros Where Parametro='EAN'")).row({"Valor"}, {QString()});
        // Transfer 41 belongs to ana, the signed-in user.
        server.onText(QStringLiteral("Select Usuario From Traslados_Enc Where Numero=41")).row({"Usuario"}, {"ana"});
        // The Opcion 03 check of a transfer answers with an empty Error.
        server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {QString()});
        // Transfer 41 leaves from warehouse 01, so lines added through its editor carry
        // @BODEGA_SALIDA = '01'.
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "B"}})
            .row({"NUMERO", "FECHA", "BODEGA_SALIDA", "NOMBRE_SALIDA", "BODEGA_ENTRADA", "NOMBRE_ENTRADA", "USUARIO",
                  "ESTADO", "NOTAS"},
                 {41, day(2025, 6, 5), QStringLiteral("01"), QStringLiteral("CENTRAL"), QStringLiteral("02"),
                  QStringLiteral("SUR"), QStringLiteral("ana"), QStringLiteral("P"), QString()});
        // Transfer 41 starts with no lines; the answer has the line columns and no rows.
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "C"}})
            .rows({"IDTABLA", "IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE", "CANTIDAD", "IdDua", "LineaDua",
                   "IdPresentacion", "IdLote"});
        // The list is opened and hidden; frmMov_TrasladosData::openFor takes it as the editor's
        // list.
        list = &open<frmPrueba_Lista>();
        list->hide();
    }

    frmPrueba_Lista *list = nullptr;
};

TEST_F(TwoTransfersTest, ALineFromEachWindowGoesToItsOwnTransferAndTurnsBackToIt)
{
    auto &editor = frmMov_TrasladosData::openFor(list, 41);
    document = &open<frmPrueba_Documento>();
    // Lets the editor and the document finish opening before the first case.
    processEvents();

    struct Case {
        const char *name;
        std::function<void()> openSearch;
        ui::Form *opener;
        const char *added;
    };
    // The editor's search gets transfer 41 and warehouse '01' from its loaded header; the
    // document's search gets 57 and '05' from openFor; the rest of each line is alike.
    const Case cases[] = {
        {"the editor, by Ins", [&] { QTest::keyClick(&editor, Qt::Key_Insert); }, &editor,
         "Exec vekSetTraslados @OPCION='B', @NUMERO = 41, @IDPRESENTACION = 345, @IDLOTE = 67, "
         "@BODEGA_SALIDA = '01', @CANTIDAD = 3,@IdDua = 8,@LineaDua = 3"},
        {"the second window", [&] { frmMov_Traslados2ArtCon::openFor(*document, 57, QStringLiteral("05")); }, document,
         "Exec vekSetTraslados @OPCION='B', @NUMERO = 57, @IDPRESENTACION = 345, @IDLOTE = 67, "
         "@BODEGA_SALIDA = '05', @CANTIDAD = 3,@IdDua = 8,@LineaDua = 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.openSearch();
        // Fatal, because the rest of the case works on that one search window.
        ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_Traslados2ArtCon>());
        auto &w = ui::form<frmMov_Traslados2ArtCon>();
        EXPECT_FALSE(c.opener->isEnabled());
        auto &q = quantityFor(w);
        type(cantidad(q), QStringLiteral("3"));
        markSent();
        QTest::keyClick(cantidad(q), Qt::Key_Return);
        EXPECT_EQ(sentSinceMark().value(0), QString::fromUtf8(c.added));
        // Taken after the line is sent and before Esc, so only the activation caused by closing
        // the search counts.
        const int activations = document->activations;
        markSent();
        QTest::keyClick(searchBox(w), Qt::Key_Escape);
        processEvents();
        // The opener has its turn back and reads its lines again.
        EXPECT_TRUE(c.opener->isEnabled());
        // The document is activated only when it was the opener.
        EXPECT_EQ(document->activations > activations, c.opener == document);
        // The editor rereads the lines of transfer 41 only when it was the opener.
        EXPECT_EQ(sentSinceMark().contains(QStringLiteral("Exec vekGetTraslados @OPCION='C', @NUMERO=41")),
                  c.opener == &editor);
    }
    EXPECT_TRUE(editor.isEnabled());
}

TEST_F(TwoTransfersTest, ASearchStillOpenForOneWindowIsClosedBeforeAnotherOpensIt)
{
    auto &editor = frmMov_TrasladosData::openFor(list, 41);
    document = &open<frmPrueba_Documento>();
    // Ins in the editor opens a search for transfer 41 and disables the editor.
    QTest::keyClick(&editor, Qt::Key_Insert);
    EXPECT_FALSE(editor.isEnabled());
    // Opening the search for the document while the editor's is open closes the editor's first:
    // the editor is enabled again, the document disabled, and the search targets transfer 57.
    auto &w = frmMov_Traslados2ArtCon::openFor(*document, 57, QStringLiteral("05"));
    EXPECT_TRUE(editor.isEnabled());
    EXPECT_FALSE(document->isEnabled());
    EXPECT_EQ(w.target().numero, 57);
}

// ---------------------------------------------------------------------------
// The barcode path: the editor, the pick list, this quantity window.

const QStringList pickItemColumns{"IdPresentacion", "IdArticulo", "EAN",      "Descripcion",
                                  "Marca",          "Precio",     "Articulo", "Presentacion"};

class BarcodeTest : public TwoTransfersTest {
protected:
    void SetUp() override
    {
        TwoTransfersTest::SetUp();
        // "S" for the EAN parameter replaces the empty answer set by TwoTransfersTest.
        server.onText(QStringLiteral("Select Valor From Parametros Where Parametro='EAN'"))
            .row({"Valor"}, {QStringLiteral("S")});
        // One item whose code B'20 and description contain quotes, so the sent line must double
        // them.
        server.on(QStringLiteral("vekGetArticulos"))
            .rows(pickItemColumns,
                  {{206, QStringLiteral("B'20"), QStringLiteral("7402000000212"), QStringLiteral("ARROZ O'NEIL 5LB"),
                    QStringLiteral("O'NEIL"), 8, QStringLiteral("ARROZ BLANCO"), QStringLiteral("BOLSA 5 LB")}});
        // One lot, 9010, with 7 available; the quantity window shows that 7.
        server.on(QStringLiteral("vekGetLotes"))
            .rows({"IdLote", "Numero_Lote", "Reservado", "Disponible"}, {{9010, QStringLiteral("L-206-A"), 3.25, 7}});
    }

    // Ins in the editor, a search in the pick list and Enter on its lot.
    frmMov_TrasladosArtData &quantity()
    {
        // Ins in the editor opens the pick list; Return searches "arroz", Down enters item row 1,
        // Return moves to its lot and Return on the lot opens the quantity window.
        auto &editor = frmMov_TrasladosData::openFor(list, 41);
        QTest::keyClick(&editor, Qt::Key_Insert);
        pick = ui::FormRegistry::find<frmMov_ArticulosCon>();
        EXPECT_NE(pick, nullptr);
        pick->searchBox()->setText(QStringLiteral("arroz"));
        QTest::keyClick(pick->searchBox(), Qt::Key_Return);
        QTest::keyClick(pick->searchBox(), Qt::Key_Down);
        QTest::keyClick(pick->itemGrid(), Qt::Key_Return);
        QTest::keyClick(pick->lotGrid(), Qt::Key_Return);
        EXPECT_TRUE(ui::FormRegistry::isLoaded<frmMov_TrasladosArtData>());
        auto &q = ui::form<frmMov_TrasladosArtData>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
        return q;
    }

    // frmMov_TrasladosArtData is registered under its own name so the pick list can open it by
    // that name.
    const WindowStandIn registered =
        WindowStandIn::of<frmMov_TrasladosArtData>(QStringLiteral("frmMov_TrasladosArtData"));
    frmMov_ArticulosCon *pick = nullptr;
};

TEST_F(BarcodeTest, TheLineCarriesTheItemAndGoesToTheEditorsTransferThenThePickListTakesTheNextItem)
{
    auto &q = quantity();
    EXPECT_EQ(q.caption(), QStringLiteral("Ingrese cantidad a operar"));
    // The IdArticulo label shows the EAN while its tag keeps the code B'20, which the line sends
    // as @IDARTICULO.
    EXPECT_EQ(label(q, "IdArticulo"), QStringLiteral("7402000000212"));
    EXPECT_EQ(ControlTag(child<QLabel>(q, "IdArticulo")), QStringLiteral("B'20"));
    EXPECT_EQ(label(q, "Disponible"), QStringLiteral("7"));
    // The pick list stays disabled while the quantity window is open.
    EXPECT_FALSE(pick->isEnabled());

    // Typed keys and pasted text keep digits and one decimal point.
    type(cantidad(q), QStringLiteral("12.5.3"));
    // Digits are kept and only the first decimal point: "12.5.3" becomes "12.53".
    EXPECT_EQ(cantidad(q)->text(), QStringLiteral("12.53"));
    type(cantidad(q), QStringLiteral("abc"));
    EXPECT_EQ(cantidad(q)->text(), QStringLiteral("12.53"));
    // Pasting goes through the same filter: "-5" loses its sign and "1.2.3" its second point.
    for (const auto &[pasted, kept] : {std::pair{"-5", "5"}, std::pair{"1.2.3", "1.23"}}) {
        cantidad(q)->clear();
        QApplication::clipboard()->setText(QString::fromLatin1(pasted));
        QTest::keyClick(cantidad(q), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cantidad(q)->text(), QString::fromLatin1(kept)) << pasted;
    }
    shot(q);

    // An empty quantity does nothing.
    cantidad(q)->clear();
    markSent();
    QTest::keyClick(cantidad(q), Qt::Key_Return);
    // An empty box sends nothing and keeps the window open.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(q.isVisible());

    type(cantidad(q), QStringLiteral("12.5"));
    QTest::keyClick(cantidad(q), Qt::Key_Return);
    processEvents();
    EXPECT_EQ(sentSinceMark(),
              (QStringList{QStringLiteral("Exec vekGetTraslados @Opcion='03', @Numero=41"),
                           QStringLiteral("Exec vekSetTraslados @OPCION='B', @NUMERO = 41, @IDARTICULO = 'B''20', "
                                          "@IDPRESENTACION = 206, @IDLOTE = 9010, @BODEGA_SALIDA = '01', "
                                          "@CANTIDAD = 12.5,@IdDua = 0,@LineaDua = 0")}));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosArtData>());
    EXPECT_TRUE(pick->isEnabled());
    // After an accepted line the focus is back in the pick list's item grid, ready for the next
    // item.
    EXPECT_EQ(QApplication::focusWidget(), pick->itemGrid());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BarcodeTest, ARefusalKeepsTheWindowWithItsQuantityAndSendsNothingElse)
{
    struct Case {
        const char *name;
        QString check03;
        QVariantList added;
        QStringList sent;
        QString box;
        QString title;
    };
    const QString check = QStringLiteral("Exec vekGetTraslados @Opcion='03', @Numero=41");
    const QString add = QStringLiteral("Exec vekSetTraslados @OPCION='B', @NUMERO = 41, @IDARTICULO = 'B''20', "
                                       "@IDPRESENTACION = 206, @IDLOTE = 9010, @BODEGA_SALIDA = '01', "
                                       "@CANTIDAD = 8,@IdDua = 0,@LineaDua = 0");
    // A non-empty Opcion 03 answer stops before the line is sent and shows its text titled
    // "Error"; a refused line shows ERRDESC titled "ERROR".
    const Case cases[] = {
        {"no longer editable",
         QStringLiteral("TRASLADO YA DESPACHADO"),
         {0, QString()},
         {check},
         QStringLiteral("TRASLADO YA DESPACHADO"),
         QStringLiteral("Error")},
        {"line refused",
         QString(),
         {3, QStringLiteral("SIN EXISTENCIA")},
         {check, add},
         QStringLiteral("SIN EXISTENCIA"),
         QStringLiteral("ERROR")},
    };
    auto &q = quantity();
    // Typed once; each case checks the quantity is still 8 after its refusal.
    type(cantidad(q), QStringLiteral("8"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {c.check03});
        // Set in each case; in the first case the line is never sent, so its answer is unused.
        server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "B"}}).row({"ERROR", "ERRDESC"}, c.added);
        markSent();
        QTest::keyClick(cantidad(q), Qt::Key_Return);
        processEvents();
        EXPECT_EQ(sentSinceMark(), c.sent);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.title, c.title);
        ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_TrasladosArtData>());
        EXPECT_EQ(cantidad(q)->text(), QStringLiteral("8"));
        EXPECT_FALSE(pick->isEnabled());
    }

    // Esc goes back to the pick list without a statement.
    markSent();
    QTest::keyClick(cantidad(q), Qt::Key_Escape);
    processEvents();
    // Esc sends nothing and re-enables the pick list.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosArtData>());
    EXPECT_TRUE(pick->isEnabled());
}

} // namespace
