/*
 * Gives the single adapter, built on first use, and puts its defaults back in place.
 */
#include "framework/Network/KDNetworkWrapperAdapter.h"

namespace kd {

KDNetworkWrapperAdapter& KDNetworkWrapperAdapter::sharedInstance()
{
    static KDNetworkWrapperAdapter adapter;
    return adapter;
}

void KDNetworkWrapperAdapter::resetForTesting()
{
    sharedInstance() = KDNetworkWrapperAdapter();
}

} // namespace kd
