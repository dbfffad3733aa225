#include "runtime/replacementfile.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace runtime {

namespace {

constexpr int NameAttempts = 100;

// Hidden, and named after the target, so that one left behind by a crash says what it was.
QByteArray nameBeside(const QByteArray &targetPath)
{
    const qsizetype nameStart = targetPath.lastIndexOf('/') + 1;
    const QByteArray suffix = QByteArray::number(QRandomGenerator::global()->generate(), 36);
    return targetPath.left(nameStart) + '.' + targetPath.mid(nameStart) + '.' + suffix;
}

} // namespace

ReplacementFile::ReplacementFile(QByteArray targetPath) : m_targetPath(std::move(targetPath)) { }

ReplacementFile::~ReplacementFile()
{
    if (m_path.isEmpty() || ::unlink(m_path.constData()) == 0 || !m_givenAway)
        return;
    // In a sticky folder only a file's owner may remove it, and this one was given away.
    if (::lchown(m_path.constData(), ::geteuid(), ::getegid()) == 0)
        ::unlink(m_path.constData());
}

std::error_code ReplacementFile::create(mode_t mode)
{
    std::error_code error;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray path = nameBeside(m_targetPath);
        error = m_file.open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, mode);
        if (!error) {
            m_path = path;
            return {};
        }
        if (error != std::errc::file_exists)
            return error;
    }
    return error;
}

std::error_code ReplacementFile::takeOwnerAndModeOf(const struct stat &replaced)
{
    // The mode goes first, while the file is still this user's own: a user allowed to give
    // the file away but not to change another's file may still replace it.
    const mode_t permissions = replaced.st_mode & 07777;
    if (::fchmod(m_file.get(), permissions) != 0)
        return lastSystemError();
    if (::fchown(m_file.get(), replaced.st_uid, replaced.st_gid) != 0)
        return lastSystemError();
    m_givenAway = true;
    // A change of owner clears the set-user-ID and set-group-ID bits.
    if ((permissions & (S_ISUID | S_ISGID)) && ::fchmod(m_file.get(), permissions) != 0)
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
    if (std::rename(m_path.constData(), m_targetPath.constData()) != 0)
        return lastSystemError();
    m_path.clear();
    return {};
}

} // namespace runtime
