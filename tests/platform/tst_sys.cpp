#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/sys/Sys.h"
#include "support/BrokenOffFile.h"
#include "support/FileAccessAs.h"

namespace sys = qinv::sys;
using qinv::test::BrokenOffFile;
using qinv::test::BrokenOffReads;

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

// Only a file that is not there reads as empty: one that is there and cannot be read whole gives nothing,
// never the part that came, and says why.
TEST(ReadFile, AFileIsReadWholeOrNotAtAll)
{
    constexpr uid_t owner = 1234, member = 4321;
    constexpr gid_t group = 2345;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    QByteArray text;
    for (int n = 1; text.size() < 5000; ++n)
        text += R"({"tipo":"FAC","numero":)" + QByteArray::number(n) + R"(,"uuid":"5F1A2B3C-1D2E-4F5A"})" + '\n';
    touch(dir.filePath(QStringLiteral("entero")), text);
    touch(dir.filePath(QStringLiteral("vacio")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("carpeta")));
    const QByteArray writeOnly = QFile::encodeName(dir.filePath(QStringLiteral("solo-escritura")));
    touch(QFile::decodeName(writeOnly), text);
    ASSERT_EQ(::chown(writeOnly.constData(), owner, group), 0);
    ASSERT_EQ(::chmod(writeOnly.constData(), 0620), 0);

    const struct {
        const char *what;
        const char *name;
        uid_t reader; // root, or a member of the file's group
        qint64 cut;   // the reads stop after these bytes; -1: they do not
        bool fails;   // and then fail rather than end
        std::optional<QByteArray> read;
        const char *failure;
    } cases[] = {
        {"a file", "entero", 0, -1, false, text, ""},
        {"an empty file", "vacio", 0, -1, false, QByteArray(), ""},
        {"a file that is not there", "no-existe", 0, -1, false, QByteArray(), "no existe el archivo o la carpeta"},
        {"a folder in its place", "carpeta", 0, -1, false, std::nullopt, "la ruta es una carpeta, no un archivo"},
        {"a file the group may write but not read", "solo-escritura", member, -1, false, std::nullopt,
         "no hay permiso de acceso"},
        {"a read that ends after 1,000 bytes", "entero", 0, 1000, false, std::nullopt,
         "la lectura terminó antes del final del archivo"},
        {"a read that fails after 1,000 bytes", "entero", 0, 1000, true, std::nullopt,
         "ocurrió un error de lectura o escritura en el disco"},
        {"a read that would fail only past its end", "entero", 0, 1 << 20, true, text, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QLatin1String(c.name));
        const qinv::test::FileAccessAs reader(c.reader, c.reader == 0 ? 0 : group);
        ASSERT_TRUE(reader.isSet());
        QString failure;
        if (c.cut < 0) {
            EXPECT_EQ(sys::readFile(path), c.read);
            EXPECT_EQ(sys::readFile(path, &failure), c.read);
        } else {
            BrokenOffFile file(path, c.cut, c.fails);
            EXPECT_EQ(sys::readFile(file, &failure), c.read);
            const BrokenOffReads reads(path, c.cut, c.fails);
            QString byName;
            EXPECT_EQ(sys::readFile(path, &byName), c.read) << "read by its name";
            EXPECT_EQ(byName, failure) << "read by its name";
        }
        EXPECT_EQ(failure, QString::fromUtf8(c.failure));
    }
}

// Whether a file may be written is asked of a regular file alone: a named pipe is not opened (a write would wait for a
// reader, here for ever), nor a device, by their names or through a link; their permissions still say read-only.
TEST(ReadOnlyReason, OnlyARegularFileIsOpenedToAskIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const auto at = [&](const char *name) { return QFile::encodeName(dir.filePath(QLatin1String(name))); };
    touch(dir.filePath(QStringLiteral("libre")));
    ASSERT_EQ(::chmod(at("libre").constData(), 0666), 0);
    touch(dir.filePath(QStringLiteral("solo-lectura")));
    ASSERT_EQ(::chmod(at("solo-lectura").constData(), 0444), 0);
    touch(dir.filePath(QStringLiteral("ajeno")));
    ASSERT_EQ(::chmod(at("ajeno").constData(), 0644), 0);
    ASSERT_EQ(::mkfifo(at("tuberia").constData(), 0666), 0);
    ASSERT_EQ(::mkfifo(at("tuberia-lectura").constData(), 0444), 0);
    ASSERT_EQ(::symlink("tuberia", at("enlace").constData()), 0);
    ASSERT_EQ(::mknod(at("dispositivo").constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("carpeta")));
    const struct {
        const char *name;
        uid_t user; // root, or another user
        const char *reason;
        bool refused;
    } cases[] = {
        {"libre", 0, "", false},      {"solo-lectura", 0, "el archivo es de solo lectura", false},
        {"ajeno", 1234, "", true},    {"tuberia", 0, "", false},
        {"tuberia", 1234, "", false}, {"tuberia-lectura", 0, "el archivo es de solo lectura", false},
        {"enlace", 0, "", false},     {"dispositivo", 0, "", false},
        {"carpeta", 0, "", false},    {"no-existe", 0, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.user == 0 ? "" : ", another user"));
        const qinv::test::FileAccessAs user(c.user, c.user == 0 ? 0 : 2345);
        ASSERT_TRUE(user.isSet());
        bool refused = !c.refused;
        EXPECT_EQ(sys::readOnlyReason(dir.filePath(QLatin1String(c.name)), &refused), QString::fromUtf8(c.reason));
        EXPECT_EQ(refused, c.refused);
    }
}

// A file made to take another's place, given what could be kept of its owner, group and mode, shuts out no one who
// may write the old one: its owner, through the group or the others' permissions where it is no longer theirs (a user
// the system does not know is no member of any group); the group's members where the group is another; those the
// others' permissions let write it; and the writer, its new owner.
TEST(ShutsOutAWriter, NoOneWhoMayWriteTheOldFileIsShutOutOfTheNew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A user the system knows, whose own group is its first, and a user it does not know.
    std::optional<std::pair<uid_t, gid_t>> member;
    for (uid_t uid = 1; uid < 70000 && !member; ++uid) {
        if (const struct passwd *user = ::getpwuid(uid); user && user->pw_gid != 0)
            member = std::pair(user->pw_uid, user->pw_gid);
    }
    ASSERT_TRUE(member);
    const auto [known, knownGroup] = *member;
    uid_t stranger = 4321;
    while (::getpwuid(stranger))
        ++stranger;
    constexpr uid_t writer = 1234;
    constexpr gid_t other = 2345;
    struct File {
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    const struct {
        const char *what;
        File old, made;
        bool shutOut;
    } cases[] = {
        {"all kept", {stranger, other, 0640}, {stranger, other, 0640}, false},
        {"another owner, the old one a member of the group",
         {known, knownGroup, 0664},
         {writer, knownGroup, 0664},
         false},
        {"another owner, the old one no member the system knows of",
         {stranger, other, 0664},
         {writer, other, 0664},
         true},
        {"the same, but all may write it", {stranger, other, 0666}, {writer, other, 0666}, false},
        {"another owner, the old one not writing it anyway", {stranger, other, 0464}, {writer, other, 0464}, true},
        {"another owner, root's file", {0, 0, 0644}, {writer, 0, 0644}, false},
        {"another group, which wrote it", {writer, knownGroup, 0664}, {writer, other, 0664}, true},
        {"another group, all writing it", {writer, knownGroup, 0666}, {writer, other, 0666}, false},
        {"another group, the others writing it and not the group",
         {writer, knownGroup, 0646},
         {writer, other, 0646},
         true},
        {"another group, neither writing it", {writer, knownGroup, 0644}, {writer, other, 0644}, false},
    };
    const QString old = dir.filePath(QStringLiteral("viejo"));
    const QString made = dir.filePath(QStringLiteral("nuevo"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &[file, is] : {std::pair(old, c.old), std::pair(made, c.made)}) {
            touch(file);
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), is.owner, is.group), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), is.mode), 0);
        }
        const int fd = ::open(QFile::encodeName(made).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(sys::shutsOutAWriter(fd, old), c.shutOut);
        ::close(fd);
    }
    const int fd = ::open(QFile::encodeName(made).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_FALSE(sys::shutsOutAWriter(fd, dir.filePath(QStringLiteral("no-existe")))) << "no old file";
    ::close(fd);
}

} // namespace
