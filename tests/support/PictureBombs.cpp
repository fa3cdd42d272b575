#include "tests/support/PictureBombs.h"

#include <string_view>
#include <zlib.h>

namespace testing_support {

namespace {

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendChunk(std::vector<std::uint8_t>& out, std::string_view type, std::vector<std::uint8_t> const& data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    auto const start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

std::vector<std::uint8_t> blackPng(int width, int height)
{
    std::vector<std::uint8_t> png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), { 8, 0, 0, 0, 0 }); // 8-bit grey, not interlaced
    appendChunk(png, "IHDR", header);

    // Each row is its filter byte (none) and its pixels, all zero: deflated a row at a time.
    std::vector<std::uint8_t> row(std::size_t(width) + 1, 0);
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> out(64 * 1024);
    z_stream stream {};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    for (int y = 0; y < height; ++y) {
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        int const flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            data.insert(data.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> dotFramesGif(int width, int height, int frames)
{
    auto little = [](std::vector<std::uint8_t>& out, int value) {
        out.push_back(static_cast<std::uint8_t>(value & 0xff));
        out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xff));
    };
    std::vector<std::uint8_t> gif { 'G', 'I', 'F', '8', '9', 'a' };
    little(gif, width);
    little(gif, height);
    // A global colour table of two colours, black and white.
    gif.insert(gif.end(), { 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff });
    for (int i = 0; i < frames; ++i) {
        // A tenth of a second each, then an image of one pixel at the top left: colour 0, coded
        // with 2-bit codes (clear, 0, end).
        gif.insert(gif.end(), { 0x21, 0xf9, 0x04, 0x00, 10, 0, 0, 0x00 });
        gif.insert(gif.end(), { 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0x00 });
        gif.insert(gif.end(), { 0x02, 0x02, 0x44, 0x01, 0x00 });
    }
    gif.push_back(0x3b);
    return gif;
}

} // namespace testing_support
