#pragma once

#include <QByteArray>

#include <sys/stat.h>

#include <optional>
#include <system_error>

namespace runtime {

// Where a save lands: the chosen path with its symbolic links followed, as the system
// follows them when it opens a file, and what stands there now. Nothing is opened.
struct SaveTarget
{
    // A dangling link gives the path it names, where the file is to be created.
    QByteArray path;
    std::optional<struct stat> existing;

    // An error is the system's own: a loop of links gives ELOOP, a parent that is a file
    // ENOTDIR.
    [[nodiscard]] static std::error_code resolve(const QByteArray &chosenPath, SaveTarget &target);
};

} // namespace runtime
