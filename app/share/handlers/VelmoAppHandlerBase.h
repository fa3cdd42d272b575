#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <string_view>

namespace net {
class Url;
}

namespace app {

// The common shape of the handlers of incoming URLs: each takes the URLs of one registration of
// the app. `acceptsSourceApplication` says whether a URL may be taken from the application that
// sent it; the handlers of the social networks accept only that network's own app (or no named
// sender). Main thread only.
class VelmoAppHandlerBase : public base::Object {
    BASE_CLASS(VelmoAppHandlerBase)
public:
    virtual void handleOpenURL(std::shared_ptr<net::Url> const& url);
    virtual bool acceptsSourceApplication(std::string_view sourceApplication) const;
};

} // namespace app
