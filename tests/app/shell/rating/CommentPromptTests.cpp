/*
 * Tests VelmoCommentManager's rating prompt, which keeps its progress in the launchCount user
 * default: each offer adds one, and once the count allows it a prompt shows as an EFAlertView in
 * the key window, one at a time. Declining leaves the count running. Rating, or declining for
 * good, sets it to -1, after which offers neither count nor show until the count is set back to 0.
 * Button presses on any other alert change nothing.
 */
#include "app/shell/rating/VelmoCommentManager.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class CommentPromptTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The shipped configuration names the App Store pages.
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        // The prompt is added to this window's subviews, where alertsOnScreen counts it.
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        manager = VelmoCommentManager::create();
    }
    void TearDown() override
    {
        window.reset();
        base::DeviceProfile::resetForTesting();
        // Puts back the fixture bundle so later tests do not read the shipped configuration.
        base::Bundle::setMainPath(fixturePath("bundle").string());
        MirelleTest::TearDown();
    }

    int alertsOnScreen() const
    {
        int count = 0;
        for (auto const& view : window->subviews())
            count += std::dynamic_pointer_cast<EFAlertView>(view) ? 1 : 0;
        return count;
    }
    // The counter the manager reads and writes; -1 marks a prompt that has been turned off.
    static std::int64_t launchCount() { return base::UserDefaults::standard().integer("launchCount"); }
    // Taps a button of the prompt and lets it shrink away.
    void tapPrompt(std::string const& title)
    {
        auto alert = manager->alertView();
        ASSERT_TRUE(alert);
        ASSERT_TRUE(ui::Input::tap(alert->findByText(title))) << title;
        // Waits out the alert's animation so it has left the window before anything is counted.
        clock().advance(EFAlertView::animationDuration);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<VelmoCommentManager> manager;
};

TEST_F(CommentPromptTest, TheFirstOfferOnlyCountsAndLaterOnesShowOnePromptAtATime)
{
    // From no stored count, the new-user offer only sets the count to 1 and shows nothing.
    manager->showCommentInfoForNewUser();
    EXPECT_EQ(launchCount(), 1);
    EXPECT_EQ(alertsOnScreen(), 0);
    EXPECT_FALSE(manager->commentViewShow());

    manager->showCommentInfoForOldUser();
    EXPECT_EQ(launchCount(), 2);
    ASSERT_EQ(alertsOnScreen(), 1);
    auto alert = manager->alertView();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), VelmoCommentManager::alertTag);
    EXPECT_TRUE(alert->findByText("提示 !"));
    EXPECT_TRUE(alert->findByText("有了你的鼓励和支持，我们会做得更好"));
    EXPECT_TRUE(manager->commentViewShow());

    // A third offer while the prompt is up still counts but adds no second alert.
    manager->showCommentInfoForOldUser();
    EXPECT_EQ(launchCount(), 3);
    EXPECT_EQ(alertsOnScreen(), 1);

    // Declining this time leaves the count going, so the next offer asks again.
    tapPrompt("残忍拒绝");
    EXPECT_EQ(alertsOnScreen(), 0);
    EXPECT_FALSE(manager->commentViewShow());
    manager->showCommentInfoForOldUser();
    EXPECT_EQ(launchCount(), 4);
    EXPECT_EQ(alertsOnScreen(), 1);
}

TEST_F(CommentPromptTest, RatingOrDecliningForGoodStopsThePromptUntilTheCountIsReset)
{
    struct Case {
        char const* button;
        std::vector<std::string> opened;
    };
    for (auto const& c : std::vector<Case> {
             { "去评分", { "itms-apps://itunes.apple.com/app/id1029384756" } },
             { "不再提示", {} },
         }) {
        SCOPED_TRACE(c.button);
        // Only URLs opened in this row are compared, since earlier rows may already have opened
        // some.
        auto const openedBefore = ui::Application::shared().openedExternal().size();
        // Starting at 1, the new-user offer shows the prompt, unlike the first test, where it
        // started from no stored count.
        base::UserDefaults::standard().set("launchCount", 1);
        manager->showCommentInfoForNewUser();
        tapPrompt(c.button);
        auto const& opened = ui::Application::shared().openedExternal();
        EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<long>(openedBefore), opened.end()), c.opened);
        EXPECT_EQ(launchCount(), -1);
        EXPECT_FALSE(manager->commentViewShow());
        EXPECT_EQ(alertsOnScreen(), 0);

        // Once the count is -1, offers change neither the count nor the screen.
        for (int i = 0; i < 3; ++i)
            manager->showCommentInfoForOldUser();
        EXPECT_EQ(launchCount(), -1);
        EXPECT_EQ(alertsOnScreen(), 0);

        // A new version starts counting again.
        base::UserDefaults::standard().set("launchCount", 0);
        manager->showCommentInfoForOldUser();
        manager->showCommentInfoForOldUser();
        EXPECT_EQ(alertsOnScreen(), 1);
        // Closes this row's prompt so the next row starts with none.
        tapPrompt("残忍拒绝");
    }
}

TEST_F(CommentPromptTest, ATabletRatesTheTabletApp)
{
    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
    // The tablet profile switches the link to a different App Store page from the phone link
    // expected above.
    EXPECT_EQ(VelmoCommentManager::appStoreLink(), "itms-apps://itunes.apple.com/app/id1029384757");
}

TEST_F(CommentPromptTest, OtherAlertsAreNotItsBusiness)
{
    base::UserDefaults::standard().set("launchCount", 1);
    manager->showCommentInfoForNewUser();
    auto other = EFAlertView::create("x", "y", {}, 0, { "去评分" });
    // A press on a foreign alert, even on a matching button title, leaves the prompt flagged as
    // showing, the count at 2 and nothing opened.
    manager->EFAlertViewClickedButtonAtIndex(*other, 0);
    EXPECT_TRUE(manager->commentViewShow());
    EXPECT_EQ(launchCount(), 2);
    EXPECT_TRUE(ui::Application::shared().openedExternal().empty());
}

} // namespace
