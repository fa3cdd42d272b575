/*
 * Tests the shop detail web page and its model against a local web server and a hosts file. SetUp
 * writes a hosts JSON into the temp root and points MIRELLE_HOSTS at it, so the host table builds
 * links from local hosts; TearDown undoes both before the base teardown. shop() builds a shop
 * record with a fixed id and an optional click URL. open() loads the page controller from the
 * storyboard, hands it that shop under the "shop" key, pushes it without animation and advances
 * the test clock one step. The tests cover loading and web-view placement, share texts per channel
 * tag, favouriting through a sign-in, and a sign-in restoring the account's favourites.
 */
#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/services/PassportFields.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/web/shop/VelmoShopDetailWebModel.h"
#include "app/web/shop/VelmoShopDetailWebVCL.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/HostTable.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tests/app/web/WebPageTest.h"
#include "tests/support/ScreenTaps.h"

#include <cstdlib>

namespace {

using app::VelmoShopDetailWebVCL;

class ShopPageTest : public web_testing::WebPageTest {
protected:
    void SetUp() override
    {
        WebPageTest::SetUp();
        auto hosts = (tempRoot() / "hosts.json").string();
        ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts": {"mobileWeb": "http://127.0.0.1/m", "makerWeibo": "http://weibo.com/maker"}})"));
        ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
        // The reset comes after setenv so the host table's next lookup reads this file rather than
        // any table it had already loaded.
        kd::HostTable::resetForTesting();
    }
    void TearDown() override
    {
        ::unsetenv("MIRELLE_HOSTS");
        // Reset again once the variable is gone, so later tests do not keep this test's hosts.
        kd::HostTable::resetForTesting();
        WebPageTest::TearDown();
    }
    static std::shared_ptr<app::VelmoShopVo> shop(std::optional<std::string> clickUrl)
    {
        // Each call builds a fresh record, so tests that change one shop do not affect another.
        auto made = std::make_shared<app::VelmoShopVo>();
        made->shopId = base::Value(5001);
        made->name = "韩都衣舍旗舰店";
        made->clickUrl = std::move(clickUrl);
        made->picUrl = "http://127.0.0.1/static/shop/5001/logo_80x80.png";
        return made;
    }
    std::shared_ptr<VelmoShopDetailWebVCL> open(std::shared_ptr<app::VelmoShopVo> const& shown)
    {
        auto page = std::dynamic_pointer_cast<VelmoShopDetailWebVCL>(
            app::VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoShopDetail", std::string("VelmoShopDetailWebVCL")));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(page);
        page->setParameters(base::Value(base::Dictionary { { "shop", base::Value(shown) } }));
        navigation->pushViewController(page, false);
        // One clock step lets the push and whatever it schedules run before the test inspects the
        // page.
        clock().advance(1);
        return page;
    }
};

TEST_F(ShopPageTest, TheShopsPageLoadsWithItsWebViewOverTheHeader)
{
    serve();
    servePage("/m/shop/5001", "<html><head><title>韩都衣舍</title></head><body>店铺首页</body></html>");
    auto page = open(shop(server->url("/m/shop/5001")));
    // Polls until the page reports its document loaded. Only then do the URL and button checks
    // below hold.
    ASSERT_TRUE(waitFor([&] { return page->pageLoaded(); }));
    EXPECT_EQ(page->webView()->documentUrl()->path(), "/m/shop/5001");
    // No deal: the menu holds the share entry only.
    EXPECT_TRUE(page->shopButton()->isHidden());
    EXPECT_TRUE(page->favoriteButton()->isHidden());
    EXPECT_FALSE(page->shareButton()->isHidden());

    // The web view lies 46 points higher than the scene lays it (below the bar at 64), the shop
    // site's header under the bar, and stays there through the more menu's layout passes.
    auto const raised = page->webView()->frame();
    // Worked example: the bar ends at 64 and headerOverlap is 46 by the comment above, so the
    // frame's y is 18.
    EXPECT_EQ(raised.y(), 64 - VelmoShopDetailWebVCL::headerOverlap);
    // Each step taps a view, lets a clock step pass and forces layout. It then checks the frame is
    // still the raised one, so a layout pass that reset it would fail here.
    auto const tapAndLayOut = [&](std::shared_ptr<ui::View> const& shown) {
        EXPECT_TRUE(testing_support::tap(shown));
        clock().advance(1);
        page->view()->window()->layoutIfNeeded();
        EXPECT_EQ(page->webView()->frame(), raised);
    };
    // Open the more menu, close it by tapping its mask, and open it again: three layout passes in
    // all.
    tapAndLayOut(page->moreButton());
    tapAndLayOut(page->maskView());
    tapAndLayOut(page->moreButton());

    // A shop without a click URL gives a page that has no URL to load.
    auto empty = open(shop(std::nullopt));
    EXPECT_FALSE(empty->url());
}

TEST_F(ShopPageTest, TheShareRecommendsTheShopWithTheLinkForTheChannel)
{
    struct Case {
        std::int32_t tag;
        char const* third;
    };
    // Each tag is paired with the link its preview text must carry after 点击: the makerWeibo host
    // for 2235, the mobileWeb download link for 2233.
    Case const cases[] = { { 2235, "http://weibo.com/maker" }, { 2233, "http://127.0.0.1/m/download" } };
    // The model is used on its own here, with no page or server.
    auto model = app::VelmoShopDetailWebModel::create();
    model->setShopVo(shop("http://127.0.0.1/m/shop/5001"));
    for (auto const& c : cases) {
        SCOPED_TRACE(c.tag);
        auto content = model->getShareContent(c.tag);
        auto share = content["shareVo"].objectAs<app::VelmoShareVo>();
        ASSERT_TRUE(share);
        EXPECT_EQ(share->shareUrl, "http://127.0.0.1/m/shop/5001");
        EXPECT_EQ(share->title, "");
        EXPECT_EQ(share->shareToTag, c.tag);
        EXPECT_EQ(share->previewText, std::string("推荐个不错的店:韩都衣舍旗舰店，他们的宝贝都很不错，店铺地址：http://127.0.0.1/m/shop/5001，点击") + c.third + "下载手机Karvo。@Karvo");
        // The first 点击 in the message, if there is one, is followed by the download link for both
        // tags, unlike the preview text.
        EXPECT_EQ(share->message->find("点击http://127.0.0.1/m/download"), share->message->find("点击"));
    }
}

TEST_F(ShopPageTest, FavouriteShopsNeedASignInAndAreAnnounced)
{
    // No server is started in this test, so only the favourite flow runs, not the page load.
    auto page = open(shop("http://127.0.0.1:9/m/shop/5001"));
    int announced = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(VelmoShopDetailWebVCL::favoriteShopDidChangeNotification, nullptr,
        [&](base::Notification const&) { ++announced; });
    // No user is signed in yet, so the favourite is held as pending and the sign-in page is
    // presented.
    page->handleFavorite();
    clock().advance(1);
    EXPECT_TRUE(page->hasPendingFavorite());
    // The sign-in page comes up; the sign-in succeeds while it is still up.
    auto login = page->presentedViewController();
    ASSERT_TRUE(login);

    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "77";
    // The user is stored in the session before the notification is posted, so the page finds a
    // signed-in user when it reacts.
    app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    base::NotificationCenter::defaultCenter().post("VelmoSettingLoginCTLDidCheckLoginNotifyCation");
    login->dismissViewController(false);
    // After the sign-in page closes and a clock step passes, the pending favourite is saved: the
    // button is selected, one announcement is made and one shop id is stored.
    clock().advance(1);
    EXPECT_TRUE(page->favoriteButton()->isSelected());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(app::VelmoDataModelSingleton::sharedInstance()->favorites().favoriteShopIds.count(), 1u);

    // The shop is now a favourite, so a second call removes it and announces once more, bringing
    // the count to 2.
    page->handleFavorite();
    clock().advance(1);
    EXPECT_FALSE(page->favoriteButton()->isSelected());
    EXPECT_EQ(announced, 2);
    // Removes the observer before `announced` goes out of scope; its lambda captures that local by
    // reference.
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

// A sign-in made while the shop's page is open brings the account's favourite shops: the
// favourite entry shows the shop the account keeps.
TEST_F(ShopPageTest, ASignInShowsTheAccountsFavouriteShop)
{
    auto& state = *app::VelmoDataModelSingleton::sharedInstance();
    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "77";
    state.session().user = user;
    // Favourites are loaded for the signed-in user, so the save below lands in this account's
    // list.
    app::passport::loadSignedInUserFavorites(std::nullopt);
    ASSERT_TRUE(app::VelmoShopDetailWebModel::create()->saveFavoriteShop(shop("http://127.0.0.1:9/m/shop/5001")));
    // Signing out before the page opens means the page starts with the button unselected.
    app::passport::forgetSignedInUser();

    auto page = open(shop("http://127.0.0.1:9/m/shop/5001"));
    EXPECT_FALSE(page->favoriteButton()->isSelected());
    // What the login page does once the passport has taken the sign-in.
    state.session().user = user;
    app::passport::loadSignedInUserFavorites(std::nullopt);
    // The check right after the post needs no clock step, so the page updates its button while the
    // notification is being posted.
    base::NotificationCenter::defaultCenter().post(app::QNPersonalLoginViewCTL::didCheckLoginNotification);
    EXPECT_TRUE(page->favoriteButton()->isSelected());
}

} // namespace
