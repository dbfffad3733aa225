#pragma once

#include <QString>
#include <QtGlobal>

namespace runtime {

// 2.0 raised to a whole power, in double precision; exact for every exponent a bit
// number can take.
[[nodiscard]] double powerOfTwo(short exponent);

// The nearest signed 32-bit integer; halfway values go to the even neighbour. Raises an
// Overflow error outside the 32-bit range instead of wrapping.
[[nodiscard]] qint32 toInt32(double value);

// The digits, after a minus sign if negative; nothing else.
[[nodiscard]] QString decimalText(qint32 value);

} // namespace runtime
