/*
 * Tests a controller that shifts a view up when the keyboard shows and puts it back when the
 * keyboard hides. The fixture places a view at y 64 inside a 320×568 window, with two text fields
 * inside it. A field becoming or leaving first responder drives the keyboard notifications the
 * controller listens to. The tests also post keyboard notifications by hand to check repeat shows
 * and hides.
 */
#include "app/views/controls/VelmoKeyboardController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Value.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using app::VelmoKeyboardController;

class KeyboardControllerTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<ui::Window> window = ui::Window::create({ 0, 0, 320, 568 });
    std::shared_ptr<ui::View> table = ui::View::create({ 0, 64, 320, 504 });
    std::shared_ptr<ui::TextField> field = ui::TextField::create({ 10, 300, 100, 30 });
    std::shared_ptr<ui::TextField> other = ui::TextField::create({ 10, 400, 100, 30 });

    void SetUp() override
    {
        testing_support::MirelleTest::SetUp();
        window->makeKeyAndVisible();
        window->addSubview(table);
        table->addSubview(field);
        table->addSubview(other);
    }
};

TEST_F(KeyboardControllerTest, ViewMovesUpOncePerShowAndBackOnHide)
{
    // The offset is 40, and no origin is recorded until the first show.
    auto controller = VelmoKeyboardController::create(table, 40);
    EXPECT_EQ(controller->viewOriginY(), 0);

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(controller->keyboardDisplayed());
    // The view moves to y −40, the negated offset, rather than 64 − 40. Meanwhile its original y
    // of 64 is recorded.
    EXPECT_EQ(table->frame(), ui::Rect(0, -40, 320, 504));
    EXPECT_EQ(controller->viewOriginY(), 64);

    // Switching fields shows the keyboard again; the recorded position stays.
    ASSERT_TRUE(other->becomeFirstResponder());
    // A further show while one is already displayed leaves both the frame and the recorded origin
    // alone.
    base::NotificationCenter::defaultCenter().post(base::notifications::keyboardWillShow, nullptr,
        base::Dictionary { { base::notifications::keyboardAnimationDurationKey, 0.25 } });
    EXPECT_EQ(table->frame().y(), -40);
    EXPECT_EQ(controller->viewOriginY(), 64);

    // An added offset while shown moves the view further, from −40 to −50.
    controller->addOffset(10, 0.25);
    EXPECT_EQ(table->frame().y(), -50);

    ASSERT_TRUE(other->resignFirstResponder());
    EXPECT_FALSE(controller->keyboardDisplayed());
    // Hiding restores the recorded y of 64 in full, including the added offset.
    EXPECT_EQ(table->frame(), ui::Rect(0, 64, 320, 504));

    // Hidden already: neither a second hide nor an added offset moves it.
    base::NotificationCenter::defaultCenter().post(base::notifications::keyboardWillHide, nullptr,
        base::Dictionary { { base::notifications::keyboardAnimationDurationKey, 0.25 } });
    controller->addOffset(10, 0.25);
    EXPECT_EQ(table->frame().y(), 64);
}

TEST_F(KeyboardControllerTest, HideButtonEndsEditingAndTheViewReturns)
{
    auto controller = VelmoKeyboardController::create(table, 40);
    auto toolbar = controller->getAccessoryView();
    // Each call returns the same toolbar.
    EXPECT_EQ(controller->getAccessoryView(), toolbar);
    EXPECT_EQ(toolbar->frame(), ui::Rect(0, 0, 320, 44));
    EXPECT_EQ(toolbar->barStyle(), ui::BarStyle::Black);
    EXPECT_TRUE(toolbar->isTranslucent());
    ASSERT_EQ(toolbar->items().size(), 2u);
    // The hide button is the second bar item.
    auto hide = toolbar->items()[1];
    EXPECT_EQ(hide->title(), "隐藏");
    EXPECT_EQ(hide->style(), ui::BarItemStyle::Bordered);

    field->setInputAccessoryView(toolbar);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(table->frame().y(), -40);
    // Sending the hide action ends editing, which closes the keyboard and brings the view back.
    hide->sendAction();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(table->frame().y(), 64);
}

TEST_F(KeyboardControllerTest, AGoneViewIsNotMoved)
{
    auto loose = ui::View::create({ 0, 64, 320, 100 });
    auto controller = VelmoKeyboardController::create(loose, 40);
    // The controller does not keep the view alive. Once the view is gone, shows are ignored and
    // view() returns null.
    loose.reset();
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(controller->keyboardDisplayed());
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(controller->view());
}

} // namespace
