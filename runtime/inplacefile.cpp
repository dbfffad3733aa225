#include "runtime/inplacefile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace runtime {

namespace {

// No blocking and no controlling terminal, should the regular file that was looked at
// have been swapped for something else since.
constexpr int OpenFlags = O_NONBLOCK | O_NOCTTY;

} // namespace

InPlaceFile::InPlaceFile(QByteArray path) : m_path(std::move(path)) { }

std::error_code InPlaceFile::open(const struct stat &expected)
{
    m_device = expected.st_dev;
    m_inode = expected.st_ino;
    if (std::error_code error = reopen())
        return error;
    return m_file.readWhole(m_oldBytes);
}

std::error_code InPlaceFile::reopen()
{
    if (std::error_code error = m_file.open(m_path, O_RDWR | OpenFlags))
        return error;
    struct stat status = {};
    if (std::error_code error = m_file.status(status))
        return error;
    if (!S_ISREG(status.st_mode) || status.st_dev != m_device || status.st_ino != m_inode) {
        (void)m_file.close();
        return std::make_error_code(std::errc::resource_unavailable_try_again);
    }
    return {};
}

// The new bytes go over the old ones, and the file is cut to their length only once all
// of them are written: a write stopped short, say by a file-size limit, has then changed
// only bytes that it could also write back.
InPlaceFile::Outcome InPlaceFile::write(const QByteArray &bytes)
{
    qsizetype overwritten = 0;
    std::error_code failure = m_file.writeFromStart(bytes, &overwritten);
    if (!failure) {
        failure = m_file.truncate(bytes.size());
        if (!failure)
            overwritten = qMax(overwritten, m_oldBytes.size());
    }
    if (!failure)
        failure = m_file.sync();
    if (!failure)
        failure = m_file.close();
    if (!failure)
        return {};
    return {failure, restore(overwritten)};
}

std::error_code InPlaceFile::restore(qsizetype overwritten)
{
    if (!m_file.isOpen()) {
        if (std::error_code error = reopen())
            return error;
    }
    if (std::error_code error = m_file.writeFromStart(m_oldBytes.left(overwritten)))
        return error;
    if (std::error_code error = m_file.truncate(m_oldBytes.size()))
        return error;
    if (std::error_code error = m_file.sync())
        return error;
    return m_file.close();
}

} // namespace runtime
