/*
 * Tests the box that reports a failed save of the server configuration file. Each case builds the
 * box from a RuntimeError and checks four things: the text is a headline, a blank line and then
 * the error's description; the headline depends on the error number; the icon is Warning and the
 * only button is Ok. It also checks that the box stays inside the smallest screen and names the
 * path once, even for very long paths or paths holding markup.
 */
#include "editor/savefailurereport.h"
#include "runtime/runtimeerror.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

using runtime::RuntimeError;

namespace {

// initTestCase fails unless the primary screen is exactly this size, so the containment check
// below never measures against other bounds.
const QRect SmallestScreen(0, 0, 1024, 768);

// A path of the given length, of folders with long names and no blank or hyphen, where a
// line could break.
QString pathOfLength(int length)
{
    // For a length of 200, the loop goes from 9 characters to 66, 123, 180 and then 237, which is
    // past 200. The path is then cut to 189 characters and the 11-character name is added, giving
    // exactly 200.
    const QString name = QStringLiteral("/server.cfg");
    QString path = QStringLiteral("/srv/game");
    for (int folder = 0; path.size() < length; ++folder)
        path += QStringLiteral("/mods%1_").arg(folder) + QString(50, u'm');
    path.truncate(length - name.size());
    return path + name;
}

QString shownText(const QMessageBox &box)
{
    // The comparisons ignore zero-width spaces, which may sit in the text as break points without
    // changing what is read.
    return box.text().remove(QChar(0x200B));
}

} // namespace

// The report box, shown on a 1024 x 768 screen.
class TestSaveFailureReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitsTheScreenAndNamesThePathOnce_data();
    void fitsTheScreenAndNamesThePathOnce();
    void saysWhatBecameOfTheFile_data();
    void saysWhatBecameOfTheFile();
};

void TestSaveFailureReport::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), SmallestScreen);
}

void TestSaveFailureReport::fitsTheScreenAndNamesThePathOnce_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("short path") << QStringLiteral("/home/ann/server.cfg");
    QTest::newRow("200 characters") << pathOfLength(200);
    QTest::newRow("1000 characters") << pathOfLength(1000);
    // A 255-character name in one component, so wrapping finds no separator to break at.
    QTest::newRow("longest file name, no separator")
            << QStringLiteral("/srv/") + QString(251, u'n') + QStringLiteral(".cfg");
    // The text is compared literally, so the tags and entity must show as written, not be
    // rendered.
    QTest::newRow("markup in the name") << QStringLiteral("/srv/<b>server</b>&amp;.cfg");
}

void TestSaveFailureReport::fitsTheScreenAndNamesThePathOnce()
{
    QFETCH(QString, path);
    const QString description
            = path + QStringLiteral(" could not be written and was left as it was: File too large");
    SaveFailureReport box(RuntimeError(RuntimeError::PathFileAccess, description));
    box.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&box), "the report box never showed");

    // The frame geometry includes the window decoration, so the whole window must fit, not only
    // its contents.
    QVERIFY2(SmallestScreen.contains(box.frameGeometry()),
             qPrintable(QStringLiteral("the box lies at %1,%2 %3x%4")
                                .arg(box.frameGeometry().x())
                                .arg(box.frameGeometry().y())
                                .arg(box.frameGeometry().width())
                                .arg(box.frameGeometry().height())));
    QCOMPARE(shownText(box).count(path), 1);
    QCOMPARE(shownText(box),
             QStringLiteral("The server configuration file was not saved.\n\n") + description);

    // Every line of the text shows: the label is as tall as its wrapped text needs.
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    // A label shorter than heightForWidth would clip the last wrapped lines.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("the text needs %1 pixels and has %2")
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->height())));
}

void TestSaveFailureReport::saysWhatBecameOfTheFile_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("headline");
    QTest::newRow("left as it was")
            << int(RuntimeError::PathFileAccess)
            << QStringLiteral("The server configuration file was not saved.");
    QTest::newRow("may now be incomplete")
            << int(RuntimeError::FileLeftIncomplete)
            << QStringLiteral("The server configuration file may now be incomplete.");
}

void TestSaveFailureReport::saysWhatBecameOfTheFile()
{
    QFETCH(int, number);
    QFETCH(QString, headline);
    const QString description = QStringLiteral("/srv/server.cfg: the reason");

    // The data column holds an int, so it is cast back to the enum here. The text is checked
    // without showing the box.
    SaveFailureReport box(RuntimeError(RuntimeError::Number(number), description));

    QCOMPARE(shownText(box), headline + QStringLiteral("\n\n") + description);
    QCOMPARE(box.icon(), QMessageBox::Warning);
    QCOMPARE(box.standardButtons(), QMessageBox::Ok);
}

QTEST_MAIN(TestSaveFailureReport)
#include "tst_savefailurereport.moc"
