/*
 * Collects weak marks for layout and display in one static Pending record and posts at most one
 * run() per batch to the main run loop. run() lays out the root of each marked view, then draws
 * the marked views that are in a window, then displays the marked layers.
 */
#include "platform/ui/RenderPass.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

struct Pending {
    std::vector<std::weak_ptr<View>> layouts;
    std::vector<std::weak_ptr<View>> displays;
    std::vector<std::weak_ptr<Layer>> layers;
    bool posted = false;
};

Pending& pending()
{
    static Pending state;
    return state;
}

void post()
{
    auto& state = pending();
    // posted stays true until run() starts, so any number of marks share one task.
    if (state.posted)
        return;
    state.posted = true;
    base::RunLoop::main().post([] { RenderPass::run(); });
}

} // namespace

void RenderPass::scheduleLayout(View& view)
{
    pending().layouts.push_back(base::weakFrom(&view));
    post();
}

void RenderPass::scheduleDisplay(View& view)
{
    pending().displays.push_back(base::weakFrom(&view));
    post();
}

void RenderPass::scheduleDisplay(Layer& layer)
{
    pending().layers.push_back(base::weakFrom(&layer));
    post();
}

void RenderPass::run()
{
    auto& state = pending();
    // Cleared first, so any marks made during this pass post another pass.
    state.posted = false;
    // Layout may mark more views; serve until nothing is left.
    for (int round = 0; round < 16 && !state.layouts.empty(); ++round) {
        auto layouts = std::move(state.layouts);
        // Cleared after the move so that marks added in the meantime go into a new list.
        state.layouts.clear();
        for (auto const& weak : layouts) {
            auto root = weak.lock();
            if (!root)
                continue;
            while (auto parent = root->superview())
                root = parent;
            root->layoutIfNeeded();
        }
    }
    auto displays = std::move(state.displays);
    state.displays.clear();
    for (auto const& weak : displays) {
        auto view = weak.lock();
        // Marked views outside a window are dropped, not kept for a later pass.
        if (view && view->window())
            view->displayIfNeeded();
    }
    auto layers = std::move(state.layers);
    state.layers.clear();
    for (auto const& weak : layers) {
        if (auto layer = weak.lock())
            layer->displayIfNeeded();
    }
}

void RenderPass::resetForTesting()
{
    pending() = {};
}

} // namespace ui
