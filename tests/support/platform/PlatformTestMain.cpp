#include "tests/support/TestMain.h"

// The main of the platform's test programs: they link nothing above the platform.
int main(int argc, char** argv)
{
    return testing_support::runTests(argc, argv, testing_support::registerPlatformClasses);
}
