#include "platform/sheet/SaveTarget.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/sheet/Refusals.h"
#include "platform/sys/KeptAccess.h"
#include "platform/sys/NewFile.h"
#include "platform/sys/Replaceable.h"
#include "platform/sys/Sys.h"
#include "platform/sys/SystemPath.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace qinv::sheet::detail {

namespace {

const QString kCannotMakeTemporary = QStringLiteral("no se pudo crear el archivo temporal: ");
const QString kCannotWriteTemporary = QStringLiteral("no se pudo escribir el archivo temporal: ");
const QString kCannotWrite = QStringLiteral("no se pudo escribir: ");
const QString kCannotCopy = QStringLiteral("no se pudo leer el libro para copiarlo: ");
const QString kShutsOut = QStringLiteral("guardado por este usuario, el archivo cambiaría de dueño o de grupo y "
                                         "alguien que hoy puede escribirlo ya no podría");
const QString kChangedWhileSaving = QStringLiteral("el archivo cambió mientras se guardaba; no se escribió nada");
const QString kCannotPutInPlace = QStringLiteral("no se pudo poner el archivo nuevo en lugar del anterior: ");
// The turn is the folder's: the other save may be of another workbook there, by this copy of the program or another.
const QString kAnotherSaving =
    QStringLiteral("hay otro guardado en curso en la misma carpeta en este momento; no se escribió nada");
const QString kAnotherProgram =
    QStringLiteral("otro programa tiene el archivo bloqueado en este momento; no se escribió nada");
// What the save makes in its own folder has names of the save's own, short whatever the workbook's name is: libzip
// makes its file beside the package it writes with a name six characters longer.
const QString kNewPackage = QStringLiteral("nuevo.xlsx");

// The permissions a new file is asked for, less those the user's mask takes away: what any program makes a file with.
constexpr QFileDevice::Permissions NewFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                        QFileDevice::ReadOther | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions OwnPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// errno of a failure the standard library reported.
int errnoOf(const std::error_code &code)
{
    const std::error_condition condition = code.default_error_condition();
    return condition.category() == std::generic_category() ? condition.value() : 0;
}

QString systemText(int number)
{
    return number > 0 ? sys::errnoText(number) : QStringLiteral("el sistema no pudo completar la operación");
}

// Whether two paths name one file: spelled alike, or leading to the same one.
bool sameName(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    if (first.absoluteFilePath() == second.absoluteFilePath())
        return true;
    const QString canonical = first.canonicalFilePath();
    return !canonical.isEmpty() && canonical == second.canonicalFilePath();
}

QString changedSince(bool ownFile, bool saved)
{
    const QString since = saved ? QStringLiteral("se guardó") : QStringLiteral("se leyó");
    return ownFile ? QStringLiteral("el archivo cambió desde que %1; las marcas no se escribieron").arg(since)
                   : QStringLiteral("el libro de origen cambió desde que %1; no se escribió nada").arg(since);
}

// Why a path that is there but is no regular file cannot take a workbook; empty for a regular file.
QString notAFile(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::regular:
        return {};
    case std::filesystem::file_type::directory:
        return sys::errnoText(EISDIR);
    case std::filesystem::file_type::fifo:
        return QStringLiteral("la ruta es una tubería con nombre (FIFO), no un archivo");
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return QStringLiteral("la ruta es un dispositivo, no un archivo");
    case std::filesystem::file_type::socket:
        return QStringLiteral("la ruta es un socket, no un archivo");
    default:
        return QStringLiteral("la ruta no es un archivo común");
    }
}

sys::Replaceable<SaveSteps> &replaceableSteps()
{
    static sys::Replaceable<SaveSteps> steps;
    return steps;
}

// Another save holds its turn only for a last look at the file and a rename.
constexpr int TurnWait = 2000;
// A workbook of ordinary size, counted as the workbook read and the parts given: more than the largest template the
// loads read (100,000 rows of five columns, a sheet of some 16 MB) comes to.
constexpr qint64 HeldPackage = 64LL * 1024 * 1024;

#ifdef Q_OS_UNIX
// Takes the lock of the file open as `fd`, waiting the save's turn at most: false where another held it all the wait.
// A disk that keeps no such locks has none to wait for.
bool lockWithin(int fd)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(saveSteps().turnWait());
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
#endif

// Where the save has a turn to take: the folder of the file saved, which every copy of the program saving a file there
// locks for the last look and the rename. A lock on the file itself would hold it open at its rename, which a share
// refuses. Where the disk keeps no such locks, or the folder cannot be opened to read, there is no turn to wait for.
class SaveTurn {
public:
    explicit SaveTurn(const QString &folder)
    {
#ifdef Q_OS_UNIX
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
#else
        Q_UNUSED(folder);
#endif
    }
    ~SaveTurn()
    {
#ifdef Q_OS_UNIX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    SaveTurn(const SaveTurn &) = delete;
    SaveTurn &operator=(const SaveTurn &) = delete;

    // False where another save held it all the wait.
    bool take()
    {
        return m_fd < 0 || lockWithin(m_fd);
    }

private:
    int m_fd = -1;
};

// Whether another program (a backup or a synchronising tool) holds a lock on `file` all the wait. Asked through a
// descriptor of its own, closed again before the file is replaced; a file that will not open holds no lock the save
// could see, and a disk that keeps no locks none at all.
bool lockedByAnother(const QString &file)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = !lockWithin(fd);
    ::close(fd);
    return locked;
#else
    Q_UNUSED(file);
    return false;
#endif
}

// Why a read or write through `device` failed, errno as it stood right after it.
QString deviceErrorText(const QIODevice &device, int number)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    return file ? sys::fileErrorText(*file, number) : systemText(number);
}

// Reads `from` to its end a chunk at a time, and gives each chunk to `write` until it has taken all of it: `write`
// answers how many bytes it took, and refuses the save where it took none. A read that fails refuses it with
// `cannotRead` and why. How many bytes were read.
template <class Write> qint64 pour(const SaveTarget &target, QIODevice &from, const QString &cannotRead, Write write)
{
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    qint64 poured = 0;
    for (;;) {
        errno = 0;
        const qint64 got = from.read(chunk.data(), chunk.size());
        if (got < 0) {
            const int number = errno;
            target.refuse(cannotRead + deviceErrorText(from, number));
        }
        if (got == 0)
            return poured;
        // Until a write takes nothing: the one that fails says why, where a write cut short by a full disk does not.
        for (qint64 written = 0; written < got;)
            written += write(chunk.constData() + written, got - written);
        poured += got;
    }
}

} // namespace

std::optional<QString> linkedFile(const QString &path)
{
    const QFileInfo info(path);
    // A shortcut of Windows is a file of its own, not a link a save goes through.
    if (!info.isSymbolicLink())
        return path;
    // Qt gives back a path of links that lead to each other as it is: only a file that is there will do.
    const QString target = info.canonicalFilePath();
    if (const QFileInfo found(target); !target.isEmpty() && found.exists() && !found.isSymbolicLink())
        return target;
    return std::nullopt;
}

QString leadsNowhere(const QString &path)
{
    if (linkedFile(path))
        return {};
    // Told by following the chain a link at a time. The system gives up on a chain longer than 40 links; so does this.
    QFileInfo info(path);
    QStringList followed;
    while (info.isSymbolicLink()) {
        const QString next = info.symLinkTarget();
        if (followed.contains(next) || followed.size() == 40)
            return QStringLiteral("los enlaces simbólicos llevan de uno a otro sin llegar a ningún archivo");
        followed << next;
        info = QFileInfo(next);
    }
    return QStringLiteral("el enlace simbólico lleva a %1, que no existe")
        .arg(QDir::toNativeSeparators(info.filePath()));
}

QString savedFile(const QString &path)
{
    if (std::optional<QString> file = linkedFile(path))
        return *file;
    cannotSave(path, leadsNowhere(path));
}

SaveTarget::SaveTarget(const QString &path) : m_path(path), m_file(savedFile(path)), m_changed(kChangedWhileSaving)
{
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(sys::systemPath(m_file), code);
    if (status.type() != std::filesystem::file_type::not_found) {
        if (code)
            refuse(systemText(errnoOf(code)));
        if (const QString why = notAFile(status.type()); !why.isEmpty())
            refuse(why);
        refuseReadOnly();
        int error = 0;
        m_found = stampOf(m_file, &error);
        if (error)
            refuse(systemText(error));
    }
}

void SaveTarget::begin()
{
    if (m_workspace)
        return;
    const QString folder = QFileInfo(m_file).absolutePath();
    m_workspace = makeFolder(folder + QStringLiteral("/.qinv-XXXXXX"));
    QFile probe;
    makeFile(probe, m_workspace->filePath(QStringLiteral("prueba")), NewFilePermissions);
    if (m_found) {
        keepOwnerAndMode(probe.handle());
    } else {
#ifdef Q_OS_UNIX
        struct stat made = {};
        if (::fstat(probe.handle(), &made) != 0)
            refuse(kCannotMakeTemporary + systemText(errno));
        m_newMode = int(made.st_mode & 07777);
#endif
    }
    probe.remove();
    // Told by the disk's kind, never by a write tried: a disk mounted through FUSE takes a write back into a file, or
    // one after a read, at one moment and refuses it at another.
    m_inPlace = sys::onDiskKeptBySystem(folder);
}

bool SaveTarget::madeInPlace()
{
    begin();
    return m_inPlace;
}

SaveTarget::~SaveTarget() = default;

bool SaveTarget::isFile(const QString &file) const
{
    return sameName(m_file, file);
}

void SaveTarget::refuse(const QString &why) const
{
    cannotSave(m_path, why);
}

void SaveTarget::refuseUnlessHeld(const std::optional<HeldFile> &held)
{
    const bool saved = held && held->saved;
    m_changed = changedSince(true, saved);
    // A link led elsewhere now leads to another file, whatever it holds.
    if (!held || !isFile(held->file) || m_found != held->stamp)
        refuse(m_changed);
}

void SaveTarget::refuseUnlessAsRead(const HeldFile &base) const
{
    if (stampOf(base.file) != base.stamp)
        refuse(changedSince(isFile(base.file), base.saved));
}

void SaveTarget::refuseReadOnly() const
{
    // A workbook this user may not write is read-only to them, whatever its bits say.
    bool refused = false;
    const QString reason = sys::readOnlyReason(m_file, &refused);
    if (!reason.isEmpty())
        refuse(reason);
    if (refused)
        refuse(QStringLiteral("el archivo es de solo lectura"));
}

void SaveTarget::keepOwnerAndMode(int fd) const
{
    QString failure;
    if (sys::keepOwnerAndMode(fd, m_file, &failure) == sys::Kept::Failed)
        refuse(failure);
    if (sys::shutsOutAWriter(fd, m_file))
        refuse(kShutsOut);
}

QString SaveTarget::makeEmpty()
{
    begin();
    QFile made;
    // Made as any new file is (the save's folder keeps it from other users meanwhile): a disk that keeps no modes
    // shows it as it is to be.
    makeFile(made, newFileName(), NewFilePermissions);
    m_made = made.fileName();
    return m_made;
}

QString SaveTarget::makeFrom(const HeldFile &base, bool mayLink)
{
    begin();
    if (mayLink) {
        const QString name = newFileName();
        std::error_code code;
        std::filesystem::create_hard_link(sys::systemPath(base.file), sys::systemPath(name), code);
        // Where the disk or the system refuses a link, a copy.
        if (!code) {
            m_made = name;
            // The link is to whatever file is there now, which must be the one read.
            if (stampOf(name) != base.stamp)
                refuse(changedSince(isFile(base.file), base.saved));
            m_linked = base.stamp;
            return m_made;
        }
    }
    QFile to;
    makeFile(to, newFileName(), NewFilePermissions);
    m_made = to.fileName();
    copy(base, to);
    return m_made;
}

QString SaveTarget::makePartFile()
{
    begin();
    QFile made;
    makeFile(made, m_workspace->filePath(QStringLiteral("parte-%1.xml").arg(++m_parts)), OwnPermissions);
    return made.fileName();
}

std::unique_ptr<QTemporaryDir> SaveTarget::makeFolder(const QString &pattern) const
{
    auto folder = std::make_unique<QTemporaryDir>(pattern);
    if (!folder->isValid()) {
        const int number = errno;
        refuse(kCannotMakeTemporary + sys::failureText(folder->errorString(), number));
    }
    return folder;
}

void SaveTarget::makeFile(QFile &file, const QString &name, QFileDevice::Permissions permissions) const
{
    file.setFileName(name);
    errno = 0;
    if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered, permissions)) {
        const int number = errno;
        refuse(kCannotMakeTemporary + sys::fileErrorText(file, number));
    }
}

QString SaveTarget::newFileName() const
{
    return m_workspace->filePath(kNewPackage);
}

void SaveTarget::copy(const HeldFile &base, const std::function<void(const char *, qint64)> &take)
{
    QFile from(base.file);
    errno = 0;
    if (!from.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const int number = errno;
        refuse(kCannotCopy + sys::fileErrorText(from, number));
    }
    if (sys::stampOfOpen(from) != base.stamp)
        refuse(changedSince(isFile(base.file), base.saved));
    const qint64 copied = pour(*this, from, kCannotCopy, [&](const char *data, qint64 size) {
        take(data, size);
        return size;
    });
    if (copied != base.stamp.size)
        refuse(kCannotCopy + QStringLiteral("la lectura terminó antes del final del archivo"));
}

void SaveTarget::copy(const HeldFile &base, QFile &to)
{
    copy(base, [&, at = qint64(0)](const char *data, qint64 size) mutable {
        if (!sys::writeForward(to.handle(), at, data, size))
            refuse(kCannotWriteTemporary + systemText(errno));
        at += size;
    });
}

void SaveTarget::readInto(const HeldFile &base, char *into)
{
    // A file grown since it was read is not the one read: nothing past the size it was read at is taken.
    copy(base, [&, at = qint64(0)](const char *data, qint64 size) mutable {
        if (at + size > base.stamp.size)
            refuse(changedSince(isFile(base.file), base.saved));
        std::memcpy(into + at, data, size_t(size));
        at += size;
    });
}

QString SaveTarget::makeElsewhere(const HeldFile *base)
{
    begin();
    m_elsewhere = makeFolder(QDir::temp().filePath(QStringLiteral("qinv-XXXXXX")));
    QFile made;
    makeFile(made, m_elsewhere->filePath(kNewPackage), OwnPermissions);
    if (base)
        copy(*base, made);
    return made.fileName();
}

void SaveTarget::takeForward(QIODevice &package)
{
    begin();
    QFile to;
    makeFile(to, newFileName(), NewFilePermissions);
    m_made = to.fileName();
    const qint64 at = pour(*this, package, QStringLiteral("no se pudo leer el libro nuevo: "),
                           [&, at = qint64(0)](const char *data, qint64 size) mutable {
                               if (!sys::writeForward(to.handle(), at, data, size))
                                   refuse(kCannotWriteTemporary + systemText(errno));
                               at += size;
                               return size;
                           });
    // A share may take fewer bytes than it answered it took: the new package is as long as the one made, or it is not
    // the one made.
    const std::optional<FileStamp> made = sys::stampOfOpen(to);
    if (!made || made->size != at)
        refuse(QStringLiteral("el libro nuevo no quedó entero en la carpeta del libro; no se escribió nada"));
}

void SaveTarget::replace()
{
    QFile made(m_made);
    errno = 0;
    if (!made.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const int number = errno;
        refuse(kCannotWrite + sys::fileErrorText(made, number));
    }
    // libzip puts a new file of its own in the place of the package it updates. The link it was given, left as it
    // was, is the workbook read itself, whose owner and mode are not this save's to change.
    std::optional<FileStamp> stamp = sys::stampOfOpen(made);
    if (!stamp || (m_linked && stamp->sameFile(*m_linked)))
        refuse(QStringLiteral("el libro nuevo no llegó a escribirse"));
    if (m_found) {
        keepOwnerAndMode(made.handle());
    } else {
        QString failure;
        if (!sys::giveMode(made.handle(), quint32(m_newMode), &failure))
            refuse(failure);
    }
    // Synced before it takes the old file's place: a new file whose bytes the disk may not have kept never does.
    errno = 0;
    if (!sys::syncFile(made))
        refuse(kCannotWrite + systemText(errno));
    stamp = sys::stampOfOpen(made);
    made.close();
    SaveSteps &steps = saveSteps();
    steps.beforeReplace();
    {
        SaveTurn turn(QFileInfo(m_file).absolutePath());
        if (!turn.take())
            refuse(kAnotherSaving);
        // Asked as late as can be: the file the link leads to, and the file there, may have changed while the parts
        // were made.
        const std::optional<QString> now = linkedFile(m_path);
        if (!stamp || !now || !isFile(*now) || stampOf(m_file) != m_found)
            refuse(m_changed);
        // A second copy of the program takes its turn on the folder: a lock on the file is another program's.
        if (m_found && lockedByAnother(m_file))
            refuse(kAnotherProgram);
        steps.beforeRename();
        if (!sys::newFileCalls().rename(m_made, m_file, m_found.has_value())) {
            refuseUnlessRenamed(sys::afterRefusedRename(m_made, *stamp, m_file, m_found, errno));
            // A share that did the rename it answered an error for may show the file with another number or time: the
            // next save looks for the file as it shows it.
            stamp = stampOf(m_file);
        }
    }
    m_made.clear();
    m_workspace.reset();
    m_written = stamp;
    // The new file's name, so that it is the one there after a power cut; the save itself is done.
    if (!sys::syncFolder(QFileInfo(m_file).absolutePath()))
        qCWarning(lcSheet).noquote() << m_file << "was saved, but its folder could not be synced";
}

void SaveTarget::refuseUnlessRenamed(const sys::RefusedRename &after)
{
    using End = sys::RefusedRename::End;
    switch (after.end) {
    case End::Done:
        return;
    case End::Refused:
        // Only a rename that must not replace a file says so that one was made at its name meanwhile.
        if (!m_found && after.error == EEXIST)
            refuse(m_changed);
        refuse(kCannotPutInPlace + after.failure);
    case End::Kept:
        break;
    case End::Lost:
        refuse(kCannotPutInPlace + after.failure +
               QStringLiteral("; el libro nuevo ya no está donde se hizo, y el archivo que hay en su lugar no es ni "
                              "ese ni el que se leyó"));
    }
    // The save's own folder stays, holding the new package alone.
    m_workspace->setAutoRemove(false);
    const QDir folder(m_workspace->path());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name != kNewPackage)
            QFile::remove(folder.filePath(name));
    }
    const QString kept = QDir::toNativeSeparators(m_made);
    m_made.clear();
    if (!after.unchecked.isEmpty())
        refuse(kCannotPutInPlace + after.failure +
               QStringLiteral("; no se pudo comprobar que el archivo anterior siga como estaba (%1), y el libro "
                              "guardado quedó en %2")
                   .arg(after.unchecked, kept));
    refuse(kCannotPutInPlace + after.failure +
           (after.gone
                ? QStringLiteral("; el archivo anterior ya no está, y el libro guardado quedó en %1")
                : QStringLiteral("; el archivo anterior ya no está como estaba, y el libro guardado quedó en %1"))
               .arg(kept));
}

int SaveSteps::turnWait() const
{
    return TurnWait;
}

qint64 SaveSteps::heldPackage() const
{
    return HeldPackage;
}

SaveSteps &saveSteps()
{
    return replaceableSteps().get();
}

void setSaveSteps(SaveSteps *steps)
{
    replaceableSteps().install(steps);
}

} // namespace qinv::sheet::detail
