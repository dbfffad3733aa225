/*
 * Finds where a save will land by following the chosen path's symbolic links one at a time with
 * lstat and readlink, as the system would on open. resolve loops over the path: a missing entry
 * ends it with no status, anything but a link ends it with that status, and a link's target,
 * placed in the link's folder when relative, becomes the next path.
 */
#include "runtime/savetarget.h"

#include "runtime/filedescriptor.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

namespace runtime {

namespace {

// The system's own limit on links followed in one path.
constexpr int MaxLinksFollowed = 40;

std::error_code readLink(const QByteArray &path, QByteArray &target)
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(path.constData(), buffer.data(), buffer.size());
    if (length < 0)
        return lastSystemError();
    target = buffer.left(length);
    return {};
}

// A relative link is read from the folder that holds it.
QByteArray followLink(const QByteArray &linkPath, const QByteArray &linkTarget)
{
    if (linkTarget.startsWith('/'))
        return linkTarget;
    // For /home/u/out.txt naming docs/out.txt this gives /home/u/docs/out.txt; a link path without
    // a slash keeps the target relative to the working folder.
    return linkPath.left(linkPath.lastIndexOf('/') + 1) + linkTarget;
}

} // namespace

std::error_code SaveTarget::resolve(const QByteArray &chosenPath, SaveTarget &target)
{
    QByteArray path = chosenPath;
    for (int linksFollowed = 0;; ++linksFollowed) {
        struct stat status = {};
        if (::lstat(path.constData(), &status) != 0) {
            // Only a missing entry is a result, where the file is to be created; EACCES or ENOTDIR
            // is returned.
            if (errno != ENOENT)
                return lastSystemError();
            target = {path, std::nullopt};
            return {};
        }
        if (!S_ISLNK(status.st_mode)) {
            target = {path, status};
            return {};
        }
        // Checked before reading, so forty links are followed and a forty-first gives ELOOP.
        if (linksFollowed == MaxLinksFollowed)
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        QByteArray linkTarget;
        if (const std::error_code error = readLink(path, linkTarget))
            return error;
        path = followLink(path, linkTarget);
    }
}

} // namespace runtime
