/*
 * Checks the runtime's numeric helpers against exact values: centring a window on a screen in
 * twips, converting twips to whole pixels, and converting a double to a 32-bit integer, including
 * the Overflow error raised when the value cannot fit.
 */
#include "runtime/centring.h"
#include "runtime/numbers.h"
#include "runtime/runtimeerror.h"
#include "runtime/twips.h"

#include <QTest>

using namespace runtime;

class TestRuntime : public QObject
{
    Q_OBJECT

private slots:
    void centredEdge_data();
    void centredEdge();
    void twipsToPixels_data();
    void twipsToPixels();
    void toInt32_data();
    void toInt32();
    void toInt32RefusesWhatDoesNotFit_data();
    void toInt32RefusesWhatDoesNotFit();
};

void TestRuntime::centredEdge_data()
{
    // Each edge is half of screen minus window, (15360 − 11325) / 2 = 2017.5; screens are given at
    // 15 twips a pixel, so 1024 pixels is 15360.
    QTest::addColumn<float>("screen");
    QTest::addColumn<float>("window");
    QTest::addColumn<float>("edge");

    // The editor's outer window of 11325 x 6765 twips.
    QTest::newRow("editor left, 1024 wide") << 15360.0f << 11325.0f << 2017.5f;
    QTest::newRow("editor top, 768 high") << 11520.0f << 6765.0f << 2377.5f;
    QTest::newRow("editor left, 800 wide") << 12000.0f << 11325.0f << 337.5f;
    QTest::newRow("editor top, 600 high") << 9000.0f << 6765.0f << 1117.5f;
    // A window wider than the screen gives a negative edge: (9600 − 11325) / 2 = −862.5.
    QTest::newRow("editor left, 640 wide: overhangs") << 9600.0f << 11325.0f << -862.5f;
    QTest::newRow("editor top, 480 high") << 7200.0f << 6765.0f << 217.5f;
    // The splash's window of 7920 x 3660 twips.
    QTest::newRow("splash left, 1024 wide") << 15360.0f << 7920.0f << 3720.0f;
    QTest::newRow("splash top, 768 high") << 11520.0f << 3660.0f << 3930.0f;
    QTest::newRow("splash left, 800 wide") << 12000.0f << 7920.0f << 2040.0f;
    QTest::newRow("splash top, 600 high") << 9000.0f << 3660.0f << 2670.0f;
    // 20475 − 7920 = 12555 is odd, so the edge keeps a half twip, 6277.5.
    QTest::newRow("splash left, 1365 wide: half a twip") << 20475.0f << 7920.0f << 6277.5f;
}

void TestRuntime::centredEdge()
{
    QFETCH(float, screen);
    QFETCH(float, window);
    QFETCH(float, edge);
    // Exact, not fuzzy: half twips must survive unrounded.
    QVERIFY(runtime::centredEdge(screen, window) == edge);
}

void TestRuntime::twipsToPixels_data()
{
    QTest::addColumn<float>("twips");
    QTest::addColumn<int>("pixels");

    // The rows divide by 15: 2010 / 15 = 134; 2017.5 / 15 = 134.5 goes to 135; −862.5 / 15 = −57.5
    // goes to −58, so halves round away from zero; 7 / 15 ≈ 0.47 goes to 0.
    QTest::newRow("whole pixel") << 2010.0f << 134;
    QTest::newRow("half pixel goes up") << 2017.5f << 135;
    QTest::newRow("negative half pixel goes down") << -862.5f << -58;
    QTest::newRow("less than half a pixel") << 7.0f << 0;
}

void TestRuntime::twipsToPixels()
{
    QFETCH(float, twips);
    QFETCH(int, pixels);
    QCOMPARE(runtime::twipsToPixels(twips), pixels);
}

void TestRuntime::toInt32_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint32>("expected");

    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("all nineteen bits") << 524287.0 << 524287;
    QTest::newRow("largest") << 2147483647.0 << 2147483647;
    // Written as −2147483647 − 1 because 2147483648 does not fit in an int, so negating that
    // literal would not give an int constant.
    QTest::newRow("smallest") << -2147483648.0 << qint32(-2147483647 - 1);
    // Halves go to the nearest even integer, so 2.5 and 3.5 move in opposite directions.
    QTest::newRow("halfway to even, down") << 2.5 << 2;
    QTest::newRow("halfway to even, up") << 3.5 << 4;
}

void TestRuntime::toInt32()
{
    QFETCH(double, value);
    QFETCH(qint32, expected);
    QCOMPARE(runtime::toInt32(value), expected);
}

void TestRuntime::toInt32RefusesWhatDoesNotFit_data()
{
    QTest::addColumn<double>("value");

    // One past either end of the qint32 range, and NaN, must raise Overflow instead of returning
    // any value.
    QTest::newRow("just above") << 2147483648.0;
    QTest::newRow("just below") << -2147483649.0;
    QTest::newRow("not a number") << std::nan("");
}

void TestRuntime::toInt32RefusesWhatDoesNotFit()
{
    QFETCH(double, value);
    // A RuntimeError with another number, or any other exception type, also fails the test.
    try {
        (void)runtime::toInt32(value);
        QFAIL("no error was raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.number(), RuntimeError::Overflow);
    }
}

QTEST_GUILESS_MAIN(TestRuntime)
#include "tst_runtime.moc"
