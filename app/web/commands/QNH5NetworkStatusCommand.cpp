/*
 * Answers "network_status" with the data model's network state, formatted as a decimal integer
 * string.
 */
#include "app/web/commands/QNH5NetworkStatusCommand.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "platform/base/Format.h"
#include "platform/base/Value.h"
#include "platform/ui/JsBridge.h"

namespace app {

void QNH5NetworkStatusCommand::registerHandler()
{
    if (auto bridge = javascriptBridge())
        bridge->registerHandler("network_status", [](base::Value const&, ui::JsBridge::Reply const& reply) { reply(getNetworkStatus()); });
}

std::string QNH5NetworkStatusCommand::getNetworkStatus()
{
    // The status is read afresh on each request, so the reply reflects the state at the moment the
    // page asks.
    return base::format("%d", VelmoDataModelSingleton::sharedInstance()->networkStatus());
}

} // namespace app
