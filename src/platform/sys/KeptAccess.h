#pragma once

#include <QByteArray>
#include <QString>

// What a new file, made to take an old one's place and not yet renamed over it, keeps of the old one: its owner,
// group and mode, and its access list, so that the same users may do with it what they did.
namespace qinv::sys {

// What of the old file's owner, group, mode and access list a new file could be given.
enum class Kept {
    All,         // all of them, or there was no old file, or the disk keeps none and shows the new file as the old
    AllButOwner, // only the owner, or root, may give a file to another owner
    NotGroup,    // nor could the writer give it the old one's group, not being one of its members (the mode it has)
    Failed,      // the files could not be looked at, or the mode or the access list not given
};

// Gives the new file open as `newFile` (a file descriptor) the owner, group, mode and access list of the file at
// `oldPath`: a file shared by a group stays the group's after one of its members writes it, also where it cannot
// stay its owner's, and the users its access list names keep their rights (a new file that took an access list
// from its folder loses it where the old one had none). A file of a link is the file the link leads to. What the new
// file already shows is not asked for: its owner and group, its access list, and its mode as it shows once given the
// owner and the list (a change of owner clears the set-user and set-group bits; a list sets the group's to its
// mask). A disk mounted once for all users (a FAT disk, a network share) shows every file as one owner's, with one
// mode, and refuses anyone else any change, even to what the file shows; a disk that keeps no owners or modes (one
// mounted through FUSE) answers that it does not do the change: where the new file then shows the old one's owner,
// group and mode, nothing is lost and all is kept; where it shows others, the writer is refused. `failure`, when
// given, says why for NotGroup and Failed, as the end of a Spanish sentence.
Kept keepOwnerAndMode(int newFile, const QString &oldPath, QString *failure = nullptr);

// Gives the new file open as `newFile`, which takes no old file's place, the mode `mode`: the mode any new file gets
// there. Where the file already shows it, nothing is asked: a disk that keeps no modes, or refuses them to all but
// one owner, is then no failure. False where it could not, then `failure` saying why, as the end of a Spanish
// sentence.
bool giveMode(int newFile, quint32 mode, QString *failure = nullptr);

// Whether the new file open as `newFile`, once keepOwnerAndMode gave it what it could of the file at `oldPath`, would
// shut out of writing it someone who may write the old one: its old owner, its new owner (the writer), each user its
// access lists name, and whoever is a member of any mix of the groups the files and their access lists name, each
// judged as the system judges access (the owner by the owner's permissions, a named user by their entry, a member of
// the file's group or of a named group by those entries, only where none matches by the others'; entries but the
// owner's within the list's mask). A user whose groups the system does not tell is taken for no member of any. Root
// writes any file and is not asked. False where there is no old file; true where the files cannot be looked at.
bool shutsOutAWriter(int newFile, const QString &oldPath);

// The calls that give a new file an owner, a mode and an access list. A test puts others in place to answer as a
// disk that keeps none of them answers (ENOSYS, EOPNOTSUPP), or one that refuses them to all but one owner (EPERM).
// Each answers 0, or -1 with errno saying why.
class AccessCalls {
public:
    virtual ~AccessCalls() = default;
    virtual int changeOwner(int file, quint32 owner, quint32 group); // quint32(-1): left as it is
    virtual int changeMode(int file, quint32 mode);
    // The list as the system keeps it (the attribute "system.posix_acl_access"); an empty one takes it away.
    virtual int setAccessList(int file, const QByteArray &list);
};
// For tests: the calls (not owned); nullptr puts back the system's.
void setAccessCalls(AccessCalls *calls);

} // namespace qinv::sys
