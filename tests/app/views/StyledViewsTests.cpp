/*
 * Checks each of the app's styled views against the AppViewsTest fixture: the spinning indicator,
 * the label that pairs it with text, the base table cell's hairline, the underlined button, the
 * strike-through label and the star rating. Layout is compared as exact frames and drawing as the
 * command list a RecordingContext records, so each expected number below is worked out from the
 * view's size, font metrics or rating. Pictures are identified by the distinct widths the fixture
 * gives them.
 */
#include "app/views/buttons/VelmoUnderlinedButton.h"
#include "app/views/controls/VelmoDeleteLineLabel.h"
#include "app/views/controls/VelmoRatingView.h"
#include "app/views/list/VelmoBaseCell.h"
#include "app/views/loading/VelmoActivityIndicatorView.h"
#include "app/views/loading/VelmoActivityLabel.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/Transaction.h"
#include "tests/app/views/AppViewsTest.h"

#include <limits>

namespace {

using app::VelmoActivityIndicatorView;
using app::VelmoActivityLabel;
using ui::Rect;

using StyledViewsTest = testing_support::AppViewsTest;

// The indicator fills its bounds with one picture, which stays hidden until the indicator is
// started.
TEST_F(StyledViewsTest, TheIndicatorSpinsItsPictureOnceWhateverHowOftenItIsStarted)
{
    auto indicator = VelmoActivityIndicatorView::create({ 0, 0, 20, 20 });
    auto picture = indicator->centerImageView();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), (Rect { 0, 0, 20, 20 }));
    EXPECT_TRUE(picture->isHidden());
    EXPECT_FALSE(indicator->isAnimating());

    indicator->startAnimating();
    // Starting adds one rotation under spinKey: a full turn from 0 to 6.2831855 radians every 0.8
    // seconds, repeated float-max times and never reversed. It also unhides the picture with a 0.3
    // second animation duration.
    auto const* spin = picture->layer()->animationForKey(VelmoActivityIndicatorView::spinKey);
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->keyPath, "transform.rotation.z");
    EXPECT_EQ(std::get<double>(spin->from), 0);
    EXPECT_EQ(std::get<double>(spin->to), 6.2831855);
    EXPECT_EQ(spin->duration, 0.8);
    EXPECT_EQ(spin->repeatCount, std::numeric_limits<float>::max());
    EXPECT_FALSE(spin->autoreverses);
    EXPECT_EQ(picture->animationDuration(), 0.3);
    EXPECT_FALSE(picture->isHidden());

    // A second start leaves the running spin alone.
    picture->layer()->removeAnimation(VelmoActivityIndicatorView::spinKey);
    // Removing the animation first makes a re-add visible. Start adds nothing while the indicator
    // still counts as animating.
    indicator->startAnimating();
    EXPECT_FALSE(picture->layer()->animationForKey(VelmoActivityIndicatorView::spinKey));

    // Stop hides the picture only when the indicator was animating. A second stop on a stopped
    // indicator leaves the manually shown picture visible.
    indicator->stopAnimating();
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_TRUE(picture->isHidden());
    picture->setHidden(false);
    indicator->stopAnimating();
    EXPECT_FALSE(picture->isHidden());

    // Relayout resizes the picture to the new bounds, 30 by 30.
    indicator->setFrame({ 0, 0, 30, 30 });
    indicator->layoutIfNeeded();
    EXPECT_EQ(picture->frame(), (Rect { 0, 0, 30, 30 }));
}

// The shared application's state drives the indicators. Going inactive stops a spinning one and
// records that it was spinning, and coming back restarts only the recorded ones. becomeActive is
// called first so the test starts from an active app.
TEST_F(StyledViewsTest, AnIndicatorSpinningWhenTheAppGoesInactiveSpinsAgainWhenItReturns)
{
    auto& application = ui::Application::shared();
    application.becomeActive();
    auto spinning = VelmoActivityIndicatorView::create();
    // Never started, so it has nothing to resume.
    auto stopped = VelmoActivityIndicatorView::create(/*style=*/1);
    spinning->startAnimating();

    application.resignActive();
    EXPECT_FALSE(spinning->isAnimating());
    EXPECT_TRUE(spinning->isAnimatingAppWillResignActivate());
    // Resigning removes the layer animation itself, not only the animating flag.
    EXPECT_TRUE(spinning->centerImageView()->layer()->animationKeys().empty());
    EXPECT_FALSE(stopped->isAnimatingAppWillResignActivate());

    application.becomeActive();
    EXPECT_TRUE(spinning->isAnimating());
    EXPECT_TRUE(spinning->centerImageView()->layer()->animationForKey(VelmoActivityIndicatorView::spinKey));
    EXPECT_FALSE(stopped->isAnimating());
}

TEST_F(StyledViewsTest, TheActivityLabelCentresSpinnerAndTextAsOneGroupOrTheTextAlone)
{
    // "正在加载..." in the 17-point font: 4 x 17 + 3 x 8.5 = 93.5 wide, 20.4 high.
    auto view = VelmoActivityLabel::create({ 0, 0, 320, 44 }, "正在加载...");
    auto spinner = view->activityIndicatorView();
    auto label = view->label();
    ASSERT_TRUE(spinner && label);
    // The spinner is the first subview, so it sits behind the label.
    EXPECT_EQ(view->subviews().front(), spinner);
    EXPECT_EQ(view->autoresizingMask(), ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    EXPECT_EQ(pictureName(spinner->centerImageView()->image()), "message_small_loading@2x.png");
    EXPECT_TRUE(view->isAnimating());
    // Spinner and text are centred as one group: 23 + 7 gap + 93.5 = 123.5 wide, starting at (320
    // − 123.5) / 2 = 98.25, with the text at 98.25 + 30 = 128.25. Each is centred vertically: (44
    // − 23) / 2 = 10.5 and (44 − 20.4) / 2 = 11.8.
    EXPECT_EQ(spinner->frame(), (Rect { 98.25, 10.5, 23, 23 }));
    EXPECT_EQ(label->frame(), (Rect { 128.25, 11.8, 93.5, 20.4 }));

    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
    // With the spinner hidden, the text alone is centred: (320 − 93.5) / 2 = 113.25.
    EXPECT_EQ(label->frame(), (Rect { 113.25, 11.8, 93.5, 20.4 }));

    view->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_EQ(label->frame().x(), 128.25);

    // Made without text, the label builds no subviews, and layout and isAnimating still work with
    // none.
    auto bare = ui::View::make<VelmoActivityLabel>({ 0, 0, 320, 44 });
    EXPECT_TRUE(bare->subviews().empty());
    bare->layoutIfNeeded();
    EXPECT_FALSE(bare->isAnimating());
}

TEST_F(StyledViewsTest, BaseCellsUseTheValueOneStyleAndDrawAHairlineAlongTheBottom)
{
    // Each device profile gives its own hairline thickness, 0.5 on the phone and 1 on the tablet.
    // The line sits flush with the bottom of the 44-point cell, so y = 44 − thickness.
    struct Case {
        char const* name;
        base::DeviceProfile device;
        Rect line;
    } const cases[] = {
        { "high-resolution phone", base::DeviceProfile::phone(), { 0, 43.5, 320, 0.5 } },
        { "tablet", base::DeviceProfile::tablet(), { 0, 43, 320, 1 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        base::DeviceProfile::setCurrent(c.device);
        // Subtitle is requested, yet the cell reports Value1, so this init replaces whatever style
        // it is given.
        auto cell = ui::TableCell::make<app::VelmoBaseCell>(ui::TableCellStyle::Subtitle, "deal");
        EXPECT_EQ(cell->style(), ui::TableCellStyle::Value1);
        ASSERT_TRUE(cell->selectedBackgroundView());
        EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), ui::Color::hex(0xF0F0F0));
        auto line = cell->lineLayer();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->superlayer(), cell->contentView()->layer());
        EXPECT_EQ(line->backgroundColor(), ui::Color::hex(0xF0F0F0));

        cell->setFrame({ 0, 0, 320, 44 });
        cell->layoutIfNeeded();
        EXPECT_EQ(line->frame(), c.line);
        ASSERT_FALSE(ui::Transaction::commits().empty());
        // The latest commit, made by the layout, has actions disabled, so moving the line is not
        // animated.
        EXPECT_TRUE(ui::Transaction::commits().back().disableActions);
    }

    // Decoding from a nib also builds the hairline but keeps the Default style, unlike the
    // style-taking init.
    auto fromNib = base::allocate<app::VelmoBaseCell>();
    fromNib->initWithCoder("deal");
    EXPECT_TRUE(fromNib->lineLayer());
    EXPECT_EQ(fromNib->style(), ui::TableCellStyle::Default);

    // Once the hairline is taken away the layout leaves it be.
    auto cell = ui::TableCell::make<app::VelmoBaseCell>(ui::TableCellStyle::Default, "deal");
    cell->lineLayer()->removeFromSuperlayer();
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->lineLayer());
}

TEST_F(StyledViewsTest, TheUnderlinedButtonDrawsItsLineJustBelowTheTitleInTheTitleColour)
{
    auto button = app::VelmoUnderlinedButton::create({ 0, 0, 100, 30 });
    button->setTitle("积分", ui::ControlState::Normal);
    button->setTitleColor(ui::Color::hex(0xE63955), ui::ControlState::Normal);
    button->layoutSubviews();
    auto title = button->titleLabel()->frame();
    ui::RecordingContext context(button->bounds());
    button->draw(button->bounds(), context);
    // The underline runs 2 points below title.maxY() + descender and spans exactly the title's
    // width.
    double y = title.maxY() + button->titleLabel()->font().descender() + 2;
    auto lines = context.describe();
    // Other commands may come first; only the moveTo, lineTo and stroke have to be consecutive.
    auto moveTo = std::find(lines.begin(), lines.end(), "moveTo " + ui::describePoint({ title.x(), y }));
    ASSERT_NE(moveTo, lines.end());
    // Makes sure two commands follow moveTo before they are dereferenced.
    ASSERT_LT(moveTo + 2, lines.end());
    EXPECT_EQ(*(moveTo + 1), "lineTo " + ui::describePoint({ title.maxX(), y }));
    EXPECT_TRUE((moveTo + 2)->starts_with("strokePath #E63955"));
}

TEST_F(StyledViewsTest, TheDeleteLineLabelStrikesThroughBeneathItsText)
{
    auto label = app::VelmoDeleteLineLabel::create({ 0, 0, 60, 20 });
    label->setText("¥99");
    label->setTextColor(ui::Color::hex(0x999999));
    ui::RecordingContext context(label->bounds());
    label->draw(label->bounds(), context);
    auto lines = context.describe();
    ASSERT_GT(lines.size(), 6u);
    // The strike line comes first: a 0.5-wide stroke in the text colour across the full 60-point
    // width at y 10.5.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
        (std::vector<std::string> { "setLineWidth 0.5", "setStrokeColor #999999", "beginPath", "moveTo 0,10.5", "lineTo 60,10.5",
            "strokePath #999999 w=0.5" }));
    // The text is drawn after the line, so it paints over it.
    EXPECT_NE(std::find_if(lines.begin() + 6, lines.end(), [](std::string const& line) { return line.starts_with("drawText"); }), lines.end());
}

TEST_F(StyledViewsTest, TheRatingShowsThatShareOfTheFilledStars)
{
    auto view = app::VelmoRatingView::create({ 0, 0, 100, 12 });
    auto background = view->backgroundImageView();
    auto foreground = view->foregroundImageView();
    ASSERT_TRUE(background && foreground);
    // The empty stars are the first subview, under the filled ones. The filled stars are
    // left-aligned and clipped, so a narrower frame shows only part of them.
    EXPECT_EQ(view->subviews().front(), background);
    EXPECT_EQ(foreground->contentMode(), ui::ContentMode::Left);
    EXPECT_TRUE(foreground->clipsToBounds());
    view->layoutIfNeeded();
    // The filled width is rating / 5 of the view width: 3 gives 60 and 4.5 gives 90, with 0 and 5
    // at the ends.
    for (auto [rating, width] : { std::pair { 3.0, 60.0 }, { 0.0, 0.0 }, { 5.0, 100.0 }, { 4.5, 90.0 } }) {
        view->setRating(rating);
        EXPECT_EQ(foreground->frame(), (Rect { 0, 0, width, 12 })) << rating;
    }
    // From a nib, the same parts; the rating holds through a layout.
    auto fromNib = app::VelmoRatingView::fromNib({ 0, 0, 50, 10 });
    fromNib->setRating(2);
    fromNib->layoutIfNeeded();
    // 2 / 5 of 50 is 20, and a layout after setRating keeps that width.
    EXPECT_EQ(fromNib->foregroundImageView()->frame(), (Rect { 0, 0, 20, 10 }));
}

} // namespace
