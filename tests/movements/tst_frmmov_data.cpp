// The document window: what each activation reads, what each key does in
// each state, and the legends that act as keys.
#include <functional>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "MovTest.h"
#include "lookups/frmMov_ArticulosCon.h"
#include "movements/frmMov_ArtCon.h"
#include "movements/frmMov_ArtData.h"
#include "movements/frmMov_Con.h"
#include "movements/frmMov_Data.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/HeldKey.h"

using namespace qinv;
using namespace qinv::test;

namespace {

const QString kEanSql = QStringLiteral("Select Valor From Parametros Where Parametro='EAN'");
const QString kLinesSql = QStringLiteral("Exec vekGetMovInv @OPCION='P', @IDMOVIMIENTO=5, @NUMERO=120,@IDBODEGA='01'");
const QString kHeaderSql =
    QStringLiteral("Exec vekGetMovInv @OPCION = 'E', @IDMOVIMIENTO='5', @NUMERO=120, @IDBODEGA='01'");

// Each row holds ten values in read order. The list shows the first eight, and its key is the
// first. The hidden grid takes values 8, 9, 6, 7 and 5 as IdPresentacion, IdLote, IdDua, Linea Dua
// and Cantidad; for the second row these are 7002, 89, 15, 2 and 3.
std::vector<QVariantList> twoLines()
{
    // The second row has a null lot and a nonzero dua and line, so both an empty lot and filled
    // dua columns are covered. The first row's 1250.5 shows the two formats: "1,250.5000" in the
    // list and "1250.5" in the grid.
    return {{31, "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-2025-01", 1250.5, 0, 0, 7001, 88},
            {32, "B-200", "VINAGRE", "BOTELLA 750 ML", QVariant(), 3, 15, 2, 7002, 89}};
}

// Fixture helpers for frmMov_Data over MovTest. Every read the window makes must be scripted on
// the fake server before the window is activated, because activation is what sends the statements.
class MovDataTest : public MovTest {
protected:
    // The document 5 / 01 / 120, opened as the list opens it.
    frmMov_Data &openDocument(const QString &estado, const std::vector<QVariantList> &lines, bool consult = false)
    {
        // Header and lines are scripted before showing. With consult set, the window is opened for
        // consulting, and the keys test shows it then counts as not pending even in state "P".
        scriptHeader(estado);
        scriptLines(lines);
        auto &w = showDocument(QStringLiteral("ENTRADA POR COMPRA"), consult);
        makeActive(w);
        return w;
    }

    // The line list is found by its object name; the other helpers reach it through this.
    ui::ListView *list(frmMov_Data &w) { return child<ui::ListView>(w, "lvData"); }

    // Presses a key where the user would: on the line list for the keys of
    // the list, on the close button for the others.
    void press(frmMov_Data &w, Qt::Key key)
    {
        ui::ListView *lines = list(w);
        // Delete and Enter act on the selected line, so a list with lines but no selection gets
        // its first row selected. An empty list is left with no selection.
        if (lines->count() > 0 && lines->selectedRow() < 0)
            lines->setSelectedRow(0);
        lines->setFocus();
        // The events are processed after the click so that windows opened or closed by the key
        // exist, or are gone, before the checks.
        QTest::keyClick(lines, key);
        processEvents();
    }
};

TEST_F(MovDataTest, ActivationReadsTheHeaderOnceAndTheLinesEveryTime)
{
    // Reset to 0 so that the expected 1 can only come from the activation.
    gHand.gItemPickContext = 0;
    auto &w = openDocument(QStringLiteral("P"), twoLines());
    // The first activation sends exactly two statements, the header before the lines.
    EXPECT_EQ(server.texts(), QStringList({kHeaderSql, kLinesSql}));
    EXPECT_EQ(gHand.gItemPickContext, 1);
    EXPECT_FALSE(gHand.gNewRecord);
    EXPECT_EQ(child<QLabel>(w, "Fecha_Documento")->text(), QStringLiteral("05-jun-2025"));
    EXPECT_EQ(child<QLabel>(w, "Nombre")->text(), QStringLiteral("CENTRAL"));
    EXPECT_EQ(child<QLabel>(w, "Usuario")->text(), QStringLiteral("ana"));
    EXPECT_EQ(child<QLabel>(w, "Notas")->text(), QString());
    EXPECT_EQ(w.estado(), QStringLiteral("P"));
    EXPECT_EQ(w.caption(), QStringLiteral("Movimientos de Inventario"));

    ui::ListView *lines = list(w);
    ASSERT_EQ(lines->count(), 2);
    // The quantity is shown with a thousands separator and four decimals, and the zero dua and
    // line columns as plain "0".
    const QStringList first = {"31", "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-2025-01", "1,250.5000", "0", "0"};
    for (int n = 0; n < first.size(); ++n)
        EXPECT_EQ(lines->subItem(0, n), first[n]) << n;
    EXPECT_EQ(lines->key(1), QStringLiteral("32"));
    EXPECT_EQ(lines->subItem(1, 4), QString()) << "a line without lot";
    EXPECT_EQ(lines->subItem(1, 5), QStringLiteral("3.0000"));

    // The grid stays hidden and mirrors the lines unformatted. Row 0 holds the headings and column
    // 0 stays empty, so data rows start at 1.
    auto *grid = child<ui::Grid>(w, "vsData");
    EXPECT_FALSE(grid->isVisible());
    ASSERT_EQ(grid->dataRows(), 2);
    const QStringList headings = {"", "IdPresentacion", "IdLote", "IdDua", "Linea Dua", "Cantidad"};
    const QStringList raw = {"", "7002", "89", "15", "2", "3"};
    for (int c = 1; c < headings.size(); ++c) {
        EXPECT_EQ(grid->text(0, c), headings[c]);
        EXPECT_EQ(grid->text(2, c), raw[c]);
    }
    EXPECT_EQ(grid->text(1, 5), QStringLiteral("1250.5"));

    // Reactivation rereads only the lines, not the header. An empty reply clears both the list and
    // the grid.
    server.clear();
    scriptLines({});
    reactivate(w);
    EXPECT_EQ(server.texts(), QStringList{kLinesSql});
    EXPECT_EQ(lines->count(), 0);
    EXPECT_EQ(grid->dataRows(), 0);
}

TEST_F(MovDataTest, AHeaderThatIsGoneClosesTheDocument)
{
    // The list is disabled by hand so the test can show that the closing document enables it
    // again.
    auto &movements = openList();
    // The header reply has its columns but no rows; this is how a deleted document looks to the
    // window.
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "E"}}).rows({"FECHA_DOCUMENTO", "NOMBRE"});
    gHand.gNewRecord = true;
    auto &w = ui::form<frmMov_Data>();
    w.setDocument(QStringLiteral("5"), QStringLiteral("ENTRADA"), QStringLiteral("01"), QStringLiteral("120"));
    movements.setEnabled(false);
    w.showForm();
    processEvents();
    // The missing header gives one error box and destroys the form. Nothing is written, and the
    // list is enabled again.
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(ui::FormRegistry::find<frmMov_Data>(), nullptr);
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetMovInv")).empty());
    EXPECT_TRUE(movements.isEnabled());
}

// What a key does: "search" (the item search opens), "delete", "quantity"
// (the quantity window opens), "download" (the template opens in the
// spreadsheet), "load" (the template load asks for its file), "preview" (the
// printout is read), "close"; empty: nothing at all. F12 posts in any state; its own tests follow it step
// by step.
struct KeyCase {
    // Effect when the document is pending, that is, state "P" and not consulted.
    Qt::Key key;
    const char *pending;
    // Effect in every other state: posted, annulled, or consulted.
    const char *posted;
};

TEST_F(MovDataTest, KeysActOnlyOnAPendingDocument)
{
    // Only F10 and Escape act outside a pending document; every other key does nothing there.
    const KeyCase keys[] = {
        {Qt::Key_Insert, "search", ""},     {Qt::Key_Delete, "delete", ""}, {Qt::Key_Return, "quantity", ""},
        {Qt::Key_F8, "download", ""},       {Qt::Key_F9, "load", ""},       {Qt::Key_F10, "preview", "preview"},
        {Qt::Key_Escape, "close", "close"},
    };
    struct StateCase {
        const char *name;
        QString estado;
        bool consult;
    };
    // "consulted" keeps state "P" but sets the consult flag, so it falls on the posted column of
    // effects.
    const StateCase states[] = {
        {"pending", "P", false}, {"posted", "O", false}, {"annulled", "A", false}, {"consulted", "P", true}};
    for (const StateCase &state : states) {
        for (const KeyCase &k : keys) {
            SCOPED_TRACE(state.name);
            const std::unique_ptr<char[]> keyName(QTest::toString(k.key)); // the caller frees the name
            SCOPED_TRACE(keyName.get());
            // Each round starts from a clean script. The EAN setting is "N", so Insert opens
            // frmMov_ArtCon. The delete and both printout reads answer with no rows.
            server.clear();
            scriptBasics();
            server.onText(kEanSql).row({"Valor"}, {"N"});
            server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "G"}}).rows({});
            for (const char *opcion : {"H", "I"})
                server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", opcion}}).rows({"NUMERO"}, {});
            auto &w = openDocument(state.estado, twoLines(), state.consult);
            // A key that closes the window deletes it: its state is read before.
            const bool pending = w.isPending();
            EXPECT_EQ(pending, state.estado == QLatin1String("P") && !state.consult);
            const QString effect = QString::fromLatin1(pending ? k.pending : k.posted);
            // The load first asks for confirmation, answered Ok, and then asks for a file,
            // answered with an empty name, which cancels it.
            if (effect == QLatin1String("load"))
                dialogs.answer(ui::Answer::Ok).answerFile(QString());
            // The counts are taken now so that only what this key caused is compared.
            const size_t before = server.statements().size();
            const qsizetype opened = dialogs.openedFiles().size();
            const size_t boxes = dialogs.shown().size();
            press(w, k.key);

            QStringList expected;
            if (effect == QLatin1String("search"))
                expected = {kEanSql};
            else if (effect == QLatin1String("delete"))
                expected = {QStringLiteral("Exec vekSetMovInv @OPCION = 'G', @IDTABLA = 31"), kLinesSql};
            else if (effect == QLatin1String("preview"))
                expected = {QStringLiteral("Exec vekGetMovInv @OPCION='%1', @IDMOVIMIENTO=5, @IDBODEGA='01', "
                                           "@NUMERO=120")
                                .arg(state.estado == QLatin1String("P") ? QLatin1Char('H') : QLatin1Char('I'))};
            EXPECT_EQ(server.textsSince(before), expected);
            const bool closed = effect == QLatin1String("close");
            // Only a closing key removes the document window.
            EXPECT_EQ(ui::FormRegistry::find<frmMov_Data>() == nullptr, closed);
            EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtCon>() != nullptr, effect == QLatin1String("search"));
            EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtData>() != nullptr, effect == QLatin1String("quantity"));
            if (!closed) {
                // While the search or the quantity window is open, the document stays disabled.
                EXPECT_EQ(w.isEnabled(), effect != QLatin1String("search") && effect != QLatin1String("quantity"));
            }
            EXPECT_EQ(dialogs.openedFiles().size(), opened + (effect == QLatin1String("download") ? 1 : 0));
            EXPECT_EQ(dialogs.shown().size() - boxes, effect == QLatin1String("load") ? 3U : 0U)
                << "the load's notice, its file choice, and the box of the cancelled choice";
            // Every form is destroyed between rounds so that no window from one key is found in
            // the next round.
            ui::FormRegistry::destroyAll();
            processEvents();
        }
    }
}

TEST_F(MovDataTest, InsertOpensTheSearchTheSettingNamesAndTheReturnReadsTheHeaderAgain)
{
    // With the setting "S", Insert opens frmMov_ArticulosCon, tagged "3", instead of
    // frmMov_ArtCon; "N" opens frmMov_ArtCon.
    for (const char *ean : {"N", "S"}) {
        SCOPED_TRACE(ean);
        server.clear();
        scriptBasics();
        server.onText(kEanSql).row({"Valor"}, {ean});
        auto &w = openDocument(QStringLiteral("P"), {});
        // Insert is pressed on the close button, not on the list, and still opens the search.
        QTest::keyClick(child<QPushButton>(w, "cSalida"), Qt::Key_Insert);
        EXPECT_TRUE(gHand.gNewRecord);
        EXPECT_FALSE(w.isEnabled());
        ui::Form *search = nullptr;
        if (QLatin1String(ean) == QLatin1String("S")) {
            auto *articulos = ui::FormRegistry::find<frmMov_ArticulosCon>();
            ASSERT_NE(articulos, nullptr);
            EXPECT_EQ(articulos->tag(), QStringLiteral("3"));
            EXPECT_EQ(articulos->documentKind(), QStringLiteral("E")) << "it read the type of this document";
            EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtCon>(), nullptr);
            search = articulos;
        } else {
            search = ui::FormRegistry::find<frmMov_ArtCon>();
            ASSERT_NE(search, nullptr);
        }
        // The search closes: the document is given back and reads header and lines.
        const size_t before = server.statements().size();
        // When the search is given back, the header and the lines are both read. A plain
        // reactivation in the first test reads only the lines.
        w.setEnabled(true);
        search->unload();
        ui::activate(&w);
        EXPECT_EQ(server.textsSince(before), QStringList({kHeaderSql, kLinesSql}));
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MovDataTest, DeleteShowsTheServersLinesOrItsRefusal)
{
    // Two replies for the lines: the first read gets both rows, the next only row 32. The refused
    // delete of 32 rereads nothing, so the second reply is left for the delete of 31.
    server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "P"}})
        .rows(lineColumns, twoLines())
        .rows(lineColumns, {twoLines()[1]});
    // An ERRNUM/ERRDESC row counts as a refusal. Its ERRDESC is shown in a box titled "ERROR", and
    // the lines are not read again.
    server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "G"}, {"IDTABLA", "32"}})
        .row({"ERRNUM", "ERRDESC"}, {50, "LA LINEA YA FUE OPERADA"});
    server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "G"}, {"IDTABLA", "31"}}).rows({});
    scriptHeader(QStringLiteral("P"));
    gHand.gNewRecord = true;
    // Opened by hand rather than through openDocument, so the two replies scripted above are the
    // only line reads.
    auto &w = ui::form<frmMov_Data>();
    w.setDocument(QStringLiteral("5"), QStringLiteral("ENTRADA"), QStringLiteral("01"), QStringLiteral("120"));
    w.showForm();
    makeActive(w);
    auto *grid = child<ui::Grid>(w, "vsData");

    // Row 1 has key 32, the line whose delete is refused.
    list(w)->setSelectedRow(1);
    size_t before = server.statements().size();
    press(w, Qt::Key_Delete);
    EXPECT_EQ(server.textsSince(before), QStringList{"Exec vekSetMovInv @OPCION = 'G', @IDTABLA = 32"});
    const Box refused = dialogs.takeOne();
    EXPECT_EQ(refused.text, QStringLiteral("LA LINEA YA FUE OPERADA"));
    EXPECT_EQ(refused.title, QStringLiteral("ERROR"));
    EXPECT_EQ(list(w)->count(), 2) << "a refused delete leaves the lines as they were";

    list(w)->setSelectedRow(0);
    before = server.statements().size();
    press(w, Qt::Key_Delete);
    // A delete that succeeds is followed at once by one reread of the lines, without the header.
    EXPECT_EQ(server.textsSince(before), QStringList({"Exec vekSetMovInv @OPCION = 'G', @IDTABLA = 31", kLinesSql}));
    ASSERT_EQ(list(w)->count(), 1);
    EXPECT_EQ(list(w)->text(0), QStringLiteral("32"));
    ASSERT_EQ(grid->dataRows(), 1) << "the template holds what the server holds";
    EXPECT_EQ(grid->text(1, 1), QStringLiteral("7002"));
}

// Delete held down deletes the line it went down on: the lines read again make
// the first of the others current, and the repeats leave it.
TEST_F(MovDataTest, AHeldDeleteDeletesOneLine)
{
    // Three lines, so that after one is deleted another line is left to be made current.
    const std::vector<QVariantList> lines{
        twoLines()[0], twoLines()[1], {33, "C-300", "SAL", "BOLSA 1 LB", QVariant(), 8, 0, 0, 7003, 90}};
    struct Case {
        int row;
        const char *deleted;
        std::vector<QVariantList> left;
    };
    // Deleting row 0 removes 31 and leaves 32 and 33; deleting row 1 removes 32 and leaves 31 and
    // 33.
    const Case cases[] = {{0, "31", {lines[1], lines[2]}}, {1, "32", {lines[0], lines[2]}}};
    // Registered once, and it answers the deletes of both cases.
    server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "G"}}).rows({});
    for (const Case &c : cases) {
        scriptHeader(QStringLiteral("P"));
        server.on(QStringLiteral("vekGetMovInv"), {{"OPCION", "P"}}).rows(lineColumns, lines).rows(lineColumns, c.left);
        auto &w = showDocument();
        makeActive(w);
        ASSERT_EQ(list(w)->count(), 3);
        list(w)->setSelectedRow(c.row);
        list(w)->setFocus();
        const size_t before = server.statements().size();
        // Holding the key sends one press followed by repeats. Only one delete and one reread may
        // follow.
        holdKey(list(w), Qt::Key_Delete);
        processEvents();
        EXPECT_EQ(
            server.textsSince(before),
            QStringList(
                {QStringLiteral("Exec vekSetMovInv @OPCION = 'G', @IDTABLA = ") + QLatin1String(c.deleted), kLinesSql}))
            << c.row;
        EXPECT_EQ(list(w)->count(), 2) << c.row;
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// The lines read again, the arrows move the highlighted line, and Delete acts
// on that line: the first one as the read leaves it, the third after Down Down.
TEST_F(MovDataTest, DeleteActsOnTheLineHighlightedAfterTheLinesAreReadAgain)
{
    const std::vector<QVariantList> lines{
        twoLines()[0], twoLines()[1], {33, "C-300", "SAL", "BOLSA 1 LB", QVariant(), 8, 0, 0, 7003, 90}};
    server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "G"}}).rows({});
    struct Case {
        int downs;
        const char *deleted;
    };
    for (const Case &c : {Case{0, "31"}, Case{2, "33"}}) {
        SCOPED_TRACE(c.downs);
        auto &w = openDocument(QStringLiteral("P"), lines);
        // Reactivating rereads the lines after the first activation, and the keys must still be on
        // the list.
        reactivate(w);
        ASSERT_EQ(list(w)->count(), 3);
        // pressKey sends to the widget that has the keys, unlike press, which always focuses the
        // list first.
        ASSERT_EQ(keyboard(), list(w));
        for (int i = 0; i < c.downs; ++i)
            pressKey(Qt::Key_Down);
        EXPECT_TRUE(highlightsRow(list(w), c.downs));
        const size_t before = server.statements().size();
        pressKey(Qt::Key_Delete);
        EXPECT_EQ(server.textsSince(before).value(0),
                  QStringLiteral("Exec vekSetMovInv @OPCION = 'G', @IDTABLA = ") + QLatin1String(c.deleted));
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// Many lines: Ctrl+End highlights the last line, and Enter opens that one.
TEST_F(MovDataTest, CtrlEndThenEnterOpensTheLastLineHighlighted)
{
    // With 5000 lines, Ctrl+End must reach row 4999, whose article is built as "A-4999".
    constexpr int count = 5000;
    std::vector<QVariantList> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.push_back({1000 + i, QStringLiteral("A-%1").arg(i), QStringLiteral("ARTICULO %1").arg(i),
                         QStringLiteral("UNIDAD"), QVariant(), i + 1, 0, 0, 7000 + i, 88});
    auto &w = openDocument(QStringLiteral("P"), lines);
    ASSERT_EQ(keyboard(), list(w));
    pressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(highlightsRow(list(w), count - 1));
    pressKey(Qt::Key_Return);
    auto *quantity = ui::FormRegistry::find<frmMov_ArtData>();
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(child<QLabel>(*quantity, "IdArticulo")->text(), QStringLiteral("A-4999"));
}

TEST_F(MovDataTest, EnterCopiesTheLineIntoTheQuantityWindow)
{
    auto &w = openDocument(QStringLiteral("P"), twoLines());
    // Set beforehand so the test can show that Enter clears it.
    gHand.gNewRecord = true;
    press(w, Qt::Key_Return);
    auto *quantity = ui::FormRegistry::find<frmMov_ArtData>();
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(child<QLabel>(*quantity, "IdArticulo")->text(), QStringLiteral("A-100"));
    EXPECT_EQ(child<QLabel>(*quantity, "Descripcion")->text(), QStringLiteral("ACEITE DE OLIVA"));
    EXPECT_EQ(child<QLabel>(*quantity, "Presentacion")->text(), QStringLiteral("CAJA 12 X 1 LT"));
    EXPECT_EQ(child<QLabel>(*quantity, "Lote")->text(), QStringLiteral("L-2025-01"));
    // The quantity field takes the list's formatted text, "1,250.5000", not the raw 1250.5.
    EXPECT_EQ(child<QLineEdit>(*quantity, "Cantidad")->text(), QStringLiteral("1,250.5000"));
    EXPECT_FALSE(gHand.gNewRecord) << "the quantity window changes the line";
    EXPECT_FALSE(w.isEnabled());
}

// The lines are worked from the keyboard alone: whatever window they opened,
// they get the keys back on the list, where Down and Enter reach the next line.
TEST_F(MovDataTest, TheLinesGetTheKeysBackFromTheQuantityWindowAndTheItemSearch)
{
    // Option F writes a quantity. It is called only once over both ways: the Escapes write
    // nothing.
    server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "F"}}).rows({});
    server.onText(kEanSql).row({"Valor"}, {"N"});
    auto &w = openDocument(QStringLiteral("P"), twoLines());
    ASSERT_EQ(keyboard(), list(w)) << "the window opens with the keys in its lines";

    struct Way {
        const char *what;
        std::function<void()> goAndComeBack;
    };
    const Way ways[] = {
        {"a quantity changed",
         [] {
             pressKey(Qt::Key_Return);
             typeOnKeyboard(QStringLiteral("7"));
             pressKey(Qt::Key_Return);
         }},
        {"the item search left",
         [] {
             // The search opens with the keys in its Articulo field, and Escape leaves it.
             pressKey(Qt::Key_Insert);
             ASSERT_NE(ui::FormRegistry::find<frmMov_ArtCon>(), nullptr);
             EXPECT_EQ(keyboard()->objectName(), QStringLiteral("Articulo"));
             pressKey(Qt::Key_Escape);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        way.goAndComeBack();
        EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
        ASSERT_EQ(keyboard(), list(w));
        // The highlight is back on row 0 after each way, so one Down reaches line B-200.
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        auto *quantity = ui::FormRegistry::find<frmMov_ArtData>();
        ASSERT_NE(quantity, nullptr);
        EXPECT_EQ(child<QLabel>(*quantity, "IdArticulo")->text(), QStringLiteral("B-200"));
        EXPECT_EQ(keyboard(), child<QLineEdit>(*quantity, "Cantidad"));
        // Escape closes the quantity window without writing and gives the keys back to the list.
        pressKey(Qt::Key_Escape);
        ASSERT_EQ(keyboard(), list(w));
    }
    EXPECT_EQ(server.calls(QStringLiteral("vekSetMovInv")).size(), 1u);
    EXPECT_EQ(server.calls(QStringLiteral("vekSetMovInv")).front().text,
              QStringLiteral("Exec vekSetMovInv @OPCION='F' ,@IDTABLA = 31,@CANTIDAD = 7"));
}

TEST_F(MovDataTest, LegendsActAsTheirKeys)
{
    server.on(QStringLiteral("vekSetMovInv"), {{"OPCION", "G"}}).rows({});
    auto &w = openDocument(QStringLiteral("P"), twoLines());
    // The legends are KeyMenu0 to KeyMenu7 in this order, so KeyMenu1 is Delete, KeyMenu2 is Enter
    // and KeyMenu3 is Escape.
    const QStringList texts = {" [Ins] o [Insert]  Agregar un artículo",
                               " [Del] o [Supr]  Eliminar artículo",
                               " [Enter]  Modificar cantidad",
                               " [Esc] o [Escape]  Salir",
                               " [F10] Imprimir",
                               " [F12] Actualizar Inventario",
                               " [F9] Cargar Plantilla",
                               " [F8] Descargar Plantilla"};
    for (int i = 0; i < texts.size(); ++i) {
        // child takes a C string, so the built name is converted to Latin-1 first.
        auto *legend = child<QLabel>(w, QStringLiteral("KeyMenu%1").arg(i).toLatin1().constData());
        EXPECT_EQ(legend->text(), texts[i]);
        EXPECT_TRUE(legend->isVisible()) << "a document that may be posted offers every key";
    }

    const size_t before = server.statements().size();
    // Clicking the Esc legend neither closes the window nor sends anything.
    QTest::mouseClick(child<QLabel>(w, "KeyMenu3"), Qt::LeftButton);
    EXPECT_NE(ui::FormRegistry::find<frmMov_Data>(), nullptr) << "the Esc legend only informs";
    EXPECT_EQ(server.statements().size(), before);

    list(w)->setSelectedRow(1);
    // The Delete legend acts on the selected row 1, key 32. before is not reset, which works only
    // because the Esc click sent nothing.
    QTest::mouseClick(child<QLabel>(w, "KeyMenu1"), Qt::LeftButton);
    EXPECT_EQ(server.textsSince(before), QStringList({"Exec vekSetMovInv @OPCION = 'G', @IDTABLA = 32", kLinesSql}));

    QTest::mouseClick(child<QLabel>(w, "KeyMenu2"), Qt::LeftButton);
    EXPECT_NE(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
}

TEST_F(MovDataTest, DoubleClickAndHeadingsLeaveTheLinesAlone)
{
    auto &w = openDocument(QStringLiteral("P"), twoLines());
    ui::ListView *lines = list(w);
    // A double click on row 1 opens no quantity window. A click on heading 2 does not reorder the
    // lines, so 31 stays first.
    const QRect row = lines->visualRect(lines->model()->index(1, 1));
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(ui::FormRegistry::find<frmMov_ArtData>(), nullptr);
    emit lines->headerClicked(2, QStringLiteral("ARTICULO"));
    EXPECT_EQ(lines->text(0), QStringLiteral("31"));
}

TEST_F(MovDataTest, ClosingGivesTheListBack)
{
    auto &movements = openList();
    movements.setEnabled(false);
    // A posted document with no lines; the close button alone must enable the list and make it the
    // last active form.
    auto &w = openDocument(QStringLiteral("O"), {});
    child<QPushButton>(w, "cSalida")->click();
    processEvents();
    EXPECT_TRUE(movements.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &movements);
}

TEST_F(MovDataTest, TenThousandLinesComeInOneStatement)
{
    std::vector<QVariantList> rows;
    rows.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        rows.push_back({i + 1, "A-100", "ACEITE", "CAJA", QVariant(), i + 0.5, 0, 0, 7001, 88});
    auto &w = openDocument(QStringLiteral("P"), rows);
    EXPECT_EQ(list(w)->count(), 10000);
    EXPECT_EQ(list(w)->subItem(9999, 5), QStringLiteral("9,999.5000"));
    EXPECT_EQ(child<ui::Grid>(w, "vsData")->dataRows(), 10000);
    // Exactly two reads, so the 10000 lines are not split across several statements.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetMovInv")).size(), 2U) << "the header and the lines";
}

} // namespace
