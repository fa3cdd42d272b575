/*
 * Tests KDUICellBackgroundView's outline for each place in a section, which setters ask for a
 * redraw and which background colours are used as the fill. The same file checks the two bordered
 * cell classes that hand their position to that background, and KDAnimationCommon's mapping of
 * type numbers to view and layer transitions. Drawings are compared as text lines made by
 * DrawOp::describe from the view's last recorded drawing.
 */
#include "framework/KDUI/KDAnimationCommon.h"
#include "framework/KDUI/KDTableFlushViewBorderCell.h"
#include "framework/KDUI/KDTableViewBorderCell.h"
#include "framework/KDUI/KDUICellBackgroundView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDUICellBackgroundView;
using ui::Color;
using ui::DrawOp;

// Turns a drawing into text lines so a whole drawing compares in one check and a mismatch shows
// readably.
std::vector<std::string> describe(std::vector<DrawOp> const& ops)
{
    std::vector<std::string> lines;
    for (auto const& op : ops)
        lines.push_back(op.describe());
    return lines;
}

// The fill and the stroke of one drawing, both clipped to the shape.
std::vector<std::string> drawingOf(std::string const& shape)
{
    // The expected default drawing: line width 1, stroke #D0D0D0 and fill #FFFFFF, with the path
    // added again before the clip, the fill and the stroke, and save and restore around all of it.
    auto path = "addPath [" + shape + "]";
    return { "setLineWidth 1", "setStrokeColor #D0D0D0", "save", path, "clip", "setFillColor #FFFFFF", path, "fillPath #FFFFFF", path,
        "strokePath #D0D0D0 w=1", "restore" };
}

class KDCellBackgroundTest : public testing_support::MirelleTest {
protected:
    // A 300×44 view whose radius and position are set before it is drawn, so its one drawing
    // reflects both.
    std::shared_ptr<KDUICellBackgroundView> drawnView(int position, double radius)
    {
        auto view = KDUICellBackgroundView::create({ 0, 0, 300, 44 });
        view->setRadius(radius);
        view->setPosition(position);
        view->displayIfNeeded();
        return view;
    }
};

// Position 1 rounds all four corners, starting at half the height (22) and passing through half
// the width (150). Position 2 rounds only the top, 3 only the bottom, and 4 is a plain rectangle.
// A radius of 0 still emits the arcs.
TEST_F(KDCellBackgroundTest, EachPlaceInTheSectionDrawsItsOutlineRoundedWhereTheSectionBeginsOrEnds)
{
    struct Case {
        int position;
        double radius;
        char const* shape;
    } const cases[] = {
        { 1, 10, "moveTo 0,22; arcTo 0,0 150,0 r=10; arcTo 300,0 300,22 r=10; arcTo 300,44 150,44 r=10; arcTo 0,44 0,22 r=10; close" },
        { 2, 10, "moveTo 0,44; arcTo 0,0 150,0 r=10; arcTo 300,0 300,44 r=10; lineTo 300,44; lineTo 0,44; close" },
        // The rows that continue a section start one point above it, hiding their top edge.
        { 3, 10, "moveTo 0,-1; arcTo 0,44 150,44 r=10; arcTo 300,44 300,-1 r=10; lineTo 300,-1; lineTo 0,-1; close" },
        { 4, 10, "moveTo 0,-1; lineTo 300,-1; lineTo 300,44; lineTo 0,44; close" },
        { 1, 0, "moveTo 0,22; arcTo 0,0 150,0 r=0; arcTo 300,0 300,22 r=0; arcTo 300,44 150,44 r=0; arcTo 0,44 0,22 r=0; close" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(describe(drawnView(c.position, c.radius)->lastDrawing()), drawingOf(c.shape));
    }
    // Positions 0, 5 and -1 draw nothing at all.
    for (int position : { 0, 5, -1 })
        EXPECT_TRUE(drawnView(position, 10)->lastDrawing().empty()) << position;
    // The view is not opaque by default.
    EXPECT_FALSE(KDUICellBackgroundView::create()->isOpaque());
}

TEST_F(KDCellBackgroundTest, OnlyANewPositionAsksForARedraw)
{
    auto view = drawnView(2, 10);
    // Setting the same position, or changing the radius, line width, line colour or background
    // colour, does not ask for a redraw.
    view->setPosition(2);
    view->setRadius(4);
    view->setLineWidth(3);
    view->setLineColor(Color::redColor());
    view->setBgRGBAColor(Color::rgba(0, 0, 1));
    EXPECT_FALSE(view->needsDisplay());
    view->setPosition(3);
    EXPECT_TRUE(view->needsDisplay());
    view->displayIfNeeded();
    // Two drawings: the first one from drawnView and the one after the position change.
    EXPECT_EQ(view->drawCount(), 2);
    // The other properties show at that redraw.
    EXPECT_EQ(describe(view->lastDrawing())[0], "setLineWidth 3");
    EXPECT_EQ(describe(view->lastDrawing())[7], "fillPath #0000FF");
}

// Grey-scale colours, black and white alike, are not used: the fill falls back to opaque white.
// RGBA colours are used as given, alpha included.
TEST_F(KDCellBackgroundTest, OnlyColoursWithFourComponentsFill)
{
    struct Case {
        char const* name;
        Color background;
        Color fill;
    } const cases[] = {
        { "grey-scale black", Color::black(), Color::rgba(1, 1, 1, 1) },
        { "grey-scale white", Color::whiteColor(), Color::rgba(1, 1, 1, 1) },
        { "black from red, green and blue", Color::rgba(0, 0, 0, 1), Color::rgba(0, 0, 0, 1) },
        { "translucent orange", Color::rgba(1, 0.5, 0, 0.5), Color::rgba(1, 0.5, 0, 0.5) },
    };
    for (auto const& c : cases) {
        auto view = KDUICellBackgroundView::create({ 0, 0, 300, 44 });
        view->setBgRGBAColor(c.background);
        // Position 4 draws a plain rectangle; only its fill operation is checked.
        view->setPosition(4);
        view->displayIfNeeded();
        auto const& ops = view->lastDrawing();
        auto fill = std::find_if(ops.begin(), ops.end(), [](DrawOp const& op) { return op.kind == DrawOp::Kind::FillPath; });
        ASSERT_NE(fill, ops.end()) << c.name;
        EXPECT_EQ(fill->color, c.fill) << c.name;
    }
}

// Both bordered cell classes ignore the style asked for and use Subtitle. KDTableViewBorderCell
// exposes its background through cellBackgroundView, while the flush cell puts a
// KDUICellBackgroundView in backgroundView.
TEST_F(KDCellBackgroundTest, BorderedCellsTakeTheSubtitleStyleAndPassTheirPositionToTheirBackground)
{
    for (auto style : { ui::TableCellStyle::Default, ui::TableCellStyle::Value1, ui::TableCellStyle::Subtitle }) {
        auto cell = ui::TableCell::make<kd::KDTableViewBorderCell>(style, "row");
        EXPECT_EQ(cell->style(), ui::TableCellStyle::Subtitle);
        ASSERT_TRUE(cell->cellBackgroundView());
        cell->setPosition(3);
        EXPECT_EQ(cell->cellBackgroundView()->position(), 3);

        auto flush = ui::TableCell::make<kd::KDTableFlushViewBorderCell>(style, "row");
        EXPECT_EQ(flush->style(), ui::TableCellStyle::Subtitle);
        flush->setPosition(2);
        auto background = std::dynamic_pointer_cast<KDUICellBackgroundView>(flush->backgroundView());
        ASSERT_TRUE(background);
        EXPECT_EQ(background->position(), 2);
    }
    // From a nib: the platform's style, with the same background.
    auto fromNib = base::allocate<kd::KDTableViewBorderCell>();
    fromNib->initWithCoder("row");
    EXPECT_EQ(fromNib->style(), ui::TableCellStyle::Default);
    ASSERT_TRUE(fromNib->cellBackgroundView());
    fromNib->setPosition(1);
    EXPECT_EQ(fromNib->cellBackgroundView()->position(), 1);
}

// Types 1 to 4 pick the view transitions curl up, curl down, flip from left and flip from right,
// and 0 falls back to flip from right. Each call records a 0.5 s ease-in-out animation with the
// context "animationID" on the given view.
TEST_F(KDCellBackgroundTest, TransitionsByTypeNumber)
{
    auto view = ui::View::create({ 0, 0, 100, 100 });
    struct ViewCase {
        int type;
        ui::ViewTransition transition;
    } const viewCases[] = {
        { 1, ui::ViewTransition::CurlUp },
        { 2, ui::ViewTransition::CurlDown },
        { 3, ui::ViewTransition::FlipFromLeft },
        { 4, ui::ViewTransition::FlipFromRight },
        { 0, ui::ViewTransition::FlipFromRight },
    };
    for (auto const& c : viewCases) {
        kd::KDAnimationCommon::setAnimation(view, c.type);
        auto const& record = ui::ViewAnimator::shared().records().back();
        EXPECT_EQ(record.context, "animationID");
        EXPECT_EQ(record.duration, 0.5);
        EXPECT_EQ(record.options.curve, ui::AnimationCurve::EaseInOut);
        EXPECT_FALSE(record.options.autoreverse);
        EXPECT_EQ(record.options.transition, c.transition) << c.type;
        EXPECT_EQ(record.transitionView.lock(), view);
    }

    using Type = ui::LayerAnimation::TransitionType;
    using Subtype = ui::LayerAnimation::TransitionSubtype;
    struct LayerCase {
        int type;
        int typeID;
        Type platformType;
        char const* name;
        Subtype subtype;
    } const layerCases[] = {
        { 5, 0, Type::Fade, "", Subtype::FromLeft },
        { 6, 1, Type::Push, "", Subtype::FromBottom },
        { 7, 3, Type::Reveal, "", Subtype::FromTop },
        { 8, 2, Type::MoveIn, "", Subtype::FromRight },
        { 10, 7, Type::Fade, "suckEffect", Subtype::FromRight },
        { 11, 0, Type::Fade, "oglFlip", Subtype::FromLeft },
        { 12, 0, Type::Fade, "rippleEffect", Subtype::FromLeft },
        { 13, 0, Type::Fade, "cameraIrisHollowOpen", Subtype::FromLeft },
        { 14, 0, Type::Fade, "cameraIrisHollowClose", Subtype::FromLeft },
        { 9, 0, Type::Fade, "cube", Subtype::FromLeft },
        { 0, 0, Type::Fade, "cube", Subtype::FromLeft },
    };
    for (auto const& c : layerCases) {
        SCOPED_TRACE(c.type);
        kd::KDAnimationCommon::setTranAnimation(view, c.type, c.typeID);
        auto animation = view->layer()->animationForKey("animation");
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->kind, ui::LayerAnimation::Kind::Transition);
        EXPECT_EQ(animation->type, c.platformType);
        EXPECT_EQ(animation->typeName, c.name);
        EXPECT_EQ(animation->subtype, c.subtype);
        EXPECT_EQ(animation->duration, 0.5);
        EXPECT_EQ(animation->timing, ui::TimingFunction::Default);
    }
    // Every layer transition is added under the same key, "animation", so each one replaces the
    // last and only one remains.
    EXPECT_EQ(view->layer()->animationKeys().size(), 1u);
}

} // namespace
