#pragma once

namespace runtime {

// The whole primary screen, in twips: what a window centres itself on.
class Screen
{
public:
    [[nodiscard]] static float Width();
    [[nodiscard]] static float Height();
};

} // namespace runtime
