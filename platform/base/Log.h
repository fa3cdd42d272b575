#pragma once

#include <functional>
#include <string_view>

namespace base {

// The process log: one line per message, on standard error unless a sink is installed. Platform
// code reports failures here (and returns false or an empty result) instead of throwing. Callers
// never pass secrets or user data through it. Safe from any thread.
void logLine(std::string_view message);

// Replaces where log lines go (an empty function restores standard error) and returns the
// previous sink. Tests install one to read what was reported.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

} // namespace base
