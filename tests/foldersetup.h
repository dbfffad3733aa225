#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

#include <sys/types.h>

#include <functional>

// What stands in a test folder before a save: each step makes one thing, in a folder that
// the test owns, and returns what went wrong, or nothing.
using Setup = std::function<QString(const QDir &folder)>;

[[nodiscard]] Setup ownedAndMode(const QString &name, uid_t uid, gid_t gid, mode_t mode);
[[nodiscard]] Setup folderOwnedAndMode(uid_t uid, gid_t gid, mode_t mode);
[[nodiscard]] Setup regularFile(const QString &name, uid_t uid, gid_t gid, mode_t mode,
                                const QByteArray &bytes);
[[nodiscard]] Setup hardLink(const QString &existing, const QString &name);
[[nodiscard]] Setup symbolicLink(const QString &linkTarget, const QString &name);
[[nodiscard]] Setup symbolicLinkOwnedBy(const QString &linkTarget, const QString &name, uid_t uid);
[[nodiscard]] Setup fifo(const QString &name, mode_t mode);
[[nodiscard]] Setup characterDevice(const QString &name, mode_t mode);
[[nodiscard]] Setup socketFile(const QString &name, mode_t mode);
[[nodiscard]] Setup subfolder(const QString &name, mode_t mode);

// An extended attribute, set as is: "." names the folder.
[[nodiscard]] Setup attribute(const QString &name, const QByteArray &key, const QByteArray &value);

// Mounts stay inside the test's own mount namespace; detachMounts() takes them down again.
// A small tmpfs over the folder itself: what follows is made in it.
[[nodiscard]] Setup smallTmpfsOverFolder(int bytes);
// Fills the file system with a file of this name until no byte more fits.
[[nodiscard]] Setup filledUp(const QString &name);
[[nodiscard]] Setup bindMount(const QString &source, const QString &target);
[[nodiscard]] QString enterOwnMountNamespace();
void detachMounts();

// An ACL in the system's own form for system.posix_acl_access and
// system.posix_acl_default.
struct AclEntry
{
    enum Tag : quint16 { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Mask = 0x10, Other = 0x20 };
    Tag tag;
    quint16 permissions;
    quint32 id = quint32(-1);
};
[[nodiscard]] QByteArray aclBytes(const QList<AclEntry> &entries);

[[nodiscard]] bool writeFile(const QString &path, const QByteArray &bytes);
[[nodiscard]] QString systemError();
