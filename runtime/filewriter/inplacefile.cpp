#include "runtime/filewriter/inplacefile.h"

#include <fcntl.h>
#include <unistd.h>

namespace runtime {

namespace {

// No blocking and no controlling terminal, should the regular file that was looked at
// have been swapped for something else since.
constexpr int OpenFlags = O_NONBLOCK | O_NOCTTY;

} // namespace

std::error_code InPlaceFile::open(const FileDescriptor &target)
{
    m_target = &target;
    // A file that this user may write but not read is still written; only its old bytes
    // cannot be kept.
    if (const std::error_code readAndWrite = m_file.reopen(target, O_RDWR | OpenFlags)) {
        if (const std::error_code writeOnly = m_file.reopen(target, O_WRONLY | OpenFlags))
            return writeOnly;
        m_readFailure = readAndWrite;
        return {};
    }
    QByteArray oldBytes;
    m_readFailure = m_file.readWhole(oldBytes);
    if (!m_readFailure)
        m_oldBytes = oldBytes;
    return {};
}

std::error_code InPlaceFile::create(const FileDescriptor &folder, const QByteArray &name,
                                    mode_t mode)
{
    if (const std::error_code error
        = m_file.openAt(folder, name, O_WRONLY | O_CREAT | O_EXCL | OpenFlags, mode))
        return error;
    m_folder = &folder;
    m_createdName = name;
    return {};
}

// The new bytes go over the old ones, and the file is cut to their length only once all
// of them are written: a write stopped short, say by a file-size limit, has then changed
// only bytes that it could also write back.
InPlaceFile::Outcome InPlaceFile::write(const QByteArray &bytes)
{
    qsizetype overwritten = 0;
    bool cut = false;
    std::error_code failure = m_file.writeFromStart(bytes, &overwritten);
    if (!failure) {
        failure = m_file.truncate(bytes.size());
        cut = !failure;
    }
    if (!failure)
        failure = m_file.sync();
    if (!failure)
        failure = m_file.close();
    if (!failure)
        return {};
    return restore(failure, overwritten, cut);
}

InPlaceFile::Outcome InPlaceFile::restore(const std::error_code &failure, qsizetype overwritten,
                                          bool cut)
{
    if (!m_createdName.isEmpty()) {
        (void)m_file.close();
        if (::unlinkat(m_folder->get(), m_createdName.constData(), 0) != 0)
            return {failure, lastSystemError(), false};
        return {failure, {}, false};
    }
    if (overwritten == 0 && !cut)
        return {failure, {}, false};
    if (!m_oldBytes)
        return {failure, m_readFailure, true};
    return {failure, putOldBytesBack(overwritten, cut), false};
}

std::error_code InPlaceFile::putOldBytesBack(qsizetype overwritten, bool cut)
{
    // A close that failed has closed the file all the same.
    if (!m_file.isOpen()) {
        if (std::error_code error = m_file.reopen(*m_target, O_WRONLY | OpenFlags))
            return error;
    }
    const QByteArray &oldBytes = *m_oldBytes;
    if (std::error_code error = m_file.writeFromStart(cut ? oldBytes : oldBytes.left(overwritten)))
        return error;
    if (std::error_code error = m_file.truncate(oldBytes.size()))
        return error;
    if (std::error_code error = m_file.sync())
        return error;
    return m_file.close();
}

} // namespace runtime
