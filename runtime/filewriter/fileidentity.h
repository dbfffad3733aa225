#pragma once

#include "runtime/filewriter/extendedattributes.h"

#include <sys/types.h>

#include <system_error>

namespace runtime {

class FileDescriptor;

// What makes a file the file it is to those who use it, apart from its contents and its
// place: a new file that shows all of this may stand in for an old one.
struct FileIdentity
{
    uid_t owner = 0;
    gid_t group = 0;
    // The kind of file and its permission bits, set-ID and sticky bits included.
    mode_t mode = 0;
    ExtendedAttributes attributes;

    [[nodiscard]] static std::error_code read(const FileDescriptor &file, FileIdentity &identity);

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

} // namespace runtime
