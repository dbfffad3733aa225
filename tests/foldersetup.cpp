/*
 * Builds Setup steps: closures that each make one thing in a test folder through direct system
 * calls, and return either an empty string or the failing call's name with the system's message.
 * Files, special files and subfolders are made first, then passed to ownedAndMode for their owner
 * and mode. The tmpfs and bind steps record their mounts in one shared list, and detachMounts
 * empties it. enterOwnMountNamespace unshares the mount namespace and makes its mounts private, so
 * mounts made after it do not show outside the process.
 */
#include "foldersetup.h"

#include <QFile>
#include <QtEndian>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Reads errno through systemError, so it must run straight after the call whose result it is
// given, before anything else can change errno.
QString check(int result, const QString &what)
{
    return result == 0 ? QString() : what + QStringLiteral(": ") + systemError();
}

QByteArray encoded(const QDir &folder, const QString &name)
{
    return QFile::encodeName(folder.filePath(name));
}

// One list for the whole process, shared by the mounting steps and detachMounts, kept in the order
// the mounts were made.
QStringList &mountPoints()
{
    static QStringList points;
    return points;
}

} // namespace

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// chown and chmod follow a symbolic link to its target. chmod runs only when chown succeeded, so
// the error returned is the first one.
Setup ownedAndMode(const QString &name, uid_t uid, gid_t gid, mode_t mode)
{
    return [=](const QDir &folder) {
        const QByteArray path = encoded(folder, name);
        QString error = check(::chown(path.constData(), uid, gid), QStringLiteral("chown"));
        if (error.isEmpty())
            error = check(::chmod(path.constData(), mode), QStringLiteral("chmod"));
        return error;
    };
}

Setup folderOwnedAndMode(uid_t uid, gid_t gid, mode_t mode)
{
    return ownedAndMode(QStringLiteral("."), uid, gid, mode);
}

Setup regularFile(const QString &name, uid_t uid, gid_t gid, mode_t mode, const QByteArray &bytes)
{
    return [=](const QDir &folder) {
        if (!writeFile(folder.filePath(name), bytes))
            return QStringLiteral("writing ") + name;
        return ownedAndMode(name, uid, gid, mode)(folder);
    };
}

Setup hardLink(const QString &existing, const QString &name)
{
    return [=](const QDir &folder) {
        return check(
                ::link(encoded(folder, existing).constData(), encoded(folder, name).constData()),
                QStringLiteral("link"));
    };
}

// The target is stored in the link exactly as given, not resolved against the folder, so when the
// link is followed a relative target counts from the link's own folder.
Setup symbolicLink(const QString &linkTarget, const QString &name)
{
    return [=](const QDir &folder) {
        return check(::symlink(QFile::encodeName(linkTarget).constData(),
                               encoded(folder, name).constData()),
                     QStringLiteral("symlink"));
    };
}

// lchown changes the link itself, not what it points to, and uses the same number for owner and
// group.
Setup symbolicLinkOwnedBy(const QString &linkTarget, const QString &name, uid_t uid)
{
    return [=](const QDir &folder) {
        const QString error = symbolicLink(linkTarget, name)(folder);
        if (!error.isEmpty())
            return error;
        return check(::lchown(encoded(folder, name).constData(), uid, uid),
                     QStringLiteral("lchown"));
    };
}

// mkfifo applies the process umask to the mode, so ownedAndMode sets the mode again in full, with
// user and group 0 as owner; the device, socket and subfolder steps do the same.
Setup fifo(const QString &name, mode_t mode)
{
    return [=](const QDir &folder) {
        const QString error = check(::mkfifo(encoded(folder, name).constData(), mode),
                                    QStringLiteral("mkfifo"));
        return error.isEmpty() ? ownedAndMode(name, 0, 0, mode)(folder) : error;
    };
}

Setup characterDevice(const QString &name, mode_t mode)
{
    return [=](const QDir &folder) {
        // The same device as /dev/null: writing to it would lose the text without a word.
        const QString error
                = check(::mknod(encoded(folder, name).constData(), S_IFCHR | mode, makedev(1, 3)),
                        QStringLiteral("mknod"));
        return error.isEmpty() ? ownedAndMode(name, 0, 0, mode)(folder) : error;
    };
}

Setup socketFile(const QString &name, mode_t mode)
{
    return [=](const QDir &folder) {
        const QByteArray path = encoded(folder, name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zero-filled, and this check keeps at least one byte to spare, so the
        // copied path always ends in a zero byte.
        if (path.size() >= qsizetype(sizeof address.sun_path))
            return QStringLiteral("the socket's path is too long");
        std::memcpy(address.sun_path, path.constData(), path.size());
        // Binding creates the socket file; the socket is closed straight after, and the file stays
        // behind.
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const int bound
                = ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        ::close(socket);
        const QString error = check(bound, QStringLiteral("bind"));
        return error.isEmpty() ? ownedAndMode(name, 0, 0, mode)(folder) : error;
    };
}

Setup subfolder(const QString &name, mode_t mode)
{
    return [=](const QDir &folder) {
        const QString error
                = check(::mkdir(encoded(folder, name).constData(), mode), QStringLiteral("mkdir"));
        return error.isEmpty() ? ownedAndMode(name, 0, 0, mode)(folder) : error;
    };
}

// lsetxattr sets the attribute on a link itself rather than on its target. Flags 0 create the
// attribute or replace an existing value.
Setup attribute(const QString &name, const QByteArray &key, const QByteArray &value)
{
    return [=](const QDir &folder) {
        return check(::lsetxattr(encoded(folder, name).constData(), key.constData(),
                                 value.constData(), value.size(), 0),
                     QStringLiteral("setxattr ") + QString::fromLatin1(key));
    };
}

QString enterOwnMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("unshare: ") + systemError();
    // Mounts made here must not show in the namespace that the test came from.
    return check(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr),
                 QStringLiteral("making the mounts private"));
}

Setup smallTmpfsOverFolder(int bytes)
{
    return [=](const QDir &folder) {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=755";
        const QString error = check(
                ::mount("tmpfs", encoded(folder, ".").constData(), "tmpfs", 0, options.constData()),
                QStringLiteral("mount tmpfs"));
        if (error.isEmpty())
            mountPoints().append(folder.path());
        return error;
    };
}

// Writes unbuffered, so each write's result is the file system's own answer. It writes 4096-byte
// blocks until one writes nothing or fails, then single bytes to use up whatever room a partly
// written block left.
Setup filledUp(const QString &name)
{
    return [=](const QDir &folder) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return QStringLiteral("creating ") + name;
        const QByteArray block(4096, 'f');
        while (file.write(block) > 0) { }
        // The last block may have gone in part.
        while (file.write("f", 1) == 1) { }
        return QString();
    };
}

// Both names count from the folder; the target is recorded so that detachMounts can take it down.
Setup bindMount(const QString &source, const QString &target)
{
    return [=](const QDir &folder) {
        const QString error
                = check(::mount(encoded(folder, source).constData(),
                                encoded(folder, target).constData(), nullptr, MS_BIND, nullptr),
                        QStringLiteral("bind mount"));
        if (error.isEmpty())
            mountPoints().append(folder.filePath(target));
        return error;
    };
}

void detachMounts()
{
    // takeLast unmounts in reverse order, so a mount made on top of another comes off first;
    // MNT_DETACH takes each one down even while it is in use.
    while (!mountPoints().isEmpty())
        ::umount2(QFile::encodeName(mountPoints().takeLast()).constData(), MNT_DETACH);
}

// Writes a four-byte little-endian version word, then eight bytes per entry: the tag in two bytes,
// the permissions in two and the id in four. Three entries give 4 + 3 x 8 = 28 bytes; an empty
// list gives only the version word.
QByteArray aclBytes(const QList<AclEntry> &entries)
{
    constexpr quint32 Version = 2;
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(Version, bytes.data());
    for (const AclEntry &entry : entries) {
        char field[8];
        qToLittleEndian(quint16(entry.tag), field);
        qToLittleEndian(entry.permissions, field + 2);
        qToLittleEndian(entry.id, field + 4);
        bytes.append(field, sizeof field);
    }
    return bytes;
}
