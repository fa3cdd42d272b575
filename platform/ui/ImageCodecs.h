#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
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

// The limits of what a picture may declare, a phone's own limit of what it can show: pixels a side,
// pixels in all (every frame of an animation together: 64 MB decoded) and frames. A picture past
// them is refused from its headers (each GIF frame's as it comes), before any pixel is decoded.
constexpr int maxSide = 4096;
constexpr std::size_t maxPixels = std::size_t(maxSide) * maxSide;
constexpr int maxFrames = 1000;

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

// What a picture declares past the limits, as a log line may say it ("6800 x 6800 pixels, past 4096
// a side"); nothing for a picture within them or whose headers can't be read. Reads headers only.
std::optional<std::string> pastLimits(std::span<std::uint8_t const> bytes);

std::optional<Bitmap> decodePng(std::span<std::uint8_t const> bytes);
std::optional<Bitmap> decodeJpeg(std::span<std::uint8_t const> bytes);
std::optional<Decoded> decodeGif(std::span<std::uint8_t const> bytes);
std::optional<Bitmap> decodeWebp(std::span<std::uint8_t const> bytes);

// A still picture (an animation's first frame) decoded to no more than maxSide pixels a side, its
// proportions kept, for pictures larger than can be shown. JPEG (in eighths, as far as needed),
// WebP and PNG without interlacing are shrunk as they are decoded, never held whole; others are
// decoded whole (within the limits) and then shrunk. Nothing for what decode() gives nothing for.
std::optional<Bitmap> decodeFitting(std::span<std::uint8_t const> bytes, int maxSide);
// The picture shrunk to no more than maxSide pixels a side (a copy when it is no larger); each
// pixel out is the mean of a block in. Empty when the buffer is not width x height x 4 bytes.
Bitmap reduced(int width, int height, std::span<std::uint8_t const> rgba, bool hasAlpha, int maxSide);
// The size reduced() gives.
std::pair<int, int> reducedSize(int width, int height, int maxSide);

// Empty on failure. Without alpha the alpha bytes are ignored: PNG leaves the channel out and JPEG
// takes the colour as it is; with alpha, JPEG composites transparent parts over black. JPEG quality
// runs from 0 to 100.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<std::uint8_t const> rgba, bool withAlpha);
std::vector<std::uint8_t> encodeJpeg(int width, int height, std::span<std::uint8_t const> rgba, bool withAlpha, int quality);

} // namespace ui::codecs
