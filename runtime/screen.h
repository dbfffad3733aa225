#pragma once

#include <QPoint>

namespace runtime {

// The whole primary screen, in twips: what a window centres itself on.
class Screen
{
public:
    [[nodiscard]] static float Width();
    [[nodiscard]] static float Height();

    // Where the primary screen starts on the desktop, in pixels: what a window's Left and
    // Top count from. It need not be 0,0 where another monitor lies left of it or above it.
    [[nodiscard]] static QPoint origin();
};

} // namespace runtime
