// Sales returns: the list of one stage with its toolbar, and the request
// header in its new and modify cases.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "invoicing/returns/frmMov_DevolucionesEnc.h"
#include "invoicing/returns/frmMov_DevolucionesNew.h"
#include "lookups/zConsultas2.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Session.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The lines window as the list and the request hand over to it: the return
// id in its Tag, the stage in its label Opcion.
class LinesStandIn final : public ui::Form {
public:
    LinesStandIn()
    {
        // FindOpenWindow looks windows up by object name, so this must be the same name the lines
        // window is registered under in the fixture.
        setObjectName(QStringLiteral("frmMov_DevolucionesDet"));
        // The layout is parented to the form, and the label named Opcion is the one tests read
        // with child<QLabel> to learn which stage the opener handed over.
        auto *layout = new QVBoxLayout(this);
        ui::addNamed<QLabel>(layout, "Opcion");
    }
};

const std::map<QString, QString> kListOption{{"Opcion", "01"}};

// Each test in this fixture starts signed in, with answers scripted for the three stage lists, the
// reasons and the invoice check. Opening the window named frmMov_DevolucionesDet yields a
// LinesStandIn, so tests can inspect what was handed to it.
class DevolucionesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // This user id becomes the quoted @IdUsuario value that every list read and invoice check
        // is expected to carry.
        signIn(QStringLiteral("ana"));
        // Options 01, 08 and 09 are the list reads of the SOL, AUI and AUC stages, as the first
        // test's cases pair them. Each stage gets the same two returns, ids 31 and 32, so grid row
        // 2 always holds id 32 whatever stage is open.
        for (const char *option : {"01", "08", "09"})
            server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", option}})
                .rows({"IdDevolucion", "Fecha", "TNombre", "IdFactura", "FechaFactura", "IdMoneda", "Valor", "Impuesto",
                       "Total", "Estado", "Observaciones"},
                      {{31, QDate(2025, 6, 2), "TIENDA O'NEIL", "A-1200", QDate(2025, 5, 28), "GTQ", 1250.5, 150.06,
                        1400.56, "SOL", "CAJA DAÑADA"},
                       {32, QDate(2025, 6, 3), "FERRETERIA SUR", "A-1201", QDate(2025, 5, 30), "USD", 80, 9.6, 89.6,
                        "SOL", ""}});
        // Option 03 fills the reason combo of the request window in row order. Index 0 is reason 1
        // and index 1 is reason 2, which is why chooseMotivo(w, 1) later sends
        // @IdMotivoDevolucion=2.
        server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "03"}})
            .rows({"IdMotivoDevolucion", "Motivo"}, {{1, "PRODUCTO DAÑADO"}, {2, "ERROR DE DESPACHO"}});
        // Option 04 is the invoice check. This default answer has an empty Error, which accepts
        // the invoice, plus the customer name. Tests that need a refusal script answers for
        // particular Numero values on top of it.
        server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "04"}})
            .row({"Error", "tNombre"}, {"", "TIENDA O'NEIL"});
    }

    // The stage code goes in the Tag before showForm. The caption, the list option sent and the
    // visible buttons all follow from it, as the first test checks case by case.
    frmMov_DevolucionesEnc &openList(const char *stage)
    {
        auto &w = ui::form<frmMov_DevolucionesEnc>();
        w.setTag(QLatin1String(stage));
        w.showForm();
        return w;
    }
    // Toolbar buttons are QActions named by one letter. Triggering the action runs what it is
    // connected to without a mouse click or a visible toolbar.
    static void press(QWidget &w, const char *key) { child<QAction>(w, key)->trigger(); }
    // Counts every vekGetDevoluciones call of any option, including reason and invoice reads, so
    // it is only meaningful as a difference taken around one step.
    int listReads() const { return int(server.calls(QStringLiteral("vekGetDevoluciones")).size()); }

    // Binds the lines window's name to LinesStandIn, so when the list or the request window opens
    // the lines of a return, a test can read the id from its Tag and the stage from its Opcion
    // label.
    WindowStandIn lines = WindowStandIn::of<LinesStandIn>(QStringLiteral("frmMov_DevolucionesDet"));
};

TEST_F(DevolucionesTest, EachStageHasItsCaptionStatementAndButtons)
{
    struct Case {
        const char *stage;
        const char *caption;
        const char *option;
        const char *visible;
    } const cases[] = {
        {"SOL", "Solicitud de Devoluciones", "01", "NMEPIS"},
        {"AUI", "Autorizacion de Devoluciones (Inventario)", "08", "ARS"},
        {"AUC", "Autorizacion de Devoluciones (Finanzas)", "09", "ARS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stage);
        auto &w = openList(c.stage);
        EXPECT_EQ(w.windowTitle(), QLatin1String(c.caption));
        // The list read quotes both the option and the user. The SOL stage, for example, sends
        // option 01.
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDevoluciones @Opcion='") + QLatin1String(c.option) +
                                          QStringLiteral("', @IdUsuario='ana'"));
        // Each of the eight letters is checked both ways: the action is visible exactly when its
        // letter appears in the case's string, and hidden otherwise.
        for (const char *key : {"N", "M", "E", "P", "A", "R", "I", "S"})
            EXPECT_EQ(child<QAction>(w, key)->isVisible(), QByteArray(c.visible).contains(*key)) << key;
        // Each case closes its list and lets pending events run before the next stage is opened.
        w.unload();
        processEvents();
    }
}

TEST_F(DevolucionesTest, TheListShowsTheRowsWithTheKeyHidden)
{
    auto &w = openList("SOL");
    // Column 1 holds the return id and is hidden. The eleven named columns run from 1 to 11, with
    // the header in row 0 and the first return in row 1. Column 0 is not among them, which is why
    // cols() is 12.
    ui::Grid &grid = *w.vsData();
    ASSERT_EQ(grid.dataRows(), 2);
    EXPECT_EQ(grid.cols(), 12);
    EXPECT_TRUE(grid.colHidden(1));
    const QStringList headers{"IdDevolucion", "Fecha",    "Cliente", "Factura", "Fecha Factura", "Moneda",
                              "Valor",        "Impuesto", "Total",   "Estado",  "Notas"};
    // Dates show as day, lower-case month abbreviation and year joined by dashes. Amounts get
    // thousands separators but no padded decimals: 1250.5 shows as 1,250.5 and 1400.56 as
    // 1,400.56.
    const QStringList first{"31",      "02-jun-2025", "TIENDA O'NEIL", "A-1200", "28-may-2025", "GTQ",
                            "1,250.5", "150.06",      "1,400.56",      "SOL",    "CAJA DAÑADA"};
    for (int c = 1; c <= 11; ++c) {
        EXPECT_EQ(grid.text(0, c), headers[c - 1]);
        EXPECT_EQ(grid.text(1, c), first[c - 1]) << c;
    }
    EXPECT_EQ(child<QAction>(w, "S")->toolTip(), QStringLiteral("Menu Principal"));
    EXPECT_EQ(child<QAction>(w, "A")->text(), QStringLiteral("Auotrizar"));
    processEvents();
    shot(w);
}

TEST_F(DevolucionesTest, WithoutADataRowTheActionsSendNothingButTheReload)
{
    // This later answer for option 01 has only the key column and no rows, and the list opened
    // next shows zero data rows.
    server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "01"}}).rows({"IdDevolucion"});
    auto &w = openList("SOL");
    ASSERT_EQ(w.vsData()->dataRows(), 0);
    const size_t before = server.statements().size();
    for (const char *key : {"M", "A", "R", "I"})
        press(w, key);
    EXPECT_TRUE(server.textsSince(before).isEmpty());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_DevolucionesDet")), nullptr);
    // P and E still reach the server, but each only as a reload of the SOL list; no
    // vekSetDevoluciones statement goes out.
    press(w, "P");
    press(w, "E");
    EXPECT_EQ(server.textsSince(before),
              QStringList(2, QStringLiteral("Exec vekGetDevoluciones @Opcion='01', @IdUsuario='ana'")));
    EXPECT_TRUE(dialogs.shown().empty());
}

// P sends option 10 and E sends option 09, each for the selected return. Each is tried with a
// refusal text, with an empty Error meaning success, and with an answer carrying the Error column
// but no row.
TEST_F(DevolucionesTest, SendingAndDeletingShowTheRefusalOrReload)
{
    struct Case {
        const char *key;
        const char *option;
        const char *error; // nullptr: an answer without its row
    } const cases[] = {{"P", "10", "LA DEVOLUCION NO TIENE LINEAS"},
                       {"P", "10", ""},
                       {"P", "10", nullptr},
                       {"E", "09", "YA FUE SOLICITADA"},
                       {"E", "09", ""},
                       {"E", "09", nullptr}};
    auto &w = openList("SOL");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.error ? c.error : "no row"));
        // A null error scripts the Error column with no row at all. Otherwise one row carries the
        // text, which is empty for success.
        if (c.error)
            server.on(QStringLiteral("vekSetDevoluciones"), {{"Opcion", c.option}}).row({"Error"}, {c.error});
        else
            server.on(QStringLiteral("vekSetDevoluciones"), {{"Opcion", c.option}}).rows({"Error"});
        // A missing row is reported with a fixed message, because nothing tells whether the server
        // acted. An empty error gives an empty refusal, which means no message is expected.
        const QString refusal =
            c.error ? QString::fromUtf8(c.error)
                    : QStringLiteral("El servidor no devolvió la respuesta de la operación: no se sabe si se realizó.");
        // Row 2 is the second data row, return 32, which is the id the expected statement carries.
        w.vsData()->setRow(2);
        const size_t before = server.statements().size();
        const size_t shown = dialogs.shown().size();
        press(w, c.key);
        QStringList expected{QStringLiteral("Exec vekSetDevoluciones @Opcion='") + QLatin1String(c.option) +
                             QStringLiteral("', @IdDevolucion=32")};
        // A refusal shows exactly one box titled Error and sends nothing after the set statement.
        // Success shows no box and reloads the SOL list once.
        if (!refusal.isEmpty()) {
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.shown().back().text, refusal);
            EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Error"));
        } else {
            EXPECT_EQ(dialogs.shown().size(), shown);
            expected << QStringLiteral("Exec vekGetDevoluciones @Opcion='01', @IdUsuario='ana'");
        }
        EXPECT_EQ(server.textsSince(before), expected);
    }
}

// The selected id travels as text in the lines window's Tag and the stage in its Opcion label. M
// from SOL leaves the label empty, while A and R in AUI or AUC pass that stage code, for both
// approving and denying.
TEST_F(DevolucionesTest, TheLinesWindowOpensWithTheIdAndTheStageForApproval)
{
    struct Case {
        const char *stage;
        const char *key;
        const char *opcion;
    } const cases[] = {
        {"SOL", "M", ""}, {"AUI", "A", "AUI"}, {"AUI", "R", "AUI"}, {"AUC", "A", "AUC"}, {"AUC", "R", "AUC"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stage) + c.key);
        auto &w = openList(c.stage);
        w.vsData()->setRow(2);
        press(w, c.key);
        ui::Form *opened = FindOpenWindow(QStringLiteral("frmMov_DevolucionesDet"));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->tag(), QStringLiteral("32"));
        EXPECT_EQ(child<QLabel>(*opened, "Opcion")->text(), QLatin1String(c.opcion));
        // The list stays disabled while the lines window it opened is up.
        EXPECT_FALSE(w.isEnabled());
        // Both windows close before the next case opens the list at another stage.
        opened->unload();
        w.unload();
        processEvents();
    }
}

// Here the list is opened by name through Window, from a visible caller, with Hide on open and
// ShowAndFocus on close. The caller must vanish while the list is up and come back once S closes
// the list.
TEST_F(DevolucionesTest, TheMainWindowWaitsHiddenWhileTheInventoryStageIsOpen)
{
    // Registers the real list class under its own name so that Window can build it from the string
    // alone.
    const auto registered = WindowStandIn::of<frmMov_DevolucionesEnc>(QStringLiteral("frmMov_DevolucionesEnc"));
    LinesStandIn menu; // any window serves as the main one
    menu.show();
    ui::Form &list = Window(QStringLiteral("frmMov_DevolucionesEnc"));
    list.setTag(QStringLiteral("AUI"));
    list.showFrom(&menu, ui::CallerOnOpen::Hide, ui::CallerOnClose::ShowAndFocus);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Autorizacion de Devoluciones (Inventario)"));
    // Opened this way, the list is maximized.
    EXPECT_TRUE(list.isMaximized());
    press(list, "S");
    // The close takes effect only after events run. After that the caller is visible again and no
    // list window is registered as open.
    processEvents();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_DevolucionesEnc")), nullptr);
}

// Adds helpers for the request header window. It is opened through N on the SOL list, so that list
// is the window it returns to.
class DevolucionNewTest : public DevolucionesTest {
protected:
    // N on the SOL list opens the request window. When none appears, this throws rather than
    // dereferencing null, which fails the test that called it.
    frmMov_DevolucionesNew &openNew()
    {
        auto &list = openList("SOL");
        press(list, "N");
        auto *w = ui::FormRegistry::find<frmMov_DevolucionesNew>();
        if (!w)
            throw std::runtime_error("the request window did not open");
        return *w;
    }
    // btActualizar is the save button: one click runs the field checks, the invoice check and,
    // when all pass, the create or modify statement.
    static void grabar(frmMov_DevolucionesNew &w) { child<QPushButton>(w, "btActualizar")->click(); }
    // QComboBox emits activated only on user interaction, not on setCurrentIndex. It is emitted
    // here by hand so that anything connected to it runs as it would after a user's choice.
    static void chooseMotivo(frmMov_DevolucionesNew &w, int row)
    {
        w.IdMotivoDevolucion()->setCurrentIndex(row);
        emit w.IdMotivoDevolucion()->activated(row);
    }
};

// Save checks in a fixed order: series, then number, then the invoice on the server, then the
// reason. It stops at the first failure with a message, and this test never gets as far as a
// create statement.
TEST_F(DevolucionNewTest, GrabarChecksInOrderAndSendsNothingUntilAllIsThere)
{
    auto &w = openNew();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nueva Devolución"));
    // Opening the request reads the reasons once (option 03), and the combo gets both rows.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDevoluciones @Opcion='03'"));
    EXPECT_EQ(w.IdMotivoDevolucion()->count(), 2);
    // The list waits disabled while the request window is open.
    EXPECT_FALSE(ui::FormRegistry::find<frmMov_DevolucionesEnc>()->isEnabled());

    // For number 77 the invoice check refuses with a message but still returns the customer name
    // in the same row.
    server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "04"}, {"Numero", "77"}})
        .row({"Error", "tNombre"}, {"LA FACTURA YA FUE DEVUELTA", "TIENDA O'NEIL"});
    const size_t before = server.statements().size();
    grabar(w);
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Debe seleccionar una serie"));
    // The quote in the series shows escaping: it reaches the server doubled, as A''1, in every
    // check below.
    w.Serie()->setText(QStringLiteral("A'1"));
    grabar(w);
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Debe ingrear un numero de factura"));
    // The two empty-field checks run without any server call.
    EXPECT_TRUE(server.textsSince(before).isEmpty());

    // Number 77 reaches the server check. Its refusal text is shown and the invoice is left
    // invalid, while the customer name from that row is still filled in.
    w.Numero()->setText(QStringLiteral("77"));
    grabar(w);
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("LA FACTURA YA FUE DEVUELTA"));
    EXPECT_EQ(w.Cliente()->text(), QStringLiteral("TIENDA O'NEIL")) << "shown even when refused";
    EXPECT_FALSE(w.FacturaValida());

    // For 79 the answer has the columns but no row. Nothing is accepted, so FacturaValida stays
    // false.
    server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "04"}, {"Numero", "79"}}).rows({"Error", "tNombre"});
    w.Numero()->setText(QStringLiteral("79"));
    grabar(w);
    EXPECT_FALSE(w.FacturaValida()) << "an answer without its row accepts nothing";
    const size_t shownBefore = dialogs.shown().size();

    // Number 78 matches neither scripted number and gets the fixture's accepting answer. Only the
    // missing reason then stops save, with exactly one new message.
    w.Numero()->setText(QStringLiteral("78"));
    grabar(w);
    EXPECT_EQ(dialogs.shown().size(), shownBefore + 1);
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Debe seleccionar un motivo de devolucion"));
    EXPECT_TRUE(w.FacturaValida());
    // Each save with a number checks the invoice again: three checks, one per number, with the
    // number unquoted and the user id last.
    EXPECT_EQ(server.textsSince(before),
              QStringList({QStringLiteral("Exec vekGetDevoluciones @Opcion='04', @Serie='A''1', @Numero=77, "
                                          "@IdUsuario='ana'"),
                           QStringLiteral("Exec vekGetDevoluciones @Opcion='04', @Serie='A''1', @Numero=79, "
                                          "@IdUsuario='ana'"),
                           QStringLiteral("Exec vekGetDevoluciones @Opcion='04', @Serie='A''1', @Numero=78, "
                                          "@IdUsuario='ana'")}));
    // No create statement was sent, and the window stays open for corrections.
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetDevoluciones")).empty());
    EXPECT_TRUE(w.isVisible());
    shot(w);
}

TEST_F(DevolucionNewTest, ACreatedReturnGoesToItsLinesWithTheStockFlag)
{
    // A ticked Inventario box sends the flag S and an unticked one sends N. Every other field is
    // the same in both passes.
    for (const auto &[ticked, flag] : {std::pair{true, "S"}, std::pair{false, "N"}}) {
        SCOPED_TRACE(flag);
        // The create statement (option 04) answers the new id 145, which must end up in the lines
        // window's Tag.
        server.on(QStringLiteral("vekSetDevoluciones"), {{"Opcion", "04"}}).row({"IdDevolucion"}, {145});
        auto &w = openNew();
        w.Serie()->setText(QStringLiteral("A"));
        w.Numero()->setText(QStringLiteral("1200"));
        // Combo index 1 is the second reason, id 2, as the expected statement shows.
        chooseMotivo(w, 1);
        w.Inventario()->setChecked(ticked);
        w.Observaciones()->setPlainText(QStringLiteral("CAJA 'ROTA'"));
        grabar(w);
        processEvents();
        // The create statement carries, in order: series, number, user, notes with their quotes
        // doubled, reason id, and the stock flag.
        EXPECT_EQ(server.calls(QStringLiteral("vekSetDevoluciones")).back().text,
                  QStringLiteral("Exec vekSetDevoluciones @Opcion='04', @Serie='A', @Numero=1200, @IdUsuario='ana', "
                                 "@Observaciones='CAJA ''ROTA''', @IdMotivoDevolucion=2, @Inventario='") +
                      QLatin1String(flag) + QLatin1Char('\''));
        // After a create that returns an id, the request window is gone and the lines window of
        // the new return is open. The list stays disabled behind it.
        EXPECT_EQ(ui::FormRegistry::find<frmMov_DevolucionesNew>(), nullptr);
        ui::Form *opened = FindOpenWindow(QStringLiteral("frmMov_DevolucionesDet"));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->tag(), QStringLiteral("145"));
        auto *list = ui::FormRegistry::find<frmMov_DevolucionesEnc>();
        EXPECT_FALSE(list->isEnabled()) << "the list waits for the lines window";
        // Both windows close so the next pass opens the list and the request again from scratch.
        opened->unload();
        list->unload();
        processEvents();
    }
}

// A create counts as failed when the answer has no row, an empty id or a zero id, or carries an
// Error text, which is then shown instead of the fixed message. In every case the request stays
// open with its notes and Creada false, and no lines window opens.
TEST_F(DevolucionNewTest, ACreateWithoutAnIdKeepsTheWindow)
{
    struct Case {
        const char *name;
        QStringList columns;
        std::vector<QVariantList> rows;
        const char *message;
    } const cases[] = {
        {"no row", {"IdDevolucion"}, {}, "NO SE RECIBIO EL NUMERO DE LA DEVOLUCION"},
        {"empty id", {"IdDevolucion"}, {{""}}, "NO SE RECIBIO EL NUMERO DE LA DEVOLUCION"},
        {"zero id", {"IdDevolucion"}, {{0}}, "NO SE RECIBIO EL NUMERO DE LA DEVOLUCION"},
        {"refused", {"IdDevolucion", "Error"}, {{0, "FACTURA ANULADA"}}, "FACTURA ANULADA"},
    };
    auto &w = openNew();
    w.Serie()->setText(QStringLiteral("A"));
    w.Numero()->setText(QStringLiteral("1200"));
    // Index 0 selects reason 1. The fields are filled once, and the same window is saved four
    // times below.
    chooseMotivo(w, 0);
    w.Observaciones()->setPlainText(QStringLiteral("NOTAS"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case scripts a new create answer before the next save on the same window.
        server.on(QStringLiteral("vekSetDevoluciones"), {{"Opcion", "04"}}).rows(c.columns, c.rows);
        grabar(w);
        processEvents();
        EXPECT_EQ(dialogs.shown().back().text, QLatin1String(c.message));
        // ASSERT because the checks after it read w, which must still be the open request window.
        ASSERT_EQ(ui::FormRegistry::find<frmMov_DevolucionesNew>(), &w);
        EXPECT_FALSE(w.Creada());
        EXPECT_EQ(w.Observaciones()->toPlainText(), QStringLiteral("NOTAS"));
        EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_DevolucionesDet")), nullptr);
    }
}

// Leaving the number field runs the invoice check without any press of save.
TEST_F(DevolucionNewTest, LeavingTheNumberChecksTheInvoice)
{
    auto &w = openNew();
    server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "04"}})
        .row({"Error", "tNombre"}, {"FACTURA FUERA DE PLAZO", "FERRETERIA SUR"});
    w.Serie()->setText(QStringLiteral("B"));
    // The window must be active for focus changes and key clicks to reach the number field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ui::activate(w.Numero());
    // The field keeps only digits, so typing 9x1 leaves 91.
    type(w.Numero(), QStringLiteral("9x1"));
    EXPECT_EQ(w.Numero()->text(), QStringLiteral("91")) << "digits only";
    QTest::keyClick(w.Numero(), Qt::Key_Return); // Enter goes on to the reason
    processEvents();
    // Even after a refusal the focus moves on to the reason combo.
    EXPECT_TRUE(w.IdMotivoDevolucion()->hasFocus()) << "a refused invoice does not hold the focus";
    ASSERT_FALSE(dialogs.shown().empty());
    // The check sends the series B and the number 91 typed above.
    EXPECT_EQ(server.last().text,
              QStringLiteral("Exec vekGetDevoluciones @Opcion='04', @Serie='B', @Numero=91, @IdUsuario='ana'"));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("FACTURA FUERA DE PLAZO"));
    EXPECT_EQ(w.Cliente()->text(), QStringLiteral("FERRETERIA SUR"));
}

// A double click on the series opens the zConsultas2 lookup. gHand carries the lookup's parameters
// and the two widgets a pick fills: the series box and its name label. The request is disabled
// until the lookup closes.
TEST_F(DevolucionNewTest, TheSeriesComesFromTheLookupOfTheUsersSeries)
{
    auto &w = openNew();
    QTest::mouseDClick(w.Serie(), Qt::LeftButton);
    auto *lookup = ui::FormRegistry::find<zConsultas2>();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(gHand.gLookupKind, 13);
    EXPECT_EQ(gHand.gLookupMode, QStringLiteral("TL01"));
    EXPECT_EQ(gHand.gPickCodeBox, w.Serie());
    EXPECT_EQ(gHand.gPickLabel, w.SerieN());
    EXPECT_FALSE(w.isEnabled());
    lookup->unload();
    processEvents();
    EXPECT_TRUE(w.isEnabled());
}

// btRegresar closes the request without creating. The list comes back enabled, reads the SOL list
// again (option 01), and no lines window opens.
TEST_F(DevolucionNewTest, ClosingWithoutCreatingReloadsAndEnablesTheList)
{
    auto &w = openNew();
    auto *list = ui::FormRegistry::find<frmMov_DevolucionesEnc>();
    // reads is taken after opening, so a larger count afterwards can only come from the reload on
    // closing.
    const int reads = listReads();
    child<QPushButton>(w, "btRegresar")->click();
    processEvents();
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDevoluciones @Opcion='01', @IdUsuario='ana'"));
    EXPECT_GT(listReads(), reads);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_DevolucionesDet")), nullptr);
}

// Modify mode is selected by M in Parametro1 with the return id in the Tag, both set before
// showForm. Opening reads the saved header (option 07) and locks the series, the number and the
// stock flag.
TEST_F(DevolucionNewTest, ModifyingChangesOnlyReasonAndNotesAndClosesEvenWhenRefused)
{
    // The saved header names reason 2 and a stock flag of S, which must show as that reason
    // selected and the box ticked.
    server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "07"}})
        .row({"Serie", "SerieN", "Numero", "tNombre", "IdMotivoDevolucion", "Motivo", "Inventario", "Observaciones"},
             {"A", "SERIE A", 1200, "TIENDA O'NEIL", 2, "ERROR DE DESPACHO", "S", "CAJA DAÑADA"});
    // The modify statement (option 08) is refused, to show that the window closes anyway.
    server.on(QStringLiteral("vekSetDevoluciones"), {{"Opcion", "08"}}).row({"Error"}, {"YA FUE AUTORIZADA"});
    // A lines window opened and then disabled by hand; the request must enable it again when it
    // closes.
    ui::Form &lines = Window(QStringLiteral("frmMov_DevolucionesDet"));
    lines.showForm();
    lines.setEnabled(false);
    auto &w = ui::form<frmMov_DevolucionesNew>();
    w.Parametro1()->setText(QStringLiteral("M"));
    w.setTag(QStringLiteral("31"));
    w.showForm();
    ui::activate(&w);
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDevoluciones @Opcion='07', @IdDevolucion=31"));
    EXPECT_EQ(w.Serie()->text(), QStringLiteral("A"));
    EXPECT_EQ(w.SerieN()->text(), QStringLiteral("SERIE A"));
    EXPECT_EQ(w.Numero()->text(), QStringLiteral("1200"));
    EXPECT_EQ(w.Cliente()->text(), QStringLiteral("TIENDA O'NEIL"));
    EXPECT_EQ(w.IdMotivoDevolucion()->currentText(), QStringLiteral("ERROR DE DESPACHO"));
    EXPECT_TRUE(w.Inventario()->isChecked());
    for (QWidget *fixed : std::initializer_list<QWidget *>{w.Serie(), w.Numero(), w.Inventario()})
        EXPECT_FALSE(fixed->isEnabled()) << fixed->objectName().toStdString();
    shot(w, QStringLiteral("frmMov_DevolucionesNew-modify"));

    chooseMotivo(w, 0);
    w.Observaciones()->setPlainText(QStringLiteral("O'BRIEN"));
    grabar(w);
    processEvents();
    // Modify sends only the id, user, notes and reason. Series, number and stock flag are not part
    // of the statement, and index 0 sends reason 1.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekSetDevoluciones @Opcion='08', @IdDevolucion=31, "
                                                 "@IdUsuario='ana', @Observaciones='O''BRIEN', @IdMotivoDevolucion=1"));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("YA FUE AUTORIZADA"));
    // The refusal is shown, yet the request window closes and the lines window is enabled again.
    EXPECT_EQ(ui::FormRegistry::find<frmMov_DevolucionesNew>(), nullptr);
    EXPECT_TRUE(lines.isEnabled());
}

} // namespace
