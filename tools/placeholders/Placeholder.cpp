#include "tools/placeholders/Placeholder.h"

#include "platform/ui/ImageCodecs.h"

#include <cmath>
#include <cstdlib>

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

} // namespace

std::vector<std::uint8_t> picturePng(std::string const& name, int width, int height)
{
    auto hash = hashOf(name);
    std::uint8_t const colour[3] = { static_cast<std::uint8_t>(128 + (hash & 0x7f)), static_cast<std::uint8_t>(128 + ((hash >> 8) & 0x7f)),
        static_cast<std::uint8_t>(128 + ((hash >> 16) & 0x7f)) };
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    int frame = std::max(1, std::min(width, height) / 20);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool edge = x < frame || y < frame || x >= width - frame || y >= height - frame;
            // The diagonals, as far as the picture is square.
            long crossX = static_cast<long>(x) * height;
            long diagonal = std::labs(crossX - static_cast<long>(y) * width);
            long antiDiagonal = std::labs(crossX - static_cast<long>(height - 1 - y) * width);
            bool line = std::min(diagonal, antiDiagonal) < static_cast<long>(std::max(width, height)) * frame / 2 + 1;
            auto* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c)
                pixel[c] = edge || line ? colour[c] / 2 : colour[c];
            pixel[3] = 255;
        }
    }
    return ui::codecs::encodePng(width, height, pixels, false);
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
