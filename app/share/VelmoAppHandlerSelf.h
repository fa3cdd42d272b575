#pragma once

#include "app/share/VelmoAppHandlerBase.h"
#include "platform/base/Value.h"

namespace app {

// Where every URL that is no social network's callback ends: the app's own scheme, the payment
// app's return and any other. It accepts them without acting on them; the payment app's
// answer reaches the app through the payment library's own callback.
class VelmoAppHandlerSelf final : public VelmoAppHandlerBase {
    BASE_CLASS(VelmoAppHandlerSelf)
public:
    // The query's "key=value" pieces (a piece without "=" adds nothing; parts after a second
    // "=" are dropped; a later key replaces an earlier one). Nothing calls it.
    static base::Dictionary getSchemeParams(std::shared_ptr<net::Url> const& url);
};

} // namespace app
