/*
 * Tests the scroll-page screen built on VelmoScrollPageVCL, along with the menu scroll view.
 * TitledPages only swaps the top-bar cell class for VelmoScrollPageTopBarCell, so the bar shows
 * the app's titled columns. The tests then check the screen's frames down to the navigator, how
 * the columns size themselves and mark the selection, and when the menu's pan gesture may begin.
 */
#include "app/core/VelmoFunctions.h"
#include "app/views/VelmoMenuScrollView.h"
#include "app/views/VelmoScrollPageTopBarCell.h"
#include "app/views/VelmoScrollPageVCL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDScrollPageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PanGesture.h"
#include "tests/app/views/AppViewsTest.h"

namespace {

using testing_support::AppViewsTest;

class TitledPages : public app::VelmoScrollPageVCL {
    BASE_CLASS(TitledPages)
public:
    kd::KDScrollPageTopBarCellClass const& tableViewCellClassForObject(ui::TableView&, base::Value const&) override
    {
        return kd::topBarCellClass<app::VelmoScrollPageTopBarCell>();
    }
};

class VelmoScrollPageTest : public AppViewsTest { };

TEST_F(VelmoScrollPageTest, HairlineUnderTheBarAndPagesDownToTheNavigator)
{
    auto screen = ui::ViewController::make<TitledPages>();
    screen->setViewRect({ 0, 0, 320, 568 });
    // Calling view() loads it, which builds the bar, the line and the paging view.
    screen->view();
    auto bar = screen->scrollPageTopBar();
    auto line = screen->lineLayer();
    ASSERT_TRUE(line);
    double hairline = app::hairlineWidth();
    // The bar sits at y 20 and is 40 high, with the hairline at its bottom, y 60. The paging view
    // fills from under the hairline to the navigator, so its height is 568 − navigator − 60 −
    // hairline.
    EXPECT_EQ(bar->frame(), ui::Rect(0, 20, 320, 40));
    EXPECT_EQ(line->frame(), ui::Rect(0, 60, 320, hairline));
    EXPECT_EQ(line->backgroundColor(), kd::colorWithHex(0xE5E5E5));
    EXPECT_TRUE(screen->view()->viewWithTag(kd::KDBaseViewCTL::backButtonTag));
    double navigator = screen->kdNavigatorView()->frame().height();
    EXPECT_EQ(screen->pagingScrollView()->frame(), ui::Rect(0, 60 + hairline, 320, 568 - navigator - 60 - hairline));
    EXPECT_EQ(screen->pagingScrollView()->backgroundColor(), ui::Color::whiteColor());
}

TEST_F(VelmoScrollPageTest, TitleColumnsFitTheirTextAndTheSelectedOneIsUnderlined)
{
    auto screen = ui::ViewController::make<TitledPages>();
    screen->setViewRect({ 0, 0, 320, 568 });
    m_window->setRootViewController(screen);
    screen->setItems({ base::Value(kd::KDScrollPageTopBarItem::create("abcd")), base::Value() });
    screen->reloadData();
    auto bar = screen->scrollPageTopBar();
    bar->layoutIfNeeded();
    // "abcd" is 28 points wide in the 14-point system font; a missing text measures nothing.
    EXPECT_EQ(bar->rectForRowAtIndexPath({ 0, 0 }).height(), 68);
    EXPECT_EQ(bar->rectForRowAtIndexPath({ 0, 1 }).height(), 40);

    auto cell = std::dynamic_pointer_cast<app::VelmoScrollPageTopBarCell>(bar->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    // The first column is selected after a reload.
    EXPECT_TRUE(cell->isSelected());
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->textLabel()->text(), "abcd");
    EXPECT_EQ(cell->textLabel()->frame().x(), 20);
    EXPECT_NEAR(cell->textLabel()->frame().y(), (40 - 14 * 1.2) / 2, 1e-9);
    // Selection shows as a 1.5-point red line along the cell bottom, at 40 − 1.5 = 38.5, spanning
    // the 68-point column.
    EXPECT_EQ(cell->bottomLineView()->frame(), ui::Rect(0, 38.5, 68, 1.5));
    EXPECT_EQ(cell->bottomLineView()->backgroundColor(), ui::Color::redColor());

    // Reuse clears the title.
    cell->prepareForReuse();
    EXPECT_EQ(cell->textLabel()->text(), "");
}

TEST_F(VelmoScrollPageTest, MenuScrollViewTakesRightwardPansOnlyWhileTheOptionsShow)
{
    auto menu = ui::View::make<app::VelmoMenuScrollView>({ 0, 100, 320, 60 });
    m_window->addSubview(menu);
    EXPECT_EQ(menu->slideWidth(), 74);
    struct Case {
        bool menuAppeared;
        double fingerVelocity;
        bool begins;
    };
    auto const& pan = menu->panGestureRecognizer();
    // A pan begins in every case but one: options hidden with the finger moving right (positive
    // velocity). Each case is cancelled so the next Began starts fresh.
    for (auto const& c : { Case { false, 100, false }, Case { false, -100, true }, Case { true, 100, true }, Case { true, -100, true } }) {
        menu->setMenuAppeared(c.menuAppeared);
        EXPECT_EQ(pan->fire(ui::GestureState::Began, {}, { c.fingerVelocity, 0 }), c.begins) << c.menuAppeared << " " << c.fingerVelocity;
        pan->fire(ui::GestureState::Cancelled, ui::Point {});
    }

    // This touch comes before the callback is set, so it goes unrecorded. The tap that follows
    // reports phase 1, then 3.
    auto touch = ui::Input::beginTouch(m_window, { 100, 130 });
    ui::Input::endTouch(touch);
    std::vector<int> phases;
    menu->setTouchesBeganCallback([&](ui::Touches const&, ui::Event const&, int phase) { phases.push_back(phase); });
    ui::Input::tapAt(m_window, { 100, 130 });
    EXPECT_EQ(phases, std::vector<int>({ 1, 3 }));
}

} // namespace
