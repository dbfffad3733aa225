#include "runtime/togglebutton.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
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

// An option button's size, on that face, with the editor's caption colour.
void dressAsOptionButton(ToggleButton &button)
{
    button.resize(153, 33);
    button.setPicture(twoToneFace());
    button.setForeColor(QColor(217, 158, 0));
}

QColor pixelAt(ToggleButton &button, QPoint point)
{
    return button.grab().toImage().pixelColor(point);
}

// Inside the two-pixel bevel and the dotted focus frame on the third pixel of a
// 153 x 33 button.
constexpr QRect InsideBevelAndFocusFrame(4, 4, 145, 25);

// Where a caption is laid out on an option button that is up, and how: it keeps a pixel
// free on the bottom and right for the press, which moves it down and right by one.
constexpr QRect CaptionAreaUp(4, 4, 144, 24);
constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextHideMnemonic;

// The longest captions of the editor, the ones a larger font makes too long first.
const QStringList LongestCaptions = {
        QStringLiteral("No TF Style Capturing Flags"), QStringLiteral("No Respawning in Forts"),
        QStringLiteral("No Earthquake Grenades"),      QStringLiteral("Allow Friendly Fire"),
        QStringLiteral("No Flying(Jetpacks)"),         QStringLiteral("No Turret Grenades"),
        QStringLiteral("No Homing Rockets"),
};

// The headless platform's default face, and GNOME's.
const QStringList DesktopFaces = {QStringLiteral("DejaVu Sans"), QStringLiteral("Cantarell")};

// Where two pictures of the same size differ.
QRect differenceOf(const QImage &one, const QImage &other)
{
    QRect difference;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y))
                difference |= QRect(x, y, 1, 1);
        }
    }
    return difference;
}

// The pixels that the caption itself puts on the button: what it shows with the caption,
// against what it shows without.
QRect captionInk(ToggleButton &button, const QString &caption)
{
    button.setText(QString());
    const QImage bare = button.grab().toImage();
    button.setText(caption);
    return differenceOf(button.grab().toImage(), bare);
}

// The same text, drawn in the application's font on a plain picture.
QRect inkInApplicationFont(const QString &text)
{
    QImage blank(400, 100, QImage::Format_RGB32);
    blank.fill(Qt::black);
    QImage written = blank;
    QPainter painter(&written);
    painter.setFont(QApplication::font());
    painter.setPen(QColor(217, 158, 0));
    painter.drawText(QPoint(20, 60), text);
    painter.end();
    return differenceOf(written, blank);
}

} // namespace

class TestToggleButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void maskColourLetsTheBackColourThrough_data();
    void maskColourLetsTheBackColourThrough();
    void checkedLooksPressed();
    void captionIsWholeInsideBevelAndFocusFrame_data();
    void captionIsWholeInsideBevelAndFocusFrame();
    void captionThatFitsKeepsTheDefaultFont_data();
    void captionThatFitsKeepsTheDefaultFont();

private:
    // Sets the desktop's default font, and fails if the face is not installed.
    void useDefaultFont(const QString &face, int pointSize);

    QFont m_platformFont;
};

void TestToggleButton::initTestCase()
{
    m_platformFont = QApplication::font();
}

void TestToggleButton::cleanup()
{
    QApplication::setFont(m_platformFont);
}

void TestToggleButton::useDefaultFont(const QString &face, int pointSize)
{
    QApplication::setFont(QFont(face, pointSize));
    const QString resolved = QFontInfo(QApplication::font()).family();
    QVERIFY2(resolved == face,
             qPrintable(QStringLiteral("%1 is not installed (%2 stands in for it); "
                                       "scripts/install-dependencies installs it")
                                .arg(face, resolved)));
}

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

void TestToggleButton::captionIsWholeInsideBevelAndFocusFrame_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("pressed");

    for (const QString &face : DesktopFaces) {
        for (int pointSize = 8; pointSize <= 12; ++pointSize) {
            for (const QString &caption : LongestCaptions) {
                for (bool pressed : {false, true}) {
                    QTest::addRow("%s %d pt, %s, %s", qPrintable(face), pointSize,
                                  qPrintable(caption), pressed ? "pressed" : "up")
                            << face << pointSize << caption << pressed;
                }
            }
        }
    }
}

void TestToggleButton::captionIsWholeInsideBevelAndFocusFrame()
{
    QFETCH(QString, face);
    QFETCH(int, pointSize);
    QFETCH(QString, caption);
    QFETCH(bool, pressed);

    useDefaultFont(face, pointSize);
    ToggleButton button;
    dressAsOptionButton(button);
    if (pressed)
        QTest::mouseClick(&button, Qt::LeftButton);
    const QImage bare = button.grab().toImage();
    button.setText(caption);
    const QImage drawn = button.grab().toImage();

    // The whole caption, drawn where the button lays it out and in the font it chose, but
    // not cut off where the area ends, as drawing into a rectangle would cut it.
    QImage whole = bare;
    QPainter painter(&whole);
    painter.setFont(button.captionFont());
    painter.setPen(QColor(217, 158, 0));
    painter.drawText(CaptionAreaUp.translated(pressed ? QPoint(1, 1) : QPoint()),
                     CaptionFlags | Qt::TextDontClip, caption);
    painter.end();

    const QRect ink = differenceOf(whole, bare);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(InsideBevelAndFocusFrame.contains(ink),
             qPrintable(QStringLiteral("the whole caption, in %1 px, reaches %2,%3 to %4,%5")
                                .arg(QFontInfo(button.captionFont()).pixelSize())
                                .arg(ink.left())
                                .arg(ink.top())
                                .arg(ink.right())
                                .arg(ink.bottom())));
    QVERIFY2(drawn == whole, "the button draws the caption otherwise, or only in part");
}

void TestToggleButton::captionThatFitsKeepsTheDefaultFont_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("caption");

    for (const QString &face : DesktopFaces) {
        for (int pointSize = 8; pointSize <= 12; ++pointSize) {
            for (const QString &caption :
                 {QStringLiteral("No Health"), QStringLiteral("Spawn Farthest")}) {
                QTest::addRow("%s %d pt, %s", qPrintable(face), pointSize, qPrintable(caption))
                        << face << pointSize << caption;
            }
        }
    }
}

void TestToggleButton::captionThatFitsKeepsTheDefaultFont()
{
    QFETCH(QString, face);
    QFETCH(int, pointSize);
    QFETCH(QString, caption);

    useDefaultFont(face, pointSize);
    ToggleButton button;
    dressAsOptionButton(button);

    // The same size to within a pixel, wherever each lands between two pixels.
    const QSize shown = captionInk(button, caption).size();
    const QSize expected = inkInApplicationFont(caption).size();
    QVERIFY2(qAbs(shown.width() - expected.width()) <= 1
                     && qAbs(shown.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("%1 x %2 instead of %3 x %4")
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(expected.width())
                                .arg(expected.height())));
}

QTEST_MAIN(TestToggleButton)
#include "tst_togglebutton.moc"
