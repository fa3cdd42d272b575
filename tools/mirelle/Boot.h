#pragma once

#include "platform/base/Value.h"

#include <string>

namespace mirelle {

struct BootOptions {
    // What the system hands the app at launch (a URL it was opened with, a push).
    base::Dictionary launchOptions;
};

// Launches the app in the sandbox and bundle already set up: its delegate finishes launching
// (the first screen is up) and the app becomes active. False, with `error` set, when it can't.
bool bootApp(BootOptions const& options, std::string& error);

} // namespace mirelle
