#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/sys/Sys.h"
#include "support/FileAccessAs.h"

namespace sys = qinv::sys;

namespace {

struct CaseErrno {
    int number;
    const char *says;
};

constexpr CaseErrno ErrnoCases[] = {
    {EACCES, "no hay permiso de acceso"},
    {ENOSPC, "no queda espacio en el disco"},
    {EFBIG, "el archivo pasa del tamaño que el disco o el sistema permiten"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    {ENOMEM, "no hay memoria suficiente"},
    // What a disk mounted through FUSE answers for an owner, a mode or an access list it does not keep.
    {ENOSYS, "el disco no admite esta operación"},
    {ENOTSUP, "el disco no admite esta operación"},
    {EOPNOTSUPP, "el disco no admite esta operación"},
    {EPROTO, "el sistema no pudo completar la operación (error 71)"},
};

} // namespace

TEST(SystemErrorText, ErrnoIsWordedInSpanish)
{
    static_assert(EPROTO == 71);
    for (const CaseErrno &c : ErrnoCases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(sys::errnoText(c.number), QString::fromUtf8(c.says));
    }
}

// Qt words a file's failure in the C library's English wherever no Spanish locale is installed. The user
// reads why in Spanish: by errno where it is the failure's own, else by the kind of the failure.
TEST(SystemErrorText, FileFailuresAreWordedByTheirCause)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every user reaches the folder; its file is root's alone.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString own = dir.filePath(QStringLiteral("propio.txt"));
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0600), 0);
    const struct {
        const char *what;
        QString path;
        QIODevice::OpenMode mode;
        bool asAnotherUser;
        const char *says;
    } cases[] = {
        {"missing file", dir.filePath(QStringLiteral("falta.txt")), QIODevice::ReadOnly, false,
         "no existe el archivo o la carpeta"},
        {"a file taken for a folder", own + QStringLiteral("/x.csv"), QIODevice::WriteOnly, false,
         "una parte de la ruta no es una carpeta"},
        {"another user's file", own, QIODevice::ReadOnly, true, "no hay permiso de acceso"},
        {"a folder written as a file", dir.path(), QIODevice::WriteOnly, false,
         "la ruta es una carpeta, no un archivo"},
        // Qt refuses it with a text of its own and no errno.
        {"a folder read as a file", dir.path(), QIODevice::ReadOnly, false, "la ruta es una carpeta, no un archivo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(c.path);
        errno = 0;
        int number = 0;
        {
            const qinv::test::FileAccessAs user(c.asAnotherUser ? 1234 : 0, c.asAnotherUser ? 2345 : 0);
            ASSERT_TRUE(!c.asAnotherUser || user.isSet());
            ASSERT_FALSE(file.open(c.mode));
            number = errno;
        }
        EXPECT_EQ(sys::fileErrorText(file, number), QString::fromUtf8(c.says));
    }

    // A write that fails when the buffer is written out.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    full.write("x");
    ASSERT_FALSE(full.flush());
    EXPECT_EQ(sys::fileErrorText(full, errno), QStringLiteral("no queda espacio en el disco"));

    // errno left by another call is not taken for the file's failure.
    QFile missing(dir.filePath(QStringLiteral("falta.txt")));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(sys::fileErrorText(missing, EACCES), QStringLiteral("el sistema no permite abrirlo"));
}

TEST(SystemErrorText, FailuresQtGivesAsATextAreWordedByErrno)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("archivo"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir inside(file + QStringLiteral("/qinv-XXXXXX"));
    const int number = errno;
    ASSERT_FALSE(inside.isValid());
    EXPECT_EQ(sys::failureText(inside.errorString(), number), QStringLiteral("una parte de la ruta no es una carpeta"));
    EXPECT_EQ(sys::failureText(inside.errorString(), EACCES),
              QStringLiteral("el sistema no pudo completar la operación"));

    QProcess process;
    process.start(QStringLiteral("/no/such/program"), {});
    ASSERT_FALSE(process.waitForStarted(-1));
    EXPECT_EQ(sys::processErrorText(process), QStringLiteral("el sistema no permitió iniciarlo"));
}
