#pragma once

namespace testing_support {

// Resets the framework's singletons (run around every test of the framework and the app).
void resetFramework();
// Registers the platform's and the framework's classes.
void registerFrameworkClasses();

} // namespace testing_support
