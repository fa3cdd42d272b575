#pragma once

#include <cstdint>
#include <vector>

// Pictures that declare far more pixels than they send, for the tests of the decoders' limits.
// Both are sound pictures: a decoder without limits decodes them in full.
namespace testing_support {

// A PNG of width x height black pixels (8-bit grey). Rows of zeros compress about a thousand to
// one: 6800 x 6800 pixels take some 45 KB, and 185 MB once decoded to RGBA.
std::vector<std::uint8_t> blackPng(int width, int height);

// A GIF whose canvas is width x height with `frames` frames of one black pixel each: a few
// bytes a frame, the whole canvas each once decoded.
std::vector<std::uint8_t> dotFramesGif(int width, int height, int frames);

} // namespace testing_support
