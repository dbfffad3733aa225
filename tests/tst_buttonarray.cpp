#include "runtime/buttonarray.h"
#include "runtime/togglebutton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <QWidget>

using runtime::ButtonArray;
using runtime::ToggleButton;

namespace {

enum class Route {
    Mouse,
    Space,
    AssistiveDefaultAction,
    AssistivePressAction,
    MouseReleasedOffTheButton,
};

// How a screen reader works a button: through its accessible actions, never its events.
void doAccessibleAction(ToggleButton &button, bool defaultAction)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(accessible && accessible->actionInterface());
    QAccessibleActionInterface *actions = accessible->actionInterface();
    const QStringList names = actions->actionNames();
    QVERIFY(!names.isEmpty());
    actions->doAction(defaultAction ? names.first() : QAccessibleActionInterface::pressAction());
}

void use(ToggleButton &button, Route route)
{
    switch (route) {
    case Route::Mouse:
        QTest::mouseClick(&button, Qt::LeftButton);
        break;
    case Route::Space:
        button.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&button, Qt::Key_Space);
        break;
    case Route::AssistiveDefaultAction:
        doAccessibleAction(button, true);
        break;
    case Route::AssistivePressAction:
        doAccessibleAction(button, false);
        break;
    case Route::MouseReleasedOffTheButton:
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 200));
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Route)

class TestButtonArray : public QObject
{
    Q_OBJECT

private slots:
    void everyChangeRaisesOneClickAfterIt_data();
    void everyChangeRaisesOneClickAfterIt();
};

void TestButtonArray::everyChangeRaisesOneClickAfterIt_data()
{
    QTest::addColumn<Route>("route");
    // The element's value as the Click handler reads it, once per Click, over two uses.
    QTest::addColumn<QList<short>>("valuesSeen");

    QTest::newRow("mouse") << Route::Mouse << QList<short>{1, 0};
    QTest::newRow("Space") << Route::Space << QList<short>{1, 0};
    QTest::newRow("assistive tool's default action")
            << Route::AssistiveDefaultAction << QList<short>{1, 0};
    QTest::newRow("assistive tool's press action")
            << Route::AssistivePressAction << QList<short>{1, 0};
    QTest::newRow("mouse released off the button: no change, no Click")
            << Route::MouseReleasedOffTheButton << QList<short>{};
}

void TestButtonArray::everyChangeRaisesOneClickAfterIt()
{
    QFETCH(Route, route);
    QFETCH(QList<short>, valuesSeen);

    QWidget window;
    ButtonArray array;
    ToggleButton &used = array.add(13, &window);
    ToggleButton &other = array.add(2, &window);
    used.setGeometry(0, 0, 153, 33);
    other.setGeometry(0, 40, 153, 33);

    QList<short> indices;
    QList<short> values;
    connect(&array, &ButtonArray::Click, this, [&](short Index) {
        indices << Index;
        values << array.Item(Index).Value();
    });

    for (qsizetype uses = 1; uses <= 2; ++uses) {
        use(used, route);
        // A press action clicks a moment later, as a button pressed on screen.
        QTRY_COMPARE(values.size(), qMin(uses, valuesSeen.size()));
    }

    QCOMPARE(values, valuesSeen);
    QCOMPARE(indices, QList<short>(valuesSeen.size(), 13));
    QCOMPARE(other.Value(), short(0));
}

QTEST_MAIN(TestButtonArray)
#include "tst_buttonarray.moc"
