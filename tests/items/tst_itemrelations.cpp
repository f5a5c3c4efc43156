#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ItemTest.h"
#include "items/ItemForms.h"
#include "items/frmCat_ArticulosClientesCon.h"
#include "items/frmCat_ArticulosProveedoresCon.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A Peer under the item list's name gives the relation lists an opener to disable and enable
// again.
class ItemListPeer final : public Peer {
public:
    ItemListPeer() : Peer("frmCat_ArticulosCon") {}
};

const QString kSuppliers = QStringLiteral("frmCat_ArticulosProveedoresCon");
const QString kSupplierEdit = QStringLiteral("frmCat_ArticulosProveedoresData");
const QString kCustomers = QStringLiteral("frmCat_ArticulosClientesCon");
const QString kCustomerEdit = QStringLiteral("frmCat_ArticulosClientesData");

// Error columns of vekSetArticulos answers: an error number, where 0 means success, and its text.
const QStringList kErr{QStringLiteral("ERRNUM"), QStringLiteral("ERRDESC")};

class ItemRelationsTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        server.on(QStringLiteral("vekGetArt"), {{"Opcion", "04"}})
            .rows({"IdTipoArticulo", "Descripcion"}, {{1, "NACIONAL"}, {2, "IMPORTADO"}});
    }

    // As the item list opens a list of the item: the item written in, the
    // item list disabled.
    ItemRelationList &openList(const QString &name, const QString &description)
    {
        itemList = &ui::form<ItemListPeer>();
        itemList->showForm();
        auto &w = dynamic_cast<ItemRelationList &>(Window(name));
        w.IDArticulo()->setText(QStringLiteral("A'1"));
        w.Descripcion()->setText(description);
        // Disabled as the item list does when it opens a list; closing the list must enable it
        // again.
        itemList->setEnabled(false);
        w.showForm();
        waitActive(w);
        return w;
    }
    static QStringList keys(const ItemRelationList &w)
    {
        // The key column text of each row, in shown order, which is name order.
        QStringList k;
        for (int r = 0; r < w.lvData()->count(); ++r)
            k << w.lvData()->text(r);
        return k;
    }
    // Returns nullptr when no window of that name is open or it is of another type.
    template <class T> T *edit(const QString &name) { return dynamic_cast<T *>(FindOpenWindow(name)); }
    ui::Form *itemList = nullptr;
};

// --- Suppliers ----------------------------------------------------------------

class SuppliersTest : public ItemRelationsTest {
protected:
    void SetUp() override
    {
        ItemRelationsTest::SetUp();
        // Out of name order on purpose.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "F"}})
            .rows({"IDProveedorARTICULO", "NOMBRE", "TIPO"},
                  {{7, "ZETA SA", "NACIONAL"}, {3, "ALFA SA", "IMPORTADO"}, {5, "MEDIO SA", QVariant()}});
        // A lookup without a matching IDPROVEEDOR returns no rows, which makes any code other than
        // P01 unknown.
        server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "D"}}).rows({"NOMBRE"});
        server.on(QStringLiteral("vekGetProveedores"), {{"OPCION", "D"}, {"IDPROVEEDOR", "P01"}})
            .row({"NOMBRE"}, {"PROVEEDOR UNO"});
    }
    ItemRelationList &openSuppliers() { return openList(kSuppliers, QStringLiteral("AD-1 - LECHE")); }
};

TEST_F(SuppliersTest, ListsTheItemsSuppliersByNameAndClosingEnablesTheItemList)
{
    ItemRelationList &w = openSuppliers();
    EXPECT_EQ(w.caption(), QStringLiteral("Proveedores"));
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetArticulos @IDARTICULO='A''1', @OPCION='F'"));
    // Ids 3, 5 and 7 belong to ALFA, MEDIO and ZETA, so name order differs from the server's
    // order.
    EXPECT_EQ(keys(w), (QStringList{"3", "5", "7"}));
    // Row 1 is MEDIO SA, whose type was null.
    EXPECT_EQ(w.lvData()->subItem(1, 2), QString());

    // The edit window closes and the list is read again, still by name.
    click(w, "cNuevo");
    auto *data = edit<frmCat_ArticulosProveedoresData>(kSupplierEdit);
    ASSERT_TRUE(data);
    EXPECT_FALSE(w.isEnabled());
    waitActive(*data);
    const size_t reads = server.calls(QStringLiteral("vekGetArticulos")).size();
    click(*data, "btRegresar");
    processEvents();
    EXPECT_TRUE(w.isEnabled());
    // Closing the data window rereads the list once and keeps the name order.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), reads + 1);
    EXPECT_EQ(keys(w), (QStringList{"3", "5", "7"}));

    click(w, "cSalida");
    processEvents();
    EXPECT_TRUE(itemList->isEnabled());
}

TEST_F(SuppliersTest, NewRowSaveTable)
{
    struct Case {
        const char *what;
        const char *supplier;
        const char *time;          // the first lead time as typed
        std::optional<int> errnum; // none: nothing is sent
        ui::Answer another;
        const char *message;
        bool staysOpen;
    };
    // Unknown supplier sends nothing; an ERRNUM of 1 is a refusal; ERRNUM 0 asks whether to add
    // another, and only Yes keeps the window.
    const Case cases[] = {
        {"unknown supplier", "X9", "4", std::nullopt, ui::Answer::No, "DEBE SELECCIONAR UN PROVEEDOR VALIDO", true},
        {"server refuses", "P01", "4", 1, ui::Answer::No, "YA EXISTE", true},
        {"another: yes", "P01", "", 0, ui::Answer::Yes, "REGISTRO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO?", true},
        {"another: no", "P01", "4", 0, ui::Answer::No, "REGISTRO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO?", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ItemRelationList &w = openSuppliers();
        click(w, "cNuevo");
        auto *data = edit<frmCat_ArticulosProveedoresData>(kSupplierEdit);
        ASSERT_TRUE(data);
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArt @Opcion='04', @IdArticulo='A''1'"));
        EXPECT_EQ(data->keyBox()->text(), QStringLiteral("Auto.."));
        EXPECT_EQ(data->IDARTICULOSRC()->text(), QStringLiteral("A'1"));
        EXPECT_EQ(data->IdTipoArticulo()->currentIndex(), -1);
        data->IdTipoArticulo()->setCurrentIndex(1);
        // Index 1 is IMPORTADO, id 2, which the save sends as @IDTIPOARTICULO=2.
        emit data->IdTipoArticulo()->activated(1);
        data->IdProveedor()->setText(QLatin1String(c.supplier));
        data->CODIGO_PROVEEDOR()->setText(QStringLiteral("C-1"));
        data->DESCRIPCION_PROVEEDOR()->setText(QStringLiteral("LECHE O'HARA"));
        // An empty lead time is sent as 0, as are the two left unfilled.
        data->time(0)->setText(QLatin1String(c.time));
        data->time(2)->setText(QStringLiteral("12"));
        // The save answer is scripted only for cases that reach the server.
        if (c.errnum)
            server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "H"}})
                .row(kErr, {*c.errnum, *c.errnum ? "YA EXISTE" : ""});
        // True only for an engaged 0; nullopt does not compare equal to 0, so the unknown-supplier
        // case queues no answer.
        if (c.errnum == 0)
            dialogs.answer(c.another);
        const size_t sets = server.calls(QStringLiteral("vekSetArticulos")).size();
        click(*data, "btActualizar");
        processEvents();

        const auto box = dialogs.takeOne();
        EXPECT_EQ(box.text, QLatin1String(c.message));
        EXPECT_EQ(box.title, QLatin1String(c.errnum == 0 ? "INGRESAR?" : "ERROR"));
        if (!c.errnum) {
            EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).size(), sets);
        } else {
            // The first lead time goes as typed, or 0 when left empty.
            const QString time0 = *c.time ? QStringLiteral("4") : QStringLiteral("0");
            EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).back().text,
                      QStringLiteral("EXEC vekSetArticulos @IDARTICULO='A''1',@IDTIPOARTICULO=2,@IDPROVEEDOR='P01',"
                                     "@CODIGO_PROVEEDOR='C-1',@DESCRIPCION_PROVEEDOR='LECHE O''HARA',"
                                     "@TIEMPO_DESPACHO=") +
                          time0 +
                          QStringLiteral(",@TIEMPO_INTERNACIONAL=0,@TIEMPO_ADUANAS=12,@TIEMPO_LOCAL=0,@OPCION='H'"));
        }
        EXPECT_EQ(FindOpenWindow(kSupplierEdit) != nullptr, c.staysOpen);
        if (c.staysOpen && c.errnum == 0) {
            // Ready for the next supplier of the same item type.
            EXPECT_TRUE(gHand.gNewRecord);
            EXPECT_EQ(data->keyBox()->text(), QStringLiteral("Auto.."));
            for (QLineEdit *box : {data->IdProveedor(), data->PROVEEDORNOMBRE(), data->CODIGO_PROVEEDOR(),
                                   data->DESCRIPCION_PROVEEDOR(), data->time(2)})
                EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
            // The item type is kept for the next supplier.
            EXPECT_EQ(KeptKey(data->IdTipoArticulo()), QStringLiteral("2"));
        } else if (c.staysOpen) {
            EXPECT_EQ(data->DESCRIPCION_PROVEEDOR()->text(), QStringLiteral("LECHE O'HARA")) << "nothing is lost";
        } else {
            // With No the data window closes and the list is enabled again.
            EXPECT_TRUE(w.isEnabled());
        }
        if (FindOpenWindow(kSupplierEdit))
            FindOpenWindow(kSupplierEdit)->unload();
        w.unload();
        processEvents();
    }
}

TEST_F(SuppliersTest, ChangeReadsTheRowAndSavesIt)
{
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "G"}})
        .row({"IDTIPOARTICULO", "TIPO", "IDPROVEEDOR", "CODIGO_PROVEEDOR", "DESCRIPCION_PROVEEDOR", "TIEMPO_DESPACHO",
              "TIEMPO_INTERNACIONAL", "TIEMPO_ADUANAS", "TIEMPO_LOCAL"},
             {1, "NACIONAL", "P01", "C-9", "DESC", 3, QVariant(), 8, QVariant()});
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "I"}}).row(kErr, {0, ""});
    ItemRelationList &w = openSuppliers();
    // setSelectedRow counts from 0 in name order, so row 2 is id 7.
    w.lvData()->setSelectedRow(2); // 7, ZETA SA
    click(w, "cModificar");
    auto *data = edit<frmCat_ArticulosProveedoresData>(kSupplierEdit);
    ASSERT_TRUE(data);
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).back().text,
              QStringLiteral("EXEC vekGetArticulos @OPCION='G', @IDPROVEEDORARTICULO=7"));
    // The supplier name is read through the D lookup of the loaded code P01.
    EXPECT_EQ(data->PROVEEDORNOMBRE()->text(), QStringLiteral("PROVEEDOR UNO"));
    EXPECT_EQ(data->IdTipoArticulo()->currentText(), QStringLiteral("NACIONAL"));
    // Null lead times are shown as 0 and saved as 0.
    EXPECT_EQ(data->time(1)->text(), QStringLiteral("0")) << "a null lead time shows as 0";
    EXPECT_EQ(data->keyBox()->text(), QStringLiteral("7"));

    dialogs.answer(ui::Answer::Ok);
    click(*data, "btActualizar");
    processEvents();
    const auto box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE"));
    EXPECT_EQ(box.title, QStringLiteral("INFO"));
    EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).back().text,
              QStringLiteral("EXEC vekSetArticulos @IDARTICULO='A''1',@IDTIPOARTICULO=1,@IDPROVEEDOR='P01',"
                             "@CODIGO_PROVEEDOR='C-9',@DESCRIPCION_PROVEEDOR='DESC',@TIEMPO_DESPACHO=3,"
                             "@TIEMPO_INTERNACIONAL=0,@TIEMPO_ADUANAS=8,@TIEMPO_LOCAL=0,"
                             "@IDPROVEEDORARTICULO=7,@OPCION='I'"));
    EXPECT_EQ(FindOpenWindow(kSupplierEdit), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(SuppliersTest, ARowGoneSinceTheListWasReadIsReportedAndNothingOpens)
{
    // An empty answer to the G read means the row is gone.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "G"}}).rows({"IDTIPOARTICULO"});
    ItemRelationList &w = openSuppliers();
    click(w, "cModificar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    processEvents();
    EXPECT_EQ(FindOpenWindow(kSupplierEdit), nullptr);
    EXPECT_TRUE(w.isEnabled());
    // The list is not reread and keeps its rows.
    EXPECT_EQ(keys(w), (QStringList{"3", "5", "7"}));
}

TEST_F(SuppliersTest, LeavingTheSupplierBoxLooksItUp)
{
    ItemRelationList &w = openSuppliers();
    click(w, "cNuevo");
    auto *data = edit<frmCat_ArticulosProveedoresData>(kSupplierEdit);
    ASSERT_TRUE(data);
    waitActive(*data);
    data->IdProveedor()->setText(QStringLiteral("P01"));
    // Leaving the code box runs the D lookup; the unknown code P'X is sent as typed and only the
    // name is cleared.
    leave(data->IdProveedor(), data->CODIGO_PROVEEDOR());
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetProveedores @OPCION='D', @IDPROVEEDOR='P01'"));
    EXPECT_EQ(data->PROVEEDORNOMBRE()->text(), QStringLiteral("PROVEEDOR UNO"));
    data->IdProveedor()->setText(QStringLiteral("P'X"));
    leave(data->IdProveedor(), data->CODIGO_PROVEEDOR());
    EXPECT_EQ(server.last().param(QStringLiteral("IDPROVEEDOR")), QStringLiteral("P'X"));
    EXPECT_EQ(data->PROVEEDORNOMBRE()->text(), QString());
    EXPECT_EQ(data->IdProveedor()->text(), QStringLiteral("P'X")) << "the code stays for the user to mend";
}

TEST_F(SuppliersTest, DeleteRunsAtOnceReloadingOrShowingTheRefusal)
{
    ItemRelationList &w = openSuppliers();
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "J"}}).row(kErr, {0, ""});
    const size_t reads = server.calls(QStringLiteral("vekGetArticulos")).size();
    click(w, "cEliminar");
    // Delete needs no question; with nothing selected the first row, id 3, is the one deleted.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).back().text,
              QStringLiteral("EXEC vekSetArticulos @IDProveedorARTICULO=3,@OPCION='J'"));
    // Success rereads the list once.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), reads + 1);

    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "J"}}).row(kErr, {5, "TIENE ORDENES"});
    click(w, "cEliminar");
    const auto box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("TIENE ORDENES"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    // A refusal shows ERRDESC titled ERROR and does not reread.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), reads + 1);

    // An empty list: nothing to delete, change or open.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "F"}}).rows({"IDProveedorARTICULO", "NOMBRE", "TIPO"});
    w.reload();
    const size_t sent = server.statements().size();
    for (const char *button : {"cEliminar", "cModificar"})
        click(w, button);
    emit w.lvData()->itemActivated(0);
    // On an empty list Delete, Change and activating a row send nothing and open nothing.
    EXPECT_EQ(server.statements().size(), sent);
    EXPECT_EQ(FindOpenWindow(kSupplierEdit), nullptr);
}

// --- Customers ----------------------------------------------------------------

class CustomersTest : public ItemRelationsTest {
protected:
    void SetUp() override
    {
        ItemRelationsTest::SetUp();
        // The customer list, read with option 05; the type of id 9 is empty.
        server.on(QStringLiteral("vekGetArt"), {{"OPCION", "05"}})
            .rows({"IdArticuloCliente", "NOMBRE", "TIPO"}, {{4, "TIENDA Z", "NACIONAL"}, {9, "ALMACEN A", ""}});
        // A lookup without a matching IdCliente returns no rows, which makes any code other than
        // C1 unknown.
        server.on(QStringLiteral("vekGetClientes"), {{"Opcion", "I"}}).rows({"Nombre"});
        server.on(QStringLiteral("vekGetClientes"), {{"Opcion", "I"}, {"IdCliente", "C1"}})
            .row({"Nombre"}, {"CLIENTE UNO"});
    }
    ItemRelationList &openCustomers() { return openList(kCustomers, QStringLiteral("AD-1")); }
    frmCat_ArticulosClientesData *openNew(ItemRelationList &w)
    {
        click(w, "cNuevo");
        auto *data = edit<frmCat_ArticulosClientesData>(kCustomerEdit);
        // Waits only when the window opened, so a missing window fails the caller's check instead.
        if (data)
            waitActive(*data);
        return data;
    }
};

TEST_F(CustomersTest, ListsByNameAndDeleteAsksFirst)
{
    ItemRelationList &w = openCustomers();
    EXPECT_EQ(w.caption(), QStringLiteral("Descripcion de Articulos por Cliente"));
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetArt @IDARTICULO='A''1', @OPCION='05'"));
    // ALMACEN A, id 9, sorts before TIENDA Z, id 4.
    EXPECT_EQ(keys(w), (QStringList{"9", "4"}));

    const size_t reads = server.calls(QStringLiteral("vekGetArt")).size();
    dialogs.answer(ui::Answer::No);
    click(w, "cEliminar");
    auto box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Desea eliminar la relacion cliente articulo?"));
    EXPECT_EQ(box.title, QStringLiteral("Eliminar"));
    // Customers, unlike suppliers, ask before deleting; No sends nothing.
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetArt")).empty());

    server.on(QStringLiteral("vekSetArt"), {{"OPCION", "06"}}).rows({});
    // Another relation selected while the question is open: the one it was asked on goes.
    w.lvData()->setSelectedRow(0);
    // Row 0 is id 9; the selection moves to row 1 during the question, yet id 9 is deleted.
    dialogs.whileNextBoxOpen([&w] { w.lvData()->setSelectedRow(1); }).answer(ui::Answer::Yes);
    click(w, "cEliminar");
    dialogs.takeOne();
    EXPECT_EQ(server.calls(QStringLiteral("vekSetArt")).back().text,
              QStringLiteral("EXEC vekSetArt @IdArticuloCliente=9,@OPCION='06'"));
    // A delete without an error text rereads the list once.
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArt")).size(), reads + 1);

    // A refusal in an error column keeps the list as it is.
    server.on(QStringLiteral("vekSetArt"), {{"OPCION", "06"}}).row({"ERROR"}, {"EN USO"});
    dialogs.answer(ui::Answer::Yes);
    click(w, "cEliminar");
    box = dialogs.shown().back();
    EXPECT_EQ(box.text, QStringLiteral("EN USO"));
    // Customer errors are titled Error, not ERROR as for suppliers.
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArt")).size(), reads + 1);

    // Asked on an empty list too; nothing is deleted.
    server.on(QStringLiteral("vekGetArt"), {{"OPCION", "05"}}).rows({"IdArticuloCliente", "NOMBRE", "TIPO"});
    w.reload();
    const size_t deletes = server.calls(QStringLiteral("vekSetArt")).size();
    dialogs.answer(ui::Answer::Yes);
    // The question is asked even with no rows, but Yes then sends no delete.
    click(w, "cEliminar");
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Desea eliminar la relacion cliente articulo?"));
    EXPECT_EQ(server.calls(QStringLiteral("vekSetArt")).size(), deletes);
}

TEST_F(CustomersTest, NewRowSaveTable)
{
    struct Case {
        const char *what;
        const char *customer;
        const char *description;
        const char *refusal; // nullptr: saved
        QVariant serverError;
    };
    // An empty or unknown customer is refused before sending; a description of 3 characters is
    // refused and one of 4 is accepted, with blanks counted.
    const Case cases[] = {
        {"no customer", "", "LECHE FRESCA", "El cliente es un campo obligatorio", {}},
        {"unknown customer", "ZZ", "LECHE FRESCA", "El cliente es un campo obligatorio", {}},
        {"3 characters", "C1", " AB", "La descripcion es un campo obligatorio", {}},
        {"4 with blanks", "C1", " AB ", nullptr, {}},
        {"server refuses", "C1", "D'OR", "NO PERMITIDO", QStringLiteral("NO PERMITIDO")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ItemRelationList &w = openCustomers();
        auto *data = openNew(w);
        ASSERT_TRUE(data);
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArt @Opcion='04', @IdArticulo='A''1'"));
        EXPECT_EQ(data->keyBox()->text(), QStringLiteral("Auto.."));
        data->IdCliente()->setText(QLatin1String(c.customer));
        data->Descripcion()->setText(QLatin1String(c.description));
        // Scripted for every case; an empty ERROR value means the save succeeded.
        server.on(QStringLiteral("vekSetArt"), {{"Opcion", "04"}})
            .row({"ERROR"}, {c.serverError.isValid() ? c.serverError : QVariant(QString())});
        const size_t sets = server.calls(QStringLiteral("vekSetArt")).size();
        click(*data, "btActualizar");
        processEvents();
        // A save is sent when the case is accepted or is refused only by the server.
        const bool sent = !c.refusal || c.serverError.isValid();
        EXPECT_EQ(server.calls(QStringLiteral("vekSetArt")).size(), sets + (sent ? 1 : 0));
        if (sent) {
            // No type was chosen, so @IdTipoArticulo is 0; the description is sent with its blanks
            // and its quotes doubled.
            EXPECT_EQ(server.calls(QStringLiteral("vekSetArt")).back().text,
                      QStringLiteral("Exec vekSetArt @Opcion='04',@IdTipoArticulo=0,@IdCliente='C1',@Descripcion='") +
                          QString(QLatin1String(c.description)).replace(u'\'', QStringLiteral("''")) +
                          QStringLiteral("',@IdUsuario='U1',@IdArticulo='A''1'"));
        }
        if (c.refusal) {
            const auto box = dialogs.takeOne();
            EXPECT_EQ(box.text, QLatin1String(c.refusal));
            EXPECT_EQ(box.title, QStringLiteral("Error"));
            EXPECT_NE(FindOpenWindow(kCustomerEdit), nullptr);
            FindOpenWindow(kCustomerEdit)->unload();
        } else {
            // A successful save closes the data window without any box and enables the list.
            EXPECT_EQ(FindOpenWindow(kCustomerEdit), nullptr) << "closed without a message";
            EXPECT_TRUE(w.isEnabled());
        }
        w.unload();
        processEvents();
    }
}

TEST_F(CustomersTest, ChangeStartsOnTheFirstActivationOnlyAndSavesTheRow)
{
    server.on(QStringLiteral("vekGetArt"), {{"Opcion", "06"}})
        .row({"IdTipoArticulo", "Tipo", "IdCliente", "Cliente", "Descripcion"},
             {2, "IMPORTADO", "C1", "CLIENTE UNO", "LECHE"});
    server.on(QStringLiteral("vekSetArt"), {{"Opcion", "05"}}).rows({});
    ItemRelationList &w = openCustomers();
    // Row 1 in name order is id 4.
    w.lvData()->setSelectedRow(1); // 4, TIENDA Z
    click(w, "cModificar");
    auto *data = edit<frmCat_ArticulosClientesData>(kCustomerEdit);
    ASSERT_TRUE(data);
    waitActive(*data);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArt @Opcion = '06', @IdArticuloCliente=4"));
    EXPECT_EQ(data->Cliente()->text(), QStringLiteral("CLIENTE UNO"));
    EXPECT_EQ(data->IdTipoArticulo()->currentText(), QStringLiteral("IMPORTADO"));

    // Back from elsewhere in the program: what was typed stays.
    data->Descripcion()->setText(QStringLiteral("LECHE ENTERA"));
    const size_t sent = server.statements().size();
    // Reactivating the data window neither rereads the row (no option 06 statement) nor overwrites
    // what was typed.
    ui::activate(&w);
    ui::activate(data);
    EXPECT_EQ(data->Descripcion()->text(), QStringLiteral("LECHE ENTERA"));
    EXPECT_EQ(server.textsSince(sent).filter(QStringLiteral("'06'")), QStringList());

    click(*data, "btActualizar");
    processEvents();
    // Option 05 saves the row by its key, 4, with the type read for it and the typed description.
    EXPECT_EQ(server.calls(QStringLiteral("vekSetArt")).back().text,
              QStringLiteral("Exec vekSetArt @Opcion='05', @IdArticuloCliente=4,@IdTipoArticulo=2,@IdCliente='C1',"
                             "@Descripcion='LECHE ENTERA',@IdUsuario='U1',@IdArticulo='A''1'"));
    EXPECT_EQ(FindOpenWindow(kCustomerEdit), nullptr);
}

TEST_F(CustomersTest, AnUnknownCodeIsErasedWithTheNameOnLeavingAndAGoneRowClosesTheWindow)
{
    ItemRelationList &w = openCustomers();
    auto *data = openNew(w);
    ASSERT_TRUE(data);
    data->IdCliente()->setText(QStringLiteral("ZZ"));
    data->Cliente()->setText(QStringLiteral("OLD"));
    // Leaving the box with an unknown code clears both the code and any name left from before.
    leave(data->IdCliente(), data->Descripcion());
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetClientes @Opcion='I', @IdCliente='ZZ'"));
    EXPECT_EQ(data->IdCliente()->text(), QString());
    EXPECT_EQ(data->Cliente()->text(), QString());
    data->unload();
    processEvents();

    // An empty option 06 answer means the selected row no longer exists.
    server.on(QStringLiteral("vekGetArt"), {{"Opcion", "06"}}).rows({"IdTipoArticulo"});
    click(w, "cModificar");
    processEvents();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
    processEvents();
    EXPECT_EQ(FindOpenWindow(kCustomerEdit), nullptr);
    EXPECT_TRUE(w.isEnabled());
    // The list is not reread and keeps both rows in name order.
    EXPECT_EQ(keys(w), (QStringList{"9", "4"}));
}

} // namespace
