#pragma once

#include "app/web/bridge/QNH5BaseCommand.h"

#include <string>

namespace app {

// "network_status": the app's network state as "0" (none), "1" (Wi-Fi) or "2" (mobile network).
class QNH5NetworkStatusCommand : public QNH5BaseCommand {
    BASE_CLASS(QNH5NetworkStatusCommand)
public:
    void registerHandler() override;
    static std::string getNetworkStatus();
};

} // namespace app
