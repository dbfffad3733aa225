/*
 * Builds the file's text: one set line for each mask, each ended with CR LF, followed by the
 * additional code unaltered.
 */
#include "editor/serverconfig.h"

#include "runtime/numbers.h"

namespace ServerConfig {

QString text(qint32 dmMask, qint32 zvMask, const QString &additionalCode)
{
    using runtime::decimalText;
    const QString lineEnd = QStringLiteral("\r\n");

    return QStringLiteral("set dmflags ") + decimalText(dmMask) + lineEnd
            + QStringLiteral("set zvflags ") + decimalText(zvMask) + lineEnd + additionalCode;
}

} // namespace ServerConfig
