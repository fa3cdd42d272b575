#pragma once

#include "app/catalogue/services/KDWirelessBaseService.h"

#include <functional>
#include <memory>

namespace kd {
struct KDErrorDescription;
}

namespace app {

// The callback-style feedback client of the company API host: the same feedback form as
// KDFeedBackApi's feedbackV2, and the deal correction report as JSON. The completion receives
// the parsed reply (nil after a status outside 2xx, which the delegate hears as
// didNetworkError); the failure the request's error. Both callbacks hold the service weakly.
// Nothing in the app makes one today. Main thread only.
class KDWirelessFeedbackService : public KDWirelessBaseService {
    BASE_CLASS(KDWirelessFeedbackService)
public:
    using Completion = std::function<void(base::Value const&)>;
    using Failure = std::function<void(std::shared_ptr<kd::KDErrorDescription> const&)>;

    static std::shared_ptr<KDWirelessFeedbackService> create() { return std::make_shared<KDWirelessFeedbackService>(); }

    // POST <base>/user/feedback; false when nothing was sent (no salt, or no URL).
    bool addFeedBack(base::Value const& params, Completion completion, Failure failure);
    // JSON POST <base>/feedback/api/v1/dealfeedback/ of a copy of the parameters with "extinfo"
    // in place of "headervo".
    void addDealFeedBack(base::Value const& params, Completion completion, Failure failure);

private:
    void sendWithCallbacks(std::shared_ptr<kd::KDASIFormDataRequest> const& request, Completion completion, Failure failure);
};

} // namespace app
