#pragma once

#include <string>

namespace ui {

// The delegate of a begin/commit animation: will-start at commit, then did-stop on the run loop
// once the animation ends (finished = false when it was interrupted). Held weakly.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationWillStart(std::string const& /*context*/) { }
    virtual void animationDidStop(std::string const& /*context*/, bool /*finished*/) { }
};

} // namespace ui
