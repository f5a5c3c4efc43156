// The selections of the report filters: the warehouse check list kept on the
// server under a report key, the code list kept in the opener's button, the
// accounting-account picker, and the report key itself.
#include <QApplication>
#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "lookups/ReportKey.h"
#include "lookups/frmSys_Bodegas.h"
#include "lookups/zCuentasConta.h"
#include "lookups/zSeleccion.h"
#include "platform/ini/Ini.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// A report filter as the selections see it: buttons that hold selections and
// an account box.
class frmPrueba_Filtro final : public ui::Form {
    Q_OBJECT
public:
    // Gives the filter two selection buttons and an account box, each named, so selection windows
    // can be opened on them and tests can read back their Tag or text.
    frmPrueba_Filtro()
    {
        setObjectName(QStringLiteral("frmPrueba_Filtro"));
        setCaption(QStringLiteral("Filtro de Reporte"));
        auto *layout = new QFormLayout(this);
        cSeries = ui::addNamedRow<QPushButton>(layout, QStringLiteral("Series:"), "cSeries", QStringLiteral("Series"));
        cBodegas =
            ui::addNamedRow<QPushButton>(layout, QStringLiteral("Bodegas:"), "cBodegas", QStringLiteral("Bodegas"));
        IdCuenta = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Cuenta:"), "IdCuenta");
    }
    // Holds the chosen series as a comma-separated Tag after a zSeleccion closes.
    QPushButton *cSeries;
    // Also holds a Tag; it shows that a second opener cannot take a selection that is already
    // open.
    QPushButton *cBodegas;
    // Receives the masked account from zCuentasConta.
    QLineEdit *IdCuenta;
};

using Filter = frmPrueba_Filtro;

// A click on an item's check box.
void userTick(ui::ListView *list, int row, bool on)
{
    QAbstractItemModel *model = list->model();
    // Setting the check state through the model runs the same reactions as a mouse click, such as
    // the statement a tick sends to the server.
    model->setData(model->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// One entry per row in display order, true where the row is ticked.
QList<bool> ticks(const ui::ListView *list)
{
    QList<bool> out;
    for (int r = 0; r < list->count(); ++r)
        out << list->checked(r);
    return out;
}

// The codes of all rows in display order, read as the list's text.
QStringList codes(const ui::ListView *list)
{
    QStringList out;
    for (int r = 0; r < list->count(); ++r)
        out << list->text(r);
    return out;
}

// Adds a temporary INI file for each test and the opened filter window; sentFrom marks where
// sent() starts counting.
class SelectionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // The INI path set below lives in this directory, so the test stops if the directory could
        // not be made.
        ASSERT_TRUE(dir.isValid());
        // Points the per-user settings at the temporary file, so ListarBodegas starts absent in
        // each test and each test's writes go away with the directory.
        gConnections.gIniFile = dir.filePath(QStringLiteral("qOne.ini"));
        filter = &open<Filter>();
    }

    // What the server received since the mark.
    QStringList sent() const { return server.textsSince(sentFrom); }

    QTemporaryDir dir;
    Filter *filter = nullptr;
    // Index into server.statements(); set to its size just before an action, so that sent()
    // returns only what that action sent.
    size_t sentFrom = 0;
};

// ---------------------------------------------------------------------------
// Warehouses under a report key.

const QString kKey = QStringLiteral("IR1-12052026153005-ana");
// The list statement for kKey with the default source.
const QString kList = QStringLiteral("Exec vekGetBodegas @OPCION='H', @IDREPORTE='IR1-12052026153005-ana'");

// The statement a tick of one warehouse sends; the one for an untick differs only in @OPCION, G
// instead of F.
QString tick(const char *id)
{
    return QStringLiteral("Exec vekSetBodegas @OPCION='F', @IDREPORTE='IR1-12052026153005-ana', @IDBODEGA='%1'")
        .arg(QLatin1String(id));
}

QString untick(const char *id)
{
    return QStringLiteral("Exec vekSetBodegas @OPCION='G', @IDREPORTE='IR1-12052026153005-ana', @IDBODEGA='%1'")
        .arg(QLatin1String(id));
}

class WarehousesTest : public SelectionTest {
protected:
    void SetUp() override
    {
        // Four warehouses with the states A, I, A and X; CHK gives the ticks the server already
        // holds for the key.
        SelectionTest::SetUp();
        // B02 was ticked in an earlier opening; X09 has a state of another letter.
        server.on(QStringLiteral("vekGetBodegas"))
            .rows({"IDBODEGA", "NOMBRE", "ESTADO", "CHK"}, {{"B01", "CENTRAL", "A", 0},
                                                            {"B02", "NORTE", "I", 1},
                                                            {"B03", "SUR", "A", 1},
                                                            {"X09", "TRANSITO", "X", 0}});
        // Tick statements get an empty answer, which counts as success.
        server.on(QStringLiteral("vekSetBodegas")).rows({});
    }
};

// Opening disables the filter, sends only the list statement and shows the server's ticks. Each
// user tick then sends one statement for its row, and the selection follows the row ticked last,
// row 1. Activation sends nothing more; cAceptar unloads the window and enables the filter again.
TEST_F(WarehousesTest, FillingSendsOnlyTheListAndEachUserTickItsOwnStatement)
{
    frmSys_Bodegas &w = openReportWarehouses(filter, kKey);
    EXPECT_FALSE(filter->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(w, "opTodas")->isChecked()) << "a user without the INI key sees all";
    EXPECT_EQ(server.texts(), QStringList{kList});
    EXPECT_EQ(codes(w.list()), QStringList({"B01", "B02", "B03", "X09"}));
    EXPECT_EQ(ticks(w.list()), QList<bool>({false, true, true, false})) << "the server's ticks of the key";
    shot(w);

    userTick(w.list(), 0, true);
    userTick(w.list(), 1, false);
    EXPECT_EQ(server.texts(), QStringList({kList, tick("B01"), untick("B02")}));
    EXPECT_EQ(w.list()->selectedRow(), 1);

    desktopActivates(*filter);
    desktopActivates(w);
    EXPECT_EQ(server.texts().size(), 3) << "coming back keeps the list as it is";

    child<QPushButton>(w, "cAceptar")->click();
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmSys_Bodegas>());
    EXPECT_TRUE(filter->isEnabled());
}

// Choosing Activas writes ListarBodegas=1 in the user's section of the INI file and lists again,
// showing only state A: B01 and B03. The next opening reads the setting back; Todas writes 0 and
// shows all four.
TEST_F(WarehousesTest, ActivasIsRememberedPerUserAndListsOnlyActiveWarehouses)
{
    frmSys_Bodegas &w = openReportWarehouses(filter, kKey);
    child<QRadioButton>(w, "opActivas")->click();
    EXPECT_EQ(ReadIniValue(gConnections.gIniFile, QStringLiteral("ana"), QStringLiteral("ListarBodegas"), {}),
              QStringLiteral("1"));
    EXPECT_EQ(server.texts(), QStringList({kList, kList}));
    EXPECT_EQ(codes(w.list()), QStringList({"B01", "B03"}));
    w.unload();

    // A new opening, so the checked radio button can only come from the INI file.
    frmSys_Bodegas &again = openReportWarehouses(filter, kKey);
    EXPECT_TRUE(child<QRadioButton>(again, "opActivas")->isChecked());
    EXPECT_EQ(codes(again.list()), QStringList({"B01", "B03"}));
    child<QRadioButton>(again, "opTodas")->click();
    EXPECT_EQ(codes(again.list()), QStringList({"B01", "B02", "B03", "X09"}));
    EXPECT_EQ(ReadIniValue(gConnections.gIniFile, QStringLiteral("ana"), QStringLiteral("ListarBodegas"), {}),
              QStringLiteral("0"));
}

// Every listed item gets its statement, also where the tick does not change;
// items hidden by "Activas" are not touched.
TEST_F(WarehousesTest, MarkButtonsSendOneStatementPerListedItem)
{
    struct Case {
        const char *button;
        bool activas;
        QStringList sent;
        QList<bool> after;
    };
    const std::vector<Case> cases{
        {"cMarcar", false, {tick("B01"), tick("B02"), tick("B03"), tick("X09")}, {true, true, true, true}},
        {"cDesmarcar", false, {untick("B01"), untick("B02"), untick("B03"), untick("X09")}, {false, false, false, false}},
        {"cActivas", false, {tick("B01"), untick("B02"), tick("B03"), untick("X09")}, {true, false, true, false}},
        {"cInactivas", false, {untick("B01"), tick("B02"), untick("B03"), untick("X09")}, {false, true, false, false}},
        {"cMarcar", true, {tick("B01"), tick("B03")}, {true, true}},
        {"cInactivas", true, {untick("B01"), untick("B03")}, {false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.activas ? " under Activas" : " under Todas"));
        // Written before the opening, so the window starts in that mode without a click.
        WriteIniValue(gConnections.gIniFile, QStringLiteral("ana"), QStringLiteral("ListarBodegas"),
                      c.activas ? QStringLiteral("1") : QStringLiteral("0"));
        frmSys_Bodegas &w = openReportWarehouses(filter, kKey);
        // Mark taken after the opening, so the list statement is not counted.
        sentFrom = server.statements().size();
        child<QPushButton>(w, c.button)->click();
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(ticks(w.list()), c.after);
        w.unload();
        processEvents();
    }
}

// The server refuses any statement for B02. Unticking B02 fails and its box turns back on. cMarcar
// then sends B01 and B02 and stops at the refusal, so nothing is sent for B03 or X09: B03 was
// already ticked and X09 stays unticked. One message box per refusal, two in all.
TEST_F(WarehousesTest, ARefusedTickIsTakenBackAndTheMarkingStops)
{
    frmSys_Bodegas &w = openReportWarehouses(filter, kKey);
    server.on(QStringLiteral("vekSetBodegas"), {{"IDBODEGA", "B02"}}).fails(QStringLiteral("Bodega bloqueada"));

    userTick(w.list(), 1, false);
    EXPECT_TRUE(w.list()->checked(1)) << "the list keeps showing what the server holds";

    sentFrom = server.statements().size();
    child<QPushButton>(w, "cMarcar")->click();
    EXPECT_EQ(sent(), QStringList({tick("B01"), tick("B02")}));
    EXPECT_EQ(ticks(w.list()), QList<bool>({true, true, true, false}));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("Bodega bloqueada")));
}

// The source, set before opening, picks the statements. REORDEN keeps the report key with
// @OPCION='06'; PRD and ProME use vekGetProduccionParametros without the key, and ProME also
// passes its own name as @TipoParametro. Lower-case prd gets the default report statements, so the
// source is matched with its case.
TEST_F(WarehousesTest, OtherSourcesUseTheirOwnStatements)
{
    server.on(QStringLiteral("vekGetProduccionParametros"))
        .rows({"IDBODEGA", "NOMBRE", "ESTADO", "CHK"}, {{"B01", "CENTRAL", "A", 0}});
    server.on(QStringLiteral("vekSetProduccionParametros")).rows({});
    struct Case {
        const char *param1;
        const char *list;
        const char *tick;
    };
    const Case cases[] = {
        {"REORDEN", "Exec vekGetBodegas @OPCION='06', @IDREPORTE='IR1-12052026153005-ana'",
         "Exec vekSetBodegas @OPCION='F', @IDREPORTE='IR1-12052026153005-ana', @IDBODEGA='B01'"},
        {"PRD", "Exec vekGetProduccionParametros @Opcion='08'",
         "Exec vekSetProduccionParametros @OPCION='07', @IDBODEGA='B01'"},
        {"ProME", "Exec vekGetProduccionParametros @Opcion='06'",
         "Exec vekSetProduccionParametros @OPCION='04', @TipoParametro='ProME', @IDBODEGA='B01'"},
        {"prd", "Exec vekGetBodegas @OPCION='H', @IDREPORTE='IR1-12052026153005-ana'",
         "Exec vekSetBodegas @OPCION='F', @IDREPORTE='IR1-12052026153005-ana', @IDBODEGA='B01'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.param1);
        // Gets the window before opening it, so setSource reaches the same instance that
        // openReportWarehouses then shows and that the tick below uses.
        auto &w = ui::form<frmSys_Bodegas>();
        w.setSource(QLatin1String(c.param1));
        // Mark taken before the opening, so the list statement is counted along with the tick.
        sentFrom = server.statements().size();
        openReportWarehouses(filter, kKey);
        userTick(w.list(), 0, true);
        EXPECT_EQ(sent(), QStringList({QLatin1String(c.list), QLatin1String(c.tick)}));
        w.unload();
        processEvents();
    }
}

// ---------------------------------------------------------------------------
// Codes kept in the opener's button.

class CodeListTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        // vekGetFacturas serves the series kind; vekGetBodegas is there for the warehouse button
        // used later.
        server.on(QStringLiteral("vekGetFacturas"))
            .rows({"Serie", "Descripcion"}, {{"A", "SERIE A"}, {"B", "SERIE B"}, {"C", "SERIE C"}});
        server.on(QStringLiteral("vekGetBodegas")).rows({"IdBodega", "Nombre"}, {{"B01", "CENTRAL"}, {"B02", "NORTE"}});
    }
};

// Closing writes the ticked codes into the button's Tag, joined by commas in list order rather
// than tick order. Codes in the old Tag that the list does not hold, such as Z, or that carry a
// leading blank, such as " C", are dropped; an empty choice writes an empty Tag.
TEST_F(CodeListTest, ClosingWritesTheTickedCodesInListOrder)
{
    struct Case {
        const char *name;
        QString tagBefore;
        std::function<void(zSeleccion &)> act;
        QString tagAfter;
    };
    const std::vector<Case> cases{
        {"nothing chosen", {}, [](zSeleccion &) {}, {}},
        {"third, then first", {},
         [](zSeleccion &w) {
             userTick(w.list(), 2, true);
             userTick(w.list(), 0, true);
         },
         QStringLiteral("A,C")},
        {"stale and blank-prefixed codes dropped", QStringLiteral("Z,B, C"), [](zSeleccion &) {}, QStringLiteral("B")},
        {"mark all", QStringLiteral("B"), [](zSeleccion &w) { child<QPushButton>(w, "cMarcar")->click(); },
         QStringLiteral("A,B,C")},
        {"unmark all", QStringLiteral("A,C"), [](zSeleccion &w) { child<QPushButton>(w, "cDesmarcar")->click(); },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The Tag the list starts from; its codes come up ticked.
        SetControlTag(filter->cSeries, c.tagBefore);
        sentFrom = server.statements().size();
        zSeleccion &w = openSelection(filter, filter->cSeries, selection::InvoiceSeries);
        EXPECT_EQ(sent(), QStringList{"Exec vekGetFacturas @Opcion='30'"});
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Series Facturas"));
        // Unlike the pick lists, a selection leaves its opener enabled.
        EXPECT_TRUE(filter->isEnabled()) << "the opener stays usable";
        c.act(w);
        // Escape closes the window, and the close is when the Tag is written.
        QTest::keyClick(w.list(), Qt::Key_Escape);
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<zSeleccion>());
        EXPECT_EQ(ControlTag(filter->cSeries), c.tagAfter);
    }
}

// The Tag B ticks B on opening and the user adds A; activation keeps both ticks. Opening again for
// cBodegas while the series are open returns the same window with its caption and sends no
// statement. The unload writes "A,B" to cSeries and leaves cBodegas as it was.
TEST_F(CodeListTest, TicksSurviveComingBackAndASecondButtonCannotTakeThem)
{
    SetControlTag(filter->cSeries, QStringLiteral("B"));
    SetControlTag(filter->cBodegas, QStringLiteral("B01"));
    zSeleccion &w = openSelection(filter, filter->cSeries, selection::InvoiceSeries);
    shot(w);
    userTick(w.list(), 0, true);

    desktopActivates(*filter);
    desktopActivates(w);
    EXPECT_EQ(ticks(w.list()), QList<bool>({true, true, false}));

    // "Bodegas" pressed while the series are still open only brings them back.
    zSeleccion &same = openSelection(filter, filter->cBodegas, selection::Warehouses);
    EXPECT_EQ(&same, &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Series Facturas"));
    EXPECT_EQ(server.texts(), QStringList{"Exec vekGetFacturas @Opcion='30'"});
    w.unload();
    EXPECT_EQ(ControlTag(filter->cSeries), QStringLiteral("A,B"));
    EXPECT_EQ(ControlTag(filter->cBodegas), QStringLiteral("B01"));
}

// Kinds 2 to 5 each bring a caption, two headings and a statement, and a Tag of R1 opens the
// returned row R1 ticked. An unknown kind, 9, gets the caption Seleccionar, sends nothing, and on
// unload leaves the Tag as it was.
TEST_F(CodeListTest, EachKindHasItsCaptionHeadingsAndStatement)
{
    struct Case {
        qint16 kind;
        const char *caption;
        QStringList headings;
        const char *sql;
        QStringList columns;
    };
    const Case cases[] = {
        {2, "Bodegas", {"Codigo", "Bodega"}, "Exec vekGetBodegas @Opcion='D'", {"IdBodega", "Nombre"}},
        {3, "Vendedores", {"Codigo", "Vendedor"}, "Exec vekGetVendedores @Opcion='05'", {"IdVendedor", "Nombre"}},
        {4, "Series de Recibos", {"Codigo", "Transaccion"},
         "SELECT CODIGO, DESCRIPCION FROM SISTEMA_VEK.dbo.CXC_TRANSACCIONES WHERE TIPO2 IN('R','N') AND DESCRIPCION "
         "NOT LIKE '%AUTOMATICO%' ORDER BY DESCRIPCION",
         {"CODIGO", "DESCRIPCION"}},
        {5, "Series de Recibos", {"Codigo", "Transaccion"},
         "SELECT CODIGO, DESCRIPCION FROM SISTEMA_VEK.dbo.CXC_TRANSACCIONES WHERE TIPO='C' ORDER BY CODIGO",
         {"CODIGO", "DESCRIPCION"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString sql = QLatin1String(c.sql);
        // Plain SELECT texts are matched by their whole text and procedure calls by name:
        // section(' ', 1, 1) takes the second word, so "Exec vekGetBodegas @Opcion='D'" registers
        // vekGetBodegas.
        if (sql.startsWith(QLatin1String("SELECT")))
            server.onText(sql).rows(c.columns, {{"R1", "RECIBO"}});
        else
            server.on(sql.section(QLatin1Char(' '), 1, 1)).rows(c.columns, {{"R1", "RECIBO"}});
        sentFrom = server.statements().size();
        SetControlTag(filter->cBodegas, QStringLiteral("R1"));
        zSeleccion &w = openSelection(filter, filter->cBodegas, c.kind);
        EXPECT_EQ(w.windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(QStringList({w.list()->columnTitle(0), w.list()->columnTitle(1)}), c.headings);
        EXPECT_EQ(sent(), QStringList{sql});
        EXPECT_EQ(w.list()->subItem(0, 1), QStringLiteral("RECIBO"));
        EXPECT_TRUE(w.list()->checked(0));
        w.unload();
        processEvents();
    }

    sentFrom = server.statements().size();
    zSeleccion &unknown = openSelection(filter, filter->cBodegas, 9);
    EXPECT_EQ(unknown.windowTitle(), QStringLiteral("Seleccionar"));
    EXPECT_TRUE(sent().isEmpty());
    unknown.unload();
    EXPECT_EQ(ControlTag(filter->cBodegas), QStringLiteral("R1")) << "a list never filled does not clear the Tag";
}

// ---------------------------------------------------------------------------
// Accounting accounts.

class AccountsTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        // Mask for account codes: 101001 shows as 1.01.001, while 1010 does not fit it and the
        // grid shows Error in its place.
        gSys.gContaFormatoCuentas = QStringLiteral("#.##.###");
        server.on(QStringLiteral("vekGetContaCuentas"))
            .rows({"IdCuenta", "Cuenta", "TipoCuenta"},
                  {{"101001", "CAJA GENERAL", "D"}, {"1010", "MAL FORMADA", "D"}, {"201005", "PROVEEDORES", "A"}});
    }
};

// Opening sends the account query with an empty filter and leaves the filter window enabled. Grid
// row 0 holds the titles, so the data starts at row 1. The filter text goes out with its
// apostrophe doubled; Down moves from the filter box to the first data row, and Enter writes the
// masked account and closes the picker.
TEST_F(AccountsTest, TheMaskedAccountGoesBackInModeMed)
{
    zCuentasConta &w = openAccountPicker(filter, filter->IdCuenta);
    EXPECT_TRUE(filter->isEnabled()) << "the caller stays usable";
    EXPECT_EQ(server.texts(), QStringList{"Exec vekGetContaCuentas @Opcion='03', @Cuenta=''"});
    ui::Grid *grid = w.grid();
    ASSERT_EQ(grid->dataRows(), 3);
    EXPECT_EQ(grid->text(0, 1), QStringLiteral("Cuenta"));
    EXPECT_EQ(grid->text(1, 1), QStringLiteral("1.01.001"));
    EXPECT_EQ(grid->text(2, 1), QStringLiteral("Error"));
    // Row 3, column 3 holds the third account's TipoCuenta.
    EXPECT_EQ(grid->text(3, 3), QStringLiteral("A"));
    shot(w);

    QTest::keyClicks(w.filterBox(), QStringLiteral("caja'"));
    QTest::keyClick(w.filterBox(), Qt::Key_Return);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetContaCuentas @Opcion='03', @Cuenta='caja'''"));

    QTest::keyClick(w.filterBox(), Qt::Key_Down);
    EXPECT_EQ(grid->row(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(filter->IdCuenta->text(), QStringLiteral("1.01.001"));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<zCuentasConta>());
}

// Row 2 holds 1010, shown as Error. Choosing it shows one Error box, keeps the picker open and
// leaves the account box as it was.
TEST_F(AccountsTest, AnAccountOutsideTheMaskIsRefusedAndThePickerStays)
{
    filter->IdCuenta->setText(QStringLiteral("2.01.005"));
    zCuentasConta &w = openAccountPicker(filter, filter->IdCuenta);
    w.grid()->setCurrentCell(2, 1);
    QTest::keyClick(w.grid(), Qt::Key_Return);
    const auto box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("LA CUENTA NO CORRESPONDE AL FORMATO DE CUENTAS"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zCuentasConta>());
    EXPECT_EQ(filter->IdCuenta->text(), QStringLiteral("2.01.005"));
}

TEST_F(AccountsTest, OtherModesWriteNothingAndTheTitleRowChoosesNothing)
{
    zCuentasConta &w = openAccountPicker(filter, filter->IdCuenta);
    // Row 0 is the title row; Enter there keeps the picker open.
    w.grid()->setCurrentCell(0, 1);
    QTest::keyClick(w.grid(), Qt::Key_Return);
    EXPECT_TRUE(ui::FormRegistry::isLoaded<zCuentasConta>()) << "the title row is not an account";

    // With the mode set to "med", Enter on a valid account closes the picker but writes nothing to
    // the account box.
    gHand.gLookupMode = QStringLiteral("med");
    w.grid()->setCurrentCell(1, 1);
    QTest::keyClick(w.grid(), Qt::Key_Return);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<zCuentasConta>());
    EXPECT_EQ(filter->IdCuenta->text(), QString());
}

// ---------------------------------------------------------------------------

TEST_F(SelectionTest, TheReportKeyIsThePrefixTheServersTimeAndTheUser)
{
    // The key is the prefix, then the month, the day, the four-digit year, the hour, the minute
    // and the second, each two-digit part zero-padded, then the user as given, with the apostrophe
    // kept single.
    EXPECT_EQ(ReportKeyText(QStringLiteral("IR4-"), QDateTime(QDate(2026, 1, 9), QTime(7, 5, 3)),
                            QStringLiteral("U'1")),
              QStringLiteral("IR4-01092026070503-U'1"));

    // NewReportKey reads the time from the server with this statement and appends the signed-in
    // user, which gives kKey.
    server.onText(QStringLiteral("SELECT GETDATE() AS FECHA"))
        .row({"FECHA"}, {QDateTime(QDate(2026, 12, 5), QTime(15, 30, 5))});
    EXPECT_EQ(NewReportKey(QStringLiteral("IR1-")), kKey);
    // Clearing a key's warehouses is one vekSetBodegas statement with @OPCION='A'.
    EXPECT_EQ(ClearReportWarehousesSql(kKey),
              QStringLiteral("Exec vekSetBodegas @IDREPORTE='IR1-12052026153005-ana', @OPCION='A'"));
}

} // namespace

#include "tst_selections.moc"
