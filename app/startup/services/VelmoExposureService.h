#pragma once

#include "framework/Network/KDBaseNetworkApi.h"

#include <functional>
#include <memory>

namespace kd {
struct KDErrorDescription;
}

namespace app {

// The exposure and start beacons: GET requests that carry their parameters in the query to the
// statistics endpoints and ignore the reply. A reply with any status ends in the completion
// (with nil); only a request that got no reply reaches the failure, and only the exposure
// beacon passes it on. Made with create(); main thread.
class VelmoExposureService : public kd::KDBaseNetworkApi {
    BASE_CLASS(VelmoExposureService)
public:
    using Completion = std::function<void(base::Value const&)>;
    using Failure = std::function<void(kd::KDErrorDescription const&)>;

    static constexpr char const* beaconRole = "beacon";
    static constexpr char const* initRole = "companyApi";
    static constexpr char const* dealLogPath = "/v1/global/img/a.gif";
    static constexpr char const* initLogPath = "/operation/click/v2/getmobileinit";
    static constexpr char const* threeMinuteLogPath = "/operation/click/v2/getmobilethree";

    static std::shared_ptr<VelmoExposureService> create() { return std::make_shared<VelmoExposureService>(); }

    void sendSaveDealLogs(base::Value const& params, Completion completion, Failure failure);
    void sendInitLogs(base::Value const& params, Completion completion, Failure failure);
    void sendInitThreeMinuteLogs(base::Value const& params, Completion completion, Failure failure);

private:
    void sendBeacon(std::string const& url, base::Value const& params, Completion completion, Failure failure);
};

} // namespace app
