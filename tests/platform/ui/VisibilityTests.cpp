#include "platform/base/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace ui;

// A 320x568 window with a white bar at y 20-64 in front of a page, and on the page a card of
// 100x50 at (10,100) that clips its subviews.
class VisibilityTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = Window::create({ 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        page = View::create({ 0, 0, 320, 568 });
        window->addSubview(page);
        card = View::create({ 10, 100, 100, 50 });
        card->setClipsToBounds(true);
        page->addSubview(card);
        bar = View::create({ 0, 20, 320, 44 });
        bar->setBackgroundColor(Color::whiteColor());
        bar->setTag(64);
        window->addSubview(bar);
    }

    std::shared_ptr<Label> label(std::shared_ptr<View> const& in, Rect frame, std::string text)
    {
        auto view = Label::create(frame);
        view->setText(std::move(text));
        in->addSubview(view);
        return view;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<View> page;
    std::shared_ptr<View> card;
    std::shared_ptr<View> bar;
    std::shared_ptr<Window> extraWindow;
};

TEST_F(VisibilityTest, TellsWhyAPersonCantSeeAView)
{
    struct Case {
        char const* name;
        std::function<std::shared_ptr<View>()> make;
        Unseen unseen;
        char const* reason;
    };
    std::vector<Case> const cases {
        { "plain", [&] { return label(page, { 10, 200, 100, 20 }, "a"); }, Unseen::No, "" },
        { "under the bar", [&] { return label(page, { 10, 30, 100, 20 }, "a"); }, Unseen::Covered, "covered by View #64" },
        { "under the bar and a panel beside it",
            [&] {
                auto panel = View::create({ 0, 64, 320, 30 });
                panel->setBackgroundColor(Color::black());
                window->addSubview(panel);
                return label(page, { 10, 50, 100, 30 }, "a");
            },
            Unseen::Covered, "covered by View" },
        { "in front of the bar", [&] { return label(window, { 10, 30, 100, 20 }, "a"); }, Unseen::No, "" },
        { "inside the bar", [&] { return label(bar, { 10, 10, 100, 20 }, "a"); }, Unseen::No, "" },
        { "under a half-clear view",
            [&] {
                auto glass = View::create({ 0, 300, 320, 100 });
                glass->setBackgroundColor(Color::black().withAlpha(0.5));
                window->addSubview(glass);
                return label(page, { 10, 320, 100, 20 }, "a");
            },
            Unseen::No, "" },
        { "under a black shade of alpha 0.6",
            [&] {
                auto shade = View::create({ 0, 300, 320, 100 });
                shade->setBackgroundColor(Color::black());
                shade->setAlpha(0.6);
                window->addSubview(shade);
                return label(page, { 10, 320, 100, 20 }, "a");
            },
            Unseen::No, "" },
        { "under a navigation bar", [&] {
             window->addSubview(NavigationBar::create({ 0, 300, 320, 44 }));
             return label(page, { 10, 310, 100, 20 }, "a"); },
            Unseen::Covered, "covered by NavigationBar" },
        { "outside the clipping card", [&] { return label(card, { 10, 60, 80, 20 }, "a"); }, Unseen::Clipped, "outside the clipping View" },
        { "outside the window", [&] { return label(page, { 330, 10, 80, 20 }, "a"); }, Unseen::OutsideWindow, "outside the window" },
        { "zero size", [&] { return label(page, { 10, 200, 0, 20 }, "a"); }, Unseen::ZeroSize, "zero size" },
        { "hidden",
            [&] {
                auto view = label(page, { 10, 200, 100, 20 }, "a");
                view->setHidden(true);
                return view;
            },
            Unseen::Hidden, "hidden (Label \"a\")" },
        { "in a hidden card",
            [&] {
                card->setHidden(true);
                return label(card, { 0, 0, 80, 20 }, "a");
            },
            Unseen::Hidden, "hidden (View)" },
        { "alpha 0",
            [&] {
                page->setAlpha(0);
                return label(page, { 10, 200, 100, 20 }, "a");
            },
            Unseen::Transparent, "alpha 0 (View)" },
        { "under a window in front",
            [&] {
                auto front = Window::create({ 0, 0, 320, 568 });
                front->setBackgroundColor(Color::whiteColor());
                front->setHidden(false);
                front->setTag(9);
                extraWindow = front;
                return label(page, { 10, 200, 100, 20 }, "a");
            },
            Unseen::Covered, "covered by Window #9" },
        { "under the status bar", [&] { return label(page, { 10, 0, 100, 20 }, "a"); }, Unseen::Covered, "covered by the status bar" },
        { "not in a window", [&] { return label(View::create({ 0, 0, 320, 568 }), { 10, 200, 100, 20 }, "a"); }, Unseen::NotInWindow,
            "not in a shown window" },
    };
    for (auto const& c : cases) {
        auto view = c.make();
        auto sight = visibilityOf(*view);
        EXPECT_EQ(sight.unseen, c.unseen) << c.name << ": " << sight.reason();
        EXPECT_EQ(sight.reason(), c.reason) << c.name;
        extraWindow.reset();
        TearDown();
        SetUp();
    }
}

TEST_F(VisibilityTest, ATouchGoesToWhatShowsOfAView)
{
    // Half under the bar: the finger goes below the bar, to the middle of what shows.
    auto half = label(page, { 10, 30, 100, 50 }, "half");
    auto sight = visibilityOf(*half);
    ASSERT_TRUE(sight.seen());
    EXPECT_EQ(sight.partlyCoveredBy, bar);
    EXPECT_EQ(sight.touchPoint.x, 60);
    EXPECT_EQ(sight.touchPoint.y, 72);

    EXPECT_FALSE(sight.partlyClippedBy);

    // Partly outside the clipping card: the middle of the part inside it; the tree says what cuts
    // the rest off, as it does of a view wholly outside it.
    auto edge = label(card, { 50, 30, 100, 40 }, "edge");
    sight = visibilityOf(*edge);
    ASSERT_TRUE(sight.seen());
    EXPECT_EQ(sight.visibleRect, Rect(60, 130, 50, 20));
    EXPECT_EQ(sight.touchPoint.x, 85);
    EXPECT_EQ(sight.touchPoint.y, 140);
    EXPECT_FALSE(sight.partlyCoveredBy);
    EXPECT_EQ(sight.partlyClippedBy, card);
    auto const tree = describeScreen(ScreenTextMode::Tree);
    EXPECT_NE(tree.find("Label \"edge\" at 60,130 100x40 (partly seen: 25% of it shows, the largest part left uncovered 50x20; outside the clipping View)\n"),
        std::string::npos)
        << tree;
    // Cut by the card and its foot covered by a strip in front: both said, the cut first.
    auto strip = View::create({ 60, 145, 50, 5 });
    strip->setBackgroundColor(Color::whiteColor());
    strip->setTag(65);
    window->addSubview(strip);
    EXPECT_NE(describeScreen(ScreenTextMode::Tree)
                  .find("Label \"edge\" at 60,130 100x40 (partly seen: 19% of it shows, the largest part left uncovered 50x15; outside the clipping View; covered by View #65)\n"),
        std::string::npos)
        << describeScreen(ScreenTextMode::Tree);
}

TEST_F(VisibilityTest, TheScreenLeavesOutWhatCantBeSeenAndTheTreeSaysWhy)
{
    label(page, { 10, 30, 100, 20 }, "under the bar");
    label(page, { 10, 200, 100, 20 }, "seen");
    label(card, { 10, 60, 80, 20 }, "clipped");
    auto rules = Button::create(ButtonType::Custom, { 330, 300, 60, 20 });
    rules->setTitle("使用规则", ControlState::Normal);
    page->addSubview(rules);

    EXPECT_EQ(describeScreen(), "window\n"
                                "  \"seen\"\n");
    EXPECT_EQ(describeScreen(ScreenTextMode::Tree), "Window at 0,0 320x568 (key)\n"
                                                    "  View at 0,0 320x568\n"
                                                    "    View at 10,100 100x50\n"
                                                    "      Label \"clipped\" at 20,160 80x20 (unseen: outside the clipping View)\n"
                                                    "    Label \"under the bar\" at 10,30 100x20 (unseen: covered by View #64)\n"
                                                    "    Label \"seen\" at 10,200 100x20\n"
                                                    "    Button \"使用规则\" at 330,300 60x20 (unseen: outside the window)\n"
                                                    "  View #64 at 0,20 320x44\n");
    // A view a person sees comes first when two show the same text.
    auto seen = label(page, { 10, 400, 100, 20 }, "under the bar");
    EXPECT_EQ(findShownViewWithText("under the bar"), seen);
}

TEST_F(VisibilityTest, ASecureFieldShowsDotsNeverItsText)
{
    auto password = TextField::create({ 10, 200, 200, 30 });
    password->setTag(101);
    password->setSecureTextEntry(true);
    page->addSubview(password);
    password->type("密码pw1");
    EXPECT_EQ(password->text(), "密码pw1");
    EXPECT_EQ(password->displayedText(), "•••••");
    EXPECT_EQ(describeScreen(), "window\n"
                                "  field #101 \"•••••\" (editing)\n"
                                "keyboard\n");
    EXPECT_EQ(describeScreen(ScreenTextMode::Tree).find("pw1"), std::string::npos);
}

// The keyboard's keys (216 points at the foot of the 568-point screen while a field edits) lie in
// front of the app's windows and take the touches on them: what they cover is unseen, what they
// cover a part of is touched above them, and the screen and the tree say where they lie. A window
// above the keyboard's level stays in front of them.
TEST_F(VisibilityTest, TheKeyboardsKeysCoverWhatLiesUnderThem)
{
    auto field = TextField::create({ 10, 100, 200, 30 });
    page->addSubview(field);
    auto under = label(page, { 10, 400, 100, 20 }, "under the keys");
    auto half = label(page, { 10, 340, 100, 20 }, "half under");
    auto front = Window::create({ 0, 440, 320, 40 });
    front->setWindowLevel(WindowLevel::Alert);
    front->setHidden(false);
    auto above = label(front, { 10, 10, 100, 20 }, "above the keys");
    field->type("x");
    ASSERT_EQ(Keyboard::shared().keysFrame(), (Rect { 0, 352, 320, 216 }));

    auto const covered = visibilityOf(*under);
    EXPECT_EQ(covered.unseen, Unseen::Covered);
    EXPECT_EQ(covered.part, ScreenPart::Keyboard);
    EXPECT_EQ(covered.reason(), "covered by the keyboard");
    auto const partly = visibilityOf(*half);
    ASSERT_TRUE(partly.seen());
    EXPECT_EQ(partly.part, ScreenPart::Keyboard);
    EXPECT_LT(partly.touchPoint.y, 352);
    EXPECT_TRUE(visibilityOf(*above).seen());

    auto const screen = describeScreen();
    EXPECT_EQ(screen.find("under the keys"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  \"half under\"\nkeyboard\nwindow\n  \"above the keys\"\n"), std::string::npos) << screen;
    auto const tree = describeScreen(ScreenTextMode::Tree);
    EXPECT_NE(tree.find("Label \"under the keys\" at 10,400 100x20 (unseen: covered by the keyboard)\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("Label \"half under\" at 10,340 100x20 (partly seen: 60% of it shows, the largest part left uncovered 100x12; covered by the keyboard)\n"), std::string::npos)
        << tree;
    EXPECT_NE(tree.find("\nkeyboard at 0,352 320x216\nWindow at 0,440 320x40\n"), std::string::npos) << tree;

    EXPECT_TRUE(Input::hitOnScreen({ 160, 400 }).keyboard);
    EXPECT_EQ(Input::hitOnScreen({ 20, 455 }).window, front);
    EXPECT_FALSE(Input::hitOnScreen({ 160, 300 }).keyboard);

    // Put away, the keys cover nothing.
    field->resignFirstResponder();
    clock().advance(1);
    EXPECT_TRUE(visibilityOf(*under).seen());
    EXPECT_EQ(describeScreen().find("keyboard"), std::string::npos);
    EXPECT_FALSE(Input::hitOnScreen({ 160, 400 }).keyboard);
}

// A system alert lies in front of everything and covers what lies behind its frame, as a view in
// front does: a view wholly behind it is covered by the alert, one partly behind it partly seen
// (the screen leaves the first out, the tree names the alert on both). A second alert covers the
// first where it lies over it: wholly, the one behind has no line on the screen; partly, the screen
// lists it with the buttons that show, and the tree gives the share of it and of each button.
TEST_F(VisibilityTest, ASystemAlertCoversWhatLiesBehindItAndAnAlertInFrontTheOneBehind)
{
    auto behind = label(page, { 50, 270, 100, 20 }, "behind the alert");
    auto half = label(page, { 50, 320, 100, 20 }, "half behind");
    auto push = AlertView::create("", "新红包到账", {}, "确定", {});
    push->show();
    std::string const pushText = "alert \"\" \"新红包到账\" buttons \"确定\"";

    auto const covered = visibilityOf(*behind);
    EXPECT_EQ(covered.unseen, Unseen::Covered);
    EXPECT_EQ(covered.by, push);
    EXPECT_EQ(covered.reason(), "covered by " + pushText);
    auto const partly = visibilityOf(*half);
    ASSERT_TRUE(partly.seen());
    EXPECT_EQ(partly.partlyCoveredBy, push);
    EXPECT_GT(partly.touchPoint.y, push->frameOnScreen().maxY());

    auto const screen = describeScreen();
    EXPECT_EQ(screen, "window\n  \"half behind\"\n" + pushText + "\n");
    auto const tree = describeScreen(ScreenTextMode::Tree);
    auto const shows = pointsText(340 - push->frameOnScreen().maxY());
    for (auto const& line : { "Label \"behind the alert\" at 50,270 100x20 (unseen: covered by " + pushText + ")\n",
             "Label \"half behind\" at 50,320 100x20 (partly seen: " + std::to_string(static_cast<int>(std::lround((340 - push->frameOnScreen().maxY()) * 5)))
                 + "% of it shows, the largest part left uncovered 100x" + shows + "; covered by " + pushText + ")\n",
             pushText + " at " + rectText(push->frameOnScreen()) + "\n  button \"确定\" at " + rectText(push->buttonFrame(0)) + "\n" })
        EXPECT_NE(tree.find(line), std::string::npos) << line << "\n"
                                                      << tree;

    // A taller alert in front of the push's covers it whole: the screen gives no line of it.
    auto update = AlertView::create("升级提醒", "1. 摇红包更流畅\n2. 修复了个人中心的若干问题\n3. 新的红包专区\n4. 更快的启动", {}, "取消", { "立即升级" });
    update->show();
    ASSERT_LT(update->frameOnScreen().minY(), push->frameOnScreen().minY());
    ASSERT_GT(update->frameOnScreen().maxY(), push->frameOnScreen().maxY());
    auto const updateText = alertText(*update);
    EXPECT_EQ(describeScreen(), "window\n" + updateText + "\n");
    // The label lies behind both: the front one, over it, is what covers it.
    EXPECT_EQ(visibilityOf(*behind).by, update);
    auto const behindUpdate = describeScreen(ScreenTextMode::Tree);
    EXPECT_NE(behindUpdate.find("Label \"behind the alert\" at 50,270 100x20 (unseen: covered by " + updateText + ")\n"), std::string::npos) << behindUpdate;
    EXPECT_NE(behindUpdate.find(pushText + " at " + rectText(push->frameOnScreen()) + " (unseen: covered by " + updateText + ")\n  button \"确定\" at "
                  + rectText(push->buttonFrame(0)) + " (unseen: covered by " + updateText + ")\n" + updateText + " at "),
        std::string::npos)
        << behindUpdate;

    // The other way round, the update offer behind shows above and below the push's alert, its
    // buttons' lower part too: partly seen, and listed with them.
    update->tapButton(0);
    push->tapButton(0);
    update = AlertView::create("升级提醒", "1. 摇红包更流畅\n2. 修复了个人中心的若干问题", {}, "取消", { "立即升级" });
    update->show();
    push = AlertView::create("", "新红包到账", {}, "确定", {});
    push->show();
    ASSERT_LT(update->frameOnScreen().minY(), push->frameOnScreen().minY());
    ASSERT_GT(update->buttonFrame(0).maxY(), push->frameOnScreen().maxY());
    EXPECT_EQ(describeScreen(), "window\nalert \"升级提醒\" \"1. 摇红包更流畅\\n2. 修复了个人中心的若干问题\" buttons \"取消\" \"立即升级\" (partly behind " + pushText + ")\n" + pushText + "\n");
    auto const partlyBehind = describeScreen(ScreenTextMode::Tree);
    for (int index : { 0, 1 }) {
        auto const button = update->buttonFrame(index);
        auto const line = "  button \"" + update->buttonTitles()[static_cast<std::size_t>(index)] + "\" at " + rectText(button) + " (partly seen: "
            + std::to_string(static_cast<int>(std::lround((button.maxY() - push->frameOnScreen().maxY()) * 100 / button.height())))
            + "% of it shows, the largest part left uncovered " + pointsText(button.width()) + "x" + pointsText(button.maxY() - push->frameOnScreen().maxY())
            + "; covered by " + pushText + ")\n";
        EXPECT_NE(partlyBehind.find(line), std::string::npos) << line << "\n"
                                                              << partlyBehind;
    }
}

// The keyboard's window stays once made, as on the phone: it covers the screen, a touch where it
// holds nothing goes through to the window behind (the keyboard up or down), and a view placed on
// it stays when the keyboard goes down. Empty, it is nothing a person sees.
TEST_F(VisibilityTest, TheKeyboardsWindowStaysAndPassesTouchesThroughWhereItHoldsNothing)
{
    auto field = TextField::create({ 10, 70, 200, 30 });
    page->addSubview(field);
    auto button = Button::create(ButtonType::Custom, { 10, 200, 100, 40 });
    page->addSubview(button);
    auto keysBar = View::create({ 0, 0, 320, 44 });
    keysBar->setBackgroundColor(Color::whiteColor());
    field->setInputAccessoryView(keysBar);
    auto const screenBefore = describeScreen();
    auto const treeBefore = describeScreen(ScreenTextMode::Tree);

    ASSERT_TRUE(field->becomeFirstResponder());
    auto const keyboardWindow = Keyboard::shared().window();
    ASSERT_TRUE(keyboardWindow);
    EXPECT_EQ(keyboardWindow->frame(), (Rect { 0, 0, 320, 568 }));
    EXPECT_EQ(Input::hitOnScreen({ 60, 220 }).view, button);
    EXPECT_EQ(Input::hitOnScreen({ 160, 320 }).view, keysBar);
    auto const notice = label(keyboardWindow, { 10, 150, 300, 20 }, "placed on the keyboard's window");

    field->resignFirstResponder();
    clock().advance(1);
    auto const windows = Application::shared().windows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), keyboardWindow), windows.end());
    EXPECT_FALSE(keysBar->window());
    EXPECT_TRUE(visibilityOf(*notice).seen());
    EXPECT_EQ(Input::hitOnScreen({ 60, 220 }).view, button);
    EXPECT_EQ(Input::hitOnScreen({ 160, 320 }).window, window);

    notice->removeFromSuperview();
    EXPECT_EQ(Keyboard::shared().window(), keyboardWindow);
    EXPECT_EQ(describeScreen(), screenBefore);
    EXPECT_EQ(describeScreen(ScreenTextMode::Tree), treeBefore);
    EXPECT_EQ(Input::hitOnScreen({ 60, 220 }).view, button);
}

// A view's own picture (its layer's contents: a tab bar's background, an image view's image) hides
// what lies behind it where its pixels are opaque, as an opaque background colour does: all of a
// picture without an alpha channel, only around the transparent hole of one that has one, nothing
// of a half-clear one, and only where its content mode puts it. The tree names the cover by its
// picture, and its own line shows that picture.
TEST_F(VisibilityTest, AnOpaquePictureCoversWhatLiesBehindItButNotThroughItsHoles)
{
    // A 320x60 tab bar at y 500 drawing an RGB picture (no alpha channel) as its background.
    auto const solid = Image::create(320, 60, Image::Pixels(320 * 60 * 4, 90), 1, /*hasAlpha=*/false)->withResourceName("tab_bg@2x.png");
    // A 100x100 opaque picture with a transparent 20x20 hole in its middle (40 to 60 each way).
    Image::Pixels holed(100 * 100 * 4, 255);
    for (int y = 40; y < 60; ++y) {
        for (int x = 40; x < 60; ++x)
            holed[(y * 100 + x) * 4 + 3] = 0;
    }
    auto const frame = Image::create(100, 100, std::move(holed))->withResourceName("frame.png");
    auto const halfClear = Image::create(100, 100, Image::Pixels(100 * 100 * 4, 128));
    struct Case {
        char const* name;
        Rect label;
        Unseen unseen;
        char const* reason;
    };
    std::vector<Case> const cases {
        { "under the tab bar", { 20, 520, 100, 20 }, Unseen::Covered, "covered by View tab_bg@2x.png" },
        { "under the frame", { 110, 210, 20, 10 }, Unseen::Covered, "covered by View frame.png" },
        { "in the frame's hole", { 145, 245, 10, 10 }, Unseen::No, "" },
        { "half in the hole", { 130, 245, 20, 10 }, Unseen::No, "" },
        { "under the half-clear picture", { 110, 310, 20, 10 }, Unseen::No, "" },
        { "beside the fitted picture", { 5, 420, 20, 10 }, Unseen::No, "" },
        { "under the fitted picture", { 110, 420, 20, 10 }, Unseen::Covered, "covered by ImageView frame.png" },
        // The button draws its background picture with a picture view of its own, which the tree
        // doesn't list: the button is named.
        { "under the close button", { 265, 105, 20, 10 }, Unseen::Covered, "covered by Button #7 home_success_close@2x.png" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const behind = label(page, c.label, c.name);
        auto const bar = View::create({ 0, 500, 320, 60 });
        bar->layer()->setContents(solid);
        window->addSubview(bar);
        auto const framed = View::create({ 100, 200, 100, 100 });
        framed->layer()->setContents(frame);
        window->addSubview(framed);
        auto const glass = View::create({ 100, 300, 100, 100 });
        glass->layer()->setContents(halfClear);
        window->addSubview(glass);
        // A square picture fitted into a 320x100 image view: bands of 110 each side show what is behind.
        auto const fitted = ImageView::create({ 0, 400, 320, 100 });
        fitted->setImage(frame);
        fitted->setContentMode(ContentMode::ScaleAspectFit);
        window->addSubview(fitted);
        auto const close = Button::create(ButtonType::Custom, { 260, 100, 30, 30 });
        close->setBackgroundImage(Image::create(30, 30, Image::Pixels(30 * 30 * 4, 255), 1, /*hasAlpha=*/false)->withResourceName("home_success_close@2x.png"),
            ControlState::Normal);
        close->setTag(7);
        window->addSubview(close);

        auto const sight = visibilityOf(*behind);
        EXPECT_EQ(sight.unseen, c.unseen) << sight.reason();
        EXPECT_EQ(sight.reason(), c.reason);
        if (std::string(c.name) == "half in the hole") {
            EXPECT_EQ(sight.partlyCoveredBy, framed);
            EXPECT_EQ(sight.largestUncovered, Rect(140, 245, 10, 10));
        }
        auto const tree = describeScreen(ScreenTextMode::Tree);
        auto const line = "Label \"" + std::string(c.name) + "\" at " + rectText(c.label);
        EXPECT_NE(tree.find(line + (c.unseen == Unseen::No ? std::string() : " (unseen: " + std::string(c.reason) + ")")), std::string::npos) << tree;
        // The cover's own line reads as the cover is named.
        EXPECT_NE(tree.find("\n  View tab_bg@2x.png at 0,500 320x60\n"), std::string::npos) << tree;
        EXPECT_NE(tree.find("\n  View frame.png at 100,200 100x100\n"), std::string::npos) << tree;
        EXPECT_EQ(describeScreen().find(c.name) != std::string::npos, c.unseen == Unseen::No);
        TearDown();
        SetUp();
    }
}

} // namespace
