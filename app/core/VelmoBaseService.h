#pragma once

#include "framework/Network/KDBaseNetworkApi.h"

namespace app {

// The base of the app's callback-style services (deals, envelopes, points, addresses, orders):
// their requests carry the app's User-Agent.
class VelmoBaseService : public kd::KDBaseNetworkApi {
    BASE_CLASS(VelmoBaseService)
public:
    void send(RequestPtr const& request) override { KDBaseNetworkApi::send(request); }
    // JSON null becomes nil; anything else is returned as it is.
    static base::Value convertNSNullClass(base::Value const& object) { return object.isNull() ? base::Value() : object; }
};

} // namespace app
