#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// Short system sounds: a sound is made from a file and played by its id. Nothing is heard here;
// plays are recorded by file name ("shake_sound.wav"). A missing file makes no sound (id 0).
class SoundPlayer {
public:
    using SoundId = std::uint32_t;

    // Takes a file URL ("file:///...") or a path.
    static SoundId create(std::string const& fileUrlOrPath);
    static void play(SoundId id);
    static void dispose(SoundId id);

    static std::vector<std::string> const& played();
    static void resetForTesting();
};

} // namespace ui
