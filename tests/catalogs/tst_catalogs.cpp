// What every catalog window shares: the statements as the server receives
// them, the quick add from the presentation window, and the windows reached
// by name from the main window.
#include <QLineEdit>
#include <QPointer>

#include <functional>

#include "CatalogTest.h"
#include "catalogs/frmCat_ArticulosMarcasData.h"
#include "catalogs/frmCat_ArticulosTiposData.h"
#include "catalogs/frmCat_EmpaquesCon.h"
#include "catalogs/frmCat_EmpaquesData.h"
#include "catalogs/frmCat_MedidasCon.h"
#include "catalogs/frmCat_MedidasData.h"
#include "shell/Windows.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Columns of the modify and delete replies, here always ERRNUM 0 with an empty description.
const QStringList errColumnsCatalogs{"ERRNUM", "ERRDESC"};

class CatalogsTest : public CatalogTest {
protected:
    // Each list or read returns one record (package 7, unit 3), and each insert returns the new
    // code, 12, 5, 21 or 31, which quick add writes back into the presentation window that asked.
    // Item types are added through vekSetArticulos option A and brands through option F.
    void SetUp() override
    {
        CatalogTest::SetUp();
        server.on(QStringLiteral("vekGetEmpaques"), {{"OPCION", "C"}})
            .rows({"idEmpaque", "DESCRIPCION", "DescIng"}, {{7, "CAJA", "BOX"}});
        server.on(QStringLiteral("vekSetEmpaques"), {{"OPCION", "A"}})
            .row({"ERRNUM", "ERRDESC", "IDEMPAQUE", "DESCRIPCION"}, {0, "", 12, "CAJA"});
        server.on(QStringLiteral("vekSetEmpaques"), {{"OPCION", "M"}}).row(errColumnsCatalogs, {0, ""});
        server.on(QStringLiteral("vekSetEmpaques"), {{"OPCION", "E"}}).row(errColumnsCatalogs, {0, ""});
        server.on(QStringLiteral("vekGetMedidas"), {{"OPCION", "A"}})
            .rows({"idMEDIDA", "DESCRIPCION", "FACTOR"}, {{3, "KILO", 2.5}});
        server.on(QStringLiteral("vekGetMedidas"), {{"OPCION", "G"}})
            .row({"IDMEDIDA", "DESCRIPCION", "FACTOR"}, {3, "KILO", 2.5});
        server.on(QStringLiteral("vekSetMedidas"), {{"OPCION", "A"}})
            .row({"ERRNUM", "ERRDESC", "IDMEDIDA", "DESCRIPCION"}, {0, "", 5, "KILO"});
        server.on(QStringLiteral("vekSetMedidas"), {{"OPCION", "M"}}).row(errColumnsCatalogs, {0, ""});
        server.on(QStringLiteral("vekSetMedidas"), {{"OPCION", "E"}}).row(errColumnsCatalogs, {0, ""});
        server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "A"}})
            .row({"ERRNUM", "ERRDESC", "IDTIPOARTICULO", "DESCRIPCION"}, {0, "", 21, "NATURAL"});
        server.on(QStringLiteral("vekSetArticulos"), {{"OPCION", "F"}})
            .row({"ERRNUM", "ERRDESC", "IDMARCAARTICULO", "DESCRIPCION"}, {0, "", 31, "NORTE"});
    }

    // The "+" of the presentation window for a record of its item.
    template <class T> T &quickAddForItem(QuickAddCaller &caller, QLineEdit *(T::*codeBox)() const)
    {
        // Item types and brands show "Auto.." with two dots, where packages and units show
        // "Auto...".
        T &edit = quickAdd(caller, codeBox, QStringLiteral("Auto.."));
        // Fills the source item fields that the item generator would pass along.
        edit.IDARTICULOSRC()->setText(QStringLiteral("A1"));
        edit.DescripcionSrc()->setText(QStringLiteral("JUGO DE NARANJA"));
        return edit;
    }

    frmCat_EmpaquesData &newPackage(const QString &description, const QString &english)
    {
        // "cNuevo" creates the edit window, so it is fetched with ui::form rather than returned by
        // the click.
        click(open<frmCat_EmpaquesCon>(), "cNuevo");
        auto &edit = ui::form<frmCat_EmpaquesData>();
        type(edit.Descripcion(), description);
        type(edit.DescIng(), english);
        return edit;
    }

    frmCat_MedidasCon &searchedUnits()
    {
        auto &list = open<frmCat_MedidasCon>();
        QLineEdit *box = child<QLineEdit>(list, "Consulta");
        box->setFocus();
        type(box, QStringLiteral("kg"));
        // Return in the search box sends the option A list with the typed text as @Consulta.
        press(box, Qt::Key_Return);
        return list;
    }

    frmCat_MedidasData &changedUnit()
    {
        auto &list = searchedUnits();
        // Modifying row 0 reads the unit first with option G.
        child<ui::ListView>(list, "lvData")->setSelectedRow(0);
        click(list, "cModificar");
        return ui::form<frmCat_MedidasData>();
    }

    void saveAnsweringNo(CatalogEdit &edit)
    {
        // The save asks a question; the insert statement still goes out when the answer is No, as
        // the insert cases expect, and the box is taken so no box remains pending.
        dialogs.answer(ui::Answer::No);
        click(edit, "btActualizar");
        dialogs.takeOne();
    }

    void saveTakingTheNotice(CatalogEdit &edit)
    {
        // A modification shows a notice box that is only taken, with no answer needed.
        click(edit, "btActualizar");
        dialogs.takeOne();
    }

    // Deleting row 0 sends its statement with no answer queued.
    template <class T> void deleteFirstRow()
    {
        auto &list = open<T>();
        child<ui::ListView>(list, "lvData")->setSelectedRow(0);
        click(list, "cEliminar");
    }
};

TEST_F(CatalogsTest, StatementsAsTheServerReceivesThem)
{
    // Each case runs one operation and looks for its exact text among the statements sent since;
    // casing and spacing differ between statements (@IDEmpaque = 7 when modifying, @idEmpaque=7
    // when deleting), and only the unit modification carries @IdUsuario.
    const struct {
        const char *operation;
        std::function<void()> run;
        QString statement;
    } cases[] = {
        {"packages list", [&] { open<frmCat_EmpaquesCon>(); }, "EXEC vekGetEmpaques @OPCION='C'"},
        {"package insert", [&] { saveAnsweringNo(newPackage("CAJA", "BOX")); },
         "EXEC vekSetEmpaques @DESCRIPCION='CAJA',@DESCING='BOX',@IdUsuario='U1',@OPCION='A'"},
        {"package modify",
         [&] {
             auto &list = open<frmCat_EmpaquesCon>();
             child<ui::ListView>(list, "lvData")->setSelectedRow(0);
             click(list, "cModificar");
             saveTakingTheNotice(ui::form<frmCat_EmpaquesData>());
         },
         "EXEC vekSetEmpaques @IDEmpaque = 7,@DESCRIPCION='CAJA',@DESCING='BOX',@OPCION='M'"},
        {"package delete", [&] { deleteFirstRow<frmCat_EmpaquesCon>(); },
         "EXEC vekSetEmpaques @idEmpaque=7,@OPCION='E'"},
        {"units list", [&] { searchedUnits(); }, "EXEC vekGetMedidas @OPCION='A', @Consulta='kg'"},
        {"unit read", [&] { changedUnit(); }, "EXEC vekGetMedidas @IDMEDIDA=3, @OPCION='G'"},
        {"unit insert",
         [&] {
             click(open<frmCat_MedidasCon>(), "cNuevo");
             auto &edit = ui::form<frmCat_MedidasData>();
             type(edit.Descripcion(), QStringLiteral("KILO"));
             type(edit.Factor(), QStringLiteral("2.5"));
             saveAnsweringNo(edit);
         },
         "EXEC vekSetMedidas @DESCRIPCION='KILO',@FACTOR=2.5,@IdUsuario='U1',@OPCION='A'"},
        {"unit modify", [&] { saveTakingTheNotice(changedUnit()); },
         "EXEC vekSetMedidas @IDMEDIDA = 3,@DESCRIPCION='KILO',@FACTOR=2.5,@IdUsuario='U1',@OPCION='M'"},
        {"unit delete",
         [&] {
             auto &list = searchedUnits();
             child<ui::ListView>(list, "lvData")->setSelectedRow(0);
             click(list, "cEliminar");
         },
         "EXEC vekSetMedidas @idMEDIDA=3,@OPCION='E'"},
        {"a quote in a description", [&] { saveAnsweringNo(newPackage("O'BRIEN", "D'OR")); },
         "EXEC vekSetEmpaques @DESCRIPCION='O''BRIEN',@DESCING='D''OR',@IdUsuario='U1',@OPCION='A'"},
    };
    for (const auto &c : cases) {
        const size_t before = server.statements().size();
        c.run();
        const QStringList sent = server.textsSince(before);
        // The failure message lists everything sent, so a near miss in spacing or casing can be
        // seen.
        EXPECT_TRUE(sent.contains(c.statement)) << c.operation << ": " << sent.join(QLatin1String("\n")).toStdString();
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(CatalogsTest, QuickAddWritesTheNewRecordIntoThePresentationWindowThatAsked)
{
    const struct {
        const char *window;
        std::function<CatalogEdit &(QuickAddCaller &)> open;
        const char *codeBox;
        const char *textBox;
        QString code;
        QString description;
        // Default placeholder of the code box; the two item cases set "Auto.." instead.
        QString placeholder = QStringLiteral("Auto...");
    } cases[] = {
        {"packages",
         [&](QuickAddCaller &c) -> CatalogEdit & {
             auto &edit = quickAdd(c, &frmCat_EmpaquesData::IdEmpaque);
             type(edit.Descripcion(), QStringLiteral("caja"));
             return edit;
         },
         "IdEmpaque", "EmpaqueDescripcion", "12", "CAJA"},
        {"units",
         [&](QuickAddCaller &c) -> CatalogEdit & {
             auto &edit = quickAdd(c, &frmCat_MedidasData::IdMedida);
             type(edit.Descripcion(), QStringLiteral("kilo"));
             type(edit.Factor(), QStringLiteral("1"));
             return edit;
         },
         "IdMedida", "MedidaDescripcion", "5", "KILO"},
        {"item types",
         [&](QuickAddCaller &c) -> CatalogEdit & {
             auto &edit = quickAddForItem(c, &frmCat_ArticulosTiposData::IdTipoArticulo);
             type(edit.Descripcion(), QStringLiteral("natural"));
             return edit;
         },
         "IdTipoArticulo", "TipoDescripcion", "21", "NATURAL", "Auto.."},
        {"brands",
         [&](QuickAddCaller &c) -> CatalogEdit & {
             auto &edit = quickAddForItem(c, &frmCat_ArticulosMarcasData::idMarcaArticulo);
             type(edit.Descripcion(), QStringLiteral("norte"));
             return edit;
         },
         "idMarcaArticulo", "MarcaDescripcion", "31", "NORTE", "Auto.."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        // The shared presentation window and a second one of the item
        // generator: only the one that asked receives the record.
        QuickAddCaller &shared = caller();
        QuickAddCaller &asking = caller();
        // A QPointer so the test can see the edit window deleted once events have run.
        QPointer<CatalogEdit> edit = &c.open(asking);
        const size_t boxes = dialogs.shown().size();
        EXPECT_EQ(child<QLineEdit>(*edit, c.codeBox)->text(), c.placeholder);
        // From the presentation window the save closes the edit window without a question; the new
        // code comes from the insert reply (12 for packages) and the description from its
        // DESCRIPCION ("CAJA" though "caja" was typed).
        click(*edit, "btActualizar");
        EXPECT_EQ(dialogs.shown().size(), boxes) << "closes without a question";
        processEvents();
        EXPECT_TRUE(edit.isNull()) << "the edit window closed";
        EXPECT_EQ(asking.text(c.codeBox), c.code);
        EXPECT_EQ(asking.text(c.textBox), c.description);
        EXPECT_EQ(shared.text(c.codeBox), QString());
        EXPECT_TRUE(asking.isEnabled());

        // Any other opener is asked, and nothing is written into it.
        QuickAddCaller &other = caller(QStringLiteral("frmCat_ArticulosGridAP"));
        CatalogEdit &again = c.open(other);
        dialogs.answer(ui::Answer::No);
        click(again, "btActualizar");
        EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("INGRESAR?"));
        EXPECT_EQ(other.text(c.codeBox), QString());
        EXPECT_EQ(other.text(c.textBox), QString());
        EXPECT_TRUE(other.isEnabled());
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(CatalogsTest, MainWindowOptionsReachTheListsByName)
{
    const struct {
        const char *name;
        std::function<bool(ui::Form &)> isIt;
    } windows[] = {
        {"frmCat_EmpaquesCon", [](ui::Form &f) { return qobject_cast<frmCat_EmpaquesCon *>(&f) != nullptr; }},
        {"frmCat_MedidasCon", [](ui::Form &f) { return qobject_cast<frmCat_MedidasCon *>(&f) != nullptr; }},
        {"frmCat_EmpaquesData", [](ui::Form &f) { return qobject_cast<frmCat_EmpaquesData *>(&f) != nullptr; }},
        {"frmCat_MedidasData", [](ui::Form &f) { return qobject_cast<frmCat_MedidasData *>(&f) != nullptr; }},
    };
    // Set before the loop, as the presentation window's "+" does, so the edit windows open in
    // new-record mode.
    gHand.gNewRecord = true; // as the "+" of the presentation window opens the edit windows
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        // Window builds the form from its name; the form's object name must equal that name.
        ui::Form &form = Window(QLatin1String(w.name));
        EXPECT_TRUE(w.isIt(form));
        EXPECT_EQ(form.objectName(), QLatin1String(w.name));
    }
    ui::FormRegistry::destroyAll();
    processEvents();

    // As the main window opens an option: it hides itself and shows again
    // when the list closes.
    QuickAddCaller &menu = caller(QStringLiteral("frmMenu"));
    for (const char *name : {"frmCat_EmpaquesCon", "frmCat_MedidasCon"}) {
        ui::Form &list = Window(QLatin1String(name));
        // The caller hides when the list opens; "cSalida" closes the list, which shows the menu
        // again.
        list.showFrom(&menu, ui::CallerOnOpen::Hide, ui::CallerOnClose::ShowAndFocus);
        EXPECT_FALSE(menu.isVisible());
        click(list, "cSalida");
        EXPECT_TRUE(menu.isVisible()) << name;
    }
}

} // namespace
