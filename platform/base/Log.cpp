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

void logLine(std::string_view message)
{
    std::lock_guard lock(sinkMutex());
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
