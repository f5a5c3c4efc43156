// The warehouse list, its access gate and what it hands to the windows of a
// warehouse, and the locations of a warehouse kept by plain statements.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include "CatalogTest.h"
#include "catalogs/frmCat_BodegasCon.h"
#include "catalogs/frmCat_BodegasUbicaciones.h"
#include "platform/ui/Grid.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"
#include "support/StandIn.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Tests the warehouse list frmCat_BodegasCon and the location window frmCat_BodegasUbicaciones
// against a test server whose answers are set per procedure and parameters and whose sent
// statements can be read back. BodegasTest sets answers for the list search, the location read,
// the permission check and the administrator check, and registers three small forms under the
// window names the list opens. Its helper searched opens the list, runs an empty search and makes
// one warehouse current. Most tests then trigger a toolbar action and compare the statements sent,
// the dialogs shown and whether the list disabled itself while a warehouse window is open.
// UbicacionesTest reaches the location window through the list's UB action.
const QStringList listColumns{"IdBodega", "Nombre", "Tipo", "Estado"};
// The location tests expect grid column 1, the IdUbicacion key, to be hidden, and address rows by
// that key in their update and delete texts.
const QStringList locationColumns{"IdUbicacion", "Ubicacion", "IdUsuario", "Fecha"};

// A window of a warehouse that another part of the program keeps, as far as
// the list meets it: a label IdBodega.
template <int N> class WarehouseWindow final : public ui::Form {
public:
    // The object name differs per N, so the three instantiations are separate types that
    // FormRegistry::find can tell apart.
    WarehouseWindow()
    {
        setObjectName(QStringLiteral("StandIn%1").arg(N));
        auto *layout = new QFormLayout(this);
        // The list writes into this label by its object name IdBodega, and the hand-over test
        // reads it back by that name.
        ui::addNamedRow<QLabel>(layout, QStringLiteral("Bodega"), "IdBodega");
        resize(200, 80);
    }
    QString label() const { return findChild<QLabel *>(QStringLiteral("IdBodega"))->text(); }
};
using EditStandIn = WarehouseWindow<1>;
using UsersStandIn = WarehouseWindow<2>;
using InvoicingStandIn = WarehouseWindow<3>;

// Keeps the three registrations alive in its fields for the whole test and offers helpers that
// reset the two access answers per case.
class BodegasTest : public CatalogTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the server and dialogs exist before the answers below are
        // added to them.
        CatalogTest::SetUp();
        // In place of the real windows the catalogs registered.
        edit = standIn<EditStandIn>("frmCat_BodegasData");
        users = standIn<UsersStandIn>("frmCat_BodegasUsuarios");
        invoicing = standIn<InvoicingStandIn>("frmCat_BodegasFactura");
        // A search answers two warehouses, so grid row 0 is the header and rows 1 and 2 hold B1
        // CENTRAL and B2 SUR.
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "G"}})
            .rows(listColumns, {{"B1", "CENTRAL", "M", "A"}, {"B2", "SUR", "G", "I"}});
        // The second location has a null date, which the grid shows as N/A, and key 9, which the
        // rename and delete tests address.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "20"}})
            .rows(locationColumns, {{8, "PASILLO 1", "ANA", QDateTime(QDate(2025, 2, 1), QTime(8, 30, 0))},
                                    {9, "RACK A", "LUIS", QVariant()}});
        // Both checks grant by default, so every action opens its window unless a test changes an
        // answer.
        permission(true);
        administrator(true);
    }

    // Returns an object that, for the given window name, yields ui::form<T>(), so opening that
    // name from the list shows a form of type T.
    template <class T> static std::unique_ptr<WindowStandIn> standIn(const char *name)
    {
        return std::make_unique<WindowStandIn>(QLatin1String(name), []() -> ui::Form & { return ui::form<T>(); });
    }

    // The permission check answers one row with ERROR 1 when granted and 0 otherwise; the gate
    // test calls this again per case to change the next answer.
    void permission(bool granted) { server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {granted ? 1 : 0}); }
    void administrator(bool is)
    {
        // Answers the Opcion 13 call, which the gate test sends with the user and the current
        // warehouse, with ERROR 1 or 0.
        server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "13"}}).row({"ERROR"}, {is ? 1 : 0});
    }

    // Finds a toolbar action of the window by its object name, such as "N", "M" or "FAC".
    static QAction *button(QWidget &w, const char *key) { return child<QAction>(w, key); }

    // The list after a search with an empty box, the second warehouse current.
    frmCat_BodegasCon &searched(int current = 2)
    {
        // Enter with the empty box sends the search; with the default current of 2 the current
        // warehouse is B2 SUR, and searched(1) makes it B1 CENTRAL.
        auto &w = open<frmCat_BodegasCon>();
        press(w.tConsulta(), Qt::Key_Return);
        w.vsData()->setCurrentCell(current, 1);
        return w;
    }

    std::unique_ptr<WindowStandIn> edit;
    std::unique_ptr<WindowStandIn> users;
    std::unique_ptr<WindowStandIn> invoicing;
};

// Opening the list sends nothing and shows only the header row; Enter searches with the typed
// text.
TEST_F(BodegasTest, GridIsEmptyUntilEnterAndSearchesInCapitals)
{
    auto &w = open<frmCat_BodegasCon>();
    EXPECT_EQ(w.caption(), QStringLiteral("Bodegas"));
    EXPECT_TRUE(server.statements().empty());
    EXPECT_EQ(w.vsData()->rows(), 1);
    EXPECT_EQ(w.vsData()->text(0, 1) + "|" + w.vsData()->text(0, 2) + "|" + w.vsData()->text(0, 3) + "|" +
                  w.vsData()->text(0, 4),
              QStringLiteral("Codigo|Nombre|Tipo|Estado"));
    EXPECT_EQ(button(w, "S")->toolTip(), QStringLiteral("Menun Principal"));

    w.tConsulta()->setFocus();
    // The typed "ce'n" reaches the server upper-cased with its quote doubled, as 'CE''N'.
    type(w.tConsulta(), QStringLiteral("ce'n"));
    press(w.tConsulta(), Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetBodegas @OPCION = 'G', @CONSULTA='CE''N'"));
    EXPECT_EQ(w.vsData()->dataRows(), 2);
    EXPECT_EQ(w.vsData()->text(2, 1) + "|" + w.vsData()->text(2, 2) + "|" + w.vsData()->text(2, 3) + "|" +
                  w.vsData()->text(2, 4),
              QStringLiteral("B2|SUR|G|I"));

    // Activation reads nothing; a reload repeats the kept search even when
    // the box has changed since.
    w.tConsulta()->setText(QStringLiteral("OTRA"));
    // Leaving for another form and coming back must send no statement.
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&w);
    // GetDataBodegas reuses the text of the last Enter, so after the box is changed to OTRA the
    // statement still carries 'CE''N'.
    const size_t before = server.statements().size();
    w.GetDataBodegas();
    EXPECT_EQ(server.textsSince(before), (QStringList{"EXEC vekGetBodegas @OPCION = 'G', @CONSULTA='CE''N'"}));
    shot(w, QStringLiteral("frmCat_BodegasCon"));
}

// With gStrucAP "1" grid column 3 (Tipo) is hidden; with "2" it stays visible.
TEST_F(BodegasTest, TypeColumnIsHiddenWhenTheServerGivesTheCodes)
{
    for (const char *strucAP : {"1", "2"}) {
        gSys.gStrucAP = QLatin1String(strucAP);
        auto &w = searched();
        EXPECT_EQ(w.vsData()->colHidden(3), gSys.gStrucAP == QLatin1String("1")) << strucAP;
        // All forms are destroyed and queued events are let run so the next case opens a new list
        // under the new gStrucAP.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// Each case sets both checks, triggers one action on B2 and expects either a window open, seen as
// the list disabled, or exactly one message with the list still enabled.
TEST_F(BodegasTest, AccessGateOfEveryAction)
{
    const QString refusal = QStringLiteral("No posee acceso a esta Opcion, Consulte con el Administrador del Sistema");
    const QString x09 =
        QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X09], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");
    // Example case {"M", false, true, ""}: X09 refused, so the administrator check is sent for B2,
    // answers 1, and the edit window opens.
    const struct {
        const char *action;
        bool x09;
        bool admin;
        QString message; // "" when the window opens
    } cases[] = {
        {"N", true, false, ""},       {"N", false, true, x09}, {"M", true, false, ""},        {"M", false, true, ""},
        {"M", false, false, refusal}, {"PM", false, true, ""}, {"PM", false, false, refusal}, {"AD", true, false, ""},
        {"AD", false, true, x09},     {"UB", false, true, ""}, {"UB", false, false, refusal}, {"FAC", false, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.action) + " x09=" + std::to_string(c.x09) + " admin=" + std::to_string(c.admin));
        permission(c.x09);
        administrator(c.admin);
        auto &w = searched();
        const size_t before = server.statements().size();
        button(w, c.action)->trigger();
        const QStringList sent = server.textsSince(before);
        if (c.message.isEmpty()) {
            // The list disables itself while a window of the warehouse is open.
            EXPECT_FALSE(w.isEnabled()) << "a window of the warehouse is open";
        } else {
            // takeOne expects exactly one dialog here, the message of the refusing check.
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, c.message);
            EXPECT_TRUE(w.isEnabled());
        }
        // X09 first; the administrator only for the actions that admit one.
        const bool asksX09 = QLatin1String(c.action) != QLatin1String("FAC");
        EXPECT_EQ(!sent.isEmpty() && sent[0].startsWith(QLatin1String("Exec vekPermisos @USUARIO='U1', @IDMENU='X09'")),
                  asksX09);
        // The administrator check is sent only after a refused X09 and only for M, PM and UB,
        // always for the current warehouse B2.
        const bool asksAdmin = !c.x09 && QStringList{"M", "PM", "UB"}.contains(QLatin1String(c.action));
        EXPECT_EQ(sent.contains(QStringLiteral("Exec vekGetBodegas @Opcion='13', @IdUsuario='U1', @IdBodega='B2'")),
                  asksAdmin);
        // Each case starts from a new list so a disabled list from the previous case does not
        // carry over.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// AD and PM open the same users window and differ only in tag A or P; FAC opens the invoicing
// window, whose label shows code and name and whose control tag holds the code.
TEST_F(BodegasTest, HandOverToTheWindowsOfAWarehouse)
{
    const struct {
        const char *action;
        std::function<ui::Form *()> window;
        QString caption;
        QString tag;
        QString label;
    } cases[] = {
        {"AD", [] { return ui::FormRegistry::find<UsersStandIn>(); }, "Administradores -> B2 - SUR", "A", "B2"},
        {"PM", [] { return ui::FormRegistry::find<UsersStandIn>(); }, "Usuarios -> B2 - SUR", "P", "B2"},
        {"FAC", [] { return ui::FormRegistry::find<InvoicingStandIn>(); }, "", "B2", "[B2] [SUR]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        auto &w = searched();
        button(w, c.action)->trigger();
        // Looks up the window the action should have opened; the assertion stops the case if none
        // was.
        ui::Form *opened = c.window();
        ASSERT_NE(opened, nullptr);
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(opened->caption(), c.caption);
        }
        EXPECT_EQ(opened->tag(), c.tag);
        auto *label = child<QLabel>(*opened, "IdBodega");
        EXPECT_EQ(label->text(), c.label);
        if (QLatin1String(c.action) == QLatin1String("FAC")) {
            EXPECT_EQ(ControlTag(label), QStringLiteral("B2"));
        }
        // Unloading the opened window re-enables the list.
        opened->unload();
        EXPECT_TRUE(w.isEnabled());
        ui::FormRegistry::destroyAll();
        processEvents();
    }

    // Nuevo and Modificar leave the mode in gNewRecord; the edit window
    // reads the current row itself.
    auto &w = searched();
    // N sets gNewRecord true and opens the edit window, which reads the current row itself.
    button(w, "N")->trigger();
    EXPECT_TRUE(gHand.gNewRecord);
    ui::FormRegistry::find<EditStandIn>()->unload();
    EXPECT_TRUE(w.isEnabled());
    // A click and double click on the grid act like Modificar: gNewRecord becomes false and the
    // list disables itself.
    const QPoint at = w.vsData()->visualRect(w.vsData()->model()->index(1, 1)).center();
    QTest::mouseClick(w.vsData()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.vsData()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(gHand.gNewRecord);
    EXPECT_FALSE(w.isEnabled());
    // currentCode and currentName report the current warehouse the edit window reads.
    EXPECT_EQ(w.currentCode(), QStringLiteral("B2"));
    EXPECT_EQ(w.currentName(), QStringLiteral("SUR"));
}

// Without a search no warehouse is current: every action but N sends nothing, shows nothing and
// leaves the list enabled.
TEST_F(BodegasTest, WithoutAWarehouseOnlyNuevoActs)
{
    auto &w = open<frmCat_BodegasCon>();
    for (const char *action : {"M", "PM", "AD", "UB", "FAC"}) {
        SCOPED_TRACE(action);
        button(w, action)->trigger();
        EXPECT_TRUE(w.isEnabled());
    }
    EXPECT_TRUE(server.statements().empty());
    EXPECT_TRUE(dialogs.shown().empty());
    // N needs no current warehouse and opens the edit window, disabling the list.
    button(w, "N")->trigger();
    EXPECT_FALSE(w.isEnabled());
}

// With the invoicing window name unregistered, FAC leaves the list enabled and shows no dialog.
TEST_F(BodegasTest, InvoicingButtonWaitsForItsWindow)
{
    UnregisterWindow(QStringLiteral("frmCat_BodegasFactura"));
    auto &w = searched();
    button(w, "FAC")->trigger();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());
}

// Reaches the location window for B1 and adds the answer for deleting location 9.
class UbicacionesTest : public BodegasTest {
protected:
    void SetUp() override
    {
        BodegasTest::SetUp();
        server.onText(QStringLiteral("Delete BodegasUbicaciones Where IdUbicacion = 9")).rows({}, {});
    }

    frmCat_BodegasUbicaciones &locations()
    {
        // Row 1 makes B1 CENTRAL current, so every location statement below names IdBodega 'B1'.
        auto &list = searched(1);
        button(list, "UB")->trigger();
        return *ui::FormRegistry::find<frmCat_BodegasUbicaciones>();
    }

    // Takes the name already quoted and escaped, and builds the insert that names B1, user U1 and
    // GetDate().
    static QString insertOf(const QString &literal)
    {
        return "Insert Into BodegasUbicaciones(Ubicacion,IdBodega,IdUsuario,Fecha) Values(" + literal +
               ",'B1','U1',GetDate())";
    }
};

// The location window takes its caption from code and name and its tag from the code, reads its
// rows with Opcion 20, hides the key and shows a null date as N/A.
TEST_F(UbicacionesTest, ListsTheLocationsOfTheWarehouseInTheTag)
{
    auto &w = locations();
    EXPECT_EQ(w.caption(), QStringLiteral("[B1] [CENTRAL]"));
    EXPECT_EQ(w.tag(), QStringLiteral("B1"));
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @Opcion='20', @IdBodega='B1'"));
    ui::Grid *grid = w.vsData();
    EXPECT_TRUE(grid->colHidden(1));
    EXPECT_EQ(grid->text(1, 2) + "|" + grid->text(1, 3) + "|" + grid->text(1, 4),
              QStringLiteral("PASILLO 1|ANA|01-feb-2025 08:30:00 AM"));
    EXPECT_EQ(grid->text(2, 4), QStringLiteral("N/A"));
    shot(w, QStringLiteral("frmCat_BodegasUbicaciones"));

    // Unlike the list, this window reads its rows again each time it is activated.
    const size_t before = server.statements().size();
    ui::activate(&caller(QStringLiteral("frmOtra")));
    ui::activate(&w);
    EXPECT_EQ(server.textsSince(before), (QStringList{"Exec vekGetBodegas @Opcion='20', @IdBodega='B1'"}));
    auto &list = *ui::FormRegistry::find<frmCat_BodegasCon>();
    // The list stays disabled while the location window is open, and S re-enables it.
    EXPECT_FALSE(list.isEnabled());
    button(w, "S")->trigger();
    EXPECT_TRUE(list.isEnabled());
}

// Names up to 20 characters go through unchanged; a 21-character name is cut to its first 20 with
// a notice; spaces are kept and quotes doubled; an empty answer or a cancel writes nothing.
TEST_F(UbicacionesTest, NewNamesAreCutAtTwentyAndQuoted)
{
    const struct {
        std::optional<QString> typed;
        QString literal; // "" when nothing is written
        bool notice;
    } cases[] = {
        {QStringLiteral("12345678901234567890"), "'12345678901234567890'", false},
        {QStringLiteral("123456789012345678901"), "'12345678901234567890'", true},
        {QStringLiteral(" rack d'Or "), "' rack d''Or '", false},
        {QStringLiteral(""), "", false},
        {std::nullopt, "", false},
    };
    auto &w = locations();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<cancel>")).toStdString());
        // An insert answer is set only for cases that write, so only those statements are expected
        // to be sent.
        if (!c.literal.isEmpty())
            server.onText(insertOf(c.literal)).rows({}, {});
        dialogs.answerInput(c.typed);
        const size_t before = server.statements().size();
        const size_t shown = dialogs.shown().size();
        button(w, "N")->trigger();
        // Collects only the dialogs shown by this press: the input box, plus the notice for an
        // overlong name.
        const std::vector<Box> boxes(dialogs.shown().begin() + long(shown), dialogs.shown().end());
        ASSERT_EQ(boxes.size(), c.notice ? 2u : 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Ingrese Ubicacion"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Ubicacion"));
        // Nuevo proposes an empty name.
        EXPECT_EQ(boxes[0].value, QString());
        if (c.notice) {
            EXPECT_EQ(boxes[1].text, QStringLiteral("El Maximo es de 20 Caracteres el dato sera truncado"));
            EXPECT_EQ(boxes[1].title, QStringLiteral("Error"));
        }
        // A written name is followed by a new read of the locations of B1.
        if (c.literal.isEmpty())
            EXPECT_EQ(server.statements().size(), before);
        else
            EXPECT_EQ(server.textsSince(before),
                      (QStringList{insertOf(c.literal), "Exec vekGetBodegas @Opcion='20', @IdBodega='B1'"}));
    }
}

// Row 2 is RACK A, key 9; rename proposes the current name and writes even when it is unchanged,
// and delete asks Yes/No first.
TEST_F(UbicacionesTest, RenameAndDeleteAddressTheHiddenKey)
{
    const QString update = QStringLiteral(
        "Update BodegasUbicaciones Set Ubicacion='RACK A', IdUsuario='U1', Fecha=GetDate() Where IdUbicacion=9");
    server.onText(update).rows({}, {});
    auto &w = locations();
    w.vsData()->setCurrentCell(2, 2);
    dialogs.answerInput(QStringLiteral("RACK A"));
    size_t before = server.statements().size();
    button(w, "M")->trigger();
    EXPECT_EQ(dialogs.takeOne().value, QStringLiteral("RACK A")) << "the name proposed";
    EXPECT_EQ(server.textsSince(before).value(0), update) << "an unchanged name is written too";

    w.vsData()->setCurrentCell(2, 2);
    // Answering No must send no statement.
    dialogs.answer(ui::Answer::No);
    before = server.statements().size();
    button(w, "E")->trigger();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Desea eliminar la ubicacion: RACK A"));
    EXPECT_EQ(box.title, QStringLiteral("Eliminar?"));
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(server.statements().size(), before);

    // before still counts from before the refused delete, which sent nothing, so the two texts
    // below come from the Yes press alone.
    dialogs.answer(ui::Answer::Yes);
    button(w, "E")->trigger();
    dialogs.takeOne();
    EXPECT_EQ(server.textsSince(before), (QStringList{"Delete BodegasUbicaciones Where IdUbicacion = 9",
                                                      "Exec vekGetBodegas @Opcion='20', @IdBodega='B1'"}));
}

// With no location rows, M and E show nothing while N still opens the input box.
TEST_F(UbicacionesTest, WithoutALocationOnlyNuevoActs)
{
    server.on(QStringLiteral("vekGetBodegas"), {{"Opcion", "20"}}).rows(locationColumns, {});
    auto &w = locations();
    button(w, "M")->trigger();
    button(w, "E")->trigger();
    EXPECT_TRUE(dialogs.shown().empty());
    dialogs.answerInput(std::nullopt);
    button(w, "N")->trigger();
    EXPECT_EQ(dialogs.takeOne().kind, Box::Kind::Input);
}

} // namespace
