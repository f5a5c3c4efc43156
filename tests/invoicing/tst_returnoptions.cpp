// The ways into the returns from the main window: the list at each of its
// three stages, the request reached from the request stage, the return entry
// and the returns toolbar; each gives the main window back when it closes.
#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "invoicing/Register.h"
#include "invoicing/frmCon_FacturasCliente.h"
#include "invoicing/returns/frmMov_DevolucionesEnc.h"
#include "invoicing/returns/frmMov_DevolucionesNew.h"
#include "platform/ui/Grid.h"
#include "shell/Windows.h"
#include "shell/frmMenu.h"
#include "support/MainMenu.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Each test signs in as "ana" with the invoicing windows registered. vekGetDevoluciones answers
// options 01, 08 and 09 with one return row each, and option 03 answers one return reason.
class ReturnOptionsTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the sign-in and the server answers below build on it.
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        RegisterInvoicingWindows();
        // The Estado column of each row repeats the option that was asked for. The row answering
        // "08" carries "08", so the grid shows which of the three list queries filled it.
        for (const char *option : {"01", "08", "09"})
            server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", option}})
                .rows({"IdDevolucion", "Fecha", "TNombre", "IdFactura", "FechaFactura", "IdMoneda", "Valor", "Impuesto",
                       "Total", "Estado", "Observaciones"},
                      {{31, QDate(2025, 6, 2), "TIENDA O'NEIL", "A-1200", QDate(2025, 5, 28), "GTQ", 1250.5, 150.06,
                        1400.56, QLatin1String(option), ""}});
        server.on(QStringLiteral("vekGetDevoluciones"), {{"Opcion", "03"}})
            .rows({"IdMotivoDevolucion", "Motivo"}, {{1, "PRODUCTO DAÑADO"}});
    }
};

// The three codes open the same list window in different stages. Each case closes the list before
// the next one starts, so every case begins from the main window.
TEST_F(ReturnOptionsTest, EachStageHasItsOptionAndTheListGivesTheMainWindowBack)
{
    // For example, IM14 must open frmMov_DevolucionesEnc tagged "AUI", with the inventory caption,
    // and read option 08.
    struct Case {
        const char *code;
        const char *stage;
        const char *caption;
        const char *listOption;
    } const cases[] = {
        {"IM16", "SOL", "Solicitud de Devoluciones", "01"},
        {"IM14", "AUI", "Autorizacion de Devoluciones (Inventario)", "08"},
        {"IM17", "AUC", "Autorizacion de Devoluciones (Finanzas)", "09"},
    };
    MainMenu menu(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // If choosing the code opens no frmMov_DevolucionesEnc, ASSERT_NE ends the test here
        // rather than dereferencing null.
        ui::Form *list = menu.expectOpens(QLatin1String(c.code), QStringLiteral("frmMov_DevolucionesEnc"), dialogs);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->tag(), QLatin1String(c.stage));
        EXPECT_EQ(list->caption(), QLatin1String(c.caption));
        // The list query names both this stage's option and the signed-in user.
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetDevoluciones @Opcion='") +
                                          QLatin1String(c.listOption) + QStringLiteral("', @IdUsuario='ana'"));
        // Only the Estado value of the one answered row equals the option, so this cell matching
        // proves the grid holds this stage's answer.
        EXPECT_EQ(static_cast<frmMov_DevolucionesEnc *>(list)->vsData()->text(1, 10), QLatin1String(c.listOption));
        shot(*list);

        // Action "S" closes the list. processEvents lets the queued close and the return to the
        // main window run before the checks.
        child<QAction>(*list, "S")->trigger();
        processEvents();
        EXPECT_EQ(ui::FormRegistry::find<frmMov_DevolucionesEnc>(), nullptr);
        EXPECT_TRUE(menu.window().isVisible()) << "closing the list shows the main window";
    }
}

// From the request stage only: action "N" opens a new return request and disables the list behind
// it.
TEST_F(ReturnOptionsTest, TheRequestStageReachesANewReturnRequest)
{
    MainMenu menu(server);
    menu.choose(QStringLiteral("IM16"));
    auto *list = ui::FormRegistry::find<frmMov_DevolucionesEnc>();
    ASSERT_NE(list, nullptr);
    child<QAction>(*list, "N")->trigger();
    processEvents();
    auto *request = ui::FormRegistry::find<frmMov_DevolucionesNew>();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->isVisible());
    EXPECT_EQ(request->caption(), QStringLiteral("Nueva Devolución"));
    EXPECT_FALSE(list->isEnabled());

    // Leaving the request with btRegresar creates nothing and enables the list again. The main
    // window stays hidden because the list is still open.
    child<QPushButton>(*request, "btRegresar")->click();
    processEvents();
    EXPECT_TRUE(list->isEnabled()) << "nothing created: the list is given back";
    EXPECT_FALSE(menu.window().isVisible());
}

// The return entry (IM18) and the returns toolbar (IM19) are opened by their codes and closed with
// the window's close box. The main window must be visible after each.
TEST_F(ReturnOptionsTest, TheReturnEntryAndTheReturnsToolbarOpenFromTheirOptionsAndGiveTheMainWindowBack)
{
    struct Case {
        const char *code;
        const char *window;
        const char *caption;
    } const cases[] = {
        {"IM18", "frmMov_Devoluciones", "Ingreso de Devoluciones"},
        {"IM19", "frmMov_DevolucionesCon", "Devoluciones"},
    };
    MainMenu menu(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ui::Form *window = menu.expectOpens(QLatin1String(c.code), QLatin1String(c.window), dialogs);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->caption(), QLatin1String(c.caption));
        shot(*window);

        // The close box is used here, not a button, so the path through the window's close
        // handling is the one tested.
        clickCloseBox(*window);
        processEvents();
        EXPECT_EQ(FindOpenWindow(QLatin1String(c.window)), nullptr);
        EXPECT_TRUE(menu.window().isVisible()) << "closing it shows the main window";
    }
}

// The toolbar's Salida action is clicked through the widget the toolbar shows for it, as a user's
// mouse click would reach it.
TEST_F(ReturnOptionsTest, SalidaClosesTheReturnsToolbarAndGivesTheMainWindowBack)
{
    MainMenu menu(server);
    ui::Form *toolbar = menu.expectOpens(QStringLiteral("IM19"), QStringLiteral("frmMov_DevolucionesCon"), dialogs);
    ASSERT_NE(toolbar, nullptr);
    auto *bar = child<QToolBar>(*toolbar, "Toolbar1");
    QAction *salida = child<QAction>(*toolbar, "S");
    EXPECT_EQ(salida->text(), QStringLiteral("Salida"));
    // widgetForAction returns the button QToolBar made for the action, so the click goes through
    // the toolbar's own button.
    QTest::mouseClick(bar->widgetForAction(salida), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_DevolucionesCon")), nullptr);
    EXPECT_TRUE(menu.window().isVisible());
    EXPECT_TRUE(menu.window().isEnabled());
    // The main window must come back visible, enabled and as the last active form, not merely
    // shown.
    EXPECT_EQ(ui::lastActiveForm(), &menu.window());
}

} // namespace
