/*
 * Tests the lots list of an item as the item list opens it, against scripted server answers. SetUp
 * signs in and answers the lots query with three lots, and openLots then shows the item list,
 * writes the item into the lots window and disables the list before showing it. The `lot` and
 * `items` members provide the lot edit window and the item list under the names the lots window
 * asks for. The tests then cover sorting and date cells, new and change through the lot window
 * with a reload on return, immediate delete with a server refusal, and closing.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "items/Register.h"
#include "items/frmCat_ArticulosLotesCon.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The lot window until this test program links it: the controls the lots of
// an item write into.
class frmLotStandIn final : public ui::Form {
public:
    // Only the object names matter: the lots window writes the item into the two labels, the lot
    // key into idLote, and shows or hides btDocumentos, and the tests read them back by name
    // through WindowControl.
    frmLotStandIn()
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name : {"IDARTICULOSRC", "DescripcionSrc"})
            layout->addWidget(ui::named<QLabel>(name));
        layout->addWidget(ui::named<QLineEdit>("idLote"));
        layout->addWidget(ui::named<QPushButton>("btDocumentos", QStringLiteral("Documentos")));
    }
};

class frmItemListStandIn final : public ui::Form {
public:
    // The item list only needs to exist so it can be disabled, enabled and compared with the last
    // active form.
    frmItemListStandIn() { (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("Articulos"))); }
};

class LotsOfItemTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // Keys 9, 10 and 100 sort differently as text than as numbers. Lot 9 has both dates, lot
        // 10 has none and lot 100 has only the expiry date, so one list covers full, empty and
        // partial date cells.
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "A"}})
            .rows({"IDLOTE", "NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO"},
                  {{9, "L-9", QDateTime(QDate(2025, 1, 15), QTime()), QDateTime(QDate(2026, 1, 15), QTime())},
                   {10, "L-10", QVariant(), QVariant()},
                   {100, "L-100", QVariant(), QDateTime(QDate(2026, 3, 1), QTime())}});
    }
    // As the item list opens it: the item written in, the list disabled.
    frmCat_ArticulosLotesCon &openLots()
    {
        // The item list is shown before the lots window so openLots can disable it, and the
        // closing test can see it enabled again.
        itemList = &Window(QStringLiteral("frmCat_ArticulosCon"));
        itemList->showForm();
        RegisterItemWindows();
        // A reference dynamic_cast throws std::bad_cast if the name resolves to another form type,
        // so a wrong registration fails here rather than later.
        auto &w = dynamic_cast<frmCat_ArticulosLotesCon &>(Window(QStringLiteral("frmCat_ArticulosLotesCon")));
        // Written before showForm because the load reads it: the first test expects
        // @IDARTICULO='A-100' in the query.
        w.IDArticulo()->setText(QStringLiteral("A-100"));
        w.Descripcion()->setText(QStringLiteral("A-100 - ACIDO CITRICO"));
        itemList->setEnabled(false);
        w.showForm();
        return w;
    }
    // Returns null while no lot window is open, which the empty-list test relies on after change
    // and delete.
    ui::Form *lotWindow() { return FindOpenWindow(QStringLiteral("frmCat_ArticulosLotesData")); }
    void click(frmCat_ArticulosLotesCon &w, const char *button) { child<QPushButton>(w, button)->click(); }

    WindowStandIn lot = WindowStandIn::of<frmLotStandIn>(QStringLiteral("frmCat_ArticulosLotesData"));
    WindowStandIn items = WindowStandIn::of<frmItemListStandIn>(QStringLiteral("frmCat_ArticulosCon"));
    ui::Form *itemList = nullptr;
};

TEST_F(LotsOfItemTest, ListsTheItemsLotsSortedByKeyAsText)
{
    frmCat_ArticulosLotesCon &w = openLots();
    EXPECT_EQ(w.caption(), QStringLiteral("Lotes"));
    // 'A-100' is the key openLots wrote before showing the window.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetLotes @IDARTICULO='A-100', @OPCION='A'"));
    ui::ListView *list = w.lvData();
    ASSERT_EQ(list->count(), 3);
    QStringList keys;
    for (int r = 0; r < list->count(); ++r)
        keys << list->text(r);
    // With text order "10" < "100" < "9", row 0 is lot 10 and row 2 is lot 9.
    EXPECT_EQ(keys, (QStringList{"10", "100", "9"}));
    // Row 2 is lot 9, the only lot with both dates, shown as day, abbreviated month and year.
    EXPECT_EQ(list->subItem(2, 2), QStringLiteral("15-ene-2025"));
    EXPECT_EQ(list->subItem(2, 3), QStringLiteral("15-ene-2026"));
    EXPECT_EQ(list->subItem(0, 2), QString()) << "a lot without dates shows empty cells";
}

TEST_F(LotsOfItemTest, NewAndChangeOpenTheLotWindowWithTheItemAndItsReturnReadsTheLotsAgain)
{
    frmCat_ArticulosLotesCon &w = openLots();
    click(w, "cNuevo");
    ui::Form *data = lotWindow();
    ASSERT_TRUE(data);
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_EQ(WindowControl<QLabel>(*data, QStringLiteral("IDARTICULOSRC")).text(), QStringLiteral("A-100"));
    EXPECT_EQ(WindowControl<QLabel>(*data, QStringLiteral("DescripcionSrc")).text(),
              QStringLiteral("A-100 - ACIDO CITRICO"));
    EXPECT_TRUE(WindowControl<QPushButton>(*data, QStringLiteral("btDocumentos")).isHidden());
    // An empty tag is what sends control back to the lots window rather than to some other caller.
    EXPECT_EQ(data->tag(), QString()) << "the lot window comes back here";
    EXPECT_FALSE(w.isEnabled());
    // Counted before the close so the reactivation below must add exactly one read.
    const size_t reads = server.calls(QStringLiteral("vekGetLotes")).size();
    data->unload();
    processEvents();

    // The lot window gives control back as it closes; the list is read again.
    w.setEnabled(true);
    ui::activate(&w);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetLotes")).size(), reads + 1);

    // Row 2 is lot 9, so the change must hand idLote "9" over, and btDocumentos shows only in a
    // change.
    w.lvData()->setSelectedRow(2);
    click(w, "cModificar");
    data = lotWindow();
    ASSERT_TRUE(data);
    EXPECT_FALSE(gHand.gNewRecord);
    EXPECT_EQ(WindowControl<QLineEdit>(*data, QStringLiteral("idLote")).text(), QStringLiteral("9"));
    EXPECT_FALSE(WindowControl<QPushButton>(*data, QStringLiteral("btDocumentos")).isHidden());
}

TEST_F(LotsOfItemTest, DeleteRunsAtOnceAndReloadsOrShowsTheRefusal)
{
    frmCat_ArticulosLotesCon &w = openLots();
    // Row 1 is lot 100, matching @IDLOTE = 100 in the expected delete.
    w.lvData()->setSelectedRow(1);
    // The two rows answer the two deletes in turn: first a refusal with 547, then success with 0.
    server.on(QStringLiteral("vekSetLotes"), {{"OPCION", "E"}})
        .row({"ERRNUM", "ERRDESC"}, {547, "EL LOTE TIENE MOVIMIENTOS"})
        .row({"ERRNUM", "ERRDESC"}, {0, ""});
    size_t reads = server.calls(QStringLiteral("vekGetLotes")).size();
    click(w, "cEliminar");
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekSetLotes @IDLOTE = 100,@OPCION = 'E'"));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL LOTE TIENE MOVIMIENTOS"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    // The refusal leaves the list as it was, with no reload.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetLotes")).size(), reads);

    click(w, "cEliminar");
    EXPECT_EQ(server.calls(QStringLiteral("vekGetLotes")).size(), reads + 1);
    // The one box is the refusal from the first click, so the successful delete asked nothing and
    // reported nothing.
    EXPECT_TRUE(dialogs.shown().size() == 1) << "no question, no message";
}

TEST_F(LotsOfItemTest, AnEmptyListStillOffersNewAndClosingEnablesTheItemList)
{
    server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "A"}})
        .rows({"IDLOTE", "NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO"}, {});
    frmCat_ArticulosLotesCon &w = openLots();
    // Change and delete with no row selected must send no statement at all.
    const size_t before = server.statements().size();
    click(w, "cModificar");
    click(w, "cEliminar");
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_FALSE(lotWindow());
    click(w, "cNuevo");
    ASSERT_TRUE(lotWindow());
    lotWindow()->unload();
    w.setEnabled(true);

    click(w, "cSalida");
    EXPECT_TRUE(itemList->isEnabled());
    // Closing enables the item list without activating it.
    EXPECT_NE(ui::lastActiveForm(), itemList) << "the item list is enabled, not focused";
}

} // namespace
