#pragma once

#include "runtime/filedescriptor.h"

#include <QByteArray>

#include <sys/types.h>

#include <system_error>

struct stat;

namespace runtime {

// A new file beside the target that takes the target's place only once all of it is on
// the disk: until then the target is untouched, and a replacement that never gets there
// is removed when it goes.
class ReplacementFile
{
public:
    explicit ReplacementFile(QByteArray targetPath);
    ~ReplacementFile();

    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // The umask applies to the mode, as to any new file.
    [[nodiscard]] std::error_code create(mode_t mode);

    // Gives it the owner, the group and the permission bits of the file that it replaces.
    // Only a privileged user may give a file away: for any other, EPERM.
    [[nodiscard]] std::error_code takeOwnerAndModeOf(const struct stat &replaced);

    // Writes the bytes, brings them to the disk and closes the file.
    [[nodiscard]] std::error_code write(const QByteArray &bytes);

    [[nodiscard]] std::error_code replaceTarget();

private:
    QByteArray m_targetPath;
    QByteArray m_path;
    bool m_givenAway = false;
    FileDescriptor m_file;
};

} // namespace runtime
