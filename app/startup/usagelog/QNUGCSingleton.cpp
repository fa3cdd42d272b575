#include "app/startup/usagelog/QNUGCSingleton.h"

#include "platform/base/Dispatch.h"

#include <mutex>

namespace app {

namespace {

base::RecursiveMutex& classLock()
{
    static base::RecursiveMutex lock;
    return lock;
}

// Guarded by classLock().
std::shared_ptr<QNUGCSingleton>& sharedLog()
{
    static std::shared_ptr<QNUGCSingleton> log;
    return log;
}

} // namespace

QNUGCSingleton::QNUGCSingleton()
    : UsageLogFront(hostRole)
{
}

std::shared_ptr<QNUGCSingleton> QNUGCSingleton::sharedInstance()
{
    std::lock_guard lock(classLock());
    if (!sharedLog())
        sharedLog() = allocWithZone();
    return sharedLog();
}

std::shared_ptr<QNUGCSingleton> QNUGCSingleton::allocWithZone()
{
    std::lock_guard lock(classLock());
    if (sharedLog())
        return nullptr;
    std::shared_ptr<QNUGCSingleton> log(new QNUGCSingleton);
    log->initLogApi();
    return log;
}

void QNUGCSingleton::resetForTesting()
{
    std::lock_guard lock(classLock());
    if (auto const& log = sharedLog())
        log->inValidLogTimer();
    sharedLog().reset();
}

} // namespace app
