#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

// What moves on the screen for a while and then stops: a view animation, a presentation or
// dismissal, a navigation push or pop, a scroll or deceleration, the keyboard going. The
// delayed task that ends a motion holds a motion() token, so a driver (the console's settle
// step) can wait for the screen to come to rest; the token goes when the task has run or was
// cancelled. Repeating animations never end and hold none. Main thread.
std::shared_ptr<void const> motion();
// Whether a motion token is held.
bool isInMotion();
// The main loop's postDelayed for the task that ends a motion: it holds a token meanwhile.
std::uint64_t postMotionEnd(double seconds, std::function<void()> task);

} // namespace ui
