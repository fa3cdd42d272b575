#pragma once

#include "app/core/VelmoBaseService.h"

#include <functional>
#include <memory>

namespace kd {
struct KDErrorDescription;
}

namespace app {

struct VelmoMyGradeVo;

// Account figures of the signed-in user: points accounts and history, membership grade and
// coupons. Each operation is a GET whose completion receives the converted reply; the failure
// receives the request's error when the request fails or the reply is outside 2xx. Main thread.
class VelmoPersonalCenterService : public VelmoBaseService {
    BASE_CLASS(VelmoPersonalCenterService)
public:
    using Completion = std::function<void(base::Value const&)>;
    using Failure = std::function<void(std::shared_ptr<kd::KDErrorDescription> const&)>;

    static std::shared_ptr<VelmoPersonalCenterService> create();

    // "pageNum", "pageSize", "type" and an optional "ssoUrl" (the request then goes through the
    // single sign-on page with the points URL as its "return_to"). Completion: {"items",
    // "score", "expiringTime", "expiringWholeInfo", "expiringScore"}.
    void getUserScoreAccountsInformation(base::Dictionary const& params, Completion completion, Failure failure);
    // As above; completion: {"items", "score", "hasNext"}.
    void getUserScoreHistoryInformation(base::Dictionary const& params, Completion completion, Failure failure);
    // "userId"; completion: {"items": VelmoMyGradeVo}.
    void getUserGradeInformation(base::Dictionary const& params, Completion completion, Failure failure);
    // "page_number", "page_size", "status", "over_flag"; completion: the parsed reply.
    void getUserCouponsInformation(base::Dictionary const& params, Completion completion, Failure failure);

    // {"status", "grade": {"grade", "price"}} into the record: a non-zero status takes the
    // figures, a zero or missing one gives 0 and 0; a reply that is not a dictionary changes nothing.
    static void convertJsonToMyGrade(base::Value const& reply, VelmoMyGradeVo& grade);
    static base::Dictionary wrappePastScoreDic(base::Value const& reply);
    static base::Dictionary wrapperScoreHistoryItems(base::Value const& reply);

    // The points URL, wrapped in the single sign-on page when "ssoUrl" is given and not empty.
    static std::string pointsUrl(std::string const& path, base::Dictionary const& params);

protected:
    VelmoPersonalCenterService() = default;

private:
    void get(std::string const& url, std::function<base::Value(base::Value const&)> convert, Completion completion,
        Failure failure);
};

} // namespace app
