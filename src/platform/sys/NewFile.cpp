#include "platform/sys/NewFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <QFile>

#include "platform/sys/Replaceable.h"
#include "platform/sys/SystemPath.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace qinv::sys {

namespace {

Replaceable<NewFileCalls> &replaceableNewFileCalls()
{
    static Replaceable<NewFileCalls> calls;
    return calls;
}

} // namespace

qint64 NewFileCalls::write(int file, qint64 offset, const char *data, qint64 size)
{
#ifdef Q_OS_UNIX
    for (;;) {
        const ssize_t written = ::pwrite(file, data, size_t(size), off_t(offset));
        if (written >= 0 || errno != EINTR)
            return written;
    }
#else
    if (::_lseeki64(file, offset, SEEK_SET) < 0)
        return -1;
    return ::_write(file, data, unsigned(size));
#endif
}

bool NewFileCalls::rename(const QString &from, const QString &to, bool replacing)
{
#ifdef Q_OS_LINUX
    if (!replacing) {
        const QByteArray source = QFile::encodeName(from);
        const QByteArray target = QFile::encodeName(to);
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return true;
        // Where the disk cannot rename so, a link does the same: none is made over a file that is there.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return true;
        }
        if (errno == EEXIST)
            return false;
    }
#else
    Q_UNUSED(replacing);
#endif
    std::error_code code;
    std::filesystem::rename(systemPath(from), systemPath(to), code);
    const std::error_condition condition = code.default_error_condition();
    errno = condition.category() == std::generic_category() ? condition.value() : 0;
    return !code;
}

NewFileCalls &newFileCalls()
{
    return replaceableNewFileCalls().get();
}

void setNewFileCalls(NewFileCalls *calls)
{
    replaceableNewFileCalls().install(calls);
}

} // namespace qinv::sys
