/*
 * Registers five network classes with the class registry, each given with its base class as the
 * second template argument.
 */
#include "framework/Network/NetworkClasses.h"

#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseService.h"
#include "framework/Network/KDErrorDescription.h"
#include "framework/Network/KDNetworkWrapper.h"
#include "platform/base/ClassRegistry.h"

namespace kd {

void registerNetworkClasses()
{
    base::registerClass<KDASIFormDataRequest, net::FormRequest>();
    // KDBaseService sits under KDBaseNetworkApi, which sits under KDNetworkWrapper, so these three
    // form one chain.
    base::registerClass<KDBaseNetworkApi, KDNetworkWrapper>();
    base::registerClass<KDBaseService, KDBaseNetworkApi>();
    base::registerClass<KDErrorDescription, base::Object>();
    base::registerClass<KDNetworkWrapper, base::Object>();
}

} // namespace kd
