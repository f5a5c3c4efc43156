// The units of measure: a list filled by its search box, an edit window that
// reads the unit itself, and the factor box with its shown and sent forms.
#include <QLabel>
#include <QLineEdit>

#include "CatalogTest.h"
#include "catalogs/frmCat_MedidasCon.h"
#include "catalogs/frmCat_MedidasData.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Each test scripts the fake server with server.on, matching a procedure and the parameters given,
// then drives the windows through the fixture's type, press, fill and click helpers. It then
// checks two records: the SQL texts the server received and the message boxes queued in dialogs.
// SetUp answers only the list search, and each test adds the single-unit read ('G') or the
// vekSetMedidas answer it needs before it acts. searched and newUnit are the two ways in: one
// fills the list from its box, the other opens an empty edit window. The two column lists differ
// only in how the code column is spelled, one for each read.
const QStringList listColumnsMedidas{"idMEDIDA", "DESCRIPCION", "FACTOR"};
const QStringList readColumnsMedidas{"IDMEDIDA", "DESCRIPCION", "FACTOR"};

class MedidasTest : public CatalogTest {
protected:
    // The base SetUp runs first because it sets up server and dialogs. The 'A' answer is matched
    // on OPCION alone, so it serves every search text. Its 1250.5 factor is what later shows as
    // 1,250.50000 in the edit window.
    void SetUp() override
    {
        CatalogTest::SetUp();
        server.on(QStringLiteral("vekGetMedidas"), {{"OPCION", "A"}})
            .rows(listColumnsMedidas, {{3, "KILO", 1250.5}, {4, "LIBRA", 2.5}});
    }

    frmCat_MedidasCon &openList() { return open<frmCat_MedidasCon>(); }
    static ui::ListView *lvData(frmCat_MedidasCon &w) { return child<ui::ListView>(w, "lvData"); }
    static QLineEdit *consulta(frmCat_MedidasCon &w) { return child<QLineEdit>(w, "Consulta"); }
    // Dereferences the registry result, so call it only while an edit window is open.
    static frmCat_MedidasData &editWindow() { return *ui::FormRegistry::find<frmCat_MedidasData>(); }

    // The list after a search.
    frmCat_MedidasCon &searched(const QString &text = QStringLiteral("k"))
    {
        auto &w = openList();
        consulta(w)->setFocus();
        type(consulta(w), text);
        press(consulta(w), Qt::Key_Return);
        return w;
    }

    // waitActive lets the edit window take the focus before a test types into it. Opening a new
    // unit reads nothing, so server.statements() stays empty until a save is sent.
    frmCat_MedidasData &newUnit()
    {
        auto &list = openList();
        click(list, "cNuevo");
        waitActive(editWindow());
        return editWindow();
    }
};

TEST_F(MedidasTest, ListIsEmptyUntilEnterAndSearchesAsTyped)
{
    auto &w = openList();
    EXPECT_EQ(w.caption(), QStringLiteral("Medidas"));
    EXPECT_TRUE(server.statements().empty()) << "not read when it opens";
    EXPECT_EQ(lvData(w)->count(), 0);

    consulta(w)->setFocus();
    type(consulta(w), QStringLiteral("ki'lo "));
    press(consulta(w), Qt::Key_Return);
    // The apostrophe in ki'lo is doubled and the trailing space is kept, so the text reaches
    // @Consulta unchanged apart from the quoting.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetMedidas @OPCION='A', @Consulta='ki''lo '"));
    ui::ListView *lv = lvData(w);
    EXPECT_EQ(lv->columnTitle(0) + "|" + lv->columnTitle(1) + "|" + lv->columnTitle(2),
              QStringLiteral("CODIGO|DESCRIPCION|Factor"));
    EXPECT_EQ(column(lv, 1), (QStringList{"KILO", "LIBRA"}));
    EXPECT_EQ(column(lv, 2), (QStringList{"1250.5", "2.5"})) << "the factor as the server gives it";

    // Switching to another window and back must not repeat the search, so the count stays at the
    // one search sent above.
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&w);
    EXPECT_EQ(server.statements().size(), 1u) << "no read on activation";
}

TEST_F(MedidasTest, SearchBoxAndListKeys)
{
    auto &w = openList();
    waitActive(w);
    QLineEdit *box = consulta(w);
    ui::ListView *lv = lvData(w);
    box->setText(QStringLiteral("kilo"));
    // Focusing the list and then the box again is what triggers the select-all on focus.
    lv->setFocus();
    box->setFocus();
    processEvents();
    EXPECT_EQ(box->selectedText(), QStringLiteral("kilo")) << "the text is selected on focus";

    // Before any Return the list is empty, so Down has no row to move to.
    press(box, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), box) << "an empty list keeps the focus in the box";
    // Return fills the list with SetUp's two rows, so the next Down moves the focus into it.
    press(box, Qt::Key_Return);
    press(box, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), lv);
    press(lv, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_TRUE(w.isVisible()) << "Esc in the list does not close it";
}

TEST_F(MedidasTest, DeleteReadsAgainWithTheCurrentSearchText)
{
    server.on(QStringLiteral("vekSetMedidas"), {{"OPCION", "E"}}).row({"ERRNUM", "ERRDESC"}, {0, ""});
    auto &w = searched(QStringLiteral("ki"));
    // The list was filled with 'ki' and the box is then changed to 'li' without a search. The
    // re-read after the delete therefore shows that it takes the box's current text, not the text
    // last searched.
    consulta(w)->setText(QStringLiteral("li"));
    // Row 0 is code 3, which the delete sends as @idMEDIDA.
    lvData(w)->setSelectedRow(0);
    const size_t before = server.statements().size();
    click(w, "cEliminar");
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekSetMedidas @idMEDIDA=3,@OPCION='E'",
                                                      "EXEC vekGetMedidas @OPCION='A', @Consulta='li'"}));
}

TEST_F(MedidasTest, ModificarReadsTheUnitOnlyWhenTheWindowLoads)
{
    // gMedidaBase supplies the base unit named in the lMed label: with KILO the label reads EN
    // RELACION A 1 KILO / UNIDAD.
    gSys.gMedidaBase = QStringLiteral("KILO");
    server.on(QStringLiteral("vekGetMedidas"), {{"OPCION", "G"}}).row(readColumnsMedidas, {3, "KILO", 1250.5});
    auto &list = searched();
    lvData(list)->setSelectedRow(0);
    click(list, "cModificar");
    // The unit is read by its code when Modificar is clicked, through the 'G' statement, rather
    // than taken from the list row.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetMedidas @IDMEDIDA=3, @OPCION='G'"));
    auto &edit = editWindow();
    EXPECT_EQ(edit.caption(), QStringLiteral("Medidas - Informacion General"));
    EXPECT_EQ(edit.IdMedida()->text(), QStringLiteral("3"));
    EXPECT_FALSE(edit.IdMedida()->isEnabled());
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("KILO"));
    // The stored 1250.5 is shown with a thousands comma and five decimals.
    EXPECT_EQ(edit.Factor()->text(), QStringLiteral("1,250.50000"));
    EXPECT_EQ(child<QLabel>(edit, "lMed")->text(), QStringLiteral("EN RELACION A 1 KILO / UNIDAD"));
    EXPECT_TRUE(list.isEnabled());

    const size_t before = server.statements().size();
    // Double-clicking another row while the edit window is open sends nothing and leaves its
    // fields on unit 3.
    doubleClickRow(lvData(list), 1);
    EXPECT_EQ(server.statements().size(), before) << "an open window only comes to the front";
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("KILO"));
}

TEST_F(MedidasTest, UnitGoneSinceTheSearchClosesTheEditWindow)
{
    // An empty 'G' answer stands for a unit deleted since the search.
    server.on(QStringLiteral("vekGetMedidas"), {{"OPCION", "G"}}).rows(readColumnsMedidas, {});
    auto &list = searched();
    lvData(list)->setSelectedRow(1);
    click(list, "cModificar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    // processEvents lets pending events run before the window is looked for.
    processEvents();
    EXPECT_FALSE(isOpen<frmCat_MedidasData>());
    EXPECT_TRUE(list.isEnabled());
    // The list is neither cleared nor re-read, and row 1 stays selected.
    EXPECT_EQ(column(lvData(list), 1), (QStringList{"KILO", "LIBRA"}));
    EXPECT_EQ(lvData(list)->selectedRow(), 1);
}

TEST_F(MedidasTest, FactorIsShownFormattedAndSentBare)
{
    server.on(QStringLiteral("vekSetMedidas"), {{"OPCION", "A"}})
        .row({"ERRNUM", "ERRDESC", "IDMEDIDA", "DESCRIPCION"}, {0, "", 5, "CAJA"});
    // Each case types a factor into a new unit and moves the focus away to get the shown form,
    // then saves. An empty sent marks a factor that is refused before anything goes to the server.
    const struct {
        QString typed;
        QString shown; // after the focus leaves the box
        QString sent;  // "" when refused
    } cases[] = {
        {"2.5", "2.50000", "2.5"},
        {"1250.5", "1,250.50000", "1250.5"},
        {"12.3.4", "12.34000", "12.34"}, // a second point cannot be typed
        {"", "", ""},
        {"0", "0.00000", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto &edit = newUnit();
        type(edit.Descripcion(), QStringLiteral("caja"));
        fill(edit.Factor(), c.typed);
        edit.Descripcion()->setFocus();
        EXPECT_EQ(edit.Factor()->text(), c.shown);
        const size_t before = server.statements().size();
        // An accepted factor is followed by a question about entering another unit. No is queued
        // before the click so that question gets an answer.
        if (!c.sent.isEmpty())
            dialogs.answer(ui::Answer::No);
        click(edit, "btActualizar");
        const Box box = dialogs.takeOne();
        if (c.sent.isEmpty()) {
            // Empty and zero both fail the greater-than-zero check, and the box is reset to 0
            // along with the message.
            EXPECT_EQ(box.text, QStringLiteral("DEBE INGRESAR UN FACTOR MAYOR QUE CERO"));
            EXPECT_EQ(box.title, QStringLiteral("ERROR"));
            EXPECT_EQ(edit.Factor()->text(), QStringLiteral("0"));
            EXPECT_EQ(server.statements().size(), before);
        } else {
            EXPECT_EQ(server.last().param(QStringLiteral("FACTOR")), c.sent);
            // FACTOR is sent as a bare, unquoted number, so the shown 1,250.50000 leaves as
            // 1250.5.
            EXPECT_FALSE(server.last().find(QStringLiteral("FACTOR"))->quoted);
        }
        // Closing every window lets the next case's newUnit open a fresh list and edit window.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MedidasTest, FactorTakesTwelveTypedCharacters)
{
    auto &edit = newUnit();
    // Fourteen digits are typed and only the first twelve are kept. The formatted form then adds
    // commas and decimals beyond that length.
    fill(edit.Factor(), QStringLiteral("12345678901234"));
    EXPECT_EQ(edit.Factor()->text(), QStringLiteral("123456789012"));
    edit.Descripcion()->setFocus();
    EXPECT_EQ(edit.Factor()->text(), QStringLiteral("123,456,789,012.00000")) << "the shown form is not cut";
}

TEST_F(MedidasTest, EmptyDescriptionIsCheckedFirstAfterTheFactorIsRead)
{
    auto &edit = newUnit();
    // Both boxes are empty. The factor box already holds 0 when the description message shows, so
    // the factor is read and reset before the description is checked.
    click(edit, "btActualizar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("DEBE INGRESAR UNA DESCRIPCION VALIDA"));
    EXPECT_EQ(edit.Factor()->text(), QStringLiteral("0"));
    EXPECT_TRUE(server.statements().empty());
}

TEST_F(MedidasTest, YesAfterAnInsertEmptiesAllButTheCode)
{
    server.on(QStringLiteral("vekSetMedidas"), {{"OPCION", "A"}})
        .row({"ERRNUM", "ERRDESC", "IDMEDIDA", "DESCRIPCION"}, {0, "", 5, "CAJA"});
    auto &edit = newUnit();
    // A new unit shows Auto.. as its code. After the Yes below it shows Auto..., so the two
    // strings are checked exactly.
    EXPECT_EQ(edit.IdMedida()->text(), QStringLiteral("Auto.."));
    EXPECT_EQ(child<QPushButton>(*ui::FormRegistry::find<frmCat_MedidasCon>(), "cNuevo")->text(),
              QStringLiteral("Nueva"));
    // The description is sent trimmed and upper-cased as CAJA, and the user code U1 comes from the
    // fixture.
    type(edit.Descripcion(), QStringLiteral(" caja "));
    fill(edit.Factor(), QStringLiteral("12"));
    // Yes is queued before the click for the enter-another question that follows a successful
    // insert.
    dialogs.answer(ui::Answer::Yes);
    click(edit, "btActualizar");
    EXPECT_EQ(server.last().text,
              QStringLiteral("EXEC vekSetMedidas @DESCRIPCION='CAJA',@FACTOR=12,@IdUsuario='U1',@OPCION='A'"));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("MEDIDA INGRESADA EXITOSAMENTE, DESEA INGRESAR OTRA MEDIDA?"));
    EXPECT_EQ(box.title, QStringLiteral("INGRESAR?"));
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    // Yes empties the description and the factor and puts the focus back on the description, ready
    // for the next unit.
    EXPECT_EQ(edit.IdMedida()->text(), QStringLiteral("Auto..."));
    EXPECT_EQ(edit.Descripcion()->text(), QString());
    EXPECT_EQ(edit.Factor()->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), edit.Descripcion());
}

TEST_F(MedidasTest, ChangeCarriesTheUserAndClosesAfterTheNotice)
{
    server.on(QStringLiteral("vekGetMedidas"), {{"OPCION", "G"}}).row(readColumnsMedidas, {3, "KILO", 1250.5});
    server.on(QStringLiteral("vekSetMedidas"), {{"OPCION", "M"}}).row({"ERRNUM", "ERRDESC"}, {0, ""});
    auto &list = searched();
    lvData(list)->setSelectedRow(0);
    click(list, "cModificar");
    auto &edit = editWindow();
    // Only the description changes. It goes out upper-cased, and the factor goes out as read.
    fill(edit.Descripcion(), QStringLiteral("kilogramo"));
    click(edit, "btActualizar");
    // The shown 1,250.50000 goes out as the plain number.
    EXPECT_EQ(server.last().text,
              QStringLiteral("EXEC vekSetMedidas @IDMEDIDA = 3,@DESCRIPCION='KILOGRAMO',@FACTOR=1250.5,@IdUsuario='U1',"
                             "@OPCION='M'"));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("MEDIDA MODIFICADA EXITOSAMENTE"));
    EXPECT_EQ(box.title, QStringLiteral("INFO"));
    EXPECT_FALSE(isOpen<frmCat_MedidasData>());
    // The two vekGetMedidas calls are the search and the 'G' read, so the save does not read the
    // list again.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetMedidas")).size(), 2u) << "the list shows the change after a search";
}

TEST_F(MedidasTest, EscClosesFromAnyBoxAndEnterMovesOn)
{
    auto &edit = newUnit();
    // Return in the description moves the focus to the factor.
    press(edit.Descripcion(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit.Factor());
    // Esc in the factor closes the window without a question, re-enables the list and sends
    // nothing.
    press(edit.Factor(), Qt::Key_Escape);
    EXPECT_FALSE(isOpen<frmCat_MedidasData>());
    EXPECT_TRUE(ui::FormRegistry::find<frmCat_MedidasCon>()->isEnabled());
    EXPECT_TRUE(server.statements().empty());
}

} // namespace
