#include "tools/placeholders/Placeholder.h"

#include "platform/ui/ImageCodecs.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The picture's rule, pixel by pixel: a frame of min(w, h) / 20 pixels (at least one) and both
// diagonals (as far as the picture is square) in the darker colour.
bool isDark(long x, long y, long w, long h)
{
    long frame = std::max(1L, std::min(w, h) / 20);
    if (x < frame || y < frame || x >= w - frame || y >= h - frame)
        return true;
    long reach = std::max(w, h) * frame / 2 + 1;
    return std::labs(x * h - y * w) < reach || std::labs(x * h - (h - 1 - y) * w) < reach;
}

TEST(PlaceholderPicture, DarkFrameAndDiagonalsAtAnySize)
{
    std::pair<int, int> const sizes[] = { { 1, 1 }, { 2, 3 }, { 1, 50 }, { 50, 1 }, { 19, 19 }, { 20, 20 }, { 21, 40 }, { 7, 300 }, { 300, 120 },
        { 333, 97 }, { 640, 1136 } };
    for (auto size : sizes) {
        int const width = size.first;
        int const height = size.second;
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto bitmap = ui::codecs::decodePng(placeholders::picturePng("deals/sample", width, height));
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->width, width);
        ASSERT_EQ(bitmap->height, height);
        EXPECT_FALSE(bitmap->hasAlpha);
        // The light colour is the brightest pixel's (a picture of the darker one alone has none).
        std::uint32_t light = 0;
        auto pixel = [&](long x, long y) {
            auto const* p = &bitmap->rgba[static_cast<std::size_t>(y * width + x) * 4];
            return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        };
        for (long y = 0; y < height; ++y) {
            for (long x = 0; x < width; ++x)
                light = std::max(light, pixel(x, y));
        }
        std::uint32_t dark = pixel(0, 0);
        long wrong = 0;
        for (long y = 0; y < height; ++y) {
            for (long x = 0; x < width; ++x)
                wrong += pixel(x, y) != (isDark(x, y, width, height) ? dark : light);
        }
        EXPECT_EQ(wrong, 0);
        if (light != dark) {
            EXPECT_EQ(dark, (light >> 1) & 0x7f7f7f);
        }
    }
}

} // namespace
