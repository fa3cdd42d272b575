#pragma once

#include "app/web/bridge/QNH5BaseCommand.h"

namespace app {

// "back_reload": marks an interaction page to reload the interaction page beneath it when it goes
// back, and, with a "url" of the allow-list, points the page at that address for its own refresh
// and reload-on-return. Replies the empty string; on any other page it changes nothing.
class QNH5BackReloadCommand : public QNH5BaseCommand {
    BASE_CLASS(QNH5BackReloadCommand)
public:
    void registerHandler() override;
    void handle(base::Value const& data);
};

} // namespace app
