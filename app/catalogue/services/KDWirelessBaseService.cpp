/*
 * Sets the company API host as each wireless service's base URL when the service is constructed.
 */
#include "app/catalogue/services/KDWirelessBaseService.h"

#include "framework/Network/HostTable.h"

namespace app {

KDWirelessBaseService::KDWirelessBaseService()
{
    setBaseUrlString(kd::HostTable::shared().baseUrl("companyApi"));
}

} // namespace app
