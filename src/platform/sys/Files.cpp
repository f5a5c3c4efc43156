#include "platform/sys/Sys.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include "platform/sys/FileStamp.h"
#include "platform/sys/KeptAccess.h"
#include "platform/sys/NewFile.h"
#include "platform/sys/Replaceable.h"
#include "platform/sys/SysShared.h"

#ifdef Q_OS_WIN
#include <io.h>
#endif
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Reading a file whole, and replacing one whole: the files the program keeps of its own (qOne.ini, the FEL journal).
namespace qinv::sys {

namespace {

FileMaker &fileMaker()
{
    static FileMaker make;
    return make;
}

} // namespace

void setFileToRead(FileMaker make)
{
    fileMaker() = std::move(make);
}

std::unique_ptr<QFile> fileToRead(const QString &path)
{
    const FileMaker &make = fileMaker();
    return make ? make(path) : std::make_unique<QFile>(path);
}

namespace {

// The file a replace of `path` writes: the one a link leads to, so that the link stays a link. Links that lead back
// to themselves are followed only so far: the path itself is then the file.
QString replacedFile(const QString &path)
{
    QFileInfo link(path);
    int depth = 128;
    while (--depth > 0 && link.isSymLink())
        link.setFile(link.symLinkTarget());
    return depth > 0 ? link.filePath() : path;
}

} // namespace

QString keptBeside(const QString &path)
{
    const QFileInfo file(replacedFile(path));
    if (file.exists())
        return {};
    // Named as makeNewFile names the new file.
    static const QRegularExpression kept(QStringLiteral("^.*\\.[A-Za-z0-9]{6}$"));
    const QDir folder = file.absoluteDir();
    for (const QString &name : folder.entryList({file.fileName() + QStringLiteral(".??????")},
                                                QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (kept.match(name).hasMatch())
            return folder.filePath(name);
    }
    return {};
}

std::optional<QByteArray> readFile(const QString &path, QString *failure)
{
    const std::unique_ptr<QFile> file = fileToRead(path);
    std::optional<QByteArray> read = readFile(*file, failure);
    // Not there, with its last text kept beside it: read as empty, it would be written again from nothing.
    if (read && !file->isOpen()) {
        if (const QString kept = keptBeside(path); !kept.isEmpty()) {
            if (failure)
                *failure = QStringLiteral("no está, pero junto a él quedó %1, que un guardado no pudo poner en su "
                                          "lugar; revíselo y cámbiele el nombre a %2")
                               .arg(QDir::toNativeSeparators(kept), QFileInfo(replacedFile(path)).fileName());
            return std::nullopt;
        }
    }
    return read;
}

namespace {

const QString kReadCutShort = QStringLiteral("la lectura terminó antes del final del archivo");

// The bytes of `file`, open for reading and at its start, to its end.
std::optional<QByteArray> readOpenFile(QFile &file, QString *failure, qint64 atMost)
{
    // The size of the file this read opened: a replace by rename after the open does not change it.
    const qint64 size = file.size();
    QByteArray bytes;
    char chunk[16384];
    for (;;) {
        qint64 room = qint64(sizeof chunk);
        if (atMost >= 0) {
            if (bytes.size() > atMost)
                return bytes;
            room = std::min(room, atMost + 1 - bytes.size());
        }
        errno = 0;
        const qint64 got = file.read(chunk, room);
        if (got < 0) {
            if (failure)
                *failure = fileErrorText(file, errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    // A network share that breaks off may end the read early as if the file ended there.
    if (bytes.size() < size) {
        if (failure)
            *failure = kReadCutShort;
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> readFile(QFile &file, QString *failure, qint64 atMost)
{
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int number = errno;
        if (failure)
            *failure = fileErrorText(file, number);
        // Only a file that is not there is known to hold nothing; one that would not open may hold anything.
        std::error_code code;
        if (std::filesystem::status(file.filesystemFileName(), code).type() == std::filesystem::file_type::not_found)
            return QByteArray();
        return std::nullopt;
    }
    return readOpenFile(file, failure, atMost);
}

qint64 InPlaceWrites::write(QFile &file, qint64 offset, const char *data, qint64 size)
{
    if (!file.seek(offset))
        return -1;
    return file.write(data, size);
}

bool InPlaceWrites::resize(QFile &file, qint64 size)
{
    return file.resize(size);
}

bool InPlaceWrites::sync(QFileDevice &file)
{
    return syncFile(file);
}

bool syncFile(QFileDevice &file)
{
#if defined(Q_OS_LINUX)
    return ::fdatasync(file.handle()) == 0;
#elif defined(Q_OS_UNIX)
    return ::fsync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    return ::_commit(file.handle()) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

std::optional<QByteArray> InPlaceWrites::read(QFile &file)
{
    return file.seek(0) ? readOpenFile(file, nullptr, -1) : std::nullopt;
}

namespace {

Replaceable<InPlaceWrites> &replaceableWrites()
{
    static Replaceable<InPlaceWrites> writes;
    return writes;
}

InPlaceWrites &inPlaceWrites()
{
    return replaceableWrites().get();
}

// Why a call that writes a file failed, from errno as it stood right after it.
QString writeFailure(int number)
{
    return number > 0 ? errnoText(number) : kCannotWrite;
}

// A write in place of one file, which keeps what it needs to put the old text back and why it failed.
class InPlaceWrite final {
public:
    InPlaceWrite(const QString &path, const QByteArray &old, const QByteArray &bytes, QFile &file)
        : m_path(path), m_old(old), m_new(bytes), m_file(file), m_calls(inPlaceWrites())
    {
    }

    // Writes bytes [from, to) of the new text at `from`.
    bool write(qint64 from, qint64 to)
    {
        if (from >= to)
            return true;
        // Whatever the call answers, any byte it was given may be on the file: a share may fail a write for bytes
        // it already took (NFS reports so an earlier write-back error), and one cut short may have taken more.
        if (from < m_old.size())
            m_changed = std::max(m_changed, std::min(to, qint64(m_old.size())));
        if (to > m_old.size())
            m_sizeChanged = true;
        errno = 0;
        return m_calls.write(m_file, from, m_new.constData() + from, to - from) == to - from || failed();
    }
    // A sync that fails may lose any byte written since the last good one: they are all counted already.
    bool sync()
    {
        errno = 0;
        return m_calls.sync(m_file) || failed();
    }
    bool cut(qint64 size)
    {
        m_sizeChanged = true;
        // The old text past the new end goes with the cut.
        m_changed = m_old.size();
        errno = 0;
        return m_calls.resize(m_file, size) || failed();
    }

    // Puts back the old bytes that were or may have been written over, and the old length, syncs them, then reads
    // what the file holds: that is the answer, for the calls that put the old text back may fail as the write did,
    // and a call's answer need not be what the share did. A read shows what the system holds in memory, which is
    // what the disk or share kept only once a sync after the last write succeeded: without one, or without a read
    // that succeeds, nothing is known of the file.
    Written putBack()
    {
        bool back = m_changed == 0 || m_calls.write(m_file, 0, m_old.constData(), m_changed) == m_changed;
        back = (!m_sizeChanged || m_calls.resize(m_file, m_old.size())) && back;
        if (!m_calls.sync(m_file)) {
            qCWarning(lcSys).noquote() << m_path
                                       << "was written over in place, the write failed and the sync of its old text "
                                          "put back failed too: what it holds is not known";
            return {Saved::Unconfirmed, m_failure};
        }
        const std::optional<QByteArray> now = readBack();
        if (!now) {
            qCWarning(lcSys).noquote() << m_path
                                       << "was written over in place, the write failed and the file could not be "
                                          "read back: what it holds is not known";
            return {Saved::Unconfirmed, m_failure};
        }
        if (now == m_new) {
            qCInfo(lcSys).noquote() << m_path << "was written over in place; a call failed (" << m_failure
                                    << ") but the file holds the new text whole";
            return {Saved::Yes, {}};
        }
        if (now == m_old) {
            qCInfo(lcSys).noquote() << m_path << "was written over in place and a call failed (" << m_failure
                                    << "); it reads as it was"
                                    << (back ? "" : ", though a call that put its old text back failed too");
            return {Saved::No, m_failure};
        }
        qCWarning(lcSys).noquote() << m_path
                                   << "was written over in place, the write failed and its old text could not be "
                                      "put back: it may hold part of the new text";
        return {Saved::Damaged, m_failure};
    }

private:
    // The file as it reads now. A read through the writer's handle may fail for that handle alone (a share's
    // connection broken under it): the file is read again through a new one before it is taken as unreadable.
    std::optional<QByteArray> readBack()
    {
        if (std::optional<QByteArray> now = m_calls.read(m_file))
            return now;
        QFile fresh(m_path);
        if (!fresh.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return std::nullopt;
        return m_calls.read(fresh);
    }

    // Keeps why the first call that failed did; false.
    bool failed()
    {
        if (m_failure.isEmpty())
            m_failure = writeFailure(errno);
        return false;
    }

    const QString &m_path;
    const QByteArray &m_old;
    const QByteArray &m_new;
    QFile &m_file;
    InPlaceWrites &m_calls;
    qint64 m_changed = 0;       // the old bytes from the start that may no longer be there
    bool m_sizeChanged = false; // whether the length may no longer be the old one
    QString m_failure;
};

// The file's own text overwritten, where it cannot be replaced keeping its owner and group. The room for
// the new text is had before any of the old is overwritten: the part of the new text past the old end is
// written first and synced, so that a full disk, or a share that reports its failure only at the sync,
// fails while every byte of the old text is still there; then the rest is written over, the file cut to
// the new length, and synced. A failure at any step puts the old text back. A power cut in between may
// still leave the file mixed.
Written writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    errno = 0;
    // Opened for writing alone, the file would be cut at once.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return {Saved::No, fileErrorText(file, errno)};
    // The old text as this very handle reads it: what is about to be written over.
    QString failure;
    const std::optional<QByteArray> old = readOpenFile(file, &failure, -1);
    if (!old)
        return {Saved::No, failure};
    const qint64 oldSize = old->size();
    const qint64 newSize = bytes.size();
    const qint64 over = std::min(oldSize, newSize);
    InPlaceWrite write(path, *old, bytes, file);
    if (newSize > oldSize && (!write.write(oldSize, newSize) || !write.sync()))
        return write.putBack();
    if (!write.write(0, over) || (newSize < oldSize && !write.cut(newSize)) || !write.sync())
        return write.putBack();
    return {Saved::Yes, {}};
}

// Makes `file` a new file beside `target`, open to write, under a name no file had: the target's name and six letters
// or digits, as Qt names a file it saves. False, errno saying why, where none could be made.
bool makeNewFile(QFile &file, const QString &target, QFileDevice::Permissions permissions)
{
    static constexpr char Characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        QString name = target + u'.';
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(Characters[QRandomGenerator::global()->bounded(int(sizeof Characters) - 1)]);
        file.setFileName(name);
        errno = 0;
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Whether the file cannot be made beside the old one because its folder refuses this user a new file
// (a folder only an administrator may write in): the one failure to make it that writing in place gets
// round. A full disk, a quota or a read-only disk leave nothing to write in place.
bool folderRefusesNewFile(const QString &path)
{
#ifdef Q_OS_UNIX
    QByteArray probe = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.qinv-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return errno == EACCES || errno == EPERM;
    ::close(fd);
    ::unlink(probe.constData());
    return false;
#else
    // NTFS refuses a new file by the folder's permissions alone.
    Q_UNUSED(path);
    return true;
#endif
}

} // namespace

QString readOnlyReason(const QString &path, bool *refused)
{
    if (refused)
        *refused = false;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return {};
    constexpr QFileDevice::Permissions Writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(info.permissions() & Writable))
        return QStringLiteral("el archivo es de solo lectura");
        // Whether this user may write it is asked of the system by opening it to write, nothing written: the permission
        // bits alone do not tell it (root writes any file; groups, access lists), and asking for access answers for the
        // process's real user rather than the one its files are opened as.
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat found = {};
    if (::stat(name.constData(), &found) != 0 || !S_ISREG(found.st_mode))
        return {};
    // Not blocking, should a named pipe have taken the file's place since.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int number = errno;
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
#else
    QFile file(path);
    errno = 0;
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return {};
    const int number = errno;
#endif
    if (number == EROFS)
        return errnoText(number);
    if (refused)
        *refused = number == EACCES || number == EPERM;
    return {};
}

Written replaceFile(const QString &path, const QByteArray &bytes, InPlace inPlace)
{
    // A file marked read-only stays as it is, also for root, who could write over it; a read-only disk takes
    // nothing. Either is said as such rather than as the failure of the file made beside it.
    const QString readOnly = readOnlyReason(path);
    if (!readOnly.isEmpty())
        return {Saved::No, readOnly};
    const bool mayWriteInPlace = inPlace == InPlace::WhenNeeded && QFileInfo(path).isFile();
    // A file the user may not write (as the system tells the program's user, not the one its files are opened as),
    // or a folder, is not replaced.
    const QFileInfo existing(path);
    const bool exists = existing.exists();
    if ((exists && !existing.isWritable()) || existing.isDir()) {
        qCInfo(lcSys).noquote() << path << "is a folder, or a file the user may not write";
        if (mayWriteInPlace && folderRefusesNewFile(path))
            return writeInPlace(path, bytes);
        return {Saved::No, kCannotWrite};
    }
    const QString target = replacedFile(path);
    // The file there before anything is written: where the rename fails, only a file still as it was may be taken to
    // hold the old text. One that cannot be looked at now could not be told then: it is not replaced.
    int foundError = 0;
    const std::optional<FileStamp> found = stampOf(target, &foundError);
    if (foundError != 0)
        return {Saved::No, errnoText(foundError)};
    QFile file;
    // In place of an old file, the new one is its writer's alone until it has the old one's mode; where there was
    // none, it gets the mode any new file gets.
    const QFileDevice::Permissions permissions = exists ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                              QFileDevice::ReadOther | QFileDevice::WriteOther;
    if (!makeNewFile(file, target, permissions)) {
        const int number = errno;
        // Worded (and logged) only where it is the answer: a write in place may yet succeed.
        if (mayWriteInPlace && folderRefusesNewFile(path))
            return writeInPlace(path, bytes);
        return {Saved::No, fileErrorText(file, number)};
    }
    // By its name: QFile removes no file whose last write it could not flush.
    const auto remove = [&file] {
        file.close();
        QFile::remove(file.fileName());
    };
    auto removeNewFile = qScopeGuard(remove);
    const auto dropNewFile = [&] {
        removeNewFile.dismiss();
        remove();
    };
    if (exists)
        file.setPermissions(existing.permissions());
    QString keptFailure;
    const Kept kept = keepOwnerAndMode(file.handle(), path, &keptFailure);
    switch (kept) {
    case Kept::All:
        break;
    case Kept::AllButOwner:
        // A file read without a lock is replaced all the same, under the writer's owner: its group's
        // members still read and write it.
        if (!mayWriteInPlace)
            break;
        dropNewFile();
        return writeInPlace(path, bytes);
    case Kept::NotGroup:
        dropNewFile();
        return mayWriteInPlace ? writeInPlace(path, bytes) : Written{Saved::No, keptFailure};
    case Kept::Failed:
        return {Saved::No, keptFailure};
    }
    // Written as every new file made to take an old one's place, from its start to its end. A write that failed (a
    // full disk) is caught before the rename is asked for.
    if (!writeForward(file.handle(), 0, bytes.constData(), bytes.size()))
        return {Saved::No, writeFailure(errno)};
    // Synced here, where a failure is told, so that a new file whose bytes the disk or share may not have kept never
    // takes the old one's place.
    errno = 0;
    if (!inPlaceWrites().sync(file))
        return {Saved::No, writeFailure(errno)};
    const std::optional<FileStamp> made = stampOfOpen(file);
    if (!made)
        return {Saved::No, writeFailure(errno)};
    file.close();
    errno = 0;
    if (newFileCalls().rename(file.fileName(), target, found.has_value())) {
        removeNewFile.dismiss();
        return {Saved::Yes, {}};
    }
    const RefusedRename after = afterRefusedRename(file.fileName(), *made, target, found, errno);
    qCInfo(lcSys).noquote() << file.fileName() << "could not be renamed over" << target << '(' << after.failure << ')';
    switch (after.end) {
    case RefusedRename::End::Done:
        removeNewFile.dismiss();
        qCInfo(lcSys).noquote() << target << "is the new file all the same";
        return {Saved::Yes, {}};
    case RefusedRename::End::Refused:
        return {Saved::No, after.failure};
    case RefusedRename::End::Kept:
        // The old text is gone, or will be once another desk lets go of it: the new file is the only whole copy of
        // either.
        removeNewFile.dismiss();
        qCWarning(lcSys).noquote() << target << "could not be replaced and is no longer as it was ("
                                   << (after.unchecked.isEmpty() ? QStringLiteral("gone or changed") : after.unchecked)
                                   << "); the new text is kept in" << file.fileName();
        return {Saved::Elsewhere, after.failure, file.fileName(), after.unchecked};
    case RefusedRename::End::Lost:
        break;
    }
    removeNewFile.dismiss();
    qCWarning(lcSys).noquote() << target << "could not be replaced, the new file" << file.fileName()
                               << "is gone, and the file there is neither it nor the old one";
    return {Saved::Unconfirmed, after.failure};
}

void setInPlaceWrites(InPlaceWrites *writes)
{
    replaceableWrites().install(writes);
}

bool syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    // NTFS writes a rename through its own journal; a folder cannot be flushed there.
    Q_UNUSED(folder);
    return true;
#endif
}

} // namespace qinv::sys
