// The catalogs of one item: its types and its brands, opened by the item list
// with the item in their labels, and the type and brand edit windows.
#include <QLabel>
#include <QLineEdit>

#include <functional>

#include "CatalogTest.h"
#include "catalogs/frmCat_ArticulosMarcasCon.h"
#include "catalogs/frmCat_ArticulosMarcasData.h"
#include "catalogs/frmCat_ArticulosTiposCon.h"
#include "catalogs/frmCat_ArticulosTiposData.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Result fields of vekSetArticulos; ERRNUM 0 with an empty ERRDESC is a success.
const QStringList errColumns{"ERRNUM", "ERRDESC"};

// What tells the two lists apart.
struct ItemCatalog {
    // Label passed to SCOPED_TRACE, so a failure names the catalog it came from.
    const char *name;
    // Opens the list window or returns the one already loaded.
    std::function<ItemCatalogList &()> form;
    // Null when the edit window is not loaded, which the tests use to check that it did not open.
    std::function<ItemCatalogEdit *()> edit;
    // OPCION of the vekGetArticulos read: D for types, E for brands.
    const char *listOption;
    QStringList listColumns;
    // Object name of the key box in the edit window.
    const char *codeBox;
    QString deleted; // the delete of the row with key 5
    // Insert of the description typed as "natural", which is sent uppercased.
    QString inserted;
    QString changed; // the change of the row with key 5
};

// Types use C to delete, A to insert and B to change; brands use D, F and G. The item code A'1
// goes out as 'A''1'.
std::vector<ItemCatalog> catalogs()
{
    return {
        {"types",
         []() -> ItemCatalogList & { return ui::form<frmCat_ArticulosTiposCon>(); },
         []() -> ItemCatalogEdit * { return ui::FormRegistry::find<frmCat_ArticulosTiposData>(); },
         "D",
         {"IDTIPOARTICULO", "DESCRIPCION"},
         "IdTipoArticulo",
         "EXEC vekSetArticulos @IDTIPOARTICULO=5,@OPCION='C'",
         "EXEC vekSetArticulos @IDARTICULO='A''1',@DESC='NATURAL',@IdUsuario='U1',@OPCION='A'",
         "EXEC vekSetArticulos @IDARTICULO='A''1',@DESC='LIGHT',@IdUsuario='U1',@IDTIPOARTICULO=5,@OPCION='B'"},
        {"brands",
         []() -> ItemCatalogList & { return ui::form<frmCat_ArticulosMarcasCon>(); },
         []() -> ItemCatalogEdit * { return ui::FormRegistry::find<frmCat_ArticulosMarcasData>(); },
         "E",
         {"IDMarcaARTICULO", "DESCRIPCION"},
         "idMarcaArticulo",
         "EXEC vekSetArticulos @IDMarcaARTICULO=5,@OPCION='D'",
         "EXEC vekSetArticulos @IDARTICULO='A''1',@DESC='NATURAL',@IdUsuario='U1',@OPCION='F'",
         "EXEC vekSetArticulos @IDARTICULO='A''1',@DESC='LIGHT',@IdUsuario='U1',@IDMarcaARTICULO=5,@OPCION='G'"},
    };
}

class ArticulosTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // Stands in for the item list, which the catalog lists disable and give back.
        items = &open<ItemListStandIn>();
    }

    // As the item list opens a catalog of its selected item.
    ItemCatalogList &openFor(const ItemCatalog &c, const std::vector<QVariantList> &rows)
    {
        // Registered before showForm, because showing the list reads it.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", c.listOption}}).rows(c.listColumns, rows);
        ItemCatalogList &list = c.form();
        // An item code with a quote checks escaping in every statement.
        list.IDARTICULO()->setText(QStringLiteral("A'1"));
        list.DESCRIPCION()->setText(QStringLiteral("JUGO DE NARANJA"));
        // Disabled as the real item list would be while a catalog of its item is open.
        items->setEnabled(false);
        list.showForm();
        return list;
    }

    static ui::ListView *lvData(ItemCatalogList &w) { return child<ui::ListView>(w, "lvData"); }

    ItemListStandIn *items = nullptr;
};

TEST_F(ArticulosTest, StatementsOfTheTwoLists)
{
    // Every write succeeds, so each catalog can insert, change and delete in turn.
    server.on(QStringLiteral("vekSetArticulos")).row(errColumns, {0, ""});
    for (const ItemCatalog &c : catalogs()) {
        SCOPED_TRACE(c.name);
        ItemCatalogList &list = openFor(c, {{5, "NATURAL"}});
        EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetArticulos @IDARTICULO='A''1', @OPCION='") +
                                          QLatin1String(c.listOption) + QStringLiteral("'"));

        click(list, "cNuevo");
        ItemCatalogEdit *edit = c.edit();
        type(edit->Descripcion(), QStringLiteral("natural"));
        // No to "insert another?" closes the edit window after the insert.
        dialogs.answer(ui::Answer::No);
        click(*edit, "btActualizar");
        dialogs.takeOne();
        EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).back().text, c.inserted);

        lvData(list)->setSelectedRow(0);
        click(list, "cModificar");
        // fill replaces the shown description, so LIGHT is sent with key 5.
        fill(c.edit()->Descripcion(), QStringLiteral("light"));
        click(*c.edit(), "btActualizar");
        dialogs.takeOne();
        EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).back().text, c.changed);

        lvData(list)->setSelectedRow(0);
        // The delete is sent straight away; nothing is asked before it.
        click(list, "cEliminar");
        EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).back().text, c.deleted);
        // Unloaded so the next catalog starts from a fresh list window.
        list.unload();
    }
}

TEST_F(ArticulosTest, EditWindowsServeTheListsItemAndDisableTheList)
{
    // Insert answers also return the new key and description.
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "A"}})
        .row({"ERRNUM", "ERRDESC", "IDTIPOARTICULO", "DESCRIPCION"}, {0, "", 22, "LIGHT"});
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "F"}})
        .row({"ERRNUM", "ERRDESC", "IDMARCAARTICULO", "DESCRIPCION"}, {0, "", 23, "LIGHT"});
    for (const ItemCatalog &c : catalogs()) {
        SCOPED_TRACE(c.name);
        ItemCatalogList &list = openFor(c, {{5, "NATURAL"}});
        lvData(list)->setSelectedRow(0);
        click(list, "cModificar");
        ItemCatalogEdit *edit = c.edit();
        // The list stays disabled while its edit window is open.
        EXPECT_FALSE(list.isEnabled()) << "also while a record changes";
        EXPECT_FALSE(gHand.gNewRecord);
        EXPECT_EQ(child<QLineEdit>(*edit, c.codeBox)->text(), QStringLiteral("5"));
        EXPECT_EQ(edit->Descripcion()->text(), QStringLiteral("NATURAL"));
        // The item's code and description are passed from the list into the edit window.
        EXPECT_EQ(edit->IDARTICULOSRC()->text(), QStringLiteral("A'1"));
        EXPECT_EQ(edit->DescripcionSrc()->text(), QStringLiteral("JUGO DE NARANJA"));
        shot(*edit);
        click(*edit, "btRegresar");
        EXPECT_TRUE(list.isEnabled());

        click(list, "cNuevo");
        edit = c.edit();
        EXPECT_TRUE(gHand.gNewRecord);
        // New mode shows "Auto.." with two dots, not the three dots quickAdd uses by default.
        EXPECT_EQ(child<QLineEdit>(*edit, c.codeBox)->text(), QStringLiteral("Auto.."));
        EXPECT_EQ(edit->Descripcion()->text(), QString());
        type(edit->Descripcion(), QStringLiteral("light"));
        // Yes to "insert another?" keeps the window and clears it for the next record.
        dialogs.answer(ui::Answer::Yes);
        click(*edit, "btActualizar");
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("REGISTRO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO?"));
        EXPECT_EQ(box.title, QStringLiteral("INGRESAR?"));
        EXPECT_EQ(child<QLineEdit>(*edit, c.codeBox)->text(), QStringLiteral("Auto..")) << "two dots";
        EXPECT_EQ(edit->Descripcion()->text(), QString());
        EXPECT_EQ(edit->IDARTICULOSRC()->text(), QStringLiteral("A'1")) << "the item stays";
        edit->unload();
        list.unload();
    }
}

TEST_F(ArticulosTest, ListsReloadAtActivationAndGiveTheItemListBackWhenClosed)
{
    for (const ItemCatalog &c : catalogs()) {
        SCOPED_TRACE(c.name);
        ItemCatalogList &list = openFor(c, {});
        const size_t reads = server.calls(QStringLiteral("vekGetArticulos")).size();
        // Activating another window and then the list again must read the list once more.
        ui::activate(&caller(QStringLiteral("frmOtra")));
        ui::activate(&list);
        EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), reads + 1);

        // An item without records: only "Nuevo" does something.
        click(list, "cModificar");
        click(list, "cEliminar");
        // With no rows, modify and delete neither write anything nor open an edit window.
        EXPECT_EQ(server.calls(QStringLiteral("vekSetArticulos")).size(), 0u);
        EXPECT_EQ(c.edit(), nullptr);
        click(list, "cNuevo");
        ASSERT_NE(c.edit(), nullptr);
        c.edit()->unload();

        EXPECT_FALSE(items->isEnabled());
        // Leaving gives the item list back, enabled and visible.
        click(list, "cSalida");
        EXPECT_TRUE(items->isEnabled());
        EXPECT_TRUE(items->isVisible());
    }
}

TEST_F(ArticulosTest, MissingEditWindowIsShownAndTheListStaysUsable)
{
    // With the brand edit window unregistered, cNuevo cannot open it; the error names the window
    // and the list stays usable.
    UnregisterWindow(QStringLiteral("frmCat_ArticulosMarcasData"));
    auto &list = openFor(catalogs()[1], {{5, "NORTE"}});
    click(list, "cNuevo");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(box.text.contains(QLatin1String("frmCat_ArticulosMarcasData"))) << box.text.toStdString();
    EXPECT_TRUE(list.isEnabled());
}

TEST_F(ArticulosTest, BrandKeysAreNeverSeen)
{
    auto &list = openFor(catalogs()[1], {{5, "NORTE"}});
    ui::ListView *lv = lvData(list);
    EXPECT_EQ(lv->columnTitle(0) + "|" + lv->columnTitle(1), QStringLiteral("CODIGO|DESCRIPCION"));
    // The key column is hidden, yet its value can still be read.
    EXPECT_TRUE(lv->isColumnHidden(0));
    EXPECT_EQ(lv->text(0), QStringLiteral("5")) << "the key is there all the same";
    EXPECT_EQ(list.caption(), QStringLiteral("Marcas"));
}

TEST_F(ArticulosTest, TypeEditWindowRulesAsEveryCatalogs)
{
    // Agency 02 makes the edit window read-only: saving and the key box are disabled.
    gSys.gIdAgencia = QStringLiteral("02");
    server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "C"}})
        .row(errColumns, {1, "EL TIPO TIENE PRESENTACIONES"});
    auto &list = openFor(catalogs()[0], {{5, "NATURAL"}});
    lvData(list)->setSelectedRow(0);
    click(list, "cModificar");
    auto *edit = ui::FormRegistry::find<frmCat_ArticulosTiposData>();
    // Focus only moves in an active window, so the focus check below needs this wait.
    waitActive(*edit);
    EXPECT_EQ(edit->caption(), QStringLiteral("Tipos de Articulos - Informacion General"));
    EXPECT_FALSE(child<QPushButton>(*edit, "btActualizar")->isEnabled()) << "outside the central agency";
    EXPECT_FALSE(edit->IdTipoArticulo()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), edit->Descripcion());
    // Escape in the description closes the edit window.
    press(edit->Descripcion(), Qt::Key_Escape);
    EXPECT_EQ(ui::FormRegistry::find<frmCat_ArticulosTiposData>(), nullptr);

    // Deleting stays possible; a refusal leaves the list as it was.
    lvData(list)->setSelectedRow(0);
    const size_t reads = server.calls(QStringLiteral("vekGetArticulos")).size();
    // ERRNUM 1 is a refusal: ERRDESC is shown titled ERROR and the list is not read again.
    click(list, "cEliminar");
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("EL TIPO TIENE PRESENTACIONES"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_EQ(server.calls(QStringLiteral("vekGetArticulos")).size(), reads);
    EXPECT_EQ(lvData(list)->count(), 1);
}

} // namespace
