/*
 * Hands out the two folder paths compiled in through build-time macros.
 */
#include "tools/standin/CheckoutPaths.h"

namespace standin {

char const* checkoutDataDir()
{
    return MIRELLE_STANDIN_DATA_DIR;
}

char const* checkoutResourcesDir()
{
    return MIRELLE_RESOURCES_DIR;
}

} // namespace standin
