#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <system_error>

struct stat;

namespace runtime {

// An open POSIX file, closed when it goes. Every call reports the system's own error, so
// that a caller can tell a refusal it can work around from one it must pass on.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    ~FileDescriptor();

    FileDescriptor(FileDescriptor &&other) noexcept;
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    [[nodiscard]] std::error_code open(const QByteArray &path, int flags, mode_t mode = 0);

    // Opens a name in the folder that folder holds open, however long the folder's path.
    [[nodiscard]] std::error_code openAt(const FileDescriptor &folder, const QByteArray &name,
                                         int flags, mode_t mode = 0);

    // Opens the file that file holds, often only as a place (O_PATH), afresh with flags. It
    // is the same file whatever its path names by now, and the access is checked anew, as
    // an open by path would check it.
    [[nodiscard]] std::error_code reopen(const FileDescriptor &file, int flags);

    // The link that this descriptor holds, opened with O_PATH | O_NOFOLLOW.
    [[nodiscard]] std::error_code readLink(QByteArray &target) const;

    // The path of the open file, as the system names it now: every link resolved.
    [[nodiscard]] std::error_code realPath(QByteArray &path) const;
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    [[nodiscard]] int get() const { return m_fd; }

    [[nodiscard]] std::error_code status(struct stat &status) const;
    [[nodiscard]] std::error_code readWhole(QByteArray &bytes) const;

    // Writes from the file's first byte on. written counts what reached the file, also
    // when the write stops short.
    [[nodiscard]] std::error_code writeFromStart(const QByteArray &bytes,
                                                 qsizetype *written = nullptr) const;

    [[nodiscard]] std::error_code truncate(qsizetype length) const;
    [[nodiscard]] std::error_code sync() const;

    // Closes the file; it is closed afterwards even if the system reports an error, which
    // on some file systems is the first word of a failed write.
    [[nodiscard]] std::error_code close();

private:
    [[nodiscard]] std::error_code openAt(int folder, const QByteArray &name, int flags,
                                         mode_t mode);

    int m_fd = -1;
};

[[nodiscard]] std::error_code lastSystemError();

} // namespace runtime
