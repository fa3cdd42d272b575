/*
 * Checks the kd free functions that read and set a view's frame, place a view on screen, walk the
 * view tree and empty a view of its subviews. Each test builds plain views, scroll views, labels
 * or buttons, links them with addSubview and compares the kd results with worked numbers. The
 * screen test shows which functions subtract scroll offsets and which only add frame origins, and
 * the last test uses a View subclass that records the order of removals.
 */
#include "framework/KDUI/UIViewKDCategory.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/TestFixture.h"

#include <functional>

namespace {

using ui::Point;
using ui::Rect;
using ui::View;

using ViewAdditionsTest = testing_support::MirelleTest;

TEST_F(ViewAdditionsTest, GettersReadTheFrameAndCentre)
{
    auto view = View::create({ 10, 0, 40, 20 });
    EXPECT_EQ(kd::left(*view), 10);
    EXPECT_EQ(kd::top(*view), 0);
    // With frame (10, 0, 40, 20) the right edge is 10 + 40 = 50, the bottom is 0 + 20 = 20 and the
    // centre is (10 + 40 / 2, 0 + 20 / 2) = (30, 10).
    EXPECT_EQ(kd::right(*view), 50);
    EXPECT_EQ(kd::bottom(*view), 20);
    EXPECT_EQ(kd::centerX(*view), 30);
    EXPECT_EQ(kd::centerY(*view), 10);
    EXPECT_EQ(kd::width(*view), 40);
    EXPECT_EQ(kd::height(*view), 20);
    EXPECT_EQ(kd::origin(*view), (Point { 10, 0 }));
    EXPECT_EQ(kd::size(*view), (ui::Size { 40, 20 }));
}

TEST_F(ViewAdditionsTest, EachSetterChangesOneValueAndKeepsTheRestOfTheFrame)
{
    // Edge and centre setters move the origin and keep the size, so setRight(100) gives left 100 -
    // 40 = 60 and setCenterY(30) gives top 30 - 20 / 2 = 20; size setters keep the origin.
    struct Case {
        char const* name;
        std::function<void(View&)> set;
        Rect frame;
    } const cases[] = {
        { "setLeft", [](View& v) { kd::setLeft(v, 5); }, { 5, 0, 40, 20 } },
        { "setTop", [](View& v) { kd::setTop(v, 7); }, { 10, 7, 40, 20 } },
        { "setRight", [](View& v) { kd::setRight(v, 100); }, { 60, 0, 40, 20 } },
        { "setBottom", [](View& v) { kd::setBottom(v, 100); }, { 10, 80, 40, 20 } },
        { "setCenterX", [](View& v) { kd::setCenterX(v, 50); }, { 30, 0, 40, 20 } },
        { "setCenterY", [](View& v) { kd::setCenterY(v, 30); }, { 10, 20, 40, 20 } },
        { "setWidth", [](View& v) { kd::setWidth(v, 8); }, { 10, 0, 8, 20 } },
        { "setHeight", [](View& v) { kd::setHeight(v, 9); }, { 10, 0, 40, 9 } },
        { "setOrigin", [](View& v) { kd::setOrigin(v, { 3, 4 }); }, { 3, 4, 40, 20 } },
        { "setSize", [](View& v) { kd::setSize(v, { 1, 2 }); }, { 10, 0, 1, 2 } },
    };
    for (auto const& c : cases) {
        // Each case gets a fresh view, so one setter's change can't carry into the next case.
        auto view = View::create({ 10, 0, 40, 20 });
        c.set(*view);
        EXPECT_EQ(view->frame(), c.frame) << c.name;
    }
}

// root (0, 0) > scroll (10, 64), scrolled by (3, 100) > box (20, 30), bounds moved by (5, 7) >
// view (1, 2)
TEST_F(ViewAdditionsTest, ScreenPositionsSumTheAncestorsAndOnlyTheScreenViewOnesSubtractScrolling)
{
    auto root = View::create({ 0, 0, 320, 480 });
    auto scroll = ui::ScrollView::create({ 10, 64, 300, 400 });
    scroll->setContentSize({ 600, 800 });
    scroll->setContentOffset({ 3, 100 });
    // A plain view whose bounds origin moved draws its content shifted, but isn't scrolled.
    auto box = View::create({ 20, 30, 100, 100 });
    box->setBounds({ 5, 7, 100, 100 });
    auto view = View::create({ 1, 2, 50, 40 });
    root->addSubview(scroll);
    scroll->addSubview(box);
    box->addSubview(view);

    // The wexo values only add frame origins up the tree: x = 1 + 20 + 10 + 0 = 31 and y = 2 + 30
    // + 64 = 96. Neither the box's bounds shift nor the scroll offset counts.
    EXPECT_EQ(kd::wexoScreenX(*view), 31);
    EXPECT_EQ(kd::wexoScreenY(*view), 96);
    // The screenView values subtract the scroll view's content offset but not the box's bounds
    // origin: x = 31 - 3 = 28 and y = 96 - 100 = -4.
    EXPECT_EQ(kd::screenViewX(*view), 28);
    EXPECT_EQ(kd::screenViewY(*view), -4);
    EXPECT_EQ(kd::screenFrame(*view), (Rect { 28, -4, 50, 40 }));
    EXPECT_EQ(kd::screenFrame(*box), (Rect { 27, -6, 100, 100 }));
    // The scrolled view's own offset counts too.
    EXPECT_EQ(kd::screenFrame(*scroll), (Rect { 7, -36, 300, 400 }));
    // The scroll view's own wexo value ignores its own offset and stays at its frame's 64.
    EXPECT_EQ(kd::wexoScreenY(*scroll), 64);
}

TEST_F(ViewAdditionsTest, OffsetFromViewStopsBeforeTheGivenViewOrAtTheTop)
{
    auto root = View::create({ 1, 2, 10, 10 });
    auto middle = View::create({ 10, 20, 10, 10 });
    auto leaf = View::create({ 100, 200, 10, 10 });
    auto stranger = View::create({ 7, 7, 10, 10 });
    root->addSubview(middle);
    middle->addSubview(leaf);

    struct Case {
        char const* name;
        View const* from;
        Point offset;
    } const cases[] = {
        { "parent", middle.get(), { 100, 200 } },
        { "grandparent", root.get(), { 110, 220 } },
        { "nil", nullptr, { 111, 222 } },
        { "not an ancestor", stranger.get(), { 111, 222 } },
        { "itself", leaf.get(), { 0, 0 } },
    };
    // Frame origins are summed from the leaf upward, stopping before the given view. From root
    // this gives (100 + 10, 200 + 20). With nullptr or a non-ancestor the walk also adds root's
    // (1, 2), giving (111, 222). From the leaf itself nothing is added.
    for (auto const& c : cases)
        EXPECT_EQ(kd::offsetFromView(*leaf, c.from), c.offset) << c.name;
}

// root > [ box > [ deepLabel ], shallowLabel, button ]
TEST_F(ViewAdditionsTest, ClassSearchesLookAtTheViewFirstThenDepthFirstOrUpwards)
{
    auto root = View::create();
    auto box = View::create();
    auto deepLabel = ui::Label::create();
    auto shallowLabel = ui::Label::create();
    auto button = ui::Button::create();
    root->addSubview(box);
    box->addSubview(deepLabel);
    root->addSubview(shallowLabel);
    root->addSubview(button);

    // Self is tested before any subview. Children are then searched depth first in insertion
    // order, which is why deepLabel inside box wins over the later shallowLabel.
    EXPECT_EQ(kd::descendantOrSelfWithClass<View>(*root), root);
    EXPECT_EQ(kd::descendantOrSelfWithClass<ui::Label>(*root), deepLabel);
    EXPECT_EQ(kd::descendantOrSelfWithClass<ui::Label>(*shallowLabel), shallowLabel);
    // The labels come earlier in the tree but aren't returned, so only the button counts as a
    // ui::Control.
    EXPECT_EQ(kd::descendantOrSelfWithClass<ui::Control>(*root), button);
    EXPECT_EQ(kd::descendantOrSelfWithClass<ui::Button>(*box), nullptr);

    EXPECT_EQ(kd::ancestorOrSelfWithClass<ui::Label>(*deepLabel), deepLabel);
    EXPECT_EQ(kd::ancestorOrSelfWithClass<View>(*deepLabel), deepLabel);
    EXPECT_EQ(kd::ancestorOrSelfWithClass<ui::Button>(*deepLabel), nullptr);
    auto inner = View::create();
    button->addSubview(inner);
    // The plain View inner fails the test, so the search moves up to its superview, the button.
    EXPECT_EQ(kd::ancestorOrSelfWithClass<ui::Control>(*inner), button);
}

class RemovalLog : public View {
public:
    std::vector<int> removed;
    // Logs the tag of each view about to be removed, in call order.
    void willRemoveSubview(View* view) override { removed.push_back(view->tag()); }
};

TEST_F(ViewAdditionsTest, RemoveAllSubviewsTakesThemFromTheBack)
{
    auto parent = View::make<RemovalLog>();
    std::vector<std::shared_ptr<View>> children;
    for (int tag : { 1, 2, 3 }) {
        children.push_back(View::create());
        children.back()->setTag(tag);
        parent->addSubview(children.back());
    }

    kd::removeAllSubviews(*parent);

    EXPECT_TRUE(parent->subviews().empty());
    // Removal runs from the last-added subview back to the first, and every child's superview is
    // cleared.
    EXPECT_EQ(parent->removed, (std::vector<int> { 3, 2, 1 }));
    for (auto const& child : children)
        EXPECT_EQ(child->superview(), nullptr);
}

} // namespace
