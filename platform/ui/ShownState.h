#pragma once

#include <string>

namespace ui {

// A view whose looks tell a state the screen text can't read off its class (a chip drawn red
// when chosen and pale when it can't be chosen): a view class implements it beside View, and
// the screen and the tree print the state after the view's line, as "(chosen)". Main thread only.
class ShownState {
public:
    virtual ~ShownState() = default;
    // The state as a person reads it ("chosen", "greyed"); "" when its looks say nothing more.
    virtual std::string shownState() const = 0;
};

} // namespace ui
