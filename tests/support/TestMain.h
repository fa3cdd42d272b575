#pragma once

#include <functional>

namespace testing_support {

// The main of every test program: initialises GoogleTest, runs `install` (the class
// registrations of the layers the program tests) and then every test.
int runTests(int argc, char** argv, std::function<void()> const& install);

// The class registrations of the platform's libraries.
void registerPlatformClasses();

} // namespace testing_support
