/*
 * Date::now reads whichever clock is installed, real or manual.
 */
#include "platform/base/Date.h"

#include "platform/base/Clock.h"

namespace base {

Date Date::now()
{
    return { Clock::nowSeconds() };
}

} // namespace base
