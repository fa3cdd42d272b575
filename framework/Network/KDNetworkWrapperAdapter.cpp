#include "framework/Network/KDNetworkWrapperAdapter.h"

namespace kd {

KDNetworkWrapperAdapter& KDNetworkWrapperAdapter::sharedInstance()
{
    static KDNetworkWrapperAdapter adapter;
    return adapter;
}

void KDNetworkWrapperAdapter::resetForTesting()
{
    auto& adapter = sharedInstance();
    adapter.m_requestKey.reset();
    adapter.m_requestTimeOut = KDNetworkWrapperAdapter().m_requestTimeOut;
    adapter.m_networkStatus = 0;
}

} // namespace kd
