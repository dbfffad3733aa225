/*
 * Updates a flag mask after a button toggle: adds powerOfTwo(Index) when Value is 1, subtracts it
 * otherwise.
 */
#include "editor/flagmask.h"

#include "runtime/numbers.h"

namespace FlagMask {

qint32 afterToggle(qint32 mask, short Index, short Value)
{
    using runtime::powerOfTwo;
    using runtime::toInt32;

    if (Value == 1)
        return toInt32(powerOfTwo(Index) + mask);
    return toInt32(static_cast<double>(mask) - powerOfTwo(Index));
}

} // namespace FlagMask
