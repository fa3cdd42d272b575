#pragma once

#include "app/web/bridge/QNH5BaseCommand.h"

namespace app {

// "loadpage": opens {"url", "title"} on a new interaction page through the router's open
// forwarder and then drops the calling page and the "clearhistory" − 1 pages beneath it from the
// navigation, so that going back from the new page skips them. When the stack has no room for
// that many (or "clearhistory" is negative), or "url" is off the allow-list, nothing happens.
// Replies the fixed text in every case.
class QNH5OpenPageCommand : public QNH5BaseCommand {
    BASE_CLASS(QNH5OpenPageCommand)
public:
    static constexpr char const* fixedReply = "{\"code\":1, \"message\":\"message\"}";

    void registerHandler() override;
    static void handle(base::Value const& data);
};

} // namespace app
