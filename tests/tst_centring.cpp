#include "childtest.h"
#include "editorfixture.h"

#include "editor/form1.h"
#include "splash/form2.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Qt's headless platform takes its screens from a file; the first is the primary one.
QString writeScreenLayout(const QTemporaryDir &dir, const QList<QRect> &screens)
{
    QJsonArray list;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect &screen = screens[i];
        list.append(QJsonObject{{"name", QStringLiteral("screen%1").arg(i)},
                                {"x", screen.x()},
                                {"y", screen.y()},
                                {"width", screen.width()},
                                {"height", screen.height()},
                                {"logicalDpi", 96}});
    }
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject{{"screens", list}}).toJson()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The outer window's top left corner, and the size it had when it centred itself: the
// frame is not known before the first show.
QString geometryText(const QWidget &window)
{
    return QStringLiteral("%1,%2 %3x%4")
            .arg(window.frameGeometry().x())
            .arg(window.frameGeometry().y())
            .arg(window.width())
            .arg(window.height());
}

} // namespace

// Where the splash and the editor open on screens of several sizes. The screens are set
// when the platform starts, so each layout runs in a child process of its own.
class TestCentring : public QObject
{
    Q_OBJECT

private slots:
    void windowsOpenCentred_data();
    void windowsOpenCentred();
    void openOnTheseScreens();
};

void TestCentring::windowsOpenCentred_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("splash");
    QTest::addColumn<QRect>("editor");

    // The editor's outer window is its 747 x 405 client area and its menu bar, in the
    // font that the tests pin; halves of a pixel go away from zero.
    QTest::newRow("1024 x 768") << QList<QRect>{{0, 0, 1024, 768}} << QRect(248, 262, 528, 244)
                                << QRect(139, 172, 747, 424);
    QTest::newRow("800 x 600") << QList<QRect>{{0, 0, 800, 600}} << QRect(136, 178, 528, 244)
                               << QRect(27, 88, 747, 424);
    QTest::newRow("640 x 480: the editor overhangs")
            << QList<QRect>{{0, 0, 640, 480}} << QRect(56, 118, 528, 244)
            << QRect(-54, 28, 747, 424);
    QTest::newRow("1365 x 767: half pixels")
            << QList<QRect>{{0, 0, 1365, 767}} << QRect(419, 262, 528, 244)
            << QRect(309, 172, 747, 424);
    // With several monitors the primary one need not start at 0,0.
    QTest::newRow("primary at 0,0, another left of it")
            << QList<QRect>{{0, 0, 1024, 768}, {-1280, 0, 1280, 1024}} << QRect(248, 262, 528, 244)
            << QRect(139, 172, 747, 424);
    QTest::newRow("primary at 1024,0, right of another")
            << QList<QRect>{{1024, 0, 1280, 1024}, {0, 0, 1024, 768}} << QRect(1400, 390, 528, 244)
            << QRect(1291, 300, 747, 424);
    QTest::newRow("primary at 1920,216, right of and lower than another")
            << QList<QRect>{{1920, 216, 800, 600}, {0, 0, 1920, 1080}} << QRect(2056, 394, 528, 244)
            << QRect(1947, 304, 747, 424);
}

void TestCentring::windowsOpenCentred()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, splash);
    QFETCH(QRect, editor);

    QTemporaryDir dir;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + writeScreenLayout(dir, screens));
    const ChildTest child = runChildTest(QStringLiteral("openOnTheseScreens"), environment);
    QVERIFY2(child.passed, qPrintable(child.output));
    const QString &output = child.output;

    const QRegularExpression shown(
            QStringLiteral("(splash|editor) at (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    QMap<QString, QRect> where;
    for (auto match = shown.globalMatch(output); match.hasNext();) {
        const auto found = match.next();
        where.insert(found.captured(1),
                     QRect(found.captured(2).toInt(), found.captured(3).toInt(),
                           found.captured(4).toInt(), found.captured(5).toInt()));
    }
    QVERIFY2(where.size() == 2, qPrintable(output));
    QCOMPARE(where.value(QStringLiteral("splash")), splash);
    QCOMPARE(where.value(QStringLiteral("editor")), editor);
}

void TestCentring::openOnTheseScreens()
{
    if (!isChildTest())
        QSKIP("runs in the child processes of windowsOpenCentred");
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    // Where each window stands when it first shows; a move afterwards does not count.
    Form2 &splash = Form2::defaultInstance();
    splash.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    qInfo("splash at %s", qPrintable(geometryText(splash)));
    splash.Unload();

    Form1 &editor = openEditor();
    qInfo("editor at %s", qPrintable(geometryText(editor)));
    closeEditor();
}

QTEST_MAIN(TestCentring)
#include "tst_centring.moc"
