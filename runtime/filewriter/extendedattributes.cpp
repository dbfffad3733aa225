/*
 * Reads and writes a file's extended attributes through its open descriptor. Both directions start
 * from readNames, which lists the names through readSized and treats a file system without
 * attributes as holding none. Reading then fetches each value the same sized way. Writing first
 * removes every present name that is not wanted, then sets each wanted one.
 */
#include "runtime/filewriter/extendedattributes.h"

#include "runtime/filewriter/filedescriptor.h"

#include <sys/xattr.h>

#include <cerrno>

namespace runtime {

namespace {

bool keepsNoAttributes(int error)
{
    // ENOTSUP and ENOSYS mean the file system or kernel keeps no attributes, which readNames turns
    // into an empty list rather than an error.
    return error == ENOTSUP || error == ENOSYS;
}

// Asks for the size first; an attribute that grew in between is asked for again.
template <typename Read>
std::error_code readSized(Read read, QByteArray &bytes)
{
    for (;;) {
        // A null buffer of size zero makes the call return only the size it needs.
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return lastSystemError();
        bytes.resize(size);
        const ssize_t got = read(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.truncate(got);
            return {};
        }
        // ERANGE means the value grew between the two calls, so the loop asks for the size again;
        // any other error ends it.
        if (errno != ERANGE)
            return lastSystemError();
    }
}

std::error_code readNames(int fd, QList<QByteArray> &names)
{
    QByteArray list;
    const std::error_code error = readSized(
            [fd](char *buffer, size_t size) { return ::flistxattr(fd, buffer, size); }, list);
    if (error && keepsNoAttributes(error.value()))
        return {};
    if (error)
        return error;
    // Each name ends in a zero byte.
    names = list.split('\0');
    // The list ends in a zero byte, so splitting leaves an empty last piece: "a\0b\0" gives "a",
    // "b" and "". Removing the empties keeps only real names.
    names.removeAll(QByteArray());
    return {};
}

} // namespace

std::error_code readExtendedAttributes(int fd, ExtendedAttributes &attributes)
{
    attributes.clear();
    QList<QByteArray> names;
    if (const std::error_code error = readNames(fd, names))
        return error;
    for (const QByteArray &name : names) {
        QByteArray value;
        const std::error_code error = readSized(
                [fd, &name](char *buffer, size_t size) {
                    return ::fgetxattr(fd, name.constData(), buffer, size);
                },
                value);
        // Removed since it was listed.
        if (error == std::errc::no_message_available)
            continue;
        if (error)
            return error;
        attributes.insert(name, value);
    }
    return {};
}

std::error_code writeExtendedAttributes(int fd, const ExtendedAttributes &attributes)
{
    QList<QByteArray> present;
    if (const std::error_code error = readNames(fd, present))
        return error;
    for (const QByteArray &name : present) {
        // A name that vanished after it was listed (ENODATA) is already gone, which is the wanted
        // result.
        if (!attributes.contains(name) && ::fremovexattr(fd, name.constData()) != 0
            && errno != ENODATA)
            return lastSystemError();
    }
    for (auto attribute = attributes.cbegin(); attribute != attributes.cend(); ++attribute) {
        // Flags 0 creates the attribute or replaces it, so an existing one of the same name takes
        // the new value.
        if (::fsetxattr(fd, attribute.key().constData(), attribute.value().constData(),
                        attribute.value().size(), 0)
            != 0)
            return lastSystemError();
    }
    return {};
}

} // namespace runtime
