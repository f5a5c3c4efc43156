#pragma once

#include <optional>

#include <QString>

#include "platform/sys/FileStamp.h"

// The calls that write a new file made to take an old one's place, the rename that puts it there, and what a rename
// that failed left: one decision for every file the program replaces (a workbook, qOne.ini, the FEL journal).
namespace qinv::sys {

// A test puts others in place to behave as a disk or a share behaves: the desktop's mount of a share, which refuses a
// write after a read of the same descriptor; FAT through FUSE, which refuses a write after a write back; a share's
// client that deletes a busy file to rename over it, a delete the server keeps pending while another desk holds it.
class NewFileCalls {
public:
    virtual ~NewFileCalls() = default;
    // Writes `size` bytes at `offset` of the file open as `file` (a file descriptor): how many were written, -1 where
    // none, errno then saying why.
    virtual qint64 write(int file, qint64 offset, const char *data, qint64 size);
    // Renames `from` over `to`; where `replacing` is false, only while there is still no file at `to`, so that a file
    // made there meanwhile is never replaced (EEXIST). False where it failed, errno saying why.
    virtual bool rename(const QString &from, const QString &to, bool replacing);
    // Opens the file at `path` to look at it, reading nothing: a file descriptor, -1 where it would not open, errno
    // then saying why.
    virtual int open(const QString &path);
    // The kind of the disk that holds `path`, as the system numbers it (statfs's f_type); none where it does not say.
    virtual std::optional<qint64> diskKind(const QString &path);
};

NewFileCalls &newFileCalls();
// For tests: the calls (not owned); nullptr puts back the system's.
void setNewFileCalls(NewFileCalls *calls);

// Whether a disk of kind `kind` is one the system keeps itself (ext4, xfs, btrfs, tmpfs and the like), which takes a
// write anywhere in a file, back or after a read, as a library writes a package. A disk mounted through FUSE (the
// desktop's mount of a share, FAT or exFAT), a network share or a kind not known may refuse such writes, each in a
// way of its own: a file there is written from its start to its end.
bool keptBySystem(std::optional<qint64> kind);
// The same of the disk that holds `path`.
bool onDiskKeptBySystem(const QString &path);

// Writes `size` bytes from `data` into the file open as `file`, from `offset` on, through the calls above, each write
// at the end of what the last one took: true once all were taken, false where a write took none, errno saying why.
bool writeForward(int file, qint64 offset, const char *data, qint64 size);

// What a rename that was to put a new file in place of an old one left, once it failed: told by opening the file
// there again, never by its name alone. A share's client deletes a file another desk holds open to rename over it,
// and the server keeps that delete pending: the name stays and shows the file as it was, but the file no longer
// opens, and it is gone once the other desk lets go. Only a file that opens, and is then the one found before the
// rename (its device, number, size and time written, from the descriptor), with a name left, is the old file whole.
struct RefusedRename {
    enum class End {
        // The file there is the new one: the share did the rename it answered an error for.
        Done,
        // The new file is still where it was made, and the file there is as it was found, or there still is none: the
        // new file is no one's only copy, and goes.
        Refused,
        // The new file is still where it was made, and the file there is gone, changed, a name with no file behind
        // it, or would not open: the new file is the only whole copy, and stays.
        Kept,
        // The new file is no longer where it was made, and the file there is neither it nor the one found.
        Lost,
    };
    End end = End::Refused;
    int error = 0;     // the rename's errno
    QString failure;   // why the rename failed, as the end of a Spanish sentence
    bool gone = false; // Kept: the file is gone, or a name with no file behind it, rather than changed
    // Kept: why the file there would not open, as the end of a Spanish sentence; empty where it was seen gone or
    // changed.
    QString unchecked;
};

// Decides what the failed rename of the new file `made` (as `madeStamp` showed it, synced, before the rename) over
// `file` left, `number` being the rename's errno and `found` the file there before the new one was made (none where
// there was none, and the rename was not to replace one). The failure is worded as what it most likely is: a share
// that refuses to replace a file (EEXIST, or a refusal of access where the disk is not one the system keeps) does so
// because the file is open on another desk.
RefusedRename afterRefusedRename(const QString &made, const FileStamp &madeStamp, const QString &file,
                                 const std::optional<FileStamp> &found, int number);

} // namespace qinv::sys
