/*
 * Keeps the app's log lines in a bounded, mutex-guarded queue by taking over the platform's log
 * sink; the destructor puts the previous sink back.
 */
#include "tools/mirelle/AppLog.h"

#include "tools/mirelle/Console.h"

#include "platform/base/Log.h"

#include <cstdio>

namespace mirelle {

AppLog::AppLog(std::size_t capacity)
    : m_capacity(capacity)
{
}

AppLog::~AppLog()
{
    if (m_installed)
        base::setLogSink(std::move(m_previousSink));
}

void AppLog::install(bool echoToStderr)
{
    m_installed = true;
    // The sink captures this, so the AppLog must outlive its install; the destructor hands the
    // saved sink back.
    m_previousSink = base::setLogSink([this, echoToStderr](std::string_view line) {
        if (echoToStderr)
            Console::reportLine(line);
        add(std::string(line));
    });
}

void AppLog::add(std::string line)
{
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::move(line));
    while (m_lines.size() > m_capacity)
        m_lines.pop_front();
}

std::vector<std::string> AppLog::last(std::size_t count) const
{
    std::lock_guard lock(m_mutex);
    auto skip = m_lines.size() > count ? m_lines.size() - count : 0;
    return { m_lines.begin() + static_cast<long>(skip), m_lines.end() };
}

} // namespace mirelle
