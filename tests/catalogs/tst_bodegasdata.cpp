// The warehouse edit window: the nine flags, the change text that travels
// with a change, the type kept as stored, and the count that locks a
// warehouse.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CatalogTest.h"
#include "catalogs/frmCat_BodegasCon.h"
#include "catalogs/frmCat_BodegasData.h"
#include "platform/ui/Grid.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Tests the warehouse edit window frmCat_BodegasData, opened from the list's N and M actions. The
// fixture answers the list search with the single warehouse B1, the read with OPCION C with the
// row from storedB1, the permission check with a grant, and both saves with error number 0. Tests
// change fields and flags, press btActualizar and compare the change text and the full
// vekSetBodegas text with what is expected. They then check what the window and the list do after
// a success, a refusal, a missing row or a warehouse locked for a count.
const QStringList readColumns{
    "NOMBRE", "DIRECCION", "TELEFONOS",      "FAX",        "RESPONSABLE",    "SERIE_DOCUMENTOS", "VENDIBLE",
    "TIPO",   "ESTADO",    "NEGATIVOS",      "RECEPCION",  "rEORDEN",        "Diferencias",      "Devoluciones",
    "Saldos", "VtAuto",    "IdUsuario_Crea", "Fecha_Crea", "IdUsuario_Modi", "Fecha_Modi",       "EnInventario"};
// A save answers ERRNUM and ERRDESC; 0 is taken as success, and a nonzero number makes the window
// show ERRDESC in an ERROR box.
const QStringList errColumnsBodegasdata{"ERRNUM", "ERRDESC"};

// The stored warehouse B1: active, not for sale, goods received, returns
// received, the other flags off (Diferencias Null).
QVariantList storedB1()
{
    // Positions follow readColumns, so tests replace single values by index: 7 is TIPO, 12
    // Diferencias (null here), 15 VtAuto and 20 EnInventario.
    return {"CENTRAL",  "ZONA 1",   "2222", "", "LUIS", "S1",
            "N",        "M",        "A",    0,  1,      0,
            QVariant(), 1,          0,      0,  "ANA",  QDateTime(QDate(2025, 3, 9), QTime(16, 0, 5)),
            QVariant(), QVariant(), 0};
}

class BodegasDataTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // One row only, so row 1 of the grid is B1 when trigger makes a warehouse current.
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "G"}})
            .rows({"IdBodega", "Nombre", "Tipo", "Estado"}, {{"B1", "CENTRAL", "M", "A"}});
        stored(storedB1());
        // The permission grant lets N and M open the edit window without the administrator check.
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
        server.on(QStringLiteral("vekSetBodegas"), {{"OPCION", "N"}}).row(errColumnsBodegasdata, {0, ""});
        server.on(QStringLiteral("vekSetBodegas"), {{"OPCION", "M"}}).row(errColumnsBodegasdata, {0, ""});
    }

    void stored(const QVariantList &row)
    {
        // Setting this again within a test changes the row the next read gets, as the type and
        // count tests do.
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "C"}}).row(readColumns, row);
    }

    // Both dereference the registry lookup, so they are called only while that window is open.
    static frmCat_BodegasCon &list() { return *ui::FormRegistry::find<frmCat_BodegasCon>(); }
    static frmCat_BodegasData &editWindow() { return *ui::FormRegistry::find<frmCat_BodegasData>(); }

    // The list searched, its warehouse current, and one of its buttons.
    void trigger(const char *action)
    {
        auto &w = open<frmCat_BodegasCon>();
        press(w.tConsulta(), Qt::Key_Return);
        w.vsData()->setCurrentCell(1, 1);
        child<QAction>(w, action)->trigger();
    }

    frmCat_BodegasData &openWith(const char *action)
    {
        trigger(action);
        // Waits for the edit window to become active, after it has read the stored row, before a
        // test touches its controls.
        waitActive(editWindow());
        return editWindow();
    }

    // Gives the SLog parameter value of a sent save, which carries the change text.
    static QString sentLog(const Statement &s) { return s.param(QStringLiteral("SLog")); }
};

// Each case opens B1 with M, makes one change, checks changeText and checks that the save sends
// the same text as SLog.
TEST_F(BodegasDataTest, ChangeTextHasALinePerChangedFieldOrFlag)
{
    const struct {
        const char *change;
        std::function<void(frmCat_BodegasData &)> act;
        QString log;
    } cases[] = {
        {"name", [](frmCat_BodegasData &e) { e.Nombre()->setText(QStringLiteral("CENTRO")); },
         "El usuario modifico el nombre de [CENTRAL] a [CENTRO]\n"},
        {"address", [](frmCat_BodegasData &e) { e.box("DIRECCION")->setText(QStringLiteral("ZONA 4")); },
         "El usuario modifico la direccion de [ZONA 1] a [ZONA 4]\n"},
        {"phones", [](frmCat_BodegasData &e) { e.box("Telefonos")->setText(QStringLiteral("2222 ")); },
         "El usuario modifico el telefono de [2222] a [2222 ]\n"},
        {"fax", [](frmCat_BodegasData &e) { e.box("FAX")->setText(QStringLiteral("3333")); },
         "El usuario modifico el fax de [] a [3333]\n"},
        {"person", [](frmCat_BodegasData &e) { e.box("RESPONSABLE")->setText(QStringLiteral("ANA")); },
         "El usuario modifico el responsable de [LUIS] a [ANA]\n"},
        {"active off", [](frmCat_BodegasData &e) { e.flag("Estado")->click(); }, "El usuario Desactivo la bodega\n"},
        {"for sale on", [](frmCat_BodegasData &e) { e.flag("Vendible")->click(); },
         "El usuario Activo la bodega Para la Venta\n"},
        {"reception off", [](frmCat_BodegasData &e) { e.flag("RECEPCION")->click(); },
         "El usuario Deshabilito la recepcion de Mercaderia en la bodega\n"},
        {"negatives on", [](frmCat_BodegasData &e) { e.flag("Negativos")->setChecked(true); },
         "El usuario Habilito la bodega para aceptar Negativos\n"},
        {"reorder on", [](frmCat_BodegasData &e) { e.flag("chkReorden")->click(); },
         "El usuario Habilito la bodega para el punto de reorden\n"},
        {"returns off", [](frmCat_BodegasData &e) { e.flag("chkDevoluciones")->click(); },
         "El usuario Deshabilito la bodega para recibir Devoluciones\n"},
        {"differences on", [](frmCat_BodegasData &e) { e.flag("chkDiferencias")->click(); },
         "El usuario Habilito la bodega para transferir Diferencias\n"},
        {"balances on", [](frmCat_BodegasData &e) { e.flag("chkSaldos")->click(); },
         "El usuario Habilito la bodega para manejo de Saldos Produccion\n"},
        // Restricted sale ticks "for sale", whose line comes first.
        {"restricted on", [](frmCat_BodegasData &e) { e.flag("chkVTAuto")->click(); },
         "El usuario Activo la bodega Para la Venta\nEl usuario Habilito la bodega para venta restringida\n"},
        {"ticked twice",
         [](frmCat_BodegasData &e) {
             e.flag("chkSaldos")->click();
             e.flag("chkSaldos")->click();
         },
         ""},
        {"order",
         [](frmCat_BodegasData &e) {
             e.flag("chkDiferencias")->click();
             e.flag("chkDevoluciones")->click();
             e.box("FAX")->setText(QStringLiteral("1"));
             e.flag("Estado")->click();
         },
         "El usuario modifico el fax de [] a [1]\nEl usuario Desactivo la bodega\nEl usuario Deshabilito la bodega "
         "para recibir Devoluciones\nEl usuario Habilito la bodega para transferir Diferencias\n"},
        {"quote", [](frmCat_BodegasData &e) { e.Nombre()->setText(QStringLiteral("D'OR")); },
         "El usuario modifico el nombre de [CENTRAL] a [D'OR]\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        auto &edit = openWith("M");
        c.act(edit);
        EXPECT_EQ(edit.changeText(), c.log);
        // A successful save shows one info box, taken here.
        click(edit, "btActualizar");
        dialogs.takeOne();
        EXPECT_EQ(sentLog(server.calls(QStringLiteral("vekSetBodegas")).back()), c.log);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(BodegasDataTest, GoldenChangeAndInsert)
{
    auto &edit = openWith("M");
    EXPECT_EQ(edit.caption(), QStringLiteral("Bodegas"));
    // The read names the code of the current warehouse with OPCION C.
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetBodegas @IDBODEGA='B1', @OPCION='C'"));
    EXPECT_EQ(edit.IdBodega()->text(), QStringLiteral("B1"));
    // On a change the code is shown but cannot be edited.
    EXPECT_FALSE(edit.IdBodega()->isEnabled());
    EXPECT_FALSE(edit.flag("chkDiferencias")->isChecked()) << "a Null reads as 0";
    EXPECT_EQ(child<QLabel>(edit, "FechaCrea")->text(), QStringLiteral("09-mar-2025 04:00:05 PM"));
    EXPECT_EQ(child<QLabel>(edit, "FechaModifica")->text(), QStringLiteral("N/A"));
    // lblInv stays hidden because EnInventario is 0.
    EXPECT_FALSE(edit.lblInv()->isVisible());
    EXPECT_FALSE(list().isEnabled());
    edit.box("DIRECCION")->setText(QStringLiteral("ZONA 4"));
    shot(edit, QStringLiteral("frmCat_BodegasData"));
    size_t before = server.statements().size();
    click(edit, "btActualizar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("BODEGA MODIFICADA EXITOSAMENTE"));
    EXPECT_EQ(box.title, QStringLiteral("INFO"));
    // The save sends every field and flag, the user U1 and the change text; after a change the
    // window closes and the list reads again with its kept empty search.
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"EXEC vekSetBodegas @IDBODEGA='B1',@NOMBRE='CENTRAL',@DIRECCION='ZONA 4',@TELEFONOS='2222',"
                           "@FAX='',@RESPONSABLE='LUIS',@USUARIO='U1',@SERIE_DOCUMENTOS='S1',@VENDIBLE='N',@TIPO='M',"
                           "@ESTADO='A',@NEGATIVOS=0,@RECEPCION=1,@REORDEN=0,@Diferencias=0,@Devoluciones=1,"
                           "@Saldos=0,@VtAuto=0,@SLog='El usuario modifico la direccion de [ZONA 1] a [ZONA 4]\n',"
                           "@OPCION='M'",
                           "EXEC vekGetBodegas @OPCION = 'G', @CONSULTA=''"}))
        << "the list reads again with the kept search";
    EXPECT_FALSE(isOpen<frmCat_BodegasData>());
    EXPECT_TRUE(list().isEnabled());

    // On a new warehouse the code is editable and has focus.
    auto &created = openWith("N");
    EXPECT_TRUE(created.IdBodega()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), created.IdBodega());
    // " b9" is upper-cased with its leading space kept, and the same code is sent as
    // SERIE_DOCUMENTOS.
    type(created.IdBodega(), QStringLiteral(" b9"));
    type(created.Nombre(), QStringLiteral("norte"));
    // A new window starts with Estado unticked, so one click sends 'A'; a new warehouse sends an
    // empty SLog.
    created.flag("Estado")->click();
    before = server.statements().size();
    // Answering No to another warehouse makes the list read again, the second statement below.
    dialogs.answer(ui::Answer::No);
    click(created, "btActualizar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("BODEGA INGRESADA EXITOSAMENTE, DESEA INGRESAR OTRA BODEGA?"));
    EXPECT_EQ(server.textsSince(before),
              (QStringList{"EXEC vekSetBodegas @IDBODEGA=' B9',@NOMBRE='NORTE',@DIRECCION='',@TELEFONOS='',@FAX='',"
                           "@RESPONSABLE='',@USUARIO='U1',@SERIE_DOCUMENTOS=' B9',@VENDIBLE='N',@TIPO='M',"
                           "@ESTADO='A',@NEGATIVOS=0,@RECEPCION=0,@REORDEN=0,@Diferencias=0,@Devoluciones=0,"
                           "@Saldos=0,@VtAuto=0,@SLog='',@OPCION='N'",
                           "EXEC vekGetBodegas @OPCION = 'G', @CONSULTA=''"}));
}

// Yes after an insert clears code, name and flags, puts focus on the code and keeps the window
// open; only the insert is sent.
TEST_F(BodegasDataTest, YesClearsForTheNextWarehouseWithoutReadingTheList)
{
    auto &edit = openWith("N");
    type(edit.IdBodega(), QStringLiteral("b9"));
    type(edit.Nombre(), QStringLiteral("norte"));
    // Ticking restricted sale ticks for sale too.
    edit.flag("chkVTAuto")->click();
    EXPECT_TRUE(edit.flag("Vendible")->isChecked());
    dialogs.answer(ui::Answer::Yes);
    const size_t before = server.statements().size();
    click(edit, "btActualizar");
    dialogs.takeOne();
    EXPECT_EQ(server.statements().size(), before + 1);
    EXPECT_EQ(edit.IdBodega()->text(), QString());
    EXPECT_EQ(edit.Nombre()->text(), QString());
    EXPECT_FALSE(edit.flag("Vendible")->isChecked());
    EXPECT_FALSE(edit.flag("chkVTAuto")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), edit.IdBodega());
    EXPECT_TRUE(isOpen<frmCat_BodegasData>());
}

// A stored restricted sale with VENDIBLE "N" loads with for sale ticked, so the save sends 'S' and
// logs the for-sale line.
TEST_F(BodegasDataTest, RestrictedSaleStoredWithoutSaleIsSavedForSale)
{
    QVariantList row = storedB1();
    row[15] = 1; // VtAuto, with VENDIBLE "N"
    stored(row);
    auto &edit = openWith("M");
    EXPECT_TRUE(edit.flag("chkVTAuto")->isChecked());
    EXPECT_TRUE(edit.flag("Vendible")->isChecked());
    click(edit, "btActualizar");
    dialogs.takeOne();
    const Statement save = server.calls(QStringLiteral("vekSetBodegas")).back();
    EXPECT_EQ(save.param(QStringLiteral("VENDIBLE")), QStringLiteral("S"));
    EXPECT_EQ(sentLog(save), QStringLiteral("El usuario Activo la bodega Para la Venta\n"));
}

// The type box is hidden and the stored type goes back as read: M, G and X unchanged, a null as G.
TEST_F(BodegasDataTest, StoredTypeIsSentBackUnchanged)
{
    const struct {
        QVariant stored;
        QString sent;
    } cases[] = {{"M", "M"}, {"G", "G"}, {"X", "X"}, {QVariant(), "G"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        QVariantList row = storedB1();
        row[7] = c.stored;
        stored(row);
        auto &edit = openWith("M");
        EXPECT_FALSE(child<QWidget>(edit, "cbTipo")->isVisible());
        click(edit, "btActualizar");
        dialogs.takeOne();
        EXPECT_EQ(server.calls(QStringLiteral("vekSetBodegas")).back().param(QStringLiteral("TIPO")), c.sent);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// EnInventario 1 disables btActualizar and shows lblInv with its message.
TEST_F(BodegasDataTest, WarehouseUnderCountCannotBeSaved)
{
    QVariantList row = storedB1();
    row[20] = 1;
    stored(row);
    auto &edit = openWith("M");
    EXPECT_FALSE(edit.btActualizar()->isEnabled());
    EXPECT_TRUE(edit.lblInv()->isVisible());
    EXPECT_EQ(edit.lblInv()->text(), QStringLiteral("Bodega en Toma de Inventario, no se pueden guardar cambios"));
    shot(edit, QStringLiteral("frmCat_BodegasData-inventario"));
}

// A code of spaces is refused and focus moves to the code; a name of spaces is refused; neither
// sends a save.
TEST_F(BodegasDataTest, RequiredCodeAndNameAndRefusals)
{
    server.on(QStringLiteral("vekSetBodegas"), {{"OPCION", "N"}}).row(errColumnsBodegasdata, {1, "LA BODEGA YA EXISTE"});
    auto &edit = openWith("N");
    type(edit.IdBodega(), QStringLiteral("  "));
    type(edit.Nombre(), QStringLiteral("norte"));
    edit.Nombre()->setFocus();
    click(edit, "btActualizar");
    Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("INGRESE UN CODIGO VALIDO"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(QApplication::focusWidget(), edit.IdBodega());

    edit.IdBodega()->setText(QStringLiteral("B9"));
    edit.Nombre()->setText(QStringLiteral("   "));
    click(edit, "btActualizar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("NO SE PUEDE GRABAR UNA BODEGA SIN NOMBRE"));
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetBodegas")).empty());

    edit.Nombre()->setText(QStringLiteral("NORTE"));
    click(edit, "btActualizar");
    box = dialogs.takeOne();
    // With the insert answering error 1, its ERRDESC is shown and the window stays open with the
    // typed code.
    EXPECT_EQ(box.text, QStringLiteral("LA BODEGA YA EXISTE"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(edit.IdBodega()->text(), QStringLiteral("B9"));
    EXPECT_TRUE(isOpen<frmCat_BodegasData>());
}

// A read with no rows shows a message, and the window closes once events run, leaving the list
// enabled.
TEST_F(BodegasDataTest, WarehouseGoneClosesTheWindowAndTheListStaysUsable)
{
    server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "C"}}).rows(readColumns, {});
    trigger("M");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    processEvents();
    EXPECT_FALSE(isOpen<frmCat_BodegasData>());
    EXPECT_TRUE(list().isEnabled());
}

// Typing upper-cases the code, Return moves focus from code to name, Esc does nothing, and
// btRegresar closes without a dialog.
TEST_F(BodegasDataTest, KeysAndCapitals)
{
    auto &edit = openWith("N");
    type(edit.IdBodega(), QStringLiteral("b9"));
    EXPECT_EQ(edit.IdBodega()->text(), QStringLiteral("B9"));
    press(edit.IdBodega(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit.Nombre());
    press(edit.Nombre(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), edit.Nombre()) << "Esc does nothing";
    EXPECT_TRUE(isOpen<frmCat_BodegasData>());
    click(edit, "btRegresar");
    EXPECT_TRUE(list().isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
