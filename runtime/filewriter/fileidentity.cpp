/*
 * Fills a FileIdentity from an open file: owner, group and mode from fstat, then its extended
 * attributes.
 */
#include "runtime/filewriter/fileidentity.h"

#include "runtime/filewriter/filedescriptor.h"

#include <sys/stat.h>

namespace runtime {

std::error_code FileIdentity::read(const FileDescriptor &file, FileIdentity &identity)
{
    struct stat status = {};
    if (const std::error_code error = file.status(status))
        return error;
    identity.owner = status.st_uid;
    identity.group = status.st_gid;
    identity.mode = status.st_mode;
    // Attributes come last, so when they fail, owner, group and mode are already set.
    return readExtendedAttributes(file.get(), identity.attributes);
}

} // namespace runtime
