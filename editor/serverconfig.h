#pragma once

#include <QString>
#include <QtGlobal>

namespace ServerConfig {

// The server configuration file's text up to its last line end: the two set commands,
// each on a line of its own, then the additional code exactly as given. Printing it
// adds the final CR LF.
[[nodiscard]] QString text(qint32 dmMask, qint32 zvMask, const QString &additionalCode);

} // namespace ServerConfig
