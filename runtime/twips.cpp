#include "runtime/twips.h"

#include <cmath>

namespace runtime {

float pixelsToTwips(int pixels)
{
    return static_cast<float>(pixels) * TwipsPerPixel;
}

int twipsToPixels(float twips)
{
    // A half pixel goes away from zero, so a window wider than the screen overhangs both
    // sides by amounts that differ by one pixel at most.
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

QRect twipsToPixels(int left, int top, int width, int height)
{
    const auto pixels = [](int twips) {
        return twipsToPixels(static_cast<float>(twips));
    };
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

} // namespace runtime
