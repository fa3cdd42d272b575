/*
 * Returns the source root path that the build compiles into this file.
 */
#include "tests/support/SourceDir.h"

namespace testing_support {

char const* sourceDir()
{
    return MIRELLE_SOURCE_ROOT;
}

} // namespace testing_support
