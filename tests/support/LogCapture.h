#pragma once

#include "platform/base/Log.h"

#include <string>
#include <string_view>
#include <vector>

// Collects the process log while alive, so a test can check what a failure reported.
class LogCapture {
public:
    LogCapture()
    {
        m_previous = base::setLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    ~LogCapture() { base::setLogSink(std::move(m_previous)); }

    std::vector<std::string> const& lines() const { return m_lines; }
    bool contains(std::string_view part) const
    {
        for (auto const& line : m_lines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::vector<std::string> m_lines;
    base::LogSink m_previous;
};
