#pragma once

#include <cerrno>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>

#include "platform/sys/NewFile.h"

namespace qinv::test {

// While it lives, every rename that puts a new file in place of another is refused with `refusal` (an errno value; 0:
// it goes on as the system does it), once `meanwhile` was given the new file and the file it was to replace: another
// program may write that file at that moment, or put something else in its place, and a share may do the very rename
// it answers an error for. `opened`, where given, is given each file the program opens to look at, once it opened:
// another desk may delete it at that very moment, leaving the descriptor on a file with no name.
class RenameRefused final : public sys::NewFileCalls {
public:
    using Meanwhile = std::function<void(const QString &from, const QString &to)>;
    using Opened = std::function<void(const QString &path)>;

    explicit RenameRefused(int refusal, Meanwhile meanwhile = {}, Opened opened = {})
        : m_refusal(refusal), m_meanwhile(std::move(meanwhile)), m_opened(std::move(opened))
    {
        sys::setNewFileCalls(this);
    }
    ~RenameRefused() override { sys::setNewFileCalls(nullptr); }
    RenameRefused(const RenameRefused &) = delete;
    RenameRefused &operator=(const RenameRefused &) = delete;

    bool rename(const QString &from, const QString &to, bool replacing) override
    {
        if (m_meanwhile)
            m_meanwhile(from, to);
        if (m_refusal == 0)
            return NewFileCalls::rename(from, to, replacing);
        errno = m_refusal;
        return false;
    }

    int open(const QString &path) override
    {
        const int fd = NewFileCalls::open(path);
        if (fd >= 0 && m_opened)
            m_opened(path);
        return fd;
    }

private:
    int m_refusal;
    Meanwhile m_meanwhile;
    Opened m_opened;
};

// What happens meanwhile, as the tests of a refused rename have it happen.

// The share does the very rename it answers an error for; given `anotherTime`, the file then shows another time, as a
// share that sets it.
inline RenameRefused::Meanwhile renamedByTheShare(bool anotherTime = false)
{
    return [anotherTime](const QString &from, const QString &to) {
        const QByteArray target = QFile::encodeName(to);
        ::rename(QFile::encodeName(from).constData(), target.constData());
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        if (anotherTime)
            ::utimensat(AT_FDCWD, target.constData(), times, 0);
    };
}

// A link that leads to itself is put in the file's place: the file cannot be looked at.
inline RenameRefused::Meanwhile linkToItself()
{
    return [](const QString &, const QString &to) {
        const QByteArray name = QFile::encodeName(to);
        ::unlink(name.constData());
        ::symlink(name.constData(), name.constData());
    };
}

// Another desk deletes the file at the moment the program opened it.
inline RenameRefused::Opened deletedAsOpened()
{
    return [](const QString &opened) { ::unlink(QFile::encodeName(opened).constData()); };
}

} // namespace qinv::test
