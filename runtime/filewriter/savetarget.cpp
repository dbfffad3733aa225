#include "runtime/filewriter/savetarget.h"

#include <fcntl.h>

namespace runtime {

namespace {

// The system's own limit on links followed in one path.
constexpr int MaxLinksFollowed = 40;

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

std::error_code SaveTarget::resolve(const QByteArray &chosenPath, SaveTarget &target)
{
    QByteArray path = chosenPath;
    for (int linksFollowed = 0;; ++linksFollowed) {
        // The system follows the links itself, as it would for an open that writes.
        std::error_code error = target.file.open(path, O_PATH);
        if (!error)
            return target.takeExisting();
        if (error != std::errc::no_such_file_or_directory)
            return error;

        // Nothing stands there: either the name is free, or it is a link to a free name,
        // which the system will not follow for us without creating the file. It has
        // followed the link this far, so its protections allowed it.
        FileDescriptor folder;
        if ((error = folder.open(folderOf(path), O_PATH | O_DIRECTORY)))
            return error;
        FileDescriptor link;
        error = link.openAt(folder, nameOf(path), O_PATH | O_NOFOLLOW);
        if (error == std::errc::no_such_file_or_directory) {
            target.folder = std::move(folder);
            target.name = nameOf(path);
            return {};
        }
        if (error)
            return error;
        struct stat linkStatus = {};
        if ((error = link.status(linkStatus)))
            return error;
        // Something was put there since: look again.
        if (!S_ISLNK(linkStatus.st_mode))
            continue;
        if (linksFollowed == MaxLinksFollowed)
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        QByteArray linkTarget;
        if ((error = link.readLink(linkTarget)))
            return error;
        // A relative link is read from the folder that holds it.
        path = linkTarget.startsWith('/') ? linkTarget : folderOf(path) + '/' + linkTarget;
    }
}

std::error_code SaveTarget::takeExisting()
{
    struct stat status = {};
    if (const std::error_code error = file.status(status))
        return error;
    existing = status;
    // The folder is only needed to put a new file in this one's place. A file that was
    // removed or moved since, or whose place lies outside this process's view, keeps its
    // folder closed.
    QByteArray realPath;
    if (file.realPath(realPath) || !realPath.startsWith('/'))
        return {};
    FileDescriptor realFolder;
    struct stat named = {};
    if (realFolder.open(folderOf(realPath), O_PATH | O_DIRECTORY)
        || ::fstatat(realFolder.get(), nameOf(realPath).constData(), &named, AT_SYMLINK_NOFOLLOW)
                != 0
        || named.st_dev != status.st_dev || named.st_ino != status.st_ino)
        return {};
    folder = std::move(realFolder);
    name = nameOf(realPath);
    return {};
}

} // namespace runtime
