#include "platform/sys/Sys.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSysInfo>

#include "platform/sys/FileStamp.h"
#include "platform/sys/KeptAccess.h"
#include "platform/sys/NewFile.h"
#include "platform/sys/Replaceable.h"

#ifdef Q_OS_WIN
#include <io.h>
#endif
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qinv::sys {
namespace {

Q_LOGGING_CATEGORY(lcSys, "qinv.sys")

struct State {
    QString programFolder;
    QDate today;
    QString lockFolder;
    std::unique_ptr<RunningCopy> ownCopy;
    FileMaker fileToRead;
};

State &state()
{
    static State s;
    return s;
}

RunningCopy &ownCopy()
{
    State &s = state();
    if (!s.ownCopy)
        s.ownCopy =
            std::make_unique<RunningCopy>(s.lockFolder.isEmpty() ? RunningCopy::defaultLockFolder() : s.lockFolder);
    return *s.ownCopy;
}

// The entry of `folder` named `name` without regard to case, preferring the exact spelling; empty when
// there is none. Folders only for the inner elements of a path.
QString matchingEntry(const QString &folder, const QString &name, bool foldersOnly)
{
    if (name == u"." || name == u"..")
        return name;
    const QFileInfo exact(folder + u'/' + name);
    if (exact.exists() && (!foldersOnly || exact.isDir()))
        return name;
    const QDir::Filters kinds = foldersOnly ? QDir::Dirs : QDir::AllEntries;
    const QStringList entries =
        QDir(folder).entryList(kinds | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

const QString kNoMemory = QStringLiteral("No hay memoria suficiente para completar esta operación.");
const QString kSystemFailed = QStringLiteral("el sistema no pudo completar la operación");
const QString kCannotWrite = QStringLiteral("ocurrió un error al escribirlo");

// What went wrong, as the end of a sentence; empty for a code of no known meaning.
QString systemReason(std::errc code)
{
    switch (code) {
    case std::errc::no_such_file_or_directory:
        return QStringLiteral("no existe el archivo o la carpeta");
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
        return QStringLiteral("no hay permiso de acceso");
    case std::errc::no_space_on_device:
        return QStringLiteral("no queda espacio en el disco");
    case std::errc::read_only_file_system:
        return QStringLiteral("el disco es de solo lectura");
    case std::errc::file_too_large:
        return QStringLiteral("el archivo pasa del tamaño que el disco o el sistema permiten");
    case std::errc::file_exists:
        return QStringLiteral("ya existe un archivo o una carpeta con ese nombre");
    case std::errc::not_a_directory:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case std::errc::is_a_directory:
        return QStringLiteral("la ruta es una carpeta, no un archivo");
    case std::errc::directory_not_empty:
        return QStringLiteral("la carpeta no está vacía");
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system:
        return QStringLiteral("hay demasiados archivos abiertos");
    case std::errc::io_error:
        return QStringLiteral("ocurrió un error de lectura o escritura en el disco");
    case std::errc::device_or_resource_busy:
    case std::errc::text_file_busy:
        return QStringLiteral("el archivo o la carpeta está en uso");
    case std::errc::filename_too_long:
        return QStringLiteral("el nombre o la ruta es demasiado largo");
    case std::errc::too_many_symbolic_link_levels:
        return QStringLiteral("los enlaces simbólicos llevan de uno a otro sin llegar a ningún archivo");
    case std::errc::resource_unavailable_try_again:
        return QStringLiteral("el sistema no tiene recursos libres en este momento");
    // What a disk mounted through FUSE (a network share, a FAT disk) answers for an owner, a mode or an access list
    // it does not keep.
    case std::errc::function_not_supported:
    case std::errc::not_supported:
        return QStringLiteral("el disco no admite esta operación");
    default:
        break;
    }
    // The same number as ENOTSUP where the system gives both one.
    if (code == std::errc::operation_not_supported)
        return QStringLiteral("el disco no admite esta operación");
#ifdef EDQUOT
    if (int(code) == EDQUOT)
        return QStringLiteral("se agotó el espacio en disco asignado al usuario");
#endif
    return {};
}

QString shownPath(const std::filesystem::path &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QString::fromStdWString(path.native()));
#else
    return QFile::decodeName(path.c_str());
#endif
}

// A failure the system reported by its code, naming the files it was about.
QString systemErrorText(const std::error_code &code, std::initializer_list<std::filesystem::path> paths)
{
    // The system's own codes are matched to the portable ones (on Windows too); the library leaves in the
    // system's kind the errno values that have no portable name (EDQUOT). Other kinds stay unnamed.
    const std::error_condition condition = code.default_error_condition();
    std::optional<int> number;
    if (condition.category() == std::generic_category())
        number = condition.value();
#ifndef Q_OS_WIN
    else if (code.category() == std::system_category())
        number = code.value();
#endif
    if (number && std::errc(*number) == std::errc::not_enough_memory)
        return kNoMemory;
    const QString reason = number ? errnoText(*number) : kSystemFailed;
    QStringList files;
    for (const std::filesystem::path &path : paths) {
        if (!path.empty())
            files << shownPath(path);
    }
    if (files.isEmpty())
        return reason.left(1).toUpper() + reason.mid(1) + u'.';
    return QStringLiteral("No se pudo usar %1: %2.").arg(files.join(QStringLiteral(" ni ")), reason);
}

QString currentUser()
{
    for (const char *variable : {"USER", "USERNAME", "LOGNAME"}) {
        QString user = qEnvironmentVariable(variable);
        if (!user.isEmpty())
            return user.replace(u'/', u'_').replace(u'\\', u'_');
    }
    return QStringLiteral("user");
}

} // namespace

QString programFolder()
{
    const QString &folder = state().programFolder;
    if (!folder.isEmpty())
        return folder;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void setProgramFolder(const QString &folder)
{
    state().programFolder = folder;
}

QDate today()
{
    const QDate &fixed = state().today;
    return fixed.isValid() ? fixed : QDate::currentDate();
}

void setToday(const QDate &date)
{
    state().today = date;
}

QString programFile(const QString &name)
{
    const QString folder = programFolder();
    QString relative = name;
    relative.replace(u'\\', u'/');
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    QString path = folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString entry = matchingEntry(path, parts[i], i + 1 < parts.size());
        if (entry.isEmpty())
            return folder + u'/' + relative;
        path += u'/' + entry;
    }
    return path;
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

RunningCopy::RunningCopy(const QString &lockFolder, const QString &fileName)
    : m_folder(lockFolder),
      m_path(lockFolder + u'/' +
             (fileName.isEmpty() ? QStringLiteral("copy-%1.lock").arg(QCoreApplication::applicationPid()) : fileName))
{
}

RunningCopy::~RunningCopy() = default;

bool RunningCopy::hold()
{
    if (isHeld())
        return true;
    QDir().mkpath(m_folder);
    auto lock = std::make_unique<QLockFile>(m_path);
    // A short wait covers another copy probing this very file at the moment it is created.
    if (!lock->tryLock(200))
        return false;
    m_lock = std::move(lock);
    return true;
}

bool RunningCopy::isHeld() const
{
    return m_lock && m_lock->isLocked();
}

bool RunningCopy::anotherCopyRunning() const
{
    const QDir folder(m_folder);
    const QString ownName = QFileInfo(m_path).fileName();
    const QStringList names =
        folder.entryList({QStringLiteral("copy-*.lock")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (name == ownName)
            continue;
        // Taking the lock succeeds only for a file whose copy is gone; QLockFile then removes it.
        // A live copy keeps its file locked by the system, however old the file is.
        QLockFile probe(folder.filePath(name));
        if (probe.tryLock(0)) {
            probe.unlock();
            continue;
        }
        if (probe.error() == QLockFile::LockFailedError)
            return true;
    }
    return false;
}

QString errorText(const std::exception &error)
{
    // A vector or a text asked to grow past what can be had ends as length_error rather than bad_alloc.
    if (dynamic_cast<const std::bad_alloc *>(&error) || dynamic_cast<const std::length_error *>(&error))
        return kNoMemory;
    // The library words these in English, and so does strerror: they are worded here by their code.
    if (const auto *fileError = dynamic_cast<const std::filesystem::filesystem_error *>(&error))
        return systemErrorText(fileError->code(), {fileError->path1(), fileError->path2()});
    if (const auto *systemError = dynamic_cast<const std::system_error *>(&error))
        return systemErrorText(systemError->code(), {});
    if (dynamic_cast<const std::logic_error *>(&error) || !dynamic_cast<const std::runtime_error *>(&error))
        return QStringLiteral("Ocurrió un error inesperado.");
    return QString::fromUtf8(error.what());
}

QString errnoText(int number)
{
    if (std::errc(number) == std::errc::not_enough_memory)
        return QStringLiteral("no hay memoria suficiente");
    const QString reason = systemReason(std::errc(number));
    return reason.isEmpty() ? kSystemFailed + QStringLiteral(" (error %1)").arg(number) : reason;
}

namespace {

// Qt makes its text from errno, so errno read after the call is the failure's own only when it gives that
// text back.
bool madeFromErrno(const QString &libraryText, int number)
{
    return number > 0 && libraryText == qt_error_string(number);
}

} // namespace

QString failureText(const QString &libraryText, int number)
{
    qCInfo(lcSys).noquote() << libraryText;
    return madeFromErrno(libraryText, number) ? errnoText(number) : kSystemFailed;
}

QString fileErrorText(const QFileDevice &file, int number)
{
    const QString libraryText = file.errorString();
    qCInfo(lcSys).noquote() << file.fileName() << libraryText;
    if (madeFromErrno(libraryText, number))
        return errnoText(number);
    switch (file.error()) {
    case QFileDevice::OpenError:
        // Qt opens a folder asked for reading and refuses it with a text of its own, errno untouched.
        if (QFileInfo(file.fileName()).isDir())
            return systemReason(std::errc::is_a_directory);
        return QStringLiteral("el sistema no permite abrirlo");
    case QFileDevice::ReadError:
        return QStringLiteral("ocurrió un error al leerlo");
    case QFileDevice::WriteError:
        return kCannotWrite;
    case QFileDevice::ResourceError:
        return systemReason(std::errc::resource_unavailable_try_again);
    case QFileDevice::AbortError:
        return QStringLiteral("la operación se canceló");
    case QFileDevice::TimeOutError:
        return QStringLiteral("se agotó el tiempo de espera");
    default:
        return kSystemFailed;
    }
}

QString processErrorText(const QProcess &process)
{
    // The reason the system gave stays inside Qt's English text; the kind of failure is what can be said.
    qCInfo(lcSys).noquote() << process.program() << process.errorString();
    switch (process.error()) {
    case QProcess::FailedToStart:
        return QStringLiteral("el sistema no permitió iniciarlo");
    case QProcess::Crashed:
        return QStringLiteral("terminó de forma anormal");
    case QProcess::Timedout:
        return QStringLiteral("no respondió a tiempo");
    case QProcess::WriteError:
        return QStringLiteral("no se le pudieron enviar los datos");
    case QProcess::ReadError:
        return QStringLiteral("no se pudo leer lo que devolvió");
    default:
        return kSystemFailed;
    }
}

QString RunningCopy::defaultLockFolder()
{
    return QDir::tempPath() + QStringLiteral("/QuorvantelaInventario-") + currentUser();
}

void holdRunningCopyLock()
{
    ownCopy().hold();
}

bool anotherCopyRunning()
{
    return ownCopy().anotherCopyRunning();
}

void setLockFolder(const QString &folder)
{
    State &s = state();
    s.ownCopy.reset();
    s.lockFolder = folder;
}

void readLocalZoneOnce()
{
#if defined(Q_OS_UNIX)
    static std::once_flag once;
    std::call_once(once, [] {
        const char *const zoneFile = "/etc/localtime";
        if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(zoneFile)))
            return;
        qputenv("TZ", QByteArray(":") + zoneFile);
        tzset();
    });
#endif
}

QString netbiosName(const QString &hostName)
{
    return hostName.section(u'.', 0, 0).toUpper().left(15);
}

void setFileToRead(FileMaker make)
{
    state().fileToRead = std::move(make);
}

std::unique_ptr<QFile> fileToRead(const QString &path)
{
    const FileMaker &make = state().fileToRead;
    return make ? make(path) : std::make_unique<QFile>(path);
}

std::optional<QByteArray> readFile(const QString &path, QString *failure)
{
    return readFile(*fileToRead(path), failure);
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

// Why a write through `file` failed, errno having been cleared before it: Qt keeps no text of its own for a
// write the system cut short (a file-size limit past the first bytes), where errno still says why.
QString writeFailure(const QFileDevice &file, int number)
{
    if (number <= 0)
        return fileErrorText(file, number);
    qCInfo(lcSys).noquote() << file.fileName() << file.errorString();
    return errnoText(number);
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
    // The file a link leads to is written, and the link stays a link. Links that lead back to themselves are
    // followed only so far: the path itself is then written.
    QString target = path;
    if (existing.isSymLink()) {
        QFileInfo link = existing;
        int depth = 128;
        while (--depth > 0 && link.isSymLink())
            link.setFile(link.symLinkTarget());
        if (depth > 0)
            target = link.filePath();
    }
    // The file there before anything is written: where the rename fails, only a file still as it was may be
    // taken to hold the old text.
    int foundError = 0;
    const std::optional<FileStamp> found = stampOf(target, &foundError);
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
    // A write that failed (a full disk) is caught before the rename is asked for.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return {Saved::No, writeFailure(file, errno)};
    // Synced here, where a failure is told, so that a new file whose bytes the disk or share may not have kept never
    // takes the old one's place.
    errno = 0;
    if (!inPlaceWrites().sync(file))
        return {Saved::No, writeFailure(errno)};
    const std::optional<FileStamp> made = stampOfOpen(file);
    file.close();
    errno = 0;
    if (newFileCalls().rename(file.fileName(), target, true)) {
        removeNewFile.dismiss();
        return {Saved::Yes, {}};
    }
    const int number = errno;
    const QString failure = number > 0 ? errnoText(number) : kSystemFailed;
    qCInfo(lcSys).noquote() << file.fileName() << "could not be renamed over" << target << '(' << failure << ')';
    int nowError = 0;
    const std::optional<FileStamp> now = stampOf(target, &nowError);
    // A share may answer an error for a rename it did.
    if (made && now && made->inode != 0 && now->device == made->device && now->inode == made->inode) {
        removeNewFile.dismiss();
        qCInfo(lcSys).noquote() << target << "is the new file all the same";
        return {Saved::Yes, {}};
    }
    if (foundError == 0 && nowError == 0 && now == found)
        return {Saved::No, failure};
    // A share's client deletes a file held open elsewhere to rename over it, and the rename fails all the same: the old
    // text is gone once the other holder lets go, and the new file is the only whole copy of either.
    removeNewFile.dismiss();
    const int lookError = foundError != 0 ? foundError : nowError;
    const QString unchecked = lookError != 0 ? errnoText(lookError) : QString();
    const QString what = lookError != 0 ? QStringLiteral("could not be looked at: ") + unchecked
                         : now          ? QStringLiteral("was changed meanwhile")
                                        : QStringLiteral("is gone");
    qCWarning(lcSys).noquote() << target << "could not be replaced and" << what << "; the new text is kept in"
                               << file.fileName();
    return {Saved::Elsewhere, failure, file.fileName(), unchecked};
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

namespace qinv {

QString GetLocalComputerName()
{
    return sys::netbiosName(QSysInfo::machineHostName());
}

} // namespace qinv
