#include "runtime/buttonarray.h"

#include "runtime/runtimeerror.h"
#include "runtime/togglebutton.h"

namespace runtime {

ButtonArray::ButtonArray(QObject *parent) : QObject(parent) { }

ToggleButton &ButtonArray::add(short Index, QWidget *window)
{
    Q_ASSERT(!m_elements.contains(Index));
    auto *element = new ToggleButton(window);
    // Not a QButtonGroup: a group gives Tab to one of its buttons only and moves between
    // the others with the arrow keys, where every element here is a tab stop of its own.
    // On toggled, not clicked: a screen reader's default action on a checkable button is
    // toggle(), which emits no clicked, and the mask must follow every change of state.
    connect(element, &ToggleButton::toggled, this, [this, Index] { emit Click(Index); });
    m_elements.insert(Index, element);
    return *element;
}

ToggleButton &ButtonArray::Item(short Index) const
{
    ToggleButton *element = m_elements.value(Index);
    if (!element) {
        throw RuntimeError(RuntimeError::NoSuchElement,
                           QStringLiteral("Control array element '%1' doesn't exist").arg(Index));
    }
    return *element;
}

} // namespace runtime
