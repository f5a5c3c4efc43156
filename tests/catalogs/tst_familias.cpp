// The families: the list with its search box, the edit window that reads the
// family itself, the code structure of a new family's key, and the masked
// accounting account with its look-up and pick list.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CatalogTest.h"
#include "catalogs/AccountBox.h"
#include "catalogs/frmCat_FamiliasCon.h"
#include "catalogs/frmCat_FamiliasData.h"
#include "lookups/zCuentasConta.h"
#include "platform/ui/Grid.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// List columns: the numeric key, the code text (which may be null) and the description.
const QStringList listColumnsFamilias{"idFAMILIA", "FAMILIAID", "DESCRIPCION"};
// Columns of the single-family read. The fixture row fills the creation audit and leaves the
// modification audit null, so the window must show "N/A" for it.
const QStringList readColumnsFamilias{"FamiliaID",     "Descripcion", "IdCuenta",          "Cuenta",
                              "IdUsuarioCrea", "FechaCrea",   "IdUsuarioModifica", "FechaModifica"};
// Reply of every save. ERRNUM 0 means accepted, and any other value, as in the later overrides,
// makes ERRDESC appear.
const QStringList errColumnsFamilias{"ERRNUM", "ERRDESC"};

// Fixture for the families catalog. It sets the account mask and the key structure, gives three
// families out of code order (one of them with a null code), one family read, account names for
// two account codes, and accepting stubs for all three save options.
class FamiliasTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // Mask laid over account codes: "101001" shows as "1.01.001", and the value read back
        // drops the dots.
        gSys.gContaFormatoCuentas = QStringLiteral("#.##.###");
        // With "2" the key box is enabled and the user types the key. With "1" the box shows "0"
        // and is disabled, as NewFamilyKeyFollowsTheCodeStructure checks case by case.
        gSys.gStrucAP = QStringLiteral("2");
        server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "C"}})
            .rows(listColumnsFamilias, {{12, "B01", "BEBIDAS"}, {7, QVariant(), "VARIOS"}, {3, "A01", "ABARROTES"}});
        // Read of one family. Its parameter is spelled "Opcion" and its value is '01', unlike the
        // list's OPCION 'C'.
        server.on(QStringLiteral("vekGetFamilias"), {{"Opcion", "01"}})
            .row(readColumnsFamilias, {"B01", "BEBIDAS", "101001", "CAJA GENERAL", "ANA",
                               QDateTime(QDate(2025, 6, 5), QTime(14, 7, 9)), QVariant(), QVariant()});
        // A look-up with no matching code answers no rows, which the window shows as "Cuenta
        // Invalida" (the "999" case).
        server.on(QStringLiteral("vekGetContaCuentas"), {{"Opcion", "07"}}).rows({"Cuenta"}, {});
        server.on(QStringLiteral("vekGetContaCuentas"), {{"Opcion", "07"}, {"IdCuenta", "101001"}})
            .row({"Cuenta"}, {"CAJA GENERAL"});
        server.on(QStringLiteral("vekGetContaCuentas"), {{"Opcion", "07"}, {"IdCuenta", "205"}})
            .row({"Cuenta"}, {"PROVEEDORES"});
        // All three save options succeed by default, and single tests override one of them to
        // refuse.
        server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "A"}}).row(errColumnsFamilias, {0, ""});
        server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "M"}}).row(errColumnsFamilias, {0, ""});
        server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "E"}}).row(errColumnsFamilias, {0, ""});
    }

    static ui::ListView *lvData(QWidget &w) { return child<ui::ListView>(w, "lvData"); }
    static QLineEdit *tConsulta(QWidget &w) { return child<QLineEdit>(w, "tConsulta"); }
    static frmCat_FamiliasData &editWindow() { return *ui::FormRegistry::find<frmCat_FamiliasData>(); }
    static frmCat_FamiliasCon &listWindow() { return *ui::FormRegistry::find<frmCat_FamiliasCon>(); }

    // Opens the list and clicks Nuevo, waiting for each window to become active before acting on
    // it.
    frmCat_FamiliasData &newFamily()
    {
        auto &list = open<frmCat_FamiliasCon>();
        waitActive(list);
        click(list, "cNuevo");
        waitActive(editWindow());
        return editWindow();
    }

    // The family BEBIDAS (key 12) in the edit window.
    frmCat_FamiliasData &changedFamily()
    {
        auto &list = open<frmCat_FamiliasCon>();
        waitActive(list);
        // In code order (A01, B01, N/A) row 1 is B01, key 12.
        lvData(list)->setSelectedRow(1);
        click(list, "cModificar");
        waitActive(editWindow());
        return editWindow();
    }

    // Leaves the account box as the user does, by Enter.
    static void leaveAccount(frmCat_FamiliasData &edit) { press(edit.IdCuenta(), Qt::Key_Return); }
};

TEST_F(FamiliasTest, ListReadsOnEnterAndEveryActivationWithTheSearchText)
{
    auto &w = open<frmCat_FamiliasCon>();
    EXPECT_EQ(w.caption(), QStringLiteral("CATALOGO DE FAMILIAS"));
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetFamilias @CONSULTA='', @OPCION='C'"));
    ui::ListView *lv = lvData(w);
    EXPECT_EQ(lv->columnTitle(0) + "|" + lv->columnTitle(1) + "|" + lv->columnTitle(2),
              QStringLiteral("ID|Codigo|Familia"));
    // In the text order of the codes, a family without one shown "N/A".
    EXPECT_EQ(column(lv, 1), (QStringList{"A01", "B01", "N/A"}));
    // The keys follow the code order, and the family without a code sorts last as "N/A".
    EXPECT_EQ(column(lv, 0), (QStringList{"3", "12", "7"}));
    clickHeader(lv, 2);
    // Clicking a header does not reorder this list.
    EXPECT_EQ(column(lv, 1), (QStringList{"A01", "B01", "N/A"})) << "a header keeps the order of the codes";

    tConsulta(w)->setFocus();
    // Typed text is put in capitals, and the apostrophe is doubled inside the quoted search value.
    type(tConsulta(w), QStringLiteral("beb'"));
    EXPECT_EQ(tConsulta(w)->text(), QStringLiteral("BEB'"));
    press(tConsulta(w), Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetFamilias @CONSULTA='BEB''', @OPCION='C'"));

    const size_t before = server.statements().size();
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&w);
    // A new activation reads again with the last search text, not an empty one.
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekGetFamilias @CONSULTA='BEB''', @OPCION='C'"}));
    shot(w, QStringLiteral("frmCat_FamiliasCon"));
}

TEST_F(FamiliasTest, DeleteAtOnceAndRefusalKeepsTheRows)
{
    auto &w = open<frmCat_FamiliasCon>();
    // Row 1 is B01, whose key 12 the delete sends.
    lvData(w)->setSelectedRow(1);
    size_t before = server.statements().size();
    click(w, "cEliminar");
    // The delete goes out without a question and is followed by a read with the current search
    // text.
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekSetFamilias @idFAMILIA=12,@OPCION='E'",
                                                      "EXEC vekGetFamilias @CONSULTA='', @OPCION='C'"}));

    // The delete is now refused with ERRNUM 7, so ERRDESC is shown and nothing is read again.
    server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "E"}}).row(errColumnsFamilias, {7, "TIENE ARTICULOS"});
    lvData(w)->setSelectedRow(0);
    before = server.statements().size();
    click(w, "cEliminar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("TIENE ARTICULOS"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(server.statements().size(), before + 1) << "no reload after a refusal";
    EXPECT_EQ(lvData(w)->count(), 3);
}

TEST_F(FamiliasTest, NewFamilyKeyFollowsTheCodeStructure)
{
    // For each case: the key structure, what is typed into the key box, what the box shows and the
    // idFAMILIA value that is sent.
    const struct {
        const char *strucAP;
        const char *typed; // typed into the key box; nullptr when it cannot be typed
        QString shown;
        QString sent;
    } cases[] = {
        {"1", nullptr, "0", "0"}, {"2", "007", "007", "7"}, {"2", "", "", "0"}, {"", "4a5", "45", "45"}, // digits only
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.strucAP) + "/" + (c.typed ? c.typed : "-"));
        gSys.gStrucAP = QLatin1String(c.strucAP);
        auto &edit = newFamily();
        EXPECT_FALSE(listWindow().isEnabled());
        // The key box is enabled exactly when the case has something to type.
        EXPECT_EQ(edit.IdFamilia()->isEnabled(), c.typed != nullptr);
        if (c.typed) {
            EXPECT_EQ(QApplication::focusWidget(), edit.IdFamilia()) << "the key is typed first";
            type(edit.IdFamilia(), QLatin1String(c.typed));
        } else {
            EXPECT_EQ(QApplication::focusWidget(), edit.FamiliaID());
        }
        EXPECT_EQ(edit.IdFamilia()->text(), c.shown);
        type(edit.Descripcion(), QStringLiteral("lacteos"));
        // Answering No closes the edit window, so each case ends with only the list left before
        // destroyAll.
        dialogs.answer(ui::Answer::No);
        click(edit, "btActualizar");
        dialogs.takeOne();
        // Reads the named parameter of the last save statement instead of comparing its whole
        // text.
        EXPECT_EQ(server.calls(QStringLiteral("vekSetFamilias")).back().param(QStringLiteral("idFAMILIA")), c.sent);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(FamiliasTest, InsertAndYesKeepsTheAccountForTheNextFamily)
{
    auto &edit = newFamily();
    EXPECT_EQ(edit.caption(), QStringLiteral("Familias - Informacion General"));
    // A new family with no account shows "[]" as the account name.
    EXPECT_EQ(edit.CuentaConta()->text(), QStringLiteral("[]"));
    EXPECT_EQ(child<QLabel>(edit, "IdUsuarioCrea")->text(), QString()) << "no audit for a new family";
    type(edit.IdFamilia(), QStringLiteral("15"));
    // The code keeps its case, and its apostrophe is doubled in the statement.
    type(edit.FamiliaID(), QStringLiteral("l'c"));
    // The description is trimmed and put in capitals before it is sent.
    type(edit.Descripcion(), QStringLiteral("  lacteos "));
    edit.IdCuenta()->setFocus();
    type(edit.IdCuenta(), QStringLiteral("101001"));
    leaveAccount(edit);
    EXPECT_EQ(edit.CuentaConta()->text(), QStringLiteral("CAJA GENERAL"));
    shot(edit, QStringLiteral("frmCat_FamiliasData"));

    dialogs.answer(ui::Answer::Yes);
    click(edit, "btActualizar");
    // The insert sends the code first and the key second, an order that differs from the change
    // statement.
    EXPECT_EQ(server.last().text,
              QStringLiteral("EXEC vekSetFamilias @FamiliaID='l''c',@idFAMILIA=15,@DESCRIPCION='LACTEOS',@OPCION='A',"
                             "@IdCuenta='101001',@IdUsuario='U1'"));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("FAMILIA INGRESADA EXITOSAMENTE, DESEA INGRESAR OTRA FAMILIA?"));
    EXPECT_EQ(box.title, QStringLiteral("INGRESAR?"));
    EXPECT_EQ(box.icon, ui::Icon::Question);
    // Yes clears the key, the code and the description. The account and its name stay for the next
    // family, and the focus returns to the key box.
    EXPECT_EQ(edit.IdFamilia()->text(), QString());
    EXPECT_EQ(edit.FamiliaID()->text(), QString());
    EXPECT_EQ(edit.Descripcion()->text(), QString());
    EXPECT_EQ(edit.IdCuenta()->text(), QStringLiteral("1.01.001"));
    EXPECT_EQ(edit.CuentaConta()->text(), QStringLiteral("CAJA GENERAL"));
    EXPECT_EQ(QApplication::focusWidget(), edit.IdFamilia());
    EXPECT_FALSE(listWindow().isEnabled()) << "still new, the list waits";

    type(edit.IdFamilia(), QStringLiteral("16"));
    type(edit.Descripcion(), QStringLiteral("quesos"));
    dialogs.answer(ui::Answer::No);
    click(edit, "btActualizar");
    // The kept account is sent again, without the mask.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetFamilias")).back().param(QStringLiteral("IdCuenta")),
              QStringLiteral("101001"));
    dialogs.takeOne();
    EXPECT_FALSE(isOpen<frmCat_FamiliasData>());
    EXPECT_TRUE(listWindow().isEnabled());
}

// With the key given by the server, Yes puts back the disabled "0" and starts the next family at
// the code box.
TEST_F(FamiliasTest, YesWithTheServerGivingTheKeyStartsAtTheCode)
{
    gSys.gStrucAP = QStringLiteral("1");
    auto &edit = newFamily();
    type(edit.Descripcion(), QStringLiteral("lacteos"));
    dialogs.answer(ui::Answer::Yes);
    click(edit, "btActualizar");
    dialogs.takeOne();
    EXPECT_EQ(edit.IdFamilia()->text(), QStringLiteral("0"));
    EXPECT_FALSE(edit.IdFamilia()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), edit.FamiliaID());
}

TEST_F(FamiliasTest, ChangeReadsTheFamilyOnceAndKeepsWhatIsTyped)
{
    auto &edit = changedFamily();
    // Opening a change reads the family itself by its numeric key.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetFamilias @Opcion='01', @IdFamilia=12"));
    EXPECT_FALSE(listWindow().isEnabled());
    EXPECT_FALSE(edit.IdFamilia()->isEnabled());
    EXPECT_EQ(edit.IdFamilia()->text(), QStringLiteral("12"));
    EXPECT_EQ(edit.FamiliaID()->text(), QStringLiteral("B01"));
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(edit.IdCuenta()->text(), QStringLiteral("1.01.001")) << "the stored code laid into the mask";
    EXPECT_EQ(edit.CuentaConta()->text(), QStringLiteral("CAJA GENERAL"));
    EXPECT_EQ(child<QLabel>(edit, "IdUsuarioCrea")->text(), QStringLiteral("ANA"));
    // Creation time is shown as day, month name, year and a 12-hour clock with AM/PM. The null
    // modification fields show "N/A".
    EXPECT_EQ(child<QLabel>(edit, "FechaCrea")->text(), QStringLiteral("05-jun-2025 02:07:09 PM"));
    EXPECT_EQ(child<QLabel>(edit, "IdUsuarioModifica")->text(), QStringLiteral("N/A"));
    EXPECT_EQ(child<QLabel>(edit, "FechaModifica")->text(), QStringLiteral("N/A"));

    fill(edit.Descripcion(), QStringLiteral("refrescos"));
    const size_t before = server.statements().size();
    // Reactivating the edit window does not read the family again, so the edited description
    // survives.
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&edit);
    EXPECT_EQ(server.statements().size(), before) << "read once";
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("REFRESCOS"));

    click(edit, "btActualizar");
    // The change sends the key first, then the code, the description, the unmasked account and the
    // user id. Closing the window reactivates the list, which reads again.
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"EXEC vekSetFamilias @idFAMILIA=12,@FamiliaID='B01',@DESCRIPCION='REFRESCOS',@OPCION='M',"
                           "@IdCuenta='101001',@IdUsuario='U1'",
                           "EXEC vekGetFamilias @CONSULTA='', @OPCION='C'"}))
        << "the list, active again, reads again";
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("FAMILIA MODIFICADA EXITOSAMENTE"));
    EXPECT_EQ(box.title, QStringLiteral("INFO"));
    EXPECT_FALSE(isOpen<frmCat_FamiliasData>());
    EXPECT_TRUE(listWindow().isEnabled());
}

TEST_F(FamiliasTest, FamilyGoneSinceTheListWasReadClosesTheEditWindow)
{
    // The read of one family returns no rows, as happens when the family is gone since the list
    // was read.
    server.on(QStringLiteral("vekGetFamilias"), {{"Opcion", "01"}}).rows(readColumnsFamilias, {});
    auto &list = open<frmCat_FamiliasCon>();
    lvData(list)->setSelectedRow(0);
    click(list, "cModificar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    processEvents();
    EXPECT_FALSE(isOpen<frmCat_FamiliasData>());
    EXPECT_TRUE(list.isEnabled());
    // The list keeps its three rows, and the list window is enabled again.
    EXPECT_EQ(lvData(list)->count(), 3);
}

TEST_F(FamiliasTest, RefusalsLeaveTheWindowAsItWas)
{
    // The insert is refused with ERRNUM 1.
    server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "A"}}).row(errColumnsFamilias, {1, "LA FAMILIA YA EXISTE"});
    auto &edit = newFamily();
    type(edit.IdFamilia(), QStringLiteral("3"));
    // A description of blanks only is refused before anything is sent.
    type(edit.Descripcion(), QStringLiteral("   "));
    click(edit, "btActualizar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("DEBE INGRESAR UNA DESCRIPCION VALIDA"));
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetFamilias")).empty());

    type(edit.Descripcion(), QStringLiteral("abarrotes"));
    click(edit, "btActualizar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("LA FAMILIA YA EXISTE"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_TRUE(isOpen<frmCat_FamiliasData>());
    // After the server refuses, the typed key and description stay in the window.
    EXPECT_EQ(edit.IdFamilia()->text(), QStringLiteral("3"));
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("ABARROTES"));
}

TEST_F(FamiliasTest, AccountIsLookedUpWhenTheFocusLeavesIt)
{
    // For each case: the account typed, the code expected in the look-up (empty when none is
    // sent), the name shown, and whether the focus stays in the account box.
    const struct {
        const char *typed;
        QString sent; // "" when nothing is asked
        QString name;
        bool stays;
    } cases[] = {
        {"101001", "101001", "CAJA GENERAL", false},
        {"205", "205", "PROVEEDORES", false}, // an account of an upper level
        {"999", "999", "Cuenta Invalida", true},
        {"", "", "", false}, // nothing but the mask
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        auto &edit = newFamily();
        edit.IdCuenta()->setFocus();
        type(edit.IdCuenta(), QLatin1String(c.typed));
        const size_t before = server.statements().size();
        leaveAccount(edit);
        const QStringList sent = server.textsSince(before);
        // An empty expected code means leaving the box must send no statement.
        if (c.sent.isEmpty())
            EXPECT_TRUE(sent.isEmpty());
        else
            EXPECT_EQ(sent, (QStringList{"Exec vekGetContaCuentas @Opcion='07', @IdCuenta='" + c.sent + "'"}));
        EXPECT_EQ(edit.CuentaConta()->text(), c.name);
        // The focus stays in the account box only when the account is unknown.
        EXPECT_EQ(QApplication::focusWidget() == edit.IdCuenta(), c.stays);
        // No message box is shown; the name label alone reports the result.
        EXPECT_TRUE(dialogs.shown().empty());
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(FamiliasTest, UnknownAccountStopsGrabarButNeverSalir)
{
    auto &edit = newFamily();
    type(edit.IdFamilia(), QStringLiteral("9"));
    type(edit.Descripcion(), QStringLiteral("varios"));
    edit.IdCuenta()->setFocus();
    type(edit.IdCuenta(), QStringLiteral("999"));
    auto *grabar = child<QPushButton>(edit, "btActualizar");
    // A real mouse click moves the focus out of the account box, so the look-up runs first. The
    // unknown account then keeps the focus, and no save is sent.
    QTest::mouseClick(grabar, Qt::LeftButton);
    EXPECT_EQ(edit.CuentaConta()->text(), QStringLiteral("Cuenta Invalida"));
    EXPECT_EQ(QApplication::focusWidget(), edit.IdCuenta());
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetFamilias")).empty()) << "the click does not save";

    const size_t before = server.statements().size();
    // Regresar closes the window even with an unknown account. No look-up is sent, and only the
    // list read follows.
    QTest::mouseClick(child<QPushButton>(edit, "btRegresar"), Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(isOpen<frmCat_FamiliasData>());
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekGetFamilias @CONSULTA='', @OPCION='C'"}))
        << "no look-up on the way out, the list reads again";
    EXPECT_TRUE(listWindow().isEnabled());

    // The close box, with the focus in an unknown account.
    auto &again = newFamily();
    again.IdCuenta()->setFocus();
    type(again.IdCuenta(), QStringLiteral("999"));
    // The window's close box also closes it while the focus sits in an unknown account.
    clickCloseBox(again);
    processEvents();
    EXPECT_FALSE(isOpen<frmCat_FamiliasData>());
}

TEST_F(FamiliasTest, PickListFillsTheAccountAndLeavingShowsItsName)
{
    // Pick list rows come from the look-up with Opcion '03'.
    server.on(QStringLiteral("vekGetContaCuentas"), {{"Opcion", "03"}})
        .rows({"IdCuenta", "Cuenta", "TipoCuenta"}, {{"101001", "CAJA GENERAL", "D"}});
    auto &edit = newFamily();
    edit.IdCuenta()->setFocus();
    press(edit.IdCuenta(), Qt::Key_F1);
    auto *picker = ui::FormRegistry::find<zCuentasConta>();
    ASSERT_NE(picker, nullptr);
    // The lookup mode and the stored box tell the picker which account box to fill.
    EXPECT_EQ(gHand.gLookupMode, QStringLiteral("MED"));
    EXPECT_EQ(gHand.gPickAccountBox.data(), edit.IdCuenta());
    EXPECT_TRUE(edit.isEnabled()) << "the edit window stays usable";
    // The picker shows the code through the same mask as the account box.
    EXPECT_EQ(picker->grid()->text(1, 1), QStringLiteral("1.01.001"));
    picker->grid()->setCurrentCell(1, 1);
    // Enter on the chosen cell fills the box, closes the picker and gives the focus back to the
    // account box.
    press(picker->grid(), Qt::Key_Return);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<zCuentasConta>());
    EXPECT_EQ(edit.IdCuenta()->text(), QStringLiteral("1.01.001"));
    EXPECT_EQ(QApplication::focusWidget(), edit.IdCuenta()) << "back where the user was";

    // The name is looked up only when the focus leaves the box, not when the picker fills it.
    leaveAccount(edit);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetContaCuentas @Opcion='07', @IdCuenta='101001'"));
    EXPECT_EQ(edit.CuentaConta()->text(), QStringLiteral("CAJA GENERAL"));

    // Closing the edit window gives the family list back even though the
    // pick list made the edit window its caller.
    click(edit, "btRegresar");
    EXPECT_TRUE(listWindow().isEnabled());
}

TEST_F(FamiliasTest, KeysOfTheEditWindow)
{
    auto &edit = newFamily();
    // Enter moves forward and Esc moves back. Esc never closes this window, unlike the packages
    // window.
    press(edit.IdFamilia(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit.FamiliaID());
    type(edit.FamiliaID(), QStringLiteral("ab"));
    EXPECT_EQ(edit.FamiliaID()->text(), QStringLiteral("ab")) << "the code keeps its case";
    press(edit.FamiliaID(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), edit.IdFamilia()) << "Esc goes back";
    press(edit.IdFamilia(), Qt::Key_Escape);
    EXPECT_TRUE(isOpen<frmCat_FamiliasData>()) << "Esc never closes";
    // Giving the description the focus selects all of its text.
    edit.Descripcion()->setText(QStringLiteral("BEBIDAS"));
    edit.Descripcion()->setFocus();
    processEvents();
    EXPECT_EQ(edit.Descripcion()->selectedText(), QStringLiteral("BEBIDAS"));
}

TEST_F(FamiliasTest, AgencyReadsAndDeletesButCannotSave)
{
    // With agency "07" Grabar is disabled, but both reading and deleting still work.
    gSys.gIdAgencia = QStringLiteral("07");
    auto &edit = changedFamily();
    EXPECT_FALSE(child<QPushButton>(edit, "btActualizar")->isEnabled());
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("BEBIDAS"));
    click(edit, "btRegresar");
    auto &list = listWindow();
    lvData(list)->setSelectedRow(0);
    click(list, "cEliminar");
    // The delete is sent from the list even outside the central agency.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetFamilias")).size(), 1u);
}

TEST_F(FamiliasTest, AccountValueIsTheCodeWithoutTheMask)
{
    // For each case: the mask, the value set, the text shown and the value read back. Every mask
    // character except '#' acts as a separator that stays visible even where the digits do not
    // reach it, so "101" shows "1.01." and "" shows "..". The value strips those separators.
    const struct {
        const char *mask;
        const char *set;
        QString shown;
        QString value;
    } cases[] = {
        {"#.##.###", "101001", "1.01.001", "101001"},
        {"#.##.###", "1.01.001", "1.01.001", "101001"},
        {"#.##.###", "101", "1.01.", "101"},
        {"#.##.###", "", "..", ""},
        {"##-a##", "1234", "12-a34", "1234"}, // a letter of the mask is a separator too
        {"", "4-01", "4-01", "4-01"},         // no mask: the text as it stands
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.set);
        gSys.gContaFormatoCuentas = QLatin1String(c.mask);
        QLineEdit box;
        QLabel name;
        // Built on plain widgets outside any window, after the case's mask has been set.
        AccountBox account(&box, &name);
        account.setValue(QLatin1String(c.set));
        EXPECT_EQ(box.text(), c.shown);
        EXPECT_EQ(account.value(), c.value);
    }
}

TEST_F(FamiliasTest, MainWindowReachesTheListByName)
{
    // Looking the form up by its name gives the families list window.
    EXPECT_NE(qobject_cast<frmCat_FamiliasCon *>(&Window(QStringLiteral("frmCat_FamiliasCon"))), nullptr);
}

} // namespace
