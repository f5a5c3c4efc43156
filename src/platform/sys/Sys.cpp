#include "platform/sys/Sys.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSysInfo>

#include "platform/sys/SysShared.h"

#ifdef Q_OS_UNIX
#include <stdlib.h>
#endif

namespace qinv::sys {

Q_LOGGING_CATEGORY(lcSys, "qinv.sys")

namespace {

struct State {
    QString programFolder;
    QDate today;
    QString lockFolder;
    std::unique_ptr<RunningCopy> ownCopy;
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
    // What the desktop's mount of a share answers for a file whose delete the server keeps pending.
    case std::errc::invalid_argument:
        return QStringLiteral("el sistema rechazó la operación");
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

} // namespace qinv::sys

namespace qinv {

QString GetLocalComputerName()
{
    return sys::netbiosName(QSysInfo::machineHostName());
}

} // namespace qinv
