#pragma once

#include "runtime/filedescriptor.h"

#include <QByteArray>

#include <system_error>

struct stat;

namespace runtime {

// Writes over the target itself, where it cannot be replaced by a new file: it stays the
// same file, with its owner, group, mode and every one of its names. The old bytes are
// read first, and put back if the new ones do not all reach the disk.
class InPlaceFile
{
public:
    explicit InPlaceFile(QByteArray path);

    // Opens the file that was looked at and reads what it holds. EAGAIN if something else
    // stands there by now.
    [[nodiscard]] std::error_code open(const struct stat &expected);

    struct Outcome
    {
        std::error_code failure;
        // Set only if the old bytes could not be put back either: the file is incomplete.
        std::error_code restoreFailure;
    };
    [[nodiscard]] Outcome write(const QByteArray &bytes);

private:
    [[nodiscard]] std::error_code restore(qsizetype overwritten);
    [[nodiscard]] std::error_code reopen();

    QByteArray m_path;
    QByteArray m_oldBytes;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    FileDescriptor m_file;
};

} // namespace runtime
