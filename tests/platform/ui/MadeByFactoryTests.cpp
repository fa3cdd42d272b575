/*
 * Checks that views, table cells and view controllers come out initialised whichever way they are
 * made: through makeNamed, through make, or by name from the class registry. Each test subclass
 * overrides its base's initialiser to record that it ran, and SetUp registers each one under its
 * own name against its base. A name that is unknown, or registered under another base, makes
 * nothing and logs a single line.
 */
#include "platform/base/ClassRegistry.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

#include <type_traits>

namespace {

// Views and controllers are abstract to everything but their factories: a make_shared or a
// stack object that would skip the initialiser doesn't compile.
static_assert(std::is_abstract_v<ui::View> && std::is_abstract_v<ui::TableCell> && std::is_abstract_v<ui::ViewController>);

class FramedBadge : public ui::View {
    BASE_CLASS(FramedBadge)
public:
    void initWithFrame(ui::Rect frame) override
    {
        ui::View::initWithFrame(frame);
        initialisedWidth = frame.width();
    }
    // Stays -1 until initWithFrame runs, so a width of 0 from the registry still shows that the
    // initialiser ran, with an empty frame.
    double initialisedWidth = -1;
};

class StyledRow : public ui::TableCell {
    BASE_CLASS(StyledRow)
public:
    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override
    {
        ui::TableCell::initWithStyle(style, std::move(reuseIdentifier));
        styled = true;
    }
    bool styled = false;
};

class NamedScreen : public ui::ViewController {
    BASE_CLASS(NamedScreen)
public:
    void initWithNibName(std::optional<std::string> nibName) override
    {
        ui::ViewController::initWithNibName(std::move(nibName));
        initialised = true;
    }
    bool initialised = false;
};

class MadeByFactoryTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // Each class is registered against its base, which makeNamed checks: NamedScreen,
        // registered under ViewController, is refused where a View is wanted.
        base::registerClass<FramedBadge, ui::View>();
        base::registerClass<StyledRow, ui::TableCell>();
        base::registerClass<NamedScreen, ui::ViewController>();
    }
};

TEST_F(MadeByFactoryTest, EveryWayToMakeAViewOrScreenRunsItsInitialiser)
{
    auto badge = ui::View::makeNamed<FramedBadge>("FramedBadge", { 0, 0, 40, 20 });
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->initialisedWidth, 40);
    EXPECT_EQ(ui::View::make<FramedBadge>({ 0, 0, 7, 7 })->initialisedWidth, 7);
    auto byName = base::ClassRegistry::shared().createAs<FramedBadge>("FramedBadge");
    ASSERT_TRUE(byName);
    // The registry has no frame to pass, so the initialiser runs with a zero-width one.
    EXPECT_EQ(byName->initialisedWidth, 0);

    auto row = ui::TableCell::makeNamed<StyledRow>("StyledRow", ui::TableCellStyle::Subtitle, std::string("row"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->styled);
    EXPECT_TRUE(base::ClassRegistry::shared().createAs<StyledRow>("StyledRow")->styled);

    auto screen = ui::ViewController::makeNamed<NamedScreen>("NamedScreen");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->initialised);
    EXPECT_TRUE(base::ClassRegistry::shared().createAs<NamedScreen>("NamedScreen")->initialised);
}

TEST_F(MadeByFactoryTest, AWrongOrUnknownNameMakesNothingAndLogsOneLine)
{
    struct Case {
        char const* name;
        char const* logged;
    };
    Case const cases[] = {
        { "NoSuchBadge", "ClassRegistry: no class named NoSuchBadge" },
        { "NamedScreen", "ClassRegistry: NamedScreen is not a View" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // makeNamed without a type asks only for a View.
        EXPECT_FALSE(ui::View::makeNamed(c.name));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], c.logged);
    }
}

} // namespace
