/*
 * Keeps one process-wide log sink behind a mutex. logLine sends each message to that sink, or to
 * standard error with a newline added when no sink is set. setLogSink swaps the sink under the
 * same lock. loggedName makes outside text fit to show on one line.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace base {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& sink()
{
    static LogSink current;
    return current;
}

} // namespace

std::string loggedName(std::string_view name)
{
    constexpr std::size_t most = 64;
    if (name.size() > most) {
        // Example: the name is 70 bytes with a three-byte character at 63 to 65. name[64] is a
        // continuation byte, so cut backs up to 63 and the whole character is dropped.
        auto cut = most;
        // Not inside a UTF-8 sequence: back to the byte that starts a character.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name = name.substr(0, cut);
    }
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name)
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    return out;
}

void logLine(std::string_view message)
{
    std::lock_guard lock(sinkMutex());
    // The sink runs with the lock held, so a concurrent setLogSink waits until it returns.
    if (auto const& current = sink()) {
        current(message);
        return;
    }
    std::string line(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

LogSink setLogSink(LogSink replacement)
{
    std::lock_guard lock(sinkMutex());
    auto previous = std::move(sink());
    sink() = std::move(replacement);
    return previous;
}

} // namespace base
