#include "runtime/windowruntime.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <utility>

namespace runtime {

namespace {

QList<QPointer<QWidget>> &loadedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void releaseLoadedWindows()
{
    const QList<QPointer<QWidget>> windows = std::exchange(loadedWindows(), {});
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
}

} // namespace

void WindowRuntime::prepare()
{
    QApplication::setQuitOnLastWindowClosed(false);
    std::signal(SIGXFSZ, SIG_IGN);
}

int WindowRuntime::exec()
{
    if (EventDispatch::endingOnError()) {
        releaseLoadedWindows();
        return EXIT_FAILURE;
    }
    const int status = anyWindowLoaded() ? QApplication::exec() : EXIT_SUCCESS;
    // Windows unloaded by the last handler are still waiting for their deferred delete,
    // and after an untrapped error some are still loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    releaseLoadedWindows();
    return status;
}

void WindowRuntime::windowLoaded(QWidget *window)
{
    if (!isLoaded(window))
        loadedWindows().append(window);
}

void WindowRuntime::unload(QWidget *window)
{
    loadedWindows().removeAll(window);
    window->hide();
    for (QTimer *timer : window->findChildren<QTimer *>())
        timer->stop();
    window->deleteLater();
    // Outside an event loop there is nothing to end, and Qt would keep the request and
    // make the next event loop, a dialog's say, return at once.
    if (!anyWindowLoaded() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(EXIT_SUCCESS);
}

bool WindowRuntime::isLoaded(const QWidget *window)
{
    return std::any_of(loadedWindows().cbegin(), loadedWindows().cend(),
                       [window](const QPointer<QWidget> &loaded) { return loaded == window; });
}

bool WindowRuntime::anyWindowLoaded()
{
    loadedWindows().removeAll(nullptr);
    return !loadedWindows().isEmpty();
}

} // namespace runtime
