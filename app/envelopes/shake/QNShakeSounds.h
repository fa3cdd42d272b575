#pragma once

namespace app {

// The shake screen's sounds from the main bundle: the shake itself ("shake_sound.wav") and the
// result ("shake_get.caf" for a prize, "shake_fail.caf" for none). A sound is made once per run
// and played again from then on. Main thread only.
class QNShakeSounds {
public:
    static void playShake();
    static void playResult(bool won);
    // Forgets the sounds made in this run.
    static void resetForTesting();

private:
    static void play(char const* name, char const* type);
};

} // namespace app
