/*
 * Tests the app's full-screen tip view, loading label, dark loading box and bubble popup, and the
 * page chrome that a KDBaseViewCTL screen uses to show them. Layout cases rely on the stated text
 * sizes and compare each part's frame through expectFrame. Tap cases go through ui::Input and
 * record what each delegate or hook hears. Bubble tests run the test clock past moveDuration to
 * finish growing and shrinking, and check that the window accepts touches again and that the home
 * bubble's seen flag in VelmoConfigManage is set. The loading tests fill loadingTipArray in the
 * shared data model.
 */
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/views/buttons/VelmoRectangleBorderButton.h"
#include "app/views/loading/VelmoActivityIndicatorView.h"
#include "app/views/loading/VelmoLoadingActivityLabel.h"
#include "app/views/loading/VelmoLoadingView.h"
#include "app/views/tips/VelmoBubblePopupView.h"
#include "app/views/tips/VelmoPageChromeViews.h"
#include "app/views/tips/VelmoScreenTipView.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "tests/app/views/AppViewsTest.h"

namespace {

using app::VelmoScreenTipView;

// Compares each field within 1e-9 because layouts built on 19.2- and 16.8-point lines give
// fractional positions.
void expectFrame(ui::View const& view, ui::Rect expected)
{
    auto const frame = view.frame();
    EXPECT_NEAR(frame.x(), expected.x(), 1e-9);
    EXPECT_NEAR(frame.y(), expected.y(), 1e-9);
    EXPECT_NEAR(frame.width(), expected.width(), 1e-9);
    EXPECT_NEAR(frame.height(), expected.height(), 1e-9);
}

// Keeps every (tip, sender) pair in order, so tests can tell a button tap apart from a tap on the
// tip itself.
class TipTaps : public app::VelmoScreenTipViewDelegate {
public:
    void didClickScreenTipView(std::shared_ptr<ui::View> const& tip, std::shared_ptr<ui::View> const& sender) override
    {
        taps.push_back({ tip, sender });
    }
    std::vector<std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>> taps;
};

// A list screen that reloads when the user retries.
class ListPage : public kd::KDBaseViewCTL
    , public kd::KDLoadItemsHook {
public:
    // Counts loadItems calls, and so the retries that the page tip starts.
    int loads = 0;
    // The page tip is expected to take exactly this rect as its frame.
    ui::Rect getLoadingRect() override { return { 0, 64, 320, 400 }; }
    void loadItems() override { ++loads; }
};

using PageTipAndLoadingViewsTest = testing_support::AppViewsTest;

// The parts stack vertically, centred in the view. In the first case the stack is 140 picture + 20
// + 19.2 title + 20 + 35 button = 234.2, so the picture starts at (400 − 234.2) / 2 = 82.9. A
// sub-title adds 10 + 16.8, which gives a top of 69.5. Across, the title is 6 × 16 = 96 wide at
// (320 − 96) / 2 = 112, and the button is 84 wide at 118. In the "taller than the view" case the
// 234.2 stack does not fit in 100, and the top is 0 rather than a negative value.
TEST_F(PageTipAndLoadingViewsTest, TipStacksItsPartsInTheMiddle)
{
    // Text sizes: 16-point CJK characters are 16 wide and lines 19.2 high; 14-point ones 14 and
    // 16.8. The button "查看详情" is 64 + 20 wide.
    struct Case {
        char const* name;
        std::optional<std::string> title;
        std::optional<std::string> subtitle;
        int style;
        double height;
        ui::Rect picture;
        ui::Rect titleFrame;
        std::optional<ui::Rect> subtitleFrame;
        std::optional<ui::Rect> button;
    } const cases[] = {
        { "title and button", "网络连接错误", std::nullopt, 1, 400, { 52.5, 82.9, 215, 140 }, { 112, 242.9, 96, 19.2 }, std::nullopt,
            ui::Rect { 118, 282.1, 84, 35 } },
        { "with a sub-title", "网络连接错误", "请检查网络", 1, 400, { 52.5, 69.5, 215, 140 }, { 112, 229.5, 96, 19.2 },
            ui::Rect { 125, 258.7, 70, 16.8 }, ui::Rect { 118, 295.5, 84, 35 } },
        { "title wraps at 240", "数据数据数据数据数据数据数据数据数据数据", std::nullopt, 0, 400,
            { 52.5, 100.8, 215, 140 }, { 40, 260.8, 240, 38.4 }, std::nullopt, std::nullopt },
        { "no title, no button", std::nullopt, std::nullopt, 0, 400, { 52.5, 120, 215, 140 }, { 160, 280, 0, 0 }, std::nullopt, std::nullopt },
        { "taller than the view", "网络连接错误", std::nullopt, 1, 100, { 52.5, 0, 215, 140 }, { 112, 160, 96, 19.2 }, std::nullopt,
            ui::Rect { 118, 199.2, 84, 35 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the four-argument create takes a sub-title; the other overload is used when there
        // is none.
        auto tip = c.subtitle ? VelmoScreenTipView::create(c.title, c.subtitle, {}, c.style) : VelmoScreenTipView::create(c.title, {}, c.style);
        tip->setFrame({ 0, 0, 320, c.height });
        // layoutSubviews is called directly because the tip is not in a window.
        tip->layoutSubviews();
        expectFrame(*tip->centerImageView(), c.picture);
        expectFrame(*tip->titleLabel(), c.titleFrame);
        EXPECT_EQ(tip->titleLabel()->text(), c.title.value_or(""));
        EXPECT_EQ(tip->titleLabel()->numberOfLines(), 0);
        // The sub-title label exists only when a sub-title was given, and the button only for
        // style 1, as the case table shows.
        ASSERT_EQ(bool(tip->subtitleLabel()), bool(c.subtitleFrame));
        if (c.subtitleFrame)
            expectFrame(*tip->subtitleLabel(), *c.subtitleFrame);
        ASSERT_EQ(bool(tip->centerButton()), bool(c.button));
        if (!c.button)
            continue;
        expectFrame(*tip->centerButton(), *c.button);
        EXPECT_EQ(tip->centerButton()->titleForState(ui::ControlState::Normal), "查看详情");
        EXPECT_EQ(tip->centerButton()->titleColorForState(ui::ControlState::Highlighted), ui::Color::whiteColor());
        EXPECT_EQ(pictureName(tip->centerButton()->backgroundImageForState(ui::ControlState::Normal)), "v6_common_border_button_bg.png");
    }
}

TEST_F(PageTipAndLoadingViewsTest, TipTellsItsDelegateOfEachTapAndWhoSentIt)
{
    // Style 1 has a button and style 0 has none, so for style 0 only taps on the tip body are
    // checked.
    for (int style : { 1, 0 }) {
        SCOPED_TRACE(style);
        auto delegate = std::make_shared<TipTaps>();
        auto tip = VelmoScreenTipView::create("网络连接错误", delegate, style);
        tip->setFrame(m_window->bounds());
        m_window->addSubview(tip);
        tip->layoutSubviews();

        if (auto button = tip->centerButton()) {
            EXPECT_TRUE(ui::Input::tap(button));
            ASSERT_EQ(delegate->taps.size(), 1u);
            EXPECT_EQ(delegate->taps[0].first, tip);
            EXPECT_EQ(delegate->taps[0].second, button);
            delegate->taps.clear();
        }
        // Anywhere else on the tip, the picture and the title included.
        ui::Input::tap(tip->centerImageView());
        ui::Input::tapAt(m_window, { 5, 5 });
        ASSERT_EQ(delegate->taps.size(), 2u);
        // Taps on the picture and on empty space both name the tip itself as the sender, not the
        // subview that was hit.
        for (auto const& [from, sender] : delegate->taps) {
            EXPECT_EQ(from, tip);
            EXPECT_EQ(sender, tip);
        }
        tip->removeFromSuperview();
    }

    // A tip whose delegate is gone takes taps quietly.
    auto tip = VelmoScreenTipView::create("t", std::make_shared<TipTaps>(), 1);
    tip->handleTouch(tip);
}

// The indicator, a 5-point gap and the label form a row centred across: small, 22 + 5 + 91 = 118
// at (320 − 118) / 2 = 101; big, 31 + 5 + 91 = 127 at 96.5. Below the row come 15 points and the
// sub-label. The whole block is centred in 200: 22 + 15 + 14.4 = 51.4 gives a top of 74.3. The
// label's centre matches the indicator's: 74.3 + 11 = 76.9 + 8.4. An empty sub-text leaves a
// zero-size sub-label at x 160.
TEST_F(PageTipAndLoadingViewsTest, LoadingLabelCentresItsRowAndTheSubTextBelow)
{
    struct Case {
        char const* name;
        int style;
        char const* subText;
        char const* picture;
        ui::Rect indicator;
        ui::Rect label;
        ui::Rect subLabel;
    } const cases[] = {
        // "努力加载中..." in 14 points is 70 + 21 wide and 16.8 high.
        { "small picture, no sub-text", 2, "", "message_small_loading@2x.png", { 101, 81.5, 22, 22 }, { 128, 84.1, 91, 16.8 },
            { 160, 118.5, 0, 0 } },
        { "small picture, a sub-text", 1, "快来抢红包", "message_small_loading@2x.png", { 101, 74.3, 22, 22 }, { 128, 76.9, 91, 16.8 },
            { 130, 111.3, 60, 14.4 } },
        { "big picture", 0, "", "message_big_loading@2x.png", { 96.5, 77, 31, 31 }, { 132.5, 84.1, 91, 16.8 }, { 160, 123, 0, 0 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = app::VelmoLoadingActivityLabel::create({ 0, 0, 320, 200 }, c.style, "努力加载中...");
        view->subLabel()->setText(c.subText);
        view->layoutSubviews();
        auto indicator = view->activityIndicatorView();
        ASSERT_TRUE(indicator);
        EXPECT_TRUE(indicator->isAnimating());
        EXPECT_EQ(pictureName(indicator->centerImageView()->image()), c.picture);
        expectFrame(*indicator, c.indicator);
        expectFrame(*view->label(), c.label);
        // The sub-label "快来抢红包" is 5 × 12 = 60 wide at the 12-point font, centred at (320 − 60) /
        // 2 = 130.
        expectFrame(*view->subLabel(), c.subLabel);
        // A second pass, now that the label has a height, keeps the row where it is.
        view->layoutSubviews();
        expectFrame(*view->label(), c.label);
        EXPECT_EQ(view->label()->textColor(), kd::colorWithHex(0xA0A0A0));
        EXPECT_EQ(view->subLabel()->font(), ui::Font::systemFont(12));
    }
}

// The 180 by 80 box is centred in 320 by 480: (320 − 180) / 2 = 70 and (480 − 80) / 2 = 200.
// Without its own sub-text, the box shows the entry of loadingTipArray that the test expects.
TEST_F(PageTipAndLoadingViewsTest, LoadingBoxIsADarkRoundedLabelInTheMiddle)
{
    auto state = app::VelmoDataModelSingleton::sharedInstance();
    state->lists().loadingTipArray = { "第一条", "第二条" };
    struct Case {
        std::optional<std::string> subText;
        char const* shown;
    } const cases[] = { { std::nullopt, "第二条" }, { "请稍候", "请稍候" } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.shown);
        auto box = app::VelmoLoadingView::create({ 0, 0, 320, 480 }, "正在提交", c.subText);
        box->layoutSubviews();
        auto label = box->activityLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->superview(), box);
        EXPECT_EQ(label->frame(), (ui::Rect { 70, 200, 180, 80 }));
        EXPECT_EQ(label->layer()->cornerRadius(), 3);
        EXPECT_EQ(label->backgroundColor(), ui::Color::black().withAlpha(0.7));
        EXPECT_EQ(label->label()->text(), "正在提交");
        EXPECT_EQ(label->subLabel()->text(), c.shown);
        EXPECT_EQ(pictureName(label->activityIndicatorView()->centerImageView()->image()), "message_big_loading@2x.png");
    }
}

// The host fills the window and the anchor sits at 100,50, 40 by 30. The popup is shown in the
// host with a 120-high image before each test, and each test gets a fresh bubble.
class BubblePopupTest : public testing_support::AppViewsTest {
protected:
    void SetUp() override
    {
        AppViewsTest::SetUp();
        host = ui::View::create(m_window->bounds());
        m_window->addSubview(host);
        anchor = ui::View::create({ 100, 50, 40, 30 });
        host->addSubview(anchor);
        popup = app::VelmoBubblePopupView::create();
        popup->setImageHeight(120);
        popup->showInView(host);
        bubble = ui::View::create();
    }

    std::shared_ptr<ui::View> host;
    std::shared_ptr<ui::View> anchor;
    std::shared_ptr<app::VelmoBubblePopupView> popup;
    std::shared_ptr<ui::View> bubble;
};

// The bubble's start rect sits on the anchor edge it opens from: 50 + 30 = 80 for below and the
// anchor top, 50, otherwise. The sender centre lies on the bubble edge that faces the anchor, at
// the anchor's middle x, 100 + 20 = 120. For above, that is −68 + 120 = 52. Direction 7 is neither
// value and opens at y 0.
TEST_F(BubblePopupTest, BubbleOpensBelowOrAboveItsAnchor)
{
    struct Case {
        int direction;
        ui::Rect start;
        ui::Rect open;
        ui::Point senderCenter;
    } const cases[] = {
        { app::VelmoBubblePopupView::below, { 0, 80, 5, 5 }, { 0, 68, 320, 120 }, { 120, 68 } },
        { app::VelmoBubblePopupView::above, { 0, 50, 5, 5 }, { 0, -68, 320, 120 }, { 120, 52 } },
        { 7, { 0, 50, 5, 5 }, { 0, 0, 320, 120 }, { 120, 0 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.direction);
        // The sender centre is cleared so that each case sets its own, not one left from the
        // previous run.
        popup->setSenderCenter({});
        popup->showBubbleView(bubble, anchor, c.direction);
        EXPECT_EQ(popup->frame(), host->bounds());
        EXPECT_EQ(popup->bubbleView(), bubble);
        EXPECT_EQ(bubble->superview(), popup);
        EXPECT_EQ(popup->originalImageViewRect(), c.start);
        EXPECT_EQ(bubble->frame(), c.open);
        EXPECT_EQ(popup->senderCenter(), c.senderCenter);
        // The window takes no touches while the bubble grows.
        EXPECT_FALSE(m_window->isUserInteractionEnabled());
        // Once the grow animation's time has passed, the window takes touches again.
        clock().advance(app::VelmoBubblePopupView::moveDuration);
        EXPECT_TRUE(m_window->isUserInteractionEnabled());
    }
}

// While a click callback is set, a tap goes to the callback and the popup stays. Once the callback
// is cleared, the next tap shrinks the bubble to scale 0.1 at the sender centre (120,68). After
// moveDuration it removes the popup and marks the home bubble as seen with "1".
TEST_F(BubblePopupTest, NextTouchShrinksTheBubbleAwayUnlessACallbackTakesIt)
{
    popup->showBubbleView(bubble, anchor, app::VelmoBubblePopupView::below);
    clock().advance(app::VelmoBubblePopupView::moveDuration);

    std::vector<ui::Point> touches;
    popup->setClickCallBack([&](app::VelmoBubblePopupView&, ui::Point point, ui::Event const*) { touches.push_back(point); });
    // A look at what a touch would meet is no touch: it goes to the popup and changes nothing.
    EXPECT_EQ(ui::Input::hitOnScreen({ 10, 300 }).view, popup);
    EXPECT_TRUE(touches.empty());
    ui::Input::tapAt(m_window, { 10, 300 });
    // The test lets the clock run a second before checking that the callback got the tap.
    clock().advance(1);
    ASSERT_FALSE(touches.empty());
    EXPECT_EQ(touches[0], (ui::Point { 10, 300 }));
    EXPECT_EQ(popup->superview(), host);

    popup->setClickCallBack(nullptr);
    // The bubble has not been closed yet, so no seen flag has been stored.
    EXPECT_FALSE(app::VelmoConfigManage().getBubbleStateOfHome());
    ui::Input::hitOnScreen({ 10, 300 });
    EXPECT_EQ(bubble->transform(), ui::Transform::identity());
    ui::Input::tapAt(m_window, { 10, 300 });
    EXPECT_EQ(bubble->transform(), ui::Transform::scale(0.1, 0.1));
    EXPECT_EQ(bubble->center(), (ui::Point { 120, 68 }));
    EXPECT_EQ(popup->superview(), host);
    clock().advance(app::VelmoBubblePopupView::moveDuration);
    EXPECT_FALSE(popup->superview());
    EXPECT_TRUE(m_window->isUserInteractionEnabled());
    EXPECT_EQ(app::VelmoConfigManage().getBubbleStateOfHome(), "1");
}

// A bubble that was closing counts as seen, whether or not its popup is still there.
TEST_F(BubblePopupTest, TheWindowTakesTouchesAgainAndAClosedBubbleStaysSeenWhenThePopupGoesMidMove)
{
    // Covers both ways the popup can go (removed only, or also released) and both animation phases
    // (growing, or shrinking after closeBubble).
    for (bool const released : { false, true }) {
        SCOPED_TRACE(released ? "popup released" : "popup only removed");
        for (bool const closing : { false, true }) {
            SCOPED_TRACE(closing ? "while shrinking" : "while growing");
            // Starts each case with the flag at "0", so only a closing bubble can turn it to "1".
            app::VelmoConfigManage().saveBubbleStateOfHome("0");
            auto shown = app::VelmoBubblePopupView::create();
            shown->showInView(host);
            shown->showBubbleView(ui::View::create(), anchor, app::VelmoBubblePopupView::below);
            if (closing) {
                clock().advance(app::VelmoBubblePopupView::moveDuration);
                shown->closeBubble();
            }
            // In both phases the window is locked when the popup goes, so the check after
            // moveDuration shows the lock being lifted.
            ASSERT_FALSE(m_window->isUserInteractionEnabled());
            shown->removeFromSuperview();
            if (released)
                shown.reset();
            clock().advance(app::VelmoBubblePopupView::moveDuration);
            EXPECT_TRUE(m_window->isUserInteractionEnabled());
            EXPECT_EQ(app::VelmoConfigManage().getBubbleStateOfHome(), closing ? "1" : "0");
            // Unlocks the window in any case, so a failed expectation does not carry over into the
            // next case.
            m_window->setUserInteractionEnabled(true);
        }
    }
}

class PageChromeTest : public testing_support::AppViewsTest {
protected:
    void SetUp() override
    {
        AppViewsTest::SetUp();
        // The app's views are installed before the page is made, so the page's tips and loading
        // views are the Velmo ones.
        app::VelmoPageChromeViews::install();
        page = ui::ViewController::make<ListPage>();
        m_window->setRootViewController(page);
    }

    std::shared_ptr<ListPage> page;
};

// Each tip type maps to its own picture. Only type 5 hides the retry button. A tap on the picture
// retries once, and a tap on a visible button retries again, so loads reaches 2 only when there is
// a button.
TEST_F(PageChromeTest, ScreensShowTheAppsTipsAndRetryFromThem)
{
    struct Case {
        int type;
        char const* picture;
        bool button;
    } const cases[] = {
        { 0, "message_network_not_reachable@2x.png", true },
        { 3, "message_server_error@2x.png", true },
        { 4, "message_network_error@2x.png", true },
        { 5, "message_nodata@2x.png", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.type);
        page->loads = 0;
        page->showPageTip(std::nullopt, "暂无数据", c.type);
        auto tip = std::dynamic_pointer_cast<VelmoScreenTipView>(page->view()->viewWithTag(kd::KDBaseViewCTL::pageTipTag));
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->titleLabel()->text(), "暂无数据");
        EXPECT_EQ(pictureName(tip->centerImageView()->image()), c.picture);
        EXPECT_EQ(tip->centerButton()->isHidden(), !c.button);
        // Laid out over the screen's loading rect.
        EXPECT_EQ(tip->frame(), page->getLoadingRect());
        // The 215-wide picture is centred in the 320-wide loading rect: (320 − 215) / 2 = 52.5.
        EXPECT_EQ(tip->centerImageView()->frame().x(), (320 - 215) / 2.0);

        ui::Input::tap(tip->centerImageView());
        if (c.button)
            ui::Input::tap(tip->centerButton());
        EXPECT_EQ(page->loads, c.button ? 2 : 1);
    }
}

TEST_F(PageChromeTest, LoadingViewsAreTheAppsWithTheLoadingTip)
{
    app::VelmoDataModelSingleton::sharedInstance()->lists().loadingTipArray = { "第一条", "第二条" };
    // The in-page loading view is the small-picture label framed to the loading rect. The later
    // full-screen popup box is added to the window instead, with white text.
    page->showPageLoading(true);
    auto label = std::dynamic_pointer_cast<app::VelmoLoadingActivityLabel>(page->view()->viewWithTag(kd::pageLoadingTag));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->label()->text(), "努力加载中...");
    EXPECT_EQ(label->subLabel()->text(), "第二条");
    EXPECT_EQ(pictureName(label->activityIndicatorView()->centerImageView()->image()), "message_small_loading@2x.png");
    EXPECT_EQ(label->frame(), page->getLoadingRect());

    page->showPopupLoadingView("正在提交", /*fullScreen=*/true);
    auto box = std::dynamic_pointer_cast<app::VelmoLoadingView>(m_window->viewWithTag(kd::loadingHudTag));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->frame(), m_window->bounds());
    EXPECT_EQ(box->activityLabel()->label()->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(box->activityLabel()->subLabel()->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(box->activityLabel()->subLabel()->text(), "第一条");
    // Hiding removes the box from the window; it is not only hidden.
    page->hideLoadingView();
    EXPECT_FALSE(box->superview());
}

} // namespace
