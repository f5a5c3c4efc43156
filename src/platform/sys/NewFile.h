#pragma once

#include <QString>

// The calls that write a new file made to take an old one's place, and the rename that puts it there.
namespace qinv::sys {

// A test puts others in place to behave as a disk or a share behaves: a disk that takes writes only at the end of a
// file (a share the desktop mounts through FUSE), a share's client that deletes a busy file to rename over it.
class NewFileCalls {
public:
    virtual ~NewFileCalls() = default;
    // Writes `size` bytes at `offset` of the file open as `file` (a file descriptor): how many were written, -1 where
    // none, errno then saying why.
    virtual qint64 write(int file, qint64 offset, const char *data, qint64 size);
    // Renames `from` over `to`; where `replacing` is false, only while there is still no file at `to`, so that a file
    // made there meanwhile is never replaced (EEXIST). False where it failed, errno saying why.
    virtual bool rename(const QString &from, const QString &to, bool replacing);
};

NewFileCalls &newFileCalls();
// For tests: the calls (not owned); nullptr puts back the system's.
void setNewFileCalls(NewFileCalls *calls);

} // namespace qinv::sys
