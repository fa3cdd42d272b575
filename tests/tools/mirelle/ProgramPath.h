#pragma once

namespace mirelle_testing {

// The path of the program the build made. Compiled into its own small file, so that no other
// compile line of these tests names the build's folder and a compiler cache serves a clone in
// another one.
char const* programPath();

} // namespace mirelle_testing
