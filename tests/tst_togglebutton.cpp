#include "runtime/togglebutton.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using runtime::ToggleButton;

namespace {

// A face whose left half is white and right half dark brown, the size of the button.
QPixmap twoToneFace()
{
    QPixmap face(153, 33);
    face.fill(QColor(40, 20, 10));
    QPainter painter(&face);
    painter.fillRect(0, 0, 76, 33, Qt::white);
    return face;
}

QColor pixelAt(ToggleButton &button, QPoint point)
{
    return button.grab().toImage().pixelColor(point);
}

} // namespace

class TestToggleButton : public QObject
{
    Q_OBJECT

private slots:
    void maskColourLetsTheBackColourThrough_data();
    void maskColourLetsTheBackColourThrough();
    void checkedLooksPressed();
    void userTogglesEmitOneClickEach();
};

void TestToggleButton::maskColourLetsTheBackColourThrough_data()
{
    QTest::addColumn<bool>("useMaskColor");
    QTest::addColumn<QColor>("maskColor");
    QTest::addColumn<QColor>("shownWhereWhite");

    QTest::newRow("mask colour in use") << true << QColor(Qt::white) << QColor(Qt::red);
    QTest::newRow("mask colour not in use") << false << QColor(Qt::white) << QColor(Qt::white);
    QTest::newRow("mask colour not in the face")
            << true << QColor(192, 192, 192) << QColor(Qt::white);
}

void TestToggleButton::maskColourLetsTheBackColourThrough()
{
    QFETCH(bool, useMaskColor);
    QFETCH(QColor, maskColor);
    QFETCH(QColor, shownWhereWhite);

    ToggleButton button;
    button.resize(153, 33);
    button.setPicture(twoToneFace());
    button.setBackColor(Qt::red);
    button.setMaskColor(maskColor);
    button.setUseMaskColor(useMaskColor);

    QCOMPARE(pixelAt(button, QPoint(20, 16)), shownWhereWhite);
    QCOMPARE(pixelAt(button, QPoint(130, 16)), QColor(40, 20, 10));
}

void TestToggleButton::checkedLooksPressed()
{
    ToggleButton button;
    button.resize(153, 33);
    button.setPicture(twoToneFace());
    button.setText(QStringLiteral("Quad Drop"));
    const QImage up = button.grab().toImage();

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(button.Value(), short(1));
    const QImage down = button.grab().toImage();

    // Darker face, and the light edge moves from the top left to the bottom right.
    QVERIFY(down.pixelColor(130, 16).lightness() < up.pixelColor(130, 16).lightness());
    QVERIFY(down.pixelColor(0, 10).lightness() < up.pixelColor(0, 10).lightness());
    QVERIFY(down.pixelColor(152, 10).lightness() > up.pixelColor(152, 10).lightness());
}

void TestToggleButton::userTogglesEmitOneClickEach()
{
    ToggleButton button;
    button.resize(153, 33);
    QSignalSpy clicks(&button, &ToggleButton::clicked);

    QTest::mouseClick(&button, Qt::LeftButton);
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(clicks.count(), 3);
    QCOMPARE(clicks.at(0).at(0).toBool(), true); // the state after the toggle
    QCOMPARE(clicks.at(1).at(0).toBool(), false);
    QCOMPARE(button.Value(), short(1));
}

QTEST_MAIN(TestToggleButton)
#include "tst_togglebutton.moc"
