// Saves what the X server shows of one window, or of the whole screen, as a PNG: the
// end-to-end test's eyes, without a dependency beyond Qt. It grabs until two grabs in a
// row agree, so that no repaint is still on its way, and fails if the window never holds
// still or goes away first.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

constexpr int StillDeadlineMs = 3000;
constexpr int GrabIntervalMs = 30;

QImage grab(WId window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window).toImage();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: screengrab OUTPUT.png [X-WINDOW-ID]\n");
        return 2;
    }
    const WId window = argc == 3 ? QByteArray(argv[2]).toULongLong(nullptr, 0) : 0;

    QElapsedTimer clock;
    clock.start();
    QImage previous = grab(window);
    while (clock.elapsed() < StillDeadlineMs) {
        QThread::msleep(GrabIntervalMs);
        const QImage shot = grab(window);
        if (shot.isNull() || previous.isNull())
            break;
        if (shot == previous)
            return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        previous = shot;
    }
    std::fprintf(stderr, "screengrab: the window did not hold still, or went away\n");
    return 1;
}
