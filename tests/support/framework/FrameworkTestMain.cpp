#include "tests/support/TestFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/framework/FrameworkTestSupport.h"

// The main of the framework's test programs: they link nothing of the app.
int main(int argc, char** argv)
{
    return testing_support::runTests(argc, argv, [] {
        testing_support::registerFrameworkClasses();
        testing_support::MirelleTest::addResetHook(testing_support::resetFramework);
    });
}
