// The console's companions: the filter that starts a load, the configuration
// that keeps the user's agencies and warehouses, and the transfer assistant
// opened by a double-click on a stock cell.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "ReplenishmentTest.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "replenishment/frmMov_AgenciasResurtidoCFG.h"
#include "replenishment/frmMov_AgenciasResurtidoFiltro.h"
#include "replenishment/frmMov_AgenciasResurtidoTR.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Looks up the action by object name and triggers it as a menu or shortcut would; a failed ASSERT
// here returns only from this helper, so the calling test goes on and fails at its next check.
void trigger(QWidget &w, const char *key)
{
    QAction *action = w.findChild<QAction *>(QLatin1String(key));
    ASSERT_NE(action, nullptr) << key;
    action->trigger();
}

// Adds the steps for opening the filter form over a console and for picking a family in it.
class FilterTest : public ConsoleTest {
protected:
    // The family list must be scripted before the action, because the filter queries families
    // while it opens; it answers ids 4 and 7 in that order, so row 0 means family 4 and row 1
    // means family 7.
    frmMov_AgenciasResurtidoFiltro &openFilter(frmMov_AgenciasResurtido &console)
    {
        server.on(QStringLiteral("vekGetFamilias")).rows({"IdFamilia", "Familia"}, {{4, "ABARROTES"}, {7, "GRANOS"}});
        trigger(console, "F");
        auto *filter = ui::FormRegistry::find<frmMov_AgenciasResurtidoFiltro>();
        EXPECT_NE(filter, nullptr);
        return *filter;
    }
    // Setting the index does not emit activated in Qt, so the signal is emitted by hand to reach
    // the form's handler as a user's pick would.
    static void choose(frmMov_AgenciasResurtidoFiltro &f, int row)
    {
        f.IdFamilia()->setCurrentIndex(row);
        emit f.IdFamilia()->activated(row);
    }
};

// While the filter is open the console is disabled. A confirmed filter closes, re-enables the
// console and copies its text and family id there. It does not load at once: it arms a 2000 ms
// single-shot timer, and the load runs only when the timer's work fires.
TEST_F(FilterTest, ChosenFamilyStartsTheLoadThroughTheTimer)
{
    auto &console = openConsole();
    auto &f = openFilter(console);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetFamilias @Opcion='05'"));
    EXPECT_FALSE(console.isEnabled());
    // Each opening starts with no family chosen, index -1.
    EXPECT_EQ(f.IdFamilia()->currentIndex(), -1);

    // Row 1 is the second scripted family, which is why tFamilia reads 7 below.
    choose(f, 1);
    f.tFiltro()->setText(QStringLiteral("ARROZ"));
    f.cmdFiltrar()->click();
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_AgenciasResurtidoFiltro>(), nullptr);
    EXPECT_TRUE(console.isEnabled());
    EXPECT_EQ(console.tConsulta()->text(), QStringLiteral("ARROZ"));
    EXPECT_EQ(console.tFamilia()->text(), QStringLiteral("7"));
    QTimer *timer = console.Timer1();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_TRUE(timer->isSingleShot());

    // The load is scripted only after the filter closes, so nothing before fire can have sent it;
    // the statement carries the user, the copied text and the family.
    server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "05"}})
        .rows(kLoadColumns, {loadRow({55, 3, 1, 0, 1})});
    fire(console);
    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetAgenciasResurtido @Opcion='05', @IdUsuario='U01', "
                                                 "@Consulta='ARROZ', @IdFamilia='7'"));
    // Two rows: the header row plus one row for presentation 55.
    EXPECT_EQ(console.vsData()->rows(), 2);
}

// The text box may be empty but the family may not: without a family, an Error box is shown, the
// form stays open with the typed text kept, and no timer is started.
TEST_F(FilterTest, FamilyIsRequiredAndTextIsNot)
{
    auto &console = openConsole();
    auto &f = openFilter(console);
    f.tFiltro()->setText(QStringLiteral("ARROZ"));
    f.cmdFiltrar()->click();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Debe seleccionar una familia"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(ui::FormRegistry::find<frmMov_AgenciasResurtidoFiltro>(), &f);
    EXPECT_EQ(f.tFiltro()->text(), QStringLiteral("ARROZ"));
    EXPECT_FALSE(console.Timer1()->isActive());

    // Row 0 is family 4. The empty text is copied as an empty consulta.
    choose(f, 0);
    f.tFiltro()->clear();
    f.cmdFiltrar()->click();
    EXPECT_TRUE(console.Timer1()->isActive());
    EXPECT_EQ(console.tConsulta()->text(), QString());
    EXPECT_EQ(console.tFamilia()->text(), QStringLiteral("4"));
}

// Salir closes without arming the timer, so the rows already loaded stay. The next opening is a
// fresh form with neither the family nor the text of the previous one.
TEST_F(FilterTest, SalirLeavesTheGridAndEachOpeningStartsEmpty)
{
    auto &console = openConsole();
    load(console, {{55, 3, 1, 0, 1}});
    auto &f = openFilter(console);
    choose(f, 1);
    f.tFiltro()->setText(QStringLiteral("ARROZ"));
    f.cmdSalir()->click();
    processEvents();
    EXPECT_TRUE(console.isEnabled());
    EXPECT_FALSE(console.Timer1()->isActive());
    EXPECT_EQ(console.vsData()->rows(), 2);

    auto &again = openFilter(console);
    EXPECT_EQ(again.IdFamilia()->currentIndex(), -1);
    EXPECT_EQ(again.tFiltro()->text(), QString());
    // A fresh form has no family, so filtering at once is refused again.
    again.cmdFiltrar()->click();
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Debe seleccionar una familia"));
}

// openConfiguration scripts the agencies (Opcion 02, Chk 1 or 0), the warehouses (Opcion 03, Chk
// "S" or empty) and a save answer, then triggers action C. The warehouse id O'1 holds a quote so
// saves must double it.
class ConfigurationTest : public ConsoleTest {
protected:
    frmMov_AgenciasResurtidoCFG &openConfiguration(frmMov_AgenciasResurtido &console)
    {
        server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "02"}})
            .rows({"Inicial", "Nombre", "IdAgencia", "Chk"}, {{"AG", "AGENCIA SUR", 3, 1}, {"NO", "NORTE", 5, 0}});
        server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "03"}})
            .rows({"IdBodega", "Nombre", "Chk"}, {{"01", "CENTRAL", "S"}, {"O'1", "OESTE", ""}});
        server.on(QStringLiteral("vekSetAgenciasResurtido")).rows({"Resultado"}, {{0}});
        trigger(console, "C");
        auto *cfg = ui::FormRegistry::find<frmMov_AgenciasResurtidoCFG>();
        EXPECT_NE(cfg, nullptr);
        return *cfg;
    }
    // Only tells the model that the user checked or unchecked a row; it does not change the box,
    // which is why the refusal test sets the box first.
    static void tick(ui::ListView *list, int row, bool on) { list->listModel()->onUserCheck(row, on); }
};

// Unlike the filter, the configuration leaves the console enabled. A Chk of 1 or "S" shows ticked.
// Each tick is saved by its own statement at once: agencies use Opcion 02 to add and 01 to remove
// with an unquoted id, warehouses use 04 and 03 with a quoted id whose quote is doubled.
TEST_F(ConfigurationTest, ListsShowTheServersTicksAndEveryTickIsSavedAtOnce)
{
    auto &console = openConsole();
    auto &cfg = openConfiguration(console);
    EXPECT_TRUE(console.isEnabled());
    EXPECT_EQ(cfg.caption(), QStringLiteral("Configuracion del Usuario [U01]"));
    EXPECT_EQ(cfg.SSTab1()->currentIndex(), 0);
    shot(cfg, QStringLiteral("agencias"));
    cfg.SSTab1()->setCurrentIndex(1);
    shot(cfg, QStringLiteral("bodegas"));
    ui::ListView *agencies = cfg.lvAgencia();
    ASSERT_EQ(agencies->count(), 2);
    EXPECT_EQ(agencies->subItem(0, 1), QStringLiteral("AGENCIA SUR"));
    EXPECT_TRUE(agencies->checked(0));
    EXPECT_FALSE(agencies->checked(1));
    ui::ListView *warehouses = cfg.lvBodegas();
    EXPECT_TRUE(warehouses->checked(0));
    EXPECT_FALSE(warehouses->checked(1));

    // Counting statements first lets textsSince return only the saves made by the four ticks.
    const size_t from = server.statements().size();
    tick(agencies, 1, true);
    tick(agencies, 1, false);
    tick(warehouses, 1, true);
    tick(warehouses, 0, false);
    EXPECT_EQ(server.textsSince(from),
              QStringList({"Exec vekSetAgenciasResurtido @Opcion='02', @IdUsuario='U01', @IdAgencia=5",
                           "Exec vekSetAgenciasResurtido @Opcion='01', @IdUsuario='U01', @IdAgencia=5",
                           "Exec vekSetAgenciasResurtido @Opcion='04', @IdUsuario='U01', @IdBodega='O''1'",
                           "Exec vekSetAgenciasResurtido @Opcion='03', @IdUsuario='U01', @IdBodega='01'"}));
}

// A refusal row (ERRNUM 1) shows its ERRDESC and unticks the box again. A failing statement shows
// the failure text and re-ticks the box. In both cases the box ends as it was before the click.
// The scripts added here are the answers these ticks get instead of the fixture's.
TEST_F(ConfigurationTest, RefusedOrFailedTickIsShownAndPutBack)
{
    auto &console = openConsole();
    auto &cfg = openConfiguration(console);
    server.on(QStringLiteral("vekSetAgenciasResurtido"), {{"Opcion", "02"}})
        .rows({"ERRNUM", "ERRDESC"}, {{1, "Agencia inactiva"}});
    cfg.lvAgencia()->setChecked(1, true); // the box as the user's click left it
    tick(cfg.lvAgencia(), 1, true);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Agencia inactiva"));
    EXPECT_FALSE(cfg.lvAgencia()->checked(1));

    // Opcion 03 is the warehouse removal that unticking row 0 sends.
    server.on(QStringLiteral("vekSetAgenciasResurtido"), {{"Opcion", "03"}}).fails(QStringLiteral("Sin conexion"));
    cfg.lvBodegas()->setChecked(0, false);
    tick(cfg.lvBodegas(), 0, false);
    EXPECT_TRUE(dialogs.takeOne().text.contains(QLatin1String("Sin conexion")));
    EXPECT_TRUE(cfg.lvBodegas()->checked(0));
}

// Closing asks for the agencies again (Opcion 04), now only agency 5. The console is rebuilt with
// 13 fixed columns plus one group of six, which is 19. The group's first key is 5,Ma at column 13.
// The loaded row is dropped, so only the header row is left.
TEST_F(ConfigurationTest, ClosingRebuildsTheConsoleColumnsAndEmptiesItsGrid)
{
    auto &console = openConsole();
    load(console, {{55, 3, 1, 0, 1}});
    auto &cfg = openConfiguration(console);
    server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "04"}})
        .rows({"IdAgencia", "Inicial"}, {{5, "NO"}});
    cfg.unload();
    processEvents();
    EXPECT_EQ(console.vsData()->rows(), 1);
    EXPECT_EQ(console.vsData()->cols(), 19);
    EXPECT_EQ(console.vsData()->colKey(13), QStringLiteral("5,Ma"));
}

// Closing the console leaves the configuration registered and open. Closing the configuration
// afterwards sends no statement, because there is no console whose columns it could rebuild.
TEST_F(ConfigurationTest, ConsoleClosesAloneAndCompanionsOutliveIt)
{
    auto &console = openConsole();
    auto &cfg = openConfiguration(console);
    console.unload();
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_AgenciasResurtidoCFG>(), &cfg);
    const size_t before = server.statements().size();
    cfg.unload(); // no console to call back
    processEvents();
    EXPECT_EQ(server.statements().size(), before);
}

// SetUp scripts two destinations (agencies 5 and 8), two transfers (Numero 12 from warehouse 01,
// Numero 14 from 02) and one lot whose expiry is Null.
class AssistantTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "06"}})
            .rows({"IdAgencia", "Inicial", "Nombre"}, {{5, "NO", "NORTE"}, {8, "SU", "SUR"}});
        server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "07"}})
            .rows({"Numero", "Fecha", "Sale_de", "Entra_en", "Bodega_Salida"},
                  {{12, QDate(2025, 6, 5), "CENTRAL", "NORTE", "01"}, {14, QDate(2025, 6, 7), "PATIO", "NORTE", "02"}});
        server.on(QStringLiteral("vekGetLotes"))
            .rows({"IDLOTE", "NUMERO_LOTE", "FECHA_PRODUCCION", "FECHA_VENCIMIENTO", "RESERVADO", "DISPONIBLE"},
                  {{7, "L-7", QDate(2025, 1, 2), QVariant(), 1234.5, 10}});
    }

    // Emits the grid's signal directly, as a double-click on that cell would, and returns the
    // assistant the console opened.
    frmMov_AgenciasResurtidoTR &doubleClick(frmMov_AgenciasResurtido &console, int row, int col)
    {
        emit console.vsData()->cellDoubleClicked(row, col);
        auto *tr = ui::FormRegistry::find<frmMov_AgenciasResurtidoTR>();
        EXPECT_NE(tr, nullptr);
        return *tr;
    }
    static QPushButton *button(frmMov_AgenciasResurtidoTR &tr, const char *name)
    {
        return child<QPushButton>(tr, name);
    }
    // Double-click on agency 3's stock of presentation 55, then to step 3.
    frmMov_AgenciasResurtidoTR &toStep3(frmMov_AgenciasResurtido &console)
    {
        // Column 15 is 13 + 2, the Ex column of agency 3's group, and row 1 is presentation 55. No
        // row is picked in either list, so the steps go on with the first transfer, Numero 12 from
        // warehouse 01, as the Finalizar test's statement shows.
        auto &tr = doubleClick(console, 1, 15);
        button(tr, "cSiguienteT1")->click();
        button(tr, "cSiguienteT2")->click();
        return tr;
    }
};

// Only Ex cells open the assistant: the one in agency 3's group (column 15) and the centre stock
// (column 9, key 0,Ex). The origin comes from the key's agency, 3 or 0. The header row, the
// description, the total and the other five codes of a group open nothing. The console stays
// enabled.
TEST_F(AssistantTest, DoubleClickOpensItOnlyOnStockCells)
{
    auto &console = openConsole();
    load(console, {{55, 3, 1, 0, 1}});
    struct Case {
        int row, col;
        const char *origin; // null: nothing opens
    };
    const Case cases[] = {{0, 15, nullptr}, {1, 2, nullptr},  {1, 12, nullptr}, {1, 13, nullptr}, {1, 14, nullptr},
                          {1, 16, nullptr}, {1, 17, nullptr}, {1, 18, nullptr}, {1, 15, "3"},     {1, 9, "0"}};
    for (const Case &c : cases) {
        emit console.vsData()->cellDoubleClicked(c.row, c.col);
        auto *tr = ui::FormRegistry::find<frmMov_AgenciasResurtidoTR>();
        if (!c.origin) {
            EXPECT_EQ(tr, nullptr) << c.row << "," << c.col;
            continue;
        }
        ASSERT_NE(tr, nullptr) << c.col;
        EXPECT_EQ(child<QLabel>(*tr, "IdAgenciaO")->text(), QLatin1String(c.origin));
        // The destination query is sent with the origin agency of the clicked column.
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetAgenciasResurtido @Opcion='06', @IdAgencia=") +
                                          QLatin1String(c.origin) + QStringLiteral(", @IdUsuario='U01'"));
        EXPECT_EQ(child<QLabel>(*tr, "IdPresentacion")->text(), QStringLiteral("55"));
        EXPECT_EQ(child<QLabel>(*tr, "IdArticulo")->text(), QStringLiteral("A55"));
        EXPECT_TRUE(console.isEnabled());
        // Each opened assistant is closed so the next case starts with none registered.
        tr->unload();
        processEvents();
    }
}

// The steps run one tab at a time: only the current tab is enabled. Picking destination 8 queries
// its transfers from origin 3. Picking transfer 14 queries the lots of its warehouse 02 for the
// row's article and presentation.
TEST_F(AssistantTest, StepsListDestinationsTransfersAndLots)
{
    auto &console = openConsole();
    load(console, {{55, 3, 1, 0, 1}});
    auto &tr = doubleClick(console, 1, 15);
    EXPECT_EQ(tr.SSTab1()->currentIndex(), 0);
    EXPECT_FALSE(tr.SSTab1()->isTabEnabled(1));
    ASSERT_EQ(tr.lvAgencia()->count(), 2);
    shot(tr, QStringLiteral("paso1"));
    tr.lvAgencia()->setSelectedRow(1);
    button(tr, "cSiguienteT1")->click();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetAgenciasResurtido @Opcion='07', @IdAgenciaO=3, "
                                                 "@IdUsuario='U01', @IdAgencia=8"));
    EXPECT_EQ(tr.SSTab1()->currentIndex(), 1);
    EXPECT_FALSE(tr.SSTab1()->isTabEnabled(0));
    EXPECT_EQ(tr.lvTraslados()->subItem(0, 1), QStringLiteral("05-jun-2025"));
    shot(tr, QStringLiteral("paso2"));

    tr.lvTraslados()->setSelectedRow(1);
    button(tr, "cSiguienteT2")->click();
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetLotes @OPCION='I', @DETRES='T', @IDARTICULO='A55', "
                                                 "@IDBODEGA='02', @IDPRESENTACION=55"));
    EXPECT_EQ(tr.SSTab1()->currentIndex(), 2);
    // In the lot list a Null expiry shows N/A, and amounts get group separators and two decimals:
    // 1234.5 becomes 1,234.50 and 10 becomes 10.00.
    const QStringList lot{"7", "L-7", "02-ene-2025", "N/A", "1,234.50", "10.00"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(tr.lvLotes()->subItem(0, c), lot[c]) << c;
    shot(tr, QStringLiteral("paso3"));

    // Back does not reload; another transfer reloads the lots for its warehouse.
    const size_t before = server.statements().size();
    // Going back sends nothing and keeps the loaded lot.
    button(tr, "cAtrasT3")->click();
    EXPECT_EQ(tr.SSTab1()->currentIndex(), 1);
    EXPECT_EQ(server.statements().size(), before);
    EXPECT_EQ(tr.lvLotes()->count(), 1);
    tr.lvTraslados()->setSelectedRow(0);
    button(tr, "cSiguienteT2")->click();
    EXPECT_EQ(server.last().param(QStringLiteral("IDBODEGA")), QStringLiteral("01"));
}

// The transfer list is scripted empty here in place of SetUp's answer. Next on step 2 then stays
// on tab 1 and sends no lot query.
TEST_F(AssistantTest, EmptyListsStopAtTheirStep)
{
    server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "07"}})
        .rows({"Numero", "Fecha", "Sale_de", "Entra_en", "Bodega_Salida"});
    auto &console = openConsole();
    load(console, {{55, 3, 1, 0, 1}});
    auto &tr = doubleClick(console, 1, 15);
    button(tr, "cSiguienteT1")->click();
    const size_t before = server.statements().size();
    button(tr, "cSiguienteT2")->click();
    EXPECT_EQ(tr.SSTab1()->currentIndex(), 1);
    EXPECT_EQ(server.statements().size(), before);
}

// An empty or zero quantity sends nothing. The quantity box drops what is not a number: in 2a.5.-
// it drops the letter, the second point and the minus, leaving 2.5. On success the line is added,
// presentation 55 is refreshed with Opcion 08, and the assistant closes.
TEST_F(AssistantTest, FinalizarAddsTheLineRefreshesTheRowAndCloses)
{
    auto &console = openConsole();
    load(console, {{55, 3, 1, 0, 1}});
    auto &tr = toStep3(console);
    const size_t before = server.statements().size();
    button(tr, "cFinalizar")->click(); // no quantity
    type(tr.Cantidad(), QStringLiteral("0"));
    button(tr, "cFinalizar")->click();
    EXPECT_EQ(server.statements().size(), before);

    tr.Cantidad()->clear();
    type(tr.Cantidad(), QStringLiteral("2a.5.-"));
    EXPECT_EQ(tr.Cantidad()->text(), QStringLiteral("2.5"));
    server.on(QStringLiteral("vekSetTraslados")).rows({"ERROR", "ERRDESC"}, {{0, ""}});
    server.on(QStringLiteral("vekGetAgenciasResurtido"), {{"Opcion", "08"}})
        .rows(kOneColumns, {{3, 40, 10, 0, 0, 0, 2, 0}});
    button(tr, "cFinalizar")->click();
    processEvents();
    const QStringList sent = server.textsSince(before);
    ASSERT_EQ(sent.size(), 2);
    // Transfer 12, warehouse 01 and lot 7 are the first rows of their lists, since toStep3 picks
    // none.
    EXPECT_EQ(sent[0], QStringLiteral("Exec vekSetTraslados @OPCION='B', @NUMERO = 12, @IDARTICULO = 'A55', "
                                      "@IDPRESENTACION = 55, @IDLOTE = 7, @BODEGA_SALIDA = '01', @CANTIDAD = 2.5"));
    EXPECT_EQ(sent[1],
              QStringLiteral("EXEC vekGetAgenciasResurtido @Opcion='08', @IdUsuario='U01', @IdPresentacion=55"));
    // Column 17 is 13 + 4, the Tr column of agency 3's group, rewritten from the refresh answer.
    EXPECT_EQ(console.vsData()->text(1, 17), QStringLiteral("2"));
    EXPECT_EQ(ui::FormRegistry::find<frmMov_AgenciasResurtidoTR>(), nullptr);
}

// In three failure modes a box is shown and only the add statement is sent, with no refresh. The
// assistant stays on step 3 with its lot and quantity, so every case can reuse the same assistant.
// A refusal is shown as an Information box titled ERROR.
TEST_F(AssistantTest, RefusalMissingAnswerOrFailureIsShownAndTheStepStays)
{
    const struct {
        const char *name;
        void (*script)(FakeServer &);
        const char *text;
        const char *title;
    } cases[] = {
        {"refused",
         [](FakeServer &s) {
             s.on(QStringLiteral("vekSetTraslados")).rows({"ERROR", "ERRDESC"}, {{1, "Traslado ya despachado"}});
         },
         "Traslado ya despachado", "ERROR"},
        // The add promises its ERROR row: without it nothing says the line is on the transfer.
        {"no answer row",
         [](FakeServer &s) {
             s.on(QStringLiteral("vekSetTraslados")).rows({"ERROR", "ERRDESC"});
         },
         "El servidor no devolvió la respuesta de la operación: no se sabe si se realizó.", nullptr},
        {"failing statement",
         [](FakeServer &s) { s.on(QStringLiteral("vekSetTraslados")).fails(QStringLiteral("Traslado bloqueado")); },
         "Traslado bloqueado", nullptr},
    };
    auto &console = openConsole();
    load(console, {{55, 3, 1, 0, 1}});
    auto &tr = toStep3(console);
    type(tr.Cantidad(), QStringLiteral("3"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case scripts the add answer anew, so the previous case's answer is no longer met.
        c.script(server);
        const size_t before = server.statements().size();
        button(tr, "cFinalizar")->click();
        processEvents();
        const Box box = dialogs.takeOne();
        // Only containment is checked, since a failure text may be surrounded by more words.
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.text))) << box.text.toStdString();
        if (c.title) {
            EXPECT_EQ(box.title, QLatin1String(c.title));
            EXPECT_EQ(box.icon, ui::Icon::Information);
        }
        EXPECT_EQ(server.textsSince(before).size(), 1) << "no refresh of the console row";
        EXPECT_EQ(ui::FormRegistry::find<frmMov_AgenciasResurtidoTR>(), &tr);
        EXPECT_EQ(tr.SSTab1()->currentIndex(), 2);
        EXPECT_EQ(tr.lvLotes()->count(), 1);
        EXPECT_EQ(tr.Cantidad()->text(), QStringLiteral("3"));
    }
}

// A double-click while the assistant is open reuses the same form and resets it to step 1. It
// clears the transfers, the lots and the quantity, and takes the new cell's presentation 42 and
// origin 0 from the centre column 9.
TEST_F(AssistantTest, NewHandOverStartsAgainAtStepOne)
{
    auto &console = openConsole();
    load(console, {{55, 3, 1, 0, 1}, {42, 3, 1, 0, 1}});
    auto &tr = toStep3(console);
    type(tr.Cantidad(), QStringLiteral("3"));
    auto &again = doubleClick(console, 2, 9);
    EXPECT_EQ(&again, &tr);
    EXPECT_EQ(tr.SSTab1()->currentIndex(), 0);
    EXPECT_TRUE(tr.SSTab1()->isTabEnabled(0));
    EXPECT_FALSE(tr.SSTab1()->isTabEnabled(2));
    EXPECT_EQ(tr.lvTraslados()->count(), 0);
    EXPECT_EQ(tr.lvLotes()->count(), 0);
    EXPECT_EQ(tr.Cantidad()->text(), QString());
    EXPECT_EQ(child<QLabel>(tr, "IdPresentacion")->text(), QStringLiteral("42"));
    EXPECT_EQ(child<QLabel>(tr, "IdAgenciaO")->text(), QStringLiteral("0"));
}

} // namespace
