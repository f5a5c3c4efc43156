#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

class QFile;
class QTemporaryDir;

// Which file a workbook is saved to, and how the new package takes its place.
namespace qinv::sheet::detail {

// Which file is at a place, and as it was then: its device and its number there, its size and the time it was last
// written, to the nanosecond. Another file put in its place, or the same one written since, has another stamp.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file at `file` (of the one a link leads to); none where there is none. `error`, when given, is
// the system's error (errno) where the file could not be looked at, 0 where it is simply not there.
std::optional<FileStamp> stampOf(const QString &file, int *error = nullptr);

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
// that far leaves the file as it was and nothing of its own beside it.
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
    // the saver cannot keep without shutting someone out, refuse the save before anything is written. The folder
    // goes with the save, whatever became of it. The first thing the save makes does it, if nothing did before.
    void begin();
    // Refuses the save unless the workbook at `base` is still as it was read: the parts it keeps come from there.
    void refuseUnlessAsRead(const HeldFile &base) const;
    // Asked again at the last moment: the file may have been made read-only while the parts were made.
    void refuseReadOnly() const;

    // The new package's file, in the save's own folder, for libzip to write: an empty one, or the workbook at `base`,
    // as it was read, for libzip to update. Given `mayLink`, the workbook is linked there rather than copied, where
    // the disk allows: libzip replaces what it updates with a new file of its own, which leaves the workbook as it was.
    QString makeEmpty();
    QString makeFrom(const HeldFile &base, bool mayLink);
    // A new empty file in the save's own folder, for a part too large to hold in memory: it goes with the folder.
    QString makePartFile();
    // Puts the new package in place of the file written. Two saves of one workbook at the same moment (two copies of
    // the program) take turns at the last look and the rename, so that the second finds the file the first wrote; a
    // save kept waiting too long is refused.
    void replace();
    // The stamp of the file the save wrote, once it did.
    const std::optional<FileStamp> &written() const { return m_written; }

    [[noreturn]] void refuse(const QString &why) const;

private:
    QString newFileName() const;
    // Gives the new file what it keeps of the old one; refuses where the saver cannot.
    void keepOwnerAndMode(int fd) const;
    void copy(const HeldFile &base, QFile &to);
    QString changedText(const HeldFile &base) const;

    QString m_path;
    QString m_file;
    std::optional<FileStamp> m_found;           // the file there at the start
    std::unique_ptr<QTemporaryDir> m_workspace; // the save's own folder beside the file, from begin() on
    int m_newMode = 0;                          // where there was none, the mode any new file gets
    QString m_changed;                 // why, where the file there at the end is not the one found at the start
    QString m_made;                    // the new package, until it takes the file's place
    std::optional<FileStamp> m_linked; // the workbook m_made was linked to, until libzip replaced it
    std::optional<FileStamp> m_written;
    int m_parts = 0; // part files made
};

// For tests: called by every save once its new package is whole, before the file there is looked at a last time and
// replaced, as another program may change it meanwhile. An empty one for none.
void setBeforeReplace(std::function<void()> call);
// For tests: called by every save once it found the file there as it was, just before its new package takes its place
// (its turn held), as another copy of the program may save the same workbook meanwhile.
void setBeforeRename(std::function<void()> call);
// The wait for another save's turn, in milliseconds; a negative one puts back the program's own.
void setTurnWait(int milliseconds);

} // namespace qinv::sheet::detail
