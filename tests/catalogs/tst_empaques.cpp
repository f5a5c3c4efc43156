// The packages catalog: the list read at every activation, its edit window
// filled from the list row, and the protocol every catalog shares (header
// sorting, the agency rule, refusals, the question after an insert).
#include <QLabel>
#include <QLineEdit>

#include "CatalogTest.h"
#include "catalogs/frmCat_EmpaquesCon.h"
#include "catalogs/frmCat_EmpaquesData.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Columns of the list read. Package 10 has a null English text, so the list must show a missing
// value.
const QStringList listColumnsEmpaques{"idEmpaque", "DESCRIPCION", "DescIng"};
// Columns the save procedure answers with. An ERRNUM of 0 with an empty ERRDESC counts as
// accepted, and the insert stubs also return the new key 12 with its description.
const QStringList setColumns{"ERRNUM", "ERRDESC", "IDEMPAQUE", "DESCRIPCION"};

// Fixture for the packages catalog. Every test starts with three packages, 7 CAJA, 10 BOLSA and 9
// ATADO, answered to the list read that carries OPCION 'C'. They are given out of order so that
// the tests can check that the list sorts them itself.
class EmpaquesTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // Only statements whose OPCION is 'C' get these rows. A test that needs an empty catalog
        // registers its own rows for the same option.
        server.on(QStringLiteral("vekGetEmpaques"), {{"OPCION", "C"}})
            .rows(listColumnsEmpaques, {{7, "CAJA", "BOX"}, {10, "BOLSA", QVariant()}, {9, "ATADO", "BUNDLE"}});
    }

    // Opens the list window, and that opening is the first list read that listReads counts.
    frmCat_EmpaquesCon &openList() { return open<frmCat_EmpaquesCon>(); }
    static ui::ListView *lvData(frmCat_EmpaquesCon &w) { return child<ui::ListView>(w, "lvData"); }
    static frmCat_EmpaquesData &editWindow() { return *ui::FormRegistry::find<frmCat_EmpaquesData>(); }

    // Looks up the position of the code in the column as it is shown, so it follows the current
    // sort. With the first sort by description (ATADO, BOLSA, CAJA), code "10" is row 1. A code
    // that is not in the column gives -1, so no row is chosen.
    frmCat_EmpaquesData &modifyRow(frmCat_EmpaquesCon &list, const QString &code)
    {
        ui::ListView *lv = lvData(list);
        lv->setSelectedRow(column(lv, 0).indexOf(code));
        click(list, "cModificar");
        return editWindow();
    }

    // Number of list statements sent so far. Tests compare it before and after an action to prove
    // that a reload happened or did not.
    size_t listReads() const { return server.calls(QStringLiteral("vekGetEmpaques")).size(); }
};

TEST_F(EmpaquesTest, ListShowsTheWholeCatalogByDescription)
{
    auto &w = openList();
    // The statement text is compared exactly, spacing and quoting included.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetEmpaques @OPCION='C'"));
    EXPECT_EQ(w.caption(), QStringLiteral("Empaques"));
    EXPECT_EQ(child<QLabel>(w, "lCatalogos")->text(), QStringLiteral("\u2022  Empaques"));
    ui::ListView *lv = lvData(w);
    EXPECT_EQ(lv->columnTitle(0) + "|" + lv->columnTitle(1) + "|" + lv->columnTitle(2),
              QStringLiteral("Codigo|Descripcion|Desc. Ingles"));
    // Ascending by description: ATADO is 9, BOLSA is 10 and CAJA is 7.
    EXPECT_EQ(column(lv, 0), (QStringList{"9", "10", "7"}));
    // The null English text of BOLSA is shown as an empty cell.
    EXPECT_EQ(column(lv, 2), (QStringList{"BUNDLE", "", "BOX"})) << "a package without English text";
    EXPECT_EQ(child<QPushButton>(w, "cNuevo")->text(), QStringLiteral("Nuevo"));
}

TEST_F(EmpaquesTest, HeadersSortAsTheListControlDid)
{
    auto &w = openList();
    ui::ListView *lv = lvData(w);
    // Each entry is a header click and the codes expected afterwards. The clicks add up, each one
    // starting from the order the previous click left.
    const struct {
        int header;
        QStringList codes;
    } clicks[] = {
        {1, {"7", "10", "9"}}, // the description is already the sort column: reversed
        {0, {"10", "7", "9"}}, // by code, ascending, compared as texts
        {2, {"10", "7", "9"}}, // the English description only sorts again
        {0, {"9", "7", "10"}}, // the code again: reversed
    };
    for (const auto &c : clicks) {
        clickHeader(lv, c.header);
        EXPECT_EQ(column(lv, 0), c.codes) << "after a click on header " << c.header;
    }
    // A new read sorts by the description again, in the direction left by the user.
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&w);
    // The last click left the direction descending, so the new read by description gives CAJA,
    // BOLSA, ATADO, that is 7, 10, 9.
    EXPECT_EQ(column(lv, 0), (QStringList{"7", "10", "9"}));
}

TEST_F(EmpaquesTest, ListIsReadAgainAtEveryActivation)
{
    auto &w = openList();
    EXPECT_EQ(listReads(), 1u);
    // Activating another form and then this one is what counts as a new activation.
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&w);
    EXPECT_EQ(listReads(), 2u);
}

TEST_F(EmpaquesTest, NewPackageAnsweredYesStaysOpenForAnother)
{
    // The insert succeeds and returns key 12.
    server.on(QStringLiteral("vekSetEmpaques"), {{"OPCION", "A"}}).row(setColumns, {0, "", 12, "CAJA"});
    auto &list = openList();
    click(list, "cNuevo");
    auto &edit = editWindow();
    waitActive(edit);
    // While a new package is being edited the list is disabled. During a change it stays enabled,
    // as the change test shows.
    EXPECT_FALSE(list.isEnabled());
    EXPECT_EQ(edit.caption(), QStringLiteral("Empaques - Informacion General"));
    // The placeholder is "Auto.." when the window opens and "Auto..." after a Yes; the tests check
    // both texts exactly as they are.
    EXPECT_EQ(edit.IdEmpaque()->text(), QStringLiteral("Auto.."));
    EXPECT_FALSE(edit.IdEmpaque()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), edit.Descripcion());

    // Capitals as typed; the blanks around the description are not sent.
    type(edit.Descripcion(), QStringLiteral("  caja  "));
    type(edit.DescIng(), QStringLiteral("box"));
    // The box keeps the blanks the user typed. Only the value sent to the server is trimmed.
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("  CAJA  "));
    // The answer is queued before the click because the question box is raised while the save
    // runs.
    dialogs.answer(ui::Answer::Yes);
    click(edit, "btActualizar");

    // Values go trimmed and in capitals, the user id 'U1' comes from the fixture, and an insert
    // sends no key.
    EXPECT_EQ(server.last().text,
              QStringLiteral("EXEC vekSetEmpaques @DESCRIPCION='CAJA',@DESCING='BOX',@IdUsuario='U1',@OPCION='A'"));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EMPAQUE INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO EMPAQUE?"));
    EXPECT_EQ(box.title, QStringLiteral("INGRESAR?"));
    EXPECT_EQ(box.icon, ui::Icon::Question);
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(isOpen<frmCat_EmpaquesData>());
    // After Yes the key placeholder and the description are reset, the English text is kept, and
    // the focus goes back to the description for the next package.
    EXPECT_EQ(edit.IdEmpaque()->text(), QStringLiteral("Auto..."));
    EXPECT_EQ(edit.Descripcion()->text(), QString());
    EXPECT_EQ(edit.DescIng()->text(), QStringLiteral("BOX"));
    EXPECT_EQ(QApplication::focusWidget(), edit.Descripcion());
    EXPECT_FALSE(list.isEnabled());
    // gNewRecord stays true, so the next Grabar inserts again.
    EXPECT_TRUE(gHand.gNewRecord);
}

TEST_F(EmpaquesTest, NewPackageAnsweredNoClosesAndTheListShowsIt)
{
    server.on(QStringLiteral("vekSetEmpaques"), {{"OPCION", "A"}}).row(setColumns, {0, "", 12, "CAJA"});
    auto &list = openList();
    click(list, "cNuevo");
    type(editWindow().Descripcion(), QStringLiteral("caja"));
    dialogs.answer(ui::Answer::No);
    click(editWindow(), "btActualizar");
    dialogs.takeOne();
    EXPECT_FALSE(isOpen<frmCat_EmpaquesData>());
    EXPECT_TRUE(list.isEnabled());
    // Closing the edit window hands the focus back to the list, and that activation is the second
    // read.
    EXPECT_EQ(listReads(), 2u) << "the list, given the focus back, reads again";
}

TEST_F(EmpaquesTest, ChangeSendsTheRowKeyAndClosesAfterTheNotice)
{
    // The change stub answers only the error pair, with no key.
    server.on(QStringLiteral("vekSetEmpaques"), {{"OPCION", "M"}}).row({"ERRNUM", "ERRDESC"}, {0, ""});
    auto &list = openList();
    // Row "10" is BOLSA, whose null English text must load as an empty box.
    auto &edit = modifyRow(list, QStringLiteral("10"));
    EXPECT_TRUE(list.isEnabled()) << "the packages list stays usable while a package changes";
    EXPECT_EQ(edit.IdEmpaque()->text(), QStringLiteral("10"));
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("BOLSA"));
    EXPECT_EQ(edit.DescIng()->text(), QString());
    EXPECT_FALSE(gHand.gNewRecord);

    fill(edit.DescIng(), QStringLiteral("bag"));
    click(edit, "btActualizar");
    // The key goes first, as a bare number. Unchanged fields are sent too, and unlike the insert
    // this statement carries no user id.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetEmpaques")).back().text,
              QStringLiteral("EXEC vekSetEmpaques @IDEmpaque = 10,@DESCRIPCION='BOLSA',@DESCING='BAG',@OPCION='M'"));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EMPAQUE MODIFICADO EXITOSAMENTE"));
    EXPECT_EQ(box.title, QStringLiteral("INFO"));
    EXPECT_EQ(box.icon, ui::Icon::Information);
    EXPECT_FALSE(isOpen<frmCat_EmpaquesData>());
    // After the notice the window closes and the list reads again.
    EXPECT_EQ(listReads(), 2u);
}

TEST_F(EmpaquesTest, AnotherModificarRefillsTheOpenWindowAndNuevoTurnsItNew)
{
    auto &list = openList();
    auto &edit = modifyRow(list, QStringLiteral("7"));
    ui::ListView *lv = lvData(list);
    // Row 0 is ATADO, 9. The double-click refills the edit window that is already open instead of
    // creating a second one.
    doubleClickRow(lv, 0); // ATADO, 9
    EXPECT_EQ(&editWindow(), &edit);
    EXPECT_EQ(edit.IdEmpaque()->text(), QStringLiteral("9"));
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("ATADO"));
    EXPECT_EQ(edit.DescIng()->text(), QStringLiteral("BUNDLE"));
    EXPECT_FALSE(gHand.gNewRecord);

    // Nuevo on an open change window switches it to insert mode, disables the list and resets only
    // the key text.
    click(list, "cNuevo");
    EXPECT_TRUE(gHand.gNewRecord);
    EXPECT_FALSE(list.isEnabled());
    EXPECT_EQ(edit.IdEmpaque()->text(), QStringLiteral("Auto.."));
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("ATADO")) << "the fields it held stay";
}

TEST_F(EmpaquesTest, DescriptionOfBlanksOnlyIsRefusedWithoutSending)
{
    auto &list = openList();
    // An empty text and a text of blanks only both trim to nothing, so both are refused.
    for (const QString &typed : {QString(), QStringLiteral("   ")}) {
        click(list, "cNuevo");
        auto &edit = editWindow();
        fill(edit.Descripcion(), typed);
        // Statement count taken before the click, to prove that the refusal sends nothing.
        const size_t sent = server.statements().size();
        click(edit, "btActualizar");
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("DEBE INGRESAR UNA DESCRIPCION VALIDA"));
        EXPECT_EQ(box.title, QStringLiteral("ERROR"));
        EXPECT_EQ(box.icon, ui::Icon::Information);
        EXPECT_EQ(server.statements().size(), sent) << "typed: '" << typed.toStdString() << "'";
        EXPECT_TRUE(isOpen<frmCat_EmpaquesData>());
        // Unloads the window so that the next iteration's Nuevo starts from a fresh edit window.
        edit.unload();
    }
}

TEST_F(EmpaquesTest, RefusalsShowErrdescAndChangeNothing)
{
    // Each option is tried with ERRNUM 1 and with a null ERRNUM. Both must be treated as a refusal
    // that shows ERRDESC.
    const struct {
        const char *option;
        QVariant errnum;
    } cases[] = {{"A", 1}, {"A", QVariant()}, {"M", 1}, {"M", QVariant()}, {"E", 1}, {"E", QVariant()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.option) + (c.errnum.isValid() ? " ERRNUM 1" : " ERRNUM Null"));
        server.on(QStringLiteral("vekSetEmpaques"), {{"OPCION", c.option}})
            .row({"ERRNUM", "ERRDESC"}, {c.errnum, "EL EMPAQUE ESTA EN USO"});
        auto &list = openList();
        const size_t reads = listReads();
        const QStringList rows = column(lvData(list), 1);
        // Deleting acts straight from the list with no edit window, while insert and change go
        // through Grabar.
        if (QLatin1String(c.option) == QLatin1String("E")) {
            lvData(list)->setSelectedRow(0);
            click(list, "cEliminar");
        } else {
            if (QLatin1String(c.option) == QLatin1String("A"))
                click(list, "cNuevo");
            else
                modifyRow(list, QStringLiteral("7"));
            fill(editWindow().Descripcion(), QStringLiteral("CAJON"));
            click(editWindow(), "btActualizar");
            // After a refusal the edit window stays open and keeps what was typed.
            EXPECT_TRUE(isOpen<frmCat_EmpaquesData>());
            EXPECT_EQ(editWindow().Descripcion()->text(), QStringLiteral("CAJON"));
        }
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("EL EMPAQUE ESTA EN USO"));
        EXPECT_EQ(box.title, QStringLiteral("ERROR"));
        EXPECT_EQ(box.icon, ui::Icon::Information);
        EXPECT_EQ(listReads(), reads) << "nothing is read again";
        EXPECT_EQ(column(lvData(list), 1), rows);
        // Destroys every form so that the next case opens a new list and registers its own stub.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(EmpaquesTest, EmptyCatalogMakesTheRowActionsDoNothing)
{
    // Replaces the fixture rows with none, so the list is empty.
    server.on(QStringLiteral("vekGetEmpaques"), {{"OPCION", "C"}}).rows(listColumnsEmpaques, {});
    auto &list = openList();
    ui::ListView *lv = lvData(list);
    click(list, "cModificar");
    click(list, "cEliminar");
    doubleClickRow(lv, 0);
    lv->setFocus();
    press(lv, Qt::Key_Return);
    // Only the opening list read was sent; none of the four row actions reached the server.
    EXPECT_EQ(server.statements().size(), 1u);
    EXPECT_FALSE(isOpen<frmCat_EmpaquesData>());
}

// Right after opening no row is selected, so Modificar and Eliminar do nothing.
TEST_F(EmpaquesTest, RowActionsWaitForAChosenRow)
{
    auto &list = openList();
    click(list, "cModificar");
    click(list, "cEliminar");
    EXPECT_EQ(server.statements().size(), 1u);
    EXPECT_FALSE(isOpen<frmCat_EmpaquesData>());
}

TEST_F(EmpaquesTest, OutsideTheCentralAgencySavingIsOffButDeletingIsNot)
{
    // With the agency set to "02", the edit window still shows the record but its Grabar button is
    // disabled.
    gSys.gIdAgencia = QStringLiteral("02");
    server.on(QStringLiteral("vekSetEmpaques"), {{"OPCION", "E"}}).row({"ERRNUM", "ERRDESC"}, {0, ""});
    auto &list = openList();
    auto &edit = modifyRow(list, QStringLiteral("7"));
    EXPECT_FALSE(child<QPushButton>(edit, "btActualizar")->isEnabled());
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("CAJA")) << "the record is shown all the same";
    edit.unload();

    const size_t before = server.statements().size();
    // Row 0 is ATADO, key 9, which is the key the delete sends.
    lvData(list)->setSelectedRow(0);
    click(list, "cEliminar");
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"EXEC vekSetEmpaques @idEmpaque=9,@OPCION='E'", "EXEC vekGetEmpaques @OPCION='C'"}))
        << "deleted at once, without a question, then read again";
}

// Enter moves the focus to the next field. Esc in the English text does nothing, while Esc in the
// description closes the window without saving.
TEST_F(EmpaquesTest, EnterMovesOnAndOnlyTheDescriptionClosesOnEsc)
{
    auto &list = openList();
    auto &edit = modifyRow(list, QStringLiteral("7"));
    waitActive(edit);
    edit.Descripcion()->setFocus();
    press(edit.Descripcion(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit.DescIng());
    press(edit.DescIng(), Qt::Key_Escape);
    EXPECT_TRUE(isOpen<frmCat_EmpaquesData>());
    // Whether the buttons take the focus is the desktop's choice; the box gives it up.
    press(edit.DescIng(), Qt::Key_Return);
    // The test only checks that the focus leaves DescIng, whatever widget receives it.
    EXPECT_NE(QApplication::focusWidget(), edit.DescIng());

    edit.Descripcion()->setFocus();
    press(edit.Descripcion(), Qt::Key_Escape);
    EXPECT_FALSE(isOpen<frmCat_EmpaquesData>());
    // Closing by Esc never reached the save procedure.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetEmpaques")).size(), 0u);
}

} // namespace
