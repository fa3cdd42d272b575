#include "platform/ui/Image.h"
#include "platform/ui/ImageCodecs.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureBombs.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gif_lib.h>
#include <iterator>
#include <thread>
#include <webp/encode.h>

namespace {

using testing_support::blackPng;
using testing_support::dotFramesGif;
using ui::Image;
using ui::Pixel;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string const& text)
{
    return { text.begin(), text.end() };
}

::testing::AssertionResult near(Pixel actual, Pixel expected, int tolerance)
{
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) || off(actual.a, expected.a))
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                             << ", " << int(actual.a) << "), expected (" << int(expected.r) << ", "
                                             << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

struct Probe {
    int x, y;
    Pixel expected;
};

Pixel const red { 255, 0, 0, 255 };
Pixel const green { 0, 255, 0, 255 };
Pixel const blue { 0, 0, 255, 255 };
Pixel const clear { 0, 0, 0, 0 };

class ImageCodecs : public testing_support::MirelleTest {
protected:
    static Bytes fixture(std::string const& name)
    {
        std::ifstream file(fixturePath("images/" + name), std::ios::binary);
        return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    }
};

TEST_F(ImageCodecs, DecodesEachFormatWithItsSizeScaleAndPixels)
{
    struct Case {
        char const* file;
        int width, height;
        bool hasAlpha;
        int tolerance;
        std::vector<Probe> probes;
    } const cases[] = {
        { "rgba.png", 3, 2, true, 0, { { 0, 0, red }, { 1, 0, { 0, 255, 0, 128 } }, { 2, 1, { 10, 20, 30, 255 } } } },
        { "palette.png", 2, 2, true, 0, { { 0, 0, red }, { 1, 0, { 0, 0, 0, 0 } }, { 1, 1, red } } },
        { "halves.jpg", 16, 8, false, 8, { { 0, 0, red }, { 15, 7, blue } } },
        { "cmyk.jpg", 8, 8, false, 8, { { 3, 3, red } } },
        { "still.gif", 2, 1, false, 0, { { 0, 0, red }, { 1, 0, green } } },
        // WebP keeps its alpha bytes but counts as opaque.
        { "lossless.webp", 2, 2, false, 0, { { 0, 1, blue }, { 1, 1, { 255, 255, 255, 128 } } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.file);
        auto image = Image::decode(fixture(c.file), 2);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_EQ(image->pixelHeight(), c.height);
        EXPECT_EQ(image->scale(), 2);
        EXPECT_EQ(image->size(), (ui::Size { c.width / 2.0, c.height / 2.0 }));
        EXPECT_EQ(image->hasAlpha(), c.hasAlpha);
        EXPECT_TRUE(image->frames().empty());
        for (auto const& probe : c.probes)
            EXPECT_TRUE(near(image->pixelAt(probe.x, probe.y), probe.expected, c.tolerance)) << probe.x << ", " << probe.y;
    }
}

TEST_F(ImageCodecs, AnimatedGifComposesEveryFrameWithItsDisposalAndDelay)
{
    auto image = Image::decode(fixture("animated.gif"));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->frames().size(), 4u);
    EXPECT_EQ(image->frameDelays(), (std::vector<double> { 0.1, 0.2, 0, 0.05 }));
    EXPECT_DOUBLE_EQ(image->duration(), 0.35);
    EXPECT_EQ(image->size(), (ui::Size { 4, 4 }));
    EXPECT_EQ(image->pixels(), image->frames()[0]->pixels());

    // Frame 1 is cleared to transparent when it ends; frame 2 is undone, so frame 3 sees what frame 2
    // drew on; frame 3's only pixel is the transparent colour and leaves the red below it.
    struct Case {
        int frame;
        std::vector<Probe> probes;
    } const cases[] = {
        { 0, { { 0, 0, red }, { 1, 1, red }, { 3, 3, red } } },
        { 1, { { 0, 0, red }, { 1, 1, blue }, { 2, 2, blue }, { 3, 3, red } } },
        { 2, { { 0, 0, green }, { 1, 1, clear }, { 2, 2, clear }, { 3, 3, red } } },
        { 3, { { 0, 0, red }, { 1, 1, clear }, { 3, 3, red } } },
    };
    for (auto const& c : cases) {
        auto const& frame = image->frames()[c.frame];
        EXPECT_EQ(frame->size(), (ui::Size { 4, 4 }));
        EXPECT_EQ(frame->hasAlpha(), c.frame >= 2) << "frame " << c.frame;
        for (auto const& probe : c.probes)
            EXPECT_EQ(frame->pixelAt(probe.x, probe.y), probe.expected) << "frame " << c.frame << " at " << probe.x << ", " << probe.y;
    }
}

TEST_F(ImageCodecs, CutOrGarbledBytesGiveNoImage)
{
    // Every cut that loses picture data gives no image; a PNG may lose only its 12-byte end marker.
    struct Case {
        char const* file;
        std::size_t spareTail;
    } const cases[] = { { "rgba.png", 12 }, { "palette.png", 12 }, { "halves.jpg", 0 }, { "cmyk.jpg", 0 },
        { "animated.gif", 0 }, { "still.gif", 0 }, { "lossless.webp", 0 } };
    for (auto const& [file, spareTail] : cases) {
        SCOPED_TRACE(file);
        auto bytes = fixture(file);
        ASSERT_GT(bytes.size(), spareTail);
        for (std::size_t length = 0; length < bytes.size() - spareTail; ++length)
            EXPECT_FALSE(Image::decode(std::span(bytes.data(), length))) << "first " << length << " bytes";
        auto flipped = bytes;
        for (std::size_t i = bytes.size() / 3; i < bytes.size(); ++i)
            flipped[i] ^= 0x5a;
        EXPECT_FALSE(Image::decode(flipped));
    }
    for (auto const& garbage : { std::string(), std::string("not a picture"), std::string("\x89PNG\r\n\x1a\nIHDRjunkjunkjunk"),
             std::string("\xff\xd8\xff\xe0junkjunkjunk"), std::string("GIF89a\x04\0\x04\0junkjunk"),
             std::string("RIFF\x20\0\0\0WEBPVP8 junkjunkjunkjunk") })
        EXPECT_FALSE(Image::decode(bytesOf(garbage))) << garbage;
}

// Pictures read from bytes give their size at once and their pixels when asked, the same pixels a
// full decode gives; what is no picture, or is cut short, gives no image at all.
TEST_F(ImageCodecs, PicturesGiveTheirSizeAtOnceAndTheSamePixelsWhenAsked)
{
    auto cut = [](Bytes bytes, std::size_t count) {
        bytes.resize(bytes.size() - count);
        return bytes;
    };
    struct Case {
        char const* name;
        Bytes bytes;
        int width, height; // 0: no image
    } const cases[] = {
        { "PNG", fixture("rgba.png"), 3, 2 },
        { "JPEG", fixture("halves.jpg"), 16, 8 },
        { "CMYK JPEG", fixture("cmyk.jpg"), 8, 8 },
        { "WebP", fixture("lossless.webp"), 2, 2 },
        { "PNG cut short", cut(fixture("rgba.png"), 20), 0, 0 },
        { "JPEG cut short", cut(fixture("halves.jpg"), 10), 0, 0 },
        { "WebP cut short", cut(fixture("lossless.webp"), 4), 0, 0 },
        { "no picture", bytesOf("<html>not found</html>"), 0, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::decode(c.bytes);
        if (c.width == 0) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_EQ(image->pixelHeight(), c.height);
        auto full = ui::codecs::decode(c.bytes);
        ASSERT_TRUE(full);
        EXPECT_EQ(image->hasAlpha(), full->frames.front().hasAlpha);
        auto const& eager = full->frames.front();
        // Encoding before the pixels were asked for encodes the same pixels.
        EXPECT_EQ(image->pngData(), ui::codecs::encodePng(eager.width, eager.height, eager.rgba, eager.hasAlpha));
        EXPECT_EQ(image->pixels(), eager.rgba);
    }
}

// A PNG whose compressed data is damaged behind a sound header and end chunk shows as a transparent
// picture of its size.
TEST_F(ImageCodecs, DamagedDataBehindASoundHeaderGivesATransparentPicture)
{
    auto bytes = fixture("rgba.png");
    auto data = std::search(bytes.begin(), bytes.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(data, bytes.end());
    std::fill(data + 4, data + 10, std::uint8_t(0xee));
    auto image = Image::decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size { 3, 2 }));
    EXPECT_EQ(image->pixels(), Image::Pixels(3 * 2 * 4, 0));
}

// A picture shared between threads decodes once; its copies share the pixels.
TEST_F(ImageCodecs, SharedPicturesDecodeOnceForEveryThreadAndCopy)
{
    auto image = Image::decode(fixture("halves.jpg"));
    ASSERT_TRUE(image);
    auto copy = image->withResourceName("halves.jpg");
    std::vector<Image::Pixels const*> seen(4);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] { seen[i] = &(i % 2 ? copy : image)->pixels(); });
    }
    for (auto const* pixels : seen)
        EXPECT_EQ(pixels, &image->pixels());
    EXPECT_TRUE(near(image->pixelAt(0, 0), red, 8));
}

TEST_F(ImageCodecs, PngEncodingDecodesToTheSamePixels)
{
    auto withAlpha = Image::decode(fixture("rgba.png"));
    auto opaque = Image::decode(fixture("halves.jpg"));
    for (auto const& image : { withAlpha, opaque }) {
        ASSERT_TRUE(image);
        auto again = Image::decode(image->pngData());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->pixelWidth(), image->pixelWidth());
        EXPECT_EQ(again->pixelHeight(), image->pixelHeight());
        EXPECT_EQ(again->hasAlpha(), image->hasAlpha());
        EXPECT_EQ(again->pixels(), image->pixels());
    }
}

TEST_F(ImageCodecs, JpegEncodingDecodesAndHonoursQualityAndTransparency)
{
    auto orange = Image::withColor(ui::Color::hex(0xff8000), { 16, 16 });
    auto jpeg = orange->jpegData(0.8);
    auto decoded = Image::decode(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (ui::Size { 16, 16 }));
    EXPECT_FALSE(decoded->hasAlpha());
    EXPECT_TRUE(near(decoded->pixelAt(8, 8), { 255, 128, 0, 255 }, 6));

    // Transparent parts come out black.
    auto seeThrough = Image::decode(Image::withColor(ui::Color::redColor().withAlpha(0), { 8, 8 })->jpegData(1));
    ASSERT_TRUE(seeThrough);
    EXPECT_TRUE(near(seeThrough->pixelAt(4, 4), { 0, 0, 0, 255 }, 4));

    // A busy picture shrinks as the quality drops.
    Image::Pixels noise(32 * 32 * 4);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 7919 % 251);
    auto busy = Image::create(32, 32, noise);
    EXPECT_LT(busy->jpegData(0.1).size(), busy->jpegData(1).size());
}

// A JPEG whose frame header declares width x height, its data left as it was.
Bytes withJpegSize(Bytes jpeg, int width, int height)
{
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    return {};
}

// A lossless WebP whose header declares width x height, its data left as it was: after the
// signature byte come 14 bits of width - 1, 14 of height - 1, then the alpha bit and version.
Bytes withWebpSize(Bytes webp, int width, int height)
{
    std::uint32_t bits = std::uint32_t(webp[21]) | std::uint32_t(webp[22]) << 8 | std::uint32_t(webp[23]) << 16
        | std::uint32_t(webp[24]) << 24;
    bits = (bits & 0xf0000000u) | std::uint32_t(width - 1) | std::uint32_t(height - 1) << 14;
    for (int i = 0; i < 4; ++i)
        webp[21 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return webp;
}

// A picture declaring more than a phone shows (sides, pixels in all, frames) is refused from its
// headers, in every format, before any pixel is decoded: what they declare would take gigabytes.
// The log's reason names what is past. At the limits pictures decode.
TEST_F(ImageCodecs, PicturesPastTheLimitsAreRefusedBeforeDecoding)
{
    ASSERT_EQ(ui::codecs::maxSide, 4096);
    struct Case {
        char const* name;
        Bytes bytes;
        char const* why; // nullptr: within the limits
    } const cases[] = {
        { "PNG", blackPng(6800, 6800), "6800 x 6800 pixels, past 4096 a side" },
        { "PNG one row", blackPng(4097, 1), "4097 x 1 pixels, past 4096 a side" },
        { "JPEG", withJpegSize(fixture("halves.jpg"), 30000, 30000), "30000 x 30000 pixels, past 4096 a side" },
        { "WebP", withWebpSize(fixture("lossless.webp"), 16000, 9000), "16000 x 9000 pixels, past 4096 a side" },
        { "GIF canvas", dotFramesGif(5000, 4, 1), "5000 x 4 pixels, past 4096 a side" },
        { "GIF frames of a large canvas", dotFramesGif(3000, 3000, 5), "5 frames of 3000 x 3000 pixels, past 16777216 pixels in all" },
        { "GIF of many frames", dotFramesGif(1, 1, 1001), "more than 1000 frames" },
        { "PNG at the limit", blackPng(4096, 1), nullptr },
        { "GIF at the limits", dotFramesGif(4096, 1, 1000), nullptr },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::resetPeakMemory();
        auto const before = testing_support::peakMemoryKb();
        auto image = Image::decode(c.bytes);
        auto decoded = ui::codecs::decode(c.bytes);
        auto why = ui::codecs::pastLimits(c.bytes);
        if (!c.why) {
            EXPECT_TRUE(image);
            EXPECT_TRUE(decoded);
            EXPECT_FALSE(why) << *why;
            continue;
        }
        EXPECT_FALSE(image);
        EXPECT_FALSE(decoded);
        EXPECT_EQ(why.value_or("(within)"), c.why);
        // A refused picture costs next to nothing; under AddressSanitizer the reader's small blocks,
        // a frame's each, stay in its quarantine. A decode of the 6800 x 6800 PNG would be 180 MB.
        EXPECT_LT(testing_support::peakMemoryKb() - before, (testing_support::underAddressSanitizer ? 128 : 8) * 1024) << "kB more at the peak";
    }
    // Pictures whose size can't be read are damaged, not past a limit.
    auto const png = fixture("rgba.png");
    for (auto const& damaged : { bytesOf("not a picture"), bytesOf("GIF89a"), Bytes(png.begin(), png.begin() + 20) })
        EXPECT_FALSE(ui::codecs::pastLimits(damaged));
}

// Interlaced GIF frames send their rows in four passes; each row lands where it belongs.
TEST_F(ImageCodecs, InterlacedGifRowsLandInPlace)
{
    Bytes gif;
    int error = 0;
    auto write = [](GifFileType* file, GifByteType const* data, int length) {
        auto& out = *static_cast<Bytes*>(file->UserData);
        out.insert(out.end(), data, data + length);
        return length;
    };
    GifFileType* file = EGifOpen(&gif, write, &error);
    ASSERT_TRUE(file);
    GifColorType colours[8];
    for (int i = 0; i < 8; ++i)
        colours[i] = { static_cast<GifByteType>(i * 30), 0, 0 };
    ColorMapObject* map = GifMakeMapObject(8, colours);
    ASSERT_EQ(EGifPutScreenDesc(file, 1, 8, 3, 0, map), GIF_OK);
    ASSERT_EQ(EGifPutImageDesc(file, 0, 0, 1, 8, true, nullptr), GIF_OK);
    // Row y has colour y; the passes send rows 0; 4; 2, 6; then 1, 3, 5, 7.
    for (GifPixelType row : { 0, 4, 2, 6, 1, 3, 5, 7 })
        ASSERT_EQ(EGifPutLine(file, &row, 1), GIF_OK);
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);

    auto image = Image::decode(gif);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), (ui::Size { 1, 8 }));
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(image->pixelAt(0, y), (Pixel { static_cast<std::uint8_t>(y * 30), 0, 0, 255 })) << "row " << y;
}

Bytes losslessWebp(int width, int height, Image::Pixels const& rgba)
{
    std::uint8_t* out = nullptr;
    auto const size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out);
    Bytes webp(out, out + size);
    WebPFree(out);
    return webp;
}

// Pictures larger than can be shown are decoded to no more than the side asked, proportions kept,
// each format to the same picture; a 4000 x 4000 PNG (64 MB whole) never takes more than a few
// megabytes on the way, nor its PNG encoding at that size.
TEST_F(ImageCodecs, PicturesDecodeFittingTheSideAskedWithoutBeingHeldWhole)
{
    // 16 x 8: red on the left half, blue on the right.
    Image::Pixels halves(16 * 8 * 4);
    for (int i = 0; i < 16 * 8; ++i) {
        auto const colour = i % 16 < 8 ? red : blue;
        halves[std::size_t(i) * 4] = colour.r;
        halves[std::size_t(i) * 4 + 2] = colour.b;
        halves[std::size_t(i) * 4 + 3] = 255;
    }
    struct Case {
        char const* name;
        Bytes bytes;
        int maxSide;
        int width, height;
        bool hasAlpha;
        std::vector<Probe> probes;
    } const cases[] = {
        { "PNG", ui::codecs::encodePng(16, 8, halves, true), 4, 4, 2, true, { { 0, 0, red }, { 1, 1, red }, { 2, 0, blue }, { 3, 1, blue } } },
        { "JPEG", fixture("halves.jpg"), 4, 4, 2, false, { { 0, 0, red }, { 3, 1, blue } } },
        { "WebP", losslessWebp(16, 8, halves), 8, 8, 4, false, { { 0, 0, red }, { 7, 3, blue } } },
        { "GIF, its first frame", fixture("animated.gif"), 2, 2, 2, false, { { 0, 0, red }, { 1, 1, red } } },
        { "PNG no larger", fixture("rgba.png"), 3, 3, 2, true, { { 0, 0, red }, { 2, 1, { 10, 20, 30, 255 } } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = ui::codecs::decodeFitting(c.bytes, c.maxSide);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width, c.width);
        EXPECT_EQ(bitmap->height, c.height);
        EXPECT_EQ(bitmap->hasAlpha, c.hasAlpha);
        auto image = Image::create(bitmap->width, bitmap->height, bitmap->rgba);
        for (auto const& probe : c.probes)
            EXPECT_TRUE(near(image->pixelAt(probe.x, probe.y), probe.expected, 12)) << probe.x << ", " << probe.y;
        // The PNG encoding at that side is the same picture.
        auto encoded = Image::decode(c.bytes)->pngData(c.maxSide);
        auto again = ui::codecs::decode(encoded);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->frames.front().width, c.width);
        EXPECT_EQ(again->frames.front().height, c.height);
    }

    auto const large = blackPng(4000, 4000);
    testing_support::resetPeakMemory();
    auto const before = testing_support::peakMemoryKb();
    auto fitted = ui::codecs::decodeFitting(large, 1000);
    auto png = Image::decode(large)->pngData(1136);
    // Held whole, the picture alone would be 64 MB; AddressSanitizer pads the rows' blocks.
    EXPECT_LT(testing_support::peakMemoryKb() - before, (testing_support::underAddressSanitizer ? 24 : 12) * 1024) << "kB more at the peak";
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->width, 1000);
    EXPECT_EQ(fitted->height, 1000);
    EXPECT_EQ(Image::decode(png)->size(), (ui::Size { 1000, 1000 }));
}

} // namespace
