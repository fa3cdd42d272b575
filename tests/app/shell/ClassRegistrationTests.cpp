#include "platform/base/ClassRegistry.h"
#include "platform/base/Object.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

#include "tests/support/TestFixture.h"

// These run in a program that links the whole app and starts with installApp(), as the app's
// main does: a class the app names must be registered whatever the linker keeps.

namespace {

// The fixture re-runs installApp() before each test, as the app tests all do.
using ClassRegistration = testing_support::MirelleTest;

TEST_F(ClassRegistration, EveryRegisteredClassReachesObjectThroughRegisteredParents)
{
    auto& classes = base::ClassRegistry::shared();
    auto const names = classes.classNames();
    ASSERT_GT(names.size(), 200u);
    for (auto const& name : names) {
        SCOPED_TRACE(name);
        std::string current = name;
        int depth = 0;
        while (current != "Object" && depth++ < 32) {
            auto parent = classes.parentOf(current);
            ASSERT_FALSE(parent.empty()) << current << " has no parent";
            ASSERT_TRUE(classes.isRegistered(parent)) << current << "'s parent " << parent << " isn't registered";
            current = parent;
        }
        EXPECT_EQ(current, "Object");
    }
}

// Every class that gives itself a name (BASE_CLASS) in a header of the platform, the framework
// or the app is registered: a new class left out of its library's register...Classes() fails here.
TEST_F(ClassRegistration, EveryNamedClassOfTheSourcesIsRegistered)
{
    namespace fs = std::filesystem;
    fs::path const root = MIRELLE_SOURCE_DIR;
    std::regex const named(R"(BASE_CLASS\((\w+)\))");
    std::vector<std::string> missing;
    int found = 0;
    for (auto const* layer : { "platform", "framework", "app" }) {
        for (auto const& entry : fs::recursive_directory_iterator(root / layer)) {
            if (entry.path().extension() != ".h" || entry.path().filename() == "Object.h")
                continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            auto const source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), named), end; it != end; ++it) {
                ++found;
                if (!base::ClassRegistry::shared().isRegistered((*it)[1]))
                    missing.push_back((*it)[1].str() + " (" + fs::relative(entry.path(), root).string() + ")");
            }
        }
    }
    EXPECT_GT(found, 200);
    EXPECT_TRUE(missing.empty()) << "not registered: " << testing::PrintToString(missing);
}

TEST_F(ClassRegistration, EveryClassMadeByNameIsThatClass)
{
    auto& classes = base::ClassRegistry::shared();
    for (auto const& name : classes.classNames()) {
        if (!classes.canCreate(name))
            continue;
        SCOPED_TRACE(name);
        auto made = classes.create(name);
        // The shared stores are made by name only while none is shared (the unarchiver's way).
        if (!made && (name == "VelmoDataModelSingleton" || name == "VelmoStartSellSingleton" || name == "VelmoOpenGroupRemindSingleton"))
            continue;
        ASSERT_TRUE(made);
        EXPECT_EQ(made->className(), name);
    }
}

} // namespace
