/*
 * Tests the toast view and the network banner at the top or bottom of the screen, using the test
 * clock and ui::ViewAnimator records to follow their timed fades and slides. The fixture registers
 * the toast's nib before each test. banner() builds a VelmoNetworkNotReachableTipView with
 * defaults: style 3, the right close picture, the no-network message and no delegate.
 * bannersOnScreen() counts window subviews that carry the banner tag. Banner heights follow from
 * 40 points of padding plus 16.8 for each 14-point line.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/views/tips/QNToastView.h"
#include "app/views/tips/VelmoNetworkNotReachableTipView.h"
#include "platform/base/Clock.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/app/views/AppViewsTest.h"

namespace {

using app::VelmoNetworkNotReachableTipView;
using ui::Color;
using ui::Rect;

// Fifteen characters, which at 14 points fill exactly the 210-wide message label beside the right
// picture.
constexpr char const* noNetwork = "当前处于无网络连接，请检查设置";

class ToastAndBannerTest : public testing_support::AppViewsTest {
protected:
    void SetUp() override
    {
        AppViewsTest::SetUp();
        // Registered in every SetUp, before any toast is created.
        app::QNToastView::registerNib();
    }

    std::shared_ptr<VelmoNetworkNotReachableTipView> banner(int position, int style = 3, bool right = true,
        std::string const& text = noNetwork, std::weak_ptr<app::KDBMessageViewDelegate> delegate = {})
    {
        return VelmoNetworkNotReachableTipView::create(text, std::move(delegate), style, position, right);
    }
    // Counts only direct subviews of the window; a banner nested deeper is not counted.
    int bannersOnScreen() const
    {
        int count = 0;
        for (auto const& view : m_window->subviews())
            count += view->tag() == VelmoNetworkNotReachableTipView::viewTag;
        return count;
    }
};

struct ClickRecorder : app::KDBMessageViewDelegate {
    void didClickMessageView(VelmoNetworkNotReachableTipView& banner) override { clicked.push_back(&banner); }
    std::vector<VelmoNetworkNotReachableTipView*> clicked;
};

// The covered view stops taking touches as soon as showImg is called, and stays that way until the
// toast is removed at 1.75 s. The toast is hidden until 0.5 s, but it already blocks the button
// underneath during that time.
TEST_F(ToastAndBannerTest, AToastShowsHalfASecondAfterTheCallAndTheCoveredViewIgnoresTouchesUntilItIsGone)
{
    auto covered = ui::View::create(m_window->bounds());
    m_window->addSubview(covered);
    auto button = ui::Button::create(ui::ButtonType::Custom, { 10, 10, 40, 40 });
    covered->addSubview(button);
    int taps = 0;
    button->addTarget(
        nullptr, [&](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    auto tapButton = [&] { ui::Input::tapAt(m_window, { 30, 30 }); };

    auto toast = app::QNToastView::create({ 60, 200, 200, 150 });
    ASSERT_TRUE(toast->customView());
    EXPECT_EQ(toast->customView()->superview(), toast);
    toast->showImg("bundle://toast_smile.png", "ignored", covered);
    EXPECT_EQ(pictureName(toast->tipImg()->image()), "toast_smile.png");
    // The toast is added at once as the topmost subview of the covered view, though it stays
    // hidden.
    EXPECT_EQ(covered->subviews().back(), toast);
    EXPECT_TRUE(toast->isHidden());
    EXPECT_EQ(toast->superView(), covered);
    toast->layoutIfNeeded();
    EXPECT_EQ(toast->backgroundView()->layer()->cornerRadius(), 10);

    struct Step {
        double advance;
        bool hidden;
        bool shown;
    } const steps[] = {
        { 0, true, true },
        { 0.49, true, true },
        { 0.01, false, true }, // 0.5 s: fading in
        { 0.25, false, true },
        { 0.99, false, true }, // 1.74 s
        { 0.01, false, false }, // 1.75 s: gone
    };
    // Keeps the elapsed time for the trace, so a failing step shows its moment in seconds.
    double now = 0;
    for (auto const& step : steps) {
        clock().advance(step.advance);
        now += step.advance;
        SCOPED_TRACE(now);
        EXPECT_EQ(toast->isHidden(), step.hidden);
        EXPECT_EQ(toast->superview() == covered, step.shown);
        EXPECT_EQ(covered->isUserInteractionEnabled(), !step.shown);
        int before = taps;
        tapButton();
        EXPECT_EQ(taps - before, step.shown ? 0 : 1);
    }
    // The last animation recorded is the 0.25 s ease-in-out fade. It has a delegate, which the
    // removal at 1.75 s appears to hang on.
    auto const& fade = ui::ViewAnimator::shared().records().back();
    EXPECT_EQ(fade.duration, 0.25);
    EXPECT_EQ(fade.options.curve, ui::AnimationCurve::EaseInOut);
    EXPECT_TRUE(fade.hasDelegate);
}

// Position 0 rests at y 20. Position 1 rests on the bottom of the 568-high window, at 568 − 56.8 =
// 511.2. Any other value, such as 7, rests at y 0. Each slide takes 0.3 s.
TEST_F(ToastAndBannerTest, ABannerSlidesToItsRestingPlaceAtTheTopOrBottomOfTheScreen)
{
    // One line of the 14-point font: 40 + 16.8 points high.
    struct Case {
        int position;
        double restY;
    } const cases[] = {
        { 0, 20 },
        { 1, 568 - 56.8 },
        { 7, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.position);
        auto view = banner(c.position);
        EXPECT_EQ(view->frameHeight(), 56.8);
        view->show();
        EXPECT_EQ(view->superview(), m_window);
        EXPECT_EQ(view->tag(), 2329944);
        EXPECT_NEAR(view->frame().y(), c.restY, 1e-9);
        EXPECT_EQ(view->frame().size, (ui::Size { 320, 56.8 }));
        EXPECT_EQ(ui::ViewAnimator::shared().records().back().duration, 0.3);
        view->removeFromSuperview();
    }
}

// While the first banner is in the window, a second show adds nothing, whatever position the
// second one has.
TEST_F(ToastAndBannerTest, WhileABannerIsOnScreenAnotherIsDropped)
{
    auto first = banner(0);
    first->show();
    auto second = banner(1);
    second->show();
    EXPECT_FALSE(second->superview());
    EXPECT_EQ(first->superview(), m_window);
    EXPECT_EQ(bannersOnScreen(), 1);
}

// A tap anywhere on the banner, with or without a delegate, slides it to −56.8 (its own height
// above the screen). It tells the delegate once and removes the banner after the 0.3 s slide.
TEST_F(ToastAndBannerTest, TappingTheBannerAnywhereSlidesItOutAndRemovesIt)
{
    auto recorder = std::make_shared<ClickRecorder>();
    struct Case {
        char const* name;
        ui::Point point;
        bool withDelegate;
    } const cases[] = {
        { "on the close mark", { 299, 48.4 }, true },
        { "on the message", { 100, 45 }, true },
        { "without a delegate", { 10, 30 }, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->clicked.clear();
        auto view = banner(0, 3, true, noNetwork, c.withDelegate ? std::weak_ptr<app::KDBMessageViewDelegate>(recorder) : std::weak_ptr<app::KDBMessageViewDelegate>());
        view->show();
        // Waits out the 0.3 s slide-in before tapping.
        clock().advance(0.3);
        EXPECT_EQ(ui::Input::tapAt(m_window, c.point), view);
        EXPECT_EQ(view->frame().y(), -56.8);
        EXPECT_EQ(recorder->clicked, c.withDelegate ? std::vector<VelmoNetworkNotReachableTipView*> { view.get() } : std::vector<VelmoNetworkNotReachableTipView*> {});
        clock().advance(0.29);
        EXPECT_EQ(view->superview(), m_window);
        clock().advance(0.01);
        EXPECT_FALSE(view->superview());
    }
}

// A bottom banner dismissed 0.1 s into its slide-in is moved at once to y 568, just below the
// screen. It is removed 0.3 s after the dismiss, not after the slide-in would have ended.
TEST_F(ToastAndBannerTest, DismissingWhileSlidingInSlidesOutAtOnce)
{
    auto view = banner(1);
    view->show();
    clock().advance(0.1);
    view->dismissMessageView();
    EXPECT_EQ(view->frame().y(), 568);
    // The interrupted slide-in leaves it in place; the slide-out removes it when done.
    clock().advance(0.29);
    EXPECT_EQ(view->superview(), m_window);
    clock().advance(0.01);
    EXPECT_FALSE(view->superview());
    EXPECT_EQ(bannersOnScreen(), 0);
}

TEST_F(ToastAndBannerTest, TheNetworkManagerSlidesTheBannerOutWhenTheNetworkReturns)
{
    using net::Reachability;
    auto state = app::VelmoDataModelSingleton::sharedInstance();
    Reachability::setStatus(Reachability::NotReachable);
    auto view = banner(0, 3, false);
    view->show();
    clock().advance(0.3);

    // Going from NotReachable to a reachable status alone slides the banner out; nothing calls
    // dismiss here.
    Reachability::setStatus(Reachability::ReachableViaMobile);
    EXPECT_EQ(view->frame().y(), -56.8);
    clock().advance(0.3);
    EXPECT_FALSE(view->superview());
}

// The pictures are 22 square and centred in the 56.8 height: (56.8 − 22) / 2 = 17.4. The message
// starts at y 20, below the top padding. The 0.5-point line sits on the bottom edge: 56.8 − 0.5 =
// 56.3.
TEST_F(ToastAndBannerTest, TheBannerLaysOutItsPicturesMessageAndBottomLine)
{
    auto view = banner(0);
    view->show();
    view->layoutIfNeeded();
    EXPECT_EQ(view->backgroundColor(), Color::orange());
    EXPECT_EQ(pictureName(view->layer()->contents()), "common_navbar_bg.png");
    auto right = view->rightImageView();
    EXPECT_EQ(pictureName(right->image()), "message_no_network_close.png");
    EXPECT_FALSE(right->isHidden());
    EXPECT_EQ(view->messageLabel()->textColor(), Color::hex(0x986D47));
    EXPECT_EQ(view->messageLabel()->font(), ui::Font::systemFont(14));
    EXPECT_EQ(view->messageLabel()->numberOfLines(), 0);
    EXPECT_EQ(view->leftImageView()->frame(), (Rect { 28, 17.4, 22, 22 }));
    EXPECT_EQ(right->frame(), (Rect { 288, 17.4, 22, 22 }));
    EXPECT_EQ(view->messageLabel()->frame(), (Rect { 60, 20, 210, 16.8 }));
    EXPECT_EQ(view->bottomLineLayer()->frame(), (Rect { 0, 56.3, 320, 0.5 }));
    EXPECT_EQ(view->bottomLineLayer()->backgroundColor(), Color::hex(0xDDC8B7));

    // Sixteen characters (224 points) wrap beside the right picture and not without it.
    std::string sixteen = "当前处于无网络连接，请检查设置啊";
    EXPECT_EQ(banner(0, 3, true, sixteen)->frameHeight(), 40 + 2 * 16.8);
    auto wide = banner(0, 3, false, sixteen);
    EXPECT_EQ(wide->frameHeight(), 56.8);
    EXPECT_TRUE(wide->rightImageView()->isHidden());
    // A missing text measures as a zero size.
    EXPECT_EQ(VelmoNetworkNotReachableTipView::getTextSize(std::nullopt, 250), (ui::Size {}));

    // Styles 0 to 2 set a plain background colour, and style 9 sets none. None of these styles
    // puts the navbar picture in the layer contents, as style 3 does above.
    struct StyleCase {
        int style;
        std::optional<Color> background;
    } const styles[] = {
        { 0, Color::greenColor() },
        { 1, Color::redColor() },
        { 2, Color::gray() },
        { 9, std::nullopt },
    };
    for (auto const& c : styles) {
        auto plain = banner(0, c.style, false);
        EXPECT_EQ(plain->backgroundColor(), c.background) << c.style;
        EXPECT_FALSE(plain->layer()->contents()) << c.style;
    }
}

} // namespace
