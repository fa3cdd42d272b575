/*
 * Tests the group manager for single-choice boxes and the add-to-wish tip view. SetUp stores two
 * distinct solid images in the URL cache under the boxes' picture names. Selection is then
 * detected by comparing a box's background image pointer against the selected image. The pictures
 * reach the boxes asynchronously, so settle() must run after every create, tap or reset before
 * anything is checked.
 */
#include "app/views/buttons/VelmoSingleBox.h"
#include "app/views/buttons/VelmoSingleBoxManage.h"
#include "app/views/tips/VelmoAddToWishTipView.h"

#include "framework/Core/KDURLCache.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NibRegistry.h"
#include "tests/support/OnScreen.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"

#include <vector>

namespace {

using app::VelmoSingleBox;
using app::VelmoSingleBoxManage;

class SingleBoxTest : public testing_support::MirelleTest {
protected:
    // The two images differ in colour and size so they can never be mistaken for one another.
    std::shared_ptr<ui::Image> normal = ui::Image::withColor(ui::Color::whiteColor(), { 10, 10 });
    std::shared_ptr<ui::Image> selected = ui::Image::withColor(ui::Color::redColor(), { 12, 12 });

    void SetUp() override
    {
        testing_support::MirelleTest::SetUp();
        kd::KDURLCache::sharedCache()->storeImage(normal, VelmoSingleBox::normalPicture);
        kd::KDURLCache::sharedCache()->storeImage(selected, VelmoSingleBox::selectedPicture);
    }

    // Runs the picture look-ups and the main-thread tasks that set them.
    static void settle()
    {
        // The global queue is drained before the main run loop, so that tasks the look-ups post to
        // the main thread are there to run.
        base::drainGlobal();
        base::RunLoop::main().runUntilIdle();
    }

    // The index of each box showing the selected picture.
    std::vector<int> selectedBoxes(VelmoSingleBoxManage const& manage) const
    {
        std::vector<int> found;
        for (auto const& box : manage.singleBoxArray()) {
            // The box's tag serves as its index in the result.
            if (box->backgroundImageForState(ui::ControlState::Normal) == selected)
                found.push_back(box->tag());
        }
        return found;
    }
};

TEST_F(SingleBoxTest, ExactlyOneBoxIsSelected)
{
    struct Case {
        int total;
        std::size_t boxes;
    };
    // A total of zero or below still yields a single box, which is selected.
    for (auto c : { Case { 3, 3 }, Case { 0, 1 }, Case { -3, 1 } }) {
        auto manage = VelmoSingleBoxManage::create(c.total);
        ASSERT_EQ(manage->singleBoxArray().size(), c.boxes) << c.total;
        settle();
        EXPECT_EQ(manage->currentSelected(), 0);
        EXPECT_EQ(selectedBoxes(*manage), std::vector<int> { 0 }) << c.total;
    }
}

TEST_F(SingleBoxTest, TapsAndResetsMoveTheSelection)
{
    auto manage = VelmoSingleBoxManage::create(3);
    settle();
    auto const& boxes = manage->singleBoxArray();
    EXPECT_TRUE(boxes[1]->clipsToBounds());
    EXPECT_EQ(boxes[1]->backgroundColor(), ui::Color::clear());

    // The boxes get their size from the screen that places them; alone they have none.
    testing_support::pressWithoutHitTest(*boxes[2]);
    settle();
    EXPECT_EQ(manage->currentSelected(), 2);
    EXPECT_EQ(selectedBoxes(*manage), std::vector<int> { 2 });
    // Tapping the box that is already selected keeps it as the only selection.
    testing_support::pressWithoutHitTest(*boxes[2]);
    settle();
    EXPECT_EQ(selectedBoxes(*manage), std::vector<int> { 2 });

    struct Case {
        int index;
        int selected;
    };
    // Indexes outside 0 to 2, such as 3 and −1, reset the selection to box 0.
    for (auto c : { Case { 1, 1 }, Case { 2, 2 }, Case { 3, 0 }, Case { -1, 0 }, Case { 0, 0 } }) {
        manage->resetBoxSelected(c.index);
        settle();
        EXPECT_EQ(manage->currentSelected(), c.selected) << c.index;
        EXPECT_EQ(selectedBoxes(*manage), std::vector<int> { c.selected }) << c.index;
    }
}

// Implements both the tip's delegate protocol and the hook; only a hook call increments calls.
struct WishListDelegate : app::VelmoAddToWishTipViewDelegate
    , app::VelmoAddToWishListHook {
    int calls = 0;
    void addToWishList() override { ++calls; }
};

using AddToWishTipTest = testing_support::MirelleTest;

TEST_F(AddToWishTipTest, ButtonAsksADelegateThatWantsIt)
{
    // The nib is registered before create so that the tip loads its custom view.
    app::VelmoAddToWishTipView::registerNib();
    auto tip = app::VelmoAddToWishTipView::create({ 0, 0, 300, 80 });
    ASSERT_TRUE(tip->customView());
    EXPECT_EQ(tip->customView()->superview(), tip);
    EXPECT_EQ(tip->backgroundColor(), ui::Color::whiteColor());
    auto button = tip->customView()->findKind<ui::Button>();
    ASSERT_TRUE(button);
    auto window = testing_support::showOnScreen({ tip });

    // A tap with no delegate, and then with a delegate lacking the hook, still succeeds. Only the
    // hook-bearing delegate makes the tap count, and it counts once.
    EXPECT_TRUE(testing_support::tap(button));
    auto plain = std::make_shared<app::VelmoAddToWishTipViewDelegate>();
    tip->setDelegate(plain);
    EXPECT_TRUE(testing_support::tap(button));

    auto delegate = std::make_shared<WishListDelegate>();
    tip->setDelegate(delegate);
    EXPECT_TRUE(testing_support::tap(button));
    EXPECT_EQ(delegate->calls, 1);
}

// The app registers the tip's nib at start, as it does the toast's: a tip made with nothing more
// shows its panel, and its button reaches the delegate.
TEST_F(AddToWishTipTest, TheAppRegistersTheTipsNibAtStart)
{
    // Each nib name is reported on failure so a missing registration is easy to spot.
    for (auto const* nib : { "QNToastView", "VelmoAddToWishTipView" })
        EXPECT_TRUE(ui::NibRegistry::shared().exists(nib)) << nib;
    auto tip = app::VelmoAddToWishTipView::create({ 0, 0, 300, 80 });
    auto window = testing_support::showOnScreen({ tip });
    auto delegate = std::make_shared<WishListDelegate>();
    tip->setDelegate(delegate);
    EXPECT_TRUE(testing_support::tapText("加入心愿单"));
    EXPECT_EQ(delegate->calls, 1);
}

} // namespace
