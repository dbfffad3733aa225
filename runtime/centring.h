#pragma once

#include "runtime/screen.h"

namespace runtime {

// Where a window's edge goes so that it stands in the middle of the screen: the
// difference first, then halved, unrounded and unclamped, so a window larger than the
// screen overhangs both sides equally.
[[nodiscard]] inline float centredEdge(float screenExtent, float windowExtent)
{
    return (screenExtent - windowExtent) / 2.0f;
}

// Centres a window class's default instance on the screen: left edge first, each size
// read just before the edge that needs it, every step through the default instance.
template <typename FormClass>
void centreOnScreen()
{
    const float width = FormClass::defaultInstance().Width();
    const float screenWidth = Screen::Width();
    FormClass::defaultInstance().setLeft(centredEdge(screenWidth, width));

    const float height = FormClass::defaultInstance().Height();
    const float screenHeight = Screen::Height();
    FormClass::defaultInstance().setTop(centredEdge(screenHeight, height));
}

} // namespace runtime
