#include "runtime/filewriter/replacementfile.h"

#include "runtime/filewriter/fileidentity.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <utility>

namespace runtime {

namespace {

constexpr int NameAttempts = 100;

// Six base-36 digits: two thousand million names, and always the same length.
constexpr int RandomDigits = 6;

QByteArray randomPart()
{
    const quint32 number = QRandomGenerator::global()->bounded(quint32(2176782336u));
    return QByteArray::number(number, 36).rightJustified(RandomDigits, '0');
}

// Cuts UTF-8 text to at most the given bytes without splitting a character.
QByteArray leftWholeCharacters(const QByteArray &text, qsizetype bytes)
{
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && (uchar(text.at(bytes)) & 0xC0) == 0x80)
        --bytes;
    return text.left(bytes);
}

// Hidden, and named after the target, so that one left behind by a crash says what it was.
// The target's name is cut where the whole would pass the folder's limit on a name.
QByteArray nameBeside(const FileDescriptor &folder, const QByteArray &targetName)
{
    long nameLimit = ::fpathconf(folder.get(), _PC_NAME_MAX);
    if (nameLimit <= 0)
        nameLimit = NAME_MAX;
    const QByteArray suffix = '.' + randomPart();
    const qsizetype room = nameLimit - 1 - suffix.size();
    return '.' + leftWholeCharacters(targetName, room) + suffix;
}

} // namespace

ReplacementFile::ReplacementFile(const FileDescriptor &folder, QByteArray targetName) :
    m_folder(folder), m_targetName(std::move(targetName))
{ }

ReplacementFile::~ReplacementFile()
{
    if (m_name.isEmpty() || ::unlinkat(m_folder.get(), m_name.constData(), 0) == 0 || !m_givenAway)
        return;
    // In a sticky folder only a file's owner may remove it, and this one was given away.
    if (::fchownat(m_folder.get(), m_name.constData(), ::geteuid(), ::getegid(),
                   AT_SYMLINK_NOFOLLOW)
        == 0)
        ::unlinkat(m_folder.get(), m_name.constData(), 0);
}

std::error_code ReplacementFile::create(mode_t mode)
{
    std::error_code error;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = nameBeside(m_folder, m_targetName);
        error = m_file.openAt(m_folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, mode);
        if (!error) {
            m_name = name;
            return {};
        }
        if (error != std::errc::file_exists)
            return error;
    }
    return error;
}

std::error_code ReplacementFile::takeIdentity(const FileIdentity &replaced)
{
    if (const std::error_code error = giveIdentity(replaced))
        return error;
    // The system may quietly give less than was asked: a set-group-ID bit dropped, an
    // attribute kept from the folder.
    FileIdentity taken;
    if (const std::error_code error = FileIdentity::read(m_file, taken))
        return error;
    if (taken != replaced)
        return std::make_error_code(std::errc::operation_not_supported);
    return {};
}

std::error_code ReplacementFile::giveIdentity(const FileIdentity &replaced)
{
    // The mode goes first, while the file is still this user's own: a user allowed to give
    // the file away but not to change another's file may still replace it.
    const mode_t permissions = replaced.mode & 07777;
    if (::fchmod(m_file.get(), permissions) != 0)
        return lastSystemError();
    if (::fchown(m_file.get(), replaced.owner, replaced.group) != 0)
        return lastSystemError();
    m_givenAway = true;
    // A change of owner clears a file's capabilities, so the attributes follow it.
    if (const std::error_code error = writeExtendedAttributes(m_file.get(), replaced.attributes))
        return error;
    // A change of owner also clears the set-user-ID and set-group-ID bits.
    if (::fchmod(m_file.get(), permissions) != 0)
        return lastSystemError();
    return {};
}

std::error_code ReplacementFile::write(const QByteArray &bytes)
{
    if (std::error_code error = m_file.writeFromStart(bytes))
        return error;
    if (std::error_code error = m_file.sync())
        return error;
    return m_file.close();
}

std::error_code ReplacementFile::replaceTarget()
{
    if (::renameat(m_folder.get(), m_name.constData(), m_folder.get(), m_targetName.constData())
        != 0)
        return lastSystemError();
    m_name.clear();
    return {};
}

} // namespace runtime
