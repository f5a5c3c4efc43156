// Self-registration of a component library, against a small library of the tests.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "shell/RegisterDLL.h"
#include "support/TestPaths.h"

using namespace qinv;

namespace {

// Resolves the tests' registration library beside the test program, using the file name that the
// QINV_REGSERVER_LIBRARY macro supplies.
QString regServerLibrary()
{
    return test::besideProgram(QStringLiteral(QINV_REGSERVER_LIBRARY));
}

class RegisterDllTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory, and QINV_REGSERVER_MARK tells the library where
    // to write its mark file. A mark that exists afterwards is the tests' sign that the entry
    // point ran.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("QINV_REGSERVER_MARK", mark().toLocal8Bit());
    }
    // Clears both variables, so a sleep set by one test does not carry over into the next.
    void TearDown() override
    {
        qunsetenv("QINV_REGSERVER_MARK");
        qunsetenv("QINV_REGSERVER_SLEEP_MS");
    }
    QString mark() const { return dir.filePath(QStringLiteral("marca.txt")); }

    QTemporaryDir dir;
};

TEST_F(RegisterDllTest, EntryPointThatEndsIsTrueWhateverItAnswers)
{
    // The library's entry answers a failure code.
    EXPECT_TRUE(RegisterDllServer(regServerLibrary(), false));
    EXPECT_TRUE(QFile::exists(mark()));
}

TEST_F(RegisterDllTest, FailuresAreFalse)
{
    const QString notALibrary = dir.filePath(QStringLiteral("texto.dll"));
    QFile f(notALibrary);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MZ no es una biblioteca");
    f.close();

    EXPECT_FALSE(RegisterDllServer(dir.filePath(QStringLiteral("no-existe.dll")), false)) << "missing file";
    EXPECT_FALSE(RegisterDllServer(notALibrary, false)) << "not a library";
    EXPECT_FALSE(RegisterDllServer(regServerLibrary(), true)) << "no DllUnregisterServer in it";
    // None of the three failures reached the entry point, so no mark was written.
    EXPECT_FALSE(QFile::exists(mark())) << "nothing ran";
}

TEST_F(RegisterDllTest, EntryPointThatOutlastsTheWaitIsFalseWithoutWaitingLonger)
{
    // The entry point sleeps 3000 ms, but the wait is only 100 ms. The call must answer false well
    // under 2000 ms, and no mark exists yet when it returns.
    qputenv("QINV_REGSERVER_SLEEP_MS", "3000");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(RegisterDllServer(regServerLibrary(), false, 100));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(QFile::exists(mark()));
}

} // namespace
