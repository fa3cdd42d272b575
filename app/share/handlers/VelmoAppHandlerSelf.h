#pragma once

#include "app/share/handlers/VelmoAppHandlerBase.h"
#include "platform/base/Value.h"

namespace app {

// Where every URL that is no social network's callback ends: the app's own scheme, the payment
// app's return and any other. It accepts them without acting on them; the payment app's
// answer reaches the app through the payment library's own callback.
class VelmoAppHandlerSelf final : public VelmoAppHandlerBase {
    BASE_CLASS(VelmoAppHandlerSelf)
public:
    // The URL's query as a dictionary: pieces split at "&", each at "="; a piece with at least
    // two parts gives its first as key and its second as value (a later key wins; further parts
    // are dropped), others add nothing. Nothing calls it.
    static base::Value getSchemeParams(std::shared_ptr<net::Url> const& url);
};

} // namespace app
