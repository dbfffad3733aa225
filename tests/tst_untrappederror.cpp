/*
 * Checks what happens when a RuntimeError thrown by a handler wired with onEvent escapes. The
 * failure must raise a modal report that carries the error's description. While the report is
 * open, no timer handler may run. The event loop must then end with EXIT_FAILURE, and
 * EventDispatch must record that it is ending on an error.
 */
#include "runtime/eventdispatch.h"
#include "runtime/runtimeerror.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace runtime;

namespace {

// A stand-in window: one handler that fails, and a timer whose handler counts its ticks.
class FailingWindow : public QObject
{
    Q_OBJECT

public:
    int ticks = 0;

    void Timer1_Timer() { ++ticks; }
    void cmdFail_Click()
    {
        // Thrown from inside the slot, so nothing in the handler catches it.
        throw RuntimeError(RuntimeError::PathFileAccess, QStringLiteral("Path/File access error"));
    }

signals:
    void failClicked();
};

} // namespace

class TestUntrappedError : public QObject
{
    Q_OBJECT

private slots:
    void reportedThenProgramEnds();
};

void TestUntrappedError::reportedThenProgramEnds()
{
    FailingWindow window;
    QTimer timer;
    timer.setInterval(5);
    onEvent(&timer, &QTimer::timeout, &window, &FailingWindow::Timer1_Timer);
    onEvent(&window, &FailingWindow::failClicked, &window, &FailingWindow::cmdFail_Click);
    timer.start();

    QString reportText;
    int ticksWhenReportOpened = -1;
    int ticksWhenReportClosed = -1;
    QTimer watcher;
    watcher.setInterval(10);
    // Polls every 10 ms. The guard records only the first report.
    connect(&watcher, &QTimer::timeout, &window, [&] {
        auto *report = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!report || ticksWhenReportOpened >= 0)
            return;
        ticksWhenReportOpened = window.ticks;
        reportText = report->text();
        // Leave the report open long enough for the timer to fire behind it many times.
        QTimer::singleShot(100, report, [&, report] {
            ticksWhenReportClosed = window.ticks;
            report->accept();
        });
    });
    watcher.start();

    // Fires after several 5 ms ticks, so ticks is above zero before the failure.
    QTimer::singleShot(30, &window, [&window] { emit window.failClicked(); });
    // Returns 99, so a hang fails the EXIT_FAILURE comparison instead of blocking.
    QTimer::singleShot(10000, &window, [] { QCoreApplication::exit(99); });

    QCOMPARE(QApplication::exec(), EXIT_FAILURE);
    QVERIFY(window.ticks > 0);
    QVERIFY2(reportText.contains(QLatin1String("Path/File access error")), qPrintable(reportText));
    // Equal counts mean that no tick reached its handler while the report was open.
    QCOMPARE(ticksWhenReportClosed, ticksWhenReportOpened);
    QVERIFY(EventDispatch::endingOnError());
}

QTEST_MAIN(TestUntrappedError)
#include "tst_untrappederror.moc"
