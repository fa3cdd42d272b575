/*
 * Checks the shared class registry. Classes registered under a parent report that parent's name
 * and their ancestry. Abstract classes are refused, concrete ones are made by name and returned as
 * the requested base. Each failed creation logs exactly one line. Each test registers the same two
 * classes before it uses the shared registry.
 */
#include "platform/base/ClassRegistry.h"
#include "platform/base/Object.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

struct CrShape : base::Object {
    BASE_CLASS(CrShape)
public:
    virtual double area() const = 0;
};

struct CrSquare : CrShape {
    BASE_CLASS(CrSquare)
public:
    double area() const override { return 4; }
};

TEST(ClassRegistry, RegistersUnderTheParentsOwnNameAndMakesOnlyConcreteClasses)
{
    // The parent is given as a type, and its registered name, "Object", is what parentOf reports.
    base::registerClass<CrShape, base::Object>();
    base::registerClass<CrSquare, CrShape>();
    auto& classes = base::ClassRegistry::shared();
    EXPECT_EQ(classes.parentOf("CrSquare"), "CrShape");
    EXPECT_EQ(classes.parentOf("CrShape"), "Object");
    // isSubclass follows the chain up through CrShape, two steps above CrSquare.
    EXPECT_TRUE(classes.isSubclass("CrSquare", "Object"));
    // CrShape has a pure virtual area, so it can't be created even though it is registered.
    EXPECT_FALSE(classes.canCreate("CrShape"));
    ASSERT_TRUE(classes.createAs<CrShape>("CrSquare"));
    EXPECT_EQ(classes.createAs<CrShape>("CrSquare")->area(), 4);

    auto names = classes.classNames();
    // classNames comes back sorted by name.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "CrSquare"), names.end());
}

TEST(ClassRegistry, EveryFailedCreationByNameLogsOneLine)
{
    base::registerClass<CrShape, base::Object>();
    base::registerClass<CrSquare, CrShape>();
    auto& classes = base::ClassRegistry::shared();
    // logged is null where creation succeeds, and then nothing may be logged.
    struct Case {
        char const* name;
        bool made;
        char const* logged;
    };
    // There are three ways to fail, each with its own message: an unknown name, an abstract class,
    // and a class outside CrShape's line.
    Case const cases[] = {
        { "CrCircle", false, "ClassRegistry: no class named CrCircle" },
        { "CrShape", false, "ClassRegistry: CrShape can't be made by name" },
        { "Object", false, "ClassRegistry: Object is not a CrShape" },
        { "CrSquare", true, nullptr },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the one-line count applies to this single createAs
        // call.
        LogCapture log;
        EXPECT_EQ(classes.createAs<CrShape>(c.name) != nullptr, c.made);
        if (!c.logged) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], c.logged);
    }
}

} // namespace
