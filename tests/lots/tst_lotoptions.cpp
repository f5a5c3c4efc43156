// The lot correction drill-down is opened by option IN6 of the main window
// and shows the main window again when it closes.
#include <QLineEdit>
#include <QTest>

#include "lots/Register.h"
#include "lots/frmMov_CorreccionLotes.h"
#include "shell/frmMenu.h"
#include "support/MainMenu.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class LotOptionsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        RegisterLotWindows();
    }
};

TEST_F(LotOptionsTest, OptionIN6OpensTheLotCorrectionAndEscGivesTheMainWindowBack)
{
    MainMenu menu(server);
    ui::Form *w = menu.expectOpens(QStringLiteral("IN6"), QStringLiteral("frmMov_CorreccionLotes"), dialogs);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Correccion de Lotes"));
    shot(*w);

    auto *box = child<QLineEdit>(*w, "Consulta");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmMov_CorreccionLotes>(), nullptr);
    EXPECT_TRUE(menu.window().isVisible());
}

} // namespace
