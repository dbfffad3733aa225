/*
 * Collects printed lines in memory and puts them into the file only on Close. The constructor
 * resolves the path, checks that it names a regular file this user may write, and claims the
 * number in a process-wide set that the destructor frees again. Close first tries replace, which
 * writes a new file beside the target and swaps it in. Where replace returns false, writeInPlace
 * writes over the target instead. Failures inside replace are never raised; those of writeInPlace
 * are, with the old bytes put back where possible.
 */
#include "runtime/filewriter/numberedfile.h"

#include "runtime/filewriter/filedescriptor.h"
#include "runtime/filewriter/fileidentity.h"
#include "runtime/filewriter/inplacefile.h"
#include "runtime/filewriter/replacementfile.h"
#include "runtime/filewriter/savetarget.h"
#include "runtime/runtimeerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>

namespace runtime {

namespace {

QSet<int> &openNumbers()
{
    // A function-local static is built on first use, so the set exists before any file is opened.
    static QSet<int> numbers;
    return numbers;
}

// Every printed line ends in CR LF, whatever the platform.
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// A replacement is created private, and opened up only once it has the old file's owner.
constexpr mode_t PrivateMode = 0600;
// When a file is created by open with O_CREAT, the umask narrows this mode: 0666 under umask 022
// gives 0644.
constexpr mode_t NewFileMode = 0666;

QString tr(const char *text)
{
    return QCoreApplication::translate("NumberedFile", text);
}

QString notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return tr("it is a folder, not a regular file");
    if (S_ISFIFO(mode))
        return tr("it is a FIFO, not a regular file");
    if (S_ISCHR(mode))
        return tr("it is a character device, not a regular file");
    if (S_ISBLK(mode))
        return tr("it is a block device, not a regular file");
    if (S_ISSOCK(mode))
        return tr("it is a socket, not a regular file");
    return tr("it is not a regular file");
}

QString systemReason(const std::error_code &error)
{
    return qt_error_string(error.value());
}

// lstat looks at the path itself, not at a link's target, so a dangling symbolic link also counts
// as something standing there.
bool somethingStandsAt(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

NumberedFile::NumberedFile(int number, const QString &path) :
    m_number(number),
    m_path(path),
    m_pathExisted(somethingStandsAt(path)),
    m_target(std::make_unique<SaveTarget>())
{
    // Checked first, so a second open of a number fails without touching the path.
    if (openNumbers().contains(number))
        throw RuntimeError(RuntimeError::FileAlreadyOpen, tr("File already open"));

    // Symbolic links in the path are followed here; an error is raised through fail with the
    // system's own reason.
    if (const std::error_code error = SaveTarget::resolve(QFile::encodeName(path), *m_target))
        fail(error);
    if (m_target->existing) {
        if (!S_ISREG(m_target->existing->st_mode))
            fail(notRegularReason(m_target->existing->st_mode));
        // Nothing is written or cut: the open only asks whether this user may write the
        // file, as the open that empties it would ask.
        m_existing = std::make_unique<FileDescriptor>();
        if (const std::error_code error
            = m_existing->reopen(m_target->file, O_WRONLY | O_NONBLOCK | O_NOCTTY))
            fail(error);
    }
    // The number is claimed only after every check has passed. A constructor that throws therefore
    // leaves it free, since the destructor does not run then.
    openNumbers().insert(number);
}

NumberedFile::~NumberedFile()
{
    openNumbers().remove(m_number);
}

void NumberedFile::Print(const QString &item)
{
    // For example, Print("ab") adds the bytes a, b, CR and LF.
    m_contents += item.toUtf8() + LineEnd;
}

void NumberedFile::Close()
{
    // Any false from replace, at whatever step, falls back to writing in place.
    if (!replace())
        writeInPlace();
}

// The crash-safe way: the old file stays whole until the new one is all on the disk.
// False where the new file could not be made the same file, or put in its place.
bool NumberedFile::replace()
{
    // Without an open folder, no new file can be made beside the target.
    if (!m_target->folder.isOpen())
        return false;
    FileIdentity identity;
    if (m_existing) {
        struct stat status = {};
        // A new file would take only this name, not the file's others.
        if (m_existing->status(status) || status.st_nlink > 1)
            return false;
        // Without the old file's whole identity, the replacement could not be made to match it, so
        // the fallback is taken.
        if (FileIdentity::read(*m_existing, identity))
            return false;
    }
    ReplacementFile replacement(m_target->folder, m_target->name);
    if (replacement.create(m_existing ? PrivateMode : NewFileMode))
        return false;
    if (m_existing && replacement.takeIdentity(identity))
        return false;
    // If either the write or the swap fails, replace returns false and leaves the file to
    // writeInPlace.
    return !replacement.write(m_contents) && !replacement.replaceTarget();
}

void NumberedFile::writeInPlace()
{
    InPlaceFile file;
    // An existing file is opened afresh through the resolved target; a missing one is created by
    // name in the resolved folder.
    if (const std::error_code error = m_existing
                ? file.open(m_target->file)
                : file.create(m_target->folder, m_target->name, NewFileMode))
        fail(error);
    const InPlaceFile::Outcome outcome = file.write(m_contents);
    if (!outcome.failure)
        return;
    // The old bytes were put back or never touched, so the file is as it was and the plain access
    // error is raised.
    if (!outcome.restoreFailure)
        fail(outcome.failure);
    const QString path = QDir::toNativeSeparators(m_path);
    // oldBytesUnread means the old contents were never read, so whether the file now differs from
    // before is unknown, hence "may".
    const QString text = outcome.oldBytesUnread
            ? tr("%1 may now be incomplete: writing it failed (%2), and its old contents could "
                 "not be put back, as they could not be read (%3)")
            : tr("%1 is now incomplete: writing it failed (%2), and so did putting its old "
                 "contents back (%3)");
    throw RuntimeError(
            RuntimeError::FileLeftIncomplete,
            text.arg(path, systemReason(outcome.failure), systemReason(outcome.restoreFailure)));
}

bool NumberedFile::isOpen(int number)
{
    return openNumbers().contains(number);
}

void NumberedFile::fail(const std::error_code &error) const
{
    fail(systemReason(error));
}

void NumberedFile::fail(const QString &reason) const
{
    // m_pathExisted was taken before the path was resolved, so the message tells whether anything
    // stood at the path when the open began.
    const QString text = m_pathExisted ? tr("%1 could not be written and was left as it was: %2")
                                       : tr("%1 could not be written: %2");
    throw RuntimeError(RuntimeError::PathFileAccess,
                       text.arg(QDir::toNativeSeparators(m_path), reason));
}

} // namespace runtime
