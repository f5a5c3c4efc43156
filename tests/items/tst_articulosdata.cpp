// The item edit window: its read and save statements, the option pairs, the
// checks of a save, the detail text, the callers it serves, the code and
// family boxes, and the family and subfamily chooser of a new code.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "ItemTest.h"
#include "items/ItemForms.h"
#include "items/frmCat_ArticulosData.h"
#include "items/frmCat_ArticulosPresentacionesData.h"
#include "items/frmCat_ArticulosSFam.h"
#include "lookups/frmCon_SubFamilias.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Teclas.h"

using namespace qinv;
using namespace qinv::test;

namespace {

using ItemWindow = frmCat_ArticulosData;

// Column names of the stubbed item row, in the same order as the values of itemA1, 21 of each.
// StoredValuesSelectTheirButtons finds a column's position here by name to swap one value.
const QStringList itemColumnsArticulosdata{
    "DESCRIPCION", "Descripcion2",      "IDFAMILIA",       "IDSUBFAMILIA", "ADICIONAL1", "ADICIONAL2",
    "EAN",         "MANEJA_INVENTARIO", "TIPO_INVENTARIO", "VENDIBLE",     "ESTADO",     "NEGATIVOS",
    "REGULA",      "Descontinuado",     "VTienda",         "TipoLV",       "TipoLVN",    "IdUsuario_Crea",
    "Fecha_Crea",  "IdUsuario_Modi",    "Fecha_Modi"};

// The row the stubbed server returns when item A1 is read; value i belongs to column i of
// itemColumnsArticulosdata.
QVariantList itemA1()
{
    // The quotes in the description come back doubled in changeA1. Null Descripcion2 and
    // ADICIONAL2 are sent as ''. A null modifying user and date show as N/A. TipoLV "X" is not
    // among the stubbed list types C and R, so it exercises the kept key, and "ESPECIAL" is the
    // name shown for it.
    return {"LECHE 'ENTERA'",
            QVariant(),
            "012",
            "3",
            "AD1",
            QVariant(),
            "740",
            "N",
            "U",
            "S",
            "I",
            1,
            "S",
            "S",
            "N",
            "X",
            "ESPECIAL",
            "ana",
            QDateTime(QDate(2025, 6, 5), QTime(14, 7, 9)),
            QVariant(),
            QVariant()};
}

// Expected statement texts are compared whole, so spacing, quoting and the case of names and
// options must match exactly.
const QString readA1 = QStringLiteral("EXEC VekGetArticulos @OPCION='C', @IDARTICULO='A1'");
const QString listTypes = QStringLiteral("Exec vekGetArticulos @Opcion='49'");
// The family box holds "012", yet the look-up sends it unquoted as 12. The subfamily look-up below
// does the same for the pair 12 and 3.
const QString familyLookUp = QStringLiteral("EXEC vekGetFamilias @OPCION = 'D', @IDFAMILIA=12");
const QString subFamilyLookUp = QStringLiteral("EXEC vekGetFamilias @OPCION = 'E', @IDFAMILIA=12, @IDSUBFAMILIA=3");
// Golden save of a change: quotes inside values are doubled, null columns go as '', NEGATIVOS is
// unquoted, the user is U1 and OPCION 'M' marks a change. The parameter order is not the column
// order of the read row.
const QString changeA1 = QStringLiteral(
    "EXEC vekSetArticulos @IDARTICULO='A1',@DESCRIPCION='LECHE ''ENTERA''',@DESCRIPCION2='',@IDFAMILIA='012',"
    "@IDSUBFAMILIA='3',@MANEJA_INVENTARIO='N',@TIPO_INVENTARIO='U',@VENDIBLE='S',@ESTADO='I',@REGULA='S',"
    "@Descontinuado='S',@VTienda='N',@ADICIONAL1='AD1',@ADICIONAL2='',@EAN='740',@USUARIO='U1',@NEGATIVOS=1,"
    "@TipoLV='X',@OPCION='M'");

// Each test runs against the scripted server and dialog queue. Tests that loop over cases destroy
// all forms, clear the server and call SetUp again between cases, so each case starts as a fresh
// test.
class ArticulosDataTest : public ItemTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; the rules below are added on top of it.
        ItemTest::SetUp();
        // Under the code structure "3", the tests below show that a code's digit prefix becomes
        // the family, and that the inventory type starts on its second button.
        gSys.gStrucAP = QStringLiteral("3");
        // Rows are name then key: index 0 is CONTADO with key C, and index 1 is CREDITO with key
        // R. The new-item test picks index 1 and expects @TipoLV='R'.
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "49"}})
            .rows({"TipoLVN", "TipoLV"}, {{"CONTADO", "C"}, {"CREDITO", "R"}});
        // The family rules without ids return no rows.
        // UnknownFamilyAndSubfamilyAreEmptiedAndSentEmpty relies on this: family 77 finds nothing.
        server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "D"}}).rows({"DESCRIPCION"});
        server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "D"}, {"IDFAMILIA", "12"}})
            .row({"DESCRIPCION"}, {"LACTEOS"});
        server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "E"}}).rows({"DESCRIPCION"});
        server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "E"}, {"IDFAMILIA", "12"}, {"IDSUBFAMILIA", "3"}})
            .row({"DESCRIPCION"}, {"LECHES"});
        // Reading item A1 returns the itemA1 row. StoredValuesSelectTheirButtons and
        // ItemOrDetailGoneClosesAndServesTheCaller register this rule again with other rows.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C"}, {"IDARTICULO", "A1"}})
            .row(itemColumnsArticulosdata, itemA1());
        // The detail read returns one line, "LINEA 1", which the detail tests expect to find in
        // the box.
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "30"}, {"IdArticulo", "A1"}})
            .row({"Detalle"}, {"LINEA 1"});
        // Every item save answers ERRNUM 0, which is accepted. The detail write (Opcion 02)
        // answers with no rows. Tests override these with narrower rules: a refusal with ERRNUM 7,
        // or a failing detail.
        server.on(QStringLiteral("vekSetArticulos")).row({"ERRNUM", "ERRDESC"}, {0, ""});
        server.on(QStringLiteral("vekSetArticulos"), {{"Opcion", "02"}}).rows(QStringList{});
    }

    // As an opener hands the window over: mode and caller first, then the code.
    ItemWindow &openItem(QWidget *caller, bool newRecord, const QString &code = {})
    {
        // Mode and caller are global and are set before the form is fetched and shown, so the
        // window sees them when it opens.
        gHand.gNewRecord = newRecord;
        gHand.gArticuloDataCaller = caller;
        // The code is written before showForm, so a change reads the item under that code.
        auto &w = ui::form<ItemWindow>();
        if (!code.isEmpty())
            w.IDArticulo()->setText(code);
        // The caller is disabled as an opener would disable it. Later tests check that closing the
        // item window enables it again.
        if (caller)
            caller->setEnabled(false);
        w.showForm();
        return w;
    }

    // A Peer named after the item list form, so the window treats it as that kind of caller.
    Peer &itemList() { return open<ItemListFixture>(); }

    ItemWindow &openChange(QWidget *caller = nullptr)
    {
        // With no caller given, a change is opened from the item list.
        return openItem(caller ? caller : &itemList(), false, QStringLiteral("A1"));
    }

    // A new item filled as a user would, ready to be saved.
    ItemWindow &openNewFilled(QWidget *caller = nullptr)
    {
        auto &w = openItem(caller ? caller : &itemList(), true);
        // The quote in the code checks quote doubling in every statement that carries the code.
        // Family 012 and subfamily 3 match the stubbed look-ups.
        w.IDArticulo()->setText(QStringLiteral("012'AB"));
        w.Descripcion()->setText(QStringLiteral("QUESO"));
        w.IdFamilia()->setText(QStringLiteral("012"));
        w.IdSubFamilia()->setText(QStringLiteral("3"));
        return w;
    }

    // These helpers find child widgets by object name.
    static QLineEdit *box(QWidget &w, const char *name) { return child<QLineEdit>(w, name); }
    static OptionPair *pair(QWidget &w, const char *name) { return child<OptionPair>(w, name); }
    static QPlainTextEdit *detalle(QWidget &w) { return child<QPlainTextEdit>(w, "Detalle"); }
    static QTabWidget *tabs(QWidget &w) { return child<QTabWidget>(w, "SSTab1"); }

    class ItemListFixture final : public Peer {
    public:
        ItemListFixture() : Peer("frmCat_ArticulosCon") {}
    };
};

// --- Reading and saving ----------------------------------------------------

TEST_F(ArticulosDataTest, ChangeReadsTheItemOnceAndSavesTheGoldenStatement)
{
    auto &w = openChange();
    EXPECT_EQ(w.caption(), QStringLiteral("Articulos"));
    // Opening a change sends exactly four statements, in this order: list types, the item, then
    // the family and subfamily names.
    EXPECT_EQ(server.texts(), (QStringList{listTypes, readA1, familyLookUp, subFamilyLookUp}));
    EXPECT_FALSE(w.IDArticulo()->isEnabled());
    EXPECT_EQ(box(w, "Descripcion2")->text(), QString());
    EXPECT_EQ(box(w, "FAMILIANOMBRE")->text(), QStringLiteral("LACTEOS"));
    EXPECT_EQ(box(w, "SUBFAMILIANOMBRE")->text(), QStringLiteral("LECHES"));
    // The look-up sent 12, but the box keeps the read text 012, and the save sends '012'.
    EXPECT_EQ(w.IdFamilia()->text(), QStringLiteral("012")) << "the key keeps its text";
    EXPECT_EQ(KeptKey(child<ui::KeyCombo>(w, "TipoLV")), QStringLiteral("X")) << "a key not among the rows is kept";
    EXPECT_EQ(child<QLabel>(w, "IdUsuarioCrea")->text(), QStringLiteral("ana"));
    // The creation date shows as day-month name-year with a 12-hour clock: 2025-06-05 14:07:09
    // shows as 05-jun-2025 02:07:09 PM.
    EXPECT_EQ(child<QLabel>(w, "FechaCrea")->text(), QStringLiteral("05-jun-2025 02:07:09 PM"));
    EXPECT_EQ(child<QLabel>(w, "IdUsuarioModifica")->text(), QStringLiteral("N/A"));
    EXPECT_EQ(child<QLabel>(w, "FechaModifica")->text(), QStringLiteral("N/A"));

    // A pick list closing activates the window again: nothing is read again.
    ui::activate(&open<GridFixture>());
    ui::activate(&w);
    EXPECT_EQ(server.statements().size(), 4u);

    // The count taken before the save limits the check to what the save sends.
    const size_t before = server.statements().size();
    click(w, "btActualizar");
    // A save looks up both names again before sending the item.
    EXPECT_EQ(server.textsSince(before), (QStringList{familyLookUp, subFamilyLookUp, changeA1}));
    const Box info = dialogs.takeOne();
    EXPECT_EQ(info.text, QStringLiteral("ARTICULO MODIFICADO EXITOSAMENTE"));
    EXPECT_EQ(info.title, QStringLiteral("INFO"));
    // Processing events lets the close that follows the info box take place.
    processEvents();
    EXPECT_EQ(find<ItemWindow>(), nullptr);
}

TEST_F(ArticulosDataTest, AListTypeNotAmongTheRowsShowsItsReadNameAsAChoice)
{
    auto &w = openChange();
    auto *tipoLV = child<ui::KeyCombo>(w, "TipoLV");
    // The combo has no row for key X, so no index is current, yet it still shows the name read
    // with the item.
    EXPECT_EQ(tipoLV->currentIndex(), -1);
    EXPECT_TRUE(showsAsChosen(tipoLV, QStringLiteral("ESPECIAL"))) << "not the grey of nothing chosen";
}

TEST_F(ArticulosDataTest, NewItemIsSavedWithClearedOptionsAndTheChosenListType)
{
    auto &w = openNewFilled();
    // Opening a new item sends only the list-types read.
    EXPECT_EQ(server.texts(), QStringList{listTypes}) << "a new item is not read";
    EXPECT_TRUE(w.IDArticulo()->isEnabled());
    box(w, "Descripcion2")->setText(QStringLiteral("queso fresco"));
    box(w, "Adicional1")->setText(QStringLiteral("AD'1"));
    auto *tipoLV = child<ui::KeyCombo>(w, "TipoLV");
    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the window
    // reacts to activation as a user's choice.
    tipoLV->setCurrentIndex(1);
    emit tipoLV->activated(1);
    // Two No answers are queued, one each for the "another item?" and "presentations?" questions,
    // in that order.
    dialogs.answer(ui::Answer::No).answer(ui::Answer::No);
    click(w, "btActualizar");
    // Untouched option pairs send their cleared values: S, P, S, A, N, N, S and NEGATIVOS 0.
    // OPCION 'N' marks a new item, and the quotes in the code and in Adicional1 are doubled.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).back().text,
              QStringLiteral("EXEC vekSetArticulos @IDARTICULO='012''AB',@DESCRIPCION='QUESO',"
                             "@DESCRIPCION2='queso fresco',@IDFAMILIA='012',@IDSUBFAMILIA='3',"
                             "@MANEJA_INVENTARIO='S',@TIPO_INVENTARIO='P',@VENDIBLE='S',@ESTADO='A',@REGULA='N',"
                             "@Descontinuado='N',@VTienda='S',@ADICIONAL1='AD''1',@ADICIONAL2='',@EAN='',"
                             "@USUARIO='U1',@NEGATIVOS=0,@TipoLV='R',@OPCION='N'"));
    const std::vector<Box> &boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("ARTICULO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO ARTICULO?"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("INGRESAR?"));
    EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(boxes[1].text, QStringLiteral("DESEA INGRESAR PRESENTACIONES?"));
    EXPECT_EQ(boxes[1].title, QStringLiteral("Presentaciones?"));
}

TEST_F(ArticulosDataTest, UnknownFamilyAndSubfamilyAreEmptiedAndSentEmpty)
{
    auto &w = openNewFilled();
    // Family 77 has no stubbed name, so its look-up returns no rows.
    w.IdFamilia()->setText(QStringLiteral("77"));
    dialogs.answer(ui::Answer::No).answer(ui::Answer::No);
    click(w, "btActualizar");
    dialogs.shown();
    // Call [0] is the family look-up and [1] the subfamily look-up. The emptied family goes out as
    // 0 while the subfamily keeps 3.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetFamilias"))[1].text,
              QStringLiteral("EXEC vekGetFamilias @OPCION = 'E', @IDFAMILIA=0, @IDSUBFAMILIA=3"))
        << "the emptied family is read as 0";
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetArticulos"))
                    .back()
                    .text.contains(QStringLiteral("@IDFAMILIA='',@IDSUBFAMILIA='',")));
}

// Each case reads A1 with one column changed and checks which button of that column's pair is
// selected. A value that matches no button leaves the pair as it stands when cleared. For example,
// NEGATIVOS 1 selects button 0, while "0" and 5 both select button 1.
TEST_F(ArticulosDataTest, StoredValuesSelectTheirButtons)
{
    struct Case {
        const char *column;
        QVariant value;
        const char *pairName;
        int selected;
    };
    const Case cases[] = {
        {"MANEJA_INVENTARIO", "N", "oInventario", 1},
        {"MANEJA_INVENTARIO", "s", "oInventario", 0}, // no match: as cleared
        {"TIPO_INVENTARIO", "x", "oTipo", 1},         // cleared "Por Peso" where codes begin with the family
        {"ESTADO", "I", "oEstado", 1},
        {"NEGATIVOS", 1, "oNegativos", 0},
        {"NEGATIVOS", "0", "oNegativos", 1},
        {"NEGATIVOS", 5, "oNegativos", 1},
        {"REGULA", "S", "oRegula", 1},
        {"Descontinuado", QVariant(), "oDescontinuado", 0},
        {"Descontinuado", "X", "oDescontinuado", 1},
        {"VTienda", QVariant(), "oVTienda", 1},
        {"VTienda", "s", "oVTienda", 0},
    };
    for (const Case &c : cases) {
        QVariantList row = itemA1();
        row[itemColumnsArticulosdata.indexOf(QLatin1String(c.column))] = c.value;
        // The new read rule gives this case's row when the window reads A1.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C"}, {"IDARTICULO", "A1"}}).row(itemColumnsArticulosdata, row);
        auto &w = openChange();
        const std::string at = std::string(c.column) + "=" + c.value.toString().toStdString();
        EXPECT_EQ(pair(w, c.pairName)->selected(), c.selected) << at;
        // Teardown between cases: destroy every form, run pending events, clear the server and run
        // SetUp again.
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

// Each case spoils one field of an otherwise valid new item. It expects that check's message and
// title, no item save, and the window still open. The last case spoils both the description and
// the status and expects the description's message, so the checks run in the order listed.
TEST_F(ArticulosDataTest, ChecksStopTheSaveInTheirOrder)
{
    struct Case {
        const char *name;
        std::function<void(ItemWindow &)> spoil;
        const char *message;
        const char *title;
    };
    // Selecting -1 leaves no button of the pair chosen.
    auto unselect = [](const char *name) { return [name](ItemWindow &w) { pair(w, name)->select(-1); }; };
    const Case cases[] = {
        {"blank code", [](ItemWindow &w) { w.IDArticulo()->setText(QStringLiteral("  ")); },
         "DEBE INGREAR UN CODIGO VALIDO", "ERROR"},
        {"blank description", [](ItemWindow &w) { w.Descripcion()->setText(QStringLiteral(" ")); },
         "DEBE INGREAR UNA DESCRIPCION VALIDA", "ERROR"},
        {"stock", unselect("oInventario"), "DEBE SELECCIONAR SI MANEJA INVENTARIO", "ERROR"},
        {"inventory type", unselect("oTipo"), "DEBE SELECCIONAR TIPO DE INVENTARIO", "ERROR"},
        {"for sale", unselect("oVendible"), "DEBE SELECCIONAR SI ESTA A LA VENTA O NO", "ERROR"},
        {"status", unselect("oEstado"), "DEBE SELECCIONAR UN ESTADO/ESTATUS", "ERROR"},
        {"controlled", unselect("oRegula"), "DEBE SELECCIONAR SI LA VENTA ES REGULARIZADA", "ERROR"},
        {"discontinued", unselect("oDescontinuado"), "Debe seleccionar si el producto esta descontinuado", "Error"},
        {"shops", unselect("oVTienda"), "Debe seleccionar si se vende en tienda mostrador", "Error"},
        {"the first failing wins",
         [](ItemWindow &w) {
             w.Descripcion()->clear();
             pair(w, "oEstado")->select(-1);
         },
         "DEBE INGREAR UNA DESCRIPCION VALIDA", "ERROR"},
    };
    for (const Case &c : cases) {
        auto &w = openNewFilled();
        c.spoil(w);
        click(w, "btActualizar");
        const Box shown = dialogs.takeOne();
        EXPECT_EQ(shown.text, QLatin1String(c.message)) << c.name;
        EXPECT_EQ(shown.title, QLatin1String(c.title)) << c.name;
        EXPECT_TRUE(server.calls(QStringLiteral("vekSetArticulos")).empty()) << c.name;
        EXPECT_TRUE(w.isVisible()) << c.name;
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

TEST_F(ArticulosDataTest, RefusalKeepsTheWindowAndWritesNoDetail)
{
    // ERRNUM 7 is a refusal, and ERRDESC becomes the text of the error box.
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "M"}}).row({"ERRNUM", "ERRDESC"}, {7, "CODIGO USADO"});
    auto &w = openChange();
    // Index 2 is the detail tab. Showing it reads the detail, so the changed text would be written
    // after an accepted save.
    tabs(w)->setCurrentIndex(2);
    detalle(w)->setPlainText(QStringLiteral("OTRO TEXTO"));
    click(w, "btActualizar");
    const Box shown = dialogs.takeOne();
    EXPECT_EQ(shown.text, QStringLiteral("CODIGO USADO"));
    EXPECT_EQ(shown.title, QStringLiteral("ERROR"));
    EXPECT_TRUE(w.isVisible());
    // Here no detail write follows the refused item, even though the detail text changed.
    for (const Statement &s : server.calls(QStringLiteral("vekSetArticulos")))
        EXPECT_NE(s.param(QStringLiteral("Opcion")), QStringLiteral("02")) << "no detail for a refused item";
}

// A failed detail write after an accepted item shows its error first, then the usual success
// boxes. The window still closes, the grid is enabled and its row updated, and the item itself is
// sent once.
TEST_F(ArticulosDataTest, AFailedDetailAfterAnAcceptedItemIsShownAndTheSaveGoesOnAsASuccess)
{
    struct Case {
        const char *name;
        bool newItem;
        QStringList boxes; // after the detail's failure
    };
    const Case cases[] = {
        {"new item",
         true,
         {"ARTICULO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO ARTICULO?", "DESEA INGRESAR PRESENTACIONES?"}},
        {"change", false, {"ARTICULO MODIFICADO EXITOSAMENTE"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The detail write fails with this text, while the item save keeps the accepted answer
        // from SetUp.
        server.on(QStringLiteral("vekSetArticulos"), {{"Opcion", "02"}}).fails(QStringLiteral("DETALLE BLOQUEADO"));
        auto &grid = open<GridFixture>();
        grid.lvArticulos->addItem(QStringLiteral("A1"));
        grid.lvArticulos->setSelectedRow(0);
        auto &w = c.newItem ? openNewFilled(&grid) : openChange(&grid);
        w.Descripcion()->setText(QStringLiteral("QUESO"));
        tabs(w)->setCurrentIndex(2);
        detalle(w)->setPlainText(QStringLiteral("NOTA"));
        // For a new item: Ok for the detail's error, then No to another item and No to
        // presentations. A change needs no answers.
        if (c.newItem)
            dialogs.answer(ui::Answer::Ok).answer(ui::Answer::No).answer(ui::Answer::No);
        const size_t first = dialogs.shown().size();
        click(w, "btActualizar");
        processEvents();

        // Only the boxes shown by this save are kept.
        const std::vector<Box> boxes(dialogs.shown().begin() + qsizetype(first), dialogs.shown().end());
        ASSERT_EQ(boxes.size(), size_t(1 + c.boxes.size()));
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("DETALLE BLOQUEADO"))) << boxes[0].text.toStdString();
        EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(boxes[size_t(i + 1)].text, c.boxes[i]);
        EXPECT_EQ(find<ItemWindow>(), nullptr) << "the window ends as after a success";
        EXPECT_TRUE(grid.isEnabled());
        // Row 0 already holds A1. A new item is added as row 1, while a change updates the
        // selected row 0.
        EXPECT_EQ(grid.lvArticulos->subItem(c.newItem ? 1 : 0, 1), QStringLiteral("QUESO"));
        int saves = 0;
        for (const Statement &s : server.calls(QStringLiteral("vekSetArticulos")))
            saves += s.param(QStringLiteral("OPCION")) == (c.newItem ? QStringLiteral("N") : QStringLiteral("M"));
        EXPECT_EQ(saves, 1) << "the item is sent once";
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

// The detail is read when its tab is first shown, and only once. It is written after the item only
// when its text changed. A case with text nullptr leaves the box as read.
TEST_F(ArticulosDataTest, DetailIsReadOnItsTabAndWrittenOnlyWhenChangedAfterTheItem)
{
    const QString detailRead = QStringLiteral("Exec vekGetArticulos @Opcion='30', @IdArticulo='A1'");
    struct Case {
        const char *name;
        bool open;
        const char *text; // nullptr: untouched
        bool written;
    };
    for (const Case c : {Case{"never opened", false, nullptr, false}, Case{"opened, unchanged", true, nullptr, false},
                         Case{"changed", true, "LINEA 1\nLINEA 'DOS'", true}}) {
        auto &w = openChange();
        const size_t before = server.statements().size();
        if (c.open) {
            tabs(w)->setCurrentIndex(2);
            // Showing the tab sends exactly the detail read.
            EXPECT_EQ(server.textsSince(before), QStringList{detailRead}) << c.name;
            EXPECT_EQ(detalle(w)->toPlainText(), QStringLiteral("LINEA 1")) << c.name;
            tabs(w)->setCurrentIndex(0);
            tabs(w)->setCurrentIndex(2);
            // Leaving the tab and coming back does not read the detail again.
            EXPECT_EQ(server.statements().size(), before + 1) << c.name << ": read once";
        }
        if (c.text)
            detalle(w)->setPlainText(QLatin1String(c.text));
        const size_t atSave = server.statements().size();
        click(w, "btActualizar");
        dialogs.takeOne();
        QStringList expected{familyLookUp, subFamilyLookUp, changeA1};
        // A written detail follows the item save. The line break is sent inside the quotes, and
        // the quotes in the text are doubled.
        if (c.written)
            expected << QStringLiteral("Exec vekSetArticulos @Opcion='02', @IdArticulo='A1', @Usuario='U1', "
                                       "@Detalle='LINEA 1\nLINEA ''DOS'''");
        EXPECT_EQ(server.textsSince(atSave), expected) << c.name;
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

TEST_F(ArticulosDataTest, AnotherItemStartsClearedKeepingSearchTextAndListType)
{
    auto &w = openNewFilled();
    box(w, "Descripcion2")->setText(QStringLiteral("buscar"));
    auto *tipoLV = child<ui::KeyCombo>(w, "TipoLV");
    tipoLV->setCurrentIndex(0);
    // Index 0 is CONTADO, which must survive the clearing for the next item.
    emit tipoLV->activated(0);
    tabs(w)->setCurrentIndex(2);
    detalle(w)->setPlainText(QStringLiteral("NOTA"));
    pair(w, "oEstado")->select(1);
    // Yes to "another item?" is the only answer, and the test takes a single box from this save.
    dialogs.answer(ui::Answer::Yes);
    click(w, "btActualizar");
    dialogs.takeOne();
    // The detail of this item is written before the window clears.
    EXPECT_TRUE(server.texts().contains(
        QStringLiteral("Exec vekSetArticulos @Opcion='02', @IdArticulo='012''AB', @Usuario='U1', @Detalle='NOTA'")));
    EXPECT_TRUE(w.isVisible());
    // After Yes the window stays open with the code and family boxes cleared. Descripcion2 and the
    // list type keep their values, oEstado returns to button 0, the first tab comes to the front
    // and the code box takes focus.
    EXPECT_EQ(w.IDArticulo()->text(), QString());
    EXPECT_EQ(w.IdFamilia()->text(), QString());
    EXPECT_EQ(box(w, "Descripcion2")->text(), QStringLiteral("buscar"));
    EXPECT_EQ(tipoLV->currentText(), QStringLiteral("CONTADO"));
    EXPECT_EQ(detalle(w)->toPlainText(), QString()) << "the last item's detail does not follow";
    EXPECT_EQ(pair(w, "oEstado")->selected(), 0);
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
    EXPECT_EQ(w.focusWidget(), w.IDArticulo());

    // The next item is saved without the detail of the last one.
    w.IDArticulo()->setText(QStringLiteral("B2"));
    w.Descripcion()->setText(QStringLiteral("OTRO"));
    const size_t before = server.statements().size();
    dialogs.answer(ui::Answer::Yes);
    click(w, "btActualizar");
    dialogs.takeOne();
    // The cleared detail was not touched, so no statement of the second save writes one.
    for (const QString &sent : server.textsSince(before))
        EXPECT_FALSE(sent.contains(QStringLiteral("@Opcion='02'"))) << sent.toStdString();
}

// --- The callers ------------------------------------------------------------

TEST_F(ArticulosDataTest, NewItemServesEachKindOfCaller)
{
    // The same save is checked against four kinds of caller. Grid and generator get fixtures whose
    // side effects can be checked; the others are plain Peers with the form's name.
    for (const char *name : {"frmCat_ArticulosCon", "frmCat_ArticulosGrid", "frmAdm_Generador", "frmMov_ArtCon"}) {
        // With structure "1" none of these callers gets the presentations question, so one No
        // answer is enough.
        gSys.gStrucAP = QStringLiteral("1");
        Peer *caller = nullptr;
        if (QLatin1String(name) == QLatin1String("frmCat_ArticulosGrid"))
            caller = &open<GridFixture>();
        else if (QLatin1String(name) == QLatin1String("frmAdm_Generador"))
            caller = &open<GeneratorFixture>();
        else
            caller = new Peer(name);
        caller->show();
        auto &w = openNewFilled(caller);
        dialogs.answer(ui::Answer::No);
        click(w, "btActualizar");
        EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("INGRESAR?")) << name << ": no presentations question";
        processEvents();
        EXPECT_EQ(find<ItemWindow>(), nullptr) << name;
        EXPECT_TRUE(caller->isEnabled()) << name;
        // After the window closes, the caller is enabled and is the last active form again.
        EXPECT_EQ(ui::lastActiveForm(), caller) << name;
        // A grid caller gains a row for the new item: column 0 holds the code and column 1 the
        // description.
        if (auto *grid = find<GridFixture>()) {
            ASSERT_EQ(grid->lvArticulos->count(), 1) << name;
            EXPECT_EQ(grid->lvArticulos->text(0), QStringLiteral("012'AB"));
            EXPECT_EQ(grid->lvArticulos->subItem(0, 1), QStringLiteral("QUESO"));
        }
        if (auto *generator = find<GeneratorFixture>()) {
            // The generator fixture records each code it receives.
            EXPECT_EQ(generator->saved, QStringList{"012'AB"}) << "the code in its label, then SaveArticulo";
        }
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

TEST_F(ArticulosDataTest, GridRowTakesTheDescriptionOnlyAfterAnAcceptedChange)
{
    // The grid row keeps its old description when the change is left with btRegresar, and takes
    // the new one only after an accepted save.
    for (const bool save : {false, true}) {
        auto &grid = open<GridFixture>();
        grid.lvArticulos->addItem(QStringLiteral("A1"));
        grid.lvArticulos->setSubItem(0, 1, QStringLiteral("VIEJA"));
        grid.lvArticulos->setSelectedRow(0);
        auto &w = openChange(&grid);
        w.Descripcion()->setText(QStringLiteral("NUEVA"));
        if (save) {
            click(w, "btActualizar");
            dialogs.takeOne();
        } else {
            click(w, "btRegresar");
        }
        processEvents();
        EXPECT_EQ(grid.lvArticulos->subItem(0, 1), save ? QStringLiteral("NUEVA") : QStringLiteral("VIEJA"))
            << "saved " << save;
        EXPECT_TRUE(grid.isEnabled());
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

TEST_F(ArticulosDataTest, PresentationsQuestionHandsTheCallerOnToThePresentationWindow)
{
    // Stubs for the reads the presentation window makes when it opens.
    server.on(QStringLiteral("vekGetPaises")).rows({"Nombre", "IdPais"});
    server.onText(QStringLiteral("Select Valor From Parametros Where Parametro='MaxD'")).rows({"Valor"});
    auto &list = itemList();
    auto &w = openNewFilled(&list);
    // No to another item, then Yes to presentations.
    dialogs.answer(ui::Answer::No).answer(ui::Answer::Yes);
    click(w, "btActualizar");
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("DESEA INGRESAR PRESENTACIONES?"));
    processEvents();
    EXPECT_EQ(find<ItemWindow>(), nullptr) << "the item window closes";
    auto *presentation = find<frmCat_ArticulosPresentacionesData>();
    ASSERT_NE(presentation, nullptr);
    // The presentation window receives the new code and description. It is also handed the item
    // list as its caller and the new-record flag.
    EXPECT_EQ(presentation->IDARTICULOSRC()->text(), QStringLiteral("012'AB"));
    EXPECT_EQ(presentation->DescripcionSrc()->text(), QStringLiteral("QUESO"));
    EXPECT_EQ(gHand.gPresentacionDataCaller.data(), &list);
    EXPECT_TRUE(gHand.gNewRecord);
    // The list stays disabled while the presentation window is open, and is enabled again when
    // that window's btRegresar closes it.
    EXPECT_FALSE(list.isEnabled()) << "the list waits for the presentation window";

    click(*presentation, "btRegresar");
    processEvents();
    EXPECT_TRUE(list.isEnabled());
}

TEST_F(ArticulosDataTest, ItemOrDetailGoneClosesAndServesTheCaller)
{
    // The item read returns no row on opening, or the detail read returns no row when its tab is
    // shown. Either case shows the same error, closes the window and enables the caller.
    for (const bool detail : {false, true}) {
        // Rules with columns but no data rows stand for a record that is gone.
        if (detail)
            server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "30"}, {"IdArticulo", "A1"}}).rows({"Detalle"});
        else
            server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C"}, {"IDARTICULO", "A1"}}).rows(itemColumnsArticulosdata);
        auto &list = itemList();
        auto &w = openChange(&list);
        if (detail)
            tabs(w)->setCurrentIndex(2);
        const Box shown = dialogs.takeOne();
        EXPECT_EQ(shown.text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        EXPECT_EQ(shown.title, QStringLiteral("Error"));
        processEvents();
        EXPECT_EQ(find<ItemWindow>(), nullptr) << "detail " << detail;
        EXPECT_TRUE(list.isEnabled()) << "detail " << detail;
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

TEST_F(ArticulosDataTest, OutsideTheCentralAgencyNothingCanBeSaved)
{
    // With agency id "05" the save button starts disabled and stays disabled after activation,
    // without any message.
    gSys.gIdAgencia = QStringLiteral("05");
    auto &w = openChange();
    EXPECT_FALSE(child<QPushButton>(w, "btActualizar")->isEnabled());
    ui::activate(&open<GridFixture>());
    ui::activate(&w);
    EXPECT_FALSE(child<QPushButton>(w, "btActualizar")->isEnabled());
    EXPECT_TRUE(dialogs.shown().empty()) << "without a message";
}

// --- Keys, code and family boxes ------------------------------------------

TEST_F(ArticulosDataTest, EnterAndEscMoveThroughTheBoxesAndTheirTabsButNotInsideTheDetail)
{
    auto &w = openChange();
    // The test waits until the window is active so that setFocus and key presses reach its boxes.
    waitActive(w);
    box(w, "Adicional1")->setFocus();
    // Focusing a box brings its tab to the front: Adicional1 lies on tab 1.
    EXPECT_EQ(tabs(w)->currentIndex(), 1) << "the tab of the focused box";
    box(w, "Descripcion2")->setFocus();
    // Enter moves to the next box even when it is on another tab. From Descripcion2 the next box
    // is IdFamilia on tab 0.
    press(box(w, "Descripcion2"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.IdFamilia());
    EXPECT_EQ(tabs(w)->currentIndex(), 0) << "Enter reaches a box on another tab";
    press(w.IdFamilia(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), box(w, "Descripcion2")) << "Esc moves back";
    EXPECT_TRUE(w.isVisible()) << "and never closes";

    tabs(w)->setCurrentIndex(1);
    box(w, "EAN")->setFocus();
    const size_t before = server.statements().size();
    // Enter on EAN moves into the detail on tab 2. That brings the tab to the front and triggers
    // the one detail read.
    press(box(w, "EAN"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), detalle(w));
    EXPECT_EQ(tabs(w)->currentIndex(), 2);
    EXPECT_EQ(server.textsSince(before), QStringList{"Exec vekGetArticulos @Opcion='30', @IdArticulo='A1'"})
        << "the detail is read when its tab comes to the front";
    // Inside the detail, Return inserts a line break and Esc does nothing. The typed text ends as
    // "LINEA 1X\nY" and the focus stays in the box.
    detalle(w)->moveCursor(QTextCursor::End);
    QTest::keyClicks(detalle(w), QStringLiteral("X"));
    press(detalle(w), Qt::Key_Return);
    press(detalle(w), Qt::Key_Escape);
    QTest::keyClicks(detalle(w), QStringLiteral("Y"));
    EXPECT_EQ(QApplication::focusWidget(), detalle(w));
    EXPECT_EQ(detalle(w)->toPlainText(), QStringLiteral("LINEA 1X\nY"));
}

TEST_F(ArticulosDataTest, CodePrefixBecomesTheFamilyWhereCodesBeginWithIt)
{
    struct Case {
        const char *strucAP;
        const char *code;
        const char *family;
    };
    // Each case runs with the family box set to "9". Under "3": "012ABC" sets family 012, "12"
    // sets 12, and "ABC123" and "01A" leave 9. Under "1" or "2", "012ABC" leaves 9.
    for (const Case c : {Case{"3", "012ABC", "012"}, Case{"3", "ABC123", "9"}, Case{"3", "12", "12"},
                         Case{"3", "01A", "9"}, Case{"1", "012ABC", "9"}, Case{"2", "012ABC", "9"}}) {
        gSys.gStrucAP = QLatin1String(c.strucAP);
        auto &w = openItem(&itemList(), true);
        waitActive(w);
        w.IdFamilia()->setText(QStringLiteral("9"));
        w.IDArticulo()->setFocus();
        // The code is typed in lower case; the box shows it in capitals.
        type(w.IDArticulo(), QLatin1String(c.code).toString().toLower());
        EXPECT_EQ(w.IDArticulo()->text(), QLatin1String(c.code)) << "capitals as typed";
        // Moving the focus out of the code box is what triggers the family check.
        leave(w.IDArticulo(), w.Descripcion());
        EXPECT_EQ(w.IdFamilia()->text(), QLatin1String(c.family)) << c.strucAP << " " << c.code;
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

TEST_F(ArticulosDataTest, F10AsksForTheNextCodeOfTheFirstThreeCharacters)
{
    auto &w = openItem(&itemList(), true);
    waitActive(w);
    w.IDArticulo()->setFocus();
    // "01" has fewer than three characters, so F10 shows only the message and sends nothing.
    w.IDArticulo()->setText(QStringLiteral("01"));
    press(w.IDArticulo(), Qt::Key_F10);
    const Box shown = dialogs.takeOne();
    EXPECT_EQ(shown.text, QStringLiteral("DEBE PROPORCIONAR AL MENOS LOS PRIMEROS 3 CARACTERES"));
    EXPECT_EQ(shown.shownTitle(), ui::applicationTitle());
    EXPECT_EQ(shown.icon, ui::Icon::None);
    EXPECT_EQ(shown.buttons, ui::Buttons::Ok);
    EXPECT_EQ(server.texts(), QStringList{listTypes}) << "nothing sent";

    struct Case {
        const char *name;
        QVariantList answer; // empty: no row
        const char *code;
    };
    const QString next = QStringLiteral("EXEC vekGetArticulos @OPCION='O', @CONSULTA='012'");
    // Each case asks with "012ABC", and the query sends its first three characters, '012'. A row's
    // CORRE replaces the code. No row, or a null CORRE, leaves the code as typed.
    for (const Case &c : {Case{"a proposal", {"012000457"}, "012000457"}, Case{"no row", {}, "012ABC"},
                          Case{"a Null proposal", {QVariant()}, "012ABC"}}) {
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "O"}})
            .rows({"CORRE"}, c.answer.isEmpty() ? std::vector<QVariantList>{} : std::vector{c.answer});
        w.IDArticulo()->setText(QStringLiteral("012ABC"));
        press(w.IDArticulo(), Qt::Key_F10);
        EXPECT_EQ(server.last().text, next) << c.name;
        EXPECT_EQ(w.IDArticulo()->text(), QLatin1String(c.code)) << c.name;
    }
    const size_t before = server.statements().size();
    // F8 here neither opens the chooser nor sends anything.
    press(w.IDArticulo(), Qt::Key_F8);
    EXPECT_EQ(find<frmCat_ArticulosSFam>(), nullptr) << "F8 does nothing here";
    EXPECT_EQ(server.statements().size(), before);
}

TEST_F(ArticulosDataTest, LegendFollowsTheInstallationProfileOnly)
{
    struct Case {
        qint16 cliente;
        const char *strucAP;
        const char *legend;
    };
    // Client 1 shows the F10 legend under either structure. Client 23 under "3" and client 0 under
    // "1" show the F8 legend. The inventory type starts on button 1 only under "3".
    for (const Case c :
         {Case{1, "1", "[F10] SUGERIR NUEVO CODIGO"}, Case{1, "3", "[F10] SUGERIR NUEVO CODIGO"},
          Case{23, "3", "[F8] GENERAR CODIGO AUTOMATICO"}, Case{0, "1", "[F8] GENERAR CODIGO AUTOMATICO"}}) {
        gSys.gIdCliente = c.cliente;
        gSys.gStrucAP = QLatin1String(c.strucAP);
        auto &w = openItem(&itemList(), true);
        EXPECT_EQ(child<QLabel>(w, "lSugerir")->text(), QLatin1String(c.legend)) << c.cliente << " " << c.strucAP;
        EXPECT_TRUE(child<QLabel>(w, "lSugerir")->isVisible());
        EXPECT_EQ(pair(w, "oTipo")->selected(), QLatin1String(c.strucAP) == QLatin1String("3") ? 1 : 0)
            << "inventory type cleared by the code structure";
        ui::FormRegistry::destroyAll();
        processEvents();
        server.clear();
        SetUp();
    }
}

TEST_F(ArticulosDataTest, SubfamilyPickListListsTheFamilyOfTheBoxes)
{
    // The subfamilies of the family that the pick list reads with option B.
    server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "B"}})
        .rows({"IDSUBFAMILIA", "DESCRIPCION"}, {{3, "LECHES"}});
    auto &w = openChange();
    waitActive(w);
    w.IdSubFamilia()->setFocus();
    // F1 on the subfamily box opens the pick list. It carries the family code and name shown in
    // the item boxes, and it reads with the family quoted as '012'.
    press(w.IdSubFamilia(), Qt::Key_F1);
    auto *picks = find<frmCon_SubFamilias>();
    ASSERT_NE(picks, nullptr);
    EXPECT_EQ(child<QLabel>(*picks, "IDFamilia")->text(), QStringLiteral("012"));
    EXPECT_EQ(child<QLabel>(*picks, "Descripcion")->text(), QStringLiteral("LACTEOS"));
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetFamilias @OPCION='B', @IDFAMILIA='012'"));
    // The item window stays disabled until the pick list unloads.
    EXPECT_FALSE(w.isEnabled());
    picks->unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
}

// --- The family and subfamily chooser -------------------------------------

class ChooserTest : public ArticulosDataTest {
protected:
    // Structure "1" makes F8 open the chooser. Family 12 has two subfamilies and family 14 has
    // none. The next code for any chosen pair is LAC-LEC-0007.
    void SetUp() override
    {
        ArticulosDataTest::SetUp();
        gSys.gStrucAP = QStringLiteral("1");
        server.on(QStringLiteral("vekGetFamilias"), {{"Opcion", "02"}})
            .rows({"IdFamilia", "FamiliaID", "Descripcion"}, {{12, "LAC", "LACTEOS"}, {14, "CAR", "CARNES"}});
        server.on(QStringLiteral("vekGetFamilias"), {{"Opcion", "03"}, {"IdFamilia", "12"}})
            .rows({"IdSubFamilia", "SubFamiliaID", "Descripcion"}, {{3, "LEC", "LECHES"}, {4, "QUE", "QUESOS"}});
        server.on(QStringLiteral("vekGetFamilias"), {{"Opcion", "03"}, {"IdFamilia", "14"}})
            .rows({"IdSubFamilia", "SubFamiliaID", "Descripcion"});
        server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "34"}}).row({"Correlativo"}, {"LAC-LEC-0007"});
    }

    // Throws when F8 opened no chooser, so the test fails instead of using a null form.
    frmCat_ArticulosSFam &pressF8(ItemWindow &w)
    {
        waitActive(w);
        w.IDArticulo()->setFocus();
        press(w.IDArticulo(), Qt::Key_F8);
        auto *chooser = find<frmCat_ArticulosSFam>();
        if (!chooser)
            throw std::runtime_error("no chooser");
        waitActive(*chooser);
        return *chooser;
    }
};

TEST_F(ChooserTest, EnterOnASubfamilyWritesCodeFamilyAndSubfamily)
{
    auto &w = openItem(&itemList(), true);
    auto &chooser = pressF8(w);
    EXPECT_EQ(chooser.caption(), QStringLiteral("Seleccione una Familia y Una Sub Familia"));
    EXPECT_TRUE(w.isEnabled()) << "the item window stays enabled";
    // Skipping statement 0 (list types) leaves the families read, then the subfamilies of the
    // first family, 12.
    EXPECT_EQ(server.textsSince(1),
              (QStringList{"Exec vekGetFamilias @Opcion='02'", "Exec vekGetFamilias @Opcion='03', @IdFamilia=12"}));
    ui::Grid *families = chooser.vsFamilias();
    ui::Grid *subFamilies = chooser.vsSubFamilias();
    // Row 0 is the header, so row 1 is the first family. Column 3 holds the description, and
    // column 1 is hidden.
    EXPECT_EQ(families->row(), 1);
    EXPECT_TRUE(families->colHidden(1));
    EXPECT_EQ(families->text(0, 3), QStringLiteral("Familia"));
    EXPECT_EQ(subFamilies->text(2, 3), QStringLiteral("QUESOS"));
    EXPECT_EQ(QApplication::focusWidget(), families);
    // The grid that holds the choice has a light yellow background. Once the choice moves to the
    // subfamilies, the families grid turns white.
    EXPECT_EQ(families->palette().color(QPalette::Base), QColor(255, 255, 192));
    shot(chooser);

    // Moving down to family 14 reads its subfamilies, and it has none.
    press(families, Qt::Key_Down);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetFamilias @Opcion='03', @IdFamilia=14"));
    EXPECT_EQ(subFamilies->dataRows(), 0);
    press(subFamilies, Qt::Key_Return);
    // Enter on the empty subfamily grid sends no next-code read; the only vekGetArticulos call is
    // still the list-types read.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), 1u) << "no subfamily row, nothing chosen";
    press(families, Qt::Key_Up);

    press(families, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), subFamilies);
    EXPECT_EQ(subFamilies->row(), 1);
    EXPECT_EQ(families->palette().color(QPalette::Base), QColor(Qt::white));
    press(subFamilies, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), families) << "Esc goes back to the families";
    press(families, Qt::Key_Return);
    press(subFamilies, Qt::Key_Return);
    // The next-code read sends the numeric ids 12 and 3, not the short codes LAC and LEC.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @Opcion='34', @IdFamilia=12 ,@IdSubFamilia=3"));
    processEvents();
    EXPECT_EQ(find<frmCat_ArticulosSFam>(), nullptr);
    // The chooser writes the proposed code and the numeric ids. The name boxes stay empty until
    // the look-ups run.
    EXPECT_EQ(w.IDArticulo()->text(), QStringLiteral("LAC-LEC-0007"));
    EXPECT_EQ(w.IdFamilia()->text(), QStringLiteral("12"));
    EXPECT_EQ(w.IdSubFamilia()->text(), QStringLiteral("3"));
    EXPECT_EQ(box(w, "FAMILIANOMBRE")->text(), QString()) << "the names wait for the look-ups";
    EXPECT_EQ(ui::lastActiveForm(), &w);
}

TEST_F(ChooserTest, EscClosesWithoutWritingAndAMissingCodeWritesNothing)
{
    auto &w = openItem(&itemList(), true);
    w.IDArticulo()->setText(QStringLiteral("KEEP"));
    auto &chooser = pressF8(w);
    press(chooser.vsFamilias(), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(find<frmCat_ArticulosSFam>(), nullptr);
    EXPECT_EQ(w.IDArticulo()->text(), QStringLiteral("KEEP"));

    // A null Correlativo means no proposal can be made.
    server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "34"}}).row({"Correlativo"}, {QVariant()});
    auto &again = pressF8(w);
    press(again.vsFamilias(), Qt::Key_Return);
    press(again.vsSubFamilias(), Qt::Key_Return);
    // After the error the code is kept, no family is written and the chooser stays open for
    // another choice.
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("Error"));
    EXPECT_EQ(w.IDArticulo()->text(), QStringLiteral("KEEP"));
    EXPECT_EQ(w.IdFamilia()->text(), QString());
    EXPECT_NE(find<frmCat_ArticulosSFam>(), nullptr) << "the user may choose again";

    // Closing the item window also closes the chooser.
    click(w, "btRegresar");
    processEvents();
    EXPECT_EQ(find<frmCat_ArticulosSFam>(), nullptr) << "closes with the item window";
}

} // namespace
