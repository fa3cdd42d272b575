#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The picture codecs behind ui::Image, over plain RGBA buffers (8 bits per channel, straight alpha,
// top row first). Every decoder returns nothing for bytes it cannot read completely and never throws;
// they keep no state, so any thread may call them.
namespace ui::codecs {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool hasAlpha = true;
};

// One bitmap for a still picture; for an animated GIF one per frame, each the whole canvas as shown.
struct Decoded {
    std::vector<Bitmap> frames;
    std::vector<double> delays;
};

enum class Format {
    Unknown,
    Png,
    Jpeg,
    Gif,
    Webp,
};

// Pictures claiming more pixels than this (all frames together) are refused rather than allocated.
constexpr std::size_t maxPixels = 48u * 1024 * 1024;

Format sniff(std::span<std::uint8_t const> bytes);

// What a still picture's header tells, read without decoding its pixels.
struct Header {
    Format format = Format::Unknown;
    int width = 0;
    int height = 0;
    bool hasAlpha = true; // as decode() will report it
};

// The header of a PNG, JPEG or WebP picture whose bytes look complete (a PNG ends with its end
// chunk, a JPEG with its end marker, a WebP holds the whole of its container); nothing otherwise,
// GIFs included. A picture with a header may still fail to decode when its data is damaged; one
// without may still decode (a JPEG with bytes after its end marker): only a decode tells.
std::optional<Header> readHeader(std::span<std::uint8_t const> bytes);
std::optional<Decoded> decode(std::span<std::uint8_t const> bytes);

std::optional<Bitmap> decodePng(std::span<std::uint8_t const> bytes);
std::optional<Bitmap> decodeJpeg(std::span<std::uint8_t const> bytes);
std::optional<Decoded> decodeGif(std::span<std::uint8_t const> bytes);
std::optional<Bitmap> decodeWebp(std::span<std::uint8_t const> bytes);

// Empty on failure. Without alpha the alpha bytes are ignored: PNG leaves the channel out and JPEG
// takes the colour as it is; with alpha, JPEG composites transparent parts over black. JPEG quality
// runs from 0 to 100.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<std::uint8_t const> rgba, bool withAlpha);
std::vector<std::uint8_t> encodeJpeg(int width, int height, std::span<std::uint8_t const> rgba, bool withAlpha, int quality);

} // namespace ui::codecs
