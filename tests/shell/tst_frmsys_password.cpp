/*
 * Tests the password-change window frmSys_Password against the scripted server and recorded
 * dialogs that WindowTest provides. Each test signs in as "ana" and installs a hidden widget named
 * frmMenu as gHand.gCallerForm, the form the window gives control back to. The tests type into the
 * cAnterior, cActual and cActual2 boxes and press btActualizar or btRegresar, or close the window.
 * They then check which box was queued, which statements reached the server, whether the window is
 * still loaded and whether the caller is shown again. The leaving tests are parameterised over
 * gLogin.gResetPassword and the way out.
 */
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "shell/Session.h"
#include "shell/frmSys_Password.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

class PasswordTest : public WindowTest {
protected:
    // Runs the base setup first, then signs in as "ana", the value the IDUSUARIO parameter checks
    // expect, and only then installs the caller form.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        // The main window, as far as this window sees it.
        m_caller = new QWidget;
        m_caller->setObjectName(QStringLiteral("frmMenu"));
        // The caller starts hidden, so a later isVisible() proves that the password window showed
        // it again.
        m_caller->hide();
        gHand.gCallerForm = m_caller;
    }

    // Opens a fresh frmSys_Password through the fixture and returns a reference to it; the window
    // is reached by its object names.
    frmSys_Password &openPassword() { return open<frmSys_Password>(); }
    void type(frmSys_Password &w, const char *name, const QString &text)
    {
        // Sends real key events rather than calling setText, so the box's own input rules, such as
        // lower-casing, apply to the text.
        QTest::keyClicks(child<QLineEdit>(w, name), text);
    }

    // QPointer is used so the pointer reads null if the widget is deleted, rather than dangling.
    QPointer<QWidget> m_caller;
};

TEST_F(PasswordTest, RulesOfANewPassword)
{
    struct Case {
        const char *anterior;
        const char *actual;
        const char *actual2;
        const char *box;   // the box shown, or nullptr when the change is sent
        const char *clave; // as sent
        const char *nueva;
    };
    // Worked rows: actual "  vieja " against anterior "vieja" counts as the same password, so both
    // sides are compared trimmed. Actual2 " nueva  " matches "nueva" and is sent as "nueva", yet
    // anterior " vieja " is sent untrimmed. Typed "VieJa" arrives as "vieja". All-empty input
    // counts as the same password, while an empty new password after "vieja" is sent.
    constexpr Case cases[] = {
        {"", "", "", "La clave no puede ser la misma que la actual", nullptr, nullptr},
        {"vieja", "  vieja ", "vieja", "La clave no puede ser la misma que la actual", nullptr, nullptr},
        {" vieja ", "vieja", "vieja", "La clave no puede ser la misma que la actual", nullptr, nullptr},
        {"vieja", "nueva", "nuevo", "LA NUEVA CLAVE NO CONCUERDA", nullptr, nullptr},
        {"vieja", "nueva", "", "LA NUEVA CLAVE NO CONCUERDA", nullptr, nullptr},
        {"vieja", "nueva", " nueva  ", nullptr, "vieja", "nueva"},
        {" vieja ", " nueva", "nueva", nullptr, " vieja ", "nueva"},
        {"VieJa", "NUEVA1", "nueva1", nullptr, "vieja", "nueva1"}, // typed letters become small ones
        {"vieja", "", "", nullptr, "vieja", ""},
        {"o'brien", "d'arcy", "d'arcy", nullptr, "o'brien", "d'arcy"},
    };
    // ERROR = 1 is the answer the window treats as a completed change; the next test shows that 0
    // means a wrong current password.
    server.on(QStringLiteral("vekSetUsuarios")).row({"ERROR"}, {1});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.anterior + std::string(" / ") + c.actual + " / " + c.actual2);
        // The count before the click lets a rejected case check that nothing was sent.
        const size_t sent = server.statements().size();
        auto &w = openPassword();
        type(w, "cAnterior", QString::fromLatin1(c.anterior));
        type(w, "cActual", QString::fromLatin1(c.actual));
        type(w, "cActual2", QString::fromLatin1(c.actual2));
        child<QPushButton>(w, "btActualizar")->click();
        // Lets the window's queued work, such as unloading and showing the caller, run before the
        // checks.
        processEvents();
        if (c.box) {
            const Box box = dialogs.takeOne();
            EXPECT_EQ(box.text, QLatin1String(c.box));
            // The mismatch box carries the application title and no icon, while the same-password
            // box is titled "Error".
            if (box.text.startsWith(QLatin1String("LA NUEVA"))) {
                EXPECT_EQ(box.shownTitle(), QStringLiteral("QuorvantelaInventario"));
                EXPECT_EQ(box.icon, ui::Icon::None);
            } else {
                EXPECT_EQ(box.title, QStringLiteral("Error"));
            }
            EXPECT_EQ(server.statements().size(), sent);
            EXPECT_TRUE(ui::FormRegistry::isLoaded<frmSys_Password>());
            // A rejected case leaves the window loaded, so it is unloaded here and each case
            // starts from a freshly opened window.
            w.unload();
            processEvents();
            continue;
        }
        // A valid entry sends exactly one statement per click.
        ASSERT_EQ(server.statements().size(), sent + 1);
        const Statement &st = server.last();
        EXPECT_EQ(st.paramNames(), (QStringList{"IDUSUARIO", "CLAVE", "NUEVA", "OPCION"}));
        EXPECT_EQ(st.param(QStringLiteral("IDUSUARIO")), QStringLiteral("ana"));
        EXPECT_EQ(st.param(QStringLiteral("CLAVE")), QLatin1String(c.clave));
        EXPECT_EQ(st.param(QStringLiteral("NUEVA")), QLatin1String(c.nueva));
        EXPECT_EQ(st.param(QStringLiteral("OPCION")), QStringLiteral("02"));
        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmSys_Password>());
        EXPECT_TRUE(m_caller->isVisible()) << "the caller is given back";
    }
    // The first statement sent comes from the first accepted row ("vieja", "nueva", " nueva  "),
    // and its text has the parameters written inline.
    EXPECT_EQ(server.statements().front().text,
              QStringLiteral("Exec vekSetUsuarios @IDUSUARIO='ana', @CLAVE='vieja', @NUEVA='nueva', @OPCION='02'"));
    // No connection may be left open after any case.
    EXPECT_EQ(server.openNow(), 0);
}

TEST_F(PasswordTest, WrongCurrentPasswordKeepsTheWindowForAnotherTry)
{
    // -1 marks a forced change; a failed try must leave it untouched.
    gLogin.gResetPassword = -1;
    // The caller is disabled, so the success step can check that the window enables it again.
    m_caller->setEnabled(false);
    // ERROR = 0 is the answer for a wrong current password.
    server.on(QStringLiteral("vekSetUsuarios")).row({"ERROR"}, {0});
    auto &w = openPassword();
    type(w, "cAnterior", QStringLiteral("mala"));
    type(w, "cActual", QStringLiteral("nueva"));
    type(w, "cActual2", QStringLiteral("nueva"));
    child<QPushButton>(w, "btActualizar")->click();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("CLAVE ACTUAL INVALIDA"));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmSys_Password>());
    // The typed current password stays in its box for another try.
    EXPECT_EQ(child<QLineEdit>(w, "cAnterior")->text(), QStringLiteral("mala"));
    EXPECT_EQ(gLogin.gResetPassword, -1);

    // An answer without its value is the server's error, not a change.
    server.on(QStringLiteral("vekSetUsuarios")).row({"ERROR"}, {QVariant()});
    // Repeats the click with the same typed values against the new answer.
    child<QPushButton>(w, "btActualizar")->click();
    dialogs.takeOne();
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmSys_Password>());

    server.on(QStringLiteral("vekSetUsuarios")).row({"ERROR"}, {1});
    child<QPushButton>(w, "btActualizar")->click();
    processEvents();
    // Success clears gResetPassword from -1 to 0, so the forced change counts as done.
    EXPECT_EQ(gLogin.gResetPassword, 0);
    EXPECT_FALSE(dialogs.programEnded());
    EXPECT_TRUE(m_caller->isEnabled());
    EXPECT_TRUE(m_caller->isVisible());
}

// Every way of leaving without a change, forced or chosen.
struct Leaving {
    // Value put in gLogin.gResetPassword before opening; -1 is the forced case.
    qint16 reset;
    // True to leave through the window's close box, false to press btRegresar.
    bool viaCloseBox;
};

class PasswordLeaveTest : public PasswordTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(PasswordLeaveTest, AForcedChangeEndsTheProgramAndAChosenOneReturns)
{
    gLogin.gResetPassword = GetParam().reset;
    auto &w = openPassword();
    if (GetParam().viaCloseBox)
        w.close();
    else
        child<QPushButton>(w, "btRegresar")->click();
    processEvents();
    // Only -1 is forced, so the program should end; with 0 the caller is shown again instead.
    const bool forced = GetParam().reset == -1;
    EXPECT_EQ(dialogs.programEnded(), forced);
    if (!forced) {
        EXPECT_TRUE(m_caller->isVisible());
    }
    // No way of leaving sends a statement.
    EXPECT_TRUE(server.statements().empty());
}

// Covers every pairing of forced or chosen with close box or button.
INSTANTIATE_TEST_SUITE_P(Ways, PasswordLeaveTest,
                         ::testing::Values(Leaving{-1, false}, Leaving{-1, true}, Leaving{0, false}, Leaving{0, true}));

TEST_F(PasswordTest, BoxesHideTheirTextAndEnterAndEscMoveBetweenThem)
{
    auto &w = openPassword();
    EXPECT_EQ(w.caption(), QStringLiteral("Cambiar Clave"));
    for (const char *name : {"cAnterior", "cActual", "cActual2"}) {
        auto *box = child<QLineEdit>(w, name);
        // All three boxes hold at most 20 characters and hide what is typed.
        EXPECT_EQ(box->maxLength(), 20) << name;
        EXPECT_EQ(box->echoMode(), QLineEdit::Password) << name;
    }
    // The window's own focus, which does not need the desktop's activation.
    child<QLineEdit>(w, "cAnterior")->setFocus();
    // Return moves focus forward, as Tab does.
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), child<QLineEdit>(w, "cActual"));
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), child<QLineEdit>(w, "cActual2"));
    // Escape moves focus back one box.
    QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(w.focusWidget(), child<QLineEdit>(w, "cActual"));
    EXPECT_TRUE(server.statements().empty()) << "Enter saves nothing";
    type(w, "cAnterior", QStringLiteral("abc"));
    // Hands the window, with one box filled, to the fixture's shot helper.
    shot(w);
}

} // namespace
