/*
 * Tests the tip and loading helpers for view controllers. They cover short-lived tip HUDs placed
 * in the first window, a loading HUD kept in a controller's view, an in-page loading label, the
 * lookup of the top view controller, the rotating custom loading view and the activity label's
 * layout. The fixture writes three tip pictures of different sizes into a folder made the main
 * bundle, then opens a first window whose root is a Page. Tips are read back by their tag, and
 * their lifetime is checked by advancing the fixture's clock. TearDown points the bundle back at
 * the fixture bundle.
 */
#include "framework/KDUI/KDActivityLabel.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDProgressHud.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <limits>

namespace {

// A screen that places its tips and loading views where a test says.
class Page : public kd::KDBaseViewCTL {
public:
    ui::Rect loadingRect;
    // Returns the rect a test set, so tests can see whether the in-page label takes it.
    ui::Rect getLoadingRect() override { return loadingRect; }
};

class TipTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The tip pictures, told apart by their sizes.
        auto folder = (tempRoot() / "pictures").string();
        base::FileManager::createDirectory(folder);
        // The error, fail and success pictures get sides 10, 11 and 12, so pictureSide tells which
        // one a tip loaded.
        for (auto const& [name, side] : { std::pair { "network_error.png", 10 }, { "tip_error.png", 11 }, { "tip_ok.png", 12 } }) {
            auto png = ui::Image::withColor(ui::Color::redColor(), { double(side), double(side) })->pngData();
            base::FileManager::writeAtomically(base::FileManager::join(folder, name), png);
        }
        // Tips load their pictures by name from the main bundle, so it must point here before any
        // tip is shown.
        base::Bundle::setMainPath(folder);

        // Tips go to this first window, whichever window shows the screen.
        firstWindow = ui::Window::create(ui::Screen::main().bounds());
        firstWindow->makeKeyAndVisible();
        page = ui::ViewController::make<Page>();
        firstWindow->setRootViewController(page);
    }
    void TearDown() override
    {
        // Puts the bundle back so later tests see the fixture's own resources.
        base::Bundle::setMainPath(fixturePath("bundle").string());
        MirelleTest::TearDown();
    }

    std::shared_ptr<kd::KDProgressHud> tip() const
    {
        // Null when no tip is in the first window.
        return std::dynamic_pointer_cast<kd::KDProgressHud>(firstWindow->viewWithTag(kd::tipHudTag));
    }
    // The side of the tip's picture (0 without one).
    double pictureSide() const
    {
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(tip()->customView());
        return picture && picture->image() ? picture->image()->size().width : 0;
    }

    std::shared_ptr<ui::Window> firstWindow;
    std::shared_ptr<Page> page;
};

TEST_F(TipTest, TipTextMovesToTheDetailsFromSeventeenCharacters)
{
    struct Case {
        std::string text;
        // Sixteen characters stay in the main label and seventeen move to the details. The limit
        // counts characters, not bytes: the 13-character Chinese text stays and the 17-character
        // one moves.
        bool details;
    } const cases[] = {
        { "1234567890123456", false },
        { "12345678901234567", true },
        { "收藏成功，去我的收藏看看吧", false },
        { "今天的红包已经抢完了，明天早点来吧", true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        kd::showTextTip(*page, c.text);
        ASSERT_TRUE(tip());
        EXPECT_EQ(tip()->labelText(), c.details ? "" : c.text);
        EXPECT_EQ(tip()->detailsLabelText(), c.details ? c.text : "");
        EXPECT_EQ(tip()->mode(), ui::ProgressHudMode::CustomView);
        // Hiding removes the tip at once, so the next case starts with none.
        kd::hideTip(*page);
        EXPECT_FALSE(kd::isTipExits(*page));
    }
}

TEST_F(TipTest, TipShowsInTheFirstWindowAndLeavesItAfterTwoSecondsAndTheFade)
{
    // The screen lives in a later window; the tip still goes to the first one.
    auto second = ui::Window::create(ui::Screen::main().bounds());
    second->makeKeyAndVisible();
    auto other = ui::ViewController::make<Page>();
    second->setRootViewController(other);

    kd::showSuccessTip(*other, "已保存");
    ASSERT_TRUE(tip());
    EXPECT_EQ(tip()->superview(), firstWindow);
    // The tip is added last so it sits above the other views, at the tip alpha and the window's
    // full bounds; the success picture is the 12-point one.
    EXPECT_EQ(firstWindow->subviews().back(), tip());
    EXPECT_FALSE(second->viewWithTag(kd::tipHudTag));
    EXPECT_EQ(tip()->alpha(), kd::tipAlpha);
    EXPECT_EQ(tip()->bounds(), firstWindow->bounds());
    EXPECT_EQ(pictureSide(), 12);

    // A tip lasts the shown time plus the fade, so it still exists 0.01 s before that sum and is
    // gone at it.
    clock().advance(kd::tipShownSeconds + ui::ProgressHud::animationDuration - 0.01);
    EXPECT_TRUE(kd::isTipExits(*other));
    clock().advance(0.01);
    EXPECT_FALSE(kd::isTipExits(*other));
}

TEST_F(TipTest, TipsNeverStackAndEachCallerShowsItsPicture)
{
    using Show = void (*)(ui::ViewController&, std::string const&);
    struct Case {
        char const* name;
        Show show;
        double side;
    } const cases[] = {
        { "error", kd::showErrorTip, 10 },
        { "fail", kd::showFailTip, 11 },
        { "success", kd::showSuccessTip, 12 },
        { "text", kd::showTextTip, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        kd::showTextTip(*page, "first");
        // While a tip is up, any further tip is dropped: the label keeps "first" and the window
        // holds one tagged view.
        c.show(*page, "second");
        EXPECT_EQ(tip()->labelText(), "first");
        int tips = 0;
        for (auto const& view : firstWindow->subviews())
            tips += view->tag() == kd::tipHudTag;
        EXPECT_EQ(tips, 1);

        // Once the first tip has timed out, the same call shows its own text and picture; the text
        // tip has none.
        clock().advance(kd::tipShownSeconds + ui::ProgressHud::animationDuration);
        c.show(*page, "second");
        ASSERT_TRUE(tip());
        EXPECT_EQ(tip()->labelText(), "second");
        EXPECT_EQ(pictureSide(), c.side);
        kd::hideTip(*page);
    }
}

TEST_F(TipTest, LoadingHudIsMadeOnceAndHidesInPlace)
{
    auto controller = ui::ViewController::create();
    firstWindow->setRootViewController(controller);
    auto view = controller->view();
    view->addSubview(ui::View::create({ 0, 0, 10, 10 }));
    // Showing twice with a subview added in between must reuse one HUD, take the newer text and
    // bring the HUD back to the front.
    kd::showLoadingView(*controller, "正在提交");
    view->addSubview(ui::View::create({ 0, 0, 10, 10 }));
    kd::showLoadingView(*controller, "正在支付");

    auto hud = std::dynamic_pointer_cast<ui::ProgressHud>(view->viewWithTag(kd::loadingHudTag));
    ASSERT_TRUE(hud);
    int huds = 0;
    for (auto const& subview : view->subviews())
        huds += subview->tag() == kd::loadingHudTag;
    EXPECT_EQ(huds, 1);
    EXPECT_EQ(hud->labelText(), "正在支付");
    EXPECT_EQ(hud->mode(), ui::ProgressHudMode::Indeterminate);
    EXPECT_EQ(hud->frame(), view->bounds());
    EXPECT_EQ(view->subviews().back(), hud);
    EXPECT_TRUE(kd::isLoadingViewExists(*controller));

    // For a plain controller, hiding leaves the HUD in its view but no longer counted as shown,
    // and showing again reuses that HUD.
    kd::hideLoadingView(*controller);
    EXPECT_FALSE(kd::isLoadingViewExists(*controller));
    EXPECT_EQ(hud->superview(), view);
    kd::showLoadingView(*controller, "again");
    EXPECT_TRUE(kd::isLoadingViewExists(*controller));
    EXPECT_EQ(view->viewWithTag(kd::loadingHudTag), hud);

    // A screen removes its HUD instead.
    kd::showLoadingView(*page, "正在提交");
    auto screenHud = page->view()->viewWithTag(kd::loadingHudTag);
    ASSERT_TRUE(screenHud);
    kd::hideLoadingView(*page);
    EXPECT_FALSE(screenHud->superview());
    EXPECT_FALSE(kd::isLoadingViewExists(*page));
}

TEST_F(TipTest, InPageLoadingLabelTakesTheLoadingRectOrTheViewBelowTheBars)
{
    // The label's frame below the bars starts at y 64 on system 7.0 and at 0 on 6.1, with 42 taken
    // off the height. The loading rect replaces that frame only in the last case, so an empty rect
    // or one 1 point wide is not used.
    struct Case {
        char const* system;
        ui::Rect loadingRect;
        bool usesRect;
    } const cases[] = {
        { "6.1", {}, false },
        { "7.0", {}, false },
        { "7.0", { 0, 100, 1, 300 }, false },
        { "7.0", { 0, 100, 320, 300 }, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " rect width " + std::to_string(c.loadingRect.width()));
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto screen = ui::ViewController::make<Page>();
        screen->loadingRect = c.loadingRect;
        auto view = screen->view();
        view->setBackgroundColor(ui::Color::hex(0xF0F0F0));
        // Showing twice must still leave a single label in the view.
        kd::showLoading(*screen, true);
        kd::showLoading(*screen, true);

        auto label = std::dynamic_pointer_cast<kd::KDActivityLabel>(view->viewWithTag(kd::pageLoadingTag));
        ASSERT_TRUE(label);
        EXPECT_EQ(view->subviews().size(), 1u);
        auto frame = view->frame();
        ui::Rect const below { frame.x(), std::string(c.system) == "7.0" ? 64.0 : 0.0, frame.width(), frame.height() - 42 };
        EXPECT_EQ(label->frame(), c.usesRect ? c.loadingRect : below);
        EXPECT_EQ(label->label()->text(), "正在加载...");
        // The label takes the view's background colour.
        EXPECT_EQ(label->backgroundColor(), view->backgroundColor());

        kd::showLoading(*screen, false);
        EXPECT_FALSE(view->viewWithTag(kd::pageLoadingTag));
        // A second hide with no label present is allowed.
        kd::showLoading(*screen, false);
    }
}

TEST_F(TipTest, TopViewControllerIsWhatReallyShows)
{
    auto alone = ui::ViewController::make<Page>();
    // With nothing presented or pushed, a controller is its own top.
    EXPECT_EQ(kd::topViewController(*alone), alone);

    auto presented = ui::ViewController::make<Page>();
    page->presentViewController(presented, /*animated=*/false);
    EXPECT_EQ(kd::topViewController(*page), presented);
    page->dismissViewController(/*animated=*/false);

    auto root = ui::ViewController::make<Page>();
    auto navigation = kd::KDUINavigationController::create(root);
    auto pushed = ui::ViewController::make<Page>();
    navigation->pushViewController(pushed, /*animated=*/false);
    // Asked from the navigation stack's root, the top is the last pushed controller.
    EXPECT_EQ(kd::topViewController(*root), pushed);
}

TEST_F(TipTest, CustomLoadingRotatesOnlyTheLoadingHudInCustomViewMode)
{
    // Builds a KDProgressHud on the page's view with a 30 x 30 custom view in custom view mode;
    // only the tag differs between the two HUDs built here.
    auto makeHud = [&](int tag) {
        auto hud = kd::KDProgressHud::create(page->view());
        hud->setTag(tag);
        hud->setCustomView(ui::View::create({ 0, 0, 30, 30 }));
        hud->setMode(ui::ProgressHudMode::CustomView);
        return hud;
    };
    auto loading = makeHud(kd::loadingHudTag);
    // Entering custom view mode with the loading tag starts a rotation stored under rotationKey.
    // It turns once fully about z from 0 every 0.8 s, repeats without end and does not reverse.
    auto const* rotation = loading->customView()->layer()->animationForKey(kd::KDProgressHud::rotationKey);
    ASSERT_TRUE(rotation);
    EXPECT_EQ(rotation->keyPath, "transform.rotation.z");
    EXPECT_EQ(rotation->from, ui::AnimationValue(0.0));
    EXPECT_EQ(rotation->to, ui::AnimationValue(6.2831855));
    EXPECT_EQ(rotation->duration, 0.8);
    EXPECT_EQ(rotation->repeatCount, std::numeric_limits<float>::max());
    EXPECT_FALSE(rotation->autoreverses);

    loading->stopCustomLoading();
    EXPECT_FALSE(loading->isCustomLoading());
    EXPECT_TRUE(loading->customView()->layer()->animationKeys().empty());
    // Becoming active restarts a stopped loading HUD's rotation.
    base::NotificationCenter::defaultCenter().post(base::notifications::applicationDidBecomeActive);
    EXPECT_TRUE(loading->isCustomLoading());
    EXPECT_TRUE(loading->customView()->layer()->animationForKey(kd::KDProgressHud::rotationKey));

    auto tipHud = makeHud(kd::tipHudTag);
    // A HUD with the tip tag gets no rotation, even after the app becomes active.
    base::NotificationCenter::defaultCenter().post(base::notifications::applicationDidBecomeActive);
    EXPECT_FALSE(tipHud->isCustomLoading());
    EXPECT_TRUE(tipHud->customView()->layer()->animationKeys().empty());
}

TEST_F(TipTest, ActivityLabelCentresItsRowWithinTheScreenWidth)
{
    // In the text case, the 20 x 20 indicator and the 93.5-wide label form one row, with the label
    // 26 points right of the indicator. The row spans 20 + 6 + 93.5 = 119.5, so (320 - 119.5) / 2
    // = 100.25 becomes x 100, and (100 - 20.4) / 2 = 39.8 becomes y 39. With no text, both are
    // zero-sized near the middle, and over-long text is capped at 278 wide.
    struct Case {
        char const* name;
        ui::Rect frame;
        std::optional<std::string> text;
        ui::Rect label;
        ui::Rect indicator;
    } const cases[] = {
        { "text", { 0, 0, 320, 100 }, "正在加载...", { 126, 39, 93.5, 20.4 }, { 100, 39, 20, 20 } },
        { "no text", { 0, 0, 320, 100 }, std::nullopt, { 163, 50, 0, 0 }, { 157, 50, 0, 0 } },
        { "wider than the screen", { 0, 0, 400, 100 }, std::string(40, 'x'), { 39, 39, 278, 20.4 }, { 13, 39, 20, 20 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = kd::KDActivityLabel::create(c.frame, 2, c.text);
        // layoutSubviews runs again after layoutIfNeeded, and a repeat pass must not move the
        // frames.
        label->layoutIfNeeded();
        label->layoutSubviews();
        EXPECT_EQ(label->label()->frame(), c.label);
        EXPECT_EQ(label->activityIndicator()->frame(), c.indicator);
        // The label's text colour is fixed, whatever the text.
        EXPECT_EQ(label->label()->textColor(), ui::Color::rgba(99 / 255.0, 109 / 255.0, 125 / 255.0));
    }

    // Given pictures instead, the label has no activity indicator. Its 40 x 40 image view animates
    // at (140, 60), and a full-width label 20 high sits 20 below it at y 120.
    auto pictures = kd::KDActivityLabel::create({ 0, 0, 320, 200 }, { ui::Image::withColor(ui::Color::redColor(), { 40, 40 }) }, 40, 40, std::string("加载中"));
    pictures->layoutSubviews();
    EXPECT_FALSE(pictures->activityIndicator());
    EXPECT_TRUE(pictures->centerImageView()->isAnimating());
    EXPECT_EQ(pictures->centerImageView()->frame(), (ui::Rect { 140, 60, 40, 40 }));
    EXPECT_EQ(pictures->label()->frame(), (ui::Rect { 0, 120, 320, 20 }));
}

} // namespace
