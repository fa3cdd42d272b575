/*
 * Tests image helpers that place a picture in a rectangle by content mode, draw it into a
 * recording context with optional clipping and rounded corners, redraw it upright at a new pixel
 * size, and scale it to a size. Each test either draws into a RecordingContext or inspects the
 * drawing stored in the result image, so the checks compare exact operation lists rather than
 * pixels. The picture helper makes the test images from raw red pixels with a chosen scale and
 * transparency flag. Null pictures are checked to draw nothing and to return empty results.
 */
#include "framework/KDUI/UIImageKDCategory.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/View.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <numbers>

namespace {

using ui::ContentMode;
using ui::DrawOp;
using ui::Image;
using ui::ImageOrientation;
using ui::RecordingContext;
using ui::Rect;
using ui::Size;
using Lines = std::vector<std::string>;

using ImageAdditionsTest = testing_support::MirelleTest;

// Rebuilds a red picture from its own pixels so the scale and the alpha flag can be chosen per
// test.
std::shared_ptr<Image> picture(Size size, double scale = 1, bool hasAlpha = true)
{
    auto image = Image::withColor(ui::Color::redColor(), size, scale);
    return Image::create(image->pixelWidth(), image->pixelHeight(), image->pixels(), scale, hasAlpha);
}

TEST_F(ImageAdditionsTest, ConvertRectPlacesThePictureByContentMode)
{
    auto wide = picture({ 200, 100 });
    auto square = picture({ 100, 100 });
    auto small = picture({ 40, 20 });
    auto odd = picture({ 3, 3 });
    // The 200 x 100 picture fits the 100 x 100 box as 100 x 50 at y (100 - 50) / 2 = 25. Filled or
    // centred, it stays 200 x 100 and hangs 50 over each side, so x is -50.
    Rect const box { 0, 0, 100, 100 };
    Rect const field { 10, 20, 100, 60 };
    // Worked placements for the 40 x 20 picture in the 100 x 60 field at (10, 20). Fit scales it
    // by width to 100 x 50 at y 20 + (60 - 50) / 2 = 25. Fill scales it by height to 120 x 60 at x
    // 10 + (100 - 120) / 2 = 0. Centre keeps its size at (10 + 30, 20 + 20). Right and bottom put
    // the far edges at 10 + 100 - 40 = 70 and 20 + 60 - 20 = 60. The unknown mode 13 fills the
    // rect as ScaleToFill does.
    struct Case {
        std::shared_ptr<Image> image;
        Rect rect;
        ContentMode mode;
        Rect placed;
    } const cases[] = {
        { wide, box, ContentMode::ScaleToFill, box },
        { wide, box, ContentMode::Redraw, box },
        { wide, box, static_cast<ContentMode>(13), box },
        { wide, box, ContentMode::ScaleAspectFit, { 0, 25, 100, 50 } },
        { wide, box, ContentMode::ScaleAspectFill, { -50, 0, 200, 100 } },
        { wide, box, ContentMode::Center, { -50, 0, 200, 100 } },
        // A square picture counts as not wider than high, whatever the rectangle's shape.
        { square, { 0, 0, 100, 200 }, ContentMode::ScaleAspectFit, { -50, 0, 200, 200 } },
        { square, { 0, 0, 100, 200 }, ContentMode::ScaleAspectFill, { 0, 50, 100, 100 } },
        { small, field, ContentMode::ScaleAspectFit, { 10, 25, 100, 50 } },
        { small, field, ContentMode::ScaleAspectFill, { 0, 20, 120, 60 } },
        { small, field, ContentMode::Center, { 40, 40, 40, 20 } },
        { small, field, ContentMode::Top, { 40, 20, 40, 20 } },
        { small, field, ContentMode::Bottom, { 40, 60, 40, 20 } },
        { small, field, ContentMode::Left, { 10, 40, 40, 20 } },
        { small, field, ContentMode::Right, { 70, 40, 40, 20 } },
        { small, field, ContentMode::TopLeft, { 10, 20, 40, 20 } },
        { small, field, ContentMode::TopRight, { 70, 20, 40, 20 } },
        { small, field, ContentMode::BottomLeft, { 10, 60, 40, 20 } },
        { small, field, ContentMode::BottomRight, { 70, 60, 40, 20 } },
        // Centring offsets are rounded down; the right-hand edges are not.
        { odd, { 0, 0, 10, 10 }, ContentMode::Center, { 3, 3, 3, 3 } },
        { odd, { 0.5, 0, 10, 10 }, ContentMode::TopRight, { 7.5, 0, 3, 3 } },
    };
    // In the 3 x 3 rows, centring gives (10 - 3) / 2 = 3.5, which is taken down to 3. The right
    // edge from a 0.5 start gives 0.5 + 10 - 3 = 7.5, which is left as is.
    for (auto const& c : cases) {
        EXPECT_EQ(kd::convertRect(c.image, c.rect, c.mode), c.placed)
            << c.image->size().width << "x" << c.image->size().height << " mode " << static_cast<int>(c.mode);
    }
}

TEST_F(ImageAdditionsTest, ConvertRectKeepsTheRectForAPictureOfItsSizeInEveryMode)
{
    // The 30 x 20 picture at scale 2 is compared with the rect by its size, not its pixel count,
    // so each of modes 0 through 12 returns the rect unchanged.
    auto image = picture({ 30, 20 }, 2);
    Rect const rect { 5, 6, 30, 20 };
    for (int mode = 0; mode <= 12; ++mode)
        EXPECT_EQ(kd::convertRect(image, rect, static_cast<ContentMode>(mode)), rect) << mode;
}

TEST_F(ImageAdditionsTest, DrawingClipsToTheRectExceptInTheAspectModes)
{
    auto wide = picture({ 200, 100 });
    Rect const box { 0, 0, 100, 100 };
    // The aspect modes draw with no clip. Centre and scale-to-fill wrap the draw in a save, a clip
    // to the rect and a restore, so a picture hanging over the rect is cut to it.
    struct Case {
        std::shared_ptr<Image> image;
        ContentMode mode;
        Lines ops;
    } const cases[] = {
        { wide, ContentMode::ScaleAspectFit, { "drawImage 0,25,100,50" } },
        { wide, ContentMode::ScaleAspectFill, { "drawImage -50,0,200,100" } },
        { wide, ContentMode::Center, { "save", "clipRect 0,0,100,100", "drawImage -50,0,200,100", "restore" } },
        { wide, ContentMode::ScaleToFill, { "save", "clipRect 0,0,100,100", "drawImage 0,0,100,100", "restore" } },
        // A picture of the rect's size goes straight in, whatever the mode.
        { picture({ 100, 100 }), ContentMode::Center, { "drawImage 0,0,100,100" } },
        { picture({ 100, 100 }), ContentMode::BottomRight, { "drawImage 0,0,100,100" } },
    };
    for (auto const& c : cases) {
        RecordingContext context;
        kd::drawInRect(c.image, context, box, c.mode);
        EXPECT_EQ(context.describe(), c.ops) << static_cast<int>(c.mode);
        // Whatever the ops are, the one drawImage must carry the very picture that was passed in.
        auto draw = std::find_if(context.ops().begin(), context.ops().end(),
            [](DrawOp const& op) { return op.kind == DrawOp::Kind::DrawImage; });
        ASSERT_NE(draw, context.ops().end());
        EXPECT_EQ(draw->image, c.image);
    }
}

TEST_F(ImageAdditionsTest, RoundedDrawingClipsToARoundedRectPathInRadiusUnits)
{
    auto image = picture({ 80, 60 });
    RecordingContext context;
    // For radius 5 over the 40 x 30 rect at (10, 20), the path is built after translating to the
    // corner and scaling by the radius. It therefore runs over an 8 x 6 box with corners of radius
    // 1, starting at the middle of the right edge, (8, 3). The picture inside is placed as in
    // centre mode: 80 x 60 centred gives (10 - 20, 20 - 15) = (-10, 5).
    kd::drawInRect(image, context, { 10, 20, 40, 30 }, 5.0, ContentMode::Center);

    // Each path op records the transform it was made under, here a scale of 5 after the move to
    // (10, 20).
    std::string const scaled = " @(5,0,0,5,10,20)";
    EXPECT_EQ(context.describe(),
        (Lines {
            "save",
            "beginPath",
            "save",
            "translate 10,20 @(1,0,0,1,10,20)",
            "scale 5,5" + scaled,
            "moveTo 8,3" + scaled,
            "arcTo 8,6 4,6 r=1" + scaled,
            "arcTo 0,6 0,3 r=1" + scaled,
            "arcTo 0,0 4,0 r=1" + scaled,
            "arcTo 8,0 8,3 r=1" + scaled,
            "close" + scaled,
            "restore",
            "clip",
            "save",
            "clipRect 10,20,40,30",
            "drawImage -10,5,80,60",
            "restore",
            "restore",
        }));
    // The path outlives the restore that ends it and is what the clip uses.
    auto const& clip = context.ops()[12];
    // Op 12 is the clip; its path holds the move, the four arcs and the close.
    ASSERT_EQ(clip.kind, DrawOp::Kind::Clip);
    EXPECT_EQ(clip.path.elements().size(), 6u);
}

TEST_F(ImageAdditionsTest, RoundedDrawingWithoutRadiusOnlyWrapsThePlainDrawing)
{
    auto image = picture({ 80, 60 });
    RecordingContext context;
    // With no radius there is no path, only an extra save and restore around the plain drawing.
    // The default mode stretches the 80 x 60 picture to 40 x 30.
    kd::drawInRect(image, context, { 0, 0, 40, 30 }, 0.0);
    EXPECT_EQ(context.describe(),
        (Lines { "save", "save", "clipRect 0,0,40,30", "drawImage 0,0,40,30", "restore", "restore" }));
}

TEST_F(ImageAdditionsTest, NullPicturesDrawAndMakeNothing)
{
    RecordingContext context;
    // A null picture records no ops, and the other helpers give an empty rect or a null image.
    kd::drawInRect(nullptr, context, { 0, 0, 10, 10 }, ContentMode::Center);
    kd::drawInRect(nullptr, context, { 0, 0, 10, 10 }, 4.0);
    EXPECT_TRUE(context.ops().empty());
    EXPECT_EQ(kd::convertRect(nullptr, { 1, 2, 3, 4 }, ContentMode::Center), Rect {});
    EXPECT_EQ(kd::transformWidth(nullptr, 10, 10, true), nullptr);
    EXPECT_EQ(kd::imageScaleToSize(nullptr, { 10, 10 }), nullptr);
}

// A 100 x 50 bitmap: the drawing, turned as recorded, must cover it exactly.
TEST_F(ImageAdditionsTest, UprightRedrawTurnsByTheOrientationOnlyWhenAskedTo)
{
    // Each case gives the angle expected in the rotate op and the rect the picture is drawn into.
    // Quarter turns swap that rect to 50 x 100, and without rotate the orientation is ignored and
    // nothing turns.
    struct Case {
        ImageOrientation orientation;
        bool rotate;
        double angle;
        Rect drawn;
    } const cases[] = {
        { ImageOrientation::Up, true, 0, { 0, 0, 100, 50 } },
        { ImageOrientation::Down, true, std::numbers::pi, { 0, 0, 100, 50 } },
        { ImageOrientation::Left, true, std::numbers::pi / 2, { 0, 0, 50, 100 } },
        { ImageOrientation::Right, true, -std::numbers::pi / 2, { 0, 0, 50, 100 } },
        { ImageOrientation::Left, false, 0, { 0, 0, 100, 50 } },
        { ImageOrientation::Down, false, 0, { 0, 0, 100, 50 } },
    };
    for (auto const& c : cases) {
        // Labels the case by the orientation times two plus the rotate flag.
        SCOPED_TRACE(static_cast<int>(c.orientation) * 2 + c.rotate);
        auto source = picture({ 50, 100 }, 2)->withOrientation(c.orientation);
        auto redrawn = kd::transformWidth(source, 100, 50, c.rotate);
        ASSERT_TRUE(redrawn);
        EXPECT_EQ(redrawn->pixelWidth(), 100);
        EXPECT_EQ(redrawn->pixelHeight(), 50);
        // The result is upright, at scale 1 and of the asked pixel size, whatever the source's
        // orientation and scale.
        EXPECT_EQ(redrawn->scale(), 1);
        EXPECT_EQ(redrawn->orientation(), ImageOrientation::Up);
        ASSERT_TRUE(redrawn->drawing());

        auto const& ops = *redrawn->drawing();
        auto const& draw = ops.back();
        ASSERT_EQ(draw.kind, DrawOp::Kind::DrawImage);
        EXPECT_EQ(draw.image, source);
        EXPECT_EQ(draw.rect, c.drawn);
        // A turn puts two ops before the draw, with the rotate second; with no turn, the draw
        // stands alone.
        EXPECT_EQ(ops.size(), c.angle == 0 ? 1u : 3u);
        if (c.angle != 0) {
            EXPECT_EQ(ops[1].kind, DrawOp::Kind::Rotate);
            EXPECT_DOUBLE_EQ(ops[1].value, c.angle);
        }
        // Mapping the drawn rect through its recorded transform must land on the whole 100 x 50
        // target, within rounding.
        auto covered = draw.transform.apply(draw.rect);
        EXPECT_NEAR(covered.x(), 0, 1e-9);
        EXPECT_NEAR(covered.y(), 0, 1e-9);
        EXPECT_NEAR(covered.width(), 100, 1e-9);
        EXPECT_NEAR(covered.height(), 50, 1e-9);
    }
}

TEST_F(ImageAdditionsTest, UprightRedrawKeepsWhetherThePictureHasTransparency)
{
    // The redrawn picture keeps the source's alpha flag although it is drawn at a new size.
    EXPECT_TRUE(kd::transformWidth(picture({ 4, 4 }, 1, true), 2, 2, false)->hasAlpha());
    EXPECT_FALSE(kd::transformWidth(picture({ 4, 4 }, 1, false), 2, 2, false)->hasAlpha());
}

TEST_F(ImageAdditionsTest, ScalingDrawsIntoAContextOfScaleOneWhateverTheScreen)
{
    // The screen scale is made 2, so the outer context opened with scale 0 takes scale 2.
    Image::setResourceSource({ nullptr, [] { return 2.0; } });
    auto outer = ui::ImageContext::begin({ 10, 10 }, /*opaque=*/false, 0);
    ASSERT_EQ(outer->scale(), 2);
    auto source = picture({ 200, 100 }, 2);

    // The scaled picture still comes out at scale 1, so its 50 x 40 size is also its pixel size.
    auto scaled = kd::imageScaleToSize(source, { 50, 40 });

    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), (Size { 50, 40 }));
    EXPECT_EQ(scaled->scale(), 1);
    EXPECT_EQ(scaled->pixelWidth(), 50);
    ASSERT_TRUE(scaled->drawing());
    ASSERT_EQ(scaled->drawing()->size(), 1u);
    EXPECT_EQ(scaled->drawing()->front().describe(), "drawImage 0,0,50,40");
    EXPECT_EQ(scaled->drawing()->front().image, source);
    // The caller's context is current again and saw none of it.
    EXPECT_EQ(ui::ImageContext::current(), outer);
    EXPECT_TRUE(outer->recording().ops().empty());
    // Ends the outer context so later tests start with none current.
    ui::ImageContext::end();
}

} // namespace
