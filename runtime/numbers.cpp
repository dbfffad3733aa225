#include "runtime/numbers.h"

#include "runtime/runtimeerror.h"

#include <cmath>
#include <limits>

namespace runtime {

double powerOfTwo(short exponent)
{
    return std::ldexp(1.0, exponent);
}

qint32 toInt32(double value)
{
    const double nearest = std::nearbyint(value);
    // NaN fails both comparisons and is refused with the out-of-range values.
    if (!(nearest >= std::numeric_limits<qint32>::min()
          && nearest <= std::numeric_limits<qint32>::max())) {
        throw RuntimeError(RuntimeError::Overflow, QStringLiteral("Overflow"));
    }
    return static_cast<qint32>(nearest);
}

QString decimalText(qint32 value)
{
    return QString::number(value);
}

} // namespace runtime
