#pragma once

#include <QRect>

namespace runtime {

// Every place and size the windows work with is in twips, at a fixed 15 twips a pixel.
inline constexpr float TwipsPerPixel = 15.0f;

[[nodiscard]] float pixelsToTwips(int pixels);

// Half and negative twips are accepted: a centred window may land on a half pixel or
// overhang the screen's left or top edge.
[[nodiscard]] int twipsToPixels(float twips);

// A control's stored place and size, from twips to pixels.
[[nodiscard]] QRect twipsToPixels(int left, int top, int width, int height);

} // namespace runtime
