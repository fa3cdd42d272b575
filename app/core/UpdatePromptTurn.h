#pragma once

namespace app {

// Whose turn it is to offer an update in this activation of the app. A launch that offers one
// once its start advert is gone takes the turn, and keeps it until the app goes to the
// background; the personal centre's automatic check shows its prompt only when no launch holds
// the turn, so a launch shows one update prompt, not two stacked. Main thread only.
class UpdatePromptTurn {
public:
    static void takeForLaunch() { heldByLaunch() = true; }
    static void release() { heldByLaunch() = false; }
    static bool isHeldByLaunch() { return heldByLaunch(); }
    static void resetForTesting() { release(); }

private:
    static bool& heldByLaunch()
    {
        static bool held = false;
        return held;
    }
};

} // namespace app
