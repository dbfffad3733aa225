// Starts Qt programs over and over on the current X display and tells, for each, how long
// its first window took to reach the screen and how much memory it had needed by the time
// its main window had painted.
//
//     startup-bench [--runs N] NAME:PROGRAM[:TITLE]...
//
// TITLE is how the main window's title starts; without it the first window is the main
// one. The programs take turns, one run each per round, so that whatever else the machine
// does meanwhile weighs on all of them alike. Prints, per program, a line
// "NAME <median start-up in ms> <median peak resident memory in KiB>".
//
// Windows are seen as the root window's children: the display must have no window manager
// that reparents them, as a bare Xvfb has none.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The program's main window comes after a two-second splash; a slow machine may need
// several times that.
constexpr auto ShowTimeout = 20s;
// A window is mapped before its first paint, and painting is part of showing it.
constexpr auto PaintTime = 300ms;
constexpr auto ExitGrace = 2s;

struct Target
{
    std::string name;
    std::string program;
    std::string mainTitle;
};

struct Sample
{
    double startupMs;
    double peakKiB;
};

struct Map
{
    xcb_window_t window;
    Clock::time_point seen;
};

// The program being measured, if any: a driver stopped from outside runs no destructor,
// and must not leave it behind.
volatile std::sig_atomic_t runningProgram = 0;

extern "C" void stopRunningProgram(int signal)
{
    if (runningProgram > 0) {
        kill(runningProgram, SIGKILL);
        waitpid(runningProgram, nullptr, 0);
    }
    _exit(128 + signal);
}

void stopRunningProgramOnSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = stopRunningProgram;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// Whether the process has ended, leaving it to be reaped by its owner.
bool hasExited(pid_t process)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0
            && info.si_pid == process;
}

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// One connection to the display, listening for every window mapped on its root.
class Display
{
public:
    Display() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            throw std::runtime_error("cannot connect to the X display (is DISPLAY set?)");
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        m_wmPid = internAtom("_NET_WM_PID");
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    // A previous run's late events must not be taken for this run's.
    void discardPendingEvents()
    {
        roundTrip();
        while (Event(xcb_poll_for_event(m_connection), &std::free)) { }
    }

    // The next window of the process mapped on the root; none if the process ends first
    // or the deadline passes.
    std::optional<Map> nextMap(pid_t process, Clock::time_point deadline)
    {
        for (;;) {
            while (Event event{xcb_poll_for_event(m_connection), &std::free}) {
                // Stamped before any round trip, which would only add the driver's own
                // delay to the program's.
                const Clock::time_point seen = Clock::now();
                if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                    continue;
                const auto *notify = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
                if (windowPid(notify->window) == process)
                    return Map{notify->window, seen};
            }
            if (xcb_connection_has_error(m_connection))
                throw std::runtime_error("lost the connection to the X display");
            if (Clock::now() >= deadline || hasExited(process))
                return std::nullopt;
            waitForInput(deadline);
        }
    }

    std::string windowTitle(xcb_window_t window) { return property(window, XCB_ATOM_WM_NAME); }

private:
    xcb_atom_t internAtom(std::string_view name)
    {
        const auto cookie
                = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(name.size()), name.data());
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::string property(xcb_window_t window, xcb_atom_t name)
    {
        const auto cookie = xcb_get_property(m_connection, 0, window, name,
                                             XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
                xcb_get_property_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply)
            return {};
        const auto *value = static_cast<const char *>(xcb_get_property_value(reply.get()));
        return {value, static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
    }

    // Tells the measured program's windows from any other client's on a shared display.
    pid_t windowPid(xcb_window_t window)
    {
        const std::string value = property(window, m_wmPid);
        uint32_t pid = 0;
        if (value.size() != sizeof pid)
            return 0;
        std::memcpy(&pid, value.data(), sizeof pid);
        return static_cast<pid_t>(pid);
    }

    // Wakes now and then even with the display quiet, to notice a program that died.
    void waitForInput(Clock::time_point deadline)
    {
        const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd input{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        poll(&input, 1, static_cast<int>(std::clamp<decltype(left.count())>(left.count(), 0, 100)));
    }

    // Once answered, every event the server sent before has arrived.
    void roundTrip()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection),
                                            nullptr));
    }

    xcb_connection_t *m_connection;
    xcb_atom_t m_wmPid = XCB_ATOM_NONE;
};

// A started program, ended and reaped however its run ends.
class Child
{
public:
    explicit Child(const std::string &program) : m_pid(fork())
    {
        if (m_pid < 0)
            throw std::runtime_error("cannot fork");
        if (m_pid == 0) {
            execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
            std::perror(program.c_str());
            _exit(127);
        }
        runningProgram = m_pid;
    }
    ~Child()
    {
        kill(m_pid, SIGTERM);
        const Clock::time_point deadline = Clock::now() + ExitGrace;
        while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        runningProgram = 0;
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }

private:
    pid_t m_pid;
};

// The most memory the process has had resident at once, from its start until now.
double peakResidentKiB(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string key; status >> key;) {
        double kib = 0;
        if (key == "VmHWM:" && status >> kib)
            return kib;
        status.ignore(4096, '\n');
    }
    throw std::runtime_error("no VmHWM for process " + std::to_string(process));
}

Sample measure(Display &display, const Target &target)
{
    display.discardPendingEvents();
    const Clock::time_point start = Clock::now();
    const Child child(target.program);
    const Clock::time_point deadline = start + ShowTimeout;

    const std::optional<Map> first = display.nextMap(child.pid(), deadline);
    if (!first)
        throw std::runtime_error(target.name + ": no window shown");
    std::optional<Map> main = first;
    while (main && !display.windowTitle(main->window).starts_with(target.mainTitle))
        main = display.nextMap(child.pid(), deadline);
    if (!main)
        throw std::runtime_error(target.name + ": no window titled \"" + target.mainTitle
                                 + "...\" shown");

    std::this_thread::sleep_for(PaintTime);
    const std::chrono::duration<double, std::milli> startup = first->seen - start;
    return {startup.count(), peakResidentKiB(child.pid())};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Target parseTarget(std::string_view text)
{
    const std::size_t nameEnd = text.find(':');
    if (nameEnd == std::string_view::npos || nameEnd == 0)
        throw std::invalid_argument("expected NAME:PROGRAM[:TITLE], got \"" + std::string(text)
                                    + '"');
    const std::string_view rest = text.substr(nameEnd + 1);
    const std::size_t programEnd = rest.find(':');
    return {std::string(text.substr(0, nameEnd)), std::string(rest.substr(0, programEnd)),
            programEnd == std::string_view::npos ? std::string()
                                                 : std::string(rest.substr(programEnd + 1))};
}

std::vector<std::vector<Sample>> collectSamples(int runs, const std::vector<Target> &targets)
{
    Display display;

    // The first start of each reads its libraries, fonts and pictures from disk; every
    // later one finds them cached. Only the later ones are compared.
    for (const Target &target : targets)
        measure(display, target);

    std::vector<std::vector<Sample>> samples(targets.size());
    for (int round = 1; round <= runs; ++round) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const Sample sample = measure(display, targets[i]);
            std::fprintf(stderr, "run %d  %-10s %8.1f ms %10.0f KiB\n", round,
                         targets[i].name.c_str(), sample.startupMs, sample.peakKiB);
            samples[i].push_back(sample);
        }
    }
    return samples;
}

void printMedians(const std::vector<Target> &targets,
                  const std::vector<std::vector<Sample>> &samples)
{
    for (std::size_t i = 0; i < targets.size(); ++i) {
        std::vector<double> startups;
        std::vector<double> peaks;
        for (const Sample &sample : samples[i]) {
            startups.push_back(sample.startupMs);
            peaks.push_back(sample.peakKiB);
        }
        std::printf("%s %.1f %.0f\n", targets[i].name.c_str(), median(startups), median(peaks));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The programs inherit it: the measure is what the X display sees, whatever platform
    // the caller's environment would pick.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    stopRunningProgramOnSignals();

    try {
        int runs = 7;
        std::vector<Target> targets;
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "--runs" && i + 1 < argc)
                runs = std::stoi(argv[++i]);
            else
                targets.push_back(parseTarget(arg));
        }
        if (targets.empty() || runs < 1)
            throw std::invalid_argument("usage: startup-bench [--runs N] NAME:PROGRAM[:TITLE]...");
        printMedians(targets, collectSamples(runs, targets));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "startup-bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
