#include "framework/Network/KDNetworkWrapperAdapter.h"

namespace kd {

namespace {
KDNetworkWrapperAdapter& instance()
{
    static KDNetworkWrapperAdapter adapter;
    return adapter;
}
} // namespace

KDNetworkWrapperAdapter& KDNetworkWrapperAdapter::sharedInstance()
{
    return instance();
}

void KDNetworkWrapperAdapter::resetForTesting()
{
    instance() = KDNetworkWrapperAdapter();
}

} // namespace kd
