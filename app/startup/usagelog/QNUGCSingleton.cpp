/*
 * Makes the one process-wide QNUGCSingleton on the older API host. allocWithZone wires its upload
 * object before the log is shared, and the test reset stops its commit timer.
 */
#include "app/startup/usagelog/QNUGCSingleton.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Singleton.h"

#include <mutex>

namespace app {

namespace {

} // namespace

QNUGCSingleton::QNUGCSingleton()
    : UsageLogFront(hostRole)
{
}

std::shared_ptr<QNUGCSingleton> QNUGCSingleton::sharedInstance()
{
    return base::Singleton<QNUGCSingleton>::get([] { return allocWithZone(); });
}

std::shared_ptr<QNUGCSingleton> QNUGCSingleton::allocWithZone()
{
    return base::Singleton<QNUGCSingleton>::makeUnlessShared([] {
        // Plain new is needed because the constructor is private, so std::make_shared cannot reach
        // it.
        std::shared_ptr<QNUGCSingleton> log(new QNUGCSingleton);
        log->initLogApi();
        return log;
    });
}

void QNUGCSingleton::resetForTesting()
{
    base::Singleton<QNUGCSingleton>::reset([](QNUGCSingleton& log) { log.inValidLogTimer(); });
}

} // namespace app
