#include "app/core/VelmoConfigManage.h"
#include "app/startup/VelmoStartupLaunch.h"
#include "app/startup/records/VelmoStartInfoVo.h"
#include "app/startup/update/KarvoUpdateUtil.h"
#include "platform/ui/Window.h"
#include "tests/app/startup/StartupServicesTest.h"

using namespace app;

namespace {

class StartupLaunchTest : public startup_testing::StartupServicesTest {
protected:
    void SetUp() override
    {
        StartupServicesTest::SetUp();
        window = ui::Window::create({ { 0, 0 }, { 320, 568 } });
        window->makeKeyAndVisible();
        state()->setCurrentVersionForTesting("1.1.0");
    }
    void TearDown() override
    {
        window.reset();
        StartupServicesTest::TearDown();
    }
    // Answers the launch's three requests: the configuration offering `version`, the filter, and
    // one start banner.
    void answerLaunch(char const* version)
    {
        answer(200, std::string(R"({"soft": {"version": ")") + version + R"(", "min_version": "1.0.0", "must-update": "0",)"
                                                                         R"( "description": "新版本", "url": "https://d.test/a"}, "tips": []})");
        answer(200, "{}");
        answer(200, R"([{"id": 7, "title": "新年快乐", "image_largest_ios_url": "http://img.test/big.jpg",
            "image_middle_ios_url": "http://img.test/normal.jpg"}])");
    }

    std::shared_ptr<ui::Window> window;
};

// A later launch: the banner this launch loads is shown, and the update waits until it is gone.
TEST_F(StartupLaunchTest, ALaterLaunchShowsTheAdvertThenOffersANewerVersion)
{
    auto launch = VelmoStartupLaunch::start(window, false);
    answerLaunch("1.2.0");
    auto advert = VelmoStartSingleton::sharedInstance(window, nullptr);
    ASSERT_TRUE(advert->startInfoVo());
    EXPECT_EQ(advert->startInfoVo()->title, "新年快乐");
    EXPECT_FALSE(launch->updateUtil());

    clock().advance(VelmoStartSingleton::delayHideSeconds + VelmoStartSingleton::slideDuration);
    ASSERT_TRUE(launch->updateUtil());
    EXPECT_TRUE(launch->updateUtil()->efAlertView());
}

TEST_F(StartupLaunchTest, AFirstRunOffersNothing)
{
    EXPECT_TRUE(VelmoStartupLaunch::isFirstRun());
    auto launch = VelmoStartupLaunch::start(window, true);
    answerLaunch("1.2.0");
    EXPECT_FALSE(launch->updateUtil());
    EXPECT_FALSE(VelmoStartSingleton::sharedInstance(window, nullptr)->startInfoVo());
    EXPECT_FALSE(VelmoStartupLaunch::isFirstRun()); // the banners are stored now
}

} // namespace
