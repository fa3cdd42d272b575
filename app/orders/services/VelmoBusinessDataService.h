#pragma once

#include "app/core/VelmoBaseService.h"

#include <functional>
#include <memory>

namespace kd {
struct KDErrorDescription;
}

namespace app {

// The callback-style client of the daily check-in, the points bill of check-in rewards, a deal
// subscription, reminders of group-buy openings and the checks of whether the user follows the
// app's WeChat or QZone account. Every completion receives the parsed 2xx reply as it is (an
// empty object for a body that is not JSON); any other status, or no reply, runs the failure.
// Values go into URLs percent-encoded one by one, the rest as form fields; the signed-in user
// goes with the cookies. Main thread only.
class VelmoBusinessDataService : public VelmoBaseService {
    BASE_CLASS(VelmoBusinessDataService)
public:
    using Completion = std::function<void(base::Value const&)>;
    using Failure = std::function<void(std::shared_ptr<kd::KDErrorDescription> const&)>;

    enum Method : int {
        checkInMethod = 117,
        checkInHistoryMethod = 118,
        weiXinFollowMethod = 155,
        qqZoneFollowMethod = 156,
    };

    static std::shared_ptr<VelmoBusinessDataService> create();

    // POSTs "checkin".
    void checkIn(base::Dictionary const& params, Completion completion, Failure failure);
    // The first 40 check-in rewards of "user_id" between "start_date" and "end_date_date".
    void getCheckInHistory(base::Dictionary const& params, Completion completion, Failure failure);
    // POSTs every parameter, with "date" as today ("yyyyMMdd") in place of any the caller gave.
    void addDealSubscibe(base::Dictionary const& params, Completion completion, Failure failure);
    // POSTs "deal_id" = "dealId" with the device's push token (none when it has no token).
    void addOpenGroupRemind(base::Dictionary const& params, Completion completion, Failure failure);
    // POSTs "deal_id" = "ids" with the device's push token (none when it has no token).
    void deleteOpenGroupRemind(base::Dictionary const& params, Completion completion, Failure failure);
    // The parameters are not read.
    void checkWeiXinFollowStatus(base::Dictionary const& params, Completion completion, Failure failure);
    void checkQQZoneFollowStatus(base::Dictionary const& params, Completion completion, Failure failure);

protected:
    VelmoBusinessDataService() = default;

private:
    void call(std::string method, std::string url, int code, base::Dictionary form, Completion completion,
        Failure failure);
    void remind(char const* path, base::Value const& dealId, Completion completion, Failure failure);
};

} // namespace app
