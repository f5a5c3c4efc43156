#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QFile;
class QFileDevice;
class QLockFile;
class QProcess;

namespace qinv::sys {

// The folder of the program's executable; tests point it elsewhere with setProgramFolder (an empty
// folder goes back to the executable's).
QString programFolder();
void setProgramFolder(const QString &folder);

// The workstation's date, which windows offer as the default of their date boxes; tests fix the day with
// setToday (an invalid date goes back to the clock).
QDate today();
void setToday(const QDate &date);

// A file beside the program. The program names its files as they were named on Windows, where case
// does not matter ("qOne.ini", "librerias/X.dll"), so every element of the path is looked up without
// regard to case. When nothing matches, the path as given below the program folder. Both '/' and '\'
// separate elements.
QString programFile(const QString &name);

// Starts a program on its own, not waiting for it; false when it could not be started.
bool startProgram(const QString &program, const QStringList &arguments);

// The lock that says a copy of the program is running: a lock file per running copy, all in one
// folder per user. Files left by copies that ended without removing theirs do not count.
class RunningCopy final {
public:
    // fileName defaults to "copy-<pid>.lock"; another name lets a test hold a second copy's lock.
    explicit RunningCopy(const QString &lockFolder, const QString &fileName = {});
    ~RunningCopy();
    RunningCopy(const RunningCopy &) = delete;
    RunningCopy &operator=(const RunningCopy &) = delete;

    // Takes this copy's lock, creating the folder if needed; true once held.
    bool hold();
    bool isHeld() const;
    // Whether any lock in the folder other than this object's own is held by a live copy.
    bool anotherCopyRunning() const;
    QString lockFilePath() const { return m_path; }

    // <temp>/QuorvantelaInventario-<user>
    static QString defaultLockFolder();

private:
    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// The process' own running copy, in the lock folder (the default one unless setLockFolder named
// another). holdRunningCopyLock is called once at start-up; the lock lasts until the program exits.
void holdRunningCopyLock();
bool anotherCopyRunning();
// For tests: an empty folder goes back to the default. A lock already held is released.
void setLockFolder(const QString &folder);

// Each local QDateTime is built with the C library's mktime or localtime, and while TZ is unset glibc looks at
// the zone's file again on every call (a stat of /etc/localtime each time): a column of dates and times, from
// the server or from a workbook, cost many times a column of texts. Naming that same file in TZ keeps the zone
// exactly as it was and has it read once for the run. Called at start-up, before any other thread runs; a TZ
// of the user's own stands.
void readLocalZoneOnce();

// The workstation's name as the server knows it: a NetBIOS name, which is the host name up to its
// first '.', in upper case and at most 15 characters long.
QString netbiosName(const QString &hostName);

// The text a user is shown for an error caught as a std::exception. The program's own errors carry a text
// written for the user; a failed allocation, whose own text is the library's English, reads as a Spanish
// sentence, and so does a fault of the program's logic. A failure the system reported (std::system_error,
// std::filesystem::filesystem_error) is worded in Spanish by its code, naming the files it carries.
QString errorText(const std::exception &error);

// The bytes of the file at `path`, read whole; a file that is not there reads as empty, unless a replace kept its
// new text beside it (keptBeside): what it holds is then not known. None for a file that is there but cannot be
// read whole: it does not open (no permission, a folder in its place, an I/O error of a network share), or its
// read fails or ends before the size the file had when it was opened. `failure`, when given, then says why, as the
// end of a Spanish sentence; of a file that did not open (not there included), why it did not.
std::optional<QByteArray> readFile(const QString &path, QString *failure = nullptr);
// The same through `file`, not yet open, which names the file to read. It is left open when it opened:
// a file that is not open afterwards did not open, or is not there. Given `atMost`, a file that holds more
// is read only to one byte past it, enough to tell it is too large: a file whose size the system does not
// tell (a pipe, a device) or that grows meanwhile never takes more memory than that.
std::optional<QByteArray> readFile(QFile &file, QString *failure = nullptr, qint64 atMost = -1);

// The file at `path`, not yet open, that readFile(path) reads through: a QFile of that name, or the one a
// test gave with setFileToRead (a file whose reads break off). An empty maker goes back to QFile.
using FileMaker = std::function<std::unique_ptr<QFile>(const QString &path)>;
std::unique_ptr<QFile> fileToRead(const QString &path);
void setFileToRead(FileMaker make);

// What the system's error number (errno) means, as the end of a Spanish sentence ("no hay permiso de
// acceso"); a number of no known meaning is given by its value.
QString errnoText(int number);

// Why a file could not be opened, read or written, as the end of a Spanish sentence. Qt words the failure
// in the C library's English wherever no Spanish locale is installed; `number` is errno as it stood right
// after the call that failed, and where it is the error the file's text was made from, the reason is worded
// by it, else by the file's kind of error. The file's own text goes to the log (qinv.sys).
QString fileErrorText(const QFileDevice &file, int number);

// The same for a failure Qt gives as a text alone (a temporary folder that could not be made).
QString failureText(const QString &libraryText, int number);

// Why a program could not be started or did not end well, as the end of a Spanish sentence; the
// process's own text goes to the log.
QString processErrorText(const QProcess &process);

// Whether a file that cannot be replaced whole may be written over in place.
enum class InPlace {
    WhenNeeded, // a folder where no file may be made, a file whose owner the writer cannot give
    Never,      // a file read without a lock, whose loss costs more than its owner
};

// What a file holds once a write of it has ended.
enum class Saved {
    Yes,     // the new text, whole
    No,      // the old file as it was, or still no file
    Damaged, // neither: a write in place failed and the old text could not be put back (the log says so)
    // Not known: a write in place failed and the sync of the old text put back failed too, or the file could not
    // be read back. What a read shows then is what the system holds in memory, not what the disk or share kept. Also
    // where a rename that failed left the new file no longer where it was made and the file there neither it nor
    // the old one.
    Unconfirmed,
    // Not the new text, nor the old file as it was: the new file made beside it could not be renamed over it, and
    // the file there is gone, changed, a name with no file behind it, or would not open (a share's client deletes a
    // file another desk holds open to rename over it, a delete the server keeps pending until that desk lets go: the
    // name stays, but the file no longer opens). The new text is whole in the file Written::kept names, the only copy
    // of it.
    Elsewhere,
};

// The end of a write of a file: what the file holds, and why the write failed where it does not hold the new
// text, as the end of a Spanish sentence ("no queda espacio en el disco"), from the error the system gave.
struct Written {
    Written() = default;
    Written(Saved saved, QString failure, QString kept = {}, QString unchecked = {})
        : saved(saved), failure(std::move(failure)), kept(std::move(kept)), unchecked(std::move(unchecked))
    {
    }

    Saved saved = Saved::No;
    QString failure; // empty for Saved::Yes
    // For Saved::Elsewhere: the file beside the old one that holds the new text; and, where the file there would not
    // open once the rename failed, why, as the end of a Spanish sentence (empty where it was seen gone or changed).
    QString kept;
    QString unchecked;
};

// Why the file at `path` may not be written, as the end of a Spanish sentence: "el archivo es de solo lectura"
// where its permissions give no one the right to write it (marked read-only, which root could still write over),
// the system's words for a read-only disk; empty where neither holds, or where it is not there or is a folder.
// `refused`, when given, says whether this user may not write it for its permissions alone (another user's
// file), which the caller may word as it sees fit. Only a regular file is opened to ask it: a named pipe opened to
// write waits for a reader, and a device may act on being opened.
QString readOnlyReason(const QString &path, bool *refused = nullptr);

// Replaces the file at `path` by `bytes` whole: they are written beside it and renamed over it, so that a
// reader sees the old file or the new one, never one cut short, and a write that fails (a full disk)
// leaves the old file as it was. The new file keeps the owner, group and mode of the old one. Where it
// cannot be made beside it because the folder refuses a new file, or cannot be given the old one's owner
// and group, the file is written over in place (InPlace::WhenNeeded), as a file the user may write but not
// replace is meant to be: a failure there at any step (a full disk, an I/O error of a share part way, an
// error the share reports only when the text is synced) puts the old text back, so that the file holds the
// new text or the old one; only when putting it back fails too is it left damaged. A failure of any other
// kind leaves it as it was. With InPlace::Never it is replaced under the writer's owner where only the owner
// cannot be kept, and not written where the folder refuses a new file or the group cannot be kept.
// The new file has a name of its own beside the file (the file's name and six letters or digits), is written from its
// start to its end through the calls of new files (NewFile.h), and no descriptor of the program is open on the file
// at the rename: a share refuses a rename over a file held open. Where there was no file, the rename puts none over
// a file made there meanwhile. Where the rename fails, what it left is decided as for every file replaced
// (afterRefusedRename): the file there opens and is the one found before the write, and the new file goes (No); it is
// gone, changed, a name with no file behind it, or would not open, and the new file stays where it was made, the only
// whole copy of the new text (Elsewhere, naming it); a share that answers an error for a rename it did leaves the new
// file in place (Yes). A file there that cannot be looked at before the write is not written.
// What a write in place that failed answers is what a read of the file shows once the old text was put back
// (every byte the write was given, whatever its calls answered): a share may fail a call for bytes it took, and
// the calls that put the old text back may fail as well. That read shows what the system holds, which only a
// sync that succeeded has sent to the disk: where the sync of the text put back fails, or no read of the file
// (through the writer's handle, then a new one) succeeds, the answer is Unconfirmed. The failure says why the
// first call that failed did. A file marked read-only, or on a read-only disk, is not written, and the failure
// says so; nor is a new file whose bytes the system does not confirm at its sync put in place of the old one.
Written replaceFile(const QString &path, const QByteArray &bytes, InPlace inPlace = InPlace::WhenNeeded);
// The file a replace of `path` kept beside it (Elsewhere: its name and six letters or digits), once `path` is no
// longer there; empty where there is none. A share's client deletes the file another desk holds open when it renames
// over it: once that desk lets go, the file kept beside is the last text written, and the only one.
QString keptBeside(const QString &path);

// The calls through which a file is written in place, and the sync of a new file made beside the old one. A test
// puts others in place to fail as a disk or a network share fails part way: an I/O error in the middle of a write,
// an error reported only at the sync, a read back that fails.
class InPlaceWrites {
public:
    virtual ~InPlaceWrites() = default;
    // Writes `size` bytes at `offset`: how many were written, fewer (-1 for none) when the write failed, errno
    // then saying why.
    virtual qint64 write(QFile &file, qint64 offset, const char *data, qint64 size);
    // Cuts or extends the file to `size` bytes.
    virtual bool resize(QFile &file, qint64 size);
    // Sends the file's bytes to the disk; false when the system reports that they may not have reached it.
    virtual bool sync(QFileDevice &file);
    // The file read whole from its start, through `file`, open for reading; none when the read fails.
    virtual std::optional<QByteArray> read(QFile &file);
};
// For tests: the calls of writes in place (not owned); nullptr puts back the system's.
void setInPlaceWrites(InPlaceWrites *writes);

// Sends the bytes of the open file to the disk, and what of its entry a read needs (its length); false when the system
// reports that they may not have reached it.
bool syncFile(QFileDevice &file);

// Writes the folder's entries to the disk, so that a file just replaced in it
// by a rename is the new one after a power cut. False when that failed.
bool syncFolder(const QString &folder);

} // namespace qinv::sys

namespace qinv {

QString GetLocalComputerName();

} // namespace qinv
