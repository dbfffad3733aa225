#pragma once

#include "runtime/eventdispatch.h"

class QWidget;

namespace runtime {

// Keeps the program's loaded windows and ends the program when none is left. Qt's own
// rule, quit when the last window closes, is switched off: it counts visible windows,
// and a window may be hidden a moment before the next one shows.
class WindowRuntime
{
public:
    // Opens the start-up window as its class's default instance and runs the event loop
    // until no window is loaded. Returns the program's exit status.
    template <typename StartupForm>
    static int run()
    {
        prepare();
        EventDispatch::run([] { StartupForm::defaultInstance().Show(); });
        return exec();
    }

    // Sets the process up as the program runs, before its first window: windows end it,
    // not Qt's rule, and a write past the file-size limit fails with an error that a save
    // reports, instead of killing the program with SIGXFSZ.
    static void prepare();

    static void windowLoaded(QWidget *window);

    // Hides the window and stops its timers at once; the widgets themselves go once the
    // running handler has returned, so a handler that unloads its own window runs on to
    // its end on a valid object. With no window left, the event loop then ends.
    static void unload(QWidget *window);

    [[nodiscard]] static bool isLoaded(const QWidget *window);
    [[nodiscard]] static bool anyWindowLoaded();

private:
    static int exec();
};

} // namespace runtime
