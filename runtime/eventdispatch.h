#pragma once

#include <QObject>

#include <exception>
#include <functional>

namespace runtime {

// The boundary between Qt's event loop and the program's event handlers. An error that a
// handler does not trap stops here: it must never unwind through Qt. It is reported on
// stderr and in a message box, and the program then ends with a non-zero status; from
// the moment of the report on, no handler runs again.
class EventDispatch
{
public:
    // Runs one handler to its end behind the boundary. Returns false if it raised an
    // error, or if the program is already ending because of one.
    static bool run(const std::function<void()> &handler) noexcept;

    [[nodiscard]] static bool endingOnError();

private:
    static void reportUntrapped(const QString &description) noexcept;
};

// Connects a signal to a window's event handler so that the handler runs behind the
// boundary. The handler takes the leading arguments of the signal that it names, which
// for a button array is the element's Index.
template <typename Sender, typename Signal, typename Receiver, typename... Args>
QMetaObject::Connection onEvent(Sender *sender, Signal signal, Receiver *receiver,
                                void (Receiver::*handler)(Args...))
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        EventDispatch::run([&] { (receiver->*handler)(args...); });
    });
}

} // namespace runtime
