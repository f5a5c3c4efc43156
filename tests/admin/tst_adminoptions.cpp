// The administration tools that the main window opens by their option codes:
// the presentation generator and the mapping of previous-system codes. Each
// hides the main window while it is open and shows it again when it closes.
#include "admin/Register.h"
#include "admin/frmAdm_Generador.h"
#include "admin/frmAdm_Union.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/frmMenu.h"
#include "support/MainMenu.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class AdminOptionsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U01"));
        RegisterAdminWindows();
        server.on(QStringLiteral("vekUniones"), {{"OPCION", "A"}})
            .rows({"CODIGO", "DESCRIPCION", "CANTIDAD", "TOTAL"}, {{"A-1", "JABON", 3, 12.5}});
    }
};

TEST_F(AdminOptionsTest, EachToolOpensFromItsOptionAndGivesTheMainWindowBack)
{
    struct Case {
        const char *code;
        const char *window;
        const char *caption;
        const char *firstStatement; // what the window reads on opening, if anything
    } const cases[] = {
        {"IA4", "frmAdm_Generador", "Generador de Presentaciones", nullptr},
        {"IA6", "frmAdm_Union", "Union de Codigos Sistema Anterior", "Exec vekUniones @OPCION='A'"},
    };
    MainMenu menu(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ui::Form *window = menu.expectOpens(QLatin1String(c.code), QLatin1String(c.window), dialogs);
        ASSERT_NE(window, nullptr);
        const size_t opened = server.statements().size();
        EXPECT_EQ(window->caption(), QLatin1String(c.caption));
        if (c.firstStatement)
            EXPECT_EQ(server.last().text, QLatin1String(c.firstStatement));
        else
            EXPECT_EQ(server.last().procedure, QStringLiteral("vekRepRestringido")) << "the tool reads nothing yet";
        shot(*window);

        clickCloseBox(*window);
        processEvents();
        EXPECT_EQ(FindOpenWindow(QLatin1String(c.window)), nullptr);
        EXPECT_TRUE(menu.window().isVisible()) << "closing the tool shows the main window";
        EXPECT_EQ(server.statements().size(), opened) << "closing sends nothing";
    }
}

} // namespace
