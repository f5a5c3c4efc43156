// The older item query is opened by option IN5 of the main window and shows
// the main window again when it closes.
#include <QLineEdit>
#include <QTest>

#include "queries/Register.h"
#include "queries/frmCon_ArtCon.h"
#include "shell/frmMenu.h"
#include "support/MainMenu.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class QueryOptionsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        RegisterQueryWindows();
    }
};

TEST_F(QueryOptionsTest, OptionIN5OpensTheOlderItemQueryAndEscGivesTheMainWindowBack)
{
    MainMenu menu(server);
    ui::Form *w = menu.expectOpens(QStringLiteral("IN5"), QStringLiteral("frmCon_ArtCon"), dialogs);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), QStringLiteral("Consulta de Productos (Precios y Existencias)"));
    EXPECT_EQ(server.last().procedure, QStringLiteral("vekRepRestringido")) << "the query reads nothing on opening";
    shot(*w);

    auto *box = child<QLineEdit>(*w, "Articulo");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmCon_ArtCon>(), nullptr);
    EXPECT_TRUE(menu.window().isVisible());
}

} // namespace
