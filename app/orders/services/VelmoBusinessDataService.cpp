/*
 * Sends the check-in, subscription, reminder and follow-status requests through points_call::send.
 * Each builds its URL from a host-table role and its form from selected parameters. call is the
 * single path out: it packs method, URL, service-method code and form into a Call with no reading
 * step, so every completion gets the parsed reply unchanged. remind builds the form that adding
 * and deleting a group-buy reminder share.
 */
#include "app/orders/services/VelmoBusinessDataService.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/orders/services/PointsCall.h"

namespace app {

using points_call::host;
using points_call::part;

std::shared_ptr<VelmoBusinessDataService> VelmoBusinessDataService::create()
{
    return std::shared_ptr<VelmoBusinessDataService>(new VelmoBusinessDataService);
}

void VelmoBusinessDataService::call(std::string method, std::string url, int code, base::Dictionary form,
    Completion completion, Failure failure)
{
    points_call::Call request;
    request.method = std::move(method);
    request.url = std::move(url);
    // A code of 0 leaves the request without a service-method flag.
    request.code = code;
    request.form = std::move(form);
    points_call::send(*this, std::move(request), std::move(completion), std::move(failure));
}

void VelmoBusinessDataService::checkIn(base::Dictionary const& params, Completion completion, Failure failure)
{
    base::Dictionary form;
    // Only "checkin" is sent, and only when it is neither nil nor null; otherwise the POST goes
    // with an empty form.
    if (auto const& checkin = params.get("checkin"); !checkin.isNilOrNull())
        form.set("checkin", checkin);
    call("POST", host("userApi") + "/checkins", checkInMethod, std::move(form), std::move(completion),
        std::move(failure));
}

void VelmoBusinessDataService::getCheckInHistory(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    // A missing parameter becomes an empty value rather than being dropped, as in
    // "user_id=&query_type=add". Paging is fixed at page 1 of 40.
    call("GET",
        host("api") + "/integral/bill?user_id=" + part(params.get("user_id")) + "&query_type=add&start_time="
            + part(params.get("start_date")) + "&end_time=" + part(params.get("end_date_date"))
            + "&page=1&per_page=40&rule_type=sign&product=velmo",
        checkInHistoryMethod, {}, std::move(completion), std::move(failure));
}

void VelmoBusinessDataService::addDealSubscibe(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    // A copy of every caller parameter, so the caller's dictionary keeps its own "date".
    auto form = params;
    form.set("date", todayDateText());
    // The path is spelt as the server knows it.
    call("POST", host("companyApi") + "/cn/deal_subscibe", 0, std::move(form), std::move(completion),
        std::move(failure));
}

void VelmoBusinessDataService::remind(char const* path, base::Value const& dealId, Completion completion,
    Failure failure)
{
    base::Dictionary form;
    // Without a deal id the form still carries "product" and, when there is one, the device id.
    if (!dealId.isNilOrNull())
        form.set("deal_id", dealId);
    form.set("product", "velmo");
    auto state = VelmoDataModelSingleton::sharedInstance();
    // The push token is read from the data-model singleton when the request is built. No
    // singleton, no token or an empty token leaves "device_id" out.
    if (auto token = state ? state->apnsDeviceToken() : std::nullopt; token && !token->empty())
        form.set("device_id", *token);
    call("POST", host("userApi") + path, 0, std::move(form), std::move(completion), std::move(failure));
}

void VelmoBusinessDataService::addOpenGroupRemind(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    remind("/cn/kt/add", params.get("dealId"), std::move(completion), std::move(failure));
}

void VelmoBusinessDataService::deleteOpenGroupRemind(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    // The value of "ids" is sent under "deal_id", the same field that adding a reminder uses.
    remind("/cn/kt/del", params.get("ids"), std::move(completion), std::move(failure));
}

void VelmoBusinessDataService::checkWeiXinFollowStatus(base::Dictionary const&, Completion completion,
    Failure failure)
{
    call("GET", host("mobileWeb") + "/hd/wx_follow_check", weiXinFollowMethod, {}, std::move(completion),
        std::move(failure));
}

void VelmoBusinessDataService::checkQQZoneFollowStatus(base::Dictionary const&, Completion completion,
    Failure failure)
{
    // Unlike the WeChat check, this is a POST with an empty form to the userApi host.
    call("POST", host("userApi") + "/user/qq_follow_check", qqZoneFollowMethod, {}, std::move(completion),
        std::move(failure));
}

} // namespace app
