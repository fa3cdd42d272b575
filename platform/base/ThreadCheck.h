#pragma once

#include "platform/base/RunLoop.h"

#include <functional>

namespace base {

// What happens when code that belongs to the main thread runs on another: by default one log
// line naming the entry point, then the program stops. Tests install a handler to watch.
using ThreadRuleHandler = std::function<void(char const* where)>;
// Returns the handler it replaces; null restores the default.
ThreadRuleHandler setThreadRuleHandler(ThreadRuleHandler handler);
void mainThreadRuleBroken(char const* where);

inline void checkMainThread(char const* where)
{
    if (!RunLoop::isMainThread())
        mainThreadRuleBroken(where);
}

} // namespace base

// At the entry points of views, controllers and the notification centre: they run on the main
// thread only. Checked in every build but Release (which defines MIRELLE_NO_THREAD_CHECKS).
#ifdef MIRELLE_NO_THREAD_CHECKS
#    define BASE_ASSERT_MAIN_THREAD() ((void)0)
#else
#    define BASE_ASSERT_MAIN_THREAD() ::base::checkMainThread(__func__)
#endif
