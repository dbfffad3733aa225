#pragma once

#include <QtGlobal>

namespace FlagMask {

// A flag mask after the user toggled element Index of its button array: the element's
// bit value added when its Value is now 1, subtracted otherwise.
[[nodiscard]] qint32 afterToggle(qint32 mask, short Index, short Value);

} // namespace FlagMask
