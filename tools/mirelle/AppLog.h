#pragma once

#include "platform/base/Log.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace mirelle {

// The app's log lines (base::logLine), kept for the console's "log" command instead of going
// to the terminal; optionally copied to stderr.
class AppLog {
public:
    explicit AppLog(std::size_t capacity = 2000);
    ~AppLog();
    AppLog(AppLog const&) = delete;
    AppLog& operator=(AppLog const&) = delete;

    // Takes over the platform's log sink until destroyed (which puts the previous one back).
    void install(bool echoToStderr);
    void add(std::string line);
    // The last `count` lines, oldest first.
    std::vector<std::string> last(std::size_t count) const;

private:
    std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::deque<std::string> m_lines;
    bool m_installed = false;
    base::LogSink m_previousSink;
};

} // namespace mirelle
