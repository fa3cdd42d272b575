#include "tools/placeholders/Placeholder.h"

#include "platform/ui/ImageCodecs.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <functional>
#include <png.h>
#include <zlib.h>

namespace placeholders {

namespace {

std::uint32_t hashOf(std::string const& name)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// a / b rounded down, for any sign of a (b > 0).
long floorDivide(long a, long b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Marks pixels [from, to] of a row of one bit per pixel (the leftmost pixel in the high bit),
// clipped to the row.
void markRange(std::vector<std::uint8_t>& row, long width, long from, long to)
{
    from = std::max(from, 0L);
    to = std::min(to, width - 1);
    for (long x = from; x <= to; ++x)
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

// A two-colour picture as a PNG of one bit per pixel (colour 0 `light`, 1 `dark`), written a row
// at a time (`mark` sets row y's dark pixels in a cleared row) so a large one never stands whole
// in memory. Each row is stored as its difference from the one above, mostly zeros for a
// placeholder, which run-length compression takes fast.
// `opacity`, when given, is each colour's alpha (a palette's transparency).
bool writeTwoColourPng(std::vector<std::uint8_t>& out, int width, int height, std::uint8_t const (&light)[3], std::uint8_t const (&dark)[3],
    std::uint8_t const (*opacity)[2], std::function<void(int, std::vector<std::uint8_t>&)> const& mark)
{
    std::vector<std::uint8_t> row((static_cast<std::size_t>(width) + 7) / 8);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = { { light[0], light[1], light[2] }, { dark[0], dark[1], dark[2] } };
    png_set_PLTE(png, info, palette, 2);
    if (opacity) {
        png_byte alphas[2] = { (*opacity)[0], (*opacity)[1] };
        png_set_tRNS(png, info, alphas, 2, nullptr);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        mark(y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<std::uint8_t> picturePng(std::string const& name, int width, int height, bool seeThrough)
{
    if (width <= 0 || height <= 0)
        return {};
    auto hash = hashOf(name);
    std::uint8_t const colour[3] = { static_cast<std::uint8_t>(128 + (hash & 0x7f)), static_cast<std::uint8_t>(128 + ((hash >> 8) & 0x7f)),
        static_cast<std::uint8_t>(128 + ((hash >> 16) & 0x7f)) };
    std::uint8_t const darker[3] = { static_cast<std::uint8_t>(colour[0] / 2), static_cast<std::uint8_t>(colour[1] / 2),
        static_cast<std::uint8_t>(colour[2] / 2) };
    long const w = width;
    long const h = height;
    long const frame = std::max(1L, std::min(w, h) / 20);
    // A pixel is on a diagonal when |x * h - y' * w| < reach (y' = y, or h - 1 - y for the other
    // one): the diagonals as far as the picture is square, as thick as the frame.
    long const reach = std::max(w, h) * frame / 2 + 1;

    std::vector<std::uint8_t> out;
    std::uint8_t const seeThroughOpacity[2] = { 0, 160 };
    bool written = writeTwoColourPng(out, width, height, colour, darker, seeThrough ? &seeThroughOpacity : nullptr, [&](int y, std::vector<std::uint8_t>& row) {
        if (y < frame || y >= h - frame) {
            markRange(row, w, 0, w - 1);
            return;
        }
        markRange(row, w, 0, frame - 1);
        markRange(row, w, w - frame, w - 1);
        for (long across : { static_cast<long>(y) * w, (h - 1 - y) * w }) {
            // x * h strictly between across - reach and across + reach.
            markRange(row, w, floorDivide(across - reach, h) + 1, floorDivide(across + reach - 1, h));
        }
    });
    if (!written)
        out.clear();
    return out;
}

std::vector<std::uint8_t> pictureJpeg(std::string const& name, int width, int height)
{
    auto const png = picturePng(name, width, height);
    auto bitmap = ui::codecs::decodePng(png);
    if (!bitmap)
        return {};
    return ui::codecs::encodeJpeg(bitmap->width, bitmap->height, bitmap->rgba, /*withAlpha=*/false, 90);
}

std::vector<std::uint8_t> soundWav(std::string const& name, double seconds)
{
    int const rate = 22050;
    auto samples = static_cast<std::uint32_t>(std::max(0.0, seconds) * rate);
    double pitch = 440.0 + hashOf(name) % 440;
    std::vector<std::uint8_t> out;
    out.insert(out.end(), { 'R', 'I', 'F', 'F' });
    putLittleEndian(out, 36 + samples * 2, 4);
    out.insert(out.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2); // PCM
    putLittleEndian(out, 1, 2); // mono
    putLittleEndian(out, rate, 4);
    putLittleEndian(out, rate * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out.insert(out.end(), { 'd', 'a', 't', 'a' });
    putLittleEndian(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        double fade = 1.0 - static_cast<double>(i) / samples;
        auto value = static_cast<std::int16_t>(8000 * fade * std::sin(2 * M_PI * pitch * i / rate));
        putLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

} // namespace placeholders
