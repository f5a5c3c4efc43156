#include "platform/sys/KeptAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QFile>

#include "platform/sys/Replaceable.h"
#include "platform/sys/Sys.h"

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace qinv::sys {

namespace {

const QString kCannotKeep = QStringLiteral("no se pudieron dar al archivo nuevo el dueño, el grupo y los permisos del "
                                           "anterior: ");
const QString kCannotKeepList = QStringLiteral("no se pudo dar al archivo nuevo la lista de acceso del anterior: ");
const QString kCannotGiveMode = QStringLiteral("no se pudieron dar al archivo nuevo sus permisos: ");
const QString kDiskKeepsNone = QStringLiteral("el disco no guarda los dueños ni los permisos de los archivos");

Replaceable<AccessCalls> &replaceableCalls()
{
    static Replaceable<AccessCalls> calls;
    return calls;
}

AccessCalls &accessCalls()
{
    return replaceableCalls().get();
}

#ifdef Q_OS_UNIX

// A disk that keeps no owners, modes or access lists (a network share or a FAT disk mounted through FUSE) says it does
// not do the change rather than that it is refused.
bool keepsNone(int number)
{
    return number == ENOSYS || number == ENOTSUP || number == EOPNOTSUPP;
}

#ifdef Q_OS_LINUX
constexpr const char *AccessListName = "system.posix_acl_access";

// The access list of a file, as the system keeps it: empty where it has none (or its disk keeps none); none where it
// could not be read, errno saying why. `read` is getxattr or fgetxattr on the file.
template <class Read> std::optional<QByteArray> accessList(Read read)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return errno == ENODATA || keepsNone(errno) ? std::optional(QByteArray()) : std::nullopt;
        QByteArray list(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = read(list.data(), size_t(list.size()));
        // A list that grew in between is asked for again.
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return errno == ENODATA || keepsNone(errno) ? std::optional(QByteArray()) : std::nullopt;
        list.resize(qsizetype(got));
        return list;
    }
}
#endif

std::optional<QByteArray> accessListAt(const QString &path)
{
#ifdef Q_OS_LINUX
    const QByteArray name = QFile::encodeName(path);
    return accessList([&](void *to, size_t size) { return ::getxattr(name.constData(), AccessListName, to, size); });
#else
    Q_UNUSED(path);
    return QByteArray();
#endif
}

std::optional<QByteArray> accessListOf(int file)
{
#ifdef Q_OS_LINUX
    return accessList([&](void *to, size_t size) { return ::fgetxattr(file, AccessListName, to, size); });
#else
    Q_UNUSED(file);
    return QByteArray();
#endif
}

// Who may do what with a file, as the system judges it: its owner and group, the permissions of its owner, its
// group and the others, and where it has an access list, the users and groups it names and the mask that bounds
// every entry but the owner's and the others'.
struct Access {
    uid_t owner = 0;
    gid_t group = 0;
    unsigned ownerBits = 0, groupBits = 0, otherBits = 0;
    unsigned mask = 7;
    std::map<uid_t, unsigned> users;
    std::map<gid_t, unsigned> groups;
    bool operator==(const Access &) const = default;
};

// The entries of an access list as the system keeps it: a version of 2, then each entry as a tag, its permissions
// and the user or group it names, little-endian.
constexpr quint16 TagOwner = 0x01, TagUser = 0x02, TagGroupOwner = 0x04, TagGroup = 0x08, TagMask = 0x10,
                  TagOther = 0x20;

// None where the list is not one the system would keep.
std::optional<Access> accessOf(const struct stat &file, const QByteArray &list)
{
    Access access;
    access.owner = file.st_uid;
    access.group = file.st_gid;
    access.ownerBits = (file.st_mode >> 6) & 7;
    access.groupBits = (file.st_mode >> 3) & 7;
    access.otherBits = file.st_mode & 7;
    if (list.isEmpty())
        return access;
    const auto *bytes = reinterpret_cast<const unsigned char *>(list.constData());
    auto number = [bytes](qsizetype at, int size) {
        quint32 n = 0;
        for (int i = size - 1; i >= 0; --i)
            n = (n << 8) | bytes[at + i];
        return n;
    };
    if (list.size() < 4 || (list.size() - 4) % 8 != 0 || number(0, 4) != 2)
        return std::nullopt;
    for (qsizetype at = 4; at < list.size(); at += 8) {
        const auto tag = quint16(number(at, 2));
        const unsigned bits = number(at + 2, 2) & 7;
        const quint32 id = number(at + 4, 4);
        switch (tag) {
        case TagOwner:
            access.ownerBits = bits;
            break;
        case TagUser:
            access.users[uid_t(id)] = bits;
            break;
        case TagGroupOwner:
            access.groupBits = bits;
            break;
        case TagGroup:
            access.groups[gid_t(id)] = bits;
            break;
        case TagMask:
            access.mask = bits;
            break;
        case TagOther:
            access.otherBits = bits;
            break;
        default:
            return std::nullopt;
        }
    }
    return access;
}

// The groups `user` is a member of, as the system's list of users and groups tells; none where it does not know the
// user.
std::optional<std::vector<gid_t>> groupsOf(uid_t user)
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(suggested > 0 ? suggested : 16384));
    struct passwd entry = {};
    struct passwd *found = nullptr;
    while (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found)
        return std::nullopt;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        // Too few places: `count` now says how many it takes.
        groups.resize(size_t(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
            return std::vector<gid_t>{found->pw_gid};
    }
    groups.resize(size_t(count));
    return groups;
}

constexpr unsigned Write = 2;

// Whether a user may write a file: `user`, or, where none is given, one the file names nowhere; a member of the
// groups `isMember` says.
template <class IsMember> bool mayWrite(const Access &file, std::optional<uid_t> user, IsMember isMember)
{
    if (user && *user == file.owner)
        return file.ownerBits & Write;
    if (user) {
        if (const auto named = file.users.find(*user); named != file.users.end())
            return named->second & file.mask & Write;
    }
    bool matched = false;
    if (isMember(file.group)) {
        matched = true;
        if (file.groupBits & file.mask & Write)
            return true;
    }
    for (const auto &[group, bits] : file.groups) {
        if (isMember(group)) {
            matched = true;
            if (bits & file.mask & Write)
                return true;
        }
    }
    return !matched && (file.otherBits & Write);
}

// Whether a user the files name nowhere, a member of some mix of the groups they name, may write the old file and
// not the new one. Groups that the two files' lists treat alike are one group here: each mix of the rest is tried.
bool shutsOutAnother(const Access &was, const Access &now)
{
    std::vector<gid_t> groups{was.group};
    if (now.group != was.group)
        groups.push_back(now.group);
    // How a named group fares in each file: not named, named without the right to write, named with it.
    auto fare = [](const Access &file, gid_t group) {
        const auto named = file.groups.find(group);
        return named == file.groups.end() ? 0 : (named->second & file.mask & Write) ? 2 : 1;
    };
    std::set<std::pair<int, int>> fares;
    std::set<gid_t> named;
    for (const Access *file : {&was, &now}) {
        for (const auto &entry : file->groups)
            named.insert(entry.first);
    }
    for (const gid_t group : named) {
        if (group != was.group && group != now.group && fares.insert({fare(was, group), fare(now, group)}).second)
            groups.push_back(group);
    }
    for (unsigned mix = 0; mix < (1u << groups.size()); ++mix) {
        auto isMember = [&](gid_t group) {
            for (size_t i = 0; i < groups.size(); ++i) {
                if (groups[i] == group)
                    return bool(mix & (1u << i));
            }
            return false;
        };
        if (mayWrite(was, std::nullopt, isMember) && !mayWrite(now, std::nullopt, isMember))
            return true;
    }
    return false;
}

#endif // Q_OS_UNIX

} // namespace

int AccessCalls::changeOwner(int file, quint32 owner, quint32 group)
{
#ifdef Q_OS_UNIX
    return ::fchown(file, uid_t(owner), gid_t(group));
#else
    Q_UNUSED(file);
    Q_UNUSED(owner);
    Q_UNUSED(group);
    return 0;
#endif
}

int AccessCalls::changeMode(int file, quint32 mode)
{
#ifdef Q_OS_UNIX
    return ::fchmod(file, mode_t(mode));
#else
    Q_UNUSED(file);
    Q_UNUSED(mode);
    return 0;
#endif
}

int AccessCalls::setAccessList(int file, const QByteArray &list)
{
#ifdef Q_OS_LINUX
    if (list.isEmpty())
        return ::fremovexattr(file, AccessListName) == 0 || errno == ENODATA ? 0 : -1;
    return ::fsetxattr(file, AccessListName, list.constData(), size_t(list.size()), 0);
#else
    Q_UNUSED(file);
    Q_UNUSED(list);
    return 0;
#endif
}

void setAccessCalls(AccessCalls *calls)
{
    replaceableCalls().install(calls);
}

Kept keepOwnerAndMode(int newFile, const QString &oldPath, QString *failure)
{
#ifdef Q_OS_UNIX
    auto failed = [failure](const QString &why) {
        if (failure)
            *failure = why;
        return Kept::Failed;
    };
    struct stat old = {};
    if (::stat(QFile::encodeName(oldPath).constData(), &old) != 0)
        return errno == ENOENT ? Kept::All : failed(kCannotKeep + errnoText(errno)); // a new file has nothing to keep
    struct stat made = {};
    if (::fstat(newFile, &made) != 0)
        return failed(kCannotKeep + errnoText(errno));
    AccessCalls &calls = accessCalls();
    // A refused owner or group answers EPERM; one the disk cannot hold (a container's unmapped user), EINVAL.
    auto refused = [] { return errno == EPERM || errno == EINVAL; };
    Kept kept = Kept::All;
    bool toCompare = false; // the disk answered that it keeps none: what the new file shows is compared
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        calls.changeOwner(newFile, old.st_uid, old.st_gid) != 0) {
        if (keepsNone(errno)) {
            toCompare = true;
        } else if (!refused()) {
            return failed(kCannotKeep + errnoText(errno));
        } else {
            kept = Kept::AllButOwner;
            if (made.st_gid != old.st_gid && calls.changeOwner(newFile, quint32(-1), old.st_gid) != 0) {
                if (keepsNone(errno)) {
                    toCompare = true;
                } else if (!refused()) {
                    return failed(kCannotKeep + errnoText(errno));
                } else {
                    kept = Kept::NotGroup;
                    if (failure)
                        *failure = errnoText(errno);
                }
            }
        }
    }
    // The list before the mode: the mode's group permissions then give the list's mask, as the old file shows it,
    // and never become a group's own where the old file had a list. A new file that took a list from its folder
    // loses it where the old one had none.
    const std::optional<QByteArray> list = accessListAt(oldPath);
    const std::optional<QByteArray> madeList = list ? accessListOf(newFile) : std::nullopt;
    if (!list || !madeList)
        return failed(kCannotKeepList + errnoText(errno));
    if (*list != *madeList && calls.setAccessList(newFile, *list) != 0)
        return failed(kCannotKeepList + errnoText(errno));
    // The mode after the owner, whose change clears the set-user and set-group bits, and after the list, which sets
    // the group's: asked only where the file then shows another. A disk mounted once for all users refuses anyone
    // but the owner it shows every file as any change (EPERM), even to the mode the file already shows.
    struct stat shown = {};
    if (::fstat(newFile, &shown) != 0)
        return failed(kCannotKeep + errnoText(errno));
    if ((shown.st_mode & 07777) != (old.st_mode & 07777) && calls.changeMode(newFile, old.st_mode & 07777) != 0) {
        if (!keepsNone(errno))
            return failed(kCannotKeep + errnoText(errno));
        toCompare = true;
    }
    if (toCompare) {
        struct stat now = {};
        if (::fstat(newFile, &now) != 0)
            return failed(kCannotKeep + errnoText(errno));
        const bool shown = (now.st_mode & 07777) == (old.st_mode & 07777) &&
                           (kept == Kept::NotGroup || now.st_gid == old.st_gid) &&
                           (kept != Kept::All || now.st_uid == old.st_uid);
        if (!shown)
            return failed(kCannotKeep + kDiskKeepsNone);
    }
    return kept;
#else
    // The new file takes the folder's permissions, as any file made there.
    Q_UNUSED(newFile);
    Q_UNUSED(oldPath);
    Q_UNUSED(failure);
    return Kept::All;
#endif
}

bool giveMode(int newFile, quint32 mode, QString *failure)
{
#ifdef Q_OS_UNIX
    // A mode the file already shows is not asked for (a disk mounted once for all users refuses it to all but one).
    struct stat shown = {};
    if (::fstat(newFile, &shown) == 0 && (shown.st_mode & 07777) == mode)
        return true;
    if (accessCalls().changeMode(newFile, mode) == 0)
        return true;
    // A disk that keeps no modes left the file showing another.
    const QString why = kCannotGiveMode + (keepsNone(errno) ? kDiskKeepsNone : errnoText(errno));
    if (failure)
        *failure = why;
    return false;
#else
    Q_UNUSED(newFile);
    Q_UNUSED(mode);
    Q_UNUSED(failure);
    return true;
#endif
}

bool shutsOutAWriter(int newFile, const QString &oldPath)
{
#ifdef Q_OS_UNIX
    struct stat old = {};
    if (::stat(QFile::encodeName(oldPath).constData(), &old) != 0)
        return errno != ENOENT;
    struct stat made = {};
    if (::fstat(newFile, &made) != 0)
        return true;
    const std::optional<QByteArray> oldList = accessListAt(oldPath);
    const std::optional<QByteArray> madeList = accessListOf(newFile);
    if (!oldList || !madeList)
        return true;
    const std::optional<Access> was = accessOf(old, *oldList);
    const std::optional<Access> now = accessOf(made, *madeList);
    if (!was || !now)
        return true;
    // The same owner, group and rights: no one's lookup is needed.
    if (*was == *now)
        return false;
    // The writer, its new owner, writes it.
    if (now->owner != was->owner && now->owner != 0 && !(now->ownerBits & Write))
        return true;
    std::set<uid_t> users{was->owner, now->owner};
    for (const Access *file : {&*was, &*now}) {
        for (const auto &entry : file->users)
            users.insert(entry.first);
    }
    for (const uid_t user : users) {
        // Root writes any file.
        if (user == 0)
            continue;
        const std::optional<std::vector<gid_t>> groups = groupsOf(user);
        auto isMember = [&groups](gid_t group) {
            return groups && std::find(groups->begin(), groups->end(), group) != groups->end();
        };
        if (mayWrite(*was, user, isMember) && !mayWrite(*now, user, isMember))
            return true;
    }
    return shutsOutAnother(*was, *now);
#else
    Q_UNUSED(newFile);
    Q_UNUSED(oldPath);
    return false;
#endif
}

} // namespace qinv::sys
