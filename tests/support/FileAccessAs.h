#pragma once

#include <initializer_list>
#include <vector>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace qinv::test {

// While it lives, the files this thread opens, makes and gives away are those of another user and
// group: tests run as root, whom no permission stops, and a user who may write a file but not the
// folder it is in, or may not give a file to another owner, is met only so. Other threads, and root's
// own rights, are left as they are. `otherGroups`, when given, are the user's other groups (a member of
// a file's group whose own group is another); the thread's own are then set aside meanwhile.
class FileAccessAs {
public:
    FileAccessAs(uid_t user, gid_t group, std::initializer_list<gid_t> otherGroups = {})
    {
        bool groupsSet = true;
        if (otherGroups.size() > 0) {
            m_savedGroups.resize(size_t(::getgroups(0, nullptr)));
            m_savedGroups.resize(size_t(::getgroups(int(m_savedGroups.size()), m_savedGroups.data())));
            // The system call itself, which changes this thread's groups only; the C library's would
            // change every thread's.
            const std::vector<gid_t> groups(otherGroups);
            groupsSet = ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0;
            m_groupsChanged = groupsSet;
        }
        m_group = gid_t(setfsgid(group));
        m_user = uid_t(setfsuid(user));
        // Asked again, each answers what it now is: the change took only for root.
        m_set = groupsSet && uid_t(setfsuid(user)) == user && gid_t(setfsgid(group)) == group;
    }
    ~FileAccessAs()
    {
        setfsuid(m_user);
        setfsgid(m_group);
        if (m_groupsChanged)
            ::syscall(SYS_setgroups, m_savedGroups.size(), m_savedGroups.data());
    }
    FileAccessAs(const FileAccessAs &) = delete;
    FileAccessAs &operator=(const FileAccessAs &) = delete;

    bool isSet() const { return m_set; }

private:
    uid_t m_user = 0;
    gid_t m_group = 0;
    bool m_set = false;
    std::vector<gid_t> m_savedGroups;
    bool m_groupsChanged = false;
};

// Makes the file `path` in `folder` root's alone (0600) in a folder every user reaches (0755): to another user
// (FileAccessAs) it is there and cannot be read, as a share may refuse a file for a moment. False where a mode
// could not be set.
inline bool keepFromOtherUsers(const QString &folder, const QString &path)
{
    return ::chmod(QFile::encodeName(folder).constData(), 0755) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

// Makes `folder` one every user reaches and only root writes in (0755), and the file `path` in it one every user
// may read and write (0666): to another user (FileAccessAs) the file can be read and written in place, but nothing
// can be made or renamed beside it, as in a folder of a share the user may only read. False where a mode could not
// be set.
inline bool keepFolderFromOtherUsers(const QString &folder, const QString &path)
{
    return ::chmod(QFile::encodeName(folder).constData(), 0755) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), 0666) == 0;
}

// What the program says of such a file read as another user, before what it does about it.
inline QString cannotReadKeptFile(const QString &path)
{
    return QStringLiteral("No se pudo leer el archivo %1: no hay permiso de acceso").arg(path);
}

} // namespace qinv::test
