#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace base {

// The process log: one line per message, on standard error unless a sink is installed. Platform
// code reports failures here (and returns false or an empty result) instead of throwing. Callers
// never pass secrets or user data through it. Safe from any thread.
void logLine(std::string_view message);

// A name that came from outside (a page, a file, a reply) as a log line may show it: control
// characters become '?', so it can't break the line or forge another, and it is cut to 64 bytes
// (at a character's start).
std::string loggedName(std::string_view name);

// Replaces where log lines go (an empty function restores standard error) and returns the
// previous sink. Tests install one to read what was reported.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

} // namespace base
