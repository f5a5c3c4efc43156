#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// While it lives, new files are written and renamed over old ones as on the disks a desk keeps its files on, mounted
// through FUSE, as each was measured (a Samba share on loopback as the desktop's file manager mounts it, gvfsd-fuse;
// FAT through fusefat), and refused only what each was measured to refuse. Every disk says it is FUSE's.
//
// The desktop's mount of a share (`Disk::ShareMount`) refuses a write on a descriptor that was read (EOPNOTSUPP),
// even at the end of the file; it takes a write back. A read is told by the descriptor's position, which a read moves
// and the calls' writes, each at a position of its own, do not. Where another desk holds the file a rename is to
// replace (`heldByAnotherDesk`), open as the Linux SMB client opens every file (shared for read, write and delete),
// the mount's client deletes it to rename over it, a delete the server keeps pending while that desk holds it: the
// name stays and `stat` shows the file exactly as before, but it no longer opens (EINVAL); and the rename is answered
// EEXIST. Once the desk lets go (`letGo`, or this seam's end), the file is gone. Where that desk opened it letting no
// one delete it (`deleteRefused`), the file stays as it was, and the rename is answered EEXIST all the same.
//
// FAT through FUSE (`Disk::Fat`) takes a write back into a file, and then refuses (EPERM) the next write of that
// descriptor that lands within the file's first cluster: 4 bytes at 0, 1 at 0, 10 at 4 were taken, taken, refused.
//
// Every byte of a file renamed over another must have reached it through these calls: one written around them (by a
// library's own writes, say) would meet what the disk refuses, and fails the test. So does a descriptor of the program
// open on the file a rename replaces: the share would refuse the rename.
class ShareOnADesk final : public sys::NewFileCalls {
public:
    enum class Disk { ShareMount, Fat };
    static constexpr qint64 FuseKind = 0x65735546;
    static constexpr qint64 FatCluster = 4096;

    bool heldByAnotherDesk = false;
    bool deleteRefused = false;
    // The writes refused, and the bytes each file took through the calls, by its number.
    int refusedWrites = 0;
    std::map<ino_t, qint64> taken;

    explicit ShareOnADesk(Disk disk = Disk::ShareMount) : m_disk(disk) { sys::setNewFileCalls(this); }
    ~ShareOnADesk() override
    {
        letGo();
        sys::setNewFileCalls(nullptr);
    }
    ShareOnADesk(const ShareOnADesk &) = delete;
    ShareOnADesk &operator=(const ShareOnADesk &) = delete;

    // The other desk lets go of the files it held: those whose delete was pending are gone.
    void letGo()
    {
        for (const QString &file : m_pending)
            ::unlink(QFile::encodeName(file).constData());
        m_pending.clear();
    }

    std::optional<qint64> diskKind(const QString &) override { return FuseKind; }

    int open(const QString &path) override
    {
        if (m_pending.count(QFileInfo(path).absoluteFilePath())) {
            errno = EINVAL;
            return -1;
        }
        return NewFileCalls::open(path);
    }

    qint64 write(int file, qint64 offset, const char *data, qint64 size) override
    {
        struct stat found = {};
        if (::fstat(file, &found) != 0)
            return NewFileCalls::write(file, offset, data, size);
        const std::pair<int, ino_t> descriptor{file, found.st_ino};
        if (found.st_size == 0 && offset == 0) {
            taken[found.st_ino] = 0;
            m_wroteBack.erase(descriptor);
        }
        if (m_disk == Disk::ShareMount && ::lseek(file, 0, SEEK_CUR) > 0)
            return refuse(EOPNOTSUPP);
        if (m_disk == Disk::Fat && m_wroteBack.count(descriptor) && offset < FatCluster)
            return refuse(EPERM);
        const qint64 written = NewFileCalls::write(file, offset, data, size);
        if (written > 0) {
            taken[found.st_ino] += written;
            if (offset < found.st_size)
                m_wroteBack.insert(descriptor);
        }
        return written;
    }

    bool rename(const QString &from, const QString &to, bool replacing) override
    {
        if (heldOpenHere(to))
            ADD_FAILURE() << "a descriptor of the program is open on " << to.toStdString() << " at its rename";
        struct stat made = {};
        if (::stat(QFile::encodeName(from).constData(), &made) == 0 && taken[made.st_ino] != made.st_size)
            ADD_FAILURE() << from.toStdString() << " holds " << made.st_size << " bytes, of which "
                          << taken[made.st_ino] << " reached it through the calls of new files";
        const QString target = QFileInfo(to).absoluteFilePath();
        const bool pending = m_pending.count(target) > 0;
        if (!pending && !(replacing && heldByAnotherDesk && QFileInfo::exists(to)))
            return NewFileCalls::rename(from, to, replacing);
        if (!deleteRefused)
            m_pending.insert(target);
        errno = EEXIST;
        return false;
    }

private:
    qint64 refuse(int number)
    {
        ++refusedWrites;
        errno = number;
        return -1;
    }

    Disk m_disk;
    std::set<QString> m_pending;
    std::set<std::pair<int, ino_t>> m_wroteBack;
};

} // namespace qinv::test
