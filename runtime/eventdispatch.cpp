#include "runtime/eventdispatch.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace runtime {

namespace {

bool ending = false;

} // namespace

bool EventDispatch::run(const std::function<void()> &handler) noexcept
{
    // While the report is open its message box runs an event loop, and a timer of the
    // failed window would otherwise call its handler again behind the report.
    if (ending)
        return false;
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        reportUntrapped(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportUntrapped(QStringLiteral("Unknown error"));
    }
    return false;
}

bool EventDispatch::endingOnError()
{
    return ending;
}

void EventDispatch::reportUntrapped(const QString &description) noexcept
{
    ending = true;
    try {
        const QString text = QApplication::translate("EventDispatch",
                                                     "The program has met an error it cannot "
                                                     "recover from and will close:\n\n%1")
                                     .arg(description);
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::fflush(stderr);
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
    } catch (...) {
        // Nothing more can be told; the program still ends with its error status.
    }
    QCoreApplication::exit(EXIT_FAILURE);
}

} // namespace runtime
