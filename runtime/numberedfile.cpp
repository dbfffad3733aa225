/*
 * Opens an output file by number, gathers the printed lines in memory, and on Close writes them
 * either through a new file that takes the target's place or over the target itself. The
 * constructor resolves the path and picks the way: a missing file gets a replacement, anything but
 * a regular file is refused, a file with several names is written in place, and any other file
 * gets a replacement unless the folder or the change of owner is refused. Open numbers live in one
 * process-wide set. Every failure is raised as a RuntimeError through fail.
 */
#include "runtime/numberedfile.h"

#include "runtime/filedescriptor.h"
#include "runtime/inplacefile.h"
#include "runtime/replacementfile.h"
#include "runtime/runtimeerror.h"
#include "runtime/savetarget.h"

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
    // A function-local static, built on first call, so the order of static initialisation across
    // files does not matter.
    static QSet<int> numbers;
    return numbers;
}

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// A replacement is created private, and opened up only once it has the old file's owner.
constexpr mode_t PrivateMode = 0600;
// For a file that did not exist; the umask cuts it, so under umask 022 it becomes 0644.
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
    // Turns the errno value into the system's own message.
    return qt_error_string(error.value());
}

// Refusals of the folder or of giving a file away; writing in place needs neither.
bool isRefusal(const std::error_code &error)
{
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

// Nothing is written or cut: the open only asks whether this user may write the file.
std::error_code mayWrite(const QByteArray &path)
{
    FileDescriptor file;
    return file.open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY);
}

bool somethingStandsAt(const QString &path)
{
    struct stat status = {};
    // lstat does not follow links, so a link to a missing file still counts, and the message later
    // says the path was left as it was.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

NumberedFile::NumberedFile(int number, const QString &path) :
    m_number(number),
    m_path(path),
    m_pathExisted(somethingStandsAt(path)),
    m_target(std::make_unique<SaveTarget>())
{
    // Checked before anything is opened, so a second open of the same number touches no file.
    if (openNumbers().contains(number))
        throw RuntimeError(RuntimeError::FileAlreadyOpen, tr("File already open"));

    if (const std::error_code error = SaveTarget::resolve(QFile::encodeName(path), *m_target))
        fail(error);
    if (!m_target->existing)
        openReplacement();
    else if (!S_ISREG(m_target->existing->st_mode))
        fail(notRegularReason(m_target->existing->st_mode));
    else if (m_target->existing->st_nlink > 1)
        openInPlace();
    else
        openReplacement();
    // Added last: a constructor that throws runs no destructor, so the number must not be taken
    // before every step above has succeeded.
    openNumbers().insert(number);
}

NumberedFile::~NumberedFile()
{
    openNumbers().remove(m_number);
}

void NumberedFile::openReplacement()
{
    const std::optional<struct stat> &existing = m_target->existing;
    // A new file in its place must not get round the mode of a file that this user may not
    // write.
    if (existing) {
        if (const std::error_code error = mayWrite(m_target->path))
            fail(error);
    }
    auto replacement = std::make_unique<ReplacementFile>(m_target->path);
    std::error_code error = replacement->create(existing ? PrivateMode : NewFileMode);
    if (!error && existing)
        error = replacement->takeOwnerAndModeOf(*existing);
    if (!error)
        m_replacement = std::move(replacement);
    else if (existing && isRefusal(error))
        openInPlace();
    else
        fail(error);
}

void NumberedFile::openInPlace()
{
    auto file = std::make_unique<InPlaceFile>(m_target->path);
    // Fails with EAGAIN if the file at the path is no longer the one that was resolved.
    if (const std::error_code error = file->open(*m_target->existing))
        fail(error);
    m_inPlace = std::move(file);
}

void NumberedFile::Print(const QString &item)
{
    // Nothing reaches the disk before Close.
    m_contents += item.toUtf8() + LineEnd;
}

void NumberedFile::Close()
{
    if (m_replacement)
        closeReplacement();
    // Checked after the replacement as well: a rename that is refused opens the target in place,
    // and this writes the same contents there.
    if (m_inPlace)
        closeInPlace();
}

void NumberedFile::closeReplacement()
{
    // Moved out so that a second Close does nothing, and so that the replacement, and any file of
    // it not yet renamed, is gone once this method leaves.
    std::unique_ptr<ReplacementFile> replacement = std::move(m_replacement);
    if (const std::error_code error = replacement->write(m_contents))
        fail(error);
    const std::error_code error = replacement->replaceTarget();
    if (!error)
        return;
    // The folder may take a new file and yet not let it replace this one: a sticky folder
    // keeps another user's file where it is.
    if (!m_target->existing || !isRefusal(error))
        fail(error);
    // Removes the temporary file before the target is opened in place.
    replacement.reset();
    openInPlace();
}

void NumberedFile::closeInPlace()
{
    std::unique_ptr<InPlaceFile> file = std::move(m_inPlace);
    const InPlaceFile::Outcome outcome = file->write(m_contents);
    if (!outcome.failure)
        return;
    // The old bytes went back, so the target is as it was and the ordinary message holds.
    if (!outcome.restoreFailure)
        fail(outcome.failure);
    throw RuntimeError(RuntimeError::FileLeftIncomplete,
                       tr("%1 is now incomplete: writing it failed (%2), and so did putting "
                          "its old contents back (%3)")
                               .arg(QDir::toNativeSeparators(m_path), systemReason(outcome.failure),
                                    systemReason(outcome.restoreFailure)));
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
    // m_pathExisted was taken before the path was resolved, so a target that was missing is never
    // said to be left as it was.
    const QString text = m_pathExisted ? tr("%1 could not be written and was left as it was: %2")
                                       : tr("%1 could not be written: %2");
    throw RuntimeError(RuntimeError::PathFileAccess,
                       text.arg(QDir::toNativeSeparators(m_path), reason));
}

} // namespace runtime
