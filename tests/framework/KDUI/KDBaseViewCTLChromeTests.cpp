/*
 * Tests the chrome that KDBaseViewCTL puts on a screen: its own navigator bar and back button, the
 * title label, the status view, page tips, the page loading label, the popup loading box and the
 * HTTP status tips. The fixture installs FakeChromeViews before any screen is made. Every tip,
 * loading view and popup a screen asks for is therefore recorded with its arguments and returned
 * as a plain view that the tests find by tag. Screens are ListPage or ChromedPage, which fix the
 * loading rect and count the reload and reset hooks, and they are hosted in a key window. Pictures
 * in a copied bundle are told apart by width, and some tests also change the device profile, the
 * bundle's Info.json or the navigation hand-over.
 */
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDPageChromeViews.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

using kd::KDBaseViewCTL;

// The views the app would make, recorded: plain views standing in for them.
class FakeChromeViews : public kd::KDPageChromeViews {
public:
    // One recorded pageTip call; view is the very view returned, so a test can match it against
    // the one the screen placed.
    struct Tip {
        std::string text;
        std::weak_ptr<kd::KDScreenTipDelegate> delegate;
        std::string pictureUrl;
        bool buttonShown;
        std::shared_ptr<ui::View> view;
    };
    struct Popup {
        ui::Rect frame;
        std::optional<std::string> text;
        std::optional<std::string> subText;
    };

    // Each call records its arguments and returns a new plain view; the screen decides where that
    // view goes.
    std::shared_ptr<ui::View> pageTip(std::string const& text, std::weak_ptr<kd::KDScreenTipDelegate> delegate,
        std::string const& pictureUrl, bool buttonShown) override
    {
        auto view = ui::View::create();
        tips.push_back({ text, std::move(delegate), pictureUrl, buttonShown, view });
        return view;
    }
    // Only the text is kept; the frame goes to the returned view.
    std::shared_ptr<ui::View> pageLoading(ui::Rect frame, std::string const& text) override
    {
        loadingTexts.push_back(text);
        return ui::View::create(frame);
    }
    std::shared_ptr<ui::View> popupLoading(ui::Rect frame, std::optional<std::string> const& text,
        std::optional<std::string> const& subText) override
    {
        popups.push_back({ frame, text, subText });
        return ui::View::create(frame);
    }

    std::vector<Tip> tips;
    std::vector<std::string> loadingTexts;
    std::vector<Popup> popups;
};

// Counts as a bubble by implementing KDBubbleView; mainTouch sets what isMainTouchView reports.
class Bubble : public ui::View
    , public kd::KDBubbleView {
public:
    bool mainTouch = false;
    bool isMainTouchView() const override { return mainTouch; }
};

// A list screen: it places its tips and loading views, reloads and leaves its loading state.
class ListPage : public KDBaseViewCTL
    , public kd::KDLoadItemsHook
    , public kd::KDResetLoadStateHook {
public:
    // The frame the screen gives to tips and to the loading label; tests compare frames against
    // it.
    ui::Rect loadingRect { 0, 64, 320, 400 };
    int loads = 0;
    int resets = 0;
    ui::Rect getLoadingRect() override { return loadingRect; }
    // Counted so a test can see that a retry or a failure reached each hook.
    void loadItems() override { ++loads; }
    void resetLoadState() override { ++resets; }
};

// A screen that puts up its chrome as it loads, as the app's screens do.
class ChromedPage : public ListPage {
public:
    void viewDidLoad() override
    {
        ListPage::viewDidLoad();
        // Base set-up first, then the status style, then the custom bar with its back button, and
        // last a tip of type 5.
        resetStyleForIOS7();
        addBackButtonToNavigator();
        showPageTip("没有数据", std::nullopt, 5);
    }
};

class KDBaseViewCTLChromeTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The chrome's pictures, told apart by their widths, in a copy of the fixture bundle.
        bundle = tempRoot() / "bundle";
        std::filesystem::copy(fixturePath("bundle"), bundle, std::filesystem::copy_options::recursive);
        // Written after the fixture copy, replacing any pictures of the same names.
        for (auto const& [name, width] : pictureWidths) {
            auto png = ui::Image::withColor(ui::Color::redColor(), { double(width), 2 })->pngData();
            ASSERT_TRUE(base::FileManager::writeAtomically((bundle / name).string(), png));
        }
        base::Bundle::setMainPath(bundle.string());

        views = std::make_shared<FakeChromeViews>();
        // Installed before the page is made, so every screen in the test gets its chrome views
        // through the recorder.
        kd::KDPageChromeViews::install(views);
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        // The default screen for most tests, made the root of a key window so that its view lives
        // in a window.
        page = ui::ViewController::make<ListPage>();
        window->setRootViewController(page);
    }

    // The bundled picture an image was read from; "" for none.
    std::string pictureName(std::shared_ptr<ui::Image> const& image) const
    {
        // The widths differ, so at most one name matches; a null image or an unknown width gives
        // "".
        for (auto const& [name, width] : pictureWidths) {
            if (image && image->pixelWidth() == width)
                return name;
        }
        return "";
    }

    static int countTagged(ui::View& view, int tag)
    {
        int count = 0;
        // The lambda adds one for each visited view that carries the tag.
        view.visit([&](std::shared_ptr<ui::View> const& v) {
            count += v->tag() == tag;
            return false;
        });
        return count;
    }

    // Each chrome picture gets its own width so pictureName can tell them apart.
    std::map<std::string, int> const pictureWidths {
        { "common_goback_btn.png", 11 },
        { "common_navbar_bg@2x.png", 12 },
        { "top_horizontal_line@2x.png", 13 },
    };
    std::filesystem::path bundle;
    std::shared_ptr<FakeChromeViews> views;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ListPage> page;
};

TEST_F(KDBaseViewCTLChromeTest, ChromeViewsCarryTheirTagsWhereTheyLive)
{
    auto root = KDBaseViewCTL::create();
    auto navigation = kd::KDUINavigationController::create(root);
    // The screen draws its own bar.
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    auto screen = ui::ViewController::make<ChromedPage>();
    // Pushed without animation, so the chrome from viewDidLoad is there for the checks below.
    navigation->pushViewController(screen, /*animated=*/false);

    auto content = screen->view();
    auto bar = screen->kdNavigatorView();
    auto backButton = std::dynamic_pointer_cast<ui::Button>(bar->viewWithTag(KDBaseViewCTL::backButtonTag));
    ASSERT_TRUE(backButton);
    EXPECT_EQ(backButton->superview(), bar);
    // The back button sits at x 5, y 4 on the bar, 36 points square.
    EXPECT_EQ(backButton->frame(), (ui::Rect { 5, 4, 36, 36 }));
    EXPECT_EQ(pictureName(backButton->imageForState(ui::ControlState::Normal)), "common_goback_btn.png");

    // The title label waits for a text; it has a frame only on a tablet in landscape.
    auto title = std::dynamic_pointer_cast<ui::Label>(bar->viewWithTag(KDBaseViewCTL::naviTitleLabelTag));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->superview(), bar);
    EXPECT_EQ(title->frame(), ui::Rect {});
    EXPECT_EQ(title->font(), ui::Font::systemFont(22));
    EXPECT_EQ(title->textColor(), kd::colorWithHex(0xE63B53));
    EXPECT_EQ(title->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(title->text(), "");
    // naviTitleTextLabel writes into the same tagged label rather than making a new one.
    screen->naviTitleTextLabel("品牌特卖");
    EXPECT_EQ(title->text(), "品牌特卖");

    // The bar is styled for the screen.
    EXPECT_EQ(pictureName(bar->layer()->contents()), "common_navbar_bg@2x.png");
    // The bar spans the content view's width and is 64 high.
    EXPECT_EQ(bar->frame(), (ui::Rect { 0, 0, content->frame().width(), 64 }));
    EXPECT_EQ(bar->backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(bar->titleFont(), ui::Font::systemFont(17));
    EXPECT_FALSE(bar->displayShadow());

    auto status = screen->fetchStatusBar();
    ASSERT_TRUE(status);
    // The status view is found by tag in the content view, not on the bar.
    EXPECT_EQ(status->tag(), KDBaseViewCTL::statusViewTag);
    EXPECT_EQ(status->superview(), content);

    auto tip = content->viewWithTag(KDBaseViewCTL::pageTipTag);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->superview(), content);
    EXPECT_EQ(tip, views->tips.back().view);
    // The tip fills the rect from getLoadingRect, {0, 64, 320, 400} in ListPage, on a white
    // background.
    EXPECT_EQ(tip->frame(), screen->loadingRect);
    EXPECT_EQ(tip->backgroundColor(), ui::Color::whiteColor());

    // The back button takes the screen back.
    auto inWindow = backButton->convertRectToView(backButton->bounds(), nullptr);
    // A real hit test in window coordinates: the tap must reach the back button itself, and the
    // navigation then pops back to root.
    auto hit = ui::Input::tapAt(window, { inWindow.midX(), inWindow.midY() });
    EXPECT_EQ(hit, backButton);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(KDBaseViewCTLChromeTest, TitleLabelSpansTheMiddleOfTheBarOnATabletInLandscape)
{
    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
    // Landscape on a tablet is where addNaviTextLabel gives the label a frame.
    ui::Application::shared().setStatusBarOrientation(static_cast<int>(ui::InterfaceOrientation::LandscapeLeft));
    auto screen = KDBaseViewCTL::create();
    screen->kdNavigatorView()->setFrame({ 0, 0, 1024, 64 });
    screen->addNaviTextLabel();
    auto title = screen->kdNavigatorView()->viewWithTag(KDBaseViewCTL::naviTitleLabelTag);
    ASSERT_TRUE(title);
    auto const frame = title->frame();
    // On a 1024-wide bar the label starts at 1024 / 6 ≈ 170.67 and is 1024 × 2 / 3 ≈ 682.67 wide,
    // leaving 170.67 at each side. It takes the bar's full 64-point height.
    EXPECT_NEAR(frame.x(), 1024.0 / 6, 1e-9);
    EXPECT_NEAR(frame.width(), 1024.0 * 2 / 3, 1e-9);
    EXPECT_EQ(frame.y(), 0);
    EXPECT_EQ(frame.height(), 64);
}

TEST_F(KDBaseViewCTLChromeTest, StatusViewComesOnceFromSystemSevenOn)
{
    struct Case {
        char const* name;
        base::DeviceProfile device;
        char const* executable;
        double width;
        std::optional<ui::Color> colour;
    } const cases[] = {
        { "system 6", base::DeviceProfile::phone(568, "6.1"), "fendra", 0, std::nullopt },
        { "this app", base::DeviceProfile::phone(568, "7.0"), "fendra", 320, kd::colorWithHex(0xF05044) },
        { "another app on a phone", base::DeviceProfile::phone(568, "8.0"), "other", 320, kd::colorWithHex(0xE63955) },
        { "another app on a tablet", base::DeviceProfile::tablet("8.0"), "other", 768, ui::Color::whiteColor() },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        base::DeviceProfile::setCurrent(c.device);
        auto info = base::FileManager::readText((fixturePath("bundle") / "Info.json").string());
        ASSERT_TRUE(info);
        auto at = info->find("\"fendra\"");
        ASSERT_NE(at, std::string::npos);
        // 8 is the length of the quoted name found above, quotes included, so exactly that token
        // is replaced in the copy's Info.json.
        info->replace(at, 8, std::string("\"") + c.executable + "\"");
        ASSERT_TRUE(base::FileManager::writeAtomically((bundle / "Info.json").string(), *info));
        // The bundle is pointed at the rewritten copy before the screen is made.
        base::Bundle::setMainPath(bundle.string());

        auto screen = KDBaseViewCTL::create();
        screen->resetStyleForIOS7();
        // Called twice so the count below shows that a second call adds no second status view.
        screen->resetStyleForIOS7();
        auto status = screen->fetchStatusBar();
        // System 6 gets no status view. From 7.0 on there is exactly one, 20 high across the
        // device width: 320 on the phones, 768 on the tablet.
        EXPECT_EQ(countTagged(*screen->view(), KDBaseViewCTL::statusViewTag), c.colour ? 1 : 0);
        // Scroll insets adjust automatically only when there is no status view.
        EXPECT_EQ(screen->automaticallyAdjustsScrollViewInsets(), !c.colour);
        if (!c.colour)
            continue;
        ASSERT_TRUE(status);
        EXPECT_EQ(status->frame(), (ui::Rect { 0, 0, c.width, 20 }));
        // The colour depends on the executable name and, for other apps, on the device: one red
        // for this app, another red for other apps on a phone, and white on a tablet.
        EXPECT_EQ(status->backgroundColor(), c.colour);
        EXPECT_EQ(screen->edgesForExtendedLayout(), ui::RectEdge::None);
        EXPECT_FALSE(screen->extendedLayoutIncludesOpaqueBars());
    }
}

TEST_F(KDBaseViewCTLChromeTest, PageTipShowsOneTextAndItsPictureByType)
{
    struct Case {
        std::optional<std::string> title;
        std::optional<std::string> detail;
        int type;
        char const* text;
        char const* picture;
        bool button;
    } const cases[] = {
        { "网络不可用", "不显示", 0, "网络不可用", "bundle://message_network_not_reachable@2x.png", true },
        { std::nullopt, "服务器错误", 2, "服务器错误", "bundle://message_server_error@2x.png", true },
        { "页面不存在", std::nullopt, 3, "页面不存在", "bundle://message_server_error@2x.png", true },
        { std::nullopt, std::nullopt, 4, "", "bundle://message_network_error@2x.png", true },
        { "暂无数据", std::nullopt, 5, "暂无数据", "bundle://message_nodata@2x.png", false },
        { "t", std::nullopt, 1, "t", "bundle://message_network_error@2x.png", true },
        { "t", std::nullopt, 7, "t", "bundle://message_network_error@2x.png", true },
        { "t", std::nullopt, -1, "t", "bundle://message_network_error@2x.png", true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.type);
        // A title wins over the detail, the detail is used only without a title, and with neither
        // the text is "".
        page->showPageTip(c.title, c.detail, c.type);
        auto const& tip = views->tips.back();
        EXPECT_EQ(tip.text, c.text);
        // Types 0, 2, 3 and 5 choose a picture of their own, with 2 and 3 sharing one. Any other
        // type, such as 1, 7 or -1, falls back to type 4's network-error picture.
        EXPECT_EQ(tip.pictureUrl, c.picture);
        // Only type 5 hides the retry button.
        EXPECT_EQ(tip.buttonShown, c.button);
        // The screen itself is the tip's delegate.
        EXPECT_EQ(tip.delegate.lock(), page);
        // Each tip replaces the one before.
        EXPECT_EQ(countTagged(*page->view(), KDBaseViewCTL::pageTipTag), 1);
        EXPECT_EQ(page->view()->viewWithTag(KDBaseViewCTL::pageTipTag), tip.view);
    }
    // hidePageTip removes the tip from the view tree, not just from sight.
    page->hidePageTip();
    EXPECT_EQ(countTagged(*page->view(), KDBaseViewCTL::pageTipTag), 0);

    // A screen that places nothing gets tips with no size.
    auto plain = KDBaseViewCTL::create();
    plain->showPageTip("t", std::nullopt, 4);
    EXPECT_EQ(plain->view()->viewWithTag(KDBaseViewCTL::pageTipTag)->frame(), ui::Rect {});
}

// A page whose tips and loading view cover the whole page, its bar included: the bar stays in
// front, so a finger still finds the back button and the page can be left.
TEST_F(KDBaseViewCTLChromeTest, TipsAndLoadingOverTheWholePageLeaveTheBackButtonToTheFinger)
{
    auto root = KDBaseViewCTL::create();
    auto navigation = kd::KDUINavigationController::create(root);
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    auto screen = ui::ViewController::make<ChromedPage>();
    // The loading rect covers the whole screen, bar included, so only the order of the views keeps
    // the bar reachable.
    screen->loadingRect = ui::Screen::main().bounds();
    navigation->pushViewController(screen, /*animated=*/false);
    auto back = screen->kdNavigatorView()->viewWithTag(KDBaseViewCTL::backButtonTag);
    ASSERT_TRUE(back);

    // A button the page lays over its bar (a share button) lies in front of the bar, and stays
    // there whenever the bar comes up; a view over the page below the bar does not come up.
    auto bar = screen->kdNavigatorView();
    // The share button sits over the right end of the bar, 44 square, but as a subview of the
    // content view rather than of the bar.
    auto share = ui::Button::create(ui::ButtonType::Custom, { bar->frame().maxX() - 44, bar->frame().y(), 44, 44 });
    int shared = 0;
    // counter is the action's target object; the lambda counts each tap.
    auto counter = std::make_shared<base::Object>();
    share->addTarget(
        counter, [&](ui::Control&) { ++shared; }, ui::ControlEvent::TouchUpInside);
    screen->view()->addSubview(share);
    auto below = ui::View::create({ 0, bar->frame().maxY(), 320, 100 });
    screen->view()->addSubview(below);

    EXPECT_TRUE(testing_support::isVisible(*back));
    screen->showPageLoading(true);
    // Checked after each chrome change: the back button stays visible as the loading label and
    // then the tip go up.
    EXPECT_TRUE(testing_support::isVisible(*back));
    screen->showPageTip("网络连接错误", std::nullopt, 4);
    EXPECT_TRUE(testing_support::isVisible(*back));
    // The view just below the bar is now covered by the full-screen tip.
    EXPECT_FALSE(testing_support::isVisible(*below));
    // The share button still receives a tap while the tip is up.
    EXPECT_TRUE(testing_support::tap(share));
    screen->showPageLoading(false);
    screen->hidePageTip();
    screen->showPopupLoadingView(std::string("加载中"), /*fullScreen=*/false);
    screen->hideLoadingView();
    // A second tap once every loading view is gone, so two taps in all.
    EXPECT_TRUE(testing_support::tap(share));
    EXPECT_EQ(shared, 2);
    EXPECT_TRUE(testing_support::tap(back));
}

TEST_F(KDBaseViewCTLChromeTest, RetryFromTheTipStartsTheListAgainAtPageOne)
{
    auto model = kd::KDModel::create();
    // Starting from page 3 shows the retry going back to page 1.
    model->setPageNumber(3);
    page->setModel(model);
    page->showPageTip("网络连接错误", std::nullopt, 4);
    auto const& tip = views->tips.back();
    // Calls the delegate the tip was made with, as the tip's button would, passing the tip view as
    // both arguments.
    tip.delegate.lock()->didClickScreenTipView(tip.view, tip.view);
    EXPECT_EQ(model->pageNumber(), 1);
    // One reload through the KDLoadItemsHook override.
    EXPECT_EQ(page->loads, 1);
    // The tip stays until the screen replaces it.
    EXPECT_EQ(page->view()->viewWithTag(KDBaseViewCTL::pageTipTag), tip.view);

    // A screen without a reload only goes back to page 1; one without a model does nothing.
    auto plain = KDBaseViewCTL::create();
    plain->setModel(model);
    model->setPageNumber(2);
    // A base screen has no reload hook, so only the page number is reset; null views are accepted.
    plain->didClickScreenTipView(nullptr, nullptr);
    EXPECT_EQ(model->pageNumber(), 1);
    // With no model at all the call only has to return.
    KDBaseViewCTL::create()->didClickScreenTipView(nullptr, nullptr);
}

TEST_F(KDBaseViewCTLChromeTest, FailuresEndInTheNetworkErrorTip)
{
    // Reported straight, and through a failed delegate-style request.
    for (bool throughRequest : { false, true }) {
        SCOPED_TRACE(throughRequest);
        views->tips.clear();
        page->showPageLoading(true);
        // Both a page loading label and a full-screen popup are up before the failure.
        page->showPopupLoadingView("正在加载", /*fullScreen=*/true);
        if (throughRequest) {
            auto request = kd::KDASIFormDataRequest::create(net::Url::parse("http://127.0.0.1:9/list"));
            // The failure arrives as a dictionary holding a service method and the failed request.
            page->didNetworkError(base::Dictionary { { "serviceMethod", 3 }, { "request", base::Value(request) } });
            // On the request path the popup box has also left the window.
            EXPECT_FALSE(window->viewWithTag(kd::loadingHudTag));
        } else {
            page->dealError(kd::KDErrorDescription {});
        }
        EXPECT_FALSE(page->view()->viewWithTag(kd::pageLoadingTag));
        // The request path reaches resetLoadState twice and the direct path once.
        EXPECT_EQ(page->resets, throughRequest ? 2 : 1);
        ASSERT_EQ(views->tips.size(), 1u);
        EXPECT_EQ(views->tips[0].text, "网络连接错误");
        // Both paths end in the same network-error tip with the retry button, made exactly once.
        EXPECT_EQ(views->tips[0].pictureUrl, "bundle://message_network_error@2x.png");
        EXPECT_TRUE(views->tips[0].buttonShown);
        // Cleared at the end of each pass so the next pass starts with no loading views.
        page->hideLoadingView();
    }
}

TEST_F(KDBaseViewCTLChromeTest, PopupBoxIsOneAtATimeInTheWindowOrTheScreen)
{
    page->showPopupLoadingView("正在提交", /*fullScreen=*/true);
    // A second full-screen call while a box is up adds nothing: the count stays one, and only the
    // first text was recorded.
    page->showPopupLoadingView("again", /*fullScreen=*/true);
    EXPECT_EQ(countTagged(*window, kd::loadingHudTag), 1);
    auto box = window->viewWithTag(kd::loadingHudTag);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->superview(), window);
    // The box itself is clear; the popup view inside it fills the window bounds.
    EXPECT_EQ(box->backgroundColor(), ui::Color::clear());
    ASSERT_EQ(views->popups.size(), 1u);
    EXPECT_EQ(views->popups[0].frame, window->bounds());
    EXPECT_EQ(views->popups[0].text, "正在提交");
    EXPECT_EQ(views->popups[0].subText, std::nullopt);
    page->hidePopupLoadingView();
    EXPECT_EQ(countTagged(*window, kd::loadingHudTag), 0);
    page->hideLoadingView();

    // Within the screen, its custom bar stays above the box; a screen without one gets none.
    auto bar = page->kdNavigatorView();
    // Not full screen and with a sub text, so the box goes into the content view.
    page->showPopupLoadingView("正在支付", "请稍候", /*fullScreen=*/false);
    auto content = page->view();
    ASSERT_EQ(views->popups.size(), 2u);
    EXPECT_EQ(views->popups[1].frame, content->bounds());
    EXPECT_EQ(views->popups[1].subText, "请稍候");
    // The custom bar is the last subview and the box the one before it, so the bar stays above the
    // box.
    EXPECT_EQ(content->subviews().back(), bar);
    EXPECT_EQ(content->subviews().at(content->subviews().size() - 2)->tag(), kd::loadingHudTag);
    page->hideLoadingView();

    auto plain = KDBaseViewCTL::create();
    plain->showPopupLoadingView("正在支付", /*fullScreen=*/false);
    // Without a custom bar the box is the screen's only subview, with nothing moved above it.
    ASSERT_EQ(plain->view()->subviews().size(), 1u);
    EXPECT_EQ(plain->view()->subviews()[0]->tag(), kd::loadingHudTag);
}

TEST_F(KDBaseViewCTLChromeTest, PageLoadingLabelIsOneAndGoesOnNo)
{
    // Hiding when nothing is shown is harmless.
    page->showPageLoading(false);
    auto content = page->view();
    page->showPageLoading(true);
    auto label = content->viewWithTag(kd::pageLoadingTag);
    ASSERT_TRUE(label);
    // The label takes the loading rect and a light grey background.
    EXPECT_EQ(label->frame(), page->loadingRect);
    EXPECT_EQ(label->backgroundColor(), kd::colorWithHex(0xF0F0F0));
    EXPECT_EQ(views->loadingTexts, std::vector<std::string> { "努力加载中..." });

    content->addSubview(ui::View::create());
    page->showPageLoading(true);
    // A second show makes no new label (still one text recorded) but brings the existing one in
    // front of the view added meanwhile.
    EXPECT_EQ(views->loadingTexts.size(), 1u);
    EXPECT_EQ(content->subviews().back(), label);
    page->showPageLoading(false);
    // Hiding takes the label out of the view.
    EXPECT_FALSE(content->viewWithTag(kd::pageLoadingTag));
}

TEST_F(KDBaseViewCTLChromeTest, BubblesEndAboveTipsAndLoadingTheLastMainOneOnTop)
{
    auto content = page->view();
    auto bubble = [&](bool mainTouch) {
        auto made = ui::View::make<Bubble>();
        made->mainTouch = mainTouch;
        content->addSubview(made);
        return made;
    };
    // a and c report main touch, b and d do not.
    auto a = bubble(true);
    auto b = bubble(false);
    auto c = bubble(true);
    auto d = bubble(false);
    page->showPageTip("t", std::nullopt, 4);
    auto tip = content->viewWithTag(KDBaseViewCTL::pageTipTag);
    // After the tip goes up the bubbles sit above it in their order, except that c, the last
    // main-touch bubble, moves to the top.
    std::vector<std::shared_ptr<ui::View>> const afterTip { tip, a, b, d, c };
    EXPECT_EQ(content->subviews(), afterTip);

    page->showPageLoading(true);
    auto label = content->viewWithTag(kd::pageLoadingTag);
    std::vector<std::shared_ptr<ui::View>> const afterLabel { tip, label, a, b, d, c };
    // The loading label goes just above the tip but below every bubble, and the bubble order is
    // kept.
    EXPECT_EQ(content->subviews(), afterLabel);
}

TEST_F(KDBaseViewCTLChromeTest, HttpStatusTextsShowAsTextTips)
{
    struct Case {
        int code;
        char const* text;
    } const cases[] = {
        { 500, "服务器出错" },
        { 401, "您没有登录，请先登录" },
        { 404, "网络连接错误" },
        { 0, "网络连接错误" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.code);
        // Each code puts a text HUD in the window, found by tipHudTag.
        page->dealWithHttpStatusCode(c.code);
        auto hud = std::dynamic_pointer_cast<ui::ProgressHud>(window->viewWithTag(kd::tipHudTag));
        ASSERT_TRUE(hud);
        // The text may sit in either label, so both are joined. 500 and 401 have texts of their
        // own, while others such as 404 or 0 get the network-error text.
        EXPECT_EQ(hud->labelText() + hud->detailsLabelText(), c.text);
        // Hidden before the next code so each case finds its own HUD.
        kd::hideTip(*page);
    }
}

TEST_F(KDBaseViewCTLChromeTest, BackButtonBesideTheSystemBarLiesAlongTheBottom)
{
    struct Case {
        char const* system;
        double lift;
    } const cases[] = { { "7.0", 0 }, { "6.1", 20 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.system);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto screen = KDBaseViewCTL::create();
        // Both items are set first, so the checks can show what addBackButton does to them.
        screen->navigationItem()->setLeftBarButtonItem(ui::BarItem::create("返回"));
        screen->navigationItem()->setBackBarButtonItem(ui::BarItem::create("back"));
        screen->addBackButton();

        auto item = screen->navigationItem();
        // The back item is cleared, and the left item becomes a blank custom button with neither
        // title nor picture.
        EXPECT_FALSE(item->backBarButtonItem());
        ASSERT_TRUE(item->leftBarButtonItem());
        auto blank = std::dynamic_pointer_cast<ui::Button>(item->leftBarButtonItem()->customView());
        ASSERT_TRUE(blank);
        EXPECT_FALSE(blank->currentTitle());
        EXPECT_FALSE(blank->currentImage());

        auto bar = screen->kdNavigatorView();
        double const height = screen->view()->frame().height();
        // The 44-high bar lies along the bottom: y = height − 44 on 7.0, and 20 points higher,
        // height − 64, on 6.1.
        EXPECT_EQ(bar->frame(), (ui::Rect { 0, height - 44 - c.lift, screen->view()->frame().width(), 44 }));
        EXPECT_TRUE(bar->viewWithTag(KDBaseViewCTL::backButtonTag));
    }
}

// The system bar shows only on a screen whose own bar lies at its foot: there it is the only top
// bar and carries the title. Over a screen with its own bar at the top, or with none (a page of a
// screen around it), it stays hidden whatever came before.
TEST_F(KDBaseViewCTLChromeTest, AppearingScreenShowsTheSystemBarOnlyAboveABarAtItsFoot)
{
    std::vector<std::shared_ptr<ui::NavigationController>> handedOver;
    // Records each navigation controller handed over; the hook is cleared again at the end of the
    // test.
    KDBaseViewCTL::setNavigationHandOver([&](auto const& navigation) { handedOver.push_back(navigation); });
    struct Case {
        char const* name;
        // A member function that puts up the screen's own bar, or nullptr for none.
        void (KDBaseViewCTL::*bar)();
        bool systemBarShown;
    } const cases[] = {
        { "no bar of its own", nullptr, false },
        { "its bar at the top", &KDBaseViewCTL::addBackButtonToNavigator, false },
        { "its bar at the foot", &KDBaseViewCTL::addBackButton, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = KDBaseViewCTL::create();
        screen->setTitle("红包商城");
        if (c.bar)
            ((*screen).*(c.bar))();
        auto navigation = kd::KDUINavigationController::create(screen);
        window->setRootViewController(navigation);
        for (bool before : { false, true }) {
            // Both starting states are tried, so the result must not depend on what the bar showed
            // before.
            navigation->setNavigationBarHidden(before);
            screen->viewWillAppearDeal(/*animated=*/true);
            EXPECT_EQ(navigation->isNavigationBarHidden(), !c.systemBarShown);
            EXPECT_EQ(navigation->navigationBar()->isHidden(), !c.systemBarShown);
        }
        // Lays the window out so the visible texts reflect the bar's current state.
        window->layoutIfNeeded();
        auto const texts = testing_support::visibleTexts();
        // The title appears once when the system bar shows, and not at all otherwise.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "红包商城"), c.systemBarShown ? 1 : 0);
        ASSERT_FALSE(handedOver.empty());
        // Each appearance inside a navigation controller hands that controller over.
        EXPECT_EQ(handedOver.back(), navigation);
    }
    window->setRootViewController(nullptr);
    // Outside a navigation controller nothing is handed over.
    handedOver.clear();
    // A screen in no navigation controller hands nothing over.
    KDBaseViewCTL::create()->viewWillAppearDeal(/*animated=*/false);
    EXPECT_TRUE(handedOver.empty());
    // Cleared so that later tests do not call into this test's captured vector.
    KDBaseViewCTL::setNavigationHandOver(nullptr);
}

TEST_F(KDBaseViewCTLChromeTest, TopLineIsAFourPointPictureAcrossTheView)
{
    page->addTopHorizontalLine();
    auto const& sublayers = page->view()->layer()->sublayers();
    ASSERT_FALSE(sublayers.empty());
    // The line is the last layer added to the view's layer.
    auto line = sublayers.back();
    // Four points high across the full view width, showing the top-line picture.
    EXPECT_EQ(line->frame(), (ui::Rect { 0, 0, page->view()->frame().width(), 4 }));
    EXPECT_EQ(pictureName(line->contents()), "top_horizontal_line@2x.png");
}

} // namespace
