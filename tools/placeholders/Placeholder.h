#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace placeholders {

// A picture standing in for one the app ships or downloads: one colour taken from its name, a
// darker frame and diagonals, `width` x `height` pixels, as PNG. The same name always gives the
// same picture. A see-through one (a hint drawn over a dimmed screen) has a clear ground and its
// frame and diagonals half transparent, so what lies behind it still shows.
std::vector<std::uint8_t> picturePng(std::string const& name, int width, int height, bool seeThrough = false);

// The same picture as JPEG, for the pictures the app names as ".jpg".
std::vector<std::uint8_t> pictureJpeg(std::string const& name, int width, int height);

// A sound standing in for one the app plays: a short tone (pitch taken from the name) fading
// out, 16-bit mono PCM at 22 050 Hz, as a WAV file.
std::vector<std::uint8_t> soundWav(std::string const& name, double seconds);

} // namespace placeholders
