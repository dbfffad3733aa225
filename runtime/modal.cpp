#include "runtime/modal.h"

#include <QDialog>
#include <QPointer>

namespace runtime {

int runModal(QDialog &dialog)
{
    const QPointer<QWidget> owner
            = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const int result = dialog.exec();
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

} // namespace runtime
