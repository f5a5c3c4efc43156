// The administrators and the users with rights of a warehouse, and the
// window of one user's nine rights and transfer destinations.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "CatalogTest.h"
#include "catalogs/frmCat_BodegasCon.h"
#include "catalogs/frmCat_BodegasUsuarios.h"
#include "catalogs/frmCat_BodegasUsuariosData.h"
#include "lookups/zConsultas.h"
#include "platform/ui/Grid.h"
#include "shell/frmCon_Usuarios.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The nine rights in the order the grid columns and the save statement use; the edit window's
// right(i) follows the same order, so right(0) is Ajustes and right(4) is Costo, as @Ajustes comes
// first and @Costo fifth in the saved statements.
const QStringList rightColumns{"Ajustes",           "TraSalida",        "TraEntrada",   "InventarioFisico", "Costo",
                               "ProduccionMPMEOut", "ProduccionMPMEIn", "ProduccionPT", "Devoluciones"};

// Columns of the option 16 reply; with the id and name first, the nine rights land in grid columns
// 3 to 11.
QStringList userColumns()
{
    return QStringList{"IdUsuario", "Nombre"} + rightColumns;
}

// Columns of the option 17 check reply: the result code and its message come before the name and
// the rights, and the creation and modification audit fields close the row.
QStringList checkColumns()
{
    return QStringList{"RCode", "Error", "Nombre"} + rightColumns +
           QStringList{"IdUsuarioCrea", "FechaCrea", "IdUsuarioModifica", "FechaModifica"};
}

// U01 at B1: Ajustes granted, Costo not, the others as given.
QVariantList checkRow(int rcode, const QString &error = {})
{
    // Values follow checkColumns one for one: code, message and name, then nine rights
    // (1,0,1,0,0,0,0,0,1, the same ticks as U01's option 16 row), then the creator ANA with its
    // creation time and null modification fields.
    return {rcode,      error,     "MARIA", 1, 0, 1,     0,
            0,          0,         0,       0, 1, "ANA", QDateTime(QDate(2025, 4, 2), QTime(10, 0, 0)),
            QVariant(), QVariant()};
}

class BodegasUsuariosTest : public CatalogTest {
protected:
    // Every test starts from these fake replies: one warehouse B1, administrator U05, user U01
    // with rights, a check row with code 2, three destinations, empty results for the writes and a
    // fixed server time. A test changes a reply by registering the same call again, as several do.
    void SetUp() override
    {
        CatalogTest::SetUp();
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "G"}})
            .rows({"IdBodega", "Nombre", "Tipo", "Estado"}, {{"B1", "CENTRAL", "M", "A"}});
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "14"}})
            .rows({"IdUsuario", "Nombre"}, {{"U05", "PEDRO"}});
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "16"}})
            .rows(userColumns(), {{"U01", "MARIA", 1, 0, 1, 0, 0, 0, 0, 0, 1}});
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "17"}}).row(checkColumns(), checkRow(2));
        // Only Activa equal to 1 shows as ticked: the destinations test expects B2 (1) ticked and
        // both B3 (2) and B4 (0) clear.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "18"}})
            .rows({"Activa", "IdBodega", "Nombre"}, {{1, "B2", "SUR"}, {2, "B3", "NORTE"}, {0, "B4", "ESTE"}});
        // Options 04 to 08 are the writes the tests drive: 04 removes an administrator, 05 saves a
        // new rights row, 06 an existing one, 07 one destination and 08 removes a user; an empty
        // result lets each succeed unless a test makes it fail.
        for (const char *option : {"04", "05", "06", "07", "08"})
            server.on(QStringLiteral("vekSetBodegas"), {{"Opcion", option}}).rows({}, {});
        // The audit labels of a just saved new row take their time from this reply, formatted as
        // day, short month, year and a 12-hour clock.
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA"))
            .row({"FECHA"}, {QDateTime(QDate(2025, 7, 1), QTime(9, 15, 30))});
    }

    // The users window of B1 in the mode of the list button.
    frmCat_BodegasUsuarios &usersOf(const char *button)
    {
        // Return in the search box fills the list; grid row 0 holds the headers, so row 1 is B1,
        // the only warehouse.
        auto &list = open<frmCat_BodegasCon>();
        press(list.tConsulta(), Qt::Key_Return);
        list.vsData()->setCurrentCell(1, 1);
        // "AD" opens the window in administrators mode and "PM" in users-with-rights mode; the
        // action creates the window, so it is fetched from the registry.
        child<QAction>(list, button)->trigger();
        auto &w = *ui::FormRegistry::find<frmCat_BodegasUsuarios>();
        waitActive(w);
        return w;
    }

    // Dereferences the registry result, so it may only be called once the rights window is loaded.
    static frmCat_BodegasUsuariosData &rightsWindow() { return *ui::FormRegistry::find<frmCat_BodegasUsuariosData>(); }

    frmCat_BodegasUsuariosData &rights(const char *button)
    {
        // Row 1 of the users grid is U01; "N" opens the rights window for a new row and "M" reads
        // U01's row.
        auto &users = usersOf("PM");
        users.vsData()->setCurrentCell(1, 1);
        child<QAction>(users, button)->trigger();
        waitActive(rightsWindow());
        return rightsWindow();
    }

    // A new row for `user`, checked by leaving the box.
    frmCat_BodegasUsuariosData &newRowFor(const QString &user)
    {
        auto &edit = rights("N");
        // Focus first so the typed keys and the Return reach the id box; that Return sends the
        // option 17 check.
        edit.IdUsuario()->setFocus();
        type(edit.IdUsuario(), user);
        press(edit.IdUsuario(), Qt::Key_Return);
        return edit;
    }

    // A click on the tick of a destination, as the user changes it.
    static void clickTick(ui::Grid *grid, int row)
    {
        // The row argument counts the fixed header rows while the model does not: with one fixed
        // row, grid row 2 is model row 1; column 1 is the tick column.
        const QPoint at = grid->visualRect(grid->model()->index(row - grid->fixedRows(), 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(BodegasUsuariosTest, AdministratorsAreListedAddedAndRemoved)
{
    // Administrators mode tags the window "A" and reads option 14.
    auto &w = usersOf("AD");
    EXPECT_EQ(w.caption(), QStringLiteral("Administradores -> B1 - CENTRAL"));
    EXPECT_EQ(w.tag(), QStringLiteral("A"));
    EXPECT_EQ(w.IdBodega()->text(), QStringLiteral("B1"));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @Opcion='14', @IdBodega='B1'"));
    EXPECT_EQ(w.vsData()->text(1, 1) + "|" + w.vsData()->text(1, 2), QStringLiteral("U05|PEDRO"));
    // The nine right columns, 3 to 11, only matter in users mode and stay hidden here.
    for (int c = 3; c <= 11; ++c)
        EXPECT_TRUE(w.vsData()->colHidden(c)) << c;

    // "M" and a double-click do nothing here.
    w.vsData()->setCurrentCell(1, 1);
    // Administrators have no rights to edit, so "M" opens no rights window.
    child<QAction>(w, "M")->trigger();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCat_BodegasUsuariosData>());

    size_t before = server.statements().size();
    // Removal asks nothing: option 04 for the selected U05 goes out, then option 14 reloads the
    // list.
    child<QAction>(w, "E")->trigger();
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"Exec vekSetBodegas @Opcion='04', @IdBodega='B1', @Usuario='U1', @IdUsuario='U05'",
                           "Exec vekGetBodegas @Opcion='14', @IdBodega='B1'"}));

    // Adding goes through the user pick list, which calls the list back.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "15"}}).rows({"IdUsuario", "Nombre"}, {{"U09", "LUCIA"}});
    server.on(QStringLiteral("vekSetBodegas"), {{"Opcion", "03"}}).rows({}, {});
    // "N" leaves two statements in gAccess for the pick list: option 15 lists the users that can
    // be added and option 03 adds one; the users window stays disabled while the pick list is
    // open.
    child<QAction>(w, "N")->trigger();
    EXPECT_EQ(gAccess.gUserListSql, QStringLiteral("Exec vekGetBodegas @Opcion='15', @IdBodega='B1'"));
    EXPECT_EQ(gAccess.gAccessAddSql, QStringLiteral("Exec vekSetBodegas @Opcion='03', @IdBodega='B1', @Usuario='U1'"));
    EXPECT_FALSE(w.isEnabled());
    auto &pick = *ui::FormRegistry::find<frmCon_Usuarios>();
    EXPECT_EQ(pick.IdTag()->text(), QStringLiteral("B"));
    auto *grid = child<ui::Grid>(pick, "vsData");
    grid->setCurrentCell(1, 1);
    before = server.statements().size();
    // Return on a pick sends the stored add statement with the picked user appended, here U09,
    // then the list is read again and the users window is enabled once more.
    press(grid, Qt::Key_Return);
    const QStringList sent = server.textsSince(before);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0],
              QStringLiteral("Exec vekSetBodegas @Opcion='03', @IdBodega='B1', @Usuario='U1' , @IDUSUARIO='U09'"));
    EXPECT_TRUE(sent.contains(QStringLiteral("Exec vekGetBodegas @Opcion='14', @IdBodega='B1'")));
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(BodegasUsuariosTest, FailedWritesAreShownAndTheWindowsStay)
{
    auto &w = usersOf("AD");
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "15"}}).rows({"IdUsuario", "Nombre"}, {{"U09", "LUCIA"}});
    // The add fails with the server message; the message reaches the user in a box and the pick
    // list remains open.
    server.on(QStringLiteral("vekSetBodegas"), {{"Opcion", "03"}}).fails(QStringLiteral("Violation of PRIMARY KEY"));
    child<QAction>(w, "N")->trigger();
    auto &pick = *ui::FormRegistry::find<frmCon_Usuarios>();
    auto *grid = child<ui::Grid>(pick, "vsData");
    grid->setCurrentCell(1, 1);
    press(grid, Qt::Key_Return);
    EXPECT_TRUE(dialogs.takeOne().text.contains(QStringLiteral("Violation of PRIMARY KEY")));
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmCon_Usuarios>()) << "the pick list stays open";
    // Closed by hand so the removal below runs against the users window alone.
    pick.unload();

    server.on(QStringLiteral("vekSetBodegas"), {{"Opcion", "04"}}).fails(QStringLiteral("Deadlock"));
    w.vsData()->setCurrentCell(1, 1);
    const size_t before = server.statements().size();
    child<QAction>(w, "E")->trigger();
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("Error"));
    // Exactly one statement, the failed option 04, goes out; the list is not read again.
    EXPECT_EQ(server.statements().size(), before + 1) << "no reload after a failed removal";
}

TEST_F(BodegasUsuariosTest, UsersWithTheirRights)
{
    // Users mode reads option 16 and shows the right columns that administrators mode hides.
    auto &w = usersOf("PM");
    EXPECT_EQ(w.caption(), QStringLiteral("Usuarios -> B1 - CENTRAL"));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @Opcion='16', @IdBodega='B1'"));
    ui::Grid *grid = w.vsData();
    // Row 0 holds display headers rather than the column names: TraSalida shows as "Iniciar
    // Traslado" and Devoluciones as "Devolucion".
    EXPECT_EQ(grid->text(0, 3) + "|" + grid->text(0, 4) + "|" + grid->text(0, 11),
              QStringLiteral("Ajustes|Iniciar Traslado|Devolucion"));
    EXPECT_FALSE(grid->colHidden(3));
    // Matches U01's option 16 row column for column, 1 becoming ticked and 0 clear.
    const bool expected[] = {true, false, true, false, false, false, false, false, true};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(grid->checked(1, 3 + i), expected[i]) << i;
    shot(w, QStringLiteral("frmCat_BodegasUsuarios"));

    grid->setCurrentCell(1, 1);
    const size_t before = server.statements().size();
    // Removing a user uses option 08 and reloads option 16, with no question box in between.
    child<QAction>(w, "E")->trigger();
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"Exec vekSetBodegas @Opcion='08', @IdBodega='B1', @Usuario='U1', @IdUsuario='U01'",
                           "Exec vekGetBodegas @Opcion='16', @IdBodega='B1'"}));
    EXPECT_TRUE(dialogs.shown().empty()) << "no question";

    // With an empty list there is no selected user, so neither removal nor modification does
    // anything.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "16"}}).rows(userColumns(), {});
    w.GetBodUsuarios();
    child<QAction>(w, "E")->trigger();
    child<QAction>(w, "M")->trigger();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCat_BodegasUsuariosData>()) << "no user row";
}

TEST_F(BodegasUsuariosTest, UserCheckOfANewRow)
{
    // The check result code decides the new row's fate: 0 shows the reply's message in an Error
    // box and gives focus back to the id box, 1 fills the name and leaves the row new, 2 turns it
    // into an existing row with the tab and rights loaded, and 7 leaves everything blank without a
    // box.
    const struct {
        int rcode;
        QString shown; // "" when no box
        QString nombre;
        bool existing;
    } cases[] = {
        {0, "EL USUARIO NO EXISTE", "", false},
        {1, "", "MARIA", false},
        {2, "", "MARIA", true},
        {7, "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rcode);
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "17"}})
            .row(checkColumns(), checkRow(c.rcode, c.rcode == 0 ? QStringLiteral("EL USUARIO NO EXISTE") : QString()));
        auto &edit = rights("N");
        EXPECT_EQ(edit.lblBodega()->text(), QStringLiteral("B1 - CENTRAL"));
        EXPECT_FALSE(edit.SSTab1()->isTabEnabled(1));
        edit.IdUsuario()->setFocus();
        // The quote checks escaping: u'01 reaches the server as 'u''01'.
        type(edit.IdUsuario(), QStringLiteral("u'01"));
        const size_t before = server.statements().size();
        press(edit.IdUsuario(), Qt::Key_Return);
        EXPECT_EQ(server.textsSince(before),
                  (QStringList{"Exec vekGetBodegas @Opcion='17', @IdUsuario='u''01', @IdBodega='B1'"}));
        if (!c.shown.isEmpty()) {
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, c.shown);
            EXPECT_EQ(box.title, QStringLiteral("Error"));
            EXPECT_EQ(QApplication::focusWidget(), edit.IdUsuario());
        }
        // For code 0 the name stays empty even though the reply carries MARIA.
        EXPECT_EQ(edit.Nombre()->text(), c.nombre);
        EXPECT_EQ(!edit.isNewRow(), c.existing);
        EXPECT_EQ(edit.IdUsuario()->isEnabled(), !c.existing);
        EXPECT_EQ(edit.SSTab1()->isTabEnabled(1), c.existing);
        // Only the existing row loads the reply's rights, so right(0), Ajustes, is ticked only
        // then.
        EXPECT_EQ(edit.right(0)->isChecked(), c.existing);
        // Windows are destroyed between cases so each case starts from a fresh users window.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(BodegasUsuariosTest, NewRowSavedStaysOpenAsAnExistingOne)
{
    // Code 1 keeps a new row, so the reply's rights are not loaded and every right starts clear.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "17"}}).row(checkColumns(), checkRow(1));
    auto &edit = newRowFor(QStringLiteral("U01"));
    // Ajustes and Devoluciones ticked, giving @Ajustes=1 and @Devoluciones=1 with the rest 0.
    edit.right(0)->click();
    edit.right(8)->click();
    EXPECT_EQ(edit.changeText(), QString()) << "a new row sends no change text";
    size_t before = server.statements().size();
    click(edit, "btActualizar");
    // A new row saves with option 05 and an empty @sLog, then reloads the users list and reads the
    // server time twice, once for each audit label.
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"Exec vekSetBodegas @Opcion='05',@IdBodega='B1',@IdUsuario='U01',@Ajustes=1,@TraSalida=0,"
                           "@TraEntrada=0,@InventarioFisico=0,@Costo=0,@ProduccionMPMEOut=0,@ProduccionMPMEIn=0,"
                           "@ProduccionPT=0,@Devoluciones=1,@Usuario='U1',@sLog=''",
                           "Exec vekGetBodegas @Opcion='16', @IdBodega='B1'", "SELECT GETDATE() AS FECHA",
                           "SELECT GETDATE() AS FECHA"}));
    // After a successful insert the window stays and becomes an existing row: id box locked and
    // destinations tab open.
    EXPECT_TRUE(isOpen<frmCat_BodegasUsuariosData>());
    EXPECT_FALSE(edit.isNewRow());
    EXPECT_FALSE(edit.IdUsuario()->isEnabled());
    EXPECT_TRUE(edit.SSTab1()->isTabEnabled(1));
    EXPECT_EQ(child<QLabel>(edit, "IdUsuarioCrea")->text(), QStringLiteral("U1"));
    EXPECT_EQ(child<QLabel>(edit, "FechaModifica")->text(), QStringLiteral("01-jul-2025 09:15:30 AM"));

    // The saved ticks are the base of the next change, and a visit to another
    // window keeps what was ticked since.
    edit.right(4)->click();
    before = server.statements().size();
    ui::activate(&caller(QStringLiteral("frmOtra")));
    // Leaving and coming back sends no option 17, so the unsaved Costo tick survives.
    ui::activate(&edit);
    EXPECT_EQ(server.statements().size(), before) << "not read again";
    EXPECT_TRUE(edit.right(4)->isChecked());
    EXPECT_EQ(edit.changeText(), QStringLiteral("El usuario Asigno al usuario [U01] para efectuar Compras Locales\n"));
    click(edit, "btActualizar");
    // The second save is an update, option 06, and this time the window closes.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetBodegas")).back().param(QStringLiteral("Opcion")),
              QStringLiteral("06"));
    EXPECT_FALSE(isOpen<frmCat_BodegasUsuariosData>());
}

TEST_F(BodegasUsuariosTest, ExistingRowIsReadOnceAndSendsTheChanges)
{
    // "M" reads U01 with option 17 and, code 2 in the reply, fills an existing row with the id box
    // locked.
    auto &edit = rights("M");
    EXPECT_EQ(edit.caption(), QStringLiteral("Usuarios por Bodega"));
    EXPECT_EQ(edit.IdUsuario()->text(), QStringLiteral("U01"));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @Opcion='17', @IdUsuario='U01', @IdBodega='B1'"));
    EXPECT_FALSE(edit.IdUsuario()->isEnabled());
    EXPECT_EQ(edit.Nombre()->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(child<QLabel>(edit, "FechaCrea")->text(), QStringLiteral("02-abr-2025 10:00:00 AM"));
    shot(edit, QStringLiteral("frmCat_BodegasUsuariosData-Generales"));

    // The example: Ajustes taken away, Costo granted; both transfers changed
    // log the entry before the exit; a right ticked twice logs nothing.
    edit.right(0)->click();
    edit.right(4)->click();
    edit.right(1)->click();
    edit.right(2)->click();
    edit.right(3)->click();
    edit.right(3)->click();
    // Traced from U01's ticks: Ajustes 1 to 0 and TraEntrada 1 to 0 log Elimino, TraSalida 0 to 1
    // and Costo 0 to 1 log Asigno, and InventarioFisico, ticked twice, ends equal and logs
    // nothing. Each line ends with a newline.
    EXPECT_EQ(edit.changeText(),
              QStringLiteral("El usuario Elimino al usuario [U01] para efectuar Ajustes Directos\n"
                             "El usuario Elimino al usuario [U01] para efectuar Entradas por Traslado\n"
                             "El usuario Asigno al usuario [U01] para efectuar Salidas por Traslado\n"
                             "El usuario Asigno al usuario [U01] para efectuar Compras Locales\n"));
    const size_t before = server.statements().size();
    click(edit, "btActualizar");
    const QStringList sent = server.textsSince(before);
    ASSERT_FALSE(sent.isEmpty());
    // The update carries the final ticks and the whole change text inside the quotes of @sLog.
    EXPECT_EQ(sent[0], QStringLiteral("Exec vekSetBodegas @Opcion='06',@IdBodega='B1',@IdUsuario='U01',@Ajustes=0,"
                                      "@TraSalida=1,@TraEntrada=0,@InventarioFisico=0,@Costo=1,@ProduccionMPMEOut=0,"
                                      "@ProduccionMPMEIn=0,@ProduccionPT=0,@Devoluciones=1,@Usuario='U1',@sLog='") +
                           edit.changeText() + QStringLiteral("'"));
    EXPECT_TRUE(sent.contains(QStringLiteral("Exec vekGetBodegas @Opcion='16', @IdBodega='B1'")));
    // A successful update closes the rights window and re-enables the users window.
    EXPECT_FALSE(isOpen<frmCat_BodegasUsuariosData>());
    EXPECT_TRUE(ui::FormRegistry::find<frmCat_BodegasUsuarios>()->isEnabled());
}

TEST_F(BodegasUsuariosTest, UnchangedSaveSendsAnEmptyChangeText)
{
    auto &edit = rights("M");
    click(edit, "btActualizar");
    const Statement save = server.calls(QStringLiteral("vekSetBodegas")).back();
    EXPECT_EQ(save.param(QStringLiteral("Opcion")), QStringLiteral("06"));
    // Nothing changed gives an empty @sLog, while the update still goes out as option 06.
    EXPECT_EQ(save.param(QStringLiteral("sLog")), QString());
}

TEST_F(BodegasUsuariosTest, FailedSaveKeepsTheWindowAsItWas)
{
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "17"}}).row(checkColumns(), checkRow(1));
    // The insert fails, so the window must stay new rather than turning into an existing row.
    server.on(QStringLiteral("vekSetBodegas"), {{"Opcion", "05"}}).fails(QStringLiteral("Timeout expired"));
    auto &edit = newRowFor(QStringLiteral("U01"));
    click(edit, "btActualizar");
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("Error"));
    EXPECT_TRUE(edit.isNewRow());
    EXPECT_TRUE(edit.IdUsuario()->isEnabled());
    EXPECT_FALSE(edit.SSTab1()->isTabEnabled(1));
    // A failed save does not read the users list again.
    EXPECT_TRUE(server.calls(QStringLiteral("vekGetBodegas")).back().param(QStringLiteral("Opcion")) !=
                QStringLiteral("16"));
}

TEST_F(BodegasUsuariosTest, RowGoneClosesTheRightsWindow)
{
    // An option 17 reply with no rows means U01's row is gone.
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "17"}}).rows(checkColumns(), {});
    auto &users = usersOf("PM");
    users.vsData()->setCurrentCell(1, 1);
    child<QAction>(users, "M")->trigger();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    // The window closes once pending events run, so the check follows processEvents; the users
    // window is enabled again.
    processEvents();
    EXPECT_FALSE(isOpen<frmCat_BodegasUsuariosData>());
    EXPECT_TRUE(users.isEnabled());
}

TEST_F(BodegasUsuariosTest, DestinationsAreTickedOneByOne)
{
    auto &edit = rights("M");
    // Opening the destinations tab is what reads option 18.
    edit.SSTab1()->setCurrentIndex(1);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @Opcion='18', @IdUsuario='U01', @IdBodega='B1'"));
    ui::Grid *grid = edit.destinations();
    EXPECT_EQ(grid->text(0, 1) + "|" + grid->text(0, 2) + "|" + grid->text(0, 3), QStringLiteral("*|Codigo|Nombre"));
    EXPECT_TRUE(grid->checked(1, 1));
    EXPECT_FALSE(grid->checked(2, 1));
    EXPECT_FALSE(grid->checked(3, 1)) << "only 1 is ticked";
    // Only the tick column can be changed; the code column is read-only.
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);
    shot(edit, QStringLiteral("frmCat_BodegasUsuariosData-Trasladar"));

    size_t before = server.statements().size();
    // Each click sends one option 07 for that destination, flipping its state: B3, clear, goes to
    // @Activa=1 and B2, ticked, to @Activa=0; the grid is not read again.
    clickTick(grid, 2);
    clickTick(grid, 1);
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"Exec vekSetBodegas @Opcion='07', @IdUsuario='U01', @IdBodega='B1', @IdBodegaHacia='B3', "
                           "@Activa=1,@Usuario='U1'",
                           "Exec vekSetBodegas @Opcion='07', @IdUsuario='U01', @IdBodega='B1', @IdBodegaHacia='B2', "
                           "@Activa=0,@Usuario='U1'"}))
        << "the grid is not read again";

    // A failed write shows an Error box and takes the tick back.
    server.on(QStringLiteral("vekSetBodegas"), {{"Opcion", "07"}}).fails(QStringLiteral("Deadlock"));
    clickTick(grid, 3);
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("Error"));
    EXPECT_FALSE(grid->checked(3, 1)) << "the refused tick is taken back";
}

TEST_F(BodegasUsuariosTest, F1LooksTheUserUp)
{
    server.on(QStringLiteral("vekGetUsuarios")).rows({"IdUsuario", "Nombre"}, {{"U09", "LUCIA"}});
    auto &edit = rights("N");
    edit.IdUsuario()->setFocus();
    // F1 in the id box records the lookup kind and mode, keeps the id box as the box that receives
    // the pick, and opens the lookup window.
    press(edit.IdUsuario(), Qt::Key_F1);
    EXPECT_EQ(gHand.gLookupKind, 28);
    EXPECT_EQ(gHand.gLookupMode, QStringLiteral("NOR"));
    EXPECT_EQ(gHand.gPickCodeBox.data(), edit.IdUsuario());
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zConsultas>());
}

} // namespace
