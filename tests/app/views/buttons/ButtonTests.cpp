/*
 * Tests two of the app's button kinds: the rectangle border button, built from a nib or in code,
 * and the right-arrow button. The helpers read a button's background picture names and title
 * colours for the normal, highlighted and selected states in that order. The backgrounds helper
 * marks any picture whose cap insets are not 6 on every side with " (no caps)".
 */
#include "app/views/buttons/VelmoRectangleBorderButton.h"
#include "app/views/buttons/VelmoRightArrowButton.h"
#include "framework/Core/KDURLCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "tests/app/views/AppViewsTest.h"

namespace {

using ui::Color;
using ui::Rect;
using ui::ControlState::Highlighted;
using ui::ControlState::Normal;
using ui::ControlState::Selected;

class ButtonTest : public testing_support::AppViewsTest {
protected:
    // Per state: the background picture's name and whether it stretches with 6-point caps.
    static std::vector<std::string> backgrounds(ui::Button const& button)
    {
        std::vector<std::string> names;
        // The order Normal, Highlighted, Selected is the order every expected vector in this file
        // follows.
        for (unsigned state : { Normal, Highlighted, Selected }) {
            auto image = button.backgroundImageForState(state);
            bool caps = image && image->capInsets() == ui::EdgeInsets { 6, 6, 6, 6 };
            names.push_back(pictureName(image) + (caps ? "" : " (no caps)"));
        }
        return names;
    }
    static std::vector<std::optional<Color>> titleColors(ui::Button const& button)
    {
        return { button.titleColorForState(Normal), button.titleColorForState(Highlighted), button.titleColorForState(Selected) };
    }
};

TEST_F(ButtonTest, BorderButtonsFromANibLookGreyTurningOrangeAndCanTurnRed)
{
    auto button = app::VelmoRectangleBorderButton::fromNib({ 0, 0, 120, 40 });
    EXPECT_EQ(button->backgroundColor(), Color::clear());
    EXPECT_EQ(backgrounds(*button),
        (std::vector<std::string> { "v6_common_border_button_bg.png", "v6_common_border_button_orange_bg.png", "v6_common_border_button_orange_bg.png" }));
    auto white = Color::whiteColor();
    EXPECT_EQ(titleColors(*button)[1], white);
    EXPECT_EQ(titleColors(*button)[2], white);

    // The red style replaces all three backgrounds and also sets the normal title colour, which
    // the nib look leaves unset.
    button->redBorderButtonStyle();
    EXPECT_EQ(backgrounds(*button), (std::vector<std::string> { "tip_red_border_btn.png", "tip_red_bg_btn.png", "tip_red_bg_btn.png" }));
    EXPECT_EQ(titleColors(*button), (std::vector<std::optional<Color>> { Color::hex(0xE63955), white, white }));

    // Made in code it has no look until one is applied.
    auto plain = app::VelmoRectangleBorderButton::create({ 0, 0, 120, 40 });
    EXPECT_FALSE(plain->backgroundImageForState(Normal));
    // The user data is read back unchanged.
    plain->setUserData(base::Value("coupon 7"));
    EXPECT_EQ(plain->userData(), base::Value("coupon 7"));
}

TEST_F(ButtonTest, ABorderButtonShownPressedWithoutTheFingerOnItKeepsItsLayout)
{
    auto button = app::VelmoRectangleBorderButton::fromNib({ 0, 0, 120, 40 });
    button->setTitle("领取", Normal);
    button->layoutIfNeeded();
    auto laidOut = button->titleLabel()->frame();
    ASSERT_GT(laidOut.width(), 0);

    // Clearing the title frame lets the test see whether layoutSubviews touches it.
    button->titleLabel()->setFrame({});
    button->setHighlighted(true);
    // Highlighted without any touch on it, the button skips its layout, so the cleared frame stays
    // cleared.
    button->layoutSubviews();
    EXPECT_EQ(button->titleLabel()->frame(), Rect {});

    // With the finger on it, it lays out as usual.
    m_window->addSubview(button);
    // (60, 20) is the middle of the 120×40 button placed at the window's origin.
    auto touch = ui::Input::beginTouch(m_window, { 60, 20 });
    EXPECT_TRUE(button->isHighlighted());
    button->layoutSubviews();
    EXPECT_EQ(button->titleLabel()->frame(), laidOut);
    ui::Input::endTouch(touch);
}

TEST_F(ButtonTest, ArrowButtonsPutTheTitleLeftAndThePictureRight)
{
    auto button = app::VelmoRightArrowButton::create({ 0, 0, 200, 44 });
    button->setTitle("选择地址", Normal);
    button->setImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://arrow.png"), Normal);
    button->layoutIfNeeded();
    // Four CJK characters in the 15-point title font: 60 x 18.
    EXPECT_EQ(button->titleLabel()->frame(), (Rect { 10, 13, 60, 18 }));
    // The picture is 5 points from the right edge: 200 − 5 − 12 = 183, and vertically centred: (44
    // − 4) / 2 = 20.
    EXPECT_EQ(button->imageView()->frame(), (Rect { 183, 20, 12, 4 }));

    // After a reset, the selected state shows the normal picture, unlike the nib look, where it
    // shows the orange one.
    button->resetButtonStyle();
    EXPECT_EQ(backgrounds(*button),
        (std::vector<std::string> { "v6_common_border_button_bg.png", "v6_common_border_button_orange_bg.png", "v6_common_border_button_bg.png" }));
    EXPECT_EQ(button->titleColorForState(Highlighted), Color::whiteColor());
}

} // namespace
