#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>
#include <stdexcept>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ini/Ini.h"
#include "support/DiskKeepingNone.h"
#include "support/FailingShare.h"
#include "support/FileAccessAs.h"
#include "support/FileSizeLimit.h"
#include "support/RenameRefused.h"
#include "support/ShareOnADesk.h"

using qinv::ReadIniValue;
using qinv::WriteIniValue;

namespace {

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Why a write failed, as the system said it.
const QString kNoPermission = QStringLiteral("no hay permiso de acceso");
const QString kIoError = QStringLiteral("ocurrió un error de lectura o escritura en el disco");
const QString kTooLarge = QStringLiteral("el archivo pasa del tamaño que el disco o el sistema permiten");

class IniTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char *name = "qOne.ini") const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
};

// A file as people and the old program left them: comments, a line before any section, blanks
// around names and values, quotes, duplicates and Windows-1252 text.
const QByteArray HandWritten = "; puesto de trabajo\r\n"
                               "Huerfana=antes de toda seccion\r\n"
                               "[Conexion]\r\n"
                               "Servidor=SRV01\r\n"
                               "  \tBase Datos  =  Inventario \t \r\n"
                               "Vacio=\r\n"
                               ";Comentada=no\r\n"
                               "   ;Sangrada=no\r\n"
                               "Doble=  \"  con blancos  \"  \r\n"
                               "Simple='abc'\r\n"
                               "Distintas=\"abc'\r\n"
                               "Anidadas=\"'abc'\"\r\n"
                               "UnaComilla=\"\r\n"
                               "Repetida=primera\r\n"
                               "REPETIDA=segunda\r\n"
                               "SinIgual\r\n"
                               "[ Impresion ]texto tras el corchete\r\n"
                               "Puerto=LPT1\r\n"
                               "[CONEXION]\r\n"
                               "Segunda=ignorada\r\n"
                               "[Acentos]\r\n"
                               "Nombre=PE\xD1"
                               "A \x80"
                               "5\r\n";

TEST_F(IniTest, ReadFollowsTheRulesOfThePrivateProfileFunctions)
{
    putBytes(path(), HandWritten);
    struct Case {
        const char *section;
        const char *key;
        const char *defaultValue;
        QString expected;
    };
    const Case cases[] = {
        {"Conexion", "Servidor", "def", QStringLiteral("SRV01")},
        {"conexion", "SERVIDOR", "def", QStringLiteral("SRV01")},
        {"  Conexion ", " servidor  ", "def", QStringLiteral("SRV01")},
        {"Conexion", "base datos", "def", QStringLiteral("Inventario")},
        {"Conexion", "Vacio", "def", QString()},
        {"Conexion", "NoExiste", "def", QStringLiteral("def")},
        {"NoExiste", "Servidor", "def", QStringLiteral("def")},
        {"Conexion", ";Comentada", "def", QStringLiteral("def")},
        {"Conexion", "Comentada", "def", QStringLiteral("def")},
        {"Conexion", "Sangrada", "def", QStringLiteral("def")},
        {"Conexion", "Doble", "def", QStringLiteral("  con blancos  ")},
        {"Conexion", "Simple", "def", QStringLiteral("abc")},
        {"Conexion", "Distintas", "def", QStringLiteral("\"abc'")},
        {"Conexion", "Anidadas", "def", QStringLiteral("'abc'")},
        {"Conexion", "UnaComilla", "def", QStringLiteral("\"")},
        {"Conexion", "Repetida", "def", QStringLiteral("primera")},
        {"Conexion", "SinIgual", "def", QStringLiteral("def")},
        {"Conexion", "Segunda", "def", QStringLiteral("def")},
        {"", "Huerfana", "def", QStringLiteral("def")},
        {"impresion", "Puerto", "def", QStringLiteral("LPT1")},
        {"Acentos", "Nombre", "def", QStringLiteral("PE\u00D1A \u20AC5")},
        {"Conexion", "NoExiste", "def  ", QStringLiteral("def")},
        {"Conexion", "NoExiste", "  def", QStringLiteral("  def")},
        {"Conexion", "NoExiste", "\"def\"", QStringLiteral("\"def\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        EXPECT_EQ(ReadIniValue(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                               QString::fromUtf8(c.defaultValue)),
                  c.expected);
    }
}

// A file that is there and cannot be read whole gives the defaults, as a missing one does; read once, it
// tells the two apart and says why, for the windows that write back what they read.
TEST_F(IniTest, MissingOrUnreadableFileGivesTheDefaultAndIsToldApart)
{
    putBytes(path(), "[A]\r\nk=guardado\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0600), 0);
    // Files a replace kept beside a file no longer there, and one it never makes.
    putBytes(path("gone.ini.Xk29Qa"), "[A]\r\nk=kept\r\n");
    putBytes(path("other.ini.bak"), "[A]\r\nk=kept\r\n");
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    putBytes(path("folder/target.ini.7bQz0c"), "[A]\r\nk=kept\r\n");
    ASSERT_TRUE(QFile::link(path("folder/target.ini"), path("link.ini")));
    const auto keptText = [](const QString &kept, const char *name) {
        return QStringLiteral(
                   "no está, pero junto a él quedó %1, que un guardado no pudo poner en su lugar; revíselo y "
                   "cámbiele el nombre a %2")
            .arg(kept, QLatin1String(name));
    };
    const struct {
        const char *what;
        QString file;
        bool anotherUser;
        bool read;
        QString failure;
        const char *value;
    } cases[] = {
        {"a file", path(), false, true, {}, "guardado"},
        {"a file that is not there", path("missing.ini"), false, true, {}, "def"},
        {"a file that is not there, with a name beside it a replace does not make",
         path("other.ini"),
         false,
         true,
         {},
         "def"},
        {"a file that is not there, its new text kept beside it", path("gone.ini"), false, false,
         keptText(path("gone.ini.Xk29Qa"), "gone.ini"), "def"},
        {"a link whose file is not there, its new text kept beside that file", path("link.ini"), false, false,
         keptText(path("folder/target.ini.7bQz0c"), "target.ini"), "def"},
        {"a folder in its place", dir.path(), false, false, QStringLiteral("la ruta es una carpeta, no un archivo"),
         "def"},
        {"another user's file", path(), true, false, QStringLiteral("no hay permiso de acceso"), "def"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qinv::test::FileAccessAs reader(c.anotherUser ? 1234 : 0, c.anotherUser ? 2345 : 0);
        ASSERT_TRUE(reader.isSet());
        const qinv::IniText ini(c.file);
        EXPECT_EQ(ini.isRead(), c.read);
        EXPECT_EQ(ini.failure(), c.failure);
        EXPECT_EQ(ini.value(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("def")), QLatin1String(c.value));
        EXPECT_EQ(ReadIniValue(c.file, QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("def")),
                  QLatin1String(c.value));
        // A setting the program acts on is never the default of a file it could not read.
        try {
            EXPECT_EQ(qinv::ReadIniSetting(c.file, QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("def")),
                      QLatin1String(c.value));
            EXPECT_TRUE(c.read) << "no failure said";
        } catch (const std::runtime_error &e) {
            EXPECT_FALSE(c.read);
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("No se pudo leer el archivo %1: %2.").arg(c.file, c.failure));
        }
    }
}

TEST_F(IniTest, ReadsAreCutTo254Characters)
{
    const QString longValue = QString(254, u'x') + QStringLiteral("0123456789012345678901234567890123456789012345");
    ASSERT_EQ(longValue.size(), 300);
    WriteIniValue(path(), QStringLiteral("A"), QStringLiteral("k"), longValue);
    EXPECT_EQ(ReadIniValue(path(), QStringLiteral("A"), QStringLiteral("k"), {}), longValue.left(254));
    EXPECT_EQ(ReadIniValue(path(), QStringLiteral("A"), QStringLiteral("missing"), longValue), longValue.left(254));
}

TEST_F(IniTest, LinesEndingInLineFeedOnlyAreRead)
{
    putBytes(path(), "[A]\nk=v\n[B]\nk=w");
    EXPECT_EQ(ReadIniValue(path(), QStringLiteral("B"), QStringLiteral("k"), {}), QStringLiteral("w"));
}

TEST_F(IniTest, ALoneCarriageReturnEndsALineForReadsAndWritesAlike)
{
    const struct {
        const char *name;
        QByteArray before;
        QByteArray after; // once B's x is written
    } cases[] = {
        {"last line ends in a lone CR", "[A]\r\nk=1\r", "[A]\r\nk=1\r[B]\r\nx=5\r\n"},
        {"last line is a section ending in a lone CR", "[A]\r\nk=1\r\n[B]\r", "[A]\r\nk=1\r\n[B]\rx=5\r\n"},
        {"every line ends in a lone CR", "[A]\rk=1\r", "[A]\rk=1\r[B]\rx=5\r"},
        {"lone CR in the middle", "[A]\rk=1\r\n[C]\r\ny=2\r\n", "[A]\rk=1\r\n[C]\r\ny=2\r\n[B]\rx=5\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        putBytes(path(), c.before);
        EXPECT_EQ(ReadIniValue(path(), QStringLiteral("A"), QStringLiteral("k"), {}), QStringLiteral("1"));
        WriteIniValue(path(), QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("5"));
        EXPECT_EQ(bytesOf(path()), c.after);
        EXPECT_EQ(ReadIniValue(path(), QStringLiteral("B"), QStringLiteral("x"), {}), QStringLiteral("5"));
        EXPECT_EQ(ReadIniValue(path(), QStringLiteral("A"), QStringLiteral("k"), {}), QStringLiteral("1"));
        // Written again, the value is replaced in its place, never added twice.
        WriteIniValue(path(), QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("6"));
        EXPECT_EQ(bytesOf(path()), QByteArray(c.after).replace("x=5", "x=6"));
    }
}

TEST_F(IniTest, EveryReadSeesTheFileAsItIsNow)
{
    putBytes(path(), "[A]\r\nk=1\r\n");
    EXPECT_EQ(ReadIniValue(path(), QStringLiteral("A"), QStringLiteral("k"), {}), QStringLiteral("1"));
    putBytes(path(), "[A]\r\nk=2\r\n");
    EXPECT_EQ(ReadIniValue(path(), QStringLiteral("A"), QStringLiteral("k"), {}), QStringLiteral("2"));
}

TEST_F(IniTest, WriteChangesOnlyWhatItMust)
{
    struct Case {
        const char *name;
        const char *before; // nullptr: no file
        const char *section;
        const char *key;
        QString value;
        QByteArray after;
    };
    const QByteArray commented = "; cabecera\r\n"
                                 "\r\n"
                                 "[A]\r\n"
                                 "uno=1\r\n"
                                 "; nota\r\n"
                                 "  Dos = 2 \r\n"
                                 "\r\n"
                                 "[B]\r\n"
                                 "tres=3\r\n";
    const Case cases[] = {
        {"new file", nullptr, "Sec", "clave", QStringLiteral("v"), "[Sec]\r\nclave=v\r\n"},
        {"empty file", "", "Sec", "clave", QStringLiteral("v"), "[Sec]\r\nclave=v\r\n"},
        {"names lose surrounding blanks, the value keeps them", nullptr, "  Sec ", " clave ", QStringLiteral(" v "),
         "[Sec]\r\nclave= v \r\n"},
        {"existing key replaced, its spelling and layout kept", commented.constData(), "a", "DOS", QStringLiteral("22"),
         QByteArray(commented).replace("  Dos = 2 \r\n", "  Dos = 22\r\n")},
        {"new key after the last key of its section", commented.constData(), "A", "cuatro", QStringLiteral("4"),
         QByteArray(commented).replace("  Dos = 2 \r\n", "  Dos = 2 \r\ncuatro=4\r\n")},
        {"new key in a section without keys", "[A]\r\n\r\n[B]\r\nx=1\r\n", "A", "k", QStringLiteral("v"),
         "[A]\r\nk=v\r\n\r\n[B]\r\nx=1\r\n"},
        {"new section at the end", commented.constData(), "C", "k", QStringLiteral("v"), commented + "[C]\r\nk=v\r\n"},
        {"empty value is written, not deleted", commented.constData(), "B", "tres", QString(),
         QByteArray(commented).replace("tres=3", "tres=")},
        {"line breaks become blanks", "[A]\r\nk=1\r\n", "A", "k", QStringLiteral("a\r\nb\rc\nd"),
         "[A]\r\nk=a  b c d\r\n"},
        {"first of duplicated keys", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", QStringLiteral("x"), "[A]\r\nk=x\r\nK=2\r\n"},
        {"first of duplicated sections", "[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n", "A", "z", QStringLiteral("3"),
         "[A]\r\nx=1\r\nz=3\r\n[B]\r\n[a]\r\ny=2\r\n"},
        {"file without a final line end, new key", "[A]\r\nx=1", "A", "y", QStringLiteral("2"),
         "[A]\r\nx=1\r\ny=2\r\n"},
        {"file without a final line end, new section", "[A]\r\nx=1", "B", "y", QStringLiteral("2"),
         "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"line feed file stays so", "[A]\nx=1\n", "A", "y", QStringLiteral("2"), "[A]\nx=1\ny=2\n"},
        {"line feed file, new section", "[A]\nx=1\n", "B", "y", QStringLiteral("2"), "[A]\nx=1\n[B]\ny=2\n"},
        {"Windows-1252 bytes, '?' for what it lacks", nullptr, "A\u00F1o", "Nombre",
         QStringLiteral("\u00D1and\u00FA \u20AC5 \u03A9"),
         "[A\xF1o]\r\nNombre=\xD1"
         "and\xFA \x80"
         "5 ?\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (c.before)
            putBytes(path(), c.before);
        WriteIniValue(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.value);
        EXPECT_EQ(bytesOf(path()), c.after);
    }
}

TEST_F(IniTest, WrittenValuesReadBack)
{
    const QString values[] = {
        QStringLiteral("\u00D1and\u00FA \u00E1\u00E9\u00ED\u00F3\u00FA \u00BF\u00A1 \u20AC"),
        QString(),
        QStringLiteral("a=b;c"),
    };
    for (const QString &value : values) {
        WriteIniValue(path(), QStringLiteral("Sec"), QStringLiteral("k"), value);
        EXPECT_EQ(ReadIniValue(path(), QStringLiteral("sec"), QStringLiteral("K"), QStringLiteral("def")), value);
    }
    WriteIniValue(path(), QStringLiteral("Sec"), QStringLiteral("k"), QStringLiteral("a\r\nb"));
    EXPECT_EQ(ReadIniValue(path(), QStringLiteral("Sec"), QStringLiteral("k"), {}), QStringLiteral("a  b"));
    EXPECT_EQ(bytesOf(path()), QByteArray("[Sec]\r\nk=a  b\r\n"));
}

// A write that cannot complete leaves the settings that were there, whole, and says why: a full disk (here a
// limit on the size of the files this process writes, which holds for root as well), a new file whose bytes the
// share does not confirm at its sync, a file marked read-only (which root could write over, and does not).
TEST_F(IniTest, AWriteThatCannotCompleteLeavesTheFileAsItWas)
{
    QByteArray before = "[Conexion]\r\nServidor=CENTRAL\r\n";
    for (int i = 0; before.size() < 8192; ++i)
        before += "; linea de relleno " + QByteArray::number(i) + "\r\n";
    const struct {
        const char *what;
        rlim_t sizeLimit; // 0: none
        qinv::test::FailingShare::Failures fail;
        mode_t mode;
        QString failure;
    } cases[] = {
        {"a file-size limit", 1024, {}, 0644, kTooLarge},
        {"the new file's sync refused", 0, {.sync = 1}, 0644, kIoError},
        {"a file marked read-only", 0, {}, 0444, QStringLiteral("el archivo es de solo lectura")},
    };
    const QByteArray name = QFile::encodeName(path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        putBytes(path(), before);
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        {
            const qinv::test::FailingShare share(c.fail);
            std::optional<qinv::test::FileSizeLimit> limit;
            if (c.sizeLimit > 0) {
                ASSERT_TRUE(limit.emplace(c.sizeLimit).isSet());
            }
            const qinv::sys::Written written = WriteIniValue(path(), QStringLiteral("Conexion"),
                                                             QStringLiteral("Servidor"), QStringLiteral("AGENCIA2"));
            EXPECT_EQ(written.saved, qinv::sys::Saved::No);
            EXPECT_EQ(written.failure, c.failure);
        }

        EXPECT_EQ(bytesOf(path()), before);
        struct stat now = {};
        ASSERT_EQ(::stat(name.constData(), &now), 0);
        EXPECT_EQ(now.st_mode & 07777, c.mode);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("qOne.ini")});
        ASSERT_EQ(::chmod(name.constData(), 0644), 0);
        EXPECT_EQ(
            WriteIniValue(path(), QStringLiteral("Conexion"), QStringLiteral("Servidor"), QStringLiteral("AGENCIA2"))
                .saved,
            qinv::sys::Saved::Yes);
        EXPECT_EQ(bytesOf(path()), QByteArray(before).replace("CENTRAL", "AGENCIA2"));
    }
}

// qOne.ini shared by the users of a workstation's group, in the program's folder: a setting one of them
// changes is saved, and the file stays theirs (owner, group, mode and access list) for the next one. Replaced
// whole where the writer may make a file beside it and give it the owner; otherwise written in place.
TEST_F(IniTest, ASharedFileIsSavedAndStaysItsOwnersAndGroups)
{
    constexpr uid_t owner = 1234, member = 4321;
    constexpr gid_t group = 2345;
    const struct {
        const char *what;
        uid_t fileOwner;
        mode_t folderMode, fileMode;
        uid_t writer; // root, or a member of the file's group
        bool saved, replaced;
        const char *list = nullptr; // entries of its access list, given after its mode
    } cases[] = {
        {"root, of another user's file", owner, 0755, 0664, 0, true, true},
        {"the owner, in a folder the group may write in", member, 0777, 0640, member, true, true},
        {"a member, in a folder only root may write in", owner, 0755, 0664, member, true, false},
        {"a member, who may not give the file to its owner", owner, 0777, 0664, member, true, false},
        {"a member, of a file only its owner may write", owner, 0755, 0644, member, false, false},
        {"root, of a file whose access list lets another user write it", owner, 0755, 0640, 0, true, true,
         "u:1002:rw-"},
        {"the owner, of a file whose access list names a user and a group", member, 0777, 0640, member, true, true,
         "u:1002:rw-,g:3000:r--"},
    };
    // Every user reaches the program's folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QByteArray before = "[Conexion]\r\nServidor=CENTRAL\r\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/qOne.ini");
        const QByteArray name = QFile::encodeName(file);
        putBytes(file, before);
        ASSERT_EQ(::chown(name.constData(), c.fileOwner, group), 0);
        ASSERT_EQ(::chmod(name.constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        if (c.list) {
            ASSERT_TRUE(qinv::test::addToAccessList(file, QString::fromLatin1(c.list)));
        }
        const QString list = qinv::test::accessListOf(file);
        ASSERT_FALSE(list.isEmpty());
        struct stat old = {};
        ASSERT_EQ(::stat(name.constData(), &old), 0);

        {
            const qinv::test::FileAccessAs writer(c.writer, c.writer == 0 ? 0 : group);
            ASSERT_TRUE(writer.isSet());
            const qinv::sys::Written written =
                WriteIniValue(file, QStringLiteral("Conexion"), QStringLiteral("Servidor"), QStringLiteral("AGENCIA2"));
            EXPECT_EQ(written.saved, c.saved ? qinv::sys::Saved::Yes : qinv::sys::Saved::No);
            EXPECT_EQ(written.failure, c.saved ? QString() : kNoPermission);
        }

        EXPECT_EQ(bytesOf(file), c.saved ? QByteArray(before).replace("CENTRAL", "AGENCIA2") : before);
        struct stat now = {};
        ASSERT_EQ(::stat(name.constData(), &now), 0);
        EXPECT_EQ(now.st_uid, c.fileOwner);
        EXPECT_EQ(now.st_gid, group);
        EXPECT_EQ(now.st_mode & 07777, old.st_mode & 07777);
        EXPECT_EQ(qinv::test::accessListOf(file), list);
        EXPECT_EQ(now.st_ino != old.st_ino, c.replaced) << "replaced whole, not written in place";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("qOne.ini")});
    }
}

// qOne.ini on a disk mounted through FUSE (a network share, a FAT disk), which shows every file with one owner and
// mode and answers that it does not change them, or on one mounted once for all users, which refuses anyone but the
// owner it shows them as any change (EPERM): the setting is saved, the file showing what it showed.
TEST_F(IniTest, AFileOnADiskThatKeepsNoOwnersOrModesIsSaved)
{
    const QByteArray before = "[Conexion]\r\nServidor=CENTRAL\r\n";
    for (const int number : {ENOSYS, EOPNOTSUPP, EPERM}) {
        SCOPED_TRACE(number);
        putBytes(path(), before);
        ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
        {
            const qinv::test::DiskKeepingNone disk(number);
            const qinv::sys::Written written = WriteIniValue(path(), QStringLiteral("Conexion"),
                                                             QStringLiteral("Servidor"), QStringLiteral("AGENCIA2"));
            EXPECT_EQ(written.saved, qinv::sys::Saved::Yes);
            EXPECT_EQ(written.failure, QString());
        }
        EXPECT_EQ(bytesOf(path()), QByteArray(before).replace("CENTRAL", "AGENCIA2"));
        struct stat now = {};
        ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &now), 0);
        EXPECT_EQ(now.st_mode & 07777, mode_t(0644));
    }
}

// Written in place (a folder the user may not write in), the answer is what a read of the file shows once the
// text put back was synced: Yes with the new text whole, No with every byte of the old text as it was, Damaged
// with neither; Unconfirmed where that sync failed, or no read of the file succeeded (a read shows what the system
// holds, not what the share kept); and a failure says why, as the system said it. Whatever step failed: a full
// disk or a file-size limit (here this process's own), an I/O error of a share part way through a write, a write
// whose bytes land though the share answers an error for them (as NFS reports an earlier write-back error), an
// error the share reports only at the sync, a cut that fails, a share whose writes then keep failing, a read back
// that fails.
TEST_F(IniTest, AnInPlaceWriteAnswersWhatTheFileHoldsAndWhy)
{
    using qinv::sys::Saved;
    constexpr uid_t member = 4321;
    constexpr gid_t group = 2345;
    QByteArray before = "[Conexion]\r\nServidor=CENTRAL\r\n";
    for (int n = 1; before.size() < 8150; ++n)
        before += "[Seccion" + QByteArray::number(n) + "]\r\nClave=valor " + QByteArray::number(n) + "\r\n";
    before += "[Final]\r\nClave=";
    before += QByteArray(8201 - 2 - before.size(), 'x') + "\r\n";
    ASSERT_EQ(before.size(), 8201);
    const char *longer = "AGENCIA NORTE 2", *shorter = "C1", *same = "AGENCIA";
    using enum Saved;
    enum Cause { None, Io, TooLarge };
    const struct {
        const char *what;
        const char *value;
        int sizeLimit; // 0: none
        qinv::test::FailingShare::Failures fail;
        Saved saved;
        Cause cause;
    } cases[] = {
        {"a longer value", longer, 0, {}, Yes, None},
        {"a shorter value", shorter, 0, {}, Yes, None},
        {"a value of the same length", same, 0, {}, Yes, None},
        {"a longer value, with no room for it", longer, 1024, {}, No, TooLarge},
        {"a shorter value, the file-size limit reached part way", shorter, 1024, {}, No, TooLarge},
        {"longer, an I/O error part way through the growth", longer, 0, {.write = 1, .part = 4}, No, Io},
        {"longer, an I/O error half way over the old text", longer, 0, {.write = 2, .part = 4000}, No, Io},
        {"shorter, an I/O error half way", shorter, 0, {.write = 1, .part = 4000}, No, Io},
        {"a longer value, an I/O error at once", longer, 0, {.write = 2}, No, Io},
        // Caught before any old byte is written over, so that nothing of the old text needs putting back.
        {"longer, the growth refused at its sync, no write after", longer, 0, {.writesFrom = 2, .sync = 1}, No, Io},
        {"a longer value, refused at the last sync", longer, 0, {.sync = 2}, No, Io},
        {"a value of the same length, written whole, refused at the sync", same, 0, {.sync = 1}, No, Io},
        {"a shorter value, the cut refused", shorter, 0, {.resize = 1}, No, Io},
        {"a shorter value, refused at the sync after the cut", shorter, 0, {.sync = 1}, No, Io},
        // The old text is put back, but the share refuses to say that it reached it: neither text is known to be there.
        {"a value of the same length, refused at every sync", same, 0, {.syncsFrom = 1}, Unconfirmed, Io},
        {"same length, lands, put back, that sync refused", same, 0, {.sync = 1, .lands = 1}, Unconfirmed, Io},
        {"shorter, I/O error half way, every sync refused",
         shorter,
         0,
         {.write = 1, .part = 4000, .syncsFrom = 1},
         Unconfirmed,
         Io},
        {"same length, lands, no write, every sync refused",
         same,
         0,
         {.writesFrom = 2, .syncsFrom = 1, .lands = 1},
         Unconfirmed,
         Io},
        // Read back through a new handle where the writer's fails, before anything is said of the file.
        {"same length, lands, the read back fails, a new handle reads", same, 0, {.lands = 1, .read = 1}, No, Io},
        {"same length, lands, no write, a new handle reads",
         same,
         0,
         {.writesFrom = 2, .lands = 1, .read = 1},
         Yes,
         None},
        {"same length, lands, every read back fails", same, 0, {.lands = 1, .readsFrom = 1}, Unconfirmed, Io},
        // Every byte of a write the share failed is put back, also those it said it did not take.
        {"shorter, the write lands and then fails", shorter, 0, {.lands = 1}, No, Io},
        {"same length, the write lands and then fails", same, 0, {.lands = 1}, No, Io},
        {"longer, the growth lands and then fails", longer, 0, {.lands = 1}, No, Io},
        {"longer, the write over the old text lands and then fails", longer, 0, {.lands = 2}, No, Io},
        {"shorter, every write lands and fails", shorter, 0, {.landsFrom = 1}, No, Io},
        {"same length, every write lands and fails", same, 0, {.landsFrom = 1}, No, Io},
        {"longer, every write lands and fails", longer, 0, {.landsFrom = 1}, No, Io},
        // The write lands and fails, and the share takes nothing more: the file holds what the write left.
        {"shorter, lands, then no write", shorter, 0, {.writesFrom = 2, .lands = 1}, Damaged, Io},
        {"same length, lands, then no write", same, 0, {.writesFrom = 2, .lands = 1}, Yes, None},
        {"longer, the growth lands, then no write", longer, 0, {.writesFrom = 2, .lands = 1}, No, Io},
        {"longer, lands over the old text, then no write", longer, 0, {.writesFrom = 3, .lands = 2}, Damaged, Io},
        {"shorter, I/O error half way, then no write",
         shorter,
         0,
         {.write = 1, .part = 4000, .writesFrom = 2},
         Damaged,
         Io},
    };
    // Only root may make a file in the program's folder; the group's members may write qOne.ini.
    const QString folder = dir.filePath(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString file = folder + QStringLiteral("/qOne.ini");
    const QByteArray name = QFile::encodeName(file);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        putBytes(file, before);
        ASSERT_EQ(::chown(name.constData(), 0, group), 0);
        ASSERT_EQ(::chmod(name.constData(), 0664), 0);
        struct stat old = {};
        ASSERT_EQ(::stat(name.constData(), &old), 0);

        std::optional<qinv::sys::Written> written;
        {
            const qinv::test::FileAccessAs writer(member, group);
            ASSERT_TRUE(writer.isSet());
            const qinv::test::FailingShare share(c.fail);
            std::optional<qinv::test::FileSizeLimit> limit;
            if (c.sizeLimit > 0) {
                ASSERT_TRUE(limit.emplace(rlim_t(c.sizeLimit)).isSet());
            }
            written =
                WriteIniValue(file, QStringLiteral("Conexion"), QStringLiteral("Servidor"), QLatin1String(c.value));
        }

        const QByteArray holds = bytesOf(file);
        const QByteArray after = QByteArray(before).replace("CENTRAL", c.value);
        if (c.saved != Unconfirmed) {
            EXPECT_EQ(written->saved, holds == after ? Yes : holds == before ? No : Damaged) << "what the file holds";
        }
        EXPECT_EQ(written->saved, c.saved);
        const QString causes[] = {QString(), kIoError, kTooLarge};
        EXPECT_EQ(written->failure, causes[c.cause]);
        struct stat now = {};
        ASSERT_EQ(::stat(name.constData(), &now), 0);
        EXPECT_EQ(now.st_ino, old.st_ino) << "written in place";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("qOne.ini")});
    }
}

// What the file layer logs (qinv.sys) while it lives.
class SysLog final {
public:
    SysLog() : m_previous(qInstallMessageHandler(&SysLog::record)) { lines().clear(); }
    ~SysLog() { qInstallMessageHandler(m_previous); }
    SysLog(const SysLog &) = delete;
    SysLog &operator=(const SysLog &) = delete;
    static QStringList &lines()
    {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        if (context.category && QByteArray(context.category) == "qinv.sys")
            lines() << text;
    }
    QtMessageHandler m_previous;
};

// A write in place that succeeds logs no failure (that the file could not be made beside the old one is the
// reason for the write in place, not a failure of it); one that fails logs why.
TEST_F(IniTest, AnInPlaceWriteLogsAFailureOnlyWhereThereIsOne)
{
    constexpr uid_t member = 4321;
    constexpr gid_t group = 2345;
    const QString folder = dir.filePath(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString file = folder + QStringLiteral("/qOne.ini");
    const QByteArray name = QFile::encodeName(file);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a write that fails" : "a write that succeeds");
        putBytes(file, "[Conexion]\r\nServidor=CENTRAL\r\n");
        ASSERT_EQ(::chown(name.constData(), 0, group), 0);
        ASSERT_EQ(::chmod(name.constData(), 0664), 0);
        const SysLog log;
        {
            const qinv::test::FileAccessAs writer(member, group);
            ASSERT_TRUE(writer.isSet());
            const qinv::test::FailingShare share(fails ? qinv::test::FailingShare::Failures{.write = 1}
                                                       : qinv::test::FailingShare::Failures{});
            EXPECT_EQ(
                WriteIniValue(file, QStringLiteral("Conexion"), QStringLiteral("Servidor"), QStringLiteral("AG")).saved,
                fails ? qinv::sys::Saved::No : qinv::sys::Saved::Yes);
        }
        EXPECT_EQ(SysLog::lines().isEmpty(), !fails) << SysLog::lines().join(u'\n').toStdString();
    }
}

TEST_F(IniTest, UnwritablePlaceIsLeftAsItWasAndTheWriteSaysSo)
{
    putBytes(path("plain.txt"), "not a folder");
    const struct {
        QString place;
        const char *failure;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing/qOne.ini")), "no existe el archivo o la carpeta"},
        {dir.filePath(QStringLiteral("plain.txt/qOne.ini")), "una parte de la ruta no es una carpeta"},
        {dir.path(), "la ruta es una carpeta, no un archivo"},
    };
    for (const auto &[place, failure] : cases) {
        SCOPED_TRACE(place.toStdString());
        const qinv::sys::Written written =
            WriteIniValue(place, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
        EXPECT_EQ(written.saved, qinv::sys::Saved::No);
        EXPECT_EQ(written.failure, QString::fromUtf8(failure));
        EXPECT_EQ(ReadIniValue(place, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("def")),
                  QStringLiteral("def"));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
    EXPECT_EQ(bytesOf(path("plain.txt")), QByteArray("not a folder"));
    EXPECT_EQ(WriteIniValue(path("qOne.ini"), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")).saved,
              qinv::sys::Saved::Yes)
        << "the place beside, which takes it";
}

// A write's results compared in a test show what the file holds by its name where the comparison fails.
TEST(SavedPrinter, AFailedComparisonNamesWhatTheFileHolds)
{
    using qinv::sys::Saved;
    const struct {
        Saved saved;
        const char *shown;
    } cases[] = {{Saved::Yes, "Saved::Yes"},
                 {Saved::No, "Saved::No"},
                 {Saved::Damaged, "Saved::Damaged"},
                 {Saved::Unconfirmed, "Saved::Unconfirmed"},
                 {Saved::Elsewhere, "Saved::Elsewhere"}};
    for (const auto &c : cases)
        EXPECT_EQ(::testing::PrintToString(c.saved), c.shown);
}

// What is in `folder`, links that lead nowhere included.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The file the new text was made in beside qOne.ini, by its name: qOne.ini and six letters or digits.
bool isNewFileName(const QString &name)
{
    static const QRegularExpression made(QStringLiteral("^qOne\\.ini\\.[A-Za-z0-9]{6}$"));
    return made.match(name).hasMatch();
}

const QByteArray kBefore = "[Conexion]\r\nServidor=CENTRAL\r\n";
const QByteArray kAfter = "[Conexion]\r\nServidor=AGENCIA2\r\n";

// Whether `written` names the one file beside qOne.ini in `folder` (`entries`, qOne.ini left out), made for the new
// text and holding it whole.
::testing::AssertionResult keptBeside(const qinv::sys::Written &written, const QString &folder,
                                      const QStringList &entries)
{
    if (entries.size() != 1 || !isNewFileName(entries[0]))
        return ::testing::AssertionFailure() << "beside qOne.ini: " << entries.join(u' ').toStdString();
    if (written.kept != folder + u'/' + entries[0])
        return ::testing::AssertionFailure() << "the answer names " << written.kept.toStdString();
    if (bytesOf(written.kept) != kAfter)
        return ::testing::AssertionFailure() << "the file kept holds " << bytesOf(written.kept).toStdString();
    return ::testing::AssertionSuccess();
}

// qOne.ini on the desktop's mount of a share. No descriptor of the program is open on the file when the new file is
// renamed over it, and every byte of the new file reached it through the calls the mount was measured by (the seam
// fails the test otherwise). Where another desk holds it open, the mount's client deletes it to rename the new file
// over it, a delete the server keeps pending, and answers the rename that a file is there: the old file no longer
// opens, and is gone once that desk lets go. The new file, the only whole copy of the settings then, stays beside it
// with the old one's mode, and the answer names it and says the file is most likely open on another desk. Where that
// desk let no one delete it, the file stays as it was, said the same way, and nothing is left beside it.
TEST_F(IniTest, ARenameTheShareRefusedKeepsTheNewFileWhereTheOldOneWouldBeDeleted)
{
    using qinv::sys::Saved;
    const QString openElsewhere =
        QStringLiteral("el recurso compartido no lo permitió, lo más probable porque el archivo está abierto en otro "
                       "equipo");
    const struct {
        const char *what;
        bool held, deleteRefused;
        Saved saved;
    } cases[] = {
        {"no other desk holds it", false, false, Saved::Yes},
        {"another desk holds it, and the client deletes it", true, false, Saved::Elsewhere},
        {"another desk holds it, letting no one delete it", true, true, Saved::No},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/qOne.ini");
        putBytes(file, kBefore);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        qinv::sys::Written written;
        {
            qinv::test::ShareOnADesk share;
            share.heldByAnotherDesk = c.held;
            share.deleteRefused = c.deleteRefused;
            written =
                WriteIniValue(file, QStringLiteral("Conexion"), QStringLiteral("Servidor"), QStringLiteral("AGENCIA2"));
            EXPECT_TRUE(QFileInfo::exists(file)) << "the name stays while the other desk holds it";
        }
        EXPECT_EQ(written.saved, c.saved);
        EXPECT_EQ(written.failure, c.saved == Saved::Yes ? QString() : openElsewhere);
        const QStringList entries = entriesOf(folder);
        if (c.saved != Saved::Elsewhere) {
            EXPECT_EQ(entries, QStringList{QStringLiteral("qOne.ini")});
            EXPECT_EQ(bytesOf(file), c.saved == Saved::Yes ? kAfter : kBefore);
            EXPECT_EQ(written.kept, QString());
            EXPECT_EQ(written.unchecked, QString());
            continue;
        }
        EXPECT_EQ(written.unchecked, QStringLiteral("el sistema rechazó la operación"));
        EXPECT_FALSE(QFileInfo::exists(file)) << "gone once the other desk let go";
        ASSERT_TRUE(keptBeside(written, folder, entries));
        struct stat kept = {};
        ASSERT_EQ(::stat(QFile::encodeName(written.kept).constData(), &kept), 0);
        EXPECT_EQ(kept.st_mode & 07777, mode_t(0640));
        // Until the file kept is put back, the settings are not known: never read as none, nor written again from
        // nothing beside it.
        const qinv::IniText after(file);
        EXPECT_FALSE(after.isRead());
        EXPECT_TRUE(after.failure().contains(written.kept)) << after.failure().toStdString();
        const qinv::sys::Written again =
            WriteIniValue(file, QStringLiteral("Conexion"), QStringLiteral("Puerto"), QStringLiteral("1433"));
        EXPECT_EQ(again.saved, Saved::No);
        EXPECT_EQ(again.failure, after.failure());
        EXPECT_EQ(entriesOf(folder), entries);
        ASSERT_TRUE(QFile::rename(written.kept, file));
        EXPECT_EQ(ReadIniValue(file, QStringLiteral("Conexion"), QStringLiteral("Servidor"), {}),
                  QStringLiteral("AGENCIA2"));
    }
}

// A rename that failed is answered by the file there, opened again, as the workbook's save answers it. Another program
// wrote the file meanwhile, another desk deleted it as it was opened, or the file would not open: the new file stays
// beside it, named, and so does the reason it would not open. There was no file before and still is none: nothing is
// left, and nothing is kept. The share did the very rename it answered an error for, whatever time it set: the file
// holds the new text. The new file no longer where it was made, and the file there another: nothing is named, and what
// the file holds is not known.
TEST_F(IniTest, ARenameThatFailedIsAnsweredByWhatIsThereAfterIt)
{
    using qinv::sys::Saved;
    using qinv::test::RenameRefused;
    const QByteArray other = "[Conexion]\r\nServidor=OTRO\r\n";
    const struct {
        const char *what;
        bool there; // a file before the write
        RenameRefused::Meanwhile meanwhile;
        Saved saved;
        QByteArray holds; // the file, after: empty where none can be read
        const char *unchecked = "";
        RenameRefused::Opened opened = {};
    } cases[] = {
        {"another program wrote the file meanwhile", true,
         [&](const QString &, const QString &to) { putBytes(to, other); }, Saved::Elsewhere, other},
        {"another desk deleted it as it was opened", true, {}, Saved::Elsewhere, {}, "", qinv::test::deletedAsOpened()},
        {"a link that leads back to itself is put in its place",
         true,
         qinv::test::linkToItself(),
         Saved::Elsewhere,
         {},
         "los enlaces simbólicos llevan de uno a otro sin llegar a ningún archivo"},
        {"there was no file, and still is none", false, {}, Saved::No, {}},
        {"the share did the rename it refused", true, qinv::test::renamedByTheShare(), Saved::Yes, kAfter},
        {"the share did the rename it refused, setting another time", true, qinv::test::renamedByTheShare(true),
         Saved::Yes, kAfter},
        {"the new file gone, another file in its place", true,
         [&](const QString &from, const QString &to) {
             ::unlink(QFile::encodeName(from).constData());
             putBytes(to, other);
         },
         Saved::Unconfirmed, other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/qOne.ini");
        if (c.there)
            putBytes(file, kBefore);
        qinv::sys::Written written;
        {
            const RenameRefused share(EIO, c.meanwhile, c.opened);
            written =
                WriteIniValue(file, QStringLiteral("Conexion"), QStringLiteral("Servidor"), QStringLiteral("AGENCIA2"));
        }
        EXPECT_EQ(written.saved, c.saved);
        EXPECT_EQ(written.failure, c.saved == Saved::Yes ? QString() : kIoError);
        EXPECT_EQ(written.unchecked, QString::fromUtf8(c.unchecked));
        EXPECT_EQ(bytesOf(file), c.holds);
        QStringList entries = entriesOf(folder);
        entries.removeAll(QStringLiteral("qOne.ini"));
        if (c.saved != Saved::Elsewhere) {
            EXPECT_EQ(entries, QStringList()) << "nothing beside it";
            EXPECT_EQ(written.kept, QString());
            continue;
        }
        EXPECT_TRUE(keptBeside(written, folder, entries));
    }
}

} // namespace
