#pragma once

#include <span>

// One option button of the editor: its Index, which is also the number of the bit it
// stands for in its array's flag mask, and its stored place in twips. Captions and
// tooltips are untranslated source texts.
struct OptionButton
{
    short index;
    const char *caption;
    const char *toolTip; // nullptr: none
    int left;
    int top;
};

namespace OptionButtons {

// Stored size of every option button, in twips.
inline constexpr int Width = 2295;
inline constexpr int Height = 495;

// The dmflags options, chkButton 0 to 18, in tab order.
[[nodiscard]] std::span<const OptionButton> dmflags();

// The zvflags options, chkButton2 0, 2 to 8, 10, 12 and 13, in tab order.
[[nodiscard]] std::span<const OptionButton> zvflags();

} // namespace OptionButtons
