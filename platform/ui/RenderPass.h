#pragma once

#include <memory>
#include <vector>

namespace ui {

class Layer;
class View;

// Serves layout and display marks once per run-loop turn: a mark posts one pass to the main run
// loop, which lays out the marked trees top-down, then draws the marked views that are in a
// window and displays the marked layers.
class RenderPass {
public:
    static void scheduleLayout(View& view);
    static void scheduleDisplay(View& view);
    static void scheduleDisplay(Layer& layer);
    // Runs the pass now (also what the posted task does).
    static void run();
    // Forgets pending marks and the posted pass (the run loop is reset with it in tests).
    static void resetForTesting();
};

} // namespace ui
