/*
 * Returns the built program's path as the MIRELLE_PROGRAM macro gives it.
 */
#include "tests/tools/mirelle/ProgramPath.h"

namespace mirelle_testing {

char const* programPath()
{
    return MIRELLE_PROGRAM;
}

} // namespace mirelle_testing
