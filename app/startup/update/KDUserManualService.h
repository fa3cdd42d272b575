#pragma once

#include "app/catalogue/services/KDWirelessBaseService.h"

#include <functional>
#include <memory>

namespace kd {
struct KDErrorDescription;
}

namespace app {

// Fetches the app-update record of the remote configuration from the company API host. Main
// thread only; the callbacks hold the service weakly.
class KDUserManualService : public KDWirelessBaseService {
    BASE_CLASS(KDUserManualService)
public:
    using Completion = std::function<void(base::Value const&)>;
    using Failure = std::function<void(std::shared_ptr<kd::KDErrorDescription> const&)>;

    static std::shared_ptr<KDUserManualService> create() { return std::make_shared<KDUserManualService>(); }

    // GET <base>/api/checkconfig/v3/soft with the parameters in the query. The completion gets
    // the reply's JSON, or {"kd_error": the error} when the body is no JSON; a failed request
    // goes to the failure.
    void getLatestVersion(base::Value const& params, Completion completion, Failure failure);
};

} // namespace app
