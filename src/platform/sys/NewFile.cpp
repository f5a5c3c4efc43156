#include "platform/sys/NewFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFileInfo>

#include "platform/sys/Replaceable.h"
#include "platform/sys/Sys.h"
#include "platform/sys/SysShared.h"
#include "platform/sys/SystemPath.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace qinv::sys {

namespace {

Replaceable<NewFileCalls> &replaceableNewFileCalls()
{
    static Replaceable<NewFileCalls> calls;
    return calls;
}

// The disks the system keeps itself, by the number statfs gives their kind: local disks and the system's memory,
// FAT, exFAT and NTFS among them where the system's own driver mounts them (through FUSE they are FUSE's).
constexpr qint64 KeptBySystem[] = {
    0xEF53,     // ext2, ext3, ext4
    0x58465342, // xfs
    0x9123683E, // btrfs
    0x01021994, // tmpfs
    0x858458F6, // ramfs
    0xF2F52010, // f2fs
    0x3153464A, // jfs
    0x52654973, // reiserfs
    0x3434,     // nilfs2
    0x2FC12FC1, // zfs
    0xCA451A4E, // bcachefs
    0x794C7630, // overlay, over one of these
    0x4D44,     // vfat
    0x2011BAB0, // exfat
    0x7366746E, // ntfs3
    0x482B,     // hfsplus
};

const QString kOpenOnAnotherDesk = QStringLiteral(
    "el recurso compartido no lo permitió, lo más probable porque el archivo está abierto en otro equipo");

// Why a rename of a new file over `file` failed with `number`. A share refuses to replace a file another desk holds
// open: the desktop's mount answers that a file is there (which a rename that replaces never means of itself), the
// system's SMB client that access is refused.
QString refusedRenameText(const QString &file, bool replacing, int number)
{
    if (replacing) {
        const bool busy = number == EACCES || number == EPERM || number == EBUSY || number == ETXTBSY;
        if (number == EEXIST || (busy && !onDiskKeptBySystem(QFileInfo(file).absolutePath())))
            return kOpenOnAnotherDesk;
    }
    return number > 0 ? errnoText(number) : kSystemFailed;
}

// The file at `path` as a descriptor of it shows it, opened through the calls above and closed again at once: none
// where it would not open or has no name left. `error` is the open's errno where it failed for another reason than
// that there is no file.
std::optional<FileStamp> openedStamp(const QString &path, int *error)
{
    *error = 0;
    const int fd = newFileCalls().open(path);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            *error = errno;
        return std::nullopt;
    }
#ifdef Q_OS_UNIX
    const std::optional<FileStamp> stamp = stampOfOpen(fd);
    ::close(fd);
#else
    const std::optional<FileStamp> stamp = stampOf(path);
    ::_close(fd);
#endif
    return stamp;
}

} // namespace

qint64 NewFileCalls::write(int file, qint64 offset, const char *data, qint64 size)
{
#ifdef Q_OS_UNIX
    for (;;) {
        const ssize_t written = ::pwrite(file, data, size_t(size), off_t(offset));
        if (written >= 0 || errno != EINTR)
            return written;
    }
#else
    if (::_lseeki64(file, offset, SEEK_SET) < 0)
        return -1;
    return ::_write(file, data, unsigned(size));
#endif
}

bool NewFileCalls::rename(const QString &from, const QString &to, bool replacing)
{
#ifdef Q_OS_LINUX
    if (!replacing) {
        const QByteArray source = QFile::encodeName(from);
        const QByteArray target = QFile::encodeName(to);
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return true;
        // Where the disk cannot rename so, a link does the same: none is made over a file that is there.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return true;
        }
        if (errno == EEXIST)
            return false;
    }
#else
    Q_UNUSED(replacing);
#endif
    std::error_code code;
    std::filesystem::rename(systemPath(from), systemPath(to), code);
    const std::error_condition condition = code.default_error_condition();
    errno = condition.category() == std::generic_category() ? condition.value() : 0;
    return !code;
}

int NewFileCalls::open(const QString &path)
{
#ifdef Q_OS_UNIX
    // Not blocking, should a named pipe have taken the file's place.
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#else
    return ::_wopen(reinterpret_cast<const wchar_t *>(path.utf16()), _O_RDONLY | _O_BINARY);
#endif
}

std::optional<qint64> NewFileCalls::diskKind(const QString &path)
{
#ifdef Q_OS_LINUX
    struct statfs disk = {};
    if (::statfs(QFile::encodeName(path).constData(), &disk) != 0)
        return std::nullopt;
    return qint64(disk.f_type);
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

NewFileCalls &newFileCalls()
{
    return replaceableNewFileCalls().get();
}

void setNewFileCalls(NewFileCalls *calls)
{
    replaceableNewFileCalls().install(calls);
}

bool keptBySystem(std::optional<qint64> kind)
{
    if (!kind)
        return false;
    for (const qint64 kept : KeptBySystem) {
        if (*kind == kept)
            return true;
    }
    return false;
}

bool onDiskKeptBySystem(const QString &path)
{
    return keptBySystem(newFileCalls().diskKind(path));
}

bool writeForward(int file, qint64 offset, const char *data, qint64 size)
{
    NewFileCalls &calls = newFileCalls();
    for (qint64 written = 0; written < size;) {
        errno = 0;
        const qint64 taken = calls.write(file, offset + written, data + written, size - written);
        if (taken <= 0)
            return false;
        written += taken;
    }
    return true;
}

RefusedRename afterRefusedRename(const QString &made, const FileStamp &madeStamp, const QString &file,
                                 const std::optional<FileStamp> &found, int number)
{
    RefusedRename after;
    after.error = number;
    after.failure = refusedRenameText(file, found.has_value(), number);
    int error = 0;
    const std::optional<FileStamp> there = openedStamp(file, &error);
    // A rename moves the new file, whatever the share answered: where it is no longer where it was made, the share
    // did the rename, and the file there is the new one unless it is plainly another. Its number and time need not
    // be those it had: a mount may show the number the name had, and a share may set the time.
    const std::optional<FileStamp> madeNow = stampOf(made);
    if (!madeNow || !madeNow->sameFile(madeStamp)) {
        if (there && there == found)
            after.end = RefusedRename::End::Refused;
        else if (there && there->size == madeStamp.size)
            after.end = RefusedRename::End::Done;
        else
            after.end = RefusedRename::End::Lost;
        return after;
    }
    if (!found || (there && there == found)) {
        after.end = RefusedRename::End::Refused;
        return after;
    }
    after.end = RefusedRename::End::Kept;
    if (error != 0)
        after.unchecked = errnoText(error);
    else
        after.gone = !there;
    return after;
}

} // namespace qinv::sys
