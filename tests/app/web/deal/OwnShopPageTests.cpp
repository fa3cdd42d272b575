#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/services/PassportFields.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/web/deal/VelmoDealDetailOurWebVCL.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/app/web/WebPageTest.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <utility>

namespace {

using app::VelmoDealDetailOurWebVCL;

// The own shop's product page.
constexpr char const* productPage = R"HTML(<html><head><title>商品</title></head><body><h1>纯棉T恤</h1><p>¥89</p></body></html>)HTML";

class OwnShopPageTest : public web_testing::WebPageTest {
protected:
    // The app's pictures: the bar's back, share and favourite buttons show (and take up room)
    // only once theirs are loaded.
    void SetUp() override
    {
        WebPageTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
    }
    static std::shared_ptr<app::VelmoDealVo> ownDeal()
    {
        auto deal = std::make_shared<app::VelmoDealVo>();
        deal->dealId = 7;
        deal->title = "纯棉T恤";
        deal->sourceType = 1;
        deal->price = 8900;
        return deal;
    }
    std::shared_ptr<VelmoDealDetailOurWebVCL> open(base::Value params)
    {
        auto page = std::dynamic_pointer_cast<VelmoDealDetailOurWebVCL>(
            app::VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoDealDetail", std::string("VelmoDealDetailOurWebVCL")));
        EXPECT_TRUE(page);
        page->setParameters(params);
        navigation->pushViewController(page, false);
        clock().advance(1);
        // The bar buttons' pictures are read off the main thread, then placed.
        base::drainGlobal();
        base::RunLoop::main().runUntilIdle();
        return page;
    }
};

TEST_F(OwnShopPageTest, ThePageCarriesTheDealAndShowsItsOwnTitleAndBarButtons)
{
    serve();
    servePage("/h5/product/7", productPage);
    auto params = urlParams(server->url("/h5/product/7"));
    params.set("deal", base::Value(ownDeal()));
    auto page = open(params);
    ASSERT_TRUE(waitFor([&] { return page->pageLoaded(); }));
    // The address carries the deal; the bar shows the page's own title and its two buttons.
    EXPECT_EQ(page->webView()->documentUrl()->path(), "/h5/product/7");
    EXPECT_NE(page->url()->absoluteString().find("7"), std::string::npos);
    EXPECT_EQ(page->naviTitleLabel()->text(), "商品详情");
    EXPECT_FALSE(page->favoriteButton()->isHidden());
    EXPECT_FALSE(page->shareButton()->isHidden());
}

TEST_F(OwnShopPageTest, ThePageSharesTheAppOrTheDealByWhereItWasOpenedFrom)
{
    auto params = urlParams("http://127.0.0.1:9/h5/product/7");
    params.set("deal", base::Value(ownDeal()));
    params.set("title", "T恤详情");
    auto app = open(params);
    EXPECT_EQ(app->naviTitleLabel()->text(), "T恤详情");
    app->handleShare();
    auto const& shared = app->dealModel()->shareVo();
    EXPECT_EQ(shared->title, "Mirelle");
    EXPECT_NE(shared->message->find("你还在等什么？"), std::string::npos);
    auto content = app->getShareContent(2235);
    EXPECT_NE(shared->previewText->find("下载手机Mirelle"), std::string::npos);
    EXPECT_EQ(content["_standard_identifier"].text(), "VelmoShare@VelmoShareVCL");

    params.set("pageFrom", 3);
    auto deal = open(params);
    deal->handleShare();
    EXPECT_EQ(deal->dealModel()->shareVo()->previewText, "纯棉T恤");
    EXPECT_NE(deal->dealModel()->shareVo()->title, "Mirelle");

    auto bare = open(urlParams("http://127.0.0.1:9/h5/product/7"));
    EXPECT_TRUE(bare->favoriteButton()->isHidden());
    EXPECT_TRUE(bare->shareButton()->isHidden());
}

// The page's script asks for a share with no data (empty text, or null): the page's own share
// runs, and the script hears the fixed reply.
TEST_F(OwnShopPageTest, TheScriptsShareWithoutDataSharesThePagesDeal)
{
    serve();
    servePage("/h5/product/7", productPage);
    for (char const* data : { "''", "null" }) {
        SCOPED_TRACE(data);
        auto params = urlParams(server->url("/h5/product/7"));
        params.set("deal", base::Value(ownDeal()));
        params.set("pageFrom", 3);
        auto page = open(params);
        ASSERT_TRUE(waitFor([&] { return page->pageLoaded(); }));
        page->webView()->evaluateScript(std::string("MirelleBridge.callHandler('openShareDialog', ") + data + ", function (r) { window.shareReply = r; })");
        base::RunLoop::main().runUntilIdle();
        EXPECT_TRUE(page->sharePicker());
        EXPECT_EQ(page->dealModel()->shareVo()->previewText, "纯棉T恤");
        EXPECT_EQ(page->webView()->evaluateScript("window.shareReply"), app::QNH5ShareCommand::fixedReply);
        EXPECT_TRUE(testing_support::tapText("取消"));
        clock().advance(1);
    }
}

// The page's own bar is the one a person sees: one back button, the page's title, and the share
// and favourite buttons, each taking the finger.
TEST_F(OwnShopPageTest, TheBarShowsOneBackButtonAndItsButtonsTakeTheFinger)
{
    auto const before = navigation->topViewController();
    auto params = urlParams("http://127.0.0.1:9/h5/product/7");
    params.set("deal", base::Value(ownDeal()));
    params.set("title", "T恤详情");
    params.set("pageFrom", 3);
    auto page = open(params);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    std::vector<std::shared_ptr<ui::Button>> backButtons;
    for (auto const& subview : page->kdNavigatorView()->subviews()) {
        auto button = std::dynamic_pointer_cast<ui::Button>(subview);
        if (button && !button->isHidden() && button->imageForState(ui::ControlState::Normal))
            backButtons.push_back(button);
    }
    ASSERT_EQ(backButtons.size(), 1u);
    auto const title = page->naviTitleLabel();
    EXPECT_EQ(title->text(), "T恤详情");
    auto const centre = title->convertPointToView({ title->bounds().midX(), title->bounds().midY() }, window.get());
    auto hit = window->hitTest(centre, nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOf(page->view().get())) << hit->className();

    EXPECT_TRUE(ui::Input::tap(page->favoriteButton()));
    EXPECT_TRUE(page->hasPendingFavorite());
    EXPECT_TRUE(ui::Input::tap(page->shareButton()));
    EXPECT_TRUE(page->sharePicker());

    // The picker's mask takes any touch while it is up: a person closes it first.
    EXPECT_TRUE(testing_support::tapText("取消"));
    clock().advance(1);
    EXPECT_TRUE(ui::Input::tap(backButtons[0]));
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), before);
}

// The picker asks for the record when a channel is tapped: what goes to WeChat is filled for that
// channel (its share type on the link), as the app's share or the deal's by where the page was
// opened from.
TEST_F(OwnShopPageTest, AChannelTapSendsTheRecordFilledForThatChannel)
{
    sdk::Wechat::registerApp("WXTEST0001");
    sdk::Wechat::setInstalled(true);
    struct Case {
        int pageFrom;
        int tag;
        char const* title;
        char const* link;
    } const cases[] = {
        { 0, 2238, "Mirelle", "/ms/karvohd/app/mirelle/download.html?source=" },
        { 3, 2239, app::VelmoDealDetailWebModel::ownShopShareTitle, "http://127.0.0.1:9/s/7?source=" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.tag);
        auto params = urlParams("http://127.0.0.1:9/h5/product/7");
        auto deal = ownDeal();
        deal->shareUrl = "http://127.0.0.1:9/s/7";
        params.set("deal", base::Value(deal));
        params.set("pageFrom", c.pageFrom);
        auto page = open(params);
        page->handleShare();
        auto button = std::dynamic_pointer_cast<ui::Button>(page->view()->viewWithTag(c.tag));
        ASSERT_TRUE(button);
        auto const sent = sdk::Wechat::sentMessages().size();
        page->view()->window()->layoutIfNeeded();
        EXPECT_TRUE(testing_support::tap(button));
        base::RunLoop::main().runUntilIdle();
        ASSERT_EQ(sdk::Wechat::sentMessages().size(), sent + 1);
        auto const& message = sdk::Wechat::sentMessages().back().message;
        EXPECT_EQ(message.title, c.title);
        EXPECT_NE(message.webpageUrl.find(c.link), std::string::npos) << message.webpageUrl;
        auto const type = std::string("share_Type=") + (c.tag == 2238 ? "0" : "10");
        EXPECT_NE(message.webpageUrl.find(type), std::string::npos) << message.webpageUrl;
        clock().advance(3);
    }
}

// The share and favourite buttons lie on the page's bar, which starts at the view's top before
// system 7 (the view itself starts below the status bar then) and below the status bar from 7 on.
TEST_F(OwnShopPageTest, TheBarsButtonsLieOnItsBarOnEverySystem)
{
    auto const root = navigation->viewControllers().front();
    for (char const* system : { "6.1", "8.0" }) {
        SCOPED_TRACE(system);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, system));
        auto params = urlParams("http://127.0.0.1/h5/product/7");
        params.set("deal", base::Value(ownDeal()));
        auto page = open(params);
        EXPECT_EQ(page->kdNavigatorView()->frame().y(), std::string(system) == "6.1" ? 0 : 20);
        EXPECT_EQ(page->contentView()->frame().y(), page->kdNavigatorView()->frame().y());
        EXPECT_TRUE(testing_support::tap(page->favoriteButton()));
        EXPECT_TRUE(page->hasPendingFavorite());
        navigation->setViewControllers({ root }, false);
        clock().advance(1);
    }
}

// On every device the share and favourite buttons sit at the right end of the page's bar, inside
// the bar's right third that holds them, as far from the end as on the 320-point phone (their left
// edges 51 and 90 points before it), and each takes the finger.
TEST_F(OwnShopPageTest, TheBarsButtonsSitAtItsRightEndOnEveryDevice)
{
    struct Case {
        char const* name;
        base::DeviceProfile device;
    } const cases[] = {
        { "phone480-7", base::DeviceProfile::phone(480, "7.1") },
        { "phone568-8", base::DeviceProfile::phone(568, "8.0") },
        { "ipod-8", base::DeviceProfile::ipod("8.0") },
        { "tablet-7", base::DeviceProfile::tablet("7.1") },
        { "tablet-8", base::DeviceProfile::tablet("8.0") },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        base::DeviceProfile::setCurrent(c.device);
        window->setRootViewController(nullptr);
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        navigation = kd::KDNavigationViewCTL::create(kd::KDBaseViewCTL::create());
        window->setRootViewController(navigation);
        clock().advance(1);
        auto params = urlParams("http://127.0.0.1:9/h5/product/7");
        params.set("deal", base::Value(ownDeal()));
        auto page = open(params);
        double const end = window->bounds().width();
        auto const holder = page->contentView()->bounds();
        for (auto const& [button, fromEnd] : { std::pair { page->shareButton(), 51.0 }, std::pair { page->favoriteButton(), 90.0 } }) {
            auto const frame = button->frame();
            EXPECT_GE(frame.minX(), holder.minX());
            EXPECT_LE(frame.maxX(), holder.maxX());
            EXPECT_NEAR(button->convertRectToView(button->bounds(), window.get()).x(), end - fromEnd, 1e-6);
        }
        EXPECT_TRUE(testing_support::tap(page->favoriteButton()));
        EXPECT_TRUE(page->hasPendingFavorite());
        EXPECT_TRUE(testing_support::tap(page->shareButton()));
        ASSERT_TRUE(page->sharePicker());
        EXPECT_TRUE(testing_support::tapText("取消"));
        clock().advance(1);
    }
}

// Opened offline the page shows the network tip over its page, under its bar; the share and
// favourite buttons on the bar still take the finger, and so they do once a retry online has
// loaded the page.
TEST_F(OwnShopPageTest, TheBarsButtonsTakeTheFingerWhetherOrNotThePageLoaded)
{
    net::Reachability::setStatus(net::Reachability::NotReachable);
    auto params = urlParams("http://127.0.0.1/h5/product/7");
    params.set("deal", base::Value(ownDeal()));
    auto page = open(params);
    clock().advance(1);
    auto tip = page->view()->viewWithTag(kd::KDBaseViewCTL::pageTipTag);
    ASSERT_TRUE(tip) << testing_support::screenText();
    auto const tapBarButtons = [&] {
        EXPECT_TRUE(testing_support::tap(page->favoriteButton()));
        EXPECT_TRUE(page->hasPendingFavorite());
        EXPECT_TRUE(testing_support::tap(page->shareButton()));
        auto picker = page->sharePicker();
        ASSERT_TRUE(picker);
        EXPECT_TRUE(testing_support::tapText("取消"));
        clock().advance(1);
        EXPECT_FALSE(testing_support::isVisible(*picker->view()));
    };
    tapBarButtons();

    net::Reachability::setStatus(net::Reachability::ReachableViaWiFi);
    ASSERT_TRUE(testing_support::tap(tip));
    clock().advance(1);
    transport().respond(200, "<title>商品</title><body>纯棉T恤</body>");
    clock().advance(1);
    EXPECT_TRUE(page->pageLoaded());
    EXPECT_FALSE(page->view()->viewWithTag(kd::KDBaseViewCTL::pageTipTag));
    tapBarButtons();
}

TEST_F(OwnShopPageTest, ASignedOutFavouriteWaitsForASignInMadeElsewhere)
{
    auto params = urlParams("http://127.0.0.1:9/h5/product/7");
    params.set("deal", base::Value(ownDeal()));
    auto page = open(params);
    auto const before = navigation->viewControllers().size();
    EXPECT_TRUE(testing_support::tap(page->favoriteButton()));
    EXPECT_TRUE(page->hasPendingFavorite());
    EXPECT_EQ(navigation->viewControllers().size(), before);
    EXPECT_FALSE(page->presentedViewController());

    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "77";
    app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    base::NotificationCenter::defaultCenter().post("VelmoSettingLoginCTLDidCheckLoginNotifyCation");
    clock().advance(1);
    EXPECT_TRUE(page->favoriteButton()->isSelected());
    EXPECT_TRUE(page->isAddedToFavorite());
}

// An account keeps this deal among its favourites; signed out, a person opens the deal's page and
// its buy road asks for a sign-in (the page's own bridge "login"). Once signed in there, the
// heart shows the account's favourite red, whether or not it was tapped while signed out: a tap
// then made while signed out is carried out and the favourite stays; otherwise the next tap takes
// the favourite out, as the red heart promised, and the heart goes grey.
TEST_F(OwnShopPageTest, ASignInOnThePageShowsTheAccountsFavouriteBeforeTheNextTap)
{
    auto& state = *app::VelmoDataModelSingleton::sharedInstance();
    auto const red = kd::KDURLCache::sharedCache()->imageForURL("bundle://h5_favorite_sel@2x.png");
    auto const grey = kd::KDURLCache::sharedCache()->imageForURL("bundle://h5_favorite@2x.png");
    ASSERT_TRUE(red && grey);
    app::QNForwardSingleton::sharedInstance()->setNavigationController(navigation);
    // The sign-in page asks the passport host of the app's own host table.
    kd::HostTable::resetForTesting();
    ui::JsBridge::setAllowedOrigins({ "http://127.0.0.1:9/" });
    transport().autoAnswer([](net::TransportRequest const& request) { return request.url && request.url->path() == "/h5/product/7"; },
        { 200, productPage, { { "Content-Type", "text/html; charset=utf-8" } }, std::nullopt });
    auto const idsOfSeven = [&] {
        int count = 0;
        auto const& ids = state.favorites().favoriteDealIds;
        for (std::size_t i = 0; i < ids.count(); ++i)
            count += ids.at(i).toInt() == 7;
        return count;
    };

    for (bool tappedSignedOut : { true, false }) {
        SCOPED_TRACE(tappedSignedOut ? "tapped signed out" : "not tapped");
        // The account's favourite, stored on the phone; then the account signs out.
        auto user = std::make_shared<app::KDUserVo>();
        user->userId = "10001";
        state.session().user = user;
        app::passport::loadSignedInUserFavorites(std::nullopt);
        if (idsOfSeven() == 0) {
            ASSERT_TRUE(app::VelmoDealDetailWebModel::create()->saveFavoriteDeal(ownDeal()));
        }
        app::passport::forgetSignedInUser();

        auto params = urlParams("http://127.0.0.1:9/h5/product/7");
        params.set("deal", base::Value(ownDeal()));
        auto page = open(params);
        ASSERT_TRUE(waitFor([&] { return page->pageLoaded(); }));
        EXPECT_EQ(page->favoriteButton()->currentImage(), grey);
        if (tappedSignedOut) {
            ASSERT_TRUE(testing_support::tap(page->favoriteButton()));
            EXPECT_TRUE(page->hasPendingFavorite());
        }

        // The buy road's sign-in, from the page's script.
        page->webView()->evaluateScript("MirelleBridge.callHandler('login', {})");
        ASSERT_NO_FATAL_FAILURE(signInOnTheLoginPage());
        ASSERT_TRUE(transport().respond(200, R"({"id":10001,"phone_number":"13800138000","access_token":"tok-1","active_status":1})"));
        clock().advance(1);
        base::RunLoop::main().runUntilIdle();
        ASSERT_FALSE(navigation->presentedViewController());
        ASSERT_EQ(navigation->topViewController(), page);
        EXPECT_FALSE(page->hasPendingFavorite());

        // The heart shows the account's favourite, which is kept.
        EXPECT_EQ(page->favoriteButton()->currentImage(), red);
        EXPECT_GE(idsOfSeven(), 1);
        if (tappedSignedOut) {
            EXPECT_EQ(testing_support::shownTip(*window), "收藏成功");
        }
        clock().advance(5);

        // The next tap takes the favourite out: the heart goes grey.
        ASSERT_TRUE(testing_support::tap(page->favoriteButton()));
        clock().advance(1);
        EXPECT_EQ(idsOfSeven(), 0);
        EXPECT_EQ(page->favoriteButton()->currentImage(), grey);

        navigation->popToRootViewController(false);
        app::passport::forgetSignedInUser();
        clock().advance(5);
    }
}

} // namespace
