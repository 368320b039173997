/*
 * Hands out one shared clock, created at the first call.
 */
#include "core/Clock.h"

namespace qv {

Clock& Clock::system()
{
    static Clock clock;
    return clock;
}

} // namespace qv
