#pragma once

#include <QtGlobal>

#include <optional>

class QFile;
class QString;

namespace qinv::sys {

// Which file is at a place, and as it was then: its device and its number there, its size and the time it was last
// written, to the nanosecond. Another file put in its place, or the same one written since, has another stamp.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileStamp &) const = default;
    // Whether `other` is the same file, whatever was written to it since.
    bool sameFile(const FileStamp &other) const { return device == other.device && inode == other.inode; }
};

// The stamp of the file at `path` (of the one a link leads to); none where there is none, nor where the file there
// has no name left: a share's client still shows a file it deleted while another program holds it open. `error`,
// when given, is the system's error (errno) where the file could not be looked at, 0 where it is simply not there.
std::optional<FileStamp> stampOf(const QString &path, int *error = nullptr);
// The stamp of the file open as `file`, or as the descriptor `fd`; none where the system gives none, nor where the
// file has no name left (deleted since it was opened).
std::optional<FileStamp> stampOfOpen(const QFile &file);
std::optional<FileStamp> stampOfOpen(int fd);

} // namespace qinv::sys
