#pragma once

namespace ui {

// What moves on the screen for a while and then stops: a view animation, a presentation or
// dismissal, a navigation push or pop, a scroll or deceleration, the keyboard. Their ends are
// delayed tasks on the main run loop owned by motionOwner(), so a driver (the console's settle
// step) can wait for the screen to come to rest. Repeating animations never end and don't count.
void const* motionOwner();
// Whether anything above is still under way. Main thread.
bool isInMotion();

} // namespace ui
