// The update check and the version gate, at login and on the re-check timer.
#include <QFile>
#include <QFileDevice>
#include <QTest>

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/VersionCheck.h"
#include "tst_login_support.h"

using namespace qinv;
using namespace qinv::test;

namespace {

const QString kGate = QStringLiteral("Exec vekGetVersion @IdModulo='QZ', @Version='1.0.1.915'");

TEST(VersionOrderTest, PartsCompareAsNumbersWhereBothAreNumbers)
{
    struct Case {
        const char *candidate;
        const char *current;
        bool newer;
    };
    const Case cases[] = {
        {"1.0.1.915", "1.0.1.915", false},
        {"1.0.1.916", "1.0.1.915", true},
        {"1.0.1.1000", "1.0.1.915", true}, // by number, not by text
        {"1.0.1.9150", "1.0.1.915", true},
        {"1.0.1.914", "1.0.1.915", false},
        {"1.0.0.999", "1.0.1.915", false},
        {"1.0.2", "1.0.1.915", true},
        {"1.0.1", "1.0.1.915", false}, // equal as far as it goes: the shorter is older
        {"1.0.1.915.1", "1.0.1.915", true},
        {"1.0.1.0915", "1.0.1.915", false}, // leading zeros change nothing
        {"", "1.0.1.915", false},
        {"1.0.1.915b", "1.0.1.915", true}, // not a number: text order
        {"1.0.1.91a", "1.0.1.915", true},
        {"1.0.1.9 ", "1.0.1.915", false},
        {"99999999999999999999.0", "1.0", true},
    };
    // The streamed pair names the failing case, since every case runs in the same test.
    for (const Case &c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.candidate), QString::fromLatin1(c.current)), c.newer)
            << c.candidate << " against " << c.current;
}

class VersionCheckTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        signIn(QStringLiteral("ana"));
        // The blanks around the server name let the updater test check that /s receives the
        // trimmed name "srv central".
        gLogin.gServidor = QStringLiteral(" srv central ");
    }

    // Scripts the vekGetVersion result as one row. An empty or null Error means the version is
    // allowed, and Timer becomes the re-check interval in milliseconds.
    void answerGate(const QVariant &error, const QVariant &timer)
    {
        server.on(QStringLiteral("vekGetVersion")).row({"Error", "Timer"}, {error, timer});
    }
};

// An equal installed version is not newer, so the check moves on to the gate. The QZVER query runs
// with a client cursor and no timeout. The gate runs on the test connection string and starts the
// timer at 60000. No connection is left open afterwards.
TEST_F(VersionCheckTest, SameVersionRunsTheGateWhichStartsTheTimer)
{
    server.onText(kQzVer).row({"QZVER"}, {"1.0.1.915"});
    answerGate(QVariant(), 60000);
    EXPECT_TRUE(CheckProgramUpdate({QStringLiteral("ana"), QStringLiteral("x"), 0}));
    EXPECT_EQ(server.texts(), QStringList({kQzVer, kGate}));
    EXPECT_EQ(server.statements()[0].cursor, db::CursorLocation::Client);
    EXPECT_EQ(server.statements()[0].timeout, 0);
    EXPECT_EQ(server.statements()[1].connectionString, testConnectionString());
    EXPECT_TRUE(recheckTimer()->isActive());
    EXPECT_EQ(recheckTimer()->interval(), 60000);
    EXPECT_FALSE(dialogs.programEnded());
    EXPECT_EQ(server.openNow(), 0);
}

TEST_F(VersionCheckTest, OlderEmptyOrMissingInstalledVersionIsNoUpdate)
{
    // Covers an older version, an empty string and a null value. restart clears the server script
    // and the dialogs between runs. In each case the last statement is still the gate.
    for (const QVariant &qzver : {QVariant(QStringLiteral("1.0.1.900")), QVariant(QString()), QVariant()}) {
        restart();
        server.onText(kQzVer).row({"QZVER"}, {qzver});
        answerGate({}, 0);
        EXPECT_TRUE(CheckProgramUpdate({QStringLiteral("ana"), QStringLiteral("x"), 0}))
            << qzver.toString().toStdString();
        EXPECT_EQ(server.texts().last(), kGate);
    }
}

TEST_F(VersionCheckTest, DueUpdateStartsTheUpdaterWithItsArgumentsAndEnds)
{
    installUpdater();
    server.onText(kQzVer).row({"QZVER"}, {"1.0.1.1000"});
    EXPECT_FALSE(CheckProgramUpdate({QStringLiteral("ana"), QStringLiteral("mi clave"), 2}));
    EXPECT_TRUE(dialogs.programEnded());
    EXPECT_EQ(server.texts(), QStringList({kQzVer})) << "no gate once the updater runs";
    EXPECT_TRUE(dialogs.shown().empty());

    // The program folder holds a blank, the password too: each stays one argument.
    EXPECT_EQ(updaterArguments(),
              QStringList({"/s", "srv central", "/m", "4", "/u", "ana", "/p", "mi clave", "/c", "2"}));
}

// Without installUpdater there is nothing to start. The failure is shown in an Error box that ends
// with the updater's full path in the test folder.
TEST_F(VersionCheckTest, UpdaterThatCannotStartIsReportedAndTheProgramEnds)
{
    server.onText(kQzVer).row({"QZVER"}, {"1.0.1.916"});
    EXPECT_FALSE(CheckProgramUpdate({QStringLiteral("ana"), QStringLiteral("x"), 0}));
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("No se pudo iniciar el programa de actualizacion ") +
                            folder.filePath(QStringLiteral("qUpdate")));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.programEnded());
}

// A lock held under "locks" stands for another running copy. With the lock held, the check only
// shows the Information box. Ok and Cancel both end the program.
TEST_F(VersionCheckTest, DueUpdateWithAnotherCopyRunningOnlySaysSoAndEnds)
{
    installUpdater();
    sys::RunningCopy other(folder.filePath(QStringLiteral("locks")), QStringLiteral("copy-otra.lock"));
    ASSERT_TRUE(other.hold());
    server.onText(kQzVer).row({"QZVER"}, {"1.0.1.916"});
    for (const ui::Answer answer : {ui::Answer::Ok, ui::Answer::Cancel}) {
        if (answer == ui::Answer::Cancel) {
            restart();
            server.onText(kQzVer).row({"QZVER"}, {"1.0.1.916"});
        }
        dialogs.answer(answer);
        EXPECT_FALSE(CheckProgramUpdate({QStringLiteral("ana"), QStringLiteral("x"), 0}));
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("Hay una nueva version disponible, Debe cerrar todas las ventanas de "
                                           "Quorvantela Inventario antes de hacer el update"));
        EXPECT_EQ(box.title, QStringLiteral("Error al Actualizar"));
        EXPECT_EQ(box.buttons, ui::Buttons::OkCancel);
        EXPECT_EQ(box.icon, ui::Icon::Information);
        EXPECT_TRUE(dialogs.programEnded());
    }
    // processEvents gives a delayed start its chance to write the arguments file. The file's
    // absence shows the updater never started.
    processEvents();
    EXPECT_FALSE(QFile::exists(argumentsFile())) << "the updater is not started";
}

TEST_F(VersionCheckTest, GateAnswersSetTheRecheckTimer)
{
    struct Case {
        QVariant timer;
        bool active;
        int interval;
    };
    // 70000 is cut down to 65535. Zero, negative and null values all stop the timer and leave its
    // interval at 0. The cases run in order without restart, so the 0 case also shows that an
    // already running timer gets stopped.
    const Case cases[] = {
        {60000, true, 60000}, {65535, true, 65535},   {70000, true, 65535}, // the timer takes no more
        {0, false, 0},                                                      // no more re-checks
        {-5, false, 0},       {QVariant(), false, 0},
    };
    for (const Case &c : cases) {
        answerGate(QString(), c.timer);
        EXPECT_TRUE(CheckAllowedVersion(QStringLiteral("QZ"), QStringLiteral("1.0.1.915")));
        EXPECT_EQ(recheckTimer()->isActive(), c.active) << c.timer.toString().toStdString();
        EXPECT_EQ(recheckTimer()->interval(), c.interval) << c.timer.toString().toStdString();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// At login, a refusal text and a failing statement are handled alike. The message appears in an
// Error box, CheckAllowedVersion returns false and the program ends.
TEST_F(VersionCheckTest, GateRefusalOrFailureAtLoginEndsTheProgram)
{
    struct Case {
        const char *name;
        bool fails;
        const char *text;
    };
    const Case cases[] = {
        {"refused", false, "ESTA VERSION YA NO ESTA AUTORIZADA, ACTUALICE EL PROGRAMA"},
        {"statement fails", true, "Could not find stored procedure 'vekGetVersion'."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        if (c.fails)
            server.on(QStringLiteral("vekGetVersion")).fails(QString::fromUtf8(c.text));
        else
            answerGate(QString::fromUtf8(c.text), 60000);
        EXPECT_FALSE(CheckAllowedVersion(QStringLiteral("QZ"), QStringLiteral("1.0.1.915"), GateCheck::AtLogin));
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QString::fromUtf8(c.text));
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_TRUE(dialogs.programEnded());
    }
}

// The first check passes and starts the timer. After that the gate is scripted to refuse, and the
// interval is shortened to 20 ms so the timer fires during the test.
TEST_F(VersionCheckTest, TimerRefusalWaitsForTheOpenOperationAndLeavesItsConnection)
{
    answerGate(QString(), 60000);
    ASSERT_TRUE(CheckAllowedVersion(QStringLiteral("QZ"), QStringLiteral("1.0.1.915")));
    answerGate(QStringLiteral("VERSION BLOQUEADA POR EL ADMINISTRADOR"), 60000);
    const size_t asked = server.calls(QStringLiteral("vekGetVersion")).size();
    recheckTimer()->setInterval(20);

    {
        // Another operation holds gConnection while its boxes are open.
        DbScope operation;
        db::Connection *held = gDb.gConnection.get();
        // Keeps the info box open, for up to 5000 ms, until the gate has been asked again. The
        // timer's refusal therefore arrives while DbScope still holds gConnection.
        dialogs.holdNextBox(5000, [&] { return server.calls(QStringLiteral("vekGetVersion")).size() > asked; });
        ShowInfo(QStringLiteral("Grabando el documento"));
        // Closing the box hands control back to the operation, not to the end.
        EXPECT_FALSE(dialogs.programEnded());
        EXPECT_EQ(gDb.gConnection.get(), held);
        EXPECT_TRUE(held->isOpen());
    }
    // The re-check statement also uses a client cursor. The timer stops after the refusal, and the
    // only box shown so far is the operation's own.
    EXPECT_EQ(server.statements().back().cursor, db::CursorLocation::Client);
    EXPECT_FALSE(recheckTimer()->isActive()) << "one refusal, one box";
    EXPECT_EQ(dialogs.shown().size(), 1U);

    // Back in the window's event loop with nothing open, the refusal is shown and ends the program.
    processEvents();
    EXPECT_TRUE(dialogs.programEnded());
    const auto &boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[1].text, QStringLiteral("VERSION BLOQUEADA POR EL ADMINISTRADOR"));
    EXPECT_EQ(boxes[1].title, QStringLiteral("Error"));
}

// With no operation open, the timer's refusal shows its box and ends the program without waiting.
// qWaitFor allows up to 5 s.
TEST_F(VersionCheckTest, TimerRefusalWithNothingOpenEndsTheProgramAtOnce)
{
    answerGate(QString(), 60000);
    ASSERT_TRUE(CheckAllowedVersion(QStringLiteral("QZ"), QStringLiteral("1.0.1.915")));
    answerGate(QStringLiteral("VERSION BLOQUEADA POR EL ADMINISTRADOR"), 60000);
    recheckTimer()->setInterval(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.programEnded(); }, 5000));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("VERSION BLOQUEADA POR EL ADMINISTRADOR"));
}

// A failing re-check shows no box, ends nothing and leaves the 20 ms interval in place. Waiting
// for two more calls proves the timer keeps firing.
TEST_F(VersionCheckTest, TimerFailureIsSilentAndKeepsTheLastInterval)
{
    answerGate(QString(), 60000);
    ASSERT_TRUE(CheckAllowedVersion(QStringLiteral("QZ"), QStringLiteral("1.0.1.915")));
    recheckTimer()->setInterval(20);
    server.on(QStringLiteral("vekGetVersion")).fails(QStringLiteral("TCP Provider: timeout error"));
    const size_t before = server.calls(QStringLiteral("vekGetVersion")).size();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.calls(QStringLiteral("vekGetVersion")).size() >= before + 2; }, 5000));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(dialogs.programEnded());
    EXPECT_TRUE(recheckTimer()->isActive());
    EXPECT_EQ(recheckTimer()->interval(), 20);

    // The next good answer sets the interval again; 0 ends the re-checks.
    answerGate(QString(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recheckTimer()->isActive(); }, 5000));
    EXPECT_FALSE(dialogs.programEnded());
}

} // namespace
