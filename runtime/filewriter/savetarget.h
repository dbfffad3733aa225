#pragma once

#include "runtime/filewriter/filedescriptor.h"

#include <QByteArray>

#include <sys/stat.h>

#include <optional>
#include <system_error>

namespace runtime {

// Where a save lands: the chosen path with its symbolic links followed exactly as the
// system follows them for this user, its protections included, and what stands there now.
// Nothing is opened for reading or writing.
struct SaveTarget
{
    // The folder that holds the name, and the name in it. The folder may stay closed for a
    // file whose place the system cannot name; such a file can only be written in place.
    FileDescriptor folder;
    QByteArray name;

    // What stands at the name, held as a place only (O_PATH); closed where nothing does.
    FileDescriptor file;
    std::optional<struct stat> existing;

    // An error is the system's own: a loop of links gives ELOOP, a parent that is a file
    // ENOTDIR, a link that the system will not follow EACCES.
    [[nodiscard]] static std::error_code resolve(const QByteArray &chosenPath, SaveTarget &target);

private:
    [[nodiscard]] std::error_code takeExisting();
};

} // namespace runtime
