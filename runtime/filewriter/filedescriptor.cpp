/*
 * Wraps a POSIX descriptor so that it is closed exactly once. Moves hand the descriptor over and
 * leave -1 behind, open and openAt close any descriptor already held before taking the new one,
 * and close gives it up even when it fails. Each call returns the errno of its failing system call
 * as a generic error_code, and the calls that a signal can interrupt are retried on EINTR. reopen
 * and realPath go through the descriptor's /proc entry, so they need /proc mounted.
 */
#include "runtime/filewriter/filedescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>
#include <utility>

namespace runtime {

std::error_code lastSystemError()
{
    // Must run straight after the failing call, before anything else can change errno.
    return {errno, std::generic_category()};
}

namespace {

// The system's own name for an open file: opening it opens that very file.
QByteArray descriptorPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

std::error_code readLinkAt(int folder, const QByteArray &name, QByteArray &target)
{
    // Starts at PATH_MAX and doubles each time the target fills the buffer: a 4096-byte buffer
    // that comes back full is tried again at 8192.
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        // readlinkat adds no terminating zero and gives no sign that it cut the target, only the
        // count of bytes it placed.
        const ssize_t length = ::readlinkat(folder, name.constData(), buffer.data(), buffer.size());
        if (length < 0)
            return lastSystemError();
        // A target that fills the buffer may have been cut.
        if (length < buffer.size()) {
            target = buffer.left(length);
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

FileDescriptor::~FileDescriptor()
{
    // Only a file given up on closes here; where the close matters, close() reports it.
    if (m_fd >= 0)
        ::close(m_fd);
}

FileDescriptor::FileDescriptor(FileDescriptor &&other) noexcept :
    m_fd(std::exchange(other.m_fd, -1))
{ }

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

std::error_code FileDescriptor::open(const QByteArray &path, int flags, mode_t mode)
{
    return openAt(AT_FDCWD, path, flags, mode);
}

std::error_code FileDescriptor::openAt(const FileDescriptor &folder, const QByteArray &name,
                                       int flags, mode_t mode)
{
    return openAt(folder.m_fd, name, flags, mode);
}

std::error_code FileDescriptor::openAt(int folder, const QByteArray &name, int flags, mode_t mode)
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    do {
        // O_CLOEXEC is always added, so the descriptor does not pass into a program this process
        // starts. A signal that interrupts the open (EINTR) makes it try again.
        m_fd = ::openat(folder, name.constData(), flags | O_CLOEXEC, mode);
    } while (m_fd < 0 && errno == EINTR);
    return m_fd < 0 ? lastSystemError() : std::error_code();
}

std::error_code FileDescriptor::reopen(const FileDescriptor &file, int flags)
{
    return open(descriptorPath(file.m_fd), flags);
}

std::error_code FileDescriptor::readLink(QByteArray &target) const
{
    // An empty name makes readlinkat read the link that the descriptor itself refers to.
    return readLinkAt(m_fd, "", target);
}

std::error_code FileDescriptor::realPath(QByteArray &path) const
{
    // Reading the /proc entry as a link gives the path the system has for the file now.
    return readLinkAt(AT_FDCWD, descriptorPath(m_fd), path);
}

std::error_code FileDescriptor::status(struct stat &status) const
{
    return ::fstat(m_fd, &status) == 0 ? std::error_code() : lastSystemError();
}

std::error_code FileDescriptor::readWhole(QByteArray &bytes) const
{
    bytes.clear();
    char chunk[65536];
    for (;;) {
        // pread at offset bytes.size() reads on from where the last chunk ended, whatever the
        // descriptor's own position. A count of zero marks the end of the file.
        const ssize_t count = ::pread(m_fd, chunk, sizeof chunk, bytes.size());
        if (count == 0)
            return {};
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return lastSystemError();
        }
        try {
            bytes.append(chunk, count);
        } catch (const std::bad_alloc &) {
            // Drops the partial contents, so that a caller never takes half a file for the whole.
            bytes = QByteArray();
            return std::make_error_code(std::errc::not_enough_memory);
        }
    }
}

std::error_code FileDescriptor::writeFromStart(const QByteArray &bytes, qsizetype *written) const
{
    qsizetype done = 0;
    std::error_code error;
    while (done < bytes.size()) {
        // pwrite may take fewer bytes than asked, so each call resumes at the offset already
        // written; the file position stays untouched.
        const ssize_t count = ::pwrite(m_fd, bytes.constData() + done, bytes.size() - done, done);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error = lastSystemError();
            break;
        }
        done += count;
    }
    if (written)
        *written = done;
    return error;
}

std::error_code FileDescriptor::truncate(qsizetype length) const
{
    int result;
    do {
        // Cuts or extends the file to length; a call interrupted by a signal is retried.
        result = ::ftruncate(m_fd, length);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? std::error_code() : lastSystemError();
}

std::error_code FileDescriptor::sync() const
{
    int result;
    do {
        // fsync returns only once the data has reached storage, which is where a delayed write
        // error shows.
        result = ::fsync(m_fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? std::error_code() : lastSystemError();
}

std::error_code FileDescriptor::close()
{
    // Linux frees the descriptor even when close fails, so it is never tried twice.
    return ::close(std::exchange(m_fd, -1)) == 0 ? std::error_code() : lastSystemError();
}

} // namespace runtime
