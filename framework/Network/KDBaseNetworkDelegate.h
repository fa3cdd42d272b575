#pragma once

#include "platform/base/Forward.h"

namespace kd {

// The delegate of every HTTP client. didNetworkError receives {"serviceMethod": the request's
// operation code (a number), "request": the failed KDASIFormDataRequest}. The delegate
// protocols of the delegate-style clients add their ...Finish operations to this one.
class KDBaseNetworkDelegate {
public:
    virtual ~KDBaseNetworkDelegate() = default;
    virtual void didNetworkError(base::Dictionary const&) { }
};

} // namespace kd
