/*
 * Tests ui::Image built from colours, raw pixels, files and named resources, and the stack of
 * drawing contexts kept by ImageContext. ImageTest writes pictures as PNG into the fixture's
 * temporary folder and can point Image's resource source at that folder. File loads and named
 * lookups therefore read back what the test has just written. In each named case, useResources
 * runs before Image::named, because it sets both where names are looked up and the screen scale
 * that picks among @2x-style variants.
 */
#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/RecordingContext.h"
#include "tests/support/TestFixture.h"

#include <fstream>

namespace {

using ui::Color;
using ui::EdgeInsets;
using ui::Image;
using ui::ImageContext;
using ui::Pixel;
using ui::Size;

Pixel const redPixel { 255, 0, 0, 255 };
Pixel const bluePixel { 0, 0, 255, 255 };

class ImageTest : public testing_support::MirelleTest {
protected:
    void write(std::string const& name, std::shared_ptr<Image> const& image)
    {
        auto bytes = image->pngData();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any later read of the file.
        std::ofstream(tempRoot() / name, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Named images come from the temporary folder, on a screen of the given scale.
    void useResources(double screenScale)
    {
        // The folder and the scale are captured by value, so the source keeps working after this
        // call returns. A missing file yields nullopt, which lets Image::named report the picture
        // as absent.
        Image::setResourceSource({ [root = tempRoot()](std::string const& name) -> std::optional<std::filesystem::path> {
                                      auto path = root / name;
                                      if (!std::filesystem::exists(path))
                                          return std::nullopt;
                                      return path;
                                  },
            [screenScale] { return screenScale; } });
    }
};

TEST_F(ImageTest, ColourImagesHoldTheColourAtTheirSizeAndScale)
{
    struct Case {
        Color color;
        Size size;
        double scale;
        int pixelWidth, pixelHeight;
        Pixel pixel;
        bool hasAlpha;
    } const cases[] = {
        { Color::redColor(), { 1, 1 }, 1, 1, 1, redPixel, false },
        { Color::rgba(1, 0.5, 0, 0.5), { 2, 3 }, 2, 4, 6, { 255, 128, 0, 128 }, true },
        { Color::white(1.0 / 3.0), { 1.5, 1 }, 2, 3, 2, { 85, 85, 85, 255 }, false },
        { Color::clear(), { 1, 1 }, 1, 1, 1, { 0, 0, 0, 0 }, true },
    };
    for (auto const& c : cases) {
        auto image = Image::withColor(c.color, c.size, c.scale);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.size);
        EXPECT_EQ(image->pixelWidth(), c.pixelWidth);
        EXPECT_EQ(image->pixelHeight(), c.pixelHeight);
        EXPECT_EQ(image->hasAlpha(), c.hasAlpha);
        EXPECT_EQ(image->pixelAt(0, 0), c.pixel);
        EXPECT_EQ(image->pixelAt(c.pixelWidth - 1, c.pixelHeight - 1), c.pixel);
    }
    EXPECT_FALSE(Image::withColor(Color::redColor(), { 0, 1 }));
    // 15 bytes is one short of 2 * 2 * 4, so create refuses the buffer.
    EXPECT_FALSE(Image::create(2, 2, Image::Pixels(15)));
}

TEST_F(ImageTest, CapsAreRecorded)
{
    auto image = Image::withColor(Color::gray(), { 30, 20 });
    auto stretchable = image->stretchable(10, 5);
    EXPECT_EQ(stretchable->leftCapWidth(), 10);
    EXPECT_EQ(stretchable->topCapHeight(), 5);
    // The insets read top, left, bottom, right and leave one stretchable point between the caps.
    // On 30 x 20 with caps 10 and 5, that gives bottom 20 - 5 - 1 = 14 and right 30 - 10 - 1 = 19.
    EXPECT_EQ(stretchable->capInsets(), (EdgeInsets { 5, 10, 14, 19 }));
    EXPECT_EQ(stretchable->size(), image->size());
    EXPECT_EQ(image->capInsets(), EdgeInsets {});

    auto resizable = image->resizable({ 6, 6, 6, 6 });
    EXPECT_EQ(resizable->capInsets(), (EdgeInsets { 6, 6, 6, 6 }));
    // Stretching a resizable image replaces its insets with those of the caps.
    EXPECT_EQ(resizable->stretchable(1, 1)->capInsets(), (EdgeInsets { 1, 1, 18, 28 }));
}

TEST_F(ImageTest, AnimatedImageSharesItsDurationAmongItsFrames)
{
    auto first = Image::withColor(Color::redColor(), { 2, 2 });
    // The null frame is dropped, and the repeated first frame is kept, so three frames share 0.9
    // seconds as 0.3 each.
    auto animated = Image::animated({ first, nullptr, Image::withColor(Color::blueColor(), { 2, 2 }), first }, 0.9);
    ASSERT_TRUE(animated);
    ASSERT_EQ(animated->frames().size(), 3u);
    EXPECT_EQ(animated->frameDelays(), (std::vector<double> { 0.3, 0.3, 0.3 }));
    EXPECT_EQ(animated->duration(), 0.9);
    EXPECT_EQ(animated->size(), (Size { 2, 2 }));
    EXPECT_EQ(animated->pixelAt(0, 0), redPixel);
    EXPECT_FALSE(Image::animated({}, 1));
}

TEST_F(ImageTest, ResizedCopiesBlendWithoutBleedingTransparentColour)
{
    // Red beside a clear pixel that still holds green: the blend fades the red, never greens it.
    auto image = Image::create(2, 1, { 255, 0, 0, 255, 0, 255, 0, 0 });
    // The expected alphas are 3/4 and 1/4 of 255, rounded to 191 and 64. Their colour stays pure
    // red even though the clear neighbour stores green.
    auto wide = image->resized({ 4, 1 });
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->pixelAt(0, 0), redPixel);
    EXPECT_EQ(wide->pixelAt(1, 0), (Pixel { 255, 0, 0, 191 }));
    EXPECT_EQ(wide->pixelAt(2, 0), (Pixel { 255, 0, 0, 64 }));
    EXPECT_EQ(wide->pixelAt(3, 0).a, 0);

    // A 2 x 1 point size at scale 2 gives 4 x 2 pixels, so (3, 1) is the last pixel.
    auto sharp = Image::withColor(Color::blueColor(), { 3, 3 })->resized({ 2, 1 }, 2);
    EXPECT_EQ(sharp->size(), (Size { 2, 1 }));
    EXPECT_EQ(sharp->pixelWidth(), 4);
    EXPECT_EQ(sharp->pixelAt(3, 1), bluePixel);
}

TEST_F(ImageTest, CroppedCopiesKeepThePartInsideTheImage)
{
    // 2x2 points at scale 2: a red left column of points and a blue right one.
    Image::Pixels pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            auto p = x < 2 ? redPixel : bluePixel;
            pixels.insert(pixels.end(), { p.r, p.g, p.b, p.a });
        }
    }
    // 4 x 4 pixels at scale 2 make 2 x 2 points. Crop rectangles are in points: x = 1 starts at
    // pixel 2, which is blue.
    auto image = Image::create(4, 4, pixels, 2);
    struct Case {
        ui::Rect rect;
        Size size;
        Pixel topLeft;
    } const cases[] = {
        { { 1, 0, 1, 2 }, { 1, 2 }, bluePixel },
        { { 0.5, 1, 5, 5 }, { 1.5, 1 }, redPixel },
    };
    // The second rectangle is clipped to the image: from x 0.5 and y 1 out to the edge, leaving
    // 1.5 x 1 points. Its first pixel, column 1, is red.
    for (auto const& c : cases) {
        auto part = image->cropped(c.rect);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->scale(), 2);
        EXPECT_EQ(part->size(), c.size);
        EXPECT_EQ(part->pixelAt(0, 0), c.topLeft);
    }
    // A rectangle starting at x = 2 lies wholly outside a 2-point-wide image, so nothing is left.
    EXPECT_FALSE(image->cropped({ 2, 0, 1, 1 }));
}

TEST_F(ImageTest, FilesTakeTheirScaleFromTheName)
{
    auto picture = Image::withColor(Color::redColor(), { 4, 2 });
    for (auto const& [name, scale] : std::vector<std::pair<std::string, double>> {
             { "plain.png", 1 }, { "sharp@2x.png", 2 }, { "sharper@3x.png", 3 }, { "mail@home.png", 1 } }) {
        write(name, picture);
        auto image = Image::contentsOfFile(tempRoot() / name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->scale(), scale) << name;
        EXPECT_EQ(image->size(), (Size { 4 / scale, 2 / scale })) << name;
    }
    EXPECT_FALSE(Image::contentsOfFile(tempRoot() / "missing.png"));
}

TEST_F(ImageTest, NamedImagesPickTheVariantOfTheScreensScale)
{
    write("icon.png", Image::withColor(Color::redColor(), { 1, 1 }));
    write("icon@2x.png", Image::withColor(Color::blueColor(), { 2, 2 }));
    write("plain.png", Image::withColor(Color::redColor(), { 3, 3 }));
    write("only@2x.png", Image::withColor(Color::blueColor(), { 2, 2 }));

    // Without a source of their own, named images come from the main bundle at the scale of the
    // device profile's screen.
    base::Bundle::setMainPath(tempRoot().string());
    auto image = Image::named("icon");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(0, 0), bluePixel);
    auto profile = base::DeviceProfile::phone(480);
    profile.scale = 1;
    base::DeviceProfile::setCurrent(profile);
    // Clearing the resource source makes lookups fall back to the main bundle and the device
    // profile's scale, here set to 1, so the plain red icon is chosen.
    Image::setResourceSource({});
    EXPECT_EQ(Image::mainScreenScale(), 1);
    image = Image::named("icon");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(0, 0), redPixel);

    struct Case {
        double screenScale;
        std::string name;
        std::optional<Pixel> pixel;
        double scale;
    } const cases[] = {
        { 2, "icon", bluePixel, 2 },
        { 2, "icon.png", bluePixel, 2 },
        { 3, "icon", bluePixel, 2 },
        { 1, "icon", redPixel, 1 },
        { 2, "plain", redPixel, 1 },
        { 2, "only", bluePixel, 2 },
        { 1, "only", std::nullopt, 0 },
        { 2, "missing", std::nullopt, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name + " at scale " + std::to_string(c.screenScale));
        useResources(c.screenScale);
        auto image = Image::named(c.name);
        ASSERT_EQ(bool(image), bool(c.pixel));
        if (!image)
            continue;
        EXPECT_EQ(image->pixelAt(0, 0), *c.pixel);
        EXPECT_EQ(image->scale(), c.scale);
        // A repeated lookup under the same source returns the very same object, not a fresh
        // decode.
        EXPECT_EQ(Image::named(c.name), image) << "kept after the first load";
    }
}

TEST_F(ImageTest, ContextsNestAndGiveBlankImagesOfTheirPixelSize)
{
    // Screen scale 3 is what a context begun with scale 0 takes on.
    useResources(3);
    EXPECT_FALSE(ImageContext::imageFromCurrent());

    auto outer = ImageContext::begin({ 10, 5 }, /*opaque=*/false, 2);
    auto inner = ImageContext::begin({ 2, 1 }, /*opaque=*/true, 0);
    EXPECT_EQ(ImageContext::current(), inner);
    auto opaque = ImageContext::imageFromCurrent();
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->scale(), 3) << "scale 0 is the screen's";
    EXPECT_EQ(opaque->pixelWidth(), 6);
    EXPECT_FALSE(opaque->hasAlpha());
    // The opaque context starts black with full alpha; 2 x 1 points at scale 3 make 6 x 3 pixels.
    // The outer, non-opaque context starts fully transparent.
    EXPECT_EQ(opaque->pixelAt(5, 2), (Pixel { 0, 0, 0, 255 }));

    ImageContext::end();
    EXPECT_EQ(ImageContext::current(), outer);
    auto clear = ImageContext::imageFromCurrent();
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->size(), (Size { 10, 5 }));
    EXPECT_EQ(clear->pixelWidth(), 20);
    EXPECT_EQ(clear->pixelHeight(), 10);
    EXPECT_EQ(clear->pixelAt(19, 9), (Pixel { 0, 0, 0, 0 }));

    ImageContext::end();
    // The extra end, made with no context open, leaves the stack empty rather than failing.
    ImageContext::end();
    EXPECT_FALSE(ImageContext::current());
    // A zero-height context is still pushed, so its image is refused but the end below is still
    // needed to pop it.
    ImageContext::begin({ 0, 4 }, false, 1);
    EXPECT_FALSE(ImageContext::imageFromCurrent());
    ImageContext::end();
}

TEST_F(ImageTest, PicturesTakenFromAContextCarryWhatWasDrawnSoFar)
{
    auto context = ImageContext::begin({ 4, 4 }, /*opaque=*/false, 1);
    context->recording().fillRect({ 0, 0, 4, 4 });
    // Images keep the recorded drawing operations made so far. The first holds one fill; the
    // second also sees the later fill, which is drawn in the default black.
    auto first = context->image();
    context->recording().fillRect({ 1, 1, 2, 2 });
    auto second = ImageContext::imageFromCurrent();
    ImageContext::end();

    ASSERT_TRUE(first->drawing());
    EXPECT_EQ(first->drawing()->size(), 1u);
    ASSERT_TRUE(second->drawing());
    EXPECT_EQ(second->drawing()->back().describe(), "fillRect 1,1,2,2 #000000");
    EXPECT_FALSE(Image::withColor(Color::redColor())->drawing());
}

TEST_F(ImageTest, OrientationIsCarriedWithTheSamePixels)
{
    auto upright = Image::withColor(Color::redColor(), { 3, 2 }, 2);
    EXPECT_EQ(upright->orientation(), ui::ImageOrientation::Up);

    auto turned = upright->withOrientation(ui::ImageOrientation::Left);

    EXPECT_EQ(turned->orientation(), ui::ImageOrientation::Left);
    // The turned copy shares the same pixel buffer and keeps the unrotated size, while the
    // original keeps Up.
    EXPECT_EQ(&turned->pixels(), &upright->pixels());
    EXPECT_EQ(turned->size(), upright->size());
    EXPECT_EQ(turned->scale(), 2);
    EXPECT_EQ(upright->orientation(), ui::ImageOrientation::Up);
}

} // namespace
