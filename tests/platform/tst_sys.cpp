#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/sys/Sys.h"

namespace sys = qinv::sys;

namespace {

void touch(const QString &file, const QByteArray &content = {})
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class ProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Librerias")));
        for (const char *name : {"qOne.ini", "QzConfig.Ini", "Librerias/Reporte.DLL", "Doble.txt", "doble.txt"})
            touch(dir.filePath(QLatin1String(name)));
        sys::setProgramFolder(dir.path());
    }
    void TearDown() override { sys::setProgramFolder({}); }

    QTemporaryDir dir;
};

TEST_F(ProgramFileTest, FilesBesideTheProgramAreFoundWithoutRegardToCase)
{
    struct Case {
        const char *asked;
        const char *found;
    };
    const Case cases[] = {
        {"qOne.ini", "qOne.ini"},
        {"qone.ini", "qOne.ini"},
        {"QONE.INI", "qOne.ini"},
        {"QzConfig.Ini", "QzConfig.Ini"},
        {"qzconfig.ini", "QzConfig.Ini"},
        {"librerias/reporte.dll", "Librerias/Reporte.DLL"},
        {"LIBRERIAS\\Reporte.dll", "Librerias/Reporte.DLL"},
        {"doble.txt", "doble.txt"},
        {"Doble.txt", "Doble.txt"},
        {"falta.ini", "falta.ini"},
        {"librerias/Falta.dll", "librerias/Falta.dll"},
        {"falta/reporte.dll", "falta/reporte.dll"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(sys::programFile(QLatin1String(c.asked)), dir.path() + u'/' + QLatin1String(c.found));
    }
}

TEST_F(ProgramFileTest, ProgramFolderIsTheExecutablesUnlessSet)
{
    EXPECT_EQ(sys::programFolder(), dir.path());
    sys::setProgramFolder({});
    EXPECT_EQ(sys::programFolder(), QCoreApplication::applicationDirPath());
}

TEST(ComputerName, NetbiosNameOfTheHost)
{
    struct Case {
        const char *host;
        const char *name;
    };
    const Case cases[] = {
        {"caja01", "CAJA01"},
        {"Caja01.tienda.local", "CAJA01"},
        {"bodega-central-norte", "BODEGA-CENTRAL-"},
        {"exactamente-15c", "EXACTAMENTE-15C"},
        {"bodega-central-norte.tienda", "BODEGA-CENTRAL-"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(sys::netbiosName(QLatin1String(c.host)), QLatin1String(c.name));
    }
    EXPECT_EQ(qinv::GetLocalComputerName(), sys::netbiosName(QSysInfo::machineHostName()));
}

TEST(StartProgram, StartsWithoutWaitingAndReportsAFailure)
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("started"));
    ASSERT_TRUE(
        sys::startProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo > \"$0\""), marker}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 5000));
#endif
    EXPECT_FALSE(sys::startProgram(QStringLiteral("/no/such/program"), {}));
}

class RunningCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sys::setLockFolder(dir.path());
    }
    void TearDown() override { sys::setLockFolder({}); }

    QString lockFile(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(RunningCopyTest, AloneNoOtherCopy)
{
    sys::holdRunningCopyLock();
    EXPECT_TRUE(QFileInfo::exists(lockFile(QStringLiteral("copy-%1.lock").arg(QCoreApplication::applicationPid()))));
    EXPECT_FALSE(sys::anotherCopyRunning());
}

TEST_F(RunningCopyTest, AnotherLiveHolderIsACopyRunning)
{
    sys::holdRunningCopyLock();
    {
        sys::RunningCopy other(dir.path(), QStringLiteral("copy-999999.lock"));
        ASSERT_TRUE(other.hold());
        EXPECT_TRUE(sys::anotherCopyRunning());
        EXPECT_TRUE(other.anotherCopyRunning());

        // A copy that has run for long still counts: only the holder's death frees its file.
        QFile file(other.lockFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        file.close();
        EXPECT_TRUE(sys::anotherCopyRunning());
    }
    EXPECT_FALSE(sys::anotherCopyRunning());
}

TEST_F(RunningCopyTest, FileLeftByADeadCopyDoesNotCountAndIsRemoved)
{
    // What a copy that was killed leaves behind: the lock file of a process that no longer exists.
    const QString stale = lockFile(QStringLiteral("copy-2147483646.lock"));
    touch(stale, "2147483646\nQuorvantelaInventario\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    sys::holdRunningCopyLock();
    EXPECT_FALSE(sys::anotherCopyRunning());
    EXPECT_FALSE(QFileInfo::exists(stale));
}

TEST_F(RunningCopyTest, OwnLockIsReleasedWhenTheFolderChanges)
{
    sys::holdRunningCopyLock();
    const QString own = lockFile(QStringLiteral("copy-%1.lock").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFileInfo::exists(own));
    sys::setLockFolder({});
    EXPECT_FALSE(QFileInfo::exists(own));
}

} // namespace
