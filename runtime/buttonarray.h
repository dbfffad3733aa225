#pragma once

#include <QMap>
#include <QObject>

namespace runtime {

class ToggleButton;

// Toggle buttons that share one name and one Click handler and are told apart by their
// Index. The indices need not be contiguous.
class ButtonArray : public QObject
{
    Q_OBJECT

public:
    explicit ButtonArray(QObject *parent = nullptr);

    // Creates element Index as a child of the given window.
    ToggleButton &add(short Index, QWidget *window);

    // Raises an error for an index that has no element.
    [[nodiscard]] ToggleButton &Item(short Index) const;

    [[nodiscard]] QList<short> indices() const { return m_elements.keys(); }

signals:
    // Once for each change of an element's value, after it has changed, whatever the route:
    // the mouse, Space, or an assistive tool's toggle action.
    void Click(short Index);

private:
    QMap<short, ToggleButton *> m_elements;
};

} // namespace runtime
