// The pending entries and deliveries are opened by options IM20 and IM21 of
// the main window, list the user's warehouses and give the main window back
// when "Salida" closes them.
#include <QComboBox>
#include <QPushButton>

#include "movements/Register.h"
#include "shell/Windows.h"
#include "shell/frmMenu.h"
#include "support/MainMenu.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class PendingOptionsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        RegisterMovementWindows();
        // The stubbed server answers vekGetBodegas with OPCION P with one warehouse row, 01
        // CENTRAL, which each window's combo must then show as "01    - CENTRAL".
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "P"}}).rows({"IDBODEGA", "NOMBRE"}, {{"01", "CENTRAL"}});
    }
};

TEST_F(PendingOptionsTest, EachPendingListOpensFromItsOptionAndSalidaGivesTheMainWindowBack)
{
    struct Case {
        const char *code;
        const char *window;
        const char *caption;
    } const cases[] = {
        {"IM20", "frmMov_PdtEntradas", "Entradas Pendientes"},
        {"IM21", "frmMov_PdtEntregas", "Entregas Pendientes"},
    };
    MainMenu menu(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // expectOpens picks the option by its code and gives back the form it opened, or null; the
        // next assert stops the test there.
        ui::Form *w = menu.expectOpens(QLatin1String(c.code), QLatin1String(c.window), dialogs);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), QLatin1String(c.caption));
        // The query must carry the user that SetUp signed in, "ana".
        EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetBodegas @OPCION='P', @IDUSUARIO='ana'"));
        EXPECT_EQ(child<QComboBox>(*w, "cbBodegas")->itemText(0), QStringLiteral("01    - CENTRAL"));
        shot(*w);

        // Events are processed after the click so the close has run before the checks that the
        // window is gone and the menu is visible again.
        child<QPushButton>(*w, "cSalida")->click();
        processEvents();
        EXPECT_EQ(FindOpenWindow(QLatin1String(c.window)), nullptr);
        EXPECT_TRUE(menu.window().isVisible());
    }
}

} // namespace
