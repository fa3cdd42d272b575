/*
 * Tests the app's alert card and its twin subclass. They cover the card's layout of title, detail,
 * no-more-tip row and button bar, and button taps reaching a delegate before the card shrinks
 * away. They also cover stacking on host windows, the isAnyAlertUp query, and turning with the
 * status bar. The fixture makes a key, visible window in SetUp so that show() has a host. Its
 * helpers find the buttons in the bottom container and tap views through the window's hit testing.
 * The show and dismiss animations finish only when the fixture's clock is advanced by
 * animationDuration, so each test orders its show, advance and tap steps with care.
 */
#include "app/core/VelmoFunctions.h"
#include "app/views/alerts/EFAlertView.h"
#include "app/views/alerts/QNEFAlertView.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"

#include <cmath>
#include <numbers>

namespace {

using app::EFAlertView;
using app::QNEFAlertView;
using ui::Color;
using ui::Rect;
using Titles = std::vector<std::string>;

// One line of the detail's 13-point font; a CJK character is 13 points wide.
double lineHeight()
{
    // Measures one wide character with word wrap and no size limit and returns its height. Every
    // detail height in the layout cases is a whole multiple of this value.
    return ui::TextMetrics::shared().measure("字", ui::Font::systemFont(13), {}, ui::LineBreakMode::WordWrap).height;
}

// Frames built from measured text heights and rotations carry rounding noise.
testing::AssertionResult near(Rect actual, Rect expected)
{
    // Pairs each coordinate of the two rects and fails on the first pair that differs by more than
    // 1e-9. The failure message prints both rects in full, not just the coordinate that differed.
    double const values[][2] = { { actual.x(), expected.x() }, { actual.y(), expected.y() },
        { actual.width(), expected.width() }, { actual.height(), expected.height() } };
    for (auto const& pair : values) {
        if (std::abs(pair[0] - pair[1]) > 1e-9)
            return testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.width() << ", "
                                               << actual.height() << ") is not (" << expected.x() << ", " << expected.y()
                                               << ", " << expected.width() << ", " << expected.height() << ")";
    }
    return testing::AssertionSuccess();
}
testing::AssertionResult near(ui::Point actual, ui::Point expected)
{
    // A point is compared as a zero-size rect, so only x and y can fail.
    return near(Rect { actual, {} }, Rect { expected, {} });
}

// Concatenates count copies of the wide character; a count of zero or less gives an empty string.
std::string characters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "字";
    return text;
}

// Records a (tag, index) pair for each click. It also records whether the alert was still attached
// at that moment, which lets a test check that the delegate hears the click before the alert
// leaves the window.
struct Recorder : app::EFAlertViewDelegate {
    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override
    {
        taps.push_back({ alert.tag(), index });
        stillShown = alert.superview() != nullptr;
    }
    std::vector<std::pair<int, int>> taps;
    bool stillShown = false;
};

// A delegate of the protocol that leaves its operation out.
struct Silent : app::EFAlertViewDelegate { };

class EFAlertViewTest : public testing_support::MirelleTest {
protected:
    // Runs the base setup first, then makes a screen-sized window key and visible, so that every
    // show() in these tests finds this window as its host.
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
    }

    // Collects only the Button subviews of the bottom container, in subview order. The hairlines
    // are bare layers and never appear here. Tests index buttons by this order.
    std::vector<std::shared_ptr<ui::Button>> buttons(EFAlertView& alert) const
    {
        std::vector<std::shared_ptr<ui::Button>> found;
        for (auto const& view : alert.bottomContainer()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
                found.push_back(button);
        }
        return found;
    }
    // Taps the middle of a view through the window's hit testing, as a finger would.
    void tapOnScreen(ui::View& view)
    {
        // Converting to a null view gives window coordinates. The tap lands on the view's midpoint
        // only if the window's hit test reaches the view there, so anything covering it takes the
        // tap instead.
        auto frame = view.convertRectToView(view.bounds(), nullptr);
        ui::Input::tapAt(window, { frame.midX(), frame.midY() });
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(EFAlertViewTest, TheCardStacksTitleDetailCheckRowAndButtonBar)
{
    // Card heights follow detailTop + detailHeight + rowHeight + barHeight. For the first case
    // that is 60 + one line + 20 + 47.
    double const line = lineHeight();
    double const hair = app::hairlineWidth();
    std::string const shortDetail = "网络连接错误";
    // Wrapped to 260 points this takes three lines, to 280 points two.
    std::string const longDetail = characters(41);
    // twin selects the QNEFAlertView subclass, which uses a 300-point card instead of a 280-point
    // one. style 1 gives a 40-point no-more-tip row; style 0 gives a 20-point row. detailTop is 60
    // with a title and 20 without. The bar is 47 high for none to two buttons and 156 for three
    // stacked buttons (3 × 47 plus three 5-point gaps). Side-by-side frames follow width / count +
    // 1, for example 280 / 2 + 1 = 141 and 300 / 1 + 1 = 301. Stacked buttons are inset by 10 on
    // each side.
    struct Case {
        char const* name;
        bool twin;
        std::optional<std::string> title;
        std::optional<std::string> detail;
        int style;
        Titles titles;
        double detailTop;
        double detailHeight;
        double rowHeight;
        double barHeight;
        std::vector<Rect> buttonFrames;
    } const cases[] = {
        { "title, two buttons", false, "温馨提示", shortDetail, 0, { "取消", "确定" }, 60, line, 20, 47,
            { { 0, 0, 141, 47 }, { 141, 0, 141, 47 } } },
        { "no title, no detail, box, one button", false, std::nullopt, std::nullopt, 1, { "确定" }, 20, 0, 40, 47,
            { { 0, 0, 281, 47 } } },
        { "three stacked", false, "提示 !", longDetail, 0, { "去评分", "残忍拒绝", "不再提示" }, 60, 3 * line, 20, 156,
            { { 10, 0, 260, 47 }, { 10, 52, 260, 47 }, { 10, 104, 260, 47 } } },
        { "no buttons", false, "标题", shortDetail, 0, {}, 60, line, 20, 47, {} },
        { "twin, two buttons", true, "温馨提示", longDetail, 0, { "取消", "去绑定手机" }, 60, 2 * line, 20, 47,
            { { 0, 0, 151, 47 }, { 151, 0, 151, 47 } } },
        { "twin, one button, box", true, std::nullopt, shortDetail, 1, { "确定" }, 20, line, 40, 47, { { 0, 0, 301, 47 } } },
        { "twin, three stacked", true, "标题", std::nullopt, 0, { "a", "b", "c" }, 60, 0, 20, 156,
            { { 10, 0, 280, 47 }, { 10, 52, 280, 47 }, { 10, 104, 280, 47 } } },
    };
    // Both builders take optional title and detail and a vector of titles; the same case data
    // drives either class.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = c.twin ? QNEFAlertView::create2(c.title, c.detail, {}, c.style, c.titles)
                            : EFAlertView::create2(c.title, c.detail, {}, c.style, c.titles);
        double const width = c.twin ? 300 : 280;
        double const cardHeight = c.detailTop + c.detailHeight + c.rowHeight + c.barHeight;
        EXPECT_TRUE(near(alert->contentView()->frame(), { 0, 0, width, cardHeight }));
        // contentViewHeight must agree with the frame's height, not only with the frame set at
        // construction.
        EXPECT_NEAR(alert->contentViewHeight(), cardHeight, 1e-9);
        EXPECT_EQ(alert->contentView()->layer()->cornerRadius(), 3);
        EXPECT_TRUE(alert->contentView()->clipsToBounds());

        // The title label exists in every case but is attached only when a title is given. When
        // attached, it spans the full card width and is 45 high.
        EXPECT_EQ(alert->titleLabel()->superview() != nullptr, c.title.has_value());
        if (c.title) {
            EXPECT_EQ(alert->titleLabel()->frame(), (Rect { 0, 0, width, 45 }));
            // Only the title colour differs between the twin and the main card.
            EXPECT_EQ(alert->titleLabel()->textColor(), Color::hex(c.twin ? 0xFC4444 : 0x444444));
            EXPECT_EQ(alert->titleLabel()->text(), *c.title);
        }
        // The detail label exists even with no detail text. It then has zero height, and the row
        // sits directly at detailTop.
        auto detail = alert->detailLabel();
        ASSERT_TRUE(detail);
        EXPECT_TRUE(near(detail->frame(), { 10, c.detailTop, width - 20, c.detailHeight }));
        EXPECT_EQ(detail->textAlignment(), c.twin ? ui::TextAlignment::Center : ui::TextAlignment::Left);
        EXPECT_EQ(detail->textColor(), Color::hex(0xA0A0A0));
        // The no-more-tip row starts right under the detail, and the bar starts right under the
        // row, so each frame's top is the running sum of the heights above it.
        EXPECT_TRUE(near(alert->noMoreTipContainer()->frame(), { 0, c.detailTop + c.detailHeight, width, c.rowHeight }));
        EXPECT_TRUE(near(alert->bottomContainer()->frame(), { 0, c.detailTop + c.detailHeight + c.rowHeight, width, c.barHeight }));

        auto shown = buttons(*alert);
        ASSERT_EQ(shown.size(), c.buttonFrames.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->frame(), c.buttonFrames[i]);
            // A button's tag equals its index, and that index is what the delegate receives on a
            // click.
            EXPECT_EQ(shown[i]->tag(), static_cast<int>(i));
            EXPECT_EQ(shown[i]->currentTitle(), c.titles[i]);
            EXPECT_EQ(shown[i]->titleLabel()->font().pointSize(), 15);
            EXPECT_EQ(shown[i]->titleColorForState(ui::ControlState::Normal), Color::hex(0xE63955));
            EXPECT_EQ(shown[i]->titleColorForState(ui::ControlState::Highlighted), Color::whiteColor());
            auto highlight = shown[i]->backgroundImageForState(ui::ControlState::Highlighted);
            ASSERT_TRUE(highlight);
            // The highlighted background is a 1×1 image for every button.
            EXPECT_EQ(highlight->size(), (ui::Size { 1, 1 }));
            // More than two titles switches to stacked buttons, which get a 1-point border and a
            // radius of 3. Side-by-side buttons get neither.
            bool const stacked = c.titles.size() > 2;
            EXPECT_EQ(shown[i]->layer()->borderWidth(), stacked ? 1 : 0);
            EXPECT_EQ(shown[i]->layer()->cornerRadius(), stacked ? 3 : 0);
        }
        // Side by side: a hairline after each button and one along the top; stacked: none.
        std::vector<Rect> lines;
        for (auto const& layer : alert->bottomContainer()->layer()->sublayers()) {
            // Sublayers with no owning view are the hairlines. Button layers are skipped because
            // they belong to views.
            if (!layer->owningView()) {
                EXPECT_EQ(layer->backgroundColor(), Color::hex(0xE8E8E8));
                lines.push_back(layer->frame());
            }
        }
        std::vector<Rect> expectedLines;
        // The order matters because the whole vector is compared. There is one vertical 47-high
        // line at each button's right edge, then one horizontal line along the top. With no
        // buttons, only the top line remains.
        if (c.titles.size() <= 2) {
            for (auto const& frame : c.buttonFrames)
                expectedLines.push_back({ frame.maxX(), 0, hair, 47 });
            expectedLines.push_back({ 0, 0, width, hair });
        }
        EXPECT_EQ(lines, expectedLines);

        // The twin puts its bottomView first among the card's subviews and sizes it to the whole
        // card.
        if (auto twin = std::dynamic_pointer_cast<QNEFAlertView>(alert)) {
            EXPECT_EQ(alert->contentView()->subviews().front(), twin->bottomView());
            EXPECT_TRUE(near(twin->bottomView()->frame(), { 0, 0, width, cardHeight }));
            EXPECT_TRUE(twin->bottomView()->clipsToBounds());
        }
    }

    // The list form stops at the first null, as a nil-terminated list does.
    EXPECT_EQ(buttons(*EFAlertView::create("t", "d", {}, 0, { "取消", nullptr, "确定" })).size(), 1u);
    // A null in the first slot yields no buttons at all.
    EXPECT_TRUE(buttons(*EFAlertView::create("t", "d", {}, 0, { nullptr, "确定" })).empty());
    // The twin's list form, like the main one, takes every title up to the end when no null is
    // present.
    EXPECT_EQ(buttons(*QNEFAlertView::create("t", "d", {}, 0, { "a", "b", "c" })).size(), 3u);
}

TEST_F(EFAlertViewTest, TheNoMoreTipBoxSitsRightInItsRowAndDoesNothingOfItsOwn)
{
    auto recorder = std::make_shared<Recorder>();
    // Without styleNoMoreTip there is no check button.
    EXPECT_FALSE(EFAlertView::create("提示", "d", recorder, 0, { "好" })->checkBtn());

    auto alert = EFAlertView::create("提示", "有新版本", recorder, EFAlertView::styleNoMoreTip, { "取消", "更新" });
    auto box = alert->checkBtn();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->superview(), alert->noMoreTipContainer());
    EXPECT_EQ(box->titleForState(ui::ControlState::Normal), "不再提示");
    EXPECT_EQ(box->titleLabel()->font().pointSize(), 13);
    // The box sits 10 points from the right edge: 280 − 52 − 10 = 218, 10 down, and one text line
    // high.
    EXPECT_EQ(box->frame(), (Rect { 280 - 52 - 10, 10, 52, lineHeight() }));
    EXPECT_EQ(box->currentTitleColor(), Color::hex(0xA0A0A0));
    // Highlighting switches the title to the accent colour; the test resets it so the later taps
    // start from the normal state.
    box->setHighlighted(true);
    EXPECT_EQ(box->currentTitleColor(), Color::hex(0xE63955));
    box->setHighlighted(false);

    // The pop animation must finish before tapping, or the hit test may miss the still-scaled
    // card.
    alert->show();
    clock().advance(EFAlertView::animationDuration);
    tapOnScreen(*box);
    // By default a tap neither ticks the box nor reaches the delegate.
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(recorder->taps.empty());
    // A further second passes and the alert is still on the window, so the tap did not start a
    // dismissal either.
    clock().advance(1);
    EXPECT_EQ(alert->superview(), window);

    // A caller that wants a box that ticks attaches the toggle itself.
    box->addTarget(alert, &EFAlertView::handleCheckBtn, ui::ControlEvent::TouchUpInside);
    // With the toggle attached, each tap flips the selected state.
    tapOnScreen(*box);
    EXPECT_TRUE(box->isSelected());
    tapOnScreen(*box);
    EXPECT_FALSE(box->isSelected());
}

TEST_F(EFAlertViewTest, AButtonTellsTheDelegateWhileShownThenTheAlertShrinksAway)
{
    // The one recorder is shared across all cases. Each case's expected taps therefore include
    // those of the cases before it, and only the recorder cases add entries. For the same reason,
    // stillShown keeps the value set by the first case.
    auto recorder = std::make_shared<Recorder>();
    auto silent = std::make_shared<Silent>();
    struct Case {
        char const* name;
        std::weak_ptr<app::EFAlertViewDelegate> delegate;
        int button;
        std::vector<std::pair<int, int>> taps;
    } const cases[] = {
        { "recorder, second button", recorder, 1, { { 700, 1 } } },
        { "recorder, first button", recorder, 0, { { 700, 1 }, { 700, 0 } } },
        { "delegate without the operation", silent, 0, { { 700, 1 }, { 700, 0 } } },
        { "no delegate", {}, 1, { { 700, 1 }, { 700, 0 } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = QNEFAlertView::create("温馨提示", "绑定手机后才能进行积分消费", c.delegate, 0, { "取消", "去绑定手机" });
        // The tag set here is the 700 that appears in every recorded pair.
        alert->setTag(700);
        alert->show();
        clock().advance(EFAlertView::animationDuration);
        // Case button indexes refer to the order returned by buttons().
        tapOnScreen(*buttons(*alert)[c.button]);
        EXPECT_EQ(recorder->taps, c.taps);
        EXPECT_TRUE(recorder->stillShown);

        // The shrink: the card back to 0.3 and the backdrop out, then off the window.
        EXPECT_EQ(alert->alpha(), 0);
        EXPECT_EQ(alert->contentView()->transform(), ui::Transform::scale(EFAlertView::hiddenScale, EFAlertView::hiddenScale));
        EXPECT_EQ(alert->superview(), window);
        clock().advance(EFAlertView::animationDuration);
        EXPECT_FALSE(alert->superview());
    }
}

TEST_F(EFAlertViewTest, ShownAlertsCoverTheScreenAndStackOnTheirHostWindows)
{
    auto screen = ui::Screen::main().bounds();
    auto first = EFAlertView::create("第一", "d", {}, 0, { "好" });
    first->show();
    EXPECT_EQ(first->superview(), window);
    // A shown alert fills the screen with a translucent black backdrop behind the white card.
    EXPECT_EQ(first->frame(), (Rect { 0, 0, screen.width(), screen.height() }));
    EXPECT_EQ(first->backgroundColor(), Color::black().withAlpha(0.7));
    EXPECT_EQ(first->contentView()->backgroundColor(), Color::whiteColor());
    // The last recorded animation is the pop started by show(), and it lasts animationDuration.
    auto const& pop = ui::ViewAnimator::shared().records().back();
    EXPECT_EQ(pop.duration, EFAlertView::animationDuration);
    EXPECT_EQ(first->contentView()->transform(), ui::Transform::scale(1, 1));
    EXPECT_EQ(first->alpha(), 1);
    // The card is centred during layout, so layout must run before its centre is checked.
    first->layoutIfNeeded();
    EXPECT_EQ(first->contentView()->center(), (ui::Point { screen.width() / 2, screen.height() / 2 }));

    // A second alert lies above the first; the twin goes to the front-most window, key or not.
    auto second = EFAlertView::create("第二", "d", {}, 0, { "好" });
    second->show();
    // The front window is created after the second alert is shown and is never made key, yet the
    // twin still goes to it.
    auto front = ui::Window::create(screen);
    front->setWindowLevel(ui::WindowLevel::Alert);
    auto twin = QNEFAlertView::create("温馨提示", "网络连接错误", {}, 0, { "确定" });
    twin->show();
    EXPECT_EQ(twin->superview(), front);
    auto const& onWindow = window->subviews();
    ASSERT_GE(onWindow.size(), 2u);
    // The first alert sits just under the second on the original window; each show adds on top.
    EXPECT_EQ(onWindow[onWindow.size() - 2], first);
    EXPECT_EQ(onWindow.back(), second);

    // Closing the upper one leaves the lower in place; both closing operations shrink the alert.
    second->close();
    // closeSelf and close are both expected to remove their alert within one animationDuration.
    first->closeSelf();
    clock().advance(EFAlertView::animationDuration);
    EXPECT_FALSE(second->superview());
    EXPECT_FALSE(first->superview());
    // Closing alerts on one window leaves the twin on the other window untouched.
    EXPECT_EQ(twin->superview(), front);
}

// One of the app's alerts is up from its show until its dismissal starts, on a shown window; a
// system alert is not one of the app's.
TEST_F(EFAlertViewTest, AnAlertIsUpFromItsShowUntilItsDismissalStarts)
{
    // Nothing has been shown yet, so no alert is up.
    EXPECT_FALSE(EFAlertView::isAnyAlertUp());
    auto front = ui::Window::create(ui::Screen::main().bounds());
    front->setWindowLevel(ui::WindowLevel::Alert);
    auto twin = QNEFAlertView::create("温馨提示", "网络连接错误", {}, 0, { "确定" });
    // The front window is never unhidden before the show, so its alert does not count.
    twin->show();
    EXPECT_FALSE(EFAlertView::isAnyAlertUp()) << "on a window not shown";
    front->setHidden(false);
    EXPECT_TRUE(EFAlertView::isAnyAlertUp());
    // close() starts the dismissal, and the alert stops counting at once even though it is still
    // attached.
    twin->close();
    EXPECT_FALSE(EFAlertView::isAnyAlertUp()) << "shrinking away";
    // Advancing the clock lets the removal finish before the system-alert part begins.
    clock().advance(EFAlertView::animationDuration);

    auto system = ui::AlertView::create("提示", "", {}, "好");
    system->show();
    EXPECT_FALSE(EFAlertView::isAnyAlertUp()) << "a system alert";
    // Tapping the system alert's button dismisses it so that no alert is left for later tests.
    ASSERT_TRUE(testing_support::tapAlertButton("好"));
}

TEST_F(EFAlertViewTest, AlertsTurnWithTheStatusBarExceptTheMainOneFromSystem8)
{
    struct Case {
        char const* name;
        bool twin;
        char const* system;
        int orientation;
        std::optional<double> degrees;
        bool swapped;
    } const cases[] = {
        { "main, system 8, landscape", false, "8.0", 3, std::nullopt, false },
        { "main, system 7, landscape right", false, "7.1", 3, 90, true },
        { "main, system 7, upside down", false, "7.1", 2, 180, false },
        { "twin, system 8, landscape left", true, "8.0", 4, -90, true },
        { "twin, system 8, portrait", true, "8.0", 1, 0, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The device profile is set before the alert is made, since the system string decides
        // which alerts turn.
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        ui::Application::shared().setStatusBarOrientation(c.orientation);
        auto alert = c.twin ? QNEFAlertView::create2("t", "d", {}, 0, { "好" }) : EFAlertView::create2("t", "d", {}, 0, { "好" });
        alert->show();
        auto const screen = ui::Screen::main().bounds().size;
        // Degrees are converted to radians for the expected rotation.
        auto const turn = c.degrees ? ui::Transform::rotation(*c.degrees * std::numbers::pi / 180) : ui::Transform {};
        EXPECT_EQ(alert->transform(), turn);
        auto const size = c.swapped ? ui::Size { screen.height, screen.width } : screen;
        EXPECT_EQ(alert->bounds(), (Rect { { 0, 0 }, size }));
        // The card sits in the middle of the alert's own (possibly turned) coordinates.
        alert->layoutIfNeeded();
        EXPECT_TRUE(near(alert->contentView()->center(), { size.width / 2, size.height / 2 }));
        // Each case removes its alert so the next one is shown on a clean window.
        alert->removeFromSuperview();
    }

    // Turning the device while shown follows the status bar at once.
    ui::Application::shared().setStatusBarOrientation(1);
    auto alert = QNEFAlertView::create("t", "d", {}, 0, { "好" });
    alert->show();
    ui::Application::shared().setStatusBarOrientation(3);
    // The test posts the device-orientation notification after changing the status bar. The shown
    // alert then takes a quarter turn (π/2) and swaps its bounds.
    base::NotificationCenter::defaultCenter().post(base::notifications::deviceOrientationDidChange);
    EXPECT_EQ(alert->transform(), ui::Transform::rotation(std::numbers::pi / 2));
    EXPECT_EQ(alert->bounds().size, (ui::Size { ui::Screen::main().bounds().height(), ui::Screen::main().bounds().width() }));
}

} // namespace
