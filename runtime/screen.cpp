/*
 * Measures the primary screen through Qt afresh on each call, throwing a NoScreen RuntimeError
 * when there is none; width and height come in twips, the origin in pixels.
 */
#include "runtime/screen.h"

#include "runtime/runtimeerror.h"
#include "runtime/twips.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace runtime {

namespace {

QRect primaryScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw RuntimeError(RuntimeError::NoScreen, QStringLiteral("No screen is attached."));
    return screen->geometry();
}

} // namespace

float Screen::Width()
{
    // At 15 twips a pixel, 1920 pixels give 28800 twips.
    return pixelsToTwips(primaryScreenGeometry().width());
}

float Screen::Height()
{
    return pixelsToTwips(primaryScreenGeometry().height());
}

QPoint Screen::origin()
{
    return primaryScreenGeometry().topLeft();
}

} // namespace runtime
