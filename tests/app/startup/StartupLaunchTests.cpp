#include "app/core/VelmoConfigManage.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "app/startup/VelmoStartupLaunch.h"
#include "app/startup/update/KarvoUpdateUtil.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/app/startup/StartupServicesTest.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace app;

namespace {

class StartupLaunchTest : public startup_testing::StartupServicesTest {
protected:
    void SetUp() override
    {
        StartupServicesTest::SetUp();
        window = ui::Window::create({ { 0, 0 }, { 320, 568 } });
        window->setRootViewController(ui::NavigationController::create(ui::ViewController::create()));
        window->makeKeyAndVisible();
        state()->versions().currentVersion = "1.1.0";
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

    // Answers the banner's two picture downloads (the screen is tall: the big one is shown) and
    // lets them be stored.
    void answerPictures(bool bigArrives)
    {
        std::ifstream file(fixturePath("images/halves.jpg"), std::ios::binary);
        std::string const picture { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        for (auto id : transport().pending()) {
            auto const& requests = transport().requests();
            auto request = std::ranges::find_if(requests, [&](auto const& r) { return r.id == id; });
            ASSERT_NE(request, requests.end());
            if (request->urlText().ends_with("big.jpg") && !bigArrives)
                ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
            else
                ASSERT_TRUE(transport().respond(200, picture));
            base::RunLoop::main().runUntilIdle();
        }
        base::drainGlobal();
        base::RunLoop::main().runUntilIdle();
    }
    long long requestsFor(std::string const& url)
    {
        return std::ranges::count_if(transport().requests(), [&](auto const& r) { return r.urlText() == url; });
    }

    std::shared_ptr<ui::Window> window;
};

// A later launch: the banner this launch loads is shown, and the update waits until it is gone.
TEST_F(StartupLaunchTest, ALaterLaunchShowsTheAdvertThenOffersANewerVersion)
{
    auto launch = VelmoStartupLaunch::start(window, false);
    answerLaunch("1.2.0");
    // The advert waits for the prefetch of its picture, so the picture is fetched once.
    EXPECT_FALSE(launch->updateUtil());
    answerPictures(true);
    auto advert = VelmoStartSingleton::sharedInstance(window, nullptr);
    ASSERT_TRUE(advert->startInfoVo());
    EXPECT_EQ(requestsFor("http://img.test/big.jpg"), 1);
    EXPECT_EQ(advert->startInfoVo()->title, "新年快乐");
    // The advert keeps the window's navigation for its owner.
    EXPECT_EQ(advert->navController(), window->rootViewController());
    EXPECT_FALSE(launch->updateUtil());

    clock().advance(VelmoStartSingleton::delayHideSeconds + VelmoStartSingleton::slideDuration);
    ASSERT_TRUE(launch->updateUtil());
    EXPECT_TRUE(launch->updateUtil()->efAlertView());
}

// A banner whose picture doesn't come isn't shown; the update is offered then.
TEST_F(StartupLaunchTest, ABannerWithoutItsPictureIsLeftOut)
{
    auto launch = VelmoStartupLaunch::start(window, false);
    answerLaunch("1.2.0");
    answerPictures(false);
    EXPECT_FALSE(VelmoStartSingleton::sharedInstance(window, nullptr)->startInfoVo());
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
