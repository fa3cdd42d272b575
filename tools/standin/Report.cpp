/*
 * Formats printf-style lines and hands each one to a replaceable sink, or writes it to stderr when
 * no sink is set. The sink is kept behind a mutex that report and setReportSink share.
 */
#include "tools/standin/Report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>

namespace standin {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(std::string_view)>& currentSink()
{
    static std::function<void(std::string_view)> sink;
    return sink;
}

} // namespace

void report(char const* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    // The argument list is walked twice, once to measure and once to write, so a copy is made
    // before the first vsnprintf uses it up.
    std::va_list again;
    va_copy(again, arguments);
    auto const length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    // A formatting error gives a negative length and so an empty line. The size+1 below leaves
    // room for the terminator vsnprintf writes.
    std::string line(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    // The sink is copied under the lock and called outside it, so a sink that reports or replaces
    // the sink does not deadlock.
    std::function<void(std::string_view)> sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    // One write, so that lines from threads serving at once don't mix.
    [[maybe_unused]] auto const written = ::write(STDERR_FILENO, line.data(), line.size());
}

void setReportSink(std::function<void(std::string_view)> sink)
{
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

} // namespace standin
