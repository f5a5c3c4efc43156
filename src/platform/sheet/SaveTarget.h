#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QFileDevice>
#include <QString>

#include "platform/sys/FileStamp.h"

class QFile;
class QIODevice;
class QTemporaryDir;

namespace qinv::sys {
struct RefusedRename;
}

// Which file a workbook is saved to, and how the new package takes its place.
namespace qinv::sheet::detail {

using sys::FileStamp;
using sys::stampOf;

// The file a workbook was read from or last saved to, the file a link led to then, as it was then: a save over it
// writes only that file, and only while it is as it was.
struct HeldFile {
    QString file;
    FileStamp stamp;
    bool saved = false; // written by the workbook's own save rather than read
};

// Why the symbolic link at `path` leads to no file, as the end of a Spanish sentence: the file it leads to is gone, or
// its links lead back to themselves. Empty where it leads to a file, or is no link.
QString leadsNowhere(const QString &path);

// The file a save to `path` writes: `path` itself, or the file its symbolic link leads to, through a chain of
// links, relative and absolute, as a spreadsheet program saves a workbook opened through a link. Written in its
// place, the link stays a link and every other way to the workbook finds what was saved. A link that leads
// nowhere (its file gone, or links that lead back to themselves) is refused: nothing is written anywhere.
QString savedFile(const QString &path);
// The same without a refusal: none where the links lead nowhere.
std::optional<QString> linkedFile(const QString &path);

// One save of a workbook to the path the user named. Its link is resolved once, at the start, and everything after
// goes to that file: the checks, the parts that go on in a file beside it, the new package. What would keep the save
// from ending well is refused before anything is written: a path that is not a regular file (a folder, a named pipe,
// a device, through a link too), a read-only file (as a spreadsheet program leaves such a file as it is: one that
// carries no write permission at all, or one the user may not write), a folder where no file can be made, a file
// whose owner and group the saver cannot keep without shutting out someone who may write it now. The new package is
// made beside the file, given the old one's owner, group and mode (a new file, the mode any new file gets), synced,
// and renamed over the file only while the file there is still the one found at the start. A save that does not get
// that far leaves the file as it was and nothing of its own beside it; one whose rename failed and left the file no
// longer there as it was (a share's client deletes a busy file to rename over it) keeps its new package, the only
// whole copy then, and says where it is.
class SaveTarget {
public:
    explicit SaveTarget(const QString &path);
    ~SaveTarget();
    SaveTarget(const SaveTarget &) = delete;
    SaveTarget &operator=(const SaveTarget &) = delete;

    // As the user named it; every refusal names it.
    const QString &path() const { return m_path; }
    // The file written.
    const QString &file() const { return m_file; }
    // Whether `file` is the file written, by its name.
    bool isFile(const QString &file) const;

    // Refuses the save unless the file written is `held`, as it was: a save writes only the file the workbook holds.
    void refuseUnlessHeld(const std::optional<HeldFile> &held);
    // Makes the save's own folder beside the file, where the new package is made (in a folder that keeps its files
    // to their owners, a link made there to another's workbook could not be taken away again), and tries on a file
    // of its own there what the new file will be given: a folder where nothing can be made, or an owner and group
    // the saver cannot keep without shutting someone out, refuse the save before anything is written. The folder goes
    // with the save, whatever became of it. The first thing the save makes does it, if nothing did before.
    void begin();
    // Whether libzip makes the new package in the save's own folder: only on a disk the system keeps itself, which
    // takes libzip's writes back into the file and after reads of it (sys::keptBySystem). A disk mounted through FUSE
    // (the desktop's mount of a share, FAT through FUSE), a network share, or a disk of a kind not known refuses
    // them, each in a way of its own: the package is made elsewhere, and written into the save's folder from its start
    // to its end.
    bool madeInPlace();
    // Refuses the save unless the workbook at `base` is still as it was read: the parts it keeps come from there.
    void refuseUnlessAsRead(const HeldFile &base) const;
    // Asked again at the last moment: the file may have been made read-only while the parts were made.
    void refuseReadOnly() const;

    // The new package's file, in the save's own folder, for libzip to write: an empty one, or the workbook at `base`,
    // as it was read, for libzip to update. Given `mayLink`, the workbook is linked there rather than copied, where
    // the disk allows: libzip replaces what it updates with a new file of its own, which leaves the workbook as it was.
    QString makeEmpty();
    QString makeFrom(const HeldFile &base, bool mayLink);
    // Where the package is not made in place, it is made elsewhere and taken forward into the save's own folder. The
    // workbook at `base`, as it was read, whole, into `into` (base.stamp.size bytes): for a package made in memory.
    void readInto(const HeldFile &base, char *into);
    // A file for libzip to write in a folder of the save's own under the system's temporary folder, which goes with
    // the save: empty, or (given `base`) the workbook as it was read. For a package too large to make in memory.
    QString makeElsewhere(const HeldFile *base);
    // Writes the package made elsewhere, read from `package` to its end, as the new package in the save's own folder,
    // each write at the end of what was written, through the calls of new files (sys::NewFileCalls).
    void takeForward(QIODevice &package);
    // A new empty file in the save's own folder, for a part too large to hold in memory: it goes with the folder.
    QString makePartFile();
    // Puts the new package in place of the file written. Two saves of one workbook at the same moment (two copies of
    // the program) take turns at the last look and the rename, so that the second finds the file the first wrote; a
    // save kept waiting too long is refused, and so is one that finds the file locked by another program all the
    // while. No descriptor of the save is open on the file at its rename: a share refuses a rename over a file held
    // open. A rename that failed is answered by what it left, decided as for every file replaced
    // (sys::afterRefusedRename).
    void replace();
    // The stamp of the file the save wrote, once it did.
    const std::optional<FileStamp> &written() const { return m_written; }

    [[noreturn]] void refuse(const QString &why) const;

private:
    QString newFileName() const;
    // A new folder, or a new file open to read and write, of the save's own; refuses where none could be made.
    std::unique_ptr<QTemporaryDir> makeFolder(const QString &pattern) const;
    void makeFile(QFile &file, const QString &name, QFileDevice::Permissions permissions) const;
    // Gives the new file what it keeps of the old one; refuses where the saver cannot.
    void keepOwnerAndMode(int fd) const;
    // Reads the workbook at `base`, as it was read, to its end, giving each piece to `take`, which takes it whole or
    // refuses the save; into `to`, from its start to its end through the calls of new files.
    void copy(const HeldFile &base, const std::function<void(const char *, qint64)> &take);
    void copy(const HeldFile &base, QFile &to);
    QString changedText(const HeldFile &base) const;
    // Refuses the save by what a rename that failed left, unless the share did it all the same. Where the file there is
    // no longer whole, the new package, the only whole copy, stays alone in the save's own folder, and the refusal
    // names it; else it goes with the save.
    void refuseUnlessRenamed(const sys::RefusedRename &after);

    QString m_path;
    QString m_file;
    std::optional<FileStamp> m_found;           // the file there at the start
    std::unique_ptr<QTemporaryDir> m_workspace; // the save's own folder beside the file, from begin() on
    std::unique_ptr<QTemporaryDir> m_elsewhere; // where a package the save's folder could not take is made
    bool m_inPlace = true;                      // whether libzip makes the package in the save's own folder
    int m_newMode = 0;                          // where there was none, the mode any new file gets
    QString m_changed;                 // why, where the file there at the end is not the one found at the start
    QString m_made;                    // the new package, until it takes the file's place
    std::optional<FileStamp> m_linked; // the workbook m_made was linked to, until libzip replaced it
    std::optional<FileStamp> m_written;
    int m_parts = 0; // part files made
};

// What a save does at its last steps that a test may stand in for: the moments another program may step in, how long
// a save waits for another's turn, and the largest package made in memory where the save's own folder takes no write
// back. The program's own until a test installs its.
class SaveSteps {
public:
    virtual ~SaveSteps() = default;
    // Once the parts of the new package are given to libzip, before libzip writes it: another program may take or cut
    // short a file of a part meanwhile.
    virtual void beforePackageWrite() {}
    // Once the new package is whole, before the file there is looked at a last time and replaced.
    virtual void beforeReplace() {}
    // Once the save found the file there as it was, just before its new package takes its place (its turn held):
    // another copy of the program may save the same workbook meanwhile.
    virtual void beforeRename() {}
    // The wait for another save's turn, and for another program's lock on the file, in milliseconds.
    virtual int turnWait() const;
    // The largest package, counted as the workbook read and the parts given, made in memory rather than in a file.
    virtual qint64 heldPackage() const;
};
SaveSteps &saveSteps();
// For tests: the steps (not owned); nullptr puts back the program's own.
void setSaveSteps(SaveSteps *steps);

} // namespace qinv::sheet::detail
