/*
 * Keeps one process-wide handler for broken main-thread rules behind a mutex; the handler is
 * copied under the lock and called outside it, so a handler that calls setThreadRuleHandler cannot
 * deadlock.
 */
#include "platform/base/ThreadCheck.h"

#include "platform/base/Log.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace base {

namespace {
std::mutex s_handlerMutex;
ThreadRuleHandler s_handler;
} // namespace

ThreadRuleHandler setThreadRuleHandler(ThreadRuleHandler handler)
{
    std::lock_guard lock(s_handlerMutex);
    // The swap leaves the old handler in the parameter, which is then returned.
    std::swap(s_handler, handler);
    return handler;
}

void mainThreadRuleBroken(char const* where)
{
    ThreadRuleHandler handler;
    {
        std::lock_guard lock(s_handlerMutex);
        handler = s_handler;
    }
    if (handler)
        return handler(where);
    logLine(std::string("main-thread rule broken: ") + where + " called on another thread");
    std::abort();
}

} // namespace base
