#pragma once

#include <cerrno>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/sys/KeptAccess.h"

namespace qinv::test {

// While it lives, the calls that give a new file an owner, a mode or an access list answer as a disk mounted through
// FUSE answers them (a network share, a FAT disk): that it does not do them, with `number` (ENOSYS, EOPNOTSUPP); or,
// given EPERM, as a disk mounted once for all users answers anyone but the owner it shows every file as: refused.
// Those `only` names fail alone, the others going on to the system.
class DiskKeepingNone final : public sys::AccessCalls {
public:
    enum Call { Owner = 1, Mode = 2, AccessList = 4, All = 7 };

    explicit DiskKeepingNone(int number, int only = All) : m_number(number), m_only(only) { sys::setAccessCalls(this); }
    ~DiskKeepingNone() override { sys::setAccessCalls(nullptr); }
    DiskKeepingNone(const DiskKeepingNone &) = delete;
    DiskKeepingNone &operator=(const DiskKeepingNone &) = delete;

    int changeOwner(int file, quint32 owner, quint32 group) override
    {
        return (m_only & Owner) ? fail() : AccessCalls::changeOwner(file, owner, group);
    }
    int changeMode(int file, quint32 mode) override
    {
        return (m_only & Mode) ? fail() : AccessCalls::changeMode(file, mode);
    }
    int setAccessList(int file, const QByteArray &list) override
    {
        return (m_only & AccessList) ? fail() : AccessCalls::setAccessList(file, list);
    }

private:
    int fail() const
    {
        errno = m_number;
        return -1;
    }

    int m_number;
    int m_only;
};

// The access list of a file as getfacl prints it, numbers for names, without the heading that names the file: what
// the system lets each user and group do with it. Empty where getfacl could not be run.
inline QString accessListOf(const QString &file)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), QStringLiteral("--numeric"),
                                              QStringLiteral("--absolute-names"), file});
    if (!getfacl.waitForFinished() || getfacl.exitCode() != 0)
        return {};
    return QString::fromUtf8(getfacl.readAllStandardOutput()).trimmed();
}

// Adds the entries `entries` ("u:1002:rw-,g:3000:r--") to the file's access list, as setfacl -m does; with
// `defaults`, to the list a folder gives the files made in it. False where setfacl failed.
inline bool addToAccessList(const QString &file, const QString &entries, bool defaults = false)
{
    QStringList arguments;
    if (defaults)
        arguments << QStringLiteral("-d");
    arguments << QStringLiteral("-m") << entries << file;
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"), arguments);
    return setfacl.waitForFinished() && setfacl.exitStatus() == QProcess::NormalExit && setfacl.exitCode() == 0;
}

} // namespace qinv::test
