/*
 * Exercises View geometry and tree behaviour: tag lookup, frames under transforms, autoresizing,
 * point conversion within and across windows, hit testing, subview order mirrored by layers, move
 * and layout hooks, deferred drawing, and Layer rendering. Views are mostly built with the child
 * helper, which adds each new view to its parent at once. Deferred layout and display work is
 * flushed by running the main run loop until idle. Rendering tests read back the DrawOp list a
 * RecordingContext keeps, whose describe strings show the current transform after an @ when it
 * isn't the identity.
 */
#include "platform/base/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/Layer.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <cmath>
#include <numbers>

namespace {

using namespace ui;

class ViewTest : public testing_support::MirelleTest { };

// Creates a view, tags it and adds it to parent, returning it so tests can nest further views; the
// default tag 0 is also what an untagged view has, as viewWithTag(0) on the root shows.
std::shared_ptr<View> child(std::shared_ptr<View> const& parent, Rect frame, int tag = 0)
{
    auto view = View::create(frame);
    view->setTag(tag);
    parent->addSubview(view);
    return view;
}

// Compares each edge within 1e-9, because frames under rotation come from sin and cos and don't
// land on exact values.
void expectRectNear(Rect actual, Rect expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST_F(ViewTest, ViewWithTagLooksAtItselfThenDepthFirstInSubviewOrder)
{
    auto root = View::create({ 0, 0, 100, 100 });
    auto first = child(root, {}, 1);
    auto nested = child(first, {}, 2);
    auto second = child(root, {}, 2);
    child(second, {}, 3);

    // The search checks the receiver before its subviews and goes depth first in subview order. So
    // nested (tag 2 under first) wins over second, which also has tag 2 but comes later, and
    // root's tag 0 makes viewWithTag(0) return root itself.
    EXPECT_EQ(root->viewWithTag(2), nested);
    EXPECT_EQ(root->viewWithTag(3), second->subviews()[0]);
    EXPECT_EQ(second->viewWithTag(2), second);
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(root->viewWithTag(9), nullptr);
}

TEST_F(ViewTest, TransformedFrameIsTheBoundingBoxAboutTheCentre)
{
    double const twenty = 0.3490658;
    struct Case {
        char const* name;
        Transform transform;
        Rect frame;
    } const cases[] = {
        { "identity", Transform::identity(), { 10, 20, 100, 50 } },
        { "quarter turn", Transform::rotation(std::numbers::pi / 2), { 35, -5, 50, 100 } },
        { "half turn", Transform::rotation(std::numbers::pi), { 10, 20, 100, 50 } },
        { "scale 0.7", Transform::scale(0.7, 0.7), { 25, 27.5, 70, 35 } },
        // Translating first: the move is scaled too.
        { "move then scale", Transform::scale(0.1, 0.1).translated(5, 0), { 55.5, 42.5, 10, 5 } },
        { "twenty degrees", Transform::rotation(twenty),
            { 60 - (100 * std::cos(twenty) + 50 * std::sin(twenty)) / 2, 45 - (100 * std::sin(twenty) + 50 * std::cos(twenty)) / 2,
                100 * std::cos(twenty) + 50 * std::sin(twenty), 100 * std::sin(twenty) + 50 * std::cos(twenty) } },
    };
    // The frame is the bounding box of the 100 × 50 bounds transformed about the centre (60, 45).
    // A quarter turn gives 50 × 100, so x = 60 − 25 = 35 and y = 45 − 50 = −5. For move then
    // scale, the 5-point move is scaled to 0.5, so the 10 × 5 box is centred at (60.5, 45) and
    // starts at 55.5.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = View::create({ 10, 20, 100, 50 });
        view->setTransform(c.transform);
        expectRectNear(view->frame(), c.frame);
        // Bounds and centre don't change with the transform; only the frame, and the layer's frame
        // with it, does.
        EXPECT_EQ(view->bounds(), (Rect { 0, 0, 100, 50 }));
        EXPECT_EQ(view->center(), (Point { 60, 45 }));
        expectRectNear(view->layer()->frame(), c.frame);
    }
}

TEST_F(ViewTest, SettingTheFrameOfATransformedViewMovesTheCentreAndKeepsTheBounds)
{
    auto view = View::create({ 0, 0, 100, 50 });
    view->setTransform(Transform::rotation(std::numbers::pi / 2));
    // On a transformed view this moves only the centre, to the new frame's middle (105, 105), and
    // keeps the bounds, so the frame read back is the rotated 50 × 100 box at (80, 55), not the
    // rect passed in.
    view->setFrame({ 100, 100, 10, 10 });

    EXPECT_EQ(view->center(), (Point { 105, 105 }));
    EXPECT_EQ(view->bounds().size, (Size { 100, 50 }));
    expectRectNear(view->frame(), { 80, 55, 50, 100 });

    view->setTransform(Transform::identity());
    // Under the identity the same call resizes the bounds as well.
    view->setFrame({ 0, 0, 10, 10 });
    EXPECT_EQ(view->bounds().size, (Size { 10, 10 }));
}

TEST_F(ViewTest, AutoresizingSharesTheSuperviewsGrowthAmongFlexibleParts)
{
    using namespace Autoresizing;
    // Superview 100 x 100 grows to 200 x 200; the child starts at (10, 20, 40, 30), which leaves
    // margins of 50 on the right and at the bottom.
    struct Case {
        unsigned mask;
        Rect frame;
    } const cases[] = {
        { None, { 10, 20, 40, 30 } },
        { FlexibleWidth, { 10, 20, 140, 30 } },
        { FlexibleLeftMargin, { 110, 20, 40, 30 } },
        { FlexibleRightMargin, { 10, 20, 40, 30 } },
        { FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin, { 20, 20, 80, 30 } },
        { FlexibleTopMargin | FlexibleHeight, { 10, 60, 40, 90 } },
        { FlexibleTopMargin | FlexibleBottomMargin, { 10, 20 + 100 * 20.0 / 70, 40, 30 } },
        { FlexibleWidth | FlexibleHeight, { 10, 20, 140, 130 } },
    };
    // Growth of 100 per axis goes wholly to a single flexible part and is split in proportion to
    // current sizes among several. Left 10, width 40 and right 50 share it as +10, +40 and +50, so
    // x = 20 and width = 80. Top 20 and bottom 50 give the top 100 × 20 / 70.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.mask);
        auto parent = View::create({ 0, 0, 100, 100 });
        auto view = child(parent, { 10, 20, 40, 30 });
        view->setAutoresizingMask(c.mask);
        // Resizing the parent applies the child's mask at once, with no run loop turn.
        parent->setFrame({ 0, 0, 200, 200 });
        expectRectNear(view->frame(), c.frame);
    }
}

TEST_F(ViewTest, AutoresizingReachesGrandchildrenAndCanBeTurnedOff)
{
    auto parent = View::create({ 0, 0, 100, 100 });
    auto middle = child(parent, { 0, 0, 100, 100 });
    middle->setAutoresizingMask(Autoresizing::FlexibleWidth);
    auto inner = child(middle, { 90, 0, 10, 10 });
    inner->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);

    // The parent's growth widens middle by 200, and that change reaches inner, whose flexible left
    // margin takes all 200: x goes from 90 to 290.
    parent->setBounds({ 0, 0, 300, 100 });
    EXPECT_EQ(middle->frame(), (Rect { 0, 0, 300, 100 }));
    EXPECT_EQ(inner->frame(), (Rect { 290, 0, 10, 10 }));

    // With autoresizing off on the parent, shrinking it back leaves middle at 300 wide.
    parent->setAutoresizesSubviews(false);
    parent->setBounds({ 0, 0, 100, 100 });
    EXPECT_EQ(middle->frame(), (Rect { 0, 0, 300, 100 }));
}

TEST_F(ViewTest, ConvertsPointsThroughBoundsOriginsAndTransforms)
{
    auto window = Window::create({ 0, 0, 320, 568 });
    auto scrolled = child(window, { 10, 20, 100, 100 });
    scrolled->setBounds({ 0, 50, 100, 100 });
    auto inner = child(scrolled, { 5, 5, 20, 20 });
    auto other = child(window, { 200, 200, 50, 50 });

    // The bounds origin (0, 50) shifts content up by 50, so inner's origin maps to (10 + 5, 20 + 5
    // − 50) = (15, −25) in the window, which is what nullptr converts to.
    EXPECT_EQ(inner->convertPointToView({ 0, 0 }, nullptr), (Point { 15, -25 }));
    // Relative to other at (200, 200), the same point is (15 − 200, −25 − 200).
    EXPECT_EQ(inner->convertPointToView({ 0, 0 }, other.get()), (Point { -185, -225 }));
    EXPECT_EQ(other->convertPointFromView({ 0, 0 }, inner.get()), (Point { -185, -225 }));
    EXPECT_EQ(inner->convertPointFromView({ 15, -25 }, nullptr), (Point { 0, 0 }));
    EXPECT_EQ(inner->convertRectToView({ 0, 0, 20, 20 }, window.get()), (Rect { 15, -25, 20, 20 }));

    // A view turned a quarter about its centre (60, 70): its top-left corner lands top-right.
    scrolled->setBounds({ 0, 0, 100, 100 });
    scrolled->setTransform(Transform::rotation(std::numbers::pi / 2));
    // The corner is (−50, −50) from the centre; a quarter turn takes it to (50, −50), which lands
    // at (110, 20) in the window.
    auto corner = scrolled->convertPointToView({ 0, 0 }, window.get());
    EXPECT_NEAR(corner.x, 110, 1e-9);
    EXPECT_NEAR(corner.y, 20, 1e-9);
    scrolled->setTransform(Transform::scale(0.5, 0.5).rotated(0.3490658));
    auto there = inner->convertPointToView({ 3, 4 }, other.get());
    // Converting back through the scale and rotation must return the starting point, so the
    // from-conversion inverts the to-conversion.
    auto back = inner->convertPointFromView(there, other.get());
    EXPECT_NEAR(back.x, 3, 1e-9);
    EXPECT_NEAR(back.y, 4, 1e-9);
}

TEST_F(ViewTest, ConvertsBetweenWindowsThroughTheScreen)
{
    auto lower = Window::create({ 0, 0, 320, 568 });
    auto upper = Window::create({ 0, 100, 320, 100 });
    auto view = child(lower, { 10, 150, 20, 20 });
    // Windows meet in screen coordinates: the view sits at y 150 in the lower window and the upper
    // one starts at y 100, so the point lies at y 50 in the upper window.
    EXPECT_EQ(view->convertPointToView({ 0, 0 }, upper.get()), (Point { 10, 50 }));
}

class WideTarget : public View {
public:
    // Widens the hit area by 20 on every side without changing the frame, so points outside the
    // bounds are accepted.
    bool pointInside(Point point, Event const*) const override { return bounds().insetBy(-20, -20).contains(point); }
};

TEST_F(ViewTest, HitTestingFindsTheFrontmostVisibleInteractiveView)
{
    // A hidden view, one with alpha below 0.01 and one with user interaction off are all skipped,
    // letting the point fall through to back; alpha of exactly 0.01 still counts.
    struct Case {
        char const* name;
        std::function<void(View& front)> setup;
        bool frontWins;
    } const cases[] = {
        { "plain", [](View&) {}, true },
        { "hidden", [](View& v) { v.setHidden(true); }, false },
        { "nearly transparent", [](View& v) { v.setAlpha(0.009); }, false },
        { "faint but visible", [](View& v) { v.setAlpha(0.01); }, true },
        { "not interactive", [](View& v) { v.setUserInteractionEnabled(false); }, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = Window::create({ 0, 0, 320, 568 });
        window->makeKeyAndVisible();
        auto back = child(window, { 0, 0, 100, 100 });
        auto front = child(window, { 50, 50, 100, 100 });
        c.setup(*front);
        // The expected result is front, added last and overlapping back at (60, 60), or back when
        // setup makes front skipped.
        EXPECT_EQ(window->hitTest({ 60, 60 }, nullptr), c.frontWins ? front : back);
    }
}

TEST_F(ViewTest, HitTestingMissesOutsideTheBoundsUnlessPointInsideSaysOtherwise)
{
    auto window = Window::create({ 0, 0, 320, 568 });
    window->makeKeyAndVisible();
    auto parent = child(window, { 0, 0, 100, 100 });
    auto overhang = child(parent, { 80, 80, 50, 50 });
    // The overhanging child is hit where it lies inside the parent. At (110, 110) the point is
    // outside the parent's bounds, so the parent's subviews aren't searched and the window itself
    // is returned.
    EXPECT_EQ(window->hitTest({ 90, 90 }, nullptr), overhang);
    EXPECT_EQ(window->hitTest({ 110, 110 }, nullptr), window);

    auto wide = View::make<WideTarget>({ 200, 200, 10, 10 });
    window->addSubview(wide);
    // (195, 195) is outside wide's 10 × 10 frame but inside the 20-point margin its pointInside
    // adds; (150, 150) is beyond that margin.
    EXPECT_EQ(window->hitTest({ 195, 195 }, nullptr), wide);
    EXPECT_EQ(window->hitTest({ 150, 150 }, nullptr), window);
}

TEST_F(ViewTest, SubviewOrderOperationsKeepTheLayersInStep)
{
    auto parent = View::create({ 0, 0, 100, 100 });
    auto a = child(parent, {}, 1), b = child(parent, {}, 2), c = child(parent, {}, 3);
    auto d = View::create();
    d->setTag(4);
    // Builds the tag string from subviews and from the sublayers' owning views and checks that
    // they agree, so every step also proves the layers moved in step.
    auto order = [&] {
        std::string tags;
        for (auto const& v : parent->subviews())
            tags += std::to_string(v->tag());
        std::string layers;
        for (auto const& layer : parent->layer()->sublayers())
            layers += std::to_string(layer->owningView()->tag());
        EXPECT_EQ(tags, layers);
        return tags;
    };
    EXPECT_EQ(order(), "123");
    parent->insertSubviewAt(d, 1);
    EXPECT_EQ(order(), "1423");
    // Moves an existing subview: a leaves the front and goes just above c, so 1423 becomes 4231.
    parent->insertSubviewAbove(a, c);
    EXPECT_EQ(order(), "4231");
    // c moves to just below d: 4231 → 421 → 3421.
    parent->insertSubviewBelow(c, d);
    EXPECT_EQ(order(), "3421");
    parent->bringSubviewToFront(d);
    EXPECT_EQ(order(), "3214");
    parent->sendSubviewToBack(a);
    EXPECT_EQ(order(), "1324");
    b->removeFromSuperview();
    EXPECT_EQ(order(), "134");
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(b->layer()->superlayer(), nullptr);

    auto other = View::create();
    // Adding c to another view takes it, and its layer, out of parent.
    other->addSubview(c);
    EXPECT_EQ(order(), "14");
    EXPECT_EQ(c->superview(), other);

    // Adding a view to itself, or adding other under its own subview c, would form a cycle; both
    // calls are ignored, so the order and other's missing superview stay unchanged.
    parent->addSubview(parent);
    c->addSubview(other);
    EXPECT_EQ(order(), "14");
    EXPECT_EQ(other->superview(), nullptr);
}

class HookedView : public View {
public:
    // Set by hooked right after creation, before any hook can fire, since every hook writes
    // through it.
    std::vector<std::string>* log = nullptr;
    void didMoveToSuperview() override { log->push_back(std::to_string(tag()) + " superview " + (superview() ? "set" : "none")); }
    void didMoveToWindow() override { log->push_back(std::to_string(tag()) + " window " + (window() ? "set" : "none")); }
    void layoutSubviews() override { log->push_back(std::to_string(tag()) + " layout"); }
};

std::shared_ptr<HookedView> hooked(int tag, std::vector<std::string>& log)
{
    auto view = View::make<HookedView>({ 0, 0, 10, 10 });
    view->setTag(tag);
    view->log = &log;
    return view;
}

TEST_F(ViewTest, MoveHooksTellSuperviewAndWindowChangesForTheWholeSubtree)
{
    std::vector<std::string> log;
    auto window = Window::create({ 0, 0, 320, 568 });
    auto outer = hooked(1, log);
    auto inner = hooked(2, log);
    outer->addSubview(inner);
    window->addSubview(outer);
    outer->removeFromSuperview();

    // inner hears of its superview change alone, as it is added to outer outside any window.
    // Moving outer into the window reports outer's superview, then window changes run top-down
    // through the subtree. Removal reports the same in reverse state, with no superview change for
    // inner.
    EXPECT_EQ(log, (std::vector<std::string> { "2 superview set", "1 superview set", "1 window set", "2 window set", "1 superview none", "1 window none", "2 window none" }));
    // inner's window is cleared even though it stays in outer.
    EXPECT_EQ(inner->window(), nullptr);
}

TEST_F(ViewTest, LayoutRunsAtTheEndOfTheTurnOrWhenAskedTopDown)
{
    std::vector<std::string> log;
    auto outer = hooked(1, log);
    auto inner = hooked(2, log);
    outer->addSubview(inner);
    // The first idle turn flushes any layout pending from building the tree, so the log starts
    // empty.
    base::RunLoop::main().runUntilIdle();
    log.clear();

    inner->setNeedsLayout();
    // Marks are only recorded; nothing runs until the loop idles, and then outer lays out before
    // inner whatever the marking order, each once.
    outer->setNeedsLayout();
    EXPECT_TRUE(log.empty());
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string> { "1 layout", "2 layout" }));

    log.clear();
    inner->setBounds({ 0, 0, 50, 50 });
    // A size change marks inner, and layoutIfNeeded runs it at once, leaving nothing for the next
    // turn.
    inner->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string> { "2 layout" }));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.size(), 1u);

    log.clear();
    // Moving the centre and the bounds origin without changing the size queues no layout.
    inner->setCenter({ 5, 5 });
    inner->setBounds({ 10, 10, 50, 50 });
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(log.empty());
}

class Drawn : public View {
public:
    void draw(Rect rect, RecordingContext& context) override
    {
        context.setFillColor(Color::redColor());
        context.fillRect(rect);
    }
};

TEST_F(ViewTest, MarkedViewsInAWindowAreDrawnOncePerTurn)
{
    auto view = View::make<Drawn>({ 0, 0, 30, 20 });
    base::RunLoop::main().runUntilIdle();
    // Without a window the view isn't drawn, even after the loop idles.
    EXPECT_EQ(view->drawCount(), 0);

    auto window = Window::create({ 0, 0, 320, 568 });
    window->addSubview(view);
    view->setNeedsDisplay();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->drawCount(), 1);
    // The two ops are Drawn's setFillColor and a fillRect over its whole bounds.
    ASSERT_EQ(view->lastDrawing().size(), 2u);
    EXPECT_EQ(view->lastDrawing()[1].describe(), "fillRect 0,0,30,20 #FF0000");

    // Marking twice in one turn still yields a single draw.
    view->setNeedsDisplay();
    view->setNeedsDisplay();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->drawCount(), 2);
}

TEST_F(ViewTest, SizeToFitKeepsTheOriginAndFindersSearchTheTree)
{
    class Fixed : public View {
    public:
        Size sizeThatFits(Size) const override { return { 44, 22 }; }
        std::optional<std::string> displayedText() const override { return "fixed"; }
    };
    auto root = View::create({ 0, 0, 100, 100 });
    auto fixed = View::make<Fixed>({ 7, 8, 1, 1 });
    root->addSubview(child(root, {}));
    root->subviews()[0]->addSubview(fixed);
    // sizeToFit keeps the origin (7, 8) and takes its size from sizeThatFits.
    fixed->sizeToFit();
    EXPECT_EQ(fixed->frame(), (Rect { 7, 8, 44, 22 }));
    // The finders reach below direct subviews: fixed is a grandchild, found by displayed text and
    // by type, while the Window lookup finds nothing in this tree.
    EXPECT_EQ(root->findByText("fixed"), fixed);
    EXPECT_EQ(root->findByClassName("Window"), nullptr);
    EXPECT_EQ(root->findKind<Fixed>(), fixed);
}

TEST_F(ViewTest, LayerMirrorsTheViewAndRecordsAnimationsByKey)
{
    auto view = View::create({ 10, 10, 40, 40 });
    view->setAlpha(0.5);
    view->setBackgroundColor(Color::whiteColor());
    view->setClipsToBounds(true);
    auto layer = view->layer();
    // View properties forward to the layer: alpha to opacity and clipsToBounds to masksToBounds.
    EXPECT_EQ(layer->frame(), (Rect { 10, 10, 40, 40 }));
    EXPECT_EQ(layer->opacity(), 0.5);
    EXPECT_EQ(layer->backgroundColor(), Color::whiteColor());
    EXPECT_TRUE(layer->masksToBounds());

    auto spin = LayerAnimation::basic("transform.rotation.z", 0.0, 6.2831855, 0.8);
    spin.repeatCount = LayerAnimation::forever;
    layer->addAnimation(spin, "shakeAnimation");
    layer->addAnimation(LayerAnimation::transition(LayerAnimation::TransitionType::Push,
                            LayerAnimation::TransitionSubtype::FromRight, 0.3),
        "animation");
    // Adding under an existing key replaces that animation, so two keys remain and shakeAnimation
    // now holds the opacity animation.
    layer->addAnimation(LayerAnimation::basic("opacity", 0.0, 1.0, 0.2), "shakeAnimation");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string> { "animation", "shakeAnimation" }));
    EXPECT_EQ(layer->animationForKey("shakeAnimation")->keyPath, "opacity");
    EXPECT_EQ(layer->animationForKey("animation")->subtype, LayerAnimation::TransitionSubtype::FromRight);
    layer->removeAllAnimations();
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(ViewTest, LayerTreeRendersIntoARecordingContext)
{
    auto parent = Layer::create();
    parent->setFrame({ 0, 0, 100, 50 });
    parent->setBackgroundColor(Color::whiteColor());
    parent->setCornerRadius(5);
    auto badge = Layer::create();
    badge->setFrame({ 10, 10, 20, 20 });
    badge->setBorderWidth(2);
    badge->setBorderColor(Color::redColor());
    parent->addSublayer(badge);

    RecordingContext context({ 0, 0, 100, 50 });
    parent->renderInContext(context);
    // Each layer saves, translates to its position (its frame's centre: 50,25 for parent, 20,20
    // for badge), then back by half its bounds, so it draws in its own coordinates. The parent's
    // net translation is the identity, hence no @ on its ops. The border is stroked inset by half
    // the line width: 1,1,18,18 for a 20 × 20 layer with width 2.
    EXPECT_EQ(context.describe(), (std::vector<std::string> {
                                      "save",
                                      "translate 50,25 @(1,0,0,1,50,25)",
                                      "translate -50,-25",
                                      "setFillColor #FFFFFF",
                                      "addPath [moveTo 0,25; arcTo 0,0 50,0 r=5; arcTo 100,0 100,25 r=5; arcTo 100,50 50,50 r=5; arcTo 0,50 0,25 r=5; close]",
                                      "fillPath #FFFFFF",
                                      "save",
                                      "translate 20,20 @(1,0,0,1,20,20)",
                                      "translate -10,-10 @(1,0,0,1,10,10)",
                                      "setStrokeColor #FF0000 @(1,0,0,1,10,10)",
                                      "setLineWidth 2 @(1,0,0,1,10,10)",
                                      "strokeRect 1,1,18,18 #FF0000 w=2 @(1,0,0,1,10,10)",
                                      "restore",
                                      "restore",
                                  }));
}

TEST_F(ViewTest, AViewTreeRendersIntoAnImageContext)
{
    auto view = View::create({ 0, 0, 320, 100 });
    view->setBackgroundColor(Color::black());
    child(view, { 10, 10, 20, 20 })->setBackgroundColor(Color::redColor());
    child(view, { 40, 10, 20, 20 })->setHidden(true);

    Transaction::begin();
    Transaction::setDisableActions(true);
    // Scale 2 makes the image 640 pixels wide while its size stays 320 × 100 points.
    auto context = ImageContext::begin(view->bounds().size, /*opaque=*/false, /*scale=*/2);
    view->layer()->renderInContext(context->recording());
    auto image = ImageContext::imageFromCurrent();
    ImageContext::end();
    Transaction::commit();

    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->size(), (Size { 320, 100 }));
    std::vector<std::string> fills;
    // Only fill rects are kept: the black background and the red child under its (10, 10)
    // translation; the hidden child adds none.
    for (auto const& op : context->recording().ops()) {
        if (op.kind == DrawOp::Kind::FillRect)
            fills.push_back(op.describe());
    }
    EXPECT_EQ(fills, (std::vector<std::string> { "fillRect 0,0,320,100 #000000", "fillRect 0,0,20,20 #FF0000 @(1,0,0,1,10,10)" }));
    // The begin and commit pair records exactly one commit, flagged with disableActions.
    ASSERT_EQ(Transaction::commits().size(), 1u);
    EXPECT_TRUE(Transaction::commits()[0].disableActions);
}

} // namespace
