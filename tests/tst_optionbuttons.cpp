/*
 * Drives the editor window's two arrays of toggle buttons and checks what they do: each click,
 * Space press or assistive action flips one bit in dmMask or zvMask, each button sits where the
 * expected table says, and Tab walks them in a fixed order. Every test opens an editor through the
 * fixture and cleanup closes it, so masks start at zero each time. The two per-button _data
 * functions share addEveryButton, which turns the ExpectedButtons table into one row per button.
 */
#include "editorfixture.h"
#include "expectedbuttons.h"

#include "editor/form1.h"
#include "runtime/buttonarray.h"
#include "runtime/textbox.h"
#include "runtime/togglebutton.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using runtime::ToggleButton;

class TestOptionButtons : public QObject
{
    Q_OBJECT

    static void addEveryButton();

private slots:
    void cleanup();

    void masksFollowTheClicks_data();
    void masksFollowTheClicks();
    void buttonShowsItsCaptionTooltipAndPlace_data();
    void buttonShowsItsCaptionTooltipAndPlace();
    void eachButtonFlipsOnlyItsOwnBit_data();
    void eachButtonFlipsOnlyItsOwnBit();
    void tabWalksTheButtonsThenTheBoxThenTheSecondArray();
    void labelLiesUnderItsButton();
};

void TestOptionButtons::cleanup()
{
    // Closing after every test means the next openEditor starts with zero masks and an empty box,
    // which every expected value below relies on.
    closeEditor();
}

void TestOptionButtons::masksFollowTheClicks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<Toggle>("how");
    QTest::addColumn<qint32>("dmMask");
    QTest::addColumn<qint32>("zvMask");

    // One click sequence and the two masks it must leave; the sequence is space-separated short
    // names, split into a list when the row is added.
    struct Case
    {
        const char *name;
        QString clicks;
        qint32 dmMask;
        qint32 zvMask;
    };
    // Each mask is the sum of 2 raised to the number in every name left on: dm0 and dm18 give 1 +
    // 262144 = 262145, dm3 and dm7 give 8 + 128 = 136. A name toggled an even number of times adds
    // nothing, so dm5 three times leaves 32 and zv7 four times leaves 0.
    const QList<Case> cases = {
            {"Quad Drop", QStringLiteral("dm14"), 16384, 0},
            {"Quad Drop and back", QStringLiteral("dm14 dm14"), 0, 0},
            {"No Health and CTF No Tech", QStringLiteral("dm0 dm18"), 262145, 0},
            {"Allow Friendly Fire", QStringLiteral("zv0"), 0, 1},
            {"No Player Classes", QStringLiteral("zv13"), 0, 8192},
            {"odd number of toggles", QStringLiteral("dm5 dm5 dm5"), 32, 0},
            {"even number of toggles", QStringLiteral("zv7 zv7 zv7 zv7"), 0, 0},
            {"one order", QStringLiteral("dm3 zv4 dm7"), 136, 16},
            {"another order, same end", QStringLiteral("zv6 dm7 zv4 dm3 zv6"), 136, 16},
    };

    const QList<QPair<Toggle, const char *>> ways = {
            {Toggle::ByMouse, "mouse"},
            {Toggle::BySpace, "Space"},
            {Toggle::ByAssistiveTool, "assistive tool"},
    };
    // Every case is repeated for each way of toggling, so all three input paths must update the
    // masks identically.
    for (const auto &[how, way] : ways) {
        for (const Case &c : cases) {
            QTest::addRow("%s, %s", c.name, way)
                    << c.clicks.split(QLatin1Char(' ')) << how << c.dmMask << c.zvMask;
        }
        // filter matches by substring, so these lists take every button name containing dm or zv.
        const QStringList allDm = allOptionButtons().filter(QStringLiteral("dm"));
        const QStringList allZv = allOptionButtons().filter(QStringLiteral("zv"));
        // All nineteen dm bits give 2^19 − 1 = 524287; 13821 equals 1 + 4 + 8 + 16 + 32 + 64 + 128
        // + 256 + 1024 + 4096 + 8192, the bits of the eleven chkButton2 items the tab test visits.
        QTest::addRow("all 19 dmflags, %s", way) << allDm << how << 524287 << 0;
        QTest::addRow("all 11 zvflags, %s", way) << allZv << how << 0 << 13821;
    }
}

void TestOptionButtons::masksFollowTheClicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(Toggle, how);
    QFETCH(qint32, dmMask);
    QFETCH(qint32, zvMask);

    Form1 &editor = openEditor();
    // QVERIFY returns from the test at the first toggle that reports failure, so later clicks are
    // not attempted.
    for (const QString &name : clicks)
        QVERIFY(toggle(optionButton(editor, name), how));

    QCOMPARE(editor.dmMask, dmMask);
    QCOMPARE(editor.zvMask, zvMask);
}

// Static so both per-button _data functions can share one table; row names pair the short name
// with the caption so a failure names the button.
void TestOptionButtons::addEveryButton()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint32>("bit");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("place");

    for (const ExpectedButton &button : ExpectedButtons) {
        QTest::addRow("%s %s", button.name, button.caption)
                << QString::fromLatin1(button.name) << button.bit
                << QString::fromLatin1(button.caption) << QString::fromLatin1(button.toolTip)
                << button.place;
    }
}

void TestOptionButtons::buttonShowsItsCaptionTooltipAndPlace_data()
{
    addEveryButton();
}

void TestOptionButtons::buttonShowsItsCaptionTooltipAndPlace()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QRect, place);

    Form1 &editor = openEditor();
    ToggleButton &button = optionButton(editor, name);

    QCOMPARE(button.text(), caption);
    QCOMPARE(button.toolTip(), toolTip);
    // The geometry below is in the central widget's coordinates, so the parent must match for the
    // place to mean anything.
    QCOMPARE(button.parentWidget(), editor.centralWidget());
    QCOMPARE(button.geometry(), place);
    QVERIFY(button.isVisible());
    QCOMPARE(button.Value(), short(0));
}

void TestOptionButtons::eachButtonFlipsOnlyItsOwnBit_data()
{
    addEveryButton();
}

void TestOptionButtons::eachButtonFlipsOnlyItsOwnBit()
{
    QFETCH(QString, name);
    QFETCH(qint32, bit);

    Form1 &editor = openEditor();
    ToggleButton &button = optionButton(editor, name);
    // Names starting with dm belong to the first array and drive dmMask; every other name is taken
    // as a zv button driving zvMask.
    const bool firstArray = name.startsWith(QLatin1String("dm"));

    QVERIFY(toggle(button, Toggle::ByMouse));
    QCOMPARE(button.Value(), short(1));
    QCOMPARE(editor.dmMask, firstArray ? bit : 0);
    QCOMPARE(editor.zvMask, firstArray ? 0 : bit);

    // The second click must undo the first exactly, returning both masks to zero, not just
    // unchecking the button.
    QVERIFY(toggle(button, Toggle::ByMouse));
    QCOMPARE(button.Value(), short(0));
    QCOMPARE(editor.dmMask, 0);
    QCOMPARE(editor.zvMask, 0);
}

void TestOptionButtons::tabWalksTheButtonsThenTheBoxThenTheSecondArray()
{
    Form1 &editor = openEditor();
    QList<QWidget *> expected;
    // Items 0 to 18 of the first array, then the text box, then only the listed items of the
    // second array; indices 1, 9 and 11 are not expected in the chain.
    for (short index = 0; index <= 18; ++index)
        expected << &editor.chkButton->Item(index);
    expected << editor.txtCode;
    for (short index : {0, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13})
        expected << &editor.chkButton2->Item(index);
    expected << &editor.chkButton->Item(0); // and round again

    QCOMPARE(QApplication::focusWidget(), expected.first());
    for (qsizetype step = 1; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == expected[step],
                 qPrintable(QStringLiteral("step %1").arg(step)));
    }
    // Focus passed through the box without Tab typing a character into it.
    QVERIFY(editor.txtCode->Text().isEmpty());
}

void TestOptionButtons::labelLiesUnderItsButton()
{
    Form1 &editor = openEditor();
    QWidget *clientArea = editor.centralWidget();
    // childAt returns the topmost visible child at a point, so the button must be stacked above
    // the asd label at the label's centre.
    QCOMPARE(clientArea->childAt(editor.asd->geometry().center()), &editor.chkButton2->Item(2));
}

QTEST_MAIN(TestOptionButtons)
#include "tst_optionbuttons.moc"
