/*
 * Drives the equivalents-and-complements window through a scripted server and dialog stub,
 * checking the exact procedure calls, grid contents, focus moves and boxes that each key press
 * produces. SetUp makes vekGetArticulosComEq answer option 01 with two origins and option 04 with
 * one related row, and gives vekSetArticulosComEq an Error column with no rows; single tests
 * replace these answers before acting. The origin grid vsO drives the related grid vsD: landing on
 * an origin reads its list with option 04, and the Administrar combo picks the list type, E or C,
 * that this read and every add or delete send. The add window is looked up in the form registry
 * and is found only while it is open, which is how tests tell that it opened or closed.
 */
#include <QLabel>
#include <QLineEdit>

#include "ItemTest.h"
#include "items/frmCat_ArticulosComEqCon.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

const QString kGet = QStringLiteral("vekGetArticulosComEq");
const QString kSet = QStringLiteral("vekSetArticulosComEq");
// Column order matches the value order built by presentation(): id, code, description, then
// presentation, brand, supplier and EAN.
const QStringList kColumns{"IdPresentacion", "IdArticulo", "Descripcion", "Presentacion", "Marca", "Proveedor", "EAN"};

QVariantList presentation(qint64 id, const char *code, const char *name)
{
    return {id, code, name, "CAJA 12", "ACME", "PROVEEDOR SA", "7401234"};
}

class ComEqTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // The second origin's id, 9000000001, does not fit in 32 bits, so the related read of that
        // origin shows whether the id keeps all its digits.
        server.on(kGet, {{"Opcion", "01"}})
            .rows(kColumns, {presentation(55, "A-1", "ACEITE"), presentation(9000000001, "A-2", "ARROZ")});
        // Option 04 gives the same single related row for any origin, so every related read fills
        // vsD with presentation 70.
        server.on(kGet, {{"Opcion", "04"}}).rows(kColumns, {presentation(70, "B-1", "FRIJOL")});
        server.on(kSet).rows({"Error"});
    }

    // waitActive is needed before pressing keys, since presses go to the window's widgets only
    // once it is the active form.
    frmCat_ArticulosComEqCon &openList()
    {
        auto &w = dynamic_cast<frmCat_ArticulosComEqCon &>(Window(QStringLiteral("frmCat_ArticulosComEqCon")));
        w.showForm();
        waitActive(w);
        return w;
    }

    // Searches by code and moves into the origins, which reads the first one's list.
    frmCat_ArticulosComEqCon &listWithOrigin()
    {
        // Mode 0 searches by code (option 01), and the Down from the search box lands on the first
        // origin, 55, whose related list is then read.
        frmCat_ArticulosComEqCon &w = openList();
        w.IdCampoBusca()->setCurrentIndex(0);
        w.Consulta()->setText(QStringLiteral("A"));
        press(w.Consulta(), Qt::Key_Return);
        press(w.Consulta(), Qt::Key_Down);
        return w;
    }

    // Returns nullptr when no add window is open; a closed add window is unregistered only after
    // its deferred close has run, hence the processEvents calls before checking.
    frmCat_ArticulosComEqNew *addWindow() { return ui::FormRegistry::find<frmCat_ArticulosComEqNew>(); }
};

TEST_F(ComEqTest, StartsEmptyWithTheEquivalentsAndReadsNothing)
{
    frmCat_ArticulosComEqCon &w = openList();
    EXPECT_EQ(w.caption(), QStringLiteral("Equivalentes y Complementos"));
    EXPECT_EQ(w.Administrar()->currentText(), QStringLiteral("Equivalentes"));
    EXPECT_EQ(w.lblCon()->text(), QStringLiteral("Equivalentes"));
    EXPECT_EQ(w.vsO()->dataRows(), 0);
    EXPECT_EQ(w.vsD()->dataRows(), 0);
    // Opening reads nothing: the origin grid stays empty until a search is typed.
    EXPECT_TRUE(server.calls(kGet).empty());
    // Insert on an empty origin grid opens nothing.
    press(w.vsO(), Qt::Key_Insert);
    EXPECT_EQ(addWindow(), nullptr);
}

TEST_F(ComEqTest, TypedCallsByModeAndTheRelatedListOfTheCurrentOrigin)
{
    server.on(kGet, {{"Opcion", "02"}}).rows(kColumns, {presentation(55, "A-1", "ACEITE")});
    server.on(kGet, {{"Opcion", "03"}}).rows(kColumns, {presentation(55, "A-1", "ACEITE")});
    frmCat_ArticulosComEqCon &w = openList();
    // Combo indexes 0, 1 and 2 choose search options 01, 02 and 03; the text with an apostrophe
    // and digits checks the value is sent unchanged in every mode.
    const struct {
        int mode;
        const char *option;
    } cases[] = {{0, "01"}, {1, "02"}, {2, "03"}};
    for (const auto &c : cases) {
        w.IdCampoBusca()->setCurrentIndex(c.mode);
        w.Consulta()->setText(QStringLiteral("O'NEIL 7401"));
        press(w.Consulta(), Qt::Key_Return);
        const Statement &st = server.last();
        EXPECT_EQ(st.procedure, kGet);
        EXPECT_EQ(st.paramNames(), (QStringList{"Opcion", "Consulta"}));
        EXPECT_EQ(st.param("Opcion"), QLatin1String(c.option));
        EXPECT_EQ(st.param("Consulta"), QStringLiteral("O'NEIL 7401")) << "as typed";
    }
    // After the three searches the grid holds the option 03 answer: one origin row.
    ASSERT_EQ(w.vsO()->dataRows(), 1);
    // Grid row 0 is the header, so data starts at row 1; the header of column 7 is checked and the
    // id column 1 is hidden.
    EXPECT_EQ(w.vsO()->text(1, 2), QStringLiteral("A-1"));
    EXPECT_EQ(w.vsO()->text(0, 7), QStringLiteral("Barra"));
    EXPECT_TRUE(w.vsO()->colHidden(1));

    // Searching again by code reloads the two origins; Down from the search box enters the first
    // one and Down in vsO moves to 9000000001, so that origin's read is the last statement.
    w.IdCampoBusca()->setCurrentIndex(0);
    press(w.Consulta(), Qt::Key_Return);
    press(w.Consulta(), Qt::Key_Down);
    press(w.vsO(), Qt::Key_Down);
    const Statement &related = server.last();
    EXPECT_EQ(related.paramNames(), (QStringList{"Opcion", "Consulta", "IdPresentacionO", "TipoLista"}));
    EXPECT_EQ(related.param("Opcion"), QStringLiteral("04"));
    // The related read sends an empty Consulta and no search text, only the origin id and the list
    // type.
    EXPECT_EQ(related.param("Consulta"), QString());
    EXPECT_EQ(related.param("IdPresentacionO"), QStringLiteral("9000000001"));
    EXPECT_FALSE(related.find("IdPresentacionO")->quoted) << "a whole number, not a text";
    EXPECT_EQ(related.param("TipoLista"), QStringLiteral("E"));
    ASSERT_EQ(w.vsD()->dataRows(), 1);
    EXPECT_EQ(w.vsD()->text(1, 3), QStringLiteral("FRIJOL"));
    shot(w, QStringLiteral("conRelacionados"));

    // Another list: its label, then the list of the same origin.
    w.Administrar()->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick would.
    emit w.Administrar()->activated(1);
    EXPECT_EQ(w.lblCon()->text(), QStringLiteral("Complementos"));
    EXPECT_EQ(server.last().param("TipoLista"), QStringLiteral("C"));
    EXPECT_EQ(server.last().param("IdPresentacionO"), QStringLiteral("9000000001"));

    // A new search empties the related list first.
    server.on(kGet, {{"Opcion", "01"}}).rows(kColumns);
    press(w.Consulta(), Qt::Key_Return);
    EXPECT_EQ(w.vsO()->dataRows(), 0);
    EXPECT_EQ(w.vsD()->dataRows(), 0);
}

TEST_F(ComEqTest, ChangingTheListWithoutAnOriginOnlyRelabels)
{
    frmCat_ArticulosComEqCon &w = openList();
    w.Administrar()->setCurrentIndex(1);
    emit w.Administrar()->activated(1);
    EXPECT_EQ(w.lblCon()->text(), QStringLiteral("Complementos"));
    // With no origin chosen the change of list sends no read at all.
    EXPECT_TRUE(server.calls(kGet).empty());
}

TEST_F(ComEqTest, AddAsksBothWaysAndEitherAnswerAdds)
{
    // Each pass opens a fresh window through listWithOrigin, so the origin is 55 for both answers.
    for (const ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        frmCat_ArticulosComEqCon &w = listWithOrigin();
        // Switching to Complementos makes the add send TipoLista C.
        w.Administrar()->setCurrentIndex(1);
        emit w.Administrar()->activated(1);
        // The saved search mode is code; the list now shows description.
        w.IdCampoBusca()->setCurrentIndex(1);
        press(w.vsO(), Qt::Key_Insert);
        frmCat_ArticulosComEqNew *add = addWindow();
        ASSERT_NE(add, nullptr);
        // The list window stays disabled while the add window is open and is enabled again when
        // the add window closes.
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(add->caption(), QStringLiteral("Adicionar Complementos"));
        // The add window takes the list's current search mode, not the one used for the last
        // search.
        EXPECT_EQ(add->IdCampoBusca()->currentText(), QStringLiteral("Descripción"));

        server.on(kGet, {{"Opcion", "02"}}).rows(kColumns, {presentation(81, "C-1", "CAFE")});
        add->Consulta()->setText(QStringLiteral("CAFE"));
        press(add->Consulta(), Qt::Key_Return);
        EXPECT_EQ(server.last().param("Opcion"), QStringLiteral("02"));
        if (answer == ui::Answer::Yes)
            shot(*add, QStringLiteral("conResultados"));
        press(add->Consulta(), Qt::Key_Down);
        // Marks where the statements of this add begin, so textsSince returns only the set and its
        // reload.
        const size_t before = server.statements().size();
        // The answer is queued before the box appears; the stub returns it when the two-way
        // question is asked.
        dialogs.answer(answer);
        press(add->vsO(), Qt::Key_Return);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("Desea que el ingreso sea de dos vias?"));
        EXPECT_EQ(box.title, QStringLiteral("Dos Vias?"));
        EXPECT_EQ(box.icon, ui::Icon::Question);
        const QStringList sent = server.textsSince(before);
        ASSERT_EQ(sent.size(), 2);
        // Origin 55 and destination 81 go as whole numbers; DosVias is S for Yes and N for No, and
        // both answers still add the row.
        EXPECT_EQ(sent[0], QStringLiteral("Exec vekSetArticulosComEq @Opcion='01',@IdPresentacionO=55,"
                                          "@IdPresentacionD=81,@TipoLista='C',@DosVias='%1',@IdUsuario='U1'")
                               .arg(answer == ui::Answer::Yes ? QStringLiteral("S") : QStringLiteral("N")));
        EXPECT_EQ(server.last().param("Opcion"), QStringLiteral("04")) << "GetComEq reloads";
        // Lets the add window's close finish so the registry no longer finds it.
        processEvents();
        EXPECT_EQ(addWindow(), nullptr);
        EXPECT_TRUE(w.isEnabled());
        // Unloading the list ends this pass so the next one starts from a new window.
        w.unload();
        processEvents();
    }
}

TEST_F(ComEqTest, EscInTheAddSearchClosesItAndEnterOnNoRowAddsNothing)
{
    frmCat_ArticulosComEqCon &w = listWithOrigin();
    press(w.vsO(), Qt::Key_Insert);
    frmCat_ArticulosComEqNew *add = addWindow();
    ASSERT_NE(add, nullptr);
    // Return on the add window's empty grid has no row to add and sends no set.
    press(add->vsO(), Qt::Key_Return);
    EXPECT_TRUE(server.calls(kSet).empty());
    // Escape in the add window's search box closes it and gives control back to the list window.
    press(add->Consulta(), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(addWindow(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ComEqTest, RefusedAddIsShownUnderErrorAndTheAddWindowStays)
{
    // A row whose Error column holds text counts as a refusal and that text is shown.
    server.on(kSet).row({"Error"}, {"La presentacion ya esta relacionada"});
    frmCat_ArticulosComEqCon &w = listWithOrigin();
    press(w.vsO(), Qt::Key_Insert);
    frmCat_ArticulosComEqNew *add = addWindow();
    ASSERT_NE(add, nullptr);
    add->Consulta()->setText(QStringLiteral("A"));
    press(add->Consulta(), Qt::Key_Return);
    press(add->Consulta(), Qt::Key_Down);
    const size_t reloads = server.calls(kGet).size();
    dialogs.answer(ui::Answer::No);
    press(add->vsO(), Qt::Key_Return);
    const std::vector<Box> boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Dos Vias?"));
    const Box &refusal = boxes[1];
    EXPECT_EQ(refusal.text, QStringLiteral("La presentacion ya esta relacionada"));
    EXPECT_EQ(refusal.title, QStringLiteral("ERROR"));
    // No reload follows a refused add: the count of reads is unchanged.
    EXPECT_EQ(server.calls(kGet).size(), reloads);
    processEvents();
    EXPECT_EQ(addWindow(), add);
    // The add window stays open for another pick, so the list window stays disabled.
    EXPECT_FALSE(w.isEnabled());
}

TEST_F(ComEqTest, DeleteAsksTwiceAndNoToTheFirstEnds)
{
    struct Case {
        ui::Answer remove;
        ui::Answer bothWays; // unused when the first is No
        const char *dosVias; // nullptr: nothing is sent
        bool originMoved = false; // another origin chosen while the first question is open
    } cases[] = {
        {ui::Answer::No, ui::Answer::Yes, nullptr},
        {ui::Answer::Yes, ui::Answer::Yes, "S"},
        {ui::Answer::Yes, ui::Answer::No, "N"},
        {ui::Answer::Yes, ui::Answer::No, "N", true},
    };
    frmCat_ArticulosComEqCon &w = listWithOrigin();
    // Return in the origin grid moves focus into the related grid, where Delete is pressed.
    press(w.vsO(), Qt::Key_Return);
    ASSERT_TRUE(w.vsD()->hasFocus());
    for (const Case &c : cases) {
        // Cell (1, 2) is the first data row, related presentation 70.
        w.vsD()->setCurrentCell(1, 2);
        const size_t before = server.statements().size();
        if (c.originMoved)
            dialogs.whileNextBoxOpen([&w] { w.vsO()->setCurrentCell(2, 2); });
        dialogs.answer(c.remove);
        // The two-way answer is queued only for cases that reach the second question.
        if (c.dosVias)
            dialogs.answer(c.bothWays);
        const size_t shown = dialogs.shown().size();
        press(w.vsD(), Qt::Key_Delete);
        // Only the boxes shown by this case, counted from the number already shown before the key
        // press.
        const std::vector<Box> boxes(dialogs.shown().begin() + std::ptrdiff_t(shown), dialogs.shown().end());
        ASSERT_EQ(boxes.size(), c.dosVias ? 2u : 1u);
        const Box &first = boxes[0];
        EXPECT_EQ(first.text, QStringLiteral("Desea eliminar el registro seleccionado?"));
        EXPECT_EQ(first.title, QStringLiteral("Eliminar?"));
        const QStringList sent = server.textsSince(before);
        if (!c.dosVias) {
            EXPECT_TRUE(sent.isEmpty());
            continue;
        }
        const Box &second = boxes[1];
        EXPECT_EQ(second.text, QStringLiteral("Desea que la eliminacion sea de dos vias?"));
        EXPECT_EQ(second.title, QStringLiteral("Dos Vias?"));
        ASSERT_EQ(sent.size(), 2);
        // Opcion 02 deletes; TipoLista stays E because Administrar was never changed in this test.
        EXPECT_EQ(sent[0], QStringLiteral("Exec vekSetArticulosComEq @Opcion='02',@IdPresentacionO=55,"
                                          "@IdPresentacionD=70,@TipoLista='E',@DosVias='%1',@IdUsuario='U1'")
                               .arg(QLatin1String(c.dosVias)));
        EXPECT_EQ(server.last().param("Opcion"), QStringLiteral("04"));
    }
}

TEST_F(ComEqTest, KeysMoveBetweenTheBoxes)
{
    frmCat_ArticulosComEqCon &w = listWithOrigin();
    // listWithOrigin leaves focus in the origin grid.
    EXPECT_TRUE(w.vsO()->hasFocus());
    press(w.vsO(), Qt::Key_Return);
    EXPECT_TRUE(w.vsD()->hasFocus());
    press(w.vsD(), Qt::Key_Escape);
    EXPECT_TRUE(w.vsO()->hasFocus());
    // Escape steps back one box at a time: related grid to origin grid, then origin grid to search
    // box.
    press(w.vsO(), Qt::Key_Escape);
    EXPECT_TRUE(w.Consulta()->hasFocus());
    // Delete on an empty related list does nothing.
    server.on(kGet, {{"Opcion", "04"}}).rows(kColumns);
    w.Administrar()->setCurrentIndex(1);
    emit w.Administrar()->activated(1);
    press(w.vsD(), Qt::Key_Delete);
    EXPECT_TRUE(server.calls(kSet).empty());
}

} // namespace
