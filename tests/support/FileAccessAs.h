#pragma once

#include <sys/fsuid.h>
#include <sys/types.h>

namespace qinv::test {

// While it lives, the files this thread opens, makes and gives away are those of another user and
// group: tests run as root, whom no permission stops, and a user who may write a file but not the
// folder it is in, or may not give a file to another owner, is met only so. Other threads, and root's
// own rights, are left as they are.
class FileAccessAs {
public:
    FileAccessAs(uid_t user, gid_t group)
    {
        m_group = gid_t(setfsgid(group));
        m_user = uid_t(setfsuid(user));
        // Asked again, each answers what it now is: the change took only for root.
        m_set = uid_t(setfsuid(user)) == user && gid_t(setfsgid(group)) == group;
    }
    ~FileAccessAs()
    {
        setfsuid(m_user);
        setfsgid(m_group);
    }
    FileAccessAs(const FileAccessAs &) = delete;
    FileAccessAs &operator=(const FileAccessAs &) = delete;

    bool isSet() const { return m_set; }

private:
    uid_t m_user = 0;
    gid_t m_group = 0;
    bool m_set = false;
};

} // namespace qinv::test
