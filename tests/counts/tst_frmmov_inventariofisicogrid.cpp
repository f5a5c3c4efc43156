// The count grid: its lines read at the first activation with the counted
// ones in bold, new entries through the item search (context 3), a quantity
// added at a location to the selected line, and the entries of a line by
// location corrected in the cell or removed. The grid shows the server's
// totals, read again after every change.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "counts/CountsTest.h"
#include "counts/frmMov_ArtDataInv.h"
#include "counts/frmMov_InventarioFisicoAData.h"
#include "counts/frmMov_InventarioFisicoGrid.h"
#include "counts/frmMov_InventarioFisicoGridDet.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Columns of the lines result, in the order of the values in threeLines. Data column i lands in
// grid column i + 1. That puts IdTabla in the hidden column 1, IdArticulo under "Codigo" in column
// 2 and Conteo under "Cantidad" in column 7.
const QStringList lineColumns = {"IdTabla", "IdArticulo", "Articulo", "Presentacion", "Proveedor", "Lote", "Conteo"};
// The exact statement that reads the lines of count 12; tests compare sent text against it
// character for character.
const QString lines = QStringLiteral("Exec vekGetInventarioFisico @Opcion='01', @Numero=12");
// The header statement, which is sent before the lines one when the grid first opens.
const QString header = QStringLiteral("Exec vekGetInventarioFisico @OPCION = 'D', @NUMERO=12");

std::vector<QVariantList> threeLines()
{
    return {
        {801, QStringLiteral("A-100"), QStringLiteral("TORNILLO"), QStringLiteral("CAJA X 12"), QStringLiteral("ACME"),
         QStringLiteral("L-1"), 24.5},
        {802, QStringLiteral("A-200"), QStringLiteral("TUERCA"), QStringLiteral("BOLSA"), QStringLiteral("ACME"),
         QStringLiteral("L-2"), 0},
        {803, QStringLiteral("A-300"), QStringLiteral("ARANDELA"), QStringLiteral("UNIDAD"), QStringLiteral("ACME"),
         QStringLiteral("L-3"), 1234.5678},
    };
}

// Fixture for the count grid of count 12. Each helper registers the server answers a window reads
// before the key or call that opens it.
class InventarioFisicoGridTest : public CountsTest {
protected:
    // The header (D) and lines (01) answers are registered before showForm, because the first
    // activation reads both. Tag "12" becomes @NUMERO=12 in every statement. markSent at the end
    // makes sentSinceMark report only what the test itself causes after opening.
    frmMov_InventarioFisicoGrid &openGrid(const std::vector<QVariantList> &rows = threeLines())
    {
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"OPCION", "D"}})
            .row({"FECHA", "IDBODEGA", "NOMBRE", "IDUSUARIO", "ESTADO", "DESCRIPCION"},
                 {QDateTime(QDate(2025, 6, 2), QTime()), QStringLiteral("03"), QStringLiteral("CENTRAL"),
                  QStringLiteral("maria"), QStringLiteral("P"), QStringLiteral("CONTEO ANUAL")});
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "01"}}).rows(lineColumns, rows);
        auto &w = ui::form<frmMov_InventarioFisicoGrid>();
        w.setTag(QStringLiteral("12"));
        w.setCaption(QStringLiteral("Inventario Fisico - 12 - CENTRAL"));
        w.showForm();
        processEvents();
        // The cached grid that boldRows, openDetail, openAdd and the tests work on; it is set
        // again at each openGrid.
        grid = child<ui::Grid>(w, "vsData");
        markSent();
        return w;
    }
    // One letter per data row, starting at grid row 1 because row 0 holds the headers. A row gets
    // "B" only when both the code (column 2) and the quantity (column 7) are bold. For threeLines
    // this gives B, -, B.
    QStringList boldRows() const
    {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r)
            out << (grid->cellBold(r, 2) && grid->cellBold(r, 7) ? QStringLiteral("B") : QStringLiteral("-"));
        return out;
    }
    // processEvents lets the slots queued by the key run before the test checks their effect.
    void key(QWidget *target, Qt::Key k)
    {
        QTest::keyClick(target, k);
        processEvents();
    }
    // The detail of the line at `row`, opened with F2.
    frmMov_InventarioFisicoGridDet &openDetail(int row)
    {
        // The detail reads its entries by location (Opcion 04) when it opens, so the answer is
        // registered first. The entry 9001 holds 1.2345, which the detail shows rounded as "1.23".
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "04"}})
            .rows({"IdTabla", "Ubicacion", "Conteo"},
                  {{9001, QStringLiteral("R-01"), 1.2345}, {9002, QStringLiteral("R-02"), 20}});
        // F2 opens the detail of the selected line, so the row is chosen first.
        grid->setRow(row);
        key(grid, Qt::Key_F2);
        auto *detail = ui::FormRegistry::find<frmMov_InventarioFisicoGridDet>();
        EXPECT_NE(detail, nullptr);
        return *detail;
    }
    // Enter, pressed where the keys are, opens the line at grid row `row` (line 800 + row of the fixture's
    // lines): its window, and the statement that reads it. The windows are closed after.
    void expectEnterOpensLine(int row)
    {
        // The mark makes value(0) the first statement that Enter sends, the read of the line
        // (Opcion 02).
        markSent();
        pressKey(Qt::Key_Return);
        auto *add = ui::FormRegistry::find<frmMov_InventarioFisicoAData>();
        ASSERT_NE(add, nullptr);
        // The fixture's lines have IdTabla 800 + row, so row 3 is checked as tag "803" and
        // @IdTabla=803.
        const QString line = QString::number(800 + row);
        EXPECT_EQ(add->tag(), line);
        EXPECT_EQ(sentSinceMark().value(0),
                  QStringLiteral("Exec vekGetInventarioFisico @Opcion='02', @IdTabla=") + line);
        // Both the add window and any other form are destroyed, so the next case starts from a
        // fresh grid.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
    // The Opcion 02 answer carries IdPresentacion 346 and IdLote 68, which appear in the quantity
    // statement, and the warehouse "0'1". The statements show each single quote doubled: the
    // warehouse goes out as '0''1' and the location R'02 as 'R''02'.
    frmMov_InventarioFisicoAData &openAdd(int row)
    {
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "02"}})
            .row(
                {"IdArticulo", "Articulo", "IdPresentacion", "Presentacion", "IdLote", "Lote", "Proveedor", "IdBodega"},
                {QStringLiteral("A-200"), QStringLiteral("TUERCA"), 346, QStringLiteral("BOLSA"), 68,
                 QStringLiteral("L-2"), QStringLiteral("ACME"), QStringLiteral("0'1")});
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "S"}})
            .rows({"Ubicacion"}, {{QStringLiteral("R-01")}, {QStringLiteral("R'02")}});
        // Enter on the selected line opens the add window for it.
        grid->setRow(row);
        key(grid, Qt::Key_Return);
        auto *add = ui::FormRegistry::find<frmMov_InventarioFisicoAData>();
        EXPECT_NE(add, nullptr);
        return *add;
    }

    // Null until openGrid looks it up by its object name "vsData".
    ui::Grid *grid = nullptr;
};

TEST_F(InventarioFisicoGridTest, TheFirstActivationReadsTheLinesWithTheCountedOnesInBold)
{
    auto &w = openGrid();
    // Two statements in this order: the header first, then the lines.
    EXPECT_EQ(server.texts(), (QStringList{header, lines}));
    // The warehouse label is filled from IDBODEGA of the header row.
    EXPECT_EQ(child<QLabel>(w, "IdBodega")->text(), QStringLiteral("03")) << "the count's warehouse, for the search";
    // A header row plus the three lines.
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ((QStringList{grid->text(0, 2), grid->text(0, 7)}), (QStringList{"Codigo", "Cantidad"}));
    // Column 1 holds IdTabla, the id of each line, and is hidden.
    EXPECT_TRUE(grid->colHidden(1));
    EXPECT_EQ(grid->text(3, 7), QStringLiteral("1,234.5678"));
    // A zero count still shows four decimals, but the line is not bold (see boldRows).
    EXPECT_EQ(grid->text(2, 7), QStringLiteral("0.0000"));
    EXPECT_EQ(boldRows(), (QStringList{"B", "-", "B"}));
    shot(w);

    // Later activations read nothing.
    auto *other = new ui::Form;
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->showForm();
    ui::activate(&w);
    other->close();
    processEvents();
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

TEST_F(InventarioFisicoGridTest, NewEntriesComeFromTheItemSearchAndTheWholeGridIsReadWhenItCloses)
{
    // The quantity window reached through the search reads the count's locations by count number
    // (Opcion 07 with @Numero = 12), not by warehouse.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "07"}})
        .rows({"Ubicacion"}, {{QStringLiteral("R-01")}, {QStringLiteral("R-02")}});
    // The set answers with one row whose Error column is empty.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "E"}}).row({"Error"}, {QString()});
    // An empty count leaves only the header row.
    auto &w = openGrid({});
    EXPECT_EQ(grid->rows(), 1);
    // With no data row, Enter and F2 open no window, so the grid stays enabled.
    key(grid, Qt::Key_Return); // no line: nothing to add to
    key(grid, Qt::Key_F2);
    EXPECT_TRUE(w.isEnabled());

    // Cleared first, so the check below shows that the "N" action sets it.
    gHand.gNewRecord = false;
    child<QAction>(w, "N")->trigger();
    auto *search = ui::FormRegistry::find<frmPrueba_ArtCon>();
    ASSERT_NE(search, nullptr);
    // The grid is disabled while the item search is open.
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_EQ(gHand.gItemPickContext, 3);

    // The quantity window serves the grid: the count's locations, its number.
    search->chooseLot();
    processEvents();
    auto *q = ui::FormRegistry::find<frmMov_ArtDataInv>();
    ASSERT_NE(q, nullptr);
    auto *cantidad = child<QLineEdit>(*q, "Cantidad");
    type(cantidad, QStringLiteral("5"));
    key(cantidad, Qt::Key_Return);
    // The set carries the item chosen in the search, with A'100 sent as 'A''100' and ids 345 and
    // 67, and an empty location because none was chosen. No line is read afterwards; the whole
    // grid is read when the search closes.
    EXPECT_EQ(sentSinceMark(), (QStringList{"Exec vekGetBodegas @Opcion = '07', @Numero = 12",
                                            "Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 12, @IDARTICULO = "
                                            "'A''100', @IDPRESENTACION = 345, @IDLOTE = 67, @CONTEO = 5,@IdUsuario = "
                                            "'ana' ,@Ubicacion = ''"}));

    // Registered before unload, since closing the search reads every line again.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "01"}}).rows(lineColumns, threeLines());
    markSent();
    // Closing the search reads the lines once and enables the grid again.
    search->unload();
    processEvents();
    EXPECT_EQ(sentSinceMark(), QStringList{lines});
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(InventarioFisicoGridTest, AQuantityAddedAtALocationTurnsTheLineBold)
{
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "E"}}).row({"Error"}, {QString()});
    // Opcion 03 returns the server's new total for the line, and the grid shows that total, not
    // the typed amount.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "03"}}).row({"Conteo"}, {7.5});
    auto &w = openGrid();
    auto &add = openAdd(2);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(add.caption(), QStringLiteral("Ingrese Cantidad a Operar"));
    EXPECT_EQ(sentSinceMark(), (QStringList{"Exec vekGetInventarioFisico @Opcion='02', @IdTabla=802",
                                            "Exec vekGetBodegas @Opcion = 'S', @IdBodega = '0''1'"}));
    EXPECT_EQ(child<QLabel>(add, "IdArticulo")->text(), QStringLiteral("A-200"));
    EXPECT_EQ(child<QLabel>(add, "Presentacion")->text(), QStringLiteral("BOLSA"));
    // The lot label carries IdLote 68 in its tag and shows the lot text.
    EXPECT_EQ(ControlTag(child<QLabel>(add, "Lote")), QStringLiteral("68"));
    EXPECT_EQ(child<QLabel>(add, "Proveedor")->text(), QStringLiteral("ACME"));
    auto *ubicacion = child<QComboBox>(add, "cUbicacion");
    // The location list starts with nothing chosen.
    EXPECT_EQ(ubicacion->currentText(), QString());
    // The statement below sends 'R''02' for index 2, so the list holds one entry ahead of the two
    // locations.
    ubicacion->setCurrentIndex(2);
    auto *cantidad = child<QLineEdit>(add, "Cantidad");
    shot(add);

    markSent();
    // A quantity of 0 sends nothing and the window stays open.
    type(cantidad, QStringLiteral("0"));
    key(cantidad, Qt::Key_Return);
    EXPECT_TRUE(sentSinceMark().isEmpty());
    // Without clear, the 7.5 would be typed after the 0 already in the field.
    cantidad->clear();
    type(cantidad, QStringLiteral("7.5"));
    key(cantidad, Qt::Key_Return);
    EXPECT_EQ(
        sentSinceMark(),
        (QStringList{"Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 12, @IDARTICULO = 'A-200', "
                     "@IDPRESENTACION = 346, @IDLOTE = 68, @CONTEO = 7.5,@IdUsuario = 'ana' ,@Ubicacion = 'R''02'",
                     "Exec vekGetInventarioFisico @Opcion='03', @IdTabla=802"}));
    // A sent quantity closes the add window and enables the grid again.
    EXPECT_EQ(ui::FormRegistry::find<frmMov_InventarioFisicoAData>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    // The 7.5 returned by Opcion 03 is shown with four decimals.
    EXPECT_EQ(grid->text(2, 7), QStringLiteral("7.5000"));
    EXPECT_EQ(boldRows(), (QStringList{"B", "B", "B"}));
}

TEST_F(InventarioFisicoGridTest, AQuantityWithoutAChosenLocationIsSentWithAnEmptyOne)
{
    struct Case {
        const char *name;
        // Keys pressed in the location list before the quantity is typed.
        std::vector<Qt::Key> keys; // in the location list, before the quantity
    };
    const Case cases[] = {
        {"nothing chosen", {}},
        {"a location chosen and taken back", {Qt::Key_Down, Qt::Key_Up}},
    };
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "E"}}).row({"Error"}, {QString()});
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "03"}}).row({"Conteo"}, {2});
    // Locations for the quantity window opened through the search, which reads them by count
    // number.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "07"}})
        .rows({"Ubicacion"}, {{QStringLiteral("R-01")}, {QStringLiteral("R-02")}});
    auto &w = openGrid();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A quantity added to the selected line: the add window, which reads
        // its locations again at every activation.
        auto &add = openAdd(1);
        auto *ubicacion = child<QComboBox>(add, "cUbicacion");
        EXPECT_EQ(ubicacion->currentText(), QString());
        for (Qt::Key k : c.keys)
            key(ubicacion, k);
        markSent();
        auto *cantidad = child<QLineEdit>(add, "Cantidad");
        type(cantidad, QStringLiteral("2"));
        key(cantidad, Qt::Key_Return);
        // Only the set statement is checked; the line read follows it.
        EXPECT_EQ(
            sentSinceMark().value(0),
            QStringLiteral("Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 12, @IDARTICULO = 'A-200', "
                           "@IDPRESENTACION = 346, @IDLOTE = 68, @CONTEO = 2,@IdUsuario = 'ana' ,@Ubicacion = ''"));

        // A new entry through the item search.
        child<QAction>(w, "N")->trigger();
        // Choosing a lot in the search opens the quantity window for item A'100.
        ui::FormRegistry::find<frmPrueba_ArtCon>()->chooseLot();
        processEvents();
        auto *q = ui::FormRegistry::find<frmMov_ArtDataInv>();
        ASSERT_NE(q, nullptr);
        ubicacion = child<QComboBox>(*q, "cUbicacion");
        EXPECT_EQ(ubicacion->currentText(), QString());
        for (Qt::Key k : c.keys)
            key(ubicacion, k);
        markSent();
        cantidad = child<QLineEdit>(*q, "Cantidad");
        type(cantidad, QStringLiteral("5"));
        key(cantidad, Qt::Key_Return);
        // Only the set statement is sent here; the grid is read when the search closes.
        EXPECT_EQ(sentSinceMark(), QStringList{"Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 12, "
                                               "@IDARTICULO = 'A''100', @IDPRESENTACION = 345, @IDLOTE = 67, "
                                               "@CONTEO = 5,@IdUsuario = 'ana' ,@Ubicacion = ''"});
        // Closing the search gives the grid back before the next case.
        ui::FormRegistry::find<frmPrueba_ArtCon>()->unload();
        processEvents();
        // A disabled grid would break the next case's openAdd, so the test stops here.
        ASSERT_TRUE(w.isEnabled());
    }
}

TEST_F(InventarioFisicoGridTest, TheAddWindowLeftOpenClosesWithTheGridAndNeedsItsSelectedLine)
{
    auto &w = openGrid();
    auto &add = openAdd(1);
    // QPointer becomes null once the window is deleted, which shows whether it outlives the grid.
    QPointer<frmMov_InventarioFisicoAData> kept = &add;
    // Escape in the location list hands the grid back but leaves the add window alive.
    key(child<QComboBox>(add, "cUbicacion"), Qt::Key_Escape);
    EXPECT_TRUE(w.isEnabled());
    ASSERT_FALSE(kept.isNull());

    // Row 0 is the header row, so no line is selected.
    grid->setRow(0);
    markSent();
    auto *cantidad = child<QLineEdit>(add, "Cantidad");
    type(cantidad, QStringLiteral("3"));
    key(cantidad, Qt::Key_Return);
    // With no selected line, Enter in the quantity sends nothing.
    EXPECT_TRUE(sentSinceMark().isEmpty());

    // Unloading the grid also destroys the add window left open.
    w.unload();
    processEvents();
    EXPECT_TRUE(kept.isNull());
}

TEST_F(InventarioFisicoGridTest, ACorrectionIsSentOnlyWhenItChangesTheServersQuantity)
{
    struct Case {
        const char *name;
        int row;
        const char *typed;
        // Null when nothing must be sent.
        const char *sent; // the correction, or null
        // The detail shows quantities with two decimals.
        const char *shown;
    };
    // Entry 9002 in row 2 holds 20. Typing the same value, zero or text that is not a number sends
    // nothing and restores "20.00". Row 1 holds 1.2345 but shows "1.23", so retyping "1.23" still
    // differs from the server's quantity and is sent.
    const Case cases[] = {
        {"same value", 2, "20", nullptr, "20.00"},
        {"zero", 2, "0", nullptr, "20.00"},
        {"not a number", 2, "1.2.3", nullptr, "20.00"},
        {"new value", 2, "25.5",
         "Exec vekSetInventarioFisico @Opcion='01', @Idtabla=9002,@Idusuario='ana', @Conteo=25.5", "25.50"},
        {"the rounded text retyped", 1, "1.23",
         "Exec vekSetInventarioFisico @Opcion='01', @Idtabla=9001,@Idusuario='ana', @Conteo=1.23", "1.23"},
    };
    // The correction answers with no rows.
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "01"}}).rows({});
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "03"}}).row({"Conteo"}, {21.2345});
    openGrid();
    auto &detail = openDetail(1);
    auto *cells = child<ui::Grid>(detail, "vsData");
    EXPECT_EQ(detail.caption(), QStringLiteral("Detalle de Conteo"));
    // A header row plus the two entries.
    ASSERT_EQ(cells->rows(), 3);
    EXPECT_EQ(cells->text(1, 3), QStringLiteral("1.23"));
    shot(detail);

    // Only the quantity opens an editor.
    cells->setCurrentCell(1, 2);
    key(cells, Qt::Key_F2);
    EXPECT_EQ(cells->findChild<QLineEdit *>(), nullptr);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        markSent();
        cells->setCurrentCell(c.row, 3);
        key(cells, Qt::Key_F2);
        auto *editor = cells->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // selectAll makes the typed text replace the cell's contents instead of adding to them.
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        key(editor, Qt::Key_Return);
        if (c.sent)
            EXPECT_EQ(sentSinceMark(), (QStringList{QString::fromLatin1(c.sent),
                                                    "Exec vekGetInventarioFisico @Opcion='03', @IdTabla=801"}));
        else
            EXPECT_TRUE(sentSinceMark().isEmpty());
        EXPECT_EQ(cells->text(c.row, 3), QString::fromLatin1(c.shown));
    }
    // The grid shows the total read after the corrections, not a sum the grid works out itself.
    EXPECT_EQ(grid->text(1, 7), QStringLiteral("21.2345"));
}

TEST_F(InventarioFisicoGridTest, DelRemovesAnEntryAfterItsQuestionAndEscGivesTheGridBack)
{
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"Opcion", "02"}}).rows({});
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "03"}}).row({"Conteo"}, {0});
    auto &w = openGrid();
    auto &detail = openDetail(1);
    auto *cells = child<ui::Grid>(detail, "vsData");
    // Row 2 of the detail holds entry 9002.
    cells->setCurrentCell(2, 2);
    markSent();
    // The entries read again while the second question is open, another one
    // in the row now: the entry it was asked on goes.
    dialogs.answer(ui::Answer::No)
        .whileNextBoxOpen([&] {
            server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "04"}})
                .rows({"IdTabla", "Ubicacion", "Conteo"}, {{9003, QStringLiteral("R-00"), 5},
                                                           {9001, QStringLiteral("R-01"), 1.2345},
                                                           {9002, QStringLiteral("R-02"), 20}});
            // Reading the entries inside the open box sends the first Opcion 04 statement in the
            // list below.
            detail.LoadDetalle();
        })
        .answer(ui::Answer::Yes);
    key(cells, Qt::Key_Delete);
    // Answering No sends nothing.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    key(cells, Qt::Key_Delete);
    EXPECT_EQ(sentSinceMark(), (QStringList{"Exec vekGetInventarioFisico @Opcion='04', @IdTabla = 801",
                                            "Exec vekSetInventarioFisico @Opcion='02', @IdTabla=9002",
                                            "Exec vekGetInventarioFisico @Opcion='04', @IdTabla = 801",
                                            "Exec vekGetInventarioFisico @Opcion='03', @IdTabla=801"}));
    const std::vector<Box> boxes = newBoxes();
    // Both Del presses asked; boxes[1] is the question that was answered Yes.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Desea eliminar el registro seleccionado"));
    EXPECT_EQ(boxes[1].title, QStringLiteral("Eliminar"));
    EXPECT_EQ(boxes[1].icon, ui::Icon::Question);
    EXPECT_EQ(boldRows(), (QStringList{"-", "-", "B"}));

    // Escape closes the detail and enables the grid again.
    key(cells, Qt::Key_Escape);
    EXPECT_EQ(ui::FormRegistry::find<frmMov_InventarioFisicoGridDet>(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

// A count of thousands of lines is typed from the keyboard: Enter on a line,
// its quantity, Enter, then Down and Enter on the next line, never a click.
TEST_F(InventarioFisicoGridTest, QuantitiesOfConsecutiveLinesAreTypedWithTheKeyboardAlone)
{
    server.on(QStringLiteral("vekSetInventarioFisico"), {{"OPCION", "E"}}).row({"Error"}, {QString()});
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "03"}}).row({"Conteo"}, {7.5});
    // Every line reads as item A-100 here, so the set statement is the same for both lines and
    // only the total read names the line.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "02"}})
        .row({"IdArticulo", "Articulo", "IdPresentacion", "Presentacion", "IdLote", "Lote", "Proveedor", "IdBodega"},
             {QStringLiteral("A-100"), QStringLiteral("TORNILLO"), 345, QStringLiteral("CAJA X 12"), 67,
              QStringLiteral("L-1"), QStringLiteral("ACME"), QStringLiteral("03")});
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "S"}}).rows({"Ubicacion"}, {{QStringLiteral("R-01")}});
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "04"}})
        .rows({"IdTabla", "Ubicacion", "Conteo"}, {{9001, QStringLiteral("R-01"), 7.5}});
    openGrid();
    // keyboard() is the widget the keys go to.
    ASSERT_EQ(keyboard(), grid) << "the window opens with the keys in its grid";
    pressKey(Qt::Key_Down);
    ASSERT_EQ(grid->row(), 1);

    // Grid rows 1 and 2, so each pass's line is 800 + its row.
    for (const qint64 line : {801, 802}) {
        SCOPED_TRACE(line);
        markSent();
        pressKey(Qt::Key_Return);
        auto *add = ui::FormRegistry::find<frmMov_InventarioFisicoAData>();
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->tag(), QString::number(line));
        // The quantity field takes the keys at once, so the amount needs no click.
        EXPECT_EQ(keyboard(), child<QLineEdit>(*add, "Cantidad"));
        typeOnKeyboard(QStringLiteral("7.5"));
        pressKey(Qt::Key_Return);
        // mid(2) skips the two reads sent on opening the add window: the line and its locations.
        EXPECT_EQ(sentSinceMark().mid(2),
                  (QStringList{QStringLiteral("Exec vekSetInventarioFisico @OPCION='E', @NUMERO = 12, @IDARTICULO = "
                                              "'A-100', @IDPRESENTACION = 345, @IDLOTE = 67, @CONTEO = 7.5,@IdUsuario "
                                              "= 'ana' ,@Ubicacion = ''"),
                               QStringLiteral("Exec vekGetInventarioFisico @Opcion='03', @IdTabla=%1").arg(line)}));
        EXPECT_EQ(ui::FormRegistry::find<frmMov_InventarioFisicoAData>(), nullptr);
        EXPECT_EQ(keyboard(), grid) << "the grid gets the keys back on the line it was on";
        EXPECT_EQ(grid->row(), int(line - 800));
        // After the second pass, Down leaves row 3 current for the F2 below.
        pressKey(Qt::Key_Down);
    }

    // The entries of a line by location give the keys back the same way.
    pressKey(Qt::Key_F2);
    auto *detail = ui::FormRegistry::find<frmMov_InventarioFisicoGridDet>();
    ASSERT_NE(detail, nullptr);
    // The detail's grid takes the keys when it opens.
    EXPECT_EQ(keyboard(), child<ui::Grid>(*detail, "vsData"));
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(ui::FormRegistry::find<frmMov_InventarioFisicoGridDet>(), nullptr);
    EXPECT_EQ(keyboard(), grid);
    // Closing the detail leaves the grid on row 3, the line it opened.
    EXPECT_EQ(grid->row(), 3);
}

// The grid opens with no line chosen; the first key makes a line current in
// the first column the user reads, highlighted as the line Enter acts on, and
// Ctrl+End as the first key reaches the last line.
TEST_F(InventarioFisicoGridTest, TheFirstKeyHighlightsTheLineEnterActsOn)
{
    // The answers Enter reads, so expectEnterOpensLine can open each line.
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "02"}})
        .row({"IdArticulo", "Articulo", "IdPresentacion", "Presentacion", "IdLote", "Lote", "Proveedor", "IdBodega"},
             {QStringLiteral("A-100"), QStringLiteral("TORNILLO"), 345, QStringLiteral("CAJA X 12"), 67,
              QStringLiteral("L-1"), QStringLiteral("ACME"), QStringLiteral("03")});
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "S"}}).rows({"Ubicacion"}, {{QStringLiteral("R-01")}});
    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int col;
    };
    // Down lands on the code, the first column shown after the selector;
    // Ctrl+End on the last cell.
    const Case cases[] = {{"Down", Qt::Key_Down, Qt::NoModifier, 1, 2},
                          {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 3, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openGrid();
        ASSERT_EQ(keyboard(), grid);
        // highlightsRow takes a data index, the grid row minus the fixed header rows; -1 means no
        // line.
        EXPECT_TRUE(highlightsRow(grid, -1)) << "no line is chosen before the user's key";
        pressKey(c.key, c.modifiers);
        EXPECT_EQ(grid->row(), c.row);
        // Row 1 is data index 0 after the one fixed row.
        EXPECT_TRUE(highlightsRow(grid, c.row - grid->fixedRows()));
        EXPECT_EQ(grid->col(), c.col);
        // Closes the add window again, so the next case opens a fresh grid.
        expectEnterOpensLine(c.row);
    }
}

// A code typed in the grid finds its line by the code the user reads, with no
// line chosen or from the line after the one chosen; Enter then acts on it.
TEST_F(InventarioFisicoGridTest, ATypedCodeFindsItsLineForEnter)
{
    server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "02"}})
        .row({"IdArticulo", "Articulo", "IdPresentacion", "Presentacion", "IdLote", "Lote", "Proveedor", "IdBodega"},
             {QStringLiteral("C-200"), QStringLiteral("TUERCA"), 345, QStringLiteral("BOLSA"), 67,
              QStringLiteral("L-2"), QStringLiteral("ACME"), QStringLiteral("03")});
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "S"}}).rows({"Ubicacion"}, {{QStringLiteral("R-01")}});
    // The codes become B-100, C-200 and A-300, so each starting letter is unique and "a" names the
    // last line.
    std::vector<QVariantList> rows = threeLines();
    rows[0][1] = QStringLiteral("B-100");
    rows[1][1] = QStringLiteral("C-200");
    struct Case {
        const char *what;
        int chosen; // the grid row chosen before, or -1
        const char *typed;
        int row;
    };
    // "c" finds row 2 and "a" row 3 from no line. From row 3, "b" searches past the end and goes
    // back round to row 1.
    const Case cases[] = {
        {"no line chosen", -1, "c", 2},
        {"no line chosen, the last line", -1, "a", 3},
        {"a line chosen, round to the first", 3, "b", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openGrid(rows);
        ASSERT_EQ(keyboard(), grid);
        // -1 means no line is chosen, so the grid is left as opened.
        if (c.chosen > 0)
            grid->setRow(c.chosen);
        typeOnKeyboard(QLatin1String(c.typed));
        EXPECT_EQ(grid->row(), c.row);
        EXPECT_TRUE(highlightsRow(grid, c.row - grid->fixedRows()));
        // A found line puts the cursor on the code column.
        EXPECT_EQ(grid->col(), 2);
        expectEnterOpensLine(c.row);
    }
}

// A line read again sizes the columns to their contents: narrower when its
// cells were the widest and shrink, wider when they grow.
TEST_F(InventarioFisicoGridTest, ALineReadAgainSizesTheColumnsToTheirContentsBothWays)
{
    std::vector<QVariantList> rows = threeLines();
    rows[2][2] = QStringLiteral("ARANDELA PLANA DE ACERO INOXIDABLE");
    auto &w = openGrid(rows);
    // Widths of grid columns 2 to 7, so grid column c is at index c - 2.
    const auto widths = [this] {
        std::vector<int> out;
        for (int c = 2; c <= 7; ++c)
            out.push_back(grid->columnWidth(c));
        return out;
    };
    struct Case {
        const char *name;
        QVariant conteo;
        const char *shown;
        int direction; // of "Articulo" and "Cantidad": -1 narrower, 1 wider
    };
    const Case cases[] = {
        {"counted down to nothing", 0, "0.0000", -1},
        {"counted up again", 98765432.5, "98,765,432.5000", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.on(QStringLiteral("vekGetInventarioFisico"), {{"Opcion", "03"}}).row({"Conteo"}, {c.conteo});
        grid->setRow(3);
        const std::vector<int> before = widths();
        markSent();
        w.GetConteoLinea();
        EXPECT_EQ(sentSinceMark(), QStringList{"Exec vekGetInventarioFisico @Opcion='03', @IdTabla=803"});
        EXPECT_EQ(grid->text(3, 7), QLatin1String(c.shown));
        const std::vector<int> fitted = widths();
        // Columns 3 and 7 must each move in the case's direction: narrower for -1, wider for 1.
        for (const int col : {3, 7}) {
            const int i = col - 2;
            EXPECT_EQ(fitted[i] > before[i] ? 1 : fitted[i] < before[i] ? -1 : 0, c.direction) << "column " << col;
        }
        // Sizing every column from column 1 must give the same widths as the single line's read.
        grid->autoSizeCols(1);
        EXPECT_EQ(fitted, widths()) << "as sizing every column to its contents makes them";
    }
}

// The columns fit every line, the last of ten thousand too: its code shows whole
// in a column as wide as when that line comes first.
TEST_F(InventarioFisicoGridTest, ALongCodeInTheLastOfTenThousandLinesShowsWhole)
{
    constexpr int kLines = 10000;
    const QString longCode = QStringLiteral("ART-10000000000000-XL");
    struct Case {
        const char *name;
        int longLine; // -1: none
    };
    // widths[0] is the base, widths[1] has the long code in the first line, and widths[2] has it
    // in the last of the 10000 lines.
    const Case cases[] = {{"no long code", -1}, {"the long code first", 0}, {"the long code last", kLines - 1}};
    std::vector<int> widths;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QVariantList> rows;
        rows.reserve(kLines);
        for (int i = 0; i < kLines; ++i)
            rows.push_back({i + 1, QStringLiteral("A-%1").arg(i), QStringLiteral("ARTICULO"), QStringLiteral("CAJA"),
                            QStringLiteral("ACME"), QStringLiteral("L"), i % 3});
        if (c.longLine >= 0)
            rows[size_t(c.longLine)][1] = longCode;
        auto &w = openGrid(rows);
        // dataRows leaves out the header row.
        ASSERT_EQ(grid->dataRows(), kLines);
        widths.push_back(grid->columnWidth(2));
        // Unloaded so the next case opens a new grid with its own rows.
        w.unload();
        processEvents();
    }
    // The long code widens column 2, and it does so just as much when it is last.
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[1]);
}

TEST_F(InventarioFisicoGridTest, AGridOfAHundredThousandLinesBinds)
{
    std::vector<QVariantList> rows;
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        rows.push_back({i + 1, QStringLiteral("A-%1").arg(i), QStringLiteral("ARTICULO"), QStringLiteral("CAJA"),
                        QStringLiteral("ACME"), QStringLiteral("L"), i % 3});
    openGrid(rows);
    // 100000 lines plus the header row.
    ASSERT_EQ(grid->rows(), 100001);
    // Grid row 100000 is i = 99999, and 99999 % 3 = 0, so it shows "0.0000".
    EXPECT_EQ(grid->text(100000, 7), QStringLiteral("0.0000"));
    // Grid row 99999 is i = 99998, and 99998 % 3 = 2, a counted line, so it is bold.
    EXPECT_TRUE(grid->cellBold(99999, 3));
}

} // namespace
