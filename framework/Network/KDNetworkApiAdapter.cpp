#include "framework/Network/KDNetworkApiAdapter.h"

#include "framework/Network/KDNetworkWrapperAdapter.h"
#include "platform/base/Dispatch.h"

#include <memory>

namespace kd {

namespace {
base::RecursiveMutex classLock;
std::unique_ptr<KDNetworkApiAdapter> instance;
} // namespace

KDNetworkApiAdapter& KDNetworkApiAdapter::sharedInstance()
{
    std::lock_guard lock(classLock);
    if (!instance) {
        instance.reset(new KDNetworkApiAdapter());
        instance->setRequestTimeOut(15);
    }
    return *instance;
}

bool KDNetworkApiAdapter::exists()
{
    std::lock_guard lock(classLock);
    return instance != nullptr;
}

void KDNetworkApiAdapter::resetForTesting()
{
    std::lock_guard lock(classLock);
    instance.reset();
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
