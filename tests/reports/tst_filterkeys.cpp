// Every report filter opens where the user types: a code typed at once lands
// in its first box, and Tab walks the boxes before the buttons, "Salida" last.
// A date refused on being left is typed over.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "reports/Register.h"
#include "shell/Windows.h"
#include "shell/frmMenu.h"
#include "support/MainMenu.h"

#include "ReportFixture.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class FilterKeysTest : public ReportFilterTest {
protected:
    void SetUp() override
    {
        ReportFilterTest::SetUp();
        RegisterReportWindows();
        // What the kardex boxes look up on being left.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "C2"}}).rows({"DESCRIPCION"});
        server.on(QStringLiteral("vekGetBodegas"), {{"OPCION", "C"}}).rows({"NOMBRE"});
        server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "L"}}).rows({"IDLOTE"});
    }
};

// The named control that has the keys: the box itself, or the date box whose
// inner text box has them.
QString keysIn()
{
    QWidget *w = keyboard();
    while (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
        w = w->parentWidget();
    return w->objectName();
}

TEST_F(FilterKeysTest, AFilterOpensInItsFirstBoxAndTabReachesTheButtonsLast)
{
    struct Case {
        const char *option;
        const char *window;
        const char *first;
    };
    const Case cases[] = {
        {"IR0", "frmRep_Existencias", "IDArticulo"},
        {"IR2", "frmRep_Kardex", "IDArticulo"},
        {"IR13", "frmRep_KardexR", "IDArticulo"},
    };
    MainMenu menu(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        menu.choose(QLatin1String(c.option));
        ui::Form *w = FindOpenWindow(QLatin1String(c.window));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(keysIn(), QLatin1String(c.first));
        typeOnKeyboard(QStringLiteral("A-10"));
        EXPECT_EQ(child<QLineEdit>(*w, c.first)->text(), QStringLiteral("A-10"));

        // Once round the tab order, from the first box back to it.
        QStringList walked;
        do {
            walked << keysIn();
            pressKey(Qt::Key_Tab);
        } while (keysIn() != QLatin1String(c.first) && walked.size() < 30);
        EXPECT_EQ(walked.last(), QStringLiteral("cSalida")) << walked.join(QLatin1Char(' ')).toStdString();
        qsizetype firstButton = walked.size();
        for (qsizetype i = 0; i < walked.size(); ++i)
            if (qobject_cast<QPushButton *>(w->findChild<QWidget *>(walked[i]))) {
                firstButton = i;
                break;
            }
        for (qsizetype i = firstButton; i < walked.size(); ++i)
            EXPECT_TRUE(qobject_cast<QPushButton *>(w->findChild<QWidget *>(walked[i])))
                << walked[i].toStdString() << " after the buttons";
        EXPECT_TRUE(w->isVisible());

        child<QPushButton>(*w, "cSalida")->click();
        processEvents();
        ASSERT_TRUE(menu.window().isVisible());
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// A date the filter refuses on being left keeps the keys with its text
// selected, so that the next keys replace it: with the window active all
// along, and when the desktop gives the window back only after the refusal's
// box closed and the keys were put back.
TEST_F(FilterKeysTest, ARefusedDateIsReplacedByTheNextKeysWhenTheWindowIsBack)
{
    struct Case {
        const char *option;
        const char *window;
        const char *box;
        const char *message;
    };
    const Case cases[] = {
        {"IR11", "frmRep_VentaDiaria", "fInicial", "Ingrese una fecha valida"},
        {"IR11", "frmRep_VentaDiaria", "fFinal", "Ingrese una fecha valida"},
        {"IR10", "frmRep_Amigo", "FechaInicial", "Fecha Invalida"},
        {"IR10", "frmRep_Amigo", "FechaFinal", "Fecha Invalida"},
    };
    MainMenu menu(server);
    for (const bool boxTakesTheWindow : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(boxTakesTheWindow ? "the box takes the window" : "the window stays active");
            SCOPED_TRACE(c.box);
            menu.choose(QLatin1String(c.option));
            ui::Form *w = FindOpenWindow(QLatin1String(c.window));
            ASSERT_NE(w, nullptr);
            auto *box = child<QLineEdit>(*w, c.box);
            ui::activate(box);
            processEvents();
            box->setText(QStringLiteral("1"));

            expectRefusedDateTypedOver(dialogs, box, QLatin1String(c.message), boxTakesTheWindow);

            child<QPushButton>(*w, "cSalida")->click();
            processEvents();
            ASSERT_TRUE(menu.window().isVisible());
        }
}

} // namespace
