// The lot and quantity of transfer lines: the lines of a transfer, the lots of
// a line's item, a new lot made on the way, and the change of the line.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "lots/frmCat_ArticulosLotesData.h"
#include "lots/frmMov_TrasladosLot.h"
#include "lots/frmMov_TrasladosLotData.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A form holding only a label, registered as frmMov_TrasladosSel, so the lines window has a
// transfer list to give control back to without queries of its own.
class frmTrasladosSelStandIn final : public ui::Form {
public:
    frmTrasladosSelStandIn() { (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("Traslados"))); }
};

// The statement that reads the lines of transfer 55, the tag that openLines sets. It is expected
// again each time a lot choice closes, because the lines are read again then.
const QString kLines = QStringLiteral("Exec vekGetTraslados @OPCION='C', @NUMERO=55");

class TransferLotsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // Two lines: the second item code contains a quote, and both quantities carry more
        // decimals than the list shows.
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "C"}})
            .rows({"IDTABLA", "IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE", "CANTIDAD"},
                  {{901, "A-100", "ACIDO CITRICO", "SACO 25 KG", "L-1", 1.2345},
                   {902, "A'200", "ACEITE", "CAJA 12", "L-2", 1000.5}});
        // Two lots for any item. The first has no expiry date, which the list shows as an empty
        // cell.
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "K"}})
            .rows({"IDLOTE", "NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO"},
                  {{77, "L-77", QDateTime(QDate(2025, 1, 15), QTime()), QVariant()},
                   {78, "L-78", QDateTime(QDate(2025, 2, 1), QTime()), QDateTime(QDate(2026, 2, 1), QTime())}});
        // The OPCION H reply has an Error column and no rows, which the Grabar cases treat as
        // success.
        server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "H"}}).rows({"Error"});
    }

    // The tag carries the transfer number and is set before showForm, because the expected reading
    // of the lines sends it as @NUMERO.
    frmMov_TrasladosLot &openLines()
    {
        auto &w = ui::form<frmMov_TrasladosLot>();
        w.setTag(QStringLiteral("55"));
        w.showForm();
        return w;
    }
    // The lot choice of line `row`, opened by Enter on it.
    frmMov_TrasladosLotData &openLine(frmMov_TrasladosLot &lines, int row)
    {
        // Focus and pending events are settled before the row is selected, so Enter reaches the
        // list itself.
        auto *list = child<ui::ListView>(lines, "lvData");
        list->setFocus();
        processEvents();
        list->setSelectedRow(row);
        QTest::keyClick(list, Qt::Key_Return);
        processEvents();
        auto *data = ui::FormRegistry::find<frmMov_TrasladosLotData>();
        // Throwing ends the test with a message instead of returning a reference to nothing.
        if (!data)
            throw std::runtime_error("the lot choice did not open");
        return *data;
    }
    ui::ListView *lots(frmMov_TrasladosLotData &w) { return child<ui::ListView>(w, "lvData"); }
};

TEST_F(TransferLotsTest, EnterOnALineListsTheLotsOfItsItemWithTheLinesOwnQuantity)
{
    auto &lines = openLines();
    EXPECT_EQ(lines.caption(), QStringLiteral("Cambio de Lotes"));
    EXPECT_EQ(server.texts(), QStringList{kLines});
    auto *list = child<ui::ListView>(lines, "lvData");
    ASSERT_EQ(list->count(), 2);
    // 1.2345 is shown rounded to two decimals as 1.23.
    const QStringList first = {"901", "A-100", "ACIDO CITRICO", "SACO 25 KG", "L-1", "1.23"};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(list->subItem(0, c), first[c]) << c;
    // 1000.5 is shown with a thousands separator and two decimals as 1,000.50.
    EXPECT_EQ(list->subItem(1, 5), QStringLiteral("1,000.50"));
    shot(lines);

    struct Case {
        int row;
        QString preset;
        QString lotStatement;
    };
    // The lot query doubles the quote in A'200; the preset keeps the full stored quantity, not the
    // rounded one shown.
    const Case cases[] = {
        {0, "1.2345", "Exec vekGetLotes @OPCION = 'K', @IDARTICULO = 'A-100'"},
        {1, "1000.5", "Exec vekGetLotes @OPCION = 'K', @IDARTICULO = 'A''200'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const size_t before = server.statements().size();
        auto &data = openLine(lines, c.row);
        EXPECT_EQ(data.caption(), QStringLiteral("Seleccione nuevo Lote"));
        // The lines stay disabled while a lot choice is open.
        EXPECT_FALSE(lines.isEnabled());
        // The choice's tag is the text of the line's first column, its IDTABLA.
        EXPECT_EQ(data.tag(), list->text(c.row));
        EXPECT_EQ(data.Cantidad()->text(), c.preset) << "the line's own quantity, not the two decimals shown";
        EXPECT_EQ(server.textsSince(before), QStringList{c.lotStatement});
        ASSERT_EQ(lots(data)->count(), 2);
        // Dates appear as day, short month name and year; a missing expiry date is an empty cell.
        const QStringList lot = {"77", "L-77", "15-ene-2025", ""};
        for (int col = 0; col < lot.size(); ++col)
            EXPECT_EQ(lots(data)->subItem(0, col), lot[col]) << col;
        EXPECT_EQ(lots(data)->subItem(1, 3), QStringLiteral("01-feb-2026"));
        shot(data);
        // cSalida closes the choice without writing, which enables the lines and reads them again.
        child<QPushButton>(data, "cSalida")->click();
        processEvents();
        EXPECT_TRUE(lines.isEnabled());
        EXPECT_EQ(server.last().text, kLines) << "the lines are read again";
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// The lot choice whose lots cannot be read shows why and closes: the lines are
// enabled again, with the keys in them.
TEST_F(TransferLotsTest, ALotChoiceWhoseLotsCannotBeReadClosesAndGivesTheLinesBack)
{
    auto &lines = openLines();
    auto *list = child<ui::ListView>(lines, "lvData");
    // The list is activated and the key goes through pressKey, so Enter follows the real keyboard
    // focus.
    ui::activate(list);
    list->setSelectedRow(1);
    // The lot reply is replaced by a failure, and its message is shown as it arrives.
    server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "K"}}).fails(QStringLiteral("Timeout expired"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Timeout expired"));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosLotData>());
    EXPECT_TRUE(lines.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &lines);
    // Keyboard focus also returns to the lines list.
    EXPECT_EQ(keyboard(), list);
}

TEST_F(TransferLotsTest, GrabarChecksTheQuantityAgainstTheLinesOwnQuantity)
{
    // Each case picks a line, may replace the preset quantity, and expects either the change
    // followed by a new reading of the lines or a refusal with nothing sent.
    struct Case {
        int line;
        QString typed; // empty: the preset stays
        bool keep;
        QString sent; // empty: refused
        QString refusal;
    };
    const QString zero = QStringLiteral("LA CANTIDAD NO PUEDE SER CERO");
    const QString more =
        QStringLiteral("LA CANTIDAD NO PUEDE SER MAYOR A LA QUE POSEE ACTUALMENTE EL ITEM SELECCIONADO");
    const Case cases[] = {
        {0, {}, true, "Exec vekSetTraslados @OPCION='H', @IDTABLA = 901,@NLOTE = 78,@CANTIDAD=1.2345", {}},
        {0, "0", false, {}, zero},
        {0, "", false, {}, zero},
        {0, "1.2346", false, {}, more},
        {0, "0.5", false, "Exec vekSetTraslados @OPCION='H', @IDTABLA = 901,@NLOTE = 78,@CANTIDAD=0.5", {}},
        {1, {}, true, "Exec vekSetTraslados @OPCION='H', @IDTABLA = 902,@NLOTE = 78,@CANTIDAD=1000.5", {}},
        {1, "1000.51", false, {}, more},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " [" << c.typed.toStdString() << "]");
        auto &lines = openLines();
        auto &data = openLine(lines, c.line);
        if (!c.keep)
            data.Cantidad()->setText(c.typed);
        // Row 1 is lot 78, so every accepted case sends @NLOTE = 78.
        lots(data)->setSelectedRow(1);
        const size_t before = server.statements().size();
        child<QPushButton>(data, "cGrabar")->click();
        processEvents();
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(server.textsSince(before).isEmpty());
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, c.refusal);
            EXPECT_EQ(box.title, QStringLiteral("ERROR"));
            EXPECT_EQ(box.icon, ui::Icon::Critical);
            EXPECT_TRUE(ui::FormRegistry::isLoaded<frmMov_TrasladosLotData>());
        } else {
            // The change is sent first, then the lines are read again.
            EXPECT_EQ(server.textsSince(before), (QStringList{c.sent, kLines}));
            EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosLotData>());
            EXPECT_TRUE(lines.isEnabled());
            // No box with this case's refusal text is left as the last one shown.
            EXPECT_TRUE(dialogs.shown().empty() || dialogs.shown().back().text != c.refusal);
        }
        // Each case opens fresh windows, so the previous ones are destroyed here.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(TransferLotsTest, ARefusedLineChangeIsShownAndTheWindowStays)
{
    // A reply whose Error column holds text counts as a refusal: it is shown as a critical ERROR,
    // the choice stays open and the lines stay disabled.
    server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "H"}})
        .row({"Error"}, {QStringLiteral("EL LOTE NO PERTENECE AL ARTICULO")});
    auto &lines = openLines();
    auto &data = openLine(lines, 0);
    lots(data)->setSelectedRow(0);
    child<QPushButton>(data, "cGrabar")->click();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL LOTE NO PERTENECE AL ARTICULO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmMov_TrasladosLotData>());
    EXPECT_FALSE(lines.isEnabled());
}

TEST_F(TransferLotsTest, WithoutASelectedRowEnterAndGrabarDoNothing)
{
    auto &lines = openLines();
    auto &data = openLine(lines, 0);
    // The choice opens with no lot selected, so Grabar sends nothing.
    ASSERT_EQ(lots(data)->selectedRow(), -1);
    size_t before = server.statements().size();
    child<QPushButton>(data, "cGrabar")->click();
    EXPECT_EQ(server.statements().size(), before);
    ui::FormRegistry::destroyAll();
    processEvents();

    // A rule with no rows replaces the earlier reply, so this transfer has no lines.
    server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "C"}})
        .rows({"IDTABLA", "IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE", "CANTIDAD"});
    auto &empty = openLines();
    before = server.statements().size();
    auto *list = child<ui::ListView>(empty, "lvData");
    list->setFocus();
    // Enter on an empty list opens nothing, sends nothing and shows no box.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosLotData>());
    EXPECT_TRUE(empty.isEnabled());
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(TransferLotsTest, ANewLotMadeOnTheWayIsListedOnReturn)
{
    // The two vekSetLotes replies are matched by Opcion: 01 answers with IdLote 79, and 02 with an
    // empty Error.
    server.on(QStringLiteral("vekSetLotes"), {{"Opcion", "01"}}).row({"Error", "IdLote"}, {QString(), 79});
    server.on(QStringLiteral("vekSetLotes"), {{"Opcion", "02"}}).row({"Error"}, {QString()});
    auto &lines = openLines();
    auto &data = openLine(lines, 1);
    // Cleared first, so the check that follows proves cAgregar sets gNewRecord itself.
    gHand.gNewRecord = false;
    child<QPushButton>(data, "cAgregar")->click();
    processEvents();
    auto *lot = ui::FormRegistry::find<frmCat_ArticulosLotesData>();
    ASSERT_TRUE(lot);
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_EQ(lot->tag(), QStringLiteral("2"));
    EXPECT_EQ(lot->IDARTICULOSRC()->text(), QStringLiteral("A'200"));
    EXPECT_EQ(lot->DescripcionSrc()->text(), QStringLiteral("ACEITE"));
    // Opened from a transfer, the lot window hides its documents button and its quantity box.
    EXPECT_FALSE(lot->btDocumentos()->isVisible());
    EXPECT_FALSE(child<QLineEdit>(*lot, "Cantidad")->isVisible());
    EXPECT_FALSE(data.isEnabled());

    // The new lot is added to the lot reply, so the reading after the save lists it.
    server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "K"}})
        .rows({"IDLOTE", "NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO"},
              {{77, "L-77", QVariant(), QVariant()}, {79, "L-NUEVO", QVariant(), QVariant()}});
    child<QLineEdit>(*lot, "NUMERO_LOTE")->setText(QStringLiteral("L-NUEVO"));
    const size_t before = server.statements().size();
    child<QPushButton>(*lot, "btActualizar")->click();
    processEvents();
    const QStringList sent = server.textsSince(before);
    // Three statements, in order: the Opcion 01 call with the number and item, a write carrying
    // the hidden quantity as 0, and a new reading of this item's lots.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], QStringLiteral("Exec vekSetLotes @Opcion='01', @Numero_Lote = 'L-NUEVO', @IdArticulo='A''200'"));
    EXPECT_TRUE(sent[1].contains(QStringLiteral("@CANTIDAD=0,"))) << "the quantity is hidden";
    EXPECT_EQ(sent[2], QStringLiteral("Exec vekGetLotes @OPCION = 'K', @IDARTICULO = 'A''200'"));
    EXPECT_TRUE(data.isEnabled());
    // Control goes back to the lot choice, not to the lines.
    EXPECT_EQ(ui::lastActiveForm(), &data);
    ASSERT_EQ(lots(data)->count(), 2);
    EXPECT_EQ(lots(data)->subItem(1, 1), QStringLiteral("L-NUEVO"));
}

// Esc walks back through the lot choice as Enter walks forward; from its
// first field, with none behind it, it goes back to the lines, as their
// legend says, and changes nothing.
TEST_F(TransferLotsTest, EscFromTheFirstFieldOfTheLotChoiceGivesTheLinesBack)
{
    auto &lines = openLines();
    auto *list = child<ui::ListView>(lines, "lvData");
    auto &data = openLine(lines, 1);
    // The test waits for the choice window to be active, so keyboard focus really is in the
    // quantity box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&data));
    ASSERT_EQ(keyboard(), data.Cantidad());
    const size_t before = server.statements().size();
    // Enter moves focus forward from the quantity to the lot list.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(keyboard(), lots(data));
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(keyboard(), data.Cantidad()) << "one field back";
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmMov_TrasladosLotData>());

    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosLotData>());
    EXPECT_TRUE(lines.isEnabled());
    EXPECT_EQ(keyboard(), list);
    // Leaving by Esc reads the lines again, just as cSalida does.
    EXPECT_EQ(server.textsSince(before), QStringList{kLines}) << "nothing changed; the lines are read again";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(TransferLotsTest, EscClosesTheLinesAndGivesTheTransferListBack)
{
    // Registers the label-only form under frmMov_TrasladosSel for this test, so Window() by that
    // name returns it.
    const WindowStandIn standIn = WindowStandIn::of<frmTrasladosSelStandIn>(QStringLiteral("frmMov_TrasladosSel"));
    ui::Form &transfers = Window(QStringLiteral("frmMov_TrasladosSel"));
    transfers.showForm();
    transfers.setEnabled(false);
    auto &lines = openLines();
    auto *list = child<ui::ListView>(lines, "lvData");
    list->setFocus();
    // Esc on the lines list closes the lines window, enables the transfer list and makes it the
    // last active form.
    QTest::keyClick(list, Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosLot>());
    EXPECT_TRUE(transfers.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &transfers);
}

} // namespace
