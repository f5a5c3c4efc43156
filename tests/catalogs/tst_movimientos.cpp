// The movement types: the list with its search box, the protection of the
// system types, the users allowed to operate a type, and the edit window
// whose one save serves new and existing types.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "CatalogTest.h"
#include "catalogs/frmCat_MovimientosCon.h"
#include "catalogs/frmCat_MovimientosData.h"
#include "shell/frmPermisosCon.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Each test opens the list, whose opening already runs the 'C' search, and compares the SQL texts
// and message boxes recorded by the fake server and dialogs. SetUp scripts four answers: the list,
// the single-type read ('02'), the save ('05') and the delete ('E'). A blank Error value accepts
// the save and ERRNUM 0 accepts the delete. Parameter keys are spelled as each statement spells
// them. The list has the non-system type 20 in row 0 and the system type 3 in row 1, the row the
// protection tests pick.
const QStringList listColumnsMovimientos{"IDMOVIMIENTO", "DESCRIPCION", "TIPO", "SISTEMA"};
const QStringList readColumnsMovimientos{"Descripcion",   "Tipo",      "Sistema",           "Iniciales",
                              "IdUsuarioCrea", "FechaCrea", "IdUsuarioModifica", "FechaModifica"};
const QStringList errColumnsMovimientos{"ERRNUM", "ERRDESC"};

class MovimientosTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        server.on(QStringLiteral("vekGetMovInvTipos"), {{"OPCION", "C"}})
            .rows(listColumnsMovimientos, {{20, "COMPRA LOCAL", "E", "N"}, {3, "TRASLADO", "S", "S"}});
        server.on(QStringLiteral("vekGetMovInvTipos"), {{"Opcion", "02"}})
            .row(readColumnsMovimientos, {"COMPRA LOCAL", "E", "N", "CL", "ANA", "2025-06-05 14:07:09", QVariant(), QVariant()});
        server.on(QStringLiteral("vekSetMovInvTipos"), {{"Opcion", "05"}}).row({"Error"}, {""});
        server.on(QStringLiteral("vekSetMovInvTipos"), {{"OPCION", "E"}}).row(errColumnsMovimientos, {0, ""});
    }

    static ui::ListView *lvData(QWidget &w) { return child<ui::ListView>(w, "lvData"); }
    static frmCat_MovimientosData &editWindow() { return *ui::FormRegistry::find<frmCat_MovimientosData>(); }

    frmCat_MovimientosCon &openList()
    {
        auto &list = open<frmCat_MovimientosCon>();
        waitActive(list);
        return list;
    }

    // The row is selected before the button so Modificar reads that type's code. waitActive makes
    // the edit window the focus target before any typing.
    frmCat_MovimientosData &openEdit(const char *button, int row = 0)
    {
        auto &list = openList();
        lvData(list)->setSelectedRow(row);
        click(list, button);
        waitActive(editWindow());
        return editWindow();
    }
};

TEST_F(MovimientosTest, ListKeepsTheServersOrderAndSearchesAsTyped)
{
    auto &w = openList();
    EXPECT_EQ(w.caption(), QStringLiteral("Tipos de Movimiento"));
    // Unlike the units list, this one reads as soon as it opens, with an empty @Consulta.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetMovInvTipos @OPCION='C' ,@Consulta=''"));
    ui::ListView *lv = lvData(w);
    EXPECT_EQ(lv->columnTitle(0) + "|" + lv->columnTitle(1) + "|" + lv->columnTitle(2) + "|" + lv->columnTitle(3),
              QStringLiteral("Codigo|Descripcion|Tipo|Sistema"));
    EXPECT_EQ(column(lv, 0), (QStringList{"20", "3"}));
    clickHeader(lv, 0);
    clickHeader(lv, 1);
    EXPECT_EQ(column(lv, 0), (QStringList{"20", "3"})) << "the headers do not sort";

    QLineEdit *box = child<QLineEdit>(w, "Consulta");
    box->setFocus();
    type(box, QStringLiteral("tr'a"));
    press(box, Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetMovInvTipos @OPCION='C' ,@Consulta='tr''a'"));
    const size_t before = server.statements().size();
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&w);
    // Coming back to the list repeats the search with the box's current text, quote doubled.
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekGetMovInvTipos @OPCION='C' ,@Consulta='tr''a'"}));
    shot(w, QStringLiteral("frmCat_MovimientosCon"));
}

TEST_F(MovimientosTest, SystemTypesAreNeitherDeletedNorGivenUsers)
{
    // Both buttons are tried on row 1, the system type 'S'. Each must stop at its message, with no
    // statement sent and no users window opened.
    const struct {
        const char *button;
        QString message;
    } cases[] = {
        {"cEliminar", "Este es un movimiento Auxiliar de Sistema, Solo puede ser Eliminado por el Administrador"},
        {"cPermisos", "Este es un movimiento Auxiliar de Sistema, No se asignan usuarios"},
    };
    auto &w = openList();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        lvData(w)->setSelectedRow(1);
        const size_t before = server.statements().size();
        click(w, c.button);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_EQ(server.statements().size(), before);
        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmPermisosCon>());
    }
}

TEST_F(MovimientosTest, DeleteAtOnceAndRefusalIsShown)
{
    auto &w = openList();
    lvData(w)->setSelectedRow(0);
    size_t before = server.statements().size();
    click(w, "cEliminar");
    // The delete is sent without a confirmation box and is followed by a fresh list read.
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekSetMovInvTipos @IDMOVIMIENTO=20,@OPCION='E'",
                                                      "EXEC vekGetMovInvTipos @OPCION='C' ,@Consulta=''"}));

    // A non-zero ERRNUM is a refusal, and its ERRDESC becomes the message under the title ERROR.
    server.on(QStringLiteral("vekSetMovInvTipos"), {{"OPCION", "E"}}).row(errColumnsMovimientos, {5, "TIENE MOVIMIENTOS"});
    lvData(w)->setSelectedRow(0);
    before = server.statements().size();
    click(w, "cEliminar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("TIENE MOVIMIENTOS"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    // Only the delete is added, so a refused delete does not re-read the list.
    EXPECT_EQ(server.statements().size(), before + 1);
}

TEST_F(MovimientosTest, PermisosHandsTheTypeToTheUsersWindow)
{
    server.on(QStringLiteral("vekPerMovInvTipos"), {{"OPCION", "C"}})
        .rows({"IDUSUARIO", "NOMBRE"}, {{"U7", "MARIA"}, {"U2", "ANA"}});
    // Set to a different query first so the check below shows that Permisos overwrites it.
    gAccess.gUserListSql = QStringLiteral("Exec vekGetBodegas @Opcion='15', @IdBodega='B1'");
    auto &w = openList();
    lvData(w)->setSelectedRow(0);
    click(w, "cPermisos");
    auto *users = ui::FormRegistry::find<frmPermisosCon>();
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->caption(), QStringLiteral("Usuarios con acceso a esta transaccion"));
    EXPECT_EQ(users->lTitulo()->text(), QStringLiteral("MOV:"));
    EXPECT_EQ(users->lId()->text(), QStringLiteral("20"));
    EXPECT_EQ(users->lDesc()->text(), QStringLiteral("COMPRA LOCAL"));
    // The three SQL strings the users window runs are left in globals, each keyed by
    // @IDMOVIMIENTO=20. The 'C' read of allowed users is also sent at once.
    EXPECT_EQ(gHand.gPickListSql, QStringLiteral("EXEC vekPerMovInvTipos @OPCION='C', @IDMOVIMIENTO=20"));
    EXPECT_EQ(gAccess.gAccessDeleteSql, QStringLiteral("EXEC vekPerMovInvTipos @OPCION='D', @IDMOVIMIENTO=20"));
    EXPECT_EQ(gAccess.gAccessAddSql, QStringLiteral("EXEC vekPerMovInvTipos @OPCION='N', @IDMOVIMIENTO=20"));
    EXPECT_EQ(gAccess.gUserListSql, QStringLiteral("EXEC vekGetUsuarios @OPCION='C'")) << "every user a candidate";
    // The list stays disabled while the users window is open. cSalida re-enables it and reads it
    // again.
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekPerMovInvTipos @OPCION='C', @IDMOVIMIENTO=20"));

    const size_t before = server.statements().size();
    click(*users, "cSalida");
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekGetMovInvTipos @OPCION='C' ,@Consulta=''"}));
}

TEST_F(MovimientosTest, SaveSendsDirectionAndSystemFlag)
{
    // Each case saves a new type with the given system flag and direction. The flag goes as 'S' or
    // 'N', and 'E' is sent when no direction was chosen.
    const struct {
        bool sistema;
        const char *direction; // "E", "S" or "" for none chosen
        QString sent;
    } cases[] = {
        {false, "E", "'N',@Tipo='E'"}, {false, "S", "'N',@Tipo='S'"}, {false, "", "'N',@Tipo='E'"},
        {true, "E", "'S',@Tipo='E'"},  {true, "S", "'S',@Tipo='S'"},  {true, "", "'S',@Tipo='E'"},
    };
    for (const auto &c : cases) {
        // std::to_string of a bool gives 0 or 1, so the traces read like 0E, 1S or 1.
        SCOPED_TRACE(std::to_string(c.sistema) + c.direction);
        auto &edit = openEdit("cNuevo");
        EXPECT_FALSE(edit.opEntrada()->isChecked());
        EXPECT_FALSE(edit.opSalida()->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), edit.IdMovimiento());
        // The code box drops the x, so 4x5 is sent as 45.
        type(edit.IdMovimiento(), QStringLiteral("4x5"));
        // The description and the initials keep their case and trailing space; only the quote is
        // doubled.
        type(edit.Descripcion(), QStringLiteral("ajuste d'entrada "));
        type(edit.Iniciales(), QStringLiteral("aj"));
        edit.Sistema()->setChecked(c.sistema);
        if (QLatin1String(c.direction) == QLatin1String("E"))
            edit.opEntrada()->click();
        else if (QLatin1String(c.direction) == QLatin1String("S"))
            edit.opSalida()->click();
        const size_t before = server.statements().size();
        click(edit, "btActualizar");
        EXPECT_EQ(server.textsSince(before),
                  (QStringList{"Exec vekSetMovInvTipos @Opcion='05',@Descripcion='ajuste d''entrada ',"
                               "@IdMovimiento=45,@Sistema=" +
                                   c.sent + ",@IdUsuario='U1',@Iniciales='aj'",
                               "EXEC vekGetMovInvTipos @OPCION='C' ,@Consulta=''",
                               "EXEC vekGetMovInvTipos @OPCION='C' ,@Consulta=''"}))
            << "the list reads again, and once more when it is active again";
        // A successful save shows no message and closes the window.
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_FALSE(isOpen<frmCat_MovimientosData>());
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(MovimientosTest, TabReachesTheDirectionRightAfterTheDescription)
{
    auto &edit = openEdit("cNuevo");
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Six Tab presses visit seven widgets, counting the one the focus starts on.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The two directions are one stop; the arrows move between them.
    EXPECT_EQ(visited, (QStringList{"IdMovimiento", "Descripcion", "opEntrada", "Sistema", "Iniciales", "btActualizar",
                                    "btRegresar"}));
    EXPECT_FALSE(edit.opEntrada()->isChecked()) << "passing by chooses nothing";
}

TEST_F(MovimientosTest, SaveRefusalsKeepTheWindow)
{
    // A non-empty Error text from the save is a refusal.
    server.on(QStringLiteral("vekSetMovInvTipos"), {{"Opcion", "05"}}).row({"Error"}, {"CODIGO RESERVADO"});
    auto &edit = openEdit("cNuevo");
    type(edit.Descripcion(), QStringLiteral("ajuste"));
    // With no code typed, the check happens before sending, so vekSetMovInvTipos is never called.
    click(edit, "btActualizar");
    Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("INGRESE UN CODIGO VALIDO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetMovInvTipos")).empty());

    type(edit.IdMovimiento(), QStringLiteral("9"));
    click(edit, "btActualizar");
    box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("CODIGO RESERVADO"));
    // The server's refusal uses the title Error, while the local code check above uses ERROR.
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    // The window and its typed values stay for another try.
    EXPECT_TRUE(isOpen<frmCat_MovimientosData>());
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("ajuste"));
}

TEST_F(MovimientosTest, ChangeReadsTheTypeOnceWithTheServersDates)
{
    auto &edit = openEdit("cModificar");
    EXPECT_EQ(edit.caption(), QStringLiteral("Tipos de Movimiento - Informacion General"));
    // The '02' read fills the window once, and the activation below must not repeat it.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetMovInvTipos @Opcion='02', @IdMovimiento=20"));
    EXPECT_TRUE(edit.IdMovimiento()->isReadOnly());
    EXPECT_EQ(edit.IdMovimiento()->text(), QStringLiteral("20"));
    EXPECT_EQ(edit.Descripcion()->text(), QStringLiteral("COMPRA LOCAL"));
    EXPECT_TRUE(edit.opEntrada()->isChecked());
    EXPECT_FALSE(edit.Sistema()->isChecked());
    EXPECT_EQ(edit.Iniciales()->text(), QStringLiteral("CL"));
    // Dates appear as the text the server sent, and a null modifier shows as an empty label.
    EXPECT_EQ(child<QLabel>(edit, "FechaCrea")->text(), QStringLiteral("2025-06-05 14:07:09"));
    EXPECT_EQ(child<QLabel>(edit, "IdUsuarioModifica")->text(), QString());
    shot(edit, QStringLiteral("frmCat_MovimientosData"));

    edit.opSalida()->click();
    edit.Descripcion()->setText(QStringLiteral("compra"));
    const size_t before = server.statements().size();
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&edit);
    EXPECT_EQ(server.statements().size(), before) << "read once";
    click(edit, "btActualizar");
    // A change uses the same '05' save as a new type, now with the read code 20 and the initials
    // read from the server.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetMovInvTipos")).back().text,
              QStringLiteral("Exec vekSetMovInvTipos @Opcion='05',@Descripcion='compra',@IdMovimiento=20,@Sistema='N',"
                             "@Tipo='S',@IdUsuario='U1',@Iniciales='CL'"));
}

TEST_F(MovimientosTest, TypeGoneClosesTheEditWindowAndAgencyCannotSave)
{
    // With gIdAgencia set to 09 the change window still opens, but its save button is disabled.
    gSys.gIdAgencia = QStringLiteral("09");
    auto &edit = openEdit("cModificar");
    EXPECT_FALSE(child<QPushButton>(edit, "btActualizar")->isEnabled());
    click(edit, "btRegresar");
    auto &list = *ui::FormRegistry::find<frmCat_MovimientosCon>();
    EXPECT_TRUE(list.isEnabled());

    // An empty '02' answer stands for a type removed since the list was read.
    server.on(QStringLiteral("vekGetMovInvTipos"), {{"Opcion", "02"}}).rows(readColumnsMovimientos, {});
    lvData(list)->setSelectedRow(0);
    click(list, "cModificar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    processEvents();
    EXPECT_FALSE(isOpen<frmCat_MovimientosData>());
    EXPECT_TRUE(list.isEnabled());
}

} // namespace
