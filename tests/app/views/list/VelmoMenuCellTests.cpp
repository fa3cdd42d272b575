/*
 * Checks the row whose content slides left in a scroll view to show a 74-wide option button at its
 * right edge. The tests cover where a release leaves the row, what taps do on an open or closed
 * row, and how a notification, reuse, editing and the delete option close or freeze it. makeCell
 * builds a laid-out 320 by 99 cell that reports to one shared Listener. swipe drags and releases,
 * then lets queued work and animations finish, so every check reads a settled state.
 */
#include "app/views/list/VelmoMenuCell.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using app::VelmoMenuCell;

// One listener serves every cell in a test, so each case resets the records it reads before making
// a new cell.
class Listener : public app::VelmoMenuCellDelegate {
public:
    std::vector<bool> menuShown;
    int favorites = 0;
    int selections = 0;
    void cellDidShowMenu(VelmoMenuCell&, bool shown) override { menuShown.push_back(shown); }
    void cellDidSelectFavorite(VelmoMenuCell&) override { ++favorites; }
    void cellDidSelect(VelmoMenuCell&) override { ++selections; }
};

class VelmoMenuCellTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<VelmoMenuCell> makeCell()
    {
        auto cell = ui::TableCell::make<VelmoMenuCell>(ui::TableCellStyle::Default, std::string("menu"));
        cell->setFrame({ 0, 0, 320, 99 });
        cell->layoutSubviews();
        cell->setDelegate(listener);
        return cell;
    }

    // A drag of the finger to the left until the content is at x, released; then everything
    // queued and animated settles.
    void swipe(VelmoMenuCell& cell, double x)
    {
        auto scroll = cell.scrollView();
        // An ASSERT inside this void helper ends only the helper, not the test, when the pan does
        // not begin.
        ASSERT_TRUE(scroll->panGestureRecognizer()->fire(ui::GestureState::Began, {}, { -300, 0 }));
        scroll->dragTo({ x, 0 });
        scroll->endDrag();
        // Queued work runs first, then the test clock moves 2 ahead, so the settling animation has
        // ended before anything is read.
        base::RunLoop::main().runUntilIdle();
        clock().advance(2);
    }

    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(VelmoMenuCellTest, AReleasePastTheMenuWidthKeepsItOpenAndAnyOtherClosesIt)
{
    // A release at exactly 74 is not enough: the menu is reported shown, then hidden, and the
    // content returns to 0. Any release beyond 74, however far, rests at 74.
    struct Case {
        char const* name;
        double releasedAt;
        double restingX;
        std::vector<bool> told;
    } const cases[] = {
        { "halfway", 40, 0, {} },
        { "exactly the menu width", 74, 0, { true, false } },
        { "just past it", 74.5, 74, { true } },
        { "far past it", 200, 74, { true } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        listener->menuShown.clear();
        auto cell = makeCell();
        swipe(*cell, c.releasedAt);
        EXPECT_EQ(cell->scrollView()->contentOffset().x, c.restingX);
        EXPECT_EQ(listener->menuShown, c.told);
        EXPECT_EQ(cell->isShowingMenu(), c.restingX == 74);
        EXPECT_EQ(cell->scrollView()->menuAppeared(), c.restingX == 74);
        EXPECT_EQ(cell->menuButton1()->isHidden(), c.restingX == 0);
        // The option button stays at the cell's right edge while the content slides.
        EXPECT_EQ(cell->scrollViewButtonView()->frame().x(), c.restingX + 320 - 74);
    }
}

TEST_F(VelmoMenuCellTest, ATapSelectsAClosedRowAndOnAnOpenOneFavouritesOrCloses)
{
    // With the menu open, the scroll bounds start at 74 and span 74 to 394, while the option
    // button lies at 320 to 394. So x 350 falls on it and x 200 does not.
    struct Case {
        char const* name;
        bool open;
        ui::Point at; // in the scroll view, whose bounds start at the content offset
        int favorites;
        int selections;
        bool openAfter;
    } const cases[] = {
        { "closed row", false, { 100, 50 }, 0, 1, false },
        { "open, on the option button", true, { 350, 20 }, 1, 0, true },
        { "open, elsewhere", true, { 200, 20 }, 0, 0, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        listener->favorites = listener->selections = 0;
        auto cell = makeCell();
        if (c.open) {
            swipe(*cell, 100);
            ASSERT_TRUE(cell->isShowingMenu());
        }
        auto scroll = cell->scrollView();
        // The scroll view's last gesture recognizer is the one fired as the tap.
        scroll->gestureRecognizers().back()->fire(ui::GestureState::Ended, c.at);
        clock().advance(2);
        EXPECT_EQ(listener->favorites, c.favorites);
        EXPECT_EQ(listener->selections, c.selections);
        EXPECT_EQ(cell->isShowingMenu(), c.openAfter);
    }
}

TEST_F(VelmoMenuCellTest, ADragToTheRightNeverShowsANegativeOffset)
{
    auto cell = makeCell();
    auto scroll = cell->scrollView();
    cell->setSelected(true);
    // An offset of -30, a drag to the right, is held at 0, and the row loses its selection without
    // any menu report.
    scroll->setContentOffset({ -30, 0 });
    EXPECT_EQ(scroll->contentOffset().x, 0);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_TRUE(listener->menuShown.empty());
}

TEST_F(VelmoMenuCellTest, TheHideNotificationClosesEveryOpenCellWhateverItCarries)
{
    auto first = makeCell();
    auto second = makeCell();
    auto closed = makeCell();
    swipe(*first, 100);
    swipe(*second, 100);
    ASSERT_TRUE(first->isShowingMenu() && second->isShowingMenu());
    listener->menuShown.clear();

    // Although the notification carries only the first cell, both open cells close. The closed one
    // reports nothing, so exactly two hide reports arrive and nothing is selected.
    base::NotificationCenter::defaultCenter().post(app::VelmoMenuCellShouldHideMenuNotification, first);
    clock().advance(2);
    for (auto const& cell : { first, second, closed }) {
        EXPECT_EQ(cell->scrollView()->contentOffset().x, 0);
        EXPECT_FALSE(cell->isShowingMenu());
        EXPECT_TRUE(cell->menuButton1()->isHidden());
    }
    EXPECT_EQ(listener->menuShown, (std::vector<bool> { false, false }));
    EXPECT_EQ(listener->selections, 0);
}

TEST_F(VelmoMenuCellTest, ReuseClosesTheMenuAndEditingStopsTheSlide)
{
    auto cell = makeCell();
    swipe(*cell, 100);
    // Reuse puts the offset back to 0 at once, with no clock advance needed.
    cell->prepareForReuse();
    EXPECT_EQ(cell->scrollView()->contentOffset().x, 0);
    EXPECT_FALSE(cell->isShowingMenu());

    // Editing hides the option button and stops scrolling, and leaving editing brings both back.
    cell->setEditing(true);
    EXPECT_TRUE(cell->scrollViewButtonView()->isHidden());
    EXPECT_FALSE(cell->scrollView()->isScrollEnabled());
    cell->setEditing(false);
    EXPECT_FALSE(cell->scrollViewButtonView()->isHidden());
    EXPECT_TRUE(cell->scrollView()->isScrollEnabled());
}

TEST_F(VelmoMenuCellTest, TheCellsOwnViewsMoveIntoTheSlidingContent)
{
    auto label = ui::Label::create({ 10, 10, 100, 20 });
    auto cell = ui::TableCell::make<VelmoMenuCell>(ui::TableCellStyle::Default, std::string("menu"));
    cell->contentView()->addSubview(label);
    // A label added to the standard content view is moved into the sliding content, and lineLayer
    // ends up last among the content view's sublayers.
    cell->resetContentView();
    EXPECT_EQ(label->superview(), cell->scrollViewContentView());
    auto const& layers = cell->contentView()->layer()->sublayers();
    ASSERT_TRUE(cell->lineLayer());
    EXPECT_EQ(layers.back(), cell->lineLayer());
}

// The delete option closes an open menu as a slide back does, but leaves the row's selection
// alone; the option picture is as large as the cell.
TEST_F(VelmoMenuCellTest, TheDeleteOptionSlidesBackAndTheOptionPictureFillsTheCell)
{
    auto cell = makeCell();
    swipe(*cell, 100);
    ASSERT_TRUE(cell->isShowingMenu());
    listener->menuShown.clear();
    cell->userPressedDeleteButton();
    clock().advance(2);
    EXPECT_EQ(cell->scrollView()->contentOffset().x, 0);
    EXPECT_FALSE(cell->isShowingMenu());
    EXPECT_TRUE(cell->menuButton1()->isHidden());
    EXPECT_EQ(listener->menuShown, std::vector<bool> { false });
    EXPECT_EQ(listener->selections, 0);

    // The picture is a plain fill of the given colour at the cell's size; two opposite corner
    // pixels are sampled.
    auto picture = cell->buttonImageWithColor(ui::Color::hex(0xE63955));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (ui::Size { 320, 99 }));
    for (auto [x, y] : { std::pair { 0, 0 }, std::pair { 319, 98 } })
        EXPECT_EQ(picture->pixelAt(x, y), (ui::Pixel { 0xE6, 0x39, 0x55, 0xFF })) << x << "," << y;
}

// A finger put down on a closed row and lifted there is a tap on the row; one that wanders off
// first is a drag, which the row's pan may not take (one to the right with the options closed)
// and which then reaches the row as plain touches: it selects nothing.
TEST_F(VelmoMenuCellTest, AFingerThatWandersOffIsNoTap)
{
    // A tremble of 4 by -3 is 5 points in all and still counts as a tap, while moves of 30 or 80
    // do not.
    struct Case {
        char const* name;
        ui::Point by;
        int selections;
    } const cases[] = {
        { "held still", { 0, 0 }, 1 },
        { "a tremble", { 4, -3 }, 1 },
        { "dragged right", { 80, 0 }, 0 },
        { "dragged left", { -80, 0 }, 0 },
        { "dragged down", { 0, 30 }, 0 },
    };
    auto window = ui::Window::create({ 0, 0, 320, 480 });
    window->makeKeyAndVisible();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        listener->selections = 0;
        auto cell = makeCell();
        // The cell sits at y 100 in the window, so the touch at y 150 lands 50 points into the
        // row.
        cell->setFrame({ 0, 100, 320, 99 });
        window->addSubview(cell);
        ui::Point const from { 160, 150 };
        auto touch = ui::Input::beginTouch(window, from);
        ASSERT_TRUE(touch && touch->view() && touch->view()->isDescendantOf(cell.get()));
        // The finger moves in ten equal steps, so the recognizers see gradual movement; a drag of
        // 80 to the right adds 8 per step.
        for (int step = 1; step <= 10; ++step)
            ui::Input::moveTouch(touch, { from.x + c.by.x * step / 10, from.y + c.by.y * step / 10 });
        ui::Input::endTouch(touch);
        EXPECT_EQ(listener->selections, c.selections);
        // A case that reports no selection must also leave the cell unselected.
        EXPECT_FALSE(cell->isSelected() && c.selections == 0);
        // Removing the cell keeps it from catching the next case's touch.
        cell->removeFromSuperview();
    }
}

} // namespace
