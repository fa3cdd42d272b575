#pragma once

#include "app/web/bridge/QNH5BaseCommand.h"

namespace app {

// "login": hands the page's {"url", "isreload"} to the router's sign-in forwarder, which signs
// the user in when needed and then opens "url" on a new interaction page or in the calling page.
// A "url" off the allow-list is refused (nothing is forwarded). Replies the empty string at once.
class QNH5LoginCommand : public QNH5BaseCommand {
    BASE_CLASS(QNH5LoginCommand)
public:
    void registerHandler() override;
    static void handle(base::Value const& data);
};

} // namespace app
