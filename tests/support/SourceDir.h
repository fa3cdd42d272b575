#pragma once

// The source tree's root, where resources/ and tests/support/fixtures are read from. Every test
// file sees it (the build includes this header first); the path itself is compiled into one file
// only, so no other compile line names the checkout's folder and a compiler cache serves a clone
// in another one.
namespace testing_support {
char const* sourceDir();
}
#define MIRELLE_SOURCE_DIR ::testing_support::sourceDir()
