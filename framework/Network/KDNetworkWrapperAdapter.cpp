#include "framework/Network/KDNetworkWrapperAdapter.h"

namespace kd {

namespace {
KDNetworkWrapperAdapter& sharedWrapperAdapter()
{
    static KDNetworkWrapperAdapter adapter;
    return adapter;
}
} // namespace

KDNetworkWrapperAdapter& KDNetworkWrapperAdapter::sharedInstance()
{
    return sharedWrapperAdapter();
}

void KDNetworkWrapperAdapter::resetForTesting()
{
    sharedWrapperAdapter() = KDNetworkWrapperAdapter();
}

} // namespace kd
