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

#include "platform/sys/KeptAccess.h"
#include "platform/sys/Sys.h"
#include "support/BrokenOffFile.h"
#include "support/DiskKeepingNone.h"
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

// A file made to take another's place, given what could be kept of its owner, group, mode and access list, shuts out
// no one who may write the old one: its owner, through the group, a named entry or the others' permissions where it is
// no longer theirs (a user the system does not know is no member of any group); the group's members where the group is
// another; those the others' permissions let write it; a user a list names; a member of a group a list names, which
// keeps them from the others' permissions; and the writer, its new owner.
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
        QString list = {}; // entries added to its access list after the mode
    };
    const QString strangerWrites = QStringLiteral("u:%1:rw-").arg(stranger);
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
        {"the list kept",
         {stranger, other, 0640, "u:1002:rw-,g:3000:r--"},
         {stranger, other, 0640, "u:1002:rw-,g:3000:r--"},
         false},
        {"another owner, the old one writing it as a user the list names",
         {stranger, other, 0644, strangerWrites},
         {writer, other, 0644, strangerWrites},
         false},
        {"a user the list let write it, the list gone and its mask the group's own",
         {stranger, other, 0640, "u:1002:rw-"},
         {stranger, other, 0660},
         true},
        {"another group, and a group the list names that may not write it, all the others writing it",
         {writer, knownGroup, 0666, "g:3000:r--"},
         {writer, other, 0666, "g:3000:r--"},
         true},
    };
    const QString old = dir.filePath(QStringLiteral("viejo"));
    const QString made = dir.filePath(QStringLiteral("nuevo"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &[file, is] : {std::pair(old, c.old), std::pair(made, c.made)}) {
            QFile::remove(file);
            touch(file);
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), is.owner, is.group), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), is.mode), 0);
            if (!is.list.isEmpty()) {
                ASSERT_TRUE(qinv::test::addToAccessList(file, is.list));
            }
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

namespace {

// A new file made in `folder` by the user the thread's files are made as, open for writing; -1 where it could not be.
int newFileIn(const QString &folder, mode_t mode = 0600)
{
    const QByteArray name = QFile::encodeName(folder + QStringLiteral("/nuevo"));
    ::unlink(name.constData());
    return ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

struct stat statOf(int fd)
{
    struct stat found = {};
    ::fstat(fd, &found);
    return found;
}

} // namespace

// The new file keeps the old one's access list, so that the users it names may do what they did and the group no
// more than it did (the group's permissions shown by the mode are then the list's mask): made by root or by the
// owner, in a folder that gives its new files a list of its own or none. A new file that took a list from its folder
// loses it where the old one had none.
TEST(KeepOwnerAndMode, TheNewFileKeepsTheOldOnesAccessList)
{
    constexpr uid_t owner = 1000;
    constexpr gid_t group = 2000;
    const struct {
        const char *what;
        const char *list;     // of the old file; none for none
        const char *defaults; // the folder's list for its new files; none for none
        uid_t maker;          // root, or the owner
    } cases[] = {
        {"root keeps a named user's right", "u:1002:rw-", nullptr, 0},
        {"the owner keeps a named user's and a named group's rights", "u:1002:rw-,g:3000:r--", nullptr, owner},
        {"a list of the folder's own is replaced", "u:1002:rw-", "u:1003:rwx", owner},
        {"a list of the folder's own is taken away where the old file had none", nullptr, "u:1003:rwx", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString old = dir.filePath(QStringLiteral("libro.xlsx"));
        touch(old);
        ASSERT_EQ(::chown(QFile::encodeName(old).constData(), owner, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0640), 0);
        if (c.list) {
            ASSERT_TRUE(qinv::test::addToAccessList(old, QString::fromLatin1(c.list)));
        }
        // Given after the old file was made, as to a folder a workbook was copied to.
        if (c.defaults) {
            ASSERT_TRUE(qinv::test::addToAccessList(dir.path(), QString::fromLatin1(c.defaults), true));
        }
        const QString expected = qinv::test::accessListOf(old);
        ASSERT_FALSE(expected.isEmpty());

        const qinv::test::FileAccessAs maker(c.maker, c.maker == 0 ? 0 : group);
        ASSERT_TRUE(maker.isSet());
        const int fd = newFileIn(dir.path());
        ASSERT_GE(fd, 0);
        QString failure;
        EXPECT_EQ(sys::keepOwnerAndMode(fd, old, &failure), sys::Kept::All);
        EXPECT_EQ(failure, QString());
        EXPECT_FALSE(sys::shutsOutAWriter(fd, old));
        EXPECT_EQ(qinv::test::accessListOf(dir.filePath(QStringLiteral("nuevo"))), expected);
        const struct stat made = statOf(fd);
        EXPECT_EQ(made.st_uid, owner);
        EXPECT_EQ(made.st_gid, group);
        EXPECT_EQ(made.st_mode & 07777, c.list ? 0660u : 0640u);
        ::close(fd);
    }
}

// A disk mounted through FUSE (a network share, a FAT disk) shows every file with the same owner and mode and answers
// that it does not change them: where the new file already shows what the old one showed, nothing is lost and the
// write goes on; where it shows something else, it is refused saying the disk keeps no permissions. A disk mounted
// once for all users refuses anyone but the owner it shows any change (EPERM): what the new file already shows is
// not asked for, the mode as it shows once given the owner and the list; a change it needs is refused. An access list
// the disk cannot give, and any other failure of the calls, still refuse it; a new file with no old one to keep from
// takes the mode any new file gets, asked for only where it shows another.
TEST(KeepOwnerAndMode, ADiskThatKeepsNoOwnersOrModesLosesNothingWhereTheNewFileShowsTheOld)
{
    using qinv::test::DiskKeepingNone;
    const QString keepsNone =
        QStringLiteral("no se pudieron dar al archivo nuevo el dueño, el grupo y los permisos del "
                       "anterior: el disco no guarda los dueños ni los permisos de los archivos");
    const QString refused = QStringLiteral("no se pudieron dar al archivo nuevo el dueño, el grupo y los permisos del "
                                           "anterior: no hay permiso de acceso");
    const struct {
        const char *what;
        int number;
        int fails; // the calls the disk refuses
        uid_t oldOwner;
        mode_t oldMode;
        const char *list; // of the old file
        sys::Kept kept;
        QString failure;
        mode_t madeMode = 0640; // the new file's, before anything is given
    } cases[] = {
        {"ENOSYS, the new file showing the old one's owner and mode",
         ENOSYS,
         DiskKeepingNone::All,
         0,
         0640,
         nullptr,
         sys::Kept::All,
         {}},
        {"ENOTSUP, the same", ENOTSUP, DiskKeepingNone::All, 0, 0640, nullptr, sys::Kept::All, {}},
        {"EOPNOTSUPP for the mode alone, the same",
         EOPNOTSUPP,
         DiskKeepingNone::Mode,
         0,
         0640,
         nullptr,
         sys::Kept::All,
         {}},
        {"ENOSYS, another mode shown", ENOSYS, DiskKeepingNone::All, 0, 0644, nullptr, sys::Kept::Failed, keepsNone},
        {"ENOSYS, another owner shown", ENOSYS, DiskKeepingNone::All, 1000, 0640, nullptr, sys::Kept::Failed,
         keepsNone},
        {"an access list the disk cannot give", EOPNOTSUPP, DiskKeepingNone::AccessList, 0, 0640, "u:1002:rw-",
         sys::Kept::Failed,
         QStringLiteral("no se pudo dar al archivo nuevo la lista de acceso del anterior: el disco no admite esta "
                        "operación")},
        {"EPERM, the new file showing the old one's owner, group and mode, all may write, as on that disk",
         EPERM,
         DiskKeepingNone::All,
         0,
         0777,
         nullptr,
         sys::Kept::All,
         {},
         0777},
        {"EPERM, another mode shown", EPERM, DiskKeepingNone::All, 0, 0644, nullptr, sys::Kept::Failed, refused},
        {"EPERM, another owner shown: all but the owner",
         EPERM,
         DiskKeepingNone::All,
         1000,
         0640,
         nullptr,
         sys::Kept::AllButOwner,
         {}},
        {"EPERM for the mode alone, the access list given making the group's permissions the old ones",
         EPERM,
         DiskKeepingNone::Mode,
         0,
         0640,
         "u:1002:rw-",
         sys::Kept::All,
         {}},
        {"EPERM for the mode alone, the owner given clearing the set-user bit the old file shows", EPERM,
         DiskKeepingNone::Mode, 1000, 04755, nullptr, sys::Kept::Failed, refused, 04755},
        {"an I/O error of the mode's call, another mode shown", EIO, DiskKeepingNone::Mode, 0, 0644, nullptr,
         sys::Kept::Failed,
         QStringLiteral("no se pudieron dar al archivo nuevo el dueño, el grupo y los permisos del anterior: ocurrió "
                        "un error de lectura o escritura en el disco")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString old = dir.filePath(QStringLiteral("libro.xlsx"));
        touch(old);
        ASSERT_EQ(::chown(QFile::encodeName(old).constData(), c.oldOwner, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), c.oldMode), 0);
        if (c.list) {
            ASSERT_TRUE(qinv::test::addToAccessList(old, QString::fromLatin1(c.list)));
        }
        const int fd = newFileIn(dir.path());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::fchmod(fd, c.madeMode), 0);
        {
            const DiskKeepingNone disk(c.number, c.fails);
            QString failure;
            EXPECT_EQ(sys::keepOwnerAndMode(fd, old, &failure), c.kept);
            EXPECT_EQ(failure, c.failure);
        }
        ::close(fd);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int fd = newFileIn(dir.path(), 0640);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchmod(fd, 0640), 0);
    // The new file shows 0640: given that mode, or another, on each disk.
    const struct {
        int number;
        mode_t mode;
        QString failure; // none where given
    } modes[] = {
        {ENOSYS, 0640, {}},
        {ENOSYS, 0644,
         QStringLiteral("no se pudieron dar al archivo nuevo sus permisos: el disco no guarda los dueños ni los "
                        "permisos de los archivos")},
        {EPERM, 0640, {}},
        {EPERM, 0644, QStringLiteral("no se pudieron dar al archivo nuevo sus permisos: no hay permiso de acceso")},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE("a new file given 0" + QString::number(m.mode, 8).toStdString() + ", error " +
                     std::to_string(m.number));
        const DiskKeepingNone disk(m.number);
        QString failure;
        EXPECT_EQ(sys::giveMode(fd, m.mode, &failure), m.failure.isEmpty());
        EXPECT_EQ(failure, m.failure);
    }
    ::close(fd);
}

} // namespace
