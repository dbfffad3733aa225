/*
 * Runs the dialog to its end, then reactivates its parent's top-level window if that window is
 * still shown.
 */
#include "runtime/modal.h"

#include <QDialog>
#include <QPointer>

namespace runtime {

int runModal(QDialog &dialog)
{
    QWidget *parent = dialog.parentWidget();
    // The QPointer empties if the owner is destroyed while exec runs.
    const QPointer<QWidget> owner = parent ? parent->window() : nullptr;
    const int result = dialog.exec();
    if (QWidget *window = owner.data(); window && window->isVisible())
        window->activateWindow();
    return result;
}

} // namespace runtime
