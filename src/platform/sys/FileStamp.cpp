/*
 * Reads a FileStamp for a path or an open file. On Unix it comes from stat or fstat through
 * stampFrom, which gives none for a file with no links left. Elsewhere only size and last write
 * time are read, with device and inode left 0.
 */
#include "platform/sys/FileStamp.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include <QFile>

#include "platform/sys/SystemPath.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace qinv::sys {

namespace {

#ifdef Q_OS_UNIX
std::optional<FileStamp> stampFrom(const struct stat &found)
{
    // A link count of zero means the file was deleted while still visible or open; it gets no
    // stamp.
    if (found.st_nlink == 0)
        return std::nullopt;
    return FileStamp{quint64(found.st_dev), quint64(found.st_ino), qint64(found.st_size), qint64(found.st_mtim.tv_sec),
                     qint64(found.st_mtim.tv_nsec)};
}
#endif

} // namespace

std::optional<FileStamp> stampOf(const QString &path, int *error)
{
    if (error)
        *error = 0;
#ifdef Q_OS_UNIX
    struct stat found = {};
    if (::stat(QFile::encodeName(path).constData(), &found) != 0) {
        // A missing file or folder on the way leaves error at 0; any other failure reports errno.
        if (error && errno != ENOENT && errno != ENOTDIR)
            *error = errno;
        return std::nullopt;
    }
    return stampFrom(found);
#else
    // No number of the file here: its size and the time it was written tell a change.
    std::error_code code;
    const std::filesystem::path name = systemPath(path);
    const auto size = std::filesystem::file_size(name, code);
    // Once file_size failed, last_write_time is skipped so that code keeps the first error.
    const auto written = code ? std::filesystem::file_time_type() : std::filesystem::last_write_time(name, code);
    if (code) {
        const std::error_condition condition = code.default_error_condition();
        if (error && condition != std::errc::no_such_file_or_directory && condition != std::errc::not_a_directory)
            *error = condition.category() == std::generic_category() ? condition.value() : EIO;
        return std::nullopt;
    }
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
    // Example: 1500000000123 ns since the epoch gives seconds 1500 and nanoseconds 123.
    return FileStamp{0, 0, qint64(size), qint64(since / 1000000000), qint64(since % 1000000000)};
#endif
}

std::optional<FileStamp> stampOfOpen(const QFile &file)
{
#ifdef Q_OS_UNIX
    return stampOfOpen(file.handle());
#else
    // The path is stamped instead, which may by now name another file than the one open.
    return stampOf(file.fileName());
#endif
}

std::optional<FileStamp> stampOfOpen(int fd)
{
#ifdef Q_OS_UNIX
    struct stat found = {};
    if (::fstat(fd, &found) != 0)
        return std::nullopt;
    return stampFrom(found);
#else
    Q_UNUSED(fd);
    return std::nullopt;
#endif
}

} // namespace qinv::sys
