#pragma once

#include "platform/base/Value.h"

namespace app {

// The program's entry into the app: hands control to the platform's application main with
// QNAppDelegate as the delegate and serves the main run loop until the app ends.
int applicationMain(int argc, char** argv);

// Launches the app without entering the run loop, as applicationMain does before it serves the
// loop: the delegate is made by class name, then did-finish-launching and did-become-active run.
// The caller (the program's console, tests) has set up the sandbox, bundle, clock and transport
// and then drives the main run loop itself. False when the delegate can't be made.
bool bootApp(base::Dictionary const& launchOptions = {});

} // namespace app
