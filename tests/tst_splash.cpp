#include "editorfixture.h"

#include "editor/form1.h"
#include "runtime/buttonarray.h"
#include "runtime/togglebutton.h"
#include "splash/form2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Watches both windows from outside, as the window system sees them: each show, hide and
// destruction, in order, and when the splash's timer ticks.
class WindowLog : public QObject
{
public:
    QStringList entries;
    QPoint editorPositionAtFirstShow;
    bool bothVisibleAtOnce = false;
    qint64 splashCreatedAt = -1;
    qint64 splashShownAt = -1;
    qint64 splashTimerTickedAt = -1;

    WindowLog()
    {
        m_clock.start();
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && isSplashTimer(watched)) {
            if (splashTimerTickedAt < 0)
                splashTimerTickedAt = m_clock.elapsed();
            return false;
        }
        const QString name = windowName(watched);
        if (name.isEmpty())
            return false;
        if (name == QLatin1String("Form2") && splashCreatedAt < 0)
            splashCreatedAt = m_clock.elapsed();
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        if (!watched->property("logged").toBool()) {
            watched->setProperty("logged", true);
            connect(watched, &QObject::destroyed, this,
                    [this, name] { entries << name + QStringLiteral(" destroyed"); });
        }
        if (event->type() == QEvent::Show) {
            entries << name + QStringLiteral(" shown");
            if (name == QLatin1String("Form2") && splashShownAt < 0)
                splashShownAt = m_clock.elapsed();
            if (name == QLatin1String("Form1") && editorPositionAtFirstShow.isNull())
                editorPositionAtFirstShow = static_cast<QWidget *>(watched)->pos();
            const QWidgetList windows = QApplication::topLevelWidgets();
            const auto visibleForms
                    = std::count_if(windows.cbegin(), windows.cend(), [](QWidget *w) {
                          return !windowName(w).isEmpty() && w->isVisible();
                      });
            bothVisibleAtOnce |= visibleForms > 1;
        } else {
            entries << name + QStringLiteral(" hidden");
        }
        return false;
    }

private:
    static QString windowName(QObject *object)
    {
        if (qobject_cast<Form1 *>(object))
            return QStringLiteral("Form1");
        if (qobject_cast<Form2 *>(object))
            return QStringLiteral("Form2");
        return {};
    }

    static bool isSplashTimer(QObject *object)
    {
        return qobject_cast<QTimer *>(object) && qobject_cast<Form2 *>(object->parent());
    }

    QElapsedTimer m_clock;
};

// Runs the whole program as main does, with a deadline in case it never ends.
int runProgram()
{
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &deadline, [] { QCoreApplication::exit(-1); });
    deadline.start(20000);
    return runtime::WindowRuntime::run<Form2>();
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splashIsBorderlessCentredAndStill();
    void logoIsShownWhole();
    void handOverFollowsItsFiveSteps();
    void unloadingTheSplashEarlyEndsTheProgram();
};

void TestSplash::initTestCase()
{
    // The places below are for Qt's headless screen and the font the tests pin.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

void TestSplash::splashIsBorderlessCentredAndStill()
{
    Form2 &splash = Form2::defaultInstance();
    splash.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));

    QCOMPARE(splash.windowType(), Qt::SplashScreen);
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.geometry(), QRect(136, 278, 528, 244));
    QCOMPARE(splash.cursor().shape(), Qt::BusyCursor);

    QCOMPARE(splash.Label1->text(), QStringLiteral("Server Config Composer Vers 1.1"));
    QCOMPARE(splash.Image1->geometry(), QRect(67, 32, 396, 114));
    QCOMPARE(splash.Image1->pixmap().size(), QSize(396, 114));
    for (QLabel *label :
         {splash.Label1, splash.Label2, splash.Label3, splash.Label4, splash.Label5}) {
        // Centred on x = 3975 twips, 265 pixels, to within a pixel's rounding.
        const qreal centre = label->geometry().left() + label->width() / 2.0;
        QVERIFY2(qAbs(centre - 265) <= 1, qPrintable(label->text()));
        QVERIFY2(label->geometry().right() < 528, qPrintable(label->text()));
    }

    // Clicks and keys do nothing: no handler closes, moves or hands over early.
    QTest::mouseClick(&splash, Qt::LeftButton);
    QTest::mouseClick(splash.Label3, Qt::LeftButton);
    QTest::keyClick(&splash, Qt::Key_Escape);
    QTest::keyClick(&splash, Qt::Key_Return);
    QVERIFY(splash.isVisible());
    QVERIFY(Form1::defaultInstanceIsEmpty());

    splash.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Form2::defaultInstanceIsEmpty());
}

// The title's fallback face is taller than the face the splash was drawn with; it must not
// cover the logo it overlaps.
void TestSplash::logoIsShownWhole()
{
    Form2 &splash = Form2::defaultInstance();
    splash.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const QImage shown = splash.grab().toImage();
    splash.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QImage logo = QImage(QStringLiteral(":/logo.gif")).convertToFormat(QImage::Format_ARGB32);
    const QPoint logoAt(67, 32);
    int opaque = 0;
    int changed = 0;
    QPoint firstChanged;
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            const QRgb drawn = logo.pixel(x, y);
            if (qAlpha(drawn) != 255)
                continue;
            ++opaque;
            const QRgb seen = shown.pixel(logoAt + QPoint(x, y));
            if (qRgb(qRed(seen), qGreen(seen), qBlue(seen)) != drawn && changed++ == 0)
                firstChanged = QPoint(x, y);
        }
    }
    QCOMPARE(opaque, 13000); // all of the logo outside its transparent colour
    QVERIFY2(changed == 0,
             qPrintable(QStringLiteral("%1 logo pixels changed, the first at %2,%3")
                                .arg(changed)
                                .arg(firstChanged.x())
                                .arg(firstChanged.y())));
}

void TestSplash::handOverFollowsItsFiveSteps()
{
    WindowLog log;
    bool focusOnFirstButton = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (Form1::defaultInstanceIsEmpty() || !Form2::defaultInstanceIsEmpty())
            return;
        // The splash, and its timer with it, is gone: no second tick can come. Once the
        // editor is active the user looks where the focus is, and closes it.
        Form1 &editor = Form1::defaultInstance();
        if (QApplication::activeWindow() != &editor)
            return;
        focusOnFirstButton = QApplication::focusWidget() == &editor.chkButton->Item(0);
        editor.close();
    });
    watch.start();

    QVERIFY2(runProgram() == 0, "the program did not end on its own within 20 s");

    // The two seconds count from the load; the window shows right after it. Qt's coarse
    // timers may fire up to 5 % early, and the clock reads whole milliseconds.
    QVERIFY2(log.splashTimerTickedAt - log.splashCreatedAt >= 1899,
             qPrintable(QStringLiteral("created at %1 ms, ticked at %2 ms")
                                .arg(log.splashCreatedAt)
                                .arg(log.splashTimerTickedAt)));
    QVERIFY2(log.splashTimerTickedAt - log.splashShownAt <= 3000,
             qPrintable(QStringLiteral("shown at %1 ms, ticked at %2 ms")
                                .arg(log.splashShownAt)
                                .arg(log.splashTimerTickedAt)));
    QCOMPARE(log.entries,
             (QStringList{"Form2 shown", "Form2 hidden", "Form1 shown", "Form2 destroyed",
                          "Form1 hidden", "Form1 destroyed"}));
    QVERIFY(!log.bothVisibleAtOnce);
    QVERIFY(focusOnFirstButton);

    // Centred before it was ever seen.
    QCOMPARE(log.editorPositionAtFirstShow, QPoint(27, 188));
    QVERIFY(Form1::defaultInstanceIsEmpty());
    QVERIFY(Form2::defaultInstanceIsEmpty());
}

void TestSplash::unloadingTheSplashEarlyEndsTheProgram()
{
    WindowLog log;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (log.splashShownAt >= 0 && !Form2::defaultInstanceIsEmpty())
            Form2::defaultInstance().Unload();
    });
    watch.start();

    QVERIFY2(runProgram() == 0, "the program did not end on its own within 20 s");

    QCOMPARE(log.splashTimerTickedAt, -1);
    QCOMPARE(log.entries, (QStringList{"Form2 shown", "Form2 hidden", "Form2 destroyed"}));
    QVERIFY(Form1::defaultInstanceIsEmpty());
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
