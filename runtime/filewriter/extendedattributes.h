#pragma once

#include <QByteArray>
#include <QMap>

#include <system_error>

namespace runtime {

// A file's extended attributes by name: its ACL (system.posix_acl_access), its security
// label, and those that users and programs set. Only the attributes that this process may
// see are read.
using ExtendedAttributes = QMap<QByteArray, QByteArray>;

// A file system that keeps no attributes gives none.
[[nodiscard]] std::error_code readExtendedAttributes(int fd, ExtendedAttributes &attributes);

// Gives the file exactly these attributes: others that it has, say an ACL taken from its
// folder, are removed.
[[nodiscard]] std::error_code writeExtendedAttributes(int fd, const ExtendedAttributes &attributes);

} // namespace runtime
