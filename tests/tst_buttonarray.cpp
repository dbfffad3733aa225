/*
 * Checks that switching an option button inside a ButtonArray raises Click exactly once per
 * change, with the element's index, after its value has changed, whichever way the user switched
 * it. Two buttons sit in one window, but only the one at index 13 is used, twice. The Click
 * handler records the index it receives and the value it reads back.
 */
#include "editorfixture.h"

#include "runtime/buttonarray.h"
#include "runtime/togglebutton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <QWidget>

using runtime::ButtonArray;
using runtime::ToggleButton;

namespace {

// Beyond the three Toggle ways, this adds the press action and a mouse release outside the button.
enum class Route {
    Mouse,
    Space,
    AssistiveDefaultAction,
    AssistivePressAction,
    MouseReleasedOffTheButton,
};

// A screen reader's press action, which a button carries out a moment later.
void pressAccessibly(ToggleButton &button)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

void use(ToggleButton &button, Route route)
{
    switch (route) {
    case Route::Mouse:
        QVERIFY(toggle(button, Toggle::ByMouse));
        break;
    case Route::Space:
        QVERIFY(toggle(button, Toggle::BySpace));
        break;
    case Route::AssistiveDefaultAction:
        QVERIFY(toggle(button, Toggle::ByAssistiveTool));
        break;
    case Route::AssistivePressAction:
        pressAccessibly(button);
        break;
    case Route::MouseReleasedOffTheButton:
        // Pressed inside the 153 x 33 button and released at y 200, well below it, so the button
        // is not clicked.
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

    // Two uses switch the value on and then off again, so Click sees 1 and then 0.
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
    // A second element with another index shows that Click names the element that was used, and
    // that its neighbour stays 0.
    ToggleButton &other = array.add(2, &window);
    used.setGeometry(0, 0, 153, 33);
    other.setGeometry(0, 40, 153, 33);

    QList<short> indices;
    QList<short> values;
    connect(&array, &ButtonArray::Click, this, [&](short Index) {
        indices << Index;
        values << array.Item(Index).Value();
    });

    // Waits after each use for its Click. With two expected values it waits for 1, then for 2;
    // with none, qMin keeps the target at 0 and the wait passes at once.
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
