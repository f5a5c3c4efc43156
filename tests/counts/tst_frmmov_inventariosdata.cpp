// The capture of a count by hand and from a workbook: the header and the
// entries on activation, adding, changing and deleting entries through the
// quantity window, the workbook load with its codes not found, and the
// deletion of one load of this count.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "counts/CountWorkbook.h"
#include "counts/CountsTest.h"
#include "counts/frmMov_ArtDataInv.h"
#include "counts/frmMov_InventariosData.h"
#include "platform/tst_sheet_support.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/zText.h"
#include "support/FileAccessAs.h"
#include "support/HeldKey.h"
#include "support/ScreenPlaces.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Column names of the entries reply, in the order of the values in each row of threeEntries; rowOf
// reads columns 0 through ColCarga, and the first test expects eleven cells per row, one for each
// name here.
const QStringList entryColumns = {"IDTABLA", "IDARTICULO", "ARTICULO",  "PRESENTACION", "PROVEEDOR", "LOTE",
                                  "CONTEO",  "IDUSUARIO",  "UBICACION", "FECHA",        "Carga"};
// Expected on the first activation only, before the entries; the 12 comes from the Numero label
// that openCapture fills before the form is shown.
const QString headerFrmmovInventariosdata = QStringLiteral("Exec vekGetInventarioFisico @OPCION = 'D', @NUMERO=12");
// Expected on every activation and on Enter in the filter; the empty @CONSULTA is the filter box
// left empty.
const QString entries = QStringLiteral("Exec vekGetInventarioFisico @OPCION='C', @CONSULTA='', @NUMERO=12");
// The warehouse id 0'1 from the header reply reaches this statement with its quote doubled, as
// '0''1'.
const QString locations = QStringLiteral("Exec vekGetBodegas @Opcion = 'S', @IdBodega = '0''1'");

// Three entries that cover the display rules: a full row (1234.5 shown as "1,234.5000", a date and
// time shown in 12-hour form, load 3), a row with no user, location or date and load 0, which all
// show as empty cells, and a row whose load is null, which also shows empty.
std::vector<QVariantList> threeEntries()
{
    return {
        {901, QStringLiteral("A-100"), QStringLiteral("TORNILLO"), QStringLiteral("CAJA X 12"), QStringLiteral("ACME"),
         QStringLiteral("L-1"), 1234.5, QStringLiteral("luis"), QStringLiteral("R-01"),
         QDateTime(QDate(2025, 6, 5), QTime(14, 7, 9)), 3},
        {902, QStringLiteral("A-200"), QStringLiteral("TUERCA"), QStringLiteral("BOLSA"), QStringLiteral("ACME"),
         QStringLiteral("L-2"), 2, QVariant(), QVariant(), QVariant(), 0},
        {903, QStringLiteral("A-300"), QStringLiteral("ARANDELA"), QStringLiteral("UNIDAD"), QStringLiteral("ACME"),
         QStringLiteral("L-3"), 0.25, QStringLiteral("ana"), QStringLiteral("R-02"),
         QDateTime(QDate(2025, 6, 5), QTime(9, 0)), QVariant()},
    };
}

// Collects the shown text of every column of one row, the hidden IDTABLA column included, so a
// whole row can be compared to one list.
QStringList rowOf(ui::ListView *list, int row)
{
    QStringList cells;
    for (int c = 0; c <= frmMov_InventariosData::ColCarga; ++c)
        cells << list->subItem(row, c);
    return cells;
}

// Each test gets its own fixture, so the server replies, the list pointer and the temporary folder
// start fresh.
class InventariosDataTest : public CountsTest {
protected:
    // Registers the header, entries and location replies before the form is shown, because showing
    // it sends the statements at once. The estado value goes into the header reply; the Ins test
    // shows that only the default "P" lets the item search open.
    frmMov_InventariosData &openCapture(const QString &estado = QStringLiteral("P"),
                                        const std::vector<QVariantList> &rows = threeEntries())
    {
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "D"}})
            .row({"FECHA", "IDBODEGA", "NOMBRE", "IDUSUARIO", "ESTADO", "DESCRIPCION"},
                 {QDateTime(QDate(2025, 6, 2), QTime()), QStringLiteral("0'1"), QStringLiteral("CENTRAL"),
                  QStringLiteral("maria"), estado, QStringLiteral("CONTEO ANUAL")});
        // Rows given here answer the entries statement; a test that passes other rows changes what
        // the list fills with.
        entriesReply(rows);
        // Three locations; the quantity window adds an empty choice before them, so its combo
        // holds four items.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "S"}})
            .rows({"Ubicacion"}, {{QStringLiteral("R-01")}, {QStringLiteral("R-02")}, {QStringLiteral("R-03")}});
        auto &w = ui::form<frmMov_InventariosData>();
        // Set before showForm; the first test expects the first activation to read the header and
        // then clear this flag.
        gHand.gNewRecord = true;
        // Set before showing, because every statement of the form carries this number as
        // @NUMERO=12.
        child<QLabel>(w, "Numero")->setText(QStringLiteral("12"));
        w.showForm();
        processEvents();
        // Kept in the fixture so each test can select rows and send keys to the entries list.
        list = child<ui::ListView>(w, "lvData");
        // Marks the sent statements so far, so that sentSinceMark in a test holds only what the
        // test itself caused, not the opening reads.
        markSent();
        return w;
    }
    // A later call gives later entries reads these rows, as the filter test does to shrink the
    // list from three rows to two.
    void entriesReply(const std::vector<QVariantList> &rows)
    {
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "C"}}).rows(entryColumns, rows);
    }
    // Processing events after the click lets the deferred work the key starts finish before the
    // test checks anything.
    void key(QWidget *target, Qt::Key k)
    {
        QTest::keyClick(target, k);
        processEvents();
    }
    // Returns null once the quantity window is closed; several tests check that a stored entry
    // closes it.
    frmMov_ArtDataInv *quantityWindow() const { return ui::FormRegistry::find<frmMov_ArtDataInv>(); }
    frmPrueba_ArtCon *search() const { return ui::FormRegistry::find<frmPrueba_ArtCon>(); }
    // Types the quantity and presses Enter in it.
    void store(const QString &typed)
    {
        auto *cantidad = child<QLineEdit>(*quantityWindow(), "Cantidad");
        cantidad->clear();
        type(cantidad, typed);
        key(cantidad, Qt::Key_Return);
    }

    // Set by openCapture; null until a capture is opened.
    ui::ListView *list = nullptr;
    // Holds the workbooks the load tests write; QTemporaryDir removes the folder when the fixture
    // is destroyed.
    QTemporaryDir dir;
};

TEST_F(InventariosDataTest, TheFirstActivationReadsTheHeaderAndEveryOneTheEntries)
{
    auto &w = openCapture();
    // Exactly two statements, header first, then the entries; the locations are read only when the
    // quantity window opens.
    EXPECT_EQ(server.texts(), (QStringList{headerFrmmovInventariosdata, entries}));
    EXPECT_EQ(w.caption(), QStringLiteral("Inventario Fisico"));
    EXPECT_FALSE(gHand.gNewRecord);
    EXPECT_EQ(gHand.gItemPickContext, 2);
    // The header date is shown as day, short month and year, so 2025-06-02 reads "02-jun-2025".
    EXPECT_EQ(child<QLabel>(w, "Fecha_Documento")->text(), QStringLiteral("02-jun-2025"));
    EXPECT_EQ(child<QLabel>(w, "IdBodega")->text(), QStringLiteral("0'1"));
    EXPECT_EQ(child<QLabel>(w, "Nombre")->text(), QStringLiteral("CENTRAL"));
    EXPECT_EQ(child<QLabel>(w, "Usuario")->text(), QStringLiteral("maria"));
    EXPECT_EQ(child<QLabel>(w, "Notas")->text(), QStringLiteral("CONTEO ANUAL"));
    ASSERT_EQ(list->count(), 3);
    // The quantity is shown with thousands separators and four decimals, and the date with seconds
    // and AM/PM.
    EXPECT_EQ(rowOf(list, 0), (QStringList{"901", "A-100", "TORNILLO", "CAJA X 12", "ACME", "L-1", "1,234.5000", "luis",
                                           "R-01", "05-jun-2025 02:07:09 PM", "3"}));
    // Null user, location and date show as empty cells, and a load of 0 also shows empty rather
    // than "0".
    EXPECT_EQ(rowOf(list, 1),
              (QStringList{"902", "A-200", "TUERCA", "BOLSA", "ACME", "L-2", "2.0000", "", "", "", ""}));
    // A null load shows empty like a load of 0.
    EXPECT_EQ(list->subItem(2, frmMov_InventariosData::ColCarga), QString());
    // The IDTABLA column is hidden, yet its text is there and is what a deletion sends.
    EXPECT_TRUE(list->isColumnHidden(0));
    shot(w);

    // Later activations read the entries only, with the filter as typed,
    // and come back to the row index that was selected.
    list->setSelectedRow(2);
    // The quote in the filter is doubled in the statement: TORNILLO 'X' becomes 'TORNILLO ''X'''.
    child<QLineEdit>(w, "Filtro")->setText(QStringLiteral("TORNILLO 'X'"));
    auto *other = new ui::Form;
    // Deleted on close so the second form is freed once it has taken the activation away from the
    // capture.
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->showForm();
    // Activating the capture again is what triggers the second read; the header is not read again.
    ui::activate(&w);
    other->close();
    processEvents();
    EXPECT_EQ(sentSinceMark(),
              QStringList{"Exec vekGetInventarioFisico @OPCION='C', @CONSULTA='TORNILLO ''X''', @NUMERO=12"});
    // The row index is restored, not the entry: row 2 is selected again because the new list still
    // has a row 2.
    EXPECT_EQ(list->selectedRow(), 2);
}

TEST_F(InventariosDataTest, AtItsDefaultSizeTheQuantityColumnIsInSightWithoutScrolling)
{
    auto &w = openCapture();
    const QHeaderView *columns = list->header();
    const int cantidad = frmMov_InventariosData::ColCantidad;
    EXPECT_EQ(columns->model()->headerData(cantidad, Qt::Horizontal).toString(), QStringLiteral("CANTIDAD"));
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    // The right edge of the quantity column must fall inside the viewport with the scroll bar at
    // 0; on failure the window width is printed.
    EXPECT_LE(columns->sectionViewportPosition(cantidad) + columns->sectionSize(cantidad), list->viewport()->width())
        << "window " << w.width() << " wide";
}

TEST_F(InventariosDataTest, EnterInTheFilterReadsTheEntriesAndKeepsTheSelectedIndexWhenItStillExists)
{
    auto &w = openCapture();
    list->setSelectedRow(2);
    // Only two rows come back, so the selected index 2 no longer exists and the selection falls
    // back to row 0.
    entriesReply({threeEntries()[0], threeEntries()[1]});
    key(child<QLineEdit>(w, "Filtro"), Qt::Key_Return);
    EXPECT_EQ(sentSinceMark(), QStringList{entries});
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->selectedRow(), 0);

    list->setSelectedRow(1);
    // With three rows again, index 1 still exists and stays selected.
    entriesReply(threeEntries());
    key(child<QLineEdit>(w, "Filtro"), Qt::Key_Return);
    EXPECT_EQ(list->selectedRow(), 1);
}

TEST_F(InventariosDataTest, DelRemovesTheEntryWithoutAQuestionOrAReading)
{
    // An empty reply stands for a deletion the server accepted.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "F"}}).rows({});
    auto &w = openCapture();
    list->setSelectedRow(1);
    key(list, Qt::Key_Delete);
    // The IDTABLA of the selected row, 902, is sent with no question box before it.
    EXPECT_EQ(sentSinceMark(), QStringList{"Exec vekSetInventarioFisico @OPCION = 'F', @IDTABLA = 902"});
    EXPECT_EQ(list->count(), 2);
    // The first column of row 1 now holds 903: the deleted row is gone and the one below moved up.
    EXPECT_EQ(list->text(1), QStringLiteral("903"));
    // The capture stays enabled, since no other window opened.
    EXPECT_TRUE(w.isEnabled());
}

// Del held down removes the entry it went down on, the first or another: the
// next entry becomes current, and the repeats leave it.
TEST_F(InventariosDataTest, AHeldDelRemovesOneEntry)
{
    // One reply serves both rounds of the loop.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "F"}}).rows({});
    struct Case {
        int row;
        const char *id;
    };
    // Row 0 checks the first entry, row 1 one in the middle of the list.
    for (const Case c : {Case{0, "901"}, Case{1, "902"}}) {
        auto &w = openCapture();
        list->setFocus();
        list->setSelectedRow(c.row);
        // However many repeats the held key produces, only one deletion statement may be sent.
        holdKey(list, Qt::Key_Delete);
        processEvents();
        EXPECT_EQ(
            sentSinceMark(),
            QStringList{QStringLiteral("Exec vekSetInventarioFisico @OPCION = 'F', @IDTABLA = ") + QLatin1String(c.id)})
            << c.row;
        // Two rows left means exactly one entry was removed.
        EXPECT_EQ(list->count(), 2) << c.row;
        // Unloaded so the next round opens a new capture through openCapture.
        w.unload();
        processEvents();
    }
}

TEST_F(InventariosDataTest, InsOpensTheItemSearchOnlyWhileTheCountIsInProcess)
{
    // A count in state A or X is not in process, so Ins must not open the item search.
    for (const char *estado : {"A", "X"}) {
        SCOPED_TRACE(estado);
        auto &w = openCapture(QString::fromLatin1(estado));
        key(list, Qt::Key_Insert);
        EXPECT_EQ(search(), nullptr);
        EXPECT_TRUE(w.isEnabled());
        w.unload();
        processEvents();
    }
    auto &w = openCapture();
    // Cleared here so that the check below shows Ins set it again.
    gHand.gNewRecord = false;
    key(list, Qt::Key_Insert);
    ASSERT_NE(search(), nullptr);
    EXPECT_TRUE(search()->isVisible());
    // The capture is disabled while the search is open.
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_EQ(gHand.gItemPickContext, 2);
    // Opening the search sends no statement from the capture.
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

TEST_F(InventariosDataTest, ANewEntryIsStoredWithItsLocationAndGoesBackToTheSearch)
{
    // An empty Error column stands for an accepted entry.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "E"}}).row({"Error"}, {QString()});
    auto &w = openCapture();
    key(list, Qt::Key_Insert);
    // Choosing a lot in the search opens the quantity window in New mode for that lot.
    search()->chooseLot();
    processEvents();
    frmMov_ArtDataInv *q = quantityWindow();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->caption(), QStringLiteral(">Ingrese Cantidad a Operar<"));
    EXPECT_EQ(q->mode(), frmMov_ArtDataInv::Mode::New);
    EXPECT_EQ(child<QLabel>(*q, "Presentacion")->text(), QStringLiteral("CAJA X 12"));
    // Opening the quantity window reads the locations of the count's warehouse.
    EXPECT_EQ(sentSinceMark(), QStringList{locations});
    auto *ubicacion = child<QComboBox>(*q, "cUbicacion");
    // Three locations from the reply plus the empty choice at the front.
    ASSERT_EQ(ubicacion->count(), 4);
    EXPECT_EQ(ubicacion->itemText(0), QString()) << "no location is the first choice";
    // Typing chooses nothing; the arrow keys do.
    ubicacion->setCurrentIndex(1);
    // R and 3 typed on the combo must leave the choice at index 1, R-01, not jump to R-03.
    key(ubicacion, Qt::Key_R);
    key(ubicacion, Qt::Key_3);
    EXPECT_EQ(ubicacion->currentIndex(), 1);
    // Down moves from R-01 to R-02, which the stored statement below carries.
    key(ubicacion, Qt::Key_Down);
    EXPECT_EQ(ubicacion->currentText(), QStringLiteral("R-02"));
    shot(*q);

    markSent();
    // A zero quantity sends nothing and leaves the window open.
    store(QStringLiteral("0"));
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_NE(quantityWindow(), nullptr);
    store(QStringLiteral("1,250.5"));
    // The separator is dropped from the typed "1,250.5", giving @CONTEO = 1250.5; the user comes
    // from the session and the location from the combo.
    EXPECT_EQ(sentSinceMark(),
              QStringList{"Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 12, @IDARTICULO = 'A''100', "
                          "@IDPRESENTACION = 345, @IDLOTE = 67, @CONTEO = 1250.5,@IdUsuario = 'ana' "
                          ",@Ubicacion = 'R-02'"});
    // A stored new entry closes the quantity window and gives the search back with focus on its
    // presentations, while the capture stays disabled for the next item.
    EXPECT_EQ(quantityWindow(), nullptr);
    EXPECT_TRUE(search()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), search()->vsPresentaciones);
    EXPECT_FALSE(w.isEnabled());
}

TEST_F(InventariosDataTest, ANewEntryWithoutAChosenLocationIsStoredWithAnEmptyOne)
{
    struct Case {
        const char *name;
        std::vector<Qt::Key> keys; // in the location list, before the quantity
    };
    const Case cases[] = {
        {"nothing chosen", {}},
        {"a location chosen and taken back", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}},
    };
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "E"}}).row({"Error"}, {QString()});
    // Opened once; each round goes through Ins, lot, quantity on the same capture.
    openCapture();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        key(list, Qt::Key_Insert);
        search()->chooseLot();
        processEvents();
        ASSERT_NE(quantityWindow(), nullptr);
        auto *ubicacion = child<QComboBox>(*quantityWindow(), "cUbicacion");
        EXPECT_EQ(ubicacion->currentText(), QString()) << "the window comes up without a location";
        for (Qt::Key k : c.keys)
            key(ubicacion, k);
        markSent();
        store(QStringLiteral("3"));
        EXPECT_EQ(sentSinceMark(),
                  QStringList{"Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 12, @IDARTICULO = 'A''100', "
                              "@IDPRESENTACION = 345, @IDLOTE = 67, @CONTEO = 3,@IdUsuario = 'ana' ,@Ubicacion = ''"});
        EXPECT_EQ(quantityWindow(), nullptr);
        // The search is unloaded so the next round's Ins opens a new one.
        search()->unload();
        processEvents();
    }
}

TEST_F(InventariosDataTest, ARefusedEntryIsShownAndTheWindowKeepsWhatWasTyped)
{
    // A non-empty Error column is a refusal, and its text is what the box must show.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "E"}})
        .row({"Error"}, {QStringLiteral("LOTE NO PERTENECE AL ARTICULO")});
    openCapture();
    key(list, Qt::Key_Insert);
    search()->chooseLot();
    processEvents();
    // Discards the boxes so far, so the next call returns only those raised by storing.
    newBoxes();
    store(QStringLiteral("4"));
    const std::vector<Box> boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("LOTE NO PERTENECE AL ARTICULO"));
    ASSERT_NE(quantityWindow(), nullptr);
    // The refused quantity stays in the box so the user can correct it.
    EXPECT_EQ(child<QLineEdit>(*quantityWindow(), "Cantidad")->text(), QStringLiteral("4"));
}

TEST_F(InventariosDataTest, EscInANewEntryGoesBackToTheFirstLotOfTheSearch)
{
    openCapture();
    key(list, Qt::Key_Insert);
    search()->chooseLot();
    processEvents();
    auto *q = quantityWindow();
    // The first Esc in the quantity box does not close the window; it moves the focus to the
    // location list.
    key(child<QLineEdit>(*q, "Cantidad"), Qt::Key_Escape);
    auto *ubicacion = child<QComboBox>(*q, "cUbicacion");
    EXPECT_EQ(QApplication::focusWidget(), ubicacion);
    // The second Esc, in the location list, closes the window.
    key(ubicacion, Qt::Key_Escape);
    EXPECT_EQ(quantityWindow(), nullptr);
    EXPECT_TRUE(search()->isEnabled());
    // The search comes back on row 1 of its lots with the focus there.
    EXPECT_EQ(search()->vsLotes->row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), search()->vsLotes);
}

TEST_F(InventariosDataTest, EnterChangesTheSelectedEntryWithItsLocation)
{
    // V is the change statement; an empty Error means it was accepted.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "V"}}).row({"Error"}, {QString()});
    auto &w = openCapture();
    list->setSelectedRow(0);
    // Enter on a selected row opens the quantity window in Change mode filled from that row.
    key(list, Qt::Key_Return);
    frmMov_ArtDataInv *q = quantityWindow();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->mode(), frmMov_ArtDataInv::Mode::Change);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_FALSE(gHand.gNewRecord);
    EXPECT_EQ(child<QLabel>(*q, "IdArticulo")->text(), QStringLiteral("A-100"));
    EXPECT_EQ(child<QLabel>(*q, "Descripcion")->text(), QStringLiteral("TORNILLO"));
    EXPECT_EQ(child<QLabel>(*q, "Presentacion")->text(), QStringLiteral("CAJA X 12"));
    EXPECT_EQ(child<QLabel>(*q, "Lote")->text(), QStringLiteral("L-1"));
    EXPECT_EQ(child<QLineEdit>(*q, "Cantidad")->text(), QStringLiteral("1,234.5000"));
    // The quantity is shown as in the list and fully selected, so typing replaces it.
    EXPECT_EQ(child<QLineEdit>(*q, "Cantidad")->selectedText(), QStringLiteral("1,234.5000"));
    // The combo shows the row's location, R-01, not the empty choice.
    EXPECT_EQ(child<QComboBox>(*q, "cUbicacion")->currentText(), QStringLiteral("R-01"));

    // Esc leaves it open and gives the capture back; Enter on another row fills it again.
    auto *ubicacion = child<QComboBox>(*q, "cUbicacion");
    ubicacion->setFocus();
    key(ubicacion, Qt::Key_Escape);
    // Esc leaves the same window open and enables the capture, so another row can be chosen.
    EXPECT_EQ(quantityWindow(), q);
    EXPECT_TRUE(w.isEnabled());
    list->setSelectedRow(2);
    key(list, Qt::Key_Return);
    // Enter on row 2 refills the open window with that row: lot L-3 and location R-02.
    EXPECT_EQ(child<QLabel>(*q, "Lote")->text(), QStringLiteral("L-3"));
    EXPECT_EQ(ubicacion->currentText(), QStringLiteral("R-02"));

    markSent();
    store(QStringLiteral("7.5"));
    // A change sends the row's IDTABLA, 903, and then reads the entries again; a new entry is not
    // followed by a read.
    EXPECT_EQ(sentSinceMark(), (QStringList{"Exec vekSetInventarioFisico @OPCION='V', @IDTABLA=903, @CONTEO=7.5, "
                                            "@Ubicacion='R-02', @IdUsuario='ana'",
                                            entries}));
    EXPECT_EQ(quantityWindow(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(InventariosDataTest, TheQuantityWindowLeftOpenClosesWithTheCaptureAndNeedsItsSelectedRow)
{
    auto &w = openCapture();
    // No row is selected by the test; the window opens for whatever row the list holds selected
    // after opening.
    key(list, Qt::Key_Return);
    auto *q = quantityWindow();
    ASSERT_NE(q, nullptr);
    auto *ubicacion = child<QComboBox>(*q, "cUbicacion");
    ubicacion->setFocus();
    key(ubicacion, Qt::Key_Escape);

    // No row selected: there is no entry to change.
    list->setSelectedRow(-1);
    markSent();
    store(QStringLiteral("3"));
    // Storing then sends nothing and the window stays open.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_EQ(quantityWindow(), q);

    // Unloading the capture also closes the quantity window left open.
    w.unload();
    processEvents();
    EXPECT_EQ(quantityWindow(), nullptr);
}

TEST_F(InventariosDataTest, PastedQuantitiesPassTheSameKeyFiltersAsTypedOnes)
{
    openCapture();
    key(list, Qt::Key_Return);
    auto *cantidad = child<QLineEdit>(*quantityWindow(), "Cantidad");
    cantidad->clear();
    // Pasted "1a2.3.4" goes through the same filter as typing: the letter and the second dot are
    // dropped, leaving 12.34.
    QGuiApplication::clipboard()->setText(QStringLiteral("1a2.3.4"));
    QTest::keyClick(cantidad, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cantidad->text(), QStringLiteral("12.34"));
}

TEST_F(InventariosDataTest, AWorkbookLoadMarksAndListsTheCodesNotFound)
{
    // Writes the fixture rows into the temporary folder, so the marks can be written back to this
    // copy.
    const QString path = writeCountWorkbook(dir.filePath(QStringLiteral("conteo.xlsx")), countFixture());
    // The next load number is the highest load plus one; the reply 7 makes every row carry
    // @Carga=7.
    server.onText(QStringLiteral("SELECT ISNULL(MAX(ISNULL(CARGA,0)),0) + 1 AS CARGA FROM INVENTARIO_FISICO_CON"))
        .row({"CARGA"}, {7});
    // Every code is found except ZZ-9, whose own reply says it does not exist.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "11"}}).row({"Existe"}, {1});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "11"}, {"EAN", "ZZ-9"}}).row({"Existe"}, {0});
    auto &w = openCapture();
    // The list as a template load left it, titled for its refused rows.
    ui::form<zText>().setListing(zText::Listing::RefusedRows);
    ui::form<zText>().Text1()->setPlainText(QStringLiteral("DE LA CARGA ANTERIOR"));
    // Ok to the instructions box, the workbook path to the file dialog, and Ok to the box at the
    // end.
    dialogs.answer(ui::Answer::Ok).answerFile(path).answer(ui::Answer::Ok);
    key(list, Qt::Key_F2);

    const QStringList sent = sentSinceMark();
    // The load number query and then one statement for each of the four workbook rows.
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0], QStringLiteral("SELECT ISNULL(MAX(ISNULL(CARGA,0)),0) + 1 AS CARGA FROM INVENTARIO_FISICO_CON"));
    // The third workbook row, the EAN code at R-03 with 3 counted.
    EXPECT_EQ(sent[3], QStringLiteral("Exec vekSetInventarioFisico @Opcion='11',@Numero=12,@EAN='7401234567890',"
                                      "@Ubicacion='R-03',@IdUsuario='ana',@Conteo=3,@Carga=7"));
    const std::vector<Box> boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("El archivo de Excel debe contener la informacion en la hoja 1\r"
                                            "La columna A tomara Ubicacion B Codigo KDX/EAN y C Cantidad\r"
                                            "en cuanto el sistema encuentre una celda en blanco se detendra\r"
                                            "El archivo no debe contener titulos."));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Info"));
    EXPECT_EQ(boxes[1].kind, Box::Kind::OpenFile);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Carga finalizada"));
    EXPECT_EQ(boxes[2].title, QStringLiteral("Info"));
    EXPECT_TRUE(w.isEnabled());
    // The busy cursor is removed when the load ends.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    zText *missing = ui::FormRegistry::find<zText>();
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isVisible());
    // The first line of the list is the one code not found.
    EXPECT_EQ(missing->Text1()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).first().trimmed(),
              QStringLiteral("ZZ-9"));
    // The earlier text is gone, not added to.
    EXPECT_FALSE(missing->Text1()->toPlainText().contains(QStringLiteral("ANTERIOR")));
    EXPECT_EQ(missing->windowTitle(), QStringLiteral("Transacciones no Encontradas"));
    shot(*missing);
}

// The rows are on the server before the marks are saved: a folder the user may not write in leaves the workbook as
// it was, and the load ends as a saved one, its codes not found listed and the entries read at the next activation.
TEST_F(InventariosDataTest, AWorkbookWhoseMarksCannotBeSavedIsToldAsLoadedAndListsTheCodesNotFound)
{
    const QString path = writeCountWorkbook(dir.filePath(QStringLiteral("conteo.xlsx")), countFixture());
    // Makes the folder unwritable for other users, so the marks cannot be saved when the load runs
    // as one.
    ASSERT_TRUE(keepFolderFromOtherUsers(dir.path(), path));
    // Kept to show below that the workbook is left byte for byte as it was.
    const QByteArray bytes = sheettest::bytesOf(path);
    const QString nextLoad =
        QStringLiteral("SELECT ISNULL(MAX(ISNULL(CARGA,0)),0) + 1 AS CARGA FROM INVENTARIO_FISICO_CON");
    server.onText(nextLoad).row({"CARGA"}, {7});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "11"}}).row({"Existe"}, {1});
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "11"}, {"EAN", "ZZ-9"}}).row({"Existe"}, {0});
    auto &w = openCapture();
    dialogs.answer(ui::Answer::Ok).answerFile(path);
    {
        // The user object lives only for the F2 press, so the load runs under those user and group
        // ids.
        const FileAccessAs user(1234, 2345);
        ASSERT_TRUE(user.isSet());
        key(list, Qt::Key_F2);
    }

    // Builds the expected statement for one workbook row; only the code, location and quantity
    // change between rows.
    const auto row = [](const char *ean, const char *ubicacion, const char *conteo) {
        return QStringLiteral("Exec vekSetInventarioFisico @Opcion='11',@Numero=12,@EAN='%1',@Ubicacion='%2',"
                              "@IdUsuario='ana',@Conteo=%3,@Carga=7")
            .arg(QLatin1String(ean), QLatin1String(ubicacion), QLatin1String(conteo));
    };
    // All four rows are sent even though saving the marks fails afterwards: the location R'02 with
    // its quote doubled, and A-200 with a count of 0.
    EXPECT_EQ(sentSinceMark(), (QStringList{nextLoad, row("A-100", "R-01", "12.5"), row("ZZ-9", "R''02", "2"),
                                            row("7401234567890", "R-03", "3"), row("A-200", "R-04", "0")}));
    const std::vector<Box> boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1].kind, Box::Kind::OpenFile);
    // The third box reports that the marks were not saved, for lack of access permission to create
    // the temporary file.
    EXPECT_TRUE(sheettest::isMarksNotSaved(
        boxes[2], path, QStringLiteral("no se pudo crear el archivo temporal: no hay permiso de acceso")));
    EXPECT_EQ(boxes[3].text, QStringLiteral("Carga finalizada"));
    EXPECT_EQ(boxes[3].title, QStringLiteral("Info"));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(sheettest::bytesOf(path), bytes);
    // No temporary file is left beside the workbook.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("conteo.xlsx")});

    zText *missing = ui::FormRegistry::find<zText>();
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isVisible());
    EXPECT_EQ(missing->Text1()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).first().trimmed(),
              QStringLiteral("ZZ-9"));
    markSent();
    // Going to the list of codes and back to the capture reads the entries, which this load
    // changed.
    ui::activate(missing);
    ui::activate(&w);
    processEvents();
    EXPECT_EQ(sentSinceMark(), QStringList{entries});
}

// The codes not found open over the count, on its screen and all in sight, also where the count hangs past a small
// screen's corner, with the keys, and close by Esc. The list is no box of the count: the count reads its entries
// again whenever the user comes back to it, from the list open or closed.
TEST_F(InventariosDataTest, TheCodesNotFoundOpenOverTheCountInSightAndCloseByEsc)
{
    // One place per screen setup to check, including a capture hanging past a small screen's
    // corner.
    const std::vector<ScreenPlace> places = screenPlaces();
    if (places.empty())
        GTEST_SKIP() << "the tests run on a display without the laptop screen";
    for (const ScreenPlace &place : places) {
        SCOPED_TRACE(place.what);
        // Written again for each place, since a load writes its marks into the workbook.
        const QString path = writeCountWorkbook(dir.filePath(QStringLiteral("conteo.xlsx")), countFixture());
        server.onText(QStringLiteral("SELECT ISNULL(MAX(ISNULL(CARGA,0)),0) + 1 AS CARGA FROM INVENTARIO_FISICO_CON"))
            .row({"CARGA"}, {7});
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "11"}}).row({"Existe"}, {1});
        server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "11"}, {"EAN", "ZZ-9"}}).row({"Existe"}, {0});
        // Placed before opening, so the capture opens where the place puts it.
        placeOn(ui::form<frmMov_InventariosData>(), place);
        auto &w = openCapture();
        ASSERT_EQ(w.screen(), place.screen);
        dialogs.answer(ui::Answer::Ok).answerFile(path).answer(ui::Answer::Ok);
        key(list, Qt::Key_F2);
        ASSERT_EQ(newBoxes().back().text, QStringLiteral("Carga finalizada"));

        zText *missing = ui::FormRegistry::find<zText>();
        ASSERT_TRUE(missing && missing->isVisible());
        EXPECT_EQ(missing->windowTitle(), QStringLiteral("Transacciones no Encontradas"));
        // The list must lie over the capture on the capture's screen and in full sight.
        EXPECT_TRUE(liesOverOnItsScreen(*missing, w));
        // The keys go to the text of the list as soon as it opens.
        EXPECT_EQ(keyboard(), missing->Text1());
        shot(*missing, QLatin1String(place.what));

        markSent();
        // Coming back to the capture with the list still open reads the entries again.
        ui::activate(&w);
        EXPECT_EQ(sentSinceMark(), QStringList{entries}) << "back from the list open";
        ui::activate(missing);
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(ui::FormRegistry::isLoaded<zText>()) << "Esc closes the list";
        // The test plays the desktop here, giving the window left back after Esc closes the list.
        ui::activate(&w); // the desktop's part: the window left is given back
        // The second read shows that coming back after the list closed also reads the entries.
        EXPECT_EQ(sentSinceMark(), (QStringList{entries, entries})) << "back from the list closed";
        // Every form is destroyed so the next place starts with nothing open.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(InventariosDataTest, ALoadThatFailsEndsInTheCriticalBoxWithTheWindowGivenBack)
{
    auto &w = openCapture();
    // An empty path stands for a cancelled file dialog.
    dialogs.answer(ui::Answer::Ok).answerFile(QString());
    key(list, Qt::Key_F2);
    const std::vector<Box> boxes = newBoxes();
    // The instructions box, the file dialog and the critical error box.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Se canceló la elección del archivo."));
    EXPECT_EQ(boxes[2].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[2].icon, ui::Icon::Critical);
    // Nothing is sent, not even the load number query.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The list of codes not found must not be shown.
    EXPECT_EQ(ui::FormRegistry::find<zText>() == nullptr || !ui::FormRegistry::find<zText>()->isVisible(), true);
}

TEST_F(InventariosDataTest, F3DeletesOnlyALoadOfThisCountByItsRoundedNumber)
{
    struct Case {
        std::optional<QString> typed;
        std::optional<ui::Answer> confirm;
        QStringList sent;
        const char *box; // the box after the input, if any
    };
    // The same statement as the entries read; the name tells the first read of a case from the one
    // after a deletion.
    const QString reread = entries;
    // A number that is not positive, or a cancelled input, sends nothing and shows no other box; 5
    // fails the count's own check; 2.6 is shown as typed in the question but rounded to 3 in the
    // deletion, and Yes also reads the entries again after it.
    const Case cases[] = {
        {QStringLiteral("abc"), std::nullopt, {}, nullptr},
        {QStringLiteral("0"), std::nullopt, {}, nullptr},
        {QStringLiteral("-2"), std::nullopt, {}, nullptr},
        {std::nullopt, std::nullopt, {}, nullptr},
        {QStringLiteral("5"), std::nullopt, {reread}, "LA CARGA NO PERTENECE A ESTE INVENTARIO"},
        {QStringLiteral("2.6"),
         ui::Answer::No,
         {reread},
         "Desea eliminar la carga no. 2.6?, Este proceso no tiene recuperacion"},
        {QStringLiteral("2.6"),
         ui::Answer::Yes,
         {reread, "Delete Inventario_Fisico_Con Where IsNull(Carga,0) = 3", entries},
         "Desea eliminar la carga no. 2.6?, Este proceso no tiene recuperacion"},
    };
    // An empty reply stands for the deletion done.
    server.onText(QStringLiteral("Delete Inventario_Fisico_Con Where IsNull(Carga,0) = 3")).rows({});
    openCapture();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<cancel>")).toStdString());
        // A null value cancels the input box.
        dialogs.answerInput(c.typed);
        if (c.confirm)
            dialogs.answer(*c.confirm);
        markSent();
        key(list, Qt::Key_F3);
        EXPECT_EQ(sentSinceMark(), c.sent);
        const std::vector<Box> boxes = newBoxes();
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Ingrese No. de Carga"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Carga"));
        if (c.box) {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text, QString::fromUtf8(c.box));
            // The question box is titled Eliminar?, the refusal Error.
            EXPECT_EQ(boxes[1].title, c.confirm ? QStringLiteral("Eliminar?") : QStringLiteral("Error"));
        } else {
            EXPECT_EQ(boxes.size(), 1u);
        }
    }
}

TEST_F(InventariosDataTest, AnEntriesListOfAHundredThousandRowsFills)
{
    std::vector<QVariantList> rows;
    rows.reserve(100000);
    // Row i shows (i % 40) * 0.5 as its quantity and minute i % 60; for the last row, 99999, that
    // is 39 * 0.5 = 19.5 and minute 39.
    for (int i = 0; i < 100000; ++i)
        rows.push_back({i + 1, QStringLiteral("A-%1").arg(i), QStringLiteral("ARTICULO"), QStringLiteral("CAJA"),
                        QStringLiteral("ACME"), QStringLiteral("L"), (i % 40) * 0.5, QStringLiteral("ana"),
                        QStringLiteral("R-01"), QDateTime(QDate(2025, 6, 5), QTime(9, i % 60)), 1});
    openCapture(QStringLiteral("P"), rows);
    ASSERT_EQ(list->count(), 100000);
    // The last row's quantity with four decimals.
    EXPECT_EQ(list->subItem(99999, frmMov_InventariosData::ColCantidad), QStringLiteral("19.5000"));
    // The last row's minute 39 at nine in the morning.
    EXPECT_EQ(list->subItem(99999, frmMov_InventariosData::ColFecha), QStringLiteral("05-jun-2025 09:39:00 AM"));
}

} // namespace
