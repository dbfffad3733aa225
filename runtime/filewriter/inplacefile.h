#pragma once

#include "runtime/filewriter/filedescriptor.h"

#include <QByteArray>

#include <sys/types.h>

#include <optional>
#include <system_error>

namespace runtime {

// Writes over the target itself, where a new file cannot take its place: it stays the
// same file, with its owner, group, mode, attributes, every one of its names and any mount
// on it. Its old bytes are read first where this user may read them, and put back if the
// new ones do not all reach the disk.
class InPlaceFile
{
public:
    // Opens the file that target holds for writing, afresh, as an open by path would.
    [[nodiscard]] std::error_code open(const FileDescriptor &target);

    // Makes a new file of the name, which must be free; a failed write removes it again.
    // The umask applies to the mode. The folder must stay open as long as the file lives.
    [[nodiscard]] std::error_code create(const FileDescriptor &folder, const QByteArray &name,
                                         mode_t mode);

    struct Outcome
    {
        std::error_code failure;
        // Set only if what was there before could not be put back: the file is now
        // incomplete.
        std::error_code restoreFailure;
        // Whether that was because the old bytes could never be read.
        bool oldBytesUnread = false;
    };
    [[nodiscard]] Outcome write(const QByteArray &bytes);

private:
    [[nodiscard]] Outcome restore(const std::error_code &failure, qsizetype overwritten, bool cut);
    [[nodiscard]] std::error_code putOldBytesBack(qsizetype overwritten, bool cut);

    const FileDescriptor *m_target = nullptr;
    const FileDescriptor *m_folder = nullptr;
    QByteArray m_createdName;
    std::optional<QByteArray> m_oldBytes;
    std::error_code m_readFailure;
    FileDescriptor m_file;
};

} // namespace runtime
