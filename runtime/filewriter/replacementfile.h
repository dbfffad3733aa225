#pragma once

#include "runtime/filewriter/filedescriptor.h"

#include <QByteArray>

#include <sys/types.h>

#include <system_error>

namespace runtime {

struct FileIdentity;

// A new file beside the target that takes the target's place only once all of it is on
// the disk: until then the target is untouched, and a replacement that never gets there
// is removed when it goes.
class ReplacementFile
{
public:
    // The folder must stay open as long as the replacement lives.
    ReplacementFile(const FileDescriptor &folder, QByteArray targetName);
    ~ReplacementFile();

    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // The umask applies to the mode, as to any new file.
    [[nodiscard]] std::error_code create(mode_t mode);

    // Makes it the same file as the one it replaces, to anyone who looks: owner, group,
    // mode and extended attributes, the ACL among them. An error if any of it cannot be
    // given, or does not show afterwards.
    [[nodiscard]] std::error_code takeIdentity(const FileIdentity &replaced);

    // Writes the bytes, brings them to the disk and closes the file.
    [[nodiscard]] std::error_code write(const QByteArray &bytes);

    [[nodiscard]] std::error_code replaceTarget();

private:
    [[nodiscard]] std::error_code giveIdentity(const FileIdentity &replaced);

    const FileDescriptor &m_folder;
    QByteArray m_targetName;
    QByteArray m_name;
    bool m_givenAway = false;
    FileDescriptor m_file;
};

} // namespace runtime
