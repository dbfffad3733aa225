/*
 * Loads each picture from the Qt resources on first use, then returns that static copy.
 */
#include "editor/pictures.h"

#include <QIcon>
#include <QPixmap>

namespace Pictures {

const QPixmap &panel()
{
    static const QPixmap picture(QStringLiteral(":/panel.gif"));
    return picture;
}

const QIcon &programIcon()
{
    static const QIcon icon(QStringLiteral(":/icon.ico"));
    return icon;
}

} // namespace Pictures
