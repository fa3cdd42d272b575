/*
 * Holds the single adapter behind a recursive lock. The first call to sharedInstance creates it
 * with a 15 s time-out. Each setter first forwards its value to KDNetworkWrapperAdapter and then
 * stores its own copy.
 */
#include "framework/Network/KDNetworkApiAdapter.h"

#include "framework/Network/KDNetworkWrapperAdapter.h"
#include "platform/base/Dispatch.h"

#include <memory>

namespace kd {

namespace {
base::RecursiveMutex classLock;
std::unique_ptr<KDNetworkApiAdapter> sharedApiAdapter;
} // namespace

KDNetworkApiAdapter& KDNetworkApiAdapter::sharedInstance()
{
    std::lock_guard lock(classLock);
    if (!sharedApiAdapter) {
        sharedApiAdapter.reset(new KDNetworkApiAdapter());
        // Goes through the setter, so the wrapper adapter also gets 15 s on creation.
        sharedApiAdapter->setRequestTimeOut(15);
    }
    return *sharedApiAdapter;
}

bool KDNetworkApiAdapter::exists()
{
    std::lock_guard lock(classLock);
    return sharedApiAdapter != nullptr;
}

void KDNetworkApiAdapter::resetForTesting()
{
    std::lock_guard lock(classLock);
    // The next sharedInstance builds a new adapter with 15 s again; the wrapper adapter keeps the
    // last values forwarded to it.
    sharedApiAdapter.reset();
}

void KDNetworkApiAdapter::setRequestTimeOut(int seconds)
{
    KDNetworkWrapperAdapter::sharedInstance().setRequestTimeOut(seconds);
    m_requestTimeOut = seconds;
}

void KDNetworkApiAdapter::setNetworkStatus(int status)
{
    KDNetworkWrapperAdapter::sharedInstance().setNetworkStatus(status);
    m_networkStatus = status;
}

} // namespace kd
