#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "platform/sys/NewFile.h"

namespace qinv::test {

// Whether a descriptor of this process is open on the file at `path`.
inline bool heldOpenHere(const QString &path)
{
    struct stat file = {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        struct stat open = {};
        if (::stat(QFile::encodeName(descriptors.filePath(fd)).constData(), &open) == 0 && open.st_dev == file.st_dev &&
            open.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// While it lives, a new file is written and renamed over an old one as on a network share a desk mounts.
//
// Mounted by the system's SMB client: the server refuses a rename over a file that has an open handle, and the client
// answers that by deleting the file and renaming again, which the same handle refuses as well: the rename fails and
// the file is gone once the handle closes (here, at once). A descriptor of the program open on the file at its rename
// fails the test; `heldByAnotherProgram` holds the file open as a spreadsheet program showing it does. Where the other
// program opened it letting no one delete it meanwhile (`deleteRefused`), the client's delete is refused as well: the
// rename fails and the file stays as it was.
//
// Mounted by the desktop through FUSE (`writesOnlyAtTheEnd`): the disk takes a write only at the end of a file, and
// answers one anywhere else with EOPNOTSUPP. What it took of each file is kept, by the file's number.
class ShareOnADesk final : public sys::NewFileCalls {
public:
    bool heldByAnotherProgram = false;
    bool deleteRefused = false;
    bool writesOnlyAtTheEnd = false;
    // The bytes written to each file, each at its end, by its number; and the writes refused.
    std::map<ino_t, qint64> takenAtTheEnd;
    int refusedWrites = 0;

    ShareOnADesk() { sys::setNewFileCalls(this); }
    ~ShareOnADesk() override { sys::setNewFileCalls(nullptr); }
    ShareOnADesk(const ShareOnADesk &) = delete;
    ShareOnADesk &operator=(const ShareOnADesk &) = delete;

    qint64 write(int file, qint64 offset, const char *data, qint64 size) override
    {
        struct stat found = {};
        if (!writesOnlyAtTheEnd || ::fstat(file, &found) != 0)
            return NewFileCalls::write(file, offset, data, size);
        if (offset != found.st_size) {
            ++refusedWrites;
            errno = EOPNOTSUPP;
            return -1;
        }
        const qint64 written = NewFileCalls::write(file, offset, data, size);
        // A number taken again by a file made after one removed counts from its first write.
        if (offset == 0)
            takenAtTheEnd[found.st_ino] = 0;
        if (written > 0)
            takenAtTheEnd[found.st_ino] += written;
        return written;
    }

    bool rename(const QString &from, const QString &to, bool replacing) override
    {
        const bool heldHere = heldOpenHere(to);
        if (heldHere)
            ADD_FAILURE() << "a descriptor of the program is open on " << to.toStdString() << " at its rename";
        if (!replacing || !QFile::exists(to) || !(heldHere || heldByAnotherProgram))
            return NewFileCalls::rename(from, to, replacing);
        if (!deleteRefused)
            ::unlink(QFile::encodeName(to).constData());
        errno = EACCES;
        return false;
    }
};

} // namespace qinv::test
