#include "editorfixture.h"

#include "editor/form1.h"
#include "editor/programtitle.h"
#include "runtime/buttonarray.h"
#include "runtime/togglebutton.h"
#include "splash/form2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// Watches both windows from outside, as the window system sees them: each show, hide and
// destruction, in order.
class WindowLog : public QObject
{
public:
    QStringList entries;
    QPoint editorPositionAtFirstShow;
    QSize editorSizeAtFirstShow;
    bool bothVisibleAtOnce = false;

    WindowLog() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        const QString name = windowName(watched);
        if (name.isEmpty())
            return false;
        if (!watched->property("logged").toBool()) {
            watched->setProperty("logged", true);
            connect(watched, &QObject::destroyed, this,
                    [this, name] { entries << name + QStringLiteral(" destroyed"); });
        }
        if (event->type() == QEvent::Show) {
            entries << name + QStringLiteral(" shown");
            if (name == QLatin1String("Form1") && editorPositionAtFirstShow.isNull()) {
                editorPositionAtFirstShow = static_cast<QWidget *>(watched)->pos();
                editorSizeAtFirstShow = static_cast<QWidget *>(watched)->size();
            }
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
    void splashIsBorderlessCentredAndStill();
    void handOverFollowsItsFiveSteps();
    void unloadingTheSplashEarlyEndsTheProgram();
};

void TestSplash::splashIsBorderlessCentredAndStill()
{
    Form2 &splash = Form2::defaultInstance();
    splash.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));

    QCOMPARE(splash.windowType(), Qt::SplashScreen);
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.size(), QSize(528, 244));
    QCOMPARE(splash.cursor().shape(), Qt::BusyCursor);
    QCOMPARE(splash.pos(), centredOnScreen(QSize(528, 244)));

    QVERIFY(splash.Label1->text().startsWith(ProgramTitle));
    QVERIFY(splash.Label1->text().endsWith(QLatin1String(" Vers 1.1")));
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

void TestSplash::handOverFollowsItsFiveSteps()
{
    WindowLog log;
    QElapsedTimer clock;
    clock.start();
    qint64 handOverAt = -1;
    bool focusOnFirstButton = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (handOverAt < 0 && !Form1::defaultInstanceIsEmpty())
            handOverAt = clock.elapsed();
        if (handOverAt >= 0 && !focusOnFirstButton) {
            Form1 &editor = Form1::defaultInstance();
            focusOnFirstButton = QApplication::activeWindow() == &editor
                    && QApplication::focusWidget() == &editor.chkButton->Item(0);
        }
        // Long after a second tick would have come, the user closes the editor.
        if (handOverAt >= 0 && clock.elapsed() > handOverAt + 2500)
            Form1::defaultInstance().close();
    });
    watch.start();

    QCOMPARE(runProgram(), 0);

    QVERIFY2(handOverAt >= 1900 && handOverAt < 3000, qPrintable(QString::number(handOverAt)));
    QCOMPARE(log.entries,
             (QStringList{"Form2 shown", "Form2 hidden", "Form1 shown", "Form2 destroyed",
                          "Form1 hidden", "Form1 destroyed"}));
    QVERIFY(!log.bothVisibleAtOnce);
    QVERIFY(focusOnFirstButton);

    // Centred before it was ever seen, on the outer size it had at load time.
    QCOMPARE(log.editorPositionAtFirstShow, centredOnScreen(log.editorSizeAtFirstShow));
    QVERIFY(Form1::defaultInstanceIsEmpty());
    QVERIFY(Form2::defaultInstanceIsEmpty());
}

void TestSplash::unloadingTheSplashEarlyEndsTheProgram()
{
    WindowLog log;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(300, qApp, [] { Form2::defaultInstance().Unload(); });

    QCOMPARE(runProgram(), 0);

    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(log.entries, (QStringList{"Form2 shown", "Form2 hidden", "Form2 destroyed"}));
    QVERIFY(Form1::defaultInstanceIsEmpty());
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
