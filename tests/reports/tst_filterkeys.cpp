// Every report filter opens where the user types: a code typed at once lands
// in its first box, and Tab walks the boxes before the buttons, "Salida" last.
// A date refused on being left is typed over.
#include <QLineEdit>
#include <QPointer>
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
// box closed and the keys were put back. A click on "Generar" is refused the
// same way, once, and generates nothing.
TEST_F(FilterKeysTest, ARefusedDateIsReplacedByTheNextKeysWhenTheWindowIsBack)
{
    struct Case {
        const char *option;
        const char *window;
        const char *box;
        const char *message;
        const char *clicked; // left by Tab where null
    };
    const Case cases[] = {
        {"IR11", "frmRep_VentaDiaria", "fInicial", "Ingrese una fecha valida", nullptr},
        {"IR11", "frmRep_VentaDiaria", "fFinal", "Ingrese una fecha valida", nullptr},
        {"IR11", "frmRep_VentaDiaria", "fFinal", "Ingrese una fecha valida", "cGenerar"},
        {"IR10", "frmRep_Amigo", "FechaInicial", "Fecha Invalida", nullptr},
        {"IR10", "frmRep_Amigo", "FechaFinal", "Fecha Invalida", nullptr},
    };
    MainMenu menu(server);
    for (const bool boxTakesTheWindow : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(boxTakesTheWindow ? "the box takes the window" : "the window stays active");
            SCOPED_TRACE(c.clicked ? c.clicked : "Tab");
            SCOPED_TRACE(c.box);
            menu.choose(QLatin1String(c.option));
            ui::Form *w = FindOpenWindow(QLatin1String(c.window));
            ASSERT_NE(w, nullptr);
            auto *box = child<QLineEdit>(*w, c.box);
            ui::activate(box);
            processEvents();
            box->setText(QStringLiteral("1"));
            const size_t sent = server.statements().size();

            expectRefusedDateTypedOver(dialogs, box, QLatin1String(c.message), boxTakesTheWindow,
                                       c.clicked ? child<QWidget>(*w, c.clicked) : nullptr);
            EXPECT_EQ(server.statements().size(), sent);

            child<QPushButton>(*w, "cSalida")->click();
            processEvents();
            ASSERT_TRUE(menu.window().isVisible());
        }
}

// IR10's "Salida" leaves it whatever its date holds: a click on it, or Esc,
// which walks back from the first date onto "Salida". IR11 lets no other
// control be used until its date is good, "Salida" among them, and Esc is
// refused the same: only the window's close box leaves it. A good date leaves
// by "Salida" as ever.
TEST_F(FilterKeysTest, TheWayOutLeavesAFilterWhoseDateIsRefused)
{
    enum class Way { ClickSalida, Esc, CloseBox };
    struct Case {
        const char *option;
        const char *window;
        const char *box;
        const char *message; // the date is good where null
        Way way;
        bool leaves;
    };
    const Case cases[] = {
        {"IR11", "frmRep_VentaDiaria", "fInicial", "Ingrese una fecha valida", Way::ClickSalida, false},
        {"IR11", "frmRep_VentaDiaria", "fFinal", "Ingrese una fecha valida", Way::ClickSalida, false},
        {"IR11", "frmRep_VentaDiaria", "fInicial", "Ingrese una fecha valida", Way::Esc, false},
        {"IR11", "frmRep_VentaDiaria", "fFinal", "Ingrese una fecha valida", Way::Esc, false},
        {"IR11", "frmRep_VentaDiaria", "fFinal", "Ingrese una fecha valida", Way::CloseBox, true},
        {"IR11", "frmRep_VentaDiaria", "fFinal", nullptr, Way::ClickSalida, true},
        {"IR10", "frmRep_Amigo", "FechaInicial", "Fecha Invalida", Way::ClickSalida, true},
        {"IR10", "frmRep_Amigo", "FechaInicial", "Fecha Invalida", Way::Esc, true},
    };
    MainMenu menu(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way == Way::Esc ? "Esc" : c.way == Way::CloseBox ? "close box" : "Salida");
        SCOPED_TRACE(c.message ? "refused" : "good");
        SCOPED_TRACE(c.box);
        menu.choose(QLatin1String(c.option));
        QPointer<ui::Form> w = FindOpenWindow(QLatin1String(c.window));
        ASSERT_FALSE(w.isNull());
        auto *box = child<QLineEdit>(*w, c.box);
        auto *salida = child<QPushButton>(*w, "cSalida");
        ui::activate(box);
        processEvents();
        if (c.message) {
            box->setText(QStringLiteral("1"));
            pressKey(Qt::Key_Tab);
            EXPECT_EQ(dialogs.takeOne().text, QLatin1String(c.message));
            ASSERT_EQ(keyboard(), box);
        }
        const size_t boxes = dialogs.shown().size();

        if (c.way == Way::ClickSalida) {
            mouseClickOn(salida);
        } else if (c.way == Way::CloseBox) {
            w->close();
            processEvents();
        } else {
            pressKey(Qt::Key_Escape);
            if (c.leaves) {
                EXPECT_EQ(keyboard(), salida);
                pressKey(Qt::Key_Space);
            }
        }
        if (c.leaves) {
            EXPECT_EQ(dialogs.shown().size(), boxes) << "no box on the way out";
            EXPECT_TRUE(w.isNull() || !w->isVisible());
            EXPECT_TRUE(menu.window().isVisible());
        } else {
            EXPECT_EQ(dialogs.takeOne().text, QLatin1String(c.message));
            EXPECT_EQ(keyboard(), box);
        }
        if (w && w->isVisible()) {
            salida->click();
            processEvents();
        }
        ASSERT_TRUE(menu.window().isVisible());
    }
}

} // namespace
