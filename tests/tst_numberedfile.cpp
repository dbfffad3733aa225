/*
 * Checks how NumberedFile saves text over whatever stands at a chosen path. In each table row,
 * Setup steps build a folder, then a saver writes into it: root, or a less privileged user. The
 * outcome is then compared with an Expected record, covering the inode, owner, group, mode, bytes,
 * extended attributes and folder entries. saveAndCheck runs every table row. Saves needing another
 * user, a dropped capability or a file-size limit run in a child copy of this program, whose
 * saveInChild reports an Outcome as one marked JSON line. Rows needing their own mount namespace
 * rerun whole in a child. The other tests cover unwritable paths, a file dropped without Close,
 * and holding a file number.
 */
#include "childtest.h"
#include "filechecks.h"
#include "foldersetup.h"

#include "runtime/filewriter/extendedattributes.h"
#include "runtime/filewriter/numberedfile.h"
#include "runtime/runtimeerror.h"
#include "runtime/windowruntime.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <optional>

using runtime::ExtendedAttributes;
using runtime::NumberedFile;
using runtime::RuntimeError;

namespace {

// Uses lstat, so a symbolic link reports itself, not its target; the loop and dangling-link rows
// depend on seeing S_IFLNK. Returns nullopt when nothing stands at the path.
std::optional<struct stat> statusOf(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// --- who saves ---------------------------------------------------------------------

enum class Saver {
    // The save runs in the test process itself unless a size limit sends it to a child.
    Root,
    // Takes NobodyId as user and group, with every supplementary group dropped.
    Nobody,
    // nobody, a member of the group SharedGroup as well
    NobodyInSharedGroup,
    // root, but without the capability to act on another user's file as its owner
    RootWithoutFowner,
};

// Serves as both user and group id when rows give files to it and when a saver switches to it.
constexpr uid_t NobodyId = 65534;
constexpr gid_t SharedGroup = 1234;
// Owns files and folders in some rows but never saves, so the rules about another user's files
// apply.
constexpr uid_t OtherUser = 4321;

// 65 bytes: longer than NewBytes (15), so an in-place save must shorten the file, and shorter than
// LongBytes (132), so the sticky-folder row must lengthen it.
const QByteArray OldBytes
        = "set dmflags 0\r\nset zvflags 0\r\nthe old file, longer than the new\r\n";
const QString NewItem = QStringLiteral("set dmflags 1");
// The expectations take Print to end each item with CR LF: NewItem's 13 characters become these 15
// bytes.
const QByteArray NewBytes = "set dmflags 1\r\n";
const QString LongItem = QStringLiteral("set dmflags 1\r\nset zvflags 2\r\n") + QString(100, u'x');
const QByteArray LongBytes = "set dmflags 1\r\nset zvflags 2\r\n" + QByteArray(100, 'x') + "\r\n";

// One row's input; the defaults give a plain root save of NewItem to server.cfg in the row's
// folder.
struct Case
{
    QList<Setup> setup{};
    Saver saver = Saver::Root;
    QString target = QStringLiteral("server.cfg");
    QString item = NewItem;
    // A file-size limit of the saving process, as a full disk would stop the write.
    rlim_t sizeLimit = RLIM_INFINITY;
    // Rows with this set are skipped where mknod is refused.
    bool needsDeviceNodes = false;
    // The row runs in a child with a mount namespace of its own, so that no mount it makes
    // outlives the test.
    bool ownMountNamespace = false;
    // fs.protected_symlinks is on for the row, as Debian ships it.
    bool protectedSymlinks = false;
    // Nested folders make the chosen path this many bytes long.
    int pathLength = 0;
};

// Created means nothing stood at the inspected name before; Replaced, that a different inode
// stands there after; Kept, that the same inode is still there, rewritten in place or untouched.
enum class Inode { Created, Replaced, Kept };

// What a row must find afterwards: an empty message means the save must succeed, otherwise it must
// fail with number and this description.
struct Expected
{
    Inode inode = Inode::Replaced;
    // The name whose state is checked, where it is not the target's.
    QString inspected{};
    uid_t uid = 0;
    gid_t gid = 0;
    // Holds the whole st_mode, file-type bits included, as saveAndCheck compares it entire.
    mode_t mode = 0;
    // Left out where the node cannot be read.
    QByteArray bytes{};
    // Further names that show the same bytes: hard links, links to the file, a mount.
    QStringList alsoShowingIt{};
    // Every extended attribute of the inspected file afterwards, its ACL among them.
    ExtendedAttributes attributes{};
    // Checked only where message is set.
    RuntimeError::Number number = RuntimeError::PathFileAccess;
    // %1 is the chosen path; empty where the save succeeds.
    QString message{};
};

// Has the same shape whether the save ran here or was parsed back from a child; number and
// description stay 0 and empty on success.
struct Outcome
{
    bool saved = false;
    int number = 0;
    QString description{};
};

// Opens number 1 at path, prints the one item and closes. A RuntimeError from any of the three
// steps becomes a failed Outcome; other exceptions propagate.
Outcome save(const QString &path, const QString &item)
{
    try {
        NumberedFile file(1, path);
        file.Print(item);
        file.Close();
        return {true, 0, {}};
    } catch (const RuntimeError &error) {
        return {false, error.number(), error.description()};
    }
}

// Marks the one result line among everything else the child's test run prints.
const QLatin1String OutcomeMarker("SAVE-OUTCOME ");

// Runs this test program again as the saving process, in the saveInChild function.
Outcome saveThroughChild(const Case &saving, const QString &path, QString *failure)
{
    // The saver goes to the child as its enum's integer, and the size limit as a decimal number,
    // both read back by saveInChild.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("SAVE_PATH"), path);
    environment.insert(QStringLiteral("SAVE_ITEM"), saving.item);
    environment.insert(QStringLiteral("SAVE_AS"), QString::number(int(saving.saver)));
    environment.insert(QStringLiteral("SAVE_SIZE_LIMIT"), QString::number(saving.sizeLimit));
    const ChildTest child = runChildTest(QStringLiteral("saveInChild"), environment);
    const QString &output = child.output;
    // A failed child still has its output searched, so a reported outcome comes back together with
    // the failure text.
    if (!child.passed)
        *failure = QStringLiteral("the saving child failed:\n") + output;

    // The first marked line decides; its three JSON fields map one to one onto Outcome.
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (!line.startsWith(OutcomeMarker))
            continue;
        const QJsonObject reported
                = QJsonDocument::fromJson(line.mid(OutcomeMarker.size()).toUtf8()).object();
        return {reported[QLatin1String("saved")].toBool(),
                reported[QLatin1String("number")].toInt(),
                reported[QLatin1String("description")].toString()};
    }
    // Without a marker line, the default Outcome reads as not saved, and the failure text is set
    // unless the child had already failed.
    if (failure->isEmpty())
        *failure = QStringLiteral("the saving child told no outcome:\n") + output;
    return {};
}

// setgroups and setgid need the privilege that setuid gives up, so they come first. An empty list
// clears every supplementary group. Returns an empty string on success, else the failing call with
// systemError's text.
QString becomeNobody(QList<gid_t> groups)
{
    if (::setgroups(groups.size(), groups.constData()) != 0)
        return QStringLiteral("setgroups: ") + systemError();
    if (::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
        return QStringLiteral("setuid: ") + systemError();
    return {};
}

// Reads all three capability sets with the version 3 header, clears the one bit in the word
// CAP_TO_INDEX picks, and writes them back. Clearing it from permitted as well keeps the process
// from raising it again.
QString dropCapability(int capability)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return QStringLiteral("capget: ") + systemError();
    __user_cap_data_struct &sets = data[CAP_TO_INDEX(capability)];
    sets.effective &= ~CAP_TO_MASK(capability);
    sets.permitted &= ~CAP_TO_MASK(capability);
    sets.inheritable &= ~CAP_TO_MASK(capability);
    if (::syscall(SYS_capset, &header, data) != 0)
        return QStringLiteral("capset: ") + systemError();
    return {};
}

// Root needs no change. The final return is reached only by an integer outside the enum, which
// SAVE_AS could carry.
QString becomeSaver(Saver saver)
{
    switch (saver) {
    case Saver::Root:
        return {};
    case Saver::Nobody:
        return becomeNobody({});
    case Saver::NobodyInSharedGroup:
        return becomeNobody({SharedGroup});
    case Saver::RootWithoutFowner:
        return dropCapability(CAP_FOWNER);
    }
    return QStringLiteral("no such saver");
}

// A system with SELinux labels every file by its own policy, which no row can know.
const QByteArray SecurityLabel = "security.selinux";

// Uses the l-variants, so a link's own attributes are read, not its target's. Each entry becomes
// name=hex value and SecurityLabel is skipped. The list is sorted so rows compare by content, and
// a listing failure shows as one unreadable entry.
QStringList attributesOf(const QString &path)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    QByteArray names(65536, Qt::Uninitialized);
    const ssize_t length = ::llistxattr(encodedPath.constData(), names.data(), names.size());
    if (length < 0)
        return {QStringLiteral("<unreadable: %1>").arg(systemError())};
    QStringList shown;
    for (const QByteArray &name : names.left(length).split('\0')) {
        if (name.isEmpty() || name == SecurityLabel)
            continue;
        QByteArray value(65536, Qt::Uninitialized);
        const ssize_t size = ::lgetxattr(encodedPath.constData(), name.constData(), value.data(),
                                         value.size());
        // A failed lgetxattr returns -1; qMax turns that into an empty value instead of a negative
        // length.
        shown << QString::fromLatin1(name + '=' + value.left(qMax<ssize_t>(size, 0)).toHex());
    }
    shown.sort();
    return shown;
}

// Puts an expectation into the same name=hex form that attributesOf produces, so the two lists
// compare directly.
QStringList shown(const ExtendedAttributes &attributes)
{
    QStringList shown;
    for (auto attribute = attributes.cbegin(); attribute != attributes.cend(); ++attribute)
        shown << QString::fromLatin1(attribute.key() + '=' + attribute.value().toHex());
    return shown;
}

// Makes nested folders below folder, and moves into them, until its path is this long.
QString descend(QDir &folder, qsizetype length)
{
    constexpr qsizetype LongestName = 200;
    // Example: with 202 left, name is first 200, which would leave exactly 1, so it drops to 199.
    // The path then grows by 200, and the next pass makes a 1-byte folder that reaches the length
    // exactly.
    for (qsizetype left = length - folder.path().size(); left > 0;
         left = length - folder.path().size()) {
        // Each folder takes its name and a slash; never leave room for a slash alone.
        qsizetype name = qMin(LongestName, left - 1);
        if (left - name - 1 == 1)
            --name;
        const QString folderName(name, u'd');
        // Fails when mkdir or cd is refused, or when only one byte was left at the start, as no
        // folder fits in it.
        if (name < 1 || !folder.mkdir(folderName) || !folder.cd(folderName))
            return QStringLiteral("cannot make a path of %1 bytes").arg(length);
    }
    return {};
}

const QString ProtectedSymlinksSetting = QStringLiteral("/proc/sys/fs/protected_symlinks");

QByteArray readSetting(const QString &path)
{
    QFile setting(path);
    // Trimmed, so the newline writeSetting adds is not doubled when the value is written back;
    // empty when the setting cannot be read.
    return setting.open(QIODevice::ReadOnly) ? setting.readAll().trimmed() : QByteArray();
}

bool writeSetting(const QString &path, const QByteArray &value)
{
    QFile setting(path);
    // Success needs the open, a non-empty write and the flush.
    return setting.open(QIODevice::WriteOnly) && setting.write(value + '\n') > 0 && setting.flush();
}

// Tries mknod in a throwaway temporary folder, which takes the node with it on return.
bool canMakeDeviceNodes()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("null")));
    return ::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

} // namespace

// Lets Case and Expected travel as QTest data columns.
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Expected)

// The writer below the Save dialog: what becomes of whatever stands at the chosen path.
class TestNumberedFile : public QObject
{
    Q_OBJECT

private slots:
    void savingOverEachKindOfTarget_data();
    void savingOverEachKindOfTarget();
    void fullDiskKeepsTheOldText_data();
    void fullDiskKeepsTheOldText();
    // Not a test of its own: it skips unless saveThroughChild started it as a child.
    void saveInChild();

    void unwritablePathRaisesAndLeavesNoTrace_data();
    void unwritablePathRaisesAndLeavesNoTrace();
    void leavingWithoutCloseKeepsTheOldFile();
    void numberIsInUseUntilTheFileGoes();

private:
    // Shared body of both table-driven tests; reads the current row's saving and expected columns.
    void saveAndCheck();
};

void TestNumberedFile::savingOverEachKindOfTarget_data()
{
    QTest::addColumn<Case>("saving");
    QTest::addColumn<Expected>("expected");

    // saveAndCheck fills %1 with the chosen path in native form.
    const QString refused = QStringLiteral("%1 could not be written and was left as it was: ");

    // 0666 less the umask 027 that saveAndCheck sets gives 0640.
    QTest::newRow("no file yet: created as the umask 027 says")
            << Case{}
            << Expected{.inode = Inode::Created, .mode = S_IFREG | 0640, .bytes = NewBytes};
    // The replacement keeps the old owner, group and mode, though root wrote it.
    QTest::newRow("nobody:nogroup 0640 file, saved by root")
            << Case{.setup = {regularFile("server.cfg", NobodyId, NobodyId, 0640, OldBytes)}}
            << Expected{
                       .uid = NobodyId, .gid = NobodyId, .mode = S_IFREG | 0640, .bytes = NewBytes};
    QTest::newRow("read-only 0444 file, saved by root")
            << Case{.setup = {regularFile("server.cfg", 0, 0, 0444, OldBytes)}}
            << Expected{.mode = S_IFREG | 0444, .bytes = NewBytes};
    // The special bits survive onto the new inode as well.
    QTest::newRow("set-user-ID and set-group-ID bits")
            << Case{.setup = {regularFile("server.cfg", NobodyId, NobodyId, 06750, OldBytes)}}
            << Expected{.uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 06750,
                        .bytes = NewBytes};
    // Replacing would split the two names, so the one inode is rewritten and other-name.cfg shows
    // the new text.
    QTest::newRow("second hard link: written in place")
            << Case{.setup = {regularFile("server.cfg", 0, 0, 0644, OldBytes),
                              hardLink("server.cfg", "other-name.cfg")}}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFREG | 0644,
                        .bytes = NewBytes,
                        .alsoShowingIt = {"other-name.cfg"}};
    // A new file made by nobody would belong to nobody, yet owner 0 must remain, so the file is
    // written in place through the group's write bit.
    QTest::newRow("group's 0664 file in a group-writable folder, saved by a member")
            << Case{.setup = {folderOwnedAndMode(0, SharedGroup, 0775),
                              regularFile("server.cfg", 0, SharedGroup, 0664, OldBytes)},
                    .saver = Saver::NobodyInSharedGroup}
            << Expected{.inode = Inode::Kept,
                        .gid = SharedGroup,
                        .mode = S_IFREG | 0664,
                        .bytes = NewBytes};
    // Nobody may not rename over another user's file in a sticky folder, so the file is written in
    // place. LongBytes, 132 bytes against the old 65, shows it can grow there.
    QTest::newRow("another user's 0666 file in a sticky folder, saved by nobody")
            << Case{.setup = {folderOwnedAndMode(0, 0, 01777),
                              regularFile("server.cfg", OtherUser, OtherUser, 0666, OldBytes)},
                    .saver = Saver::Nobody,
                    .item = LongItem}
            << Expected{.inode = Inode::Kept,
                        .uid = OtherUser,
                        .gid = OtherUser,
                        .mode = S_IFREG | 0666,
                        .bytes = LongBytes};
    // The folder and the file belong to two users other than the saver, so only CAP_FOWNER would
    // let the rename through.
    QTest::newRow("sticky folder refuses the rename: root without CAP_FOWNER")
            << Case{.setup = {folderOwnedAndMode(OtherUser, OtherUser, 01777),
                              regularFile("server.cfg", NobodyId, NobodyId, 0666, OldBytes)},
                    .saver = Saver::RootWithoutFowner}
            << Expected{.inode = Inode::Kept,
                        .uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 0666,
                        .bytes = NewBytes};
    // A 0555 folder takes no new entry, so the file is rewritten in place.
    QTest::newRow("own file in a 0555 folder, saved by nobody")
            << Case{.setup = {folderOwnedAndMode(NobodyId, NobodyId, 0555),
                              regularFile("server.cfg", NobodyId, NobodyId, 0644, OldBytes)},
                    .saver = Saver::Nobody}
            << Expected{.inode = Inode::Kept,
                        .uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 0644,
                        .bytes = NewBytes};
    // Writing in place is refused as well, so the old 65 bytes stay.
    QTest::newRow("own read-only 0444 file, saved by nobody: refused")
            << Case{.setup = {folderOwnedAndMode(NobodyId, NobodyId, 0755),
                              regularFile("server.cfg", NobodyId, NobodyId, 0444, OldBytes)},
                    .saver = Saver::Nobody}
            << Expected{.inode = Inode::Kept,
                        .uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 0444,
                        .bytes = OldBytes,
                        .message = refused + "Permission denied"};
    // Special nodes set no bytes, so their contents are never read by the checks.
    QTest::newRow("FIFO: refused")
            << Case{.setup = {fifo("server.cfg", 0644)}}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFIFO | 0644,
                        .message = refused + "it is a FIFO, not a regular file"};
    QTest::newRow("character device: refused")
            << Case{.setup = {characterDevice("server.cfg", 0666)}, .needsDeviceNodes = true}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFCHR | 0666,
                        .message = refused + "it is a character device, not a regular file"};
    QTest::newRow("socket: refused")
            << Case{.setup = {socketFile("server.cfg", 0755)}}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFSOCK | 0755,
                        .message = refused + "it is a socket, not a regular file"};
    QTest::newRow("folder: refused")
            << Case{.setup = {subfolder("server.cfg", 0755)}}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFDIR | 0755,
                        .message = refused + "it is a folder, not a regular file"};
    // The link is followed: real.cfg is replaced with its owner kept, and server.cfg stays a link,
    // as saveAndCheck checks.
    QTest::newRow("symbolic link: written through to nobody's 0640 file")
            << Case{.setup = {regularFile("real.cfg", NobodyId, NobodyId, 0640, OldBytes),
                              symbolicLink("real.cfg", "server.cfg")}}
            << Expected{.inspected = "real.cfg",
                        .uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 0640,
                        .bytes = NewBytes,
                        .alsoShowingIt = {"server.cfg"}};
    // made.cfg is created with the umask's 0640, and server.cfg still points to it.
    QTest::newRow("dangling symbolic link: its target is created")
            << Case{.setup = {symbolicLink("made.cfg", "server.cfg")}}
            << Expected{.inode = Inode::Created,
                        .inspected = "made.cfg",
                        .mode = S_IFREG | 0640,
                        .bytes = NewBytes,
                        .alsoShowingIt = {"server.cfg"}};
    // lstat sees server.cfg itself, a link, hence S_IFLNK | 0777.
    QTest::newRow("symbolic link loop: refused")
            << Case{.setup = {symbolicLink("loop.cfg", "server.cfg"),
                              symbolicLink("server.cfg", "loop.cfg")}}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFLNK | 0777,
                        .message = refused + "Too many levels of symbolic links"};
    // The kind is judged after following the link, so the FIFO behind it is refused.
    QTest::newRow("symbolic link to a FIFO: refused")
            << Case{.setup = {fifo("pipe", 0600), symbolicLink("pipe", "server.cfg")}}
            << Expected{.inode = Inode::Kept,
                        .inspected = "pipe",
                        .mode = S_IFIFO | 0600,
                        .message = refused + "it is a FIFO, not a regular file"};

    // What a file carries beyond owner, group and mode.
    const QByteArray nobodyMayWrite = aclBytes({{AclEntry::UserObj, 6},
                                                {AclEntry::User, 6, NobodyId},
                                                {AclEntry::GroupObj, 4},
                                                {AclEntry::Mask, 6},
                                                {AclEntry::Other, 4}});
    // With an ACL, the mode's group bits show the mask entry, 6, so 0644 reads 0664 afterwards;
    // the access ACL must carry over to the new inode.
    QTest::newRow("ACL that lets nobody write: kept")
            << Case{.setup = {regularFile("server.cfg", 0, 0, 0644, OldBytes),
                              attribute("server.cfg", "system.posix_acl_access", nobodyMayWrite)}}
            << Expected{.mode = S_IFREG | 0664,
                        .bytes = NewBytes,
                        .attributes = {{"system.posix_acl_access", nobodyMayWrite}}};
    // A new file in the folder would inherit the default ACL, yet the replacement must come out
    // with no attributes and mode 0644, as the old file had.
    QTest::newRow("folder's default ACL: not given to a file without one")
            << Case{.setup = {regularFile("server.cfg", 0, 0, 0644, OldBytes),
                              attribute(".", "system.posix_acl_default", nobodyMayWrite)}}
            << Expected{.mode = S_IFREG | 0644, .bytes = NewBytes};
    // A user attribute carries over to the replacement as well.
    QTest::newRow("user attribute: kept")
            << Case{.setup = {regularFile("server.cfg", NobodyId, NobodyId, 0640, OldBytes),
                              attribute("server.cfg", "user.origin", "hand-edited")}}
            << Expected{.uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 0640,
                        .bytes = NewBytes,
                        .attributes = {{"user.origin", "hand-edited"}}};

    // Names and paths near the system's limits: 255 bytes a name, 4095 a path.
    const QString name250Bytes = QString(82, QChar(0x8A2D)) + QStringLiteral(".cfg");
    // 82 characters of three UTF-8 bytes each, plus .cfg, make 246 + 4 = 250 bytes; the save over
    // it must still succeed and leave no other name behind.
    QTest::newRow("250-byte name: created")
            << Case{.target = name250Bytes}
            << Expected{.inode = Inode::Created, .mode = S_IFREG | 0640, .bytes = NewBytes};
    QTest::newRow("250-byte name: saved over itself")
            << Case{.setup = {regularFile(name250Bytes, 0, 0, 0644, OldBytes)},
                    .target = name250Bytes}
            << Expected{.mode = S_IFREG | 0644, .bytes = NewBytes};
    // With pathLength set, saveAndCheck descends until folder/server.cfg is 4090 bytes: 4079 for
    // the folder, a slash and 10 for the name.
    QTest::newRow("4090-byte path: created")
            << Case{.pathLength = 4090}
            << Expected{.inode = Inode::Created, .mode = S_IFREG | 0640, .bytes = NewBytes};
    QTest::newRow("4090-byte path: saved over itself")
            << Case{.setup = {regularFile("server.cfg", 0, 0, 0644, OldBytes)}, .pathLength = 4090}
            << Expected{.mode = S_IFREG | 0644, .bytes = NewBytes};

    // Where a new file cannot take the old one's place.
    QTest::newRow("full disk, shorter text: written in place")
            << Case{.setup = {smallTmpfsOverFolder(16384),
                              regularFile("server.cfg", 0, 0, 0644, OldBytes), filledUp("filler")},
                    .ownMountNamespace = true}
            << Expected{.inode = Inode::Kept, .mode = S_IFREG | 0644, .bytes = NewBytes};
    // The 16384-byte tmpfs is filled up, so a new file has no room. The 5000 bytes do not fit in
    // place either, and the old file must keep its bytes.
    QTest::newRow("full disk, longer text: refused")
            << Case{.setup = {smallTmpfsOverFolder(16384),
                              regularFile("server.cfg", 0, 0, 0644, OldBytes), filledUp("filler")},
                    .item = QString(5000, u'z'),
                    .ownMountNamespace = true}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFREG | 0644,
                        .bytes = OldBytes,
                        .message = refused + "No space left on device"};
    // Nothing stood at the target, so the unchanged filler is inspected, and the entry check
    // proves that no server.cfg is left behind.
    QTest::newRow("full disk, no file yet: refused, nothing left")
            << Case{.setup = {smallTmpfsOverFolder(16384), filledUp("filler")},
                    .item = QString(5000, u'z'),
                    .ownMountNamespace = true}
            << Expected{.inode = Inode::Kept,
                        .inspected = "filler",
                        .mode = S_IFREG | 0644,
                        .message
                        = QStringLiteral("%1 could not be written: No space left on device")};
    // A bind mount point cannot be renamed over, so outside.cfg's inode, seen under server.cfg, is
    // written in place; mode 0644 is outside.cfg's.
    QTest::newRow("bind-mounted file: written in place")
            << Case{.setup = {regularFile("outside.cfg", 0, 0, 0644, OldBytes),
                              regularFile("server.cfg", 0, 0, 0600, "under the mount"),
                              bindMount("outside.cfg", "server.cfg")},
                    .ownMountNamespace = true}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFREG | 0644,
                        .bytes = NewBytes,
                        .alsoShowingIt = {"outside.cfg"}};
    // Nobody may write this 0200 file but not read it, and the folder takes no new entry.
    QTest::newRow("write-only file in a 0555 folder, saved by nobody")
            << Case{.setup = {folderOwnedAndMode(NobodyId, NobodyId, 0555),
                              regularFile("server.cfg", NobodyId, NobodyId, 0200, OldBytes)},
                    .saver = Saver::Nobody}
            << Expected{.inode = Inode::Kept,
                        .uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 0200,
                        .bytes = NewBytes};

    // Links are followed as the system follows them, with its protection of sticky folders.
    QTest::newRow("another user's link in a sticky folder: refused")
            << Case{.setup = {folderOwnedAndMode(0, 0, 01777),
                              regularFile("real.cfg", 0, 0, 0644, OldBytes),
                              symbolicLinkOwnedBy("real.cfg", "server.cfg", OtherUser)},
                    .protectedSymlinks = true}
            << Expected{.inode = Inode::Kept,
                        .inspected = "real.cfg",
                        .mode = S_IFREG | 0644,
                        .bytes = OldBytes,
                        .message = refused + "Permission denied"};
    // lstat shows the link itself, owned by OtherUser, and the save must not create made.cfg.
    QTest::newRow("another user's dangling link in a sticky folder: refused")
            << Case{.setup = {folderOwnedAndMode(0, 0, 01777),
                              symbolicLinkOwnedBy("made.cfg", "server.cfg", OtherUser)},
                    .protectedSymlinks = true}
            << Expected{.inode = Inode::Kept,
                        .uid = OtherUser,
                        .gid = OtherUser,
                        .mode = S_IFLNK | 0777,
                        .message = refused + "Permission denied"};
    // The link is not made with another owner here, so the protection lets the save follow it and
    // create made.cfg.
    QTest::newRow("own dangling link in a sticky folder: its target is created")
            << Case{.setup = {folderOwnedAndMode(OtherUser, OtherUser, 01777),
                              symbolicLink("made.cfg", "server.cfg")},
                    .protectedSymlinks = true}
            << Expected{.inode = Inode::Created,
                        .inspected = "made.cfg",
                        .mode = S_IFREG | 0640,
                        .bytes = NewBytes,
                        .alsoShowingIt = {"server.cfg"}};
}

void TestNumberedFile::savingOverEachKindOfTarget()
{
    saveAndCheck();
}

// A full disk stands in as a file-size limit of the saving process: it lets the first
// 4096 bytes through and stops the rest.
void TestNumberedFile::fullDiskKeepsTheOldText_data()
{
    QTest::addColumn<Case>("saving");
    QTest::addColumn<Expected>("expected");

    const QString tooLarge
            = QStringLiteral("%1 could not be written and was left as it was: File too large");
    // 20000 bytes against a 4096-byte limit: the write breaks off in every row.
    const QString item(20000, u'z');
    // 10002 bytes, already larger than the limit.
    const QByteArray bigOldBytes = QByteArray(10000, 'o') + "\r\n";

    // The new file stops at 4096 bytes and is dropped; the old inode stays with its 65 bytes.
    QTest::newRow("replaced by a new file")
            << Case{.setup = {regularFile("server.cfg", NobodyId, NobodyId, 0640, OldBytes)},
                    .item = item,
                    .sizeLimit = 4096}
            << Expected{.inode = Inode::Kept,
                        .uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 0640,
                        .bytes = OldBytes,
                        .message = tooLarge};
    // Written in place, the old text has to be put back after the failed write.
    QTest::newRow("in place: second hard link")
            << Case{.setup = {regularFile("server.cfg", 0, 0, 0644, OldBytes),
                              hardLink("server.cfg", "other-name.cfg")},
                    .item = item,
                    .sizeLimit = 4096}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFREG | 0644,
                        .bytes = OldBytes,
                        .alsoShowingIt = {"other-name.cfg"},
                        .message = tooLarge};
    QTest::newRow("in place: 0555 folder, saved by nobody")
            << Case{.setup = {folderOwnedAndMode(NobodyId, NobodyId, 0555),
                              regularFile("server.cfg", NobodyId, NobodyId, 0644, OldBytes)},
                    .saver = Saver::Nobody,
                    .item = item,
                    .sizeLimit = 4096}
            << Expected{.inode = Inode::Kept,
                        .uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 0644,
                        .bytes = OldBytes,
                        .message = tooLarge};
    // Nobody cannot read a 0200 file, so nothing can be put back: the first 4096 bytes stay and
    // the error is FileLeftIncomplete.
    QTest::newRow("in place: write-only file, saved by nobody")
            << Case{.setup = {folderOwnedAndMode(NobodyId, NobodyId, 0555),
                              regularFile("server.cfg", NobodyId, NobodyId, 0200, OldBytes)},
                    .saver = Saver::Nobody,
                    .item = item,
                    .sizeLimit = 4096}
            << Expected{.inode = Inode::Kept,
                        .uid = NobodyId,
                        .gid = NobodyId,
                        .mode = S_IFREG | 0200,
                        .bytes = QByteArray(4096, 'z'),
                        .number = RuntimeError::FileLeftIncomplete,
                        .message = QStringLiteral(
                                "%1 may now be incomplete: writing it failed (File too large), "
                                "and its old contents could not be put back, as they could not "
                                "be read (Permission denied)")};
    // The old 10002 bytes come back whole, though they exceed the limit.
    QTest::newRow("in place: old text beyond the limit")
            << Case{.setup = {regularFile("server.cfg", 0, 0, 0644, bigOldBytes),
                              hardLink("server.cfg", "other-name.cfg")},
                    .item = item,
                    .sizeLimit = 4096}
            << Expected{.inode = Inode::Kept,
                        .mode = S_IFREG | 0644,
                        .bytes = bigOldBytes,
                        .alsoShowingIt = {"other-name.cfg"},
                        .message = tooLarge};
}

void TestNumberedFile::fullDiskKeepsTheOldText()
{
    saveAndCheck();
}

void TestNumberedFile::saveAndCheck()
{
    QFETCH(Case, saving);
    QFETCH(Expected, expected);
    // Every row makes files of other users or changes system settings, so without root the whole
    // table is skipped.
    if (::geteuid() != 0)
        QSKIP("needs root, as CI runs it: it makes files of other users and saves as them, "
              "mounts file systems and sets fs.protected_symlinks");
    if (saving.needsDeviceNodes && !canMakeDeviceNodes())
        QSKIP("this system lets no device node be made here (mknod is refused)");
    // The parent reruns this same function and data tag in a child and keeps only its pass or
    // fail. The child, where isChildTest holds, goes on below and enters the namespace, so its
    // mounts end with it.
    if (saving.ownMountNamespace && !isChildTest()) {
        const ChildTest child = runChildTest(QString::fromLatin1(QTest::currentTestFunction()), {},
                                             QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY2(child.passed, qPrintable(child.output));
        return;
    }
    if (saving.ownMountNamespace) {
        const QString error = enterOwnMountNamespace();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Read before the change, so the guard below can write it back when the row ends, even after a
    // failed check.
    const QByteArray protectionBefore = readSetting(ProtectedSymlinksSetting);
    if (saving.protectedSymlinks && !writeSetting(ProtectedSymlinksSetting, "1"))
        QSKIP("needs fs.protected_symlinks on, and this system does not let it be set");
    const auto restoreProtection = qScopeGuard([&] {
        if (saving.protectedSymlinks)
            (void)writeSetting(ProtectedSymlinksSetting, protectionBefore);
    });

    // Other users reach the folder too.
    QTemporaryDir base;
    QVERIFY2(base.isValid(), qPrintable(base.errorString()));
    // Guards unwind in reverse order: the umask returns first, then detachMounts runs before base
    // deletes its tree, and the symlink setting is restored last.
    const auto unmount = qScopeGuard(detachMounts);
    // A saving child may run as nobody, who must pass through base to reach folder.
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    QDir folder(base.path());
    QVERIFY(folder.mkdir(QStringLiteral("folder")));
    QVERIFY(folder.cd(QStringLiteral("folder")));
    if (saving.pathLength > 0) {
        // The target's UTF-8 length and its slash are taken off, so the chosen path comes out
        // pathLength bytes long.
        const QString error
                = descend(folder, saving.pathLength - saving.target.toUtf8().size() - 1);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Steps run in listed order, as later ones build on earlier ones, such as a hard link to a
    // file made just before.
    for (const Setup &step : saving.setup) {
        const QString error = step(folder);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    const QString chosen = folder.filePath(saving.target);
    const QString inspected
            = folder.filePath(expected.inspected.isEmpty() ? saving.target : expected.inspected);
    const std::optional<struct stat> before = statusOf(inspected);
    // Records only whether the target was a link, for the check after the save.
    const std::optional<struct stat> chosenBefore = statusOf(chosen);
    const bool chosenWasLink = chosenBefore && S_ISLNK(chosenBefore->st_mode);
    // before is missing exactly for Created rows; every Kept or Replaced row therefore has it for
    // the inode checks.
    QCOMPARE(before.has_value(), expected.inode != Inode::Created);
    // After the save only a Created row may add a name, so no stray file may be left in the
    // folder.
    const QStringList entriesBefore = entries(folder.path());

    // 027 fixes new files at 0640 whatever the caller's umask was; a child started below inherits
    // it.
    const mode_t umaskBefore = ::umask(027);
    const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
    QString childFailure;
    // Only a root save without a size limit runs in this process, since changing user, dropping a
    // capability or lowering RLIMIT_FSIZE could not be undone here.
    const Outcome outcome = saving.saver == Saver::Root && saving.sizeLimit == RLIM_INFINITY
            ? save(chosen, saving.item)
            : saveThroughChild(saving, chosen, &childFailure);
    QVERIFY2(childFailure.isEmpty(), qPrintable(childFailure));

    if (expected.message.isEmpty()) {
        QVERIFY2(outcome.saved, qPrintable(outcome.description));
    } else {
        QVERIFY2(!outcome.saved, "the save went through");
        QCOMPARE(outcome.number, int(expected.number));
        // %1 is filled with the chosen path in native separators, the form the error text uses.
        QCOMPARE(outcome.description, expected.message.arg(QDir::toNativeSeparators(chosen)));
    }

    const std::optional<struct stat> after = statusOf(inspected);
    QVERIFY2(after, "nothing stands at the inspected name");
    if (expected.inode == Inode::Kept)
        QVERIFY2(after->st_ino == before->st_ino, "another file stands at the name now");
    if (expected.inode == Inode::Replaced)
        QVERIFY2(after->st_ino != before->st_ino, "the old file was written over");
    QCOMPARE(after->st_uid, expected.uid);
    QCOMPARE(after->st_gid, expected.gid);
    // Compared as octal text, so a mismatch prints in the form the rows are written in.
    QCOMPARE(QString::number(after->st_mode, 8), QString::number(expected.mode, 8));
    // A null bytes value skips the content checks, for nodes that cannot be read, such as a FIFO
    // or a folder.
    if (!expected.bytes.isNull()) {
        QCOMPARE(contents(inspected), expected.bytes);
        for (const QString &name : expected.alsoShowingIt)
            QCOMPARE(contents(folder.filePath(name)), expected.bytes);
    }
    QCOMPARE(attributesOf(inspected), shown(expected.attributes));
    // A save through a link must leave the link standing, not put a file in its place.
    if (chosenWasLink) {
        const std::optional<struct stat> chosenAfter = statusOf(chosen);
        QVERIFY2(chosenAfter && S_ISLNK(chosenAfter->st_mode), "the link is gone");
    }

    QStringList entriesExpected = entriesBefore;
    // Only a created file adds a name; the expected list is re-sorted to match the listing's
    // order.
    if (expected.inode == Inode::Created) {
        entriesExpected.append(expected.inspected.isEmpty() ? saving.target : expected.inspected);
        entriesExpected.sort();
    }
    QCOMPARE(entries(folder.path()), entriesExpected);
}

void TestNumberedFile::saveInChild()
{
    if (!isChildTest())
        QSKIP("runs in a child process of the saving tests");
    const QString path = qEnvironmentVariable("SAVE_PATH");

    // The switch comes before the save, so the writer meets the permission checks of that user.
    const QString error = becomeSaver(Saver(qEnvironmentVariableIntValue("SAVE_AS")));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A process that changed its user may not be looked into, not even by the leak checker
    // of a sanitizer build.
    QCOMPARE(::prctl(PR_SET_DUMPABLE, 1), 0);

    runtime::WindowRuntime::prepare();
    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit changes; a row without a limit passes RLIM_INFINITY through as the same
    // number.
    limit.rlim_cur = qEnvironmentVariable("SAVE_SIZE_LIMIT").toULongLong();
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);

    const Outcome outcome = save(path, qEnvironmentVariable("SAVE_ITEM"));
    const QJsonObject reported{{QLatin1String("saved"), outcome.saved},
                               {QLatin1String("number"), outcome.number},
                               {QLatin1String("description"), outcome.description}};
    // Goes out as one compact JSON line after OutcomeMarker, flushed at once so saveThroughChild
    // finds it however the child ends.
    std::printf("%s%s\n", OutcomeMarker.data(),
                QJsonDocument(reported).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

void TestNumberedFile::unwritablePathRaisesAndLeavesNoTrace_data()
{
    QTest::addColumn<QString>("target"); // relative to a fresh folder that holds "dir/" and "file"
    QTest::newRow("target is a folder") << QStringLiteral("dir");
    QTest::newRow("parent is a file") << QStringLiteral("file/server.cfg");
    QTest::newRow("parent is missing") << QStringLiteral("missing/server.cfg");
}

// Each row must fail with PathFileAccess and a description naming the path. The folder must stay
// as it was: just dir and file, with dir empty.
void TestNumberedFile::unwritablePathRaisesAndLeavesNoTrace()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "a plain file"));
    const QString path = dir.filePath(target);

    try {
        NumberedFile file(1, path);
        file.Print(QStringLiteral("set dmflags 0"));
        file.Close();
        QFAIL("no error was raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.number(), RuntimeError::PathFileAccess);
        QVERIFY2(error.description().contains(QDir::toNativeSeparators(path)),
                 qPrintable(error.description()));
    }

    QCOMPARE(entries(dir.path()), (QStringList{"dir", "file"}));
    QVERIFY(QDir(dir.filePath(QStringLiteral("dir"))).isEmpty());
    // A failed open must not keep number 1 taken.
    QVERIFY(!NumberedFile::isOpen(1));
}

// A NumberedFile that goes out of scope without Close must not replace the file: the old three
// bytes stay and no other name remains in the folder.
void TestNumberedFile::leavingWithoutCloseKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.cfg"));
    QVERIFY(writeFile(path, "old"));

    {
        NumberedFile file(1, path);
        file.Print(QStringLiteral("new contents that must not land"));
        // An error leaves here, before Close.
    }

    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(entries(dir.path()), QStringList{"server.cfg"});
}

// A second NumberedFile with number 1 must throw FileAlreadyOpen while the first lives. Once the
// first is closed and destroyed, the number can be taken again, and a.cfg remains although nothing
// was printed to it.
void TestNumberedFile::numberIsInUseUntilTheFileGoes()
{
    QTemporaryDir dir;
    {
        NumberedFile first(1, dir.filePath(QStringLiteral("a.cfg")));
        try {
            NumberedFile second(1, dir.filePath(QStringLiteral("b.cfg")));
            QFAIL("the number was taken twice");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.number(), RuntimeError::FileAlreadyOpen);
        }
        first.Close();
    }
    NumberedFile again(1, dir.filePath(QStringLiteral("b.cfg")));
    again.Close();
    QCOMPARE(entries(dir.path()), (QStringList{"a.cfg", "b.cfg"}));
}

QTEST_GUILESS_MAIN(TestNumberedFile)
#include "tst_numberedfile.moc"
