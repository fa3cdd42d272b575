/*
 * Requests the signed-in user's points accounts, points history, grade and coupons. Each operation
 * is a GET whose reply is read by its own converter. Every public operation builds a URL and
 * passes it, with a converter, to get. get sends the request with certificates attached and then
 * routes either the parsed JSON through the converter to the completion, or the error description
 * to the failure. The static readers reshape reply dictionaries into the keys the screens read,
 * and pointsUrl can wrap the points URL in a single sign-on page.
 */
#include "app/account/services/VelmoPersonalCenterService.h"

#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/orders/KDScoreConsume.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseService.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/Url.h"

namespace app {

namespace {

// Absent or JSON-null values become an empty text, so each of these keys always holds a text. Any
// other value passes unchanged.
base::Value textOrEmpty(base::Value const& value)
{
    return value.isNilOrNull() ? base::Value("") : value;
}

// Converts every element of the list, whatever its kind, with the given score converter. Anything
// that is not an array gives an empty list.
base::Array rows(base::Value const& list, std::shared_ptr<KDScoreConsume> (*convert)(base::Value const&))
{
    base::Array items;
    if (!list.isArray())
        return items;
    for (auto const& row : list.array())
        items.push_back(base::Value(convert(row)));
    return items;
}

} // namespace

std::shared_ptr<VelmoPersonalCenterService> VelmoPersonalCenterService::create()
{
    return std::shared_ptr<VelmoPersonalCenterService>(new VelmoPersonalCenterService);
}

void VelmoPersonalCenterService::convertJsonToMyGrade(base::Value const& reply, VelmoMyGradeVo& grade)
{
    if (!reply.isDictionary())
        return;
    // For example, {"status":1,"grade":{"grade":3,"price":500}} gives grade 3 and price 500.
    // {"status":0,...} gives 0 and 0, whatever the grade object holds.
    if (reply["status"].toInt() != 0) {
        grade.grade = reply["grade"]["grade"].toInt();
        grade.price = reply["grade"]["price"].toInt();
    } else {
        grade.grade = 0;
        grade.price = 0;
    }
}

base::Dictionary VelmoPersonalCenterService::wrappePastScoreDic(base::Value const& reply)
{
    // expiring_time feeds two keys: expiringTime goes through textBeforeFirstSpace, and
    // expiringWholeInfo keeps the whole value (an empty text when it is missing).
    auto const& expiring = reply["expiring_time"];
    return base::Dictionary {
        { "items", rows(reply["score_accounts"], &KDScoreConsume::convertToScoreAccount) },
        { "score", textOrEmpty(reply["score"]) },
        { "expiringTime", textBeforeFirstSpace(expiring) },
        { "expiringWholeInfo", textOrEmpty(expiring) },
        { "expiringScore", textOrEmpty(reply["expiring_score"]) },
    };
}

base::Dictionary VelmoPersonalCenterService::wrapperScoreHistoryItems(base::Value const& reply)
{
    // Unlike the accounts reading, score and hasNext are passed on as they came, with no
    // empty-text substitute.
    return base::Dictionary {
        { "items", rows(reply["score_histories"], &KDScoreConsume::convertToScoreHistoory) },
        { "score", reply["score"] },
        { "hasNext", reply["has_next"] },
    };
}

std::string VelmoPersonalCenterService::pointsUrl(std::string const& path, base::Dictionary const& params)
{
    // pageNum, pageSize and type are sent as texts under page, per_page and type on the olderApi
    // host.
    auto url = base::appendQuery(kd::HostTable::shared().baseUrl("olderApi") + path,
        base::Dictionary {
            { "page", params.get("pageNum").toText() },
            { "per_page", params.get("pageSize").toText() },
            { "type", params.get("type").toText() },
        });
    auto const sso = params.get("ssoUrl").toText();
    // Without an ssoUrl the points URL is used directly. With one, the points URL is
    // percent-encoded into return_to, so the whole URL becomes a single query value of the sign-on
    // page.
    if (sso.empty())
        return url;
    return sso + "?return_to=" + kd::encoded(url);
}

void VelmoPersonalCenterService::get(std::string const& url, std::function<base::Value(base::Value const&)> convert,
    Completion completion, Failure failure)
{
    // A URL that does not parse leaves the request without a url. The failure then gets the
    // request's error description, and nothing is sent.
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(url));
    if (!request->url()) {
        if (failure)
            failure(getErrorDescription(request));
        return;
    }
    request->setMethod("GET");
    request->setAllowsCompressedResponse(true);
    request->setDelegate(base::weakFrom(this));
    kd::KDBaseService::attachCertificates(request);
    // The completion holds the service only weakly. A service released before the reply arrives
    // reports through failure instead of completing.
    std::weak_ptr<VelmoPersonalCenterService> weakSelf
        = std::static_pointer_cast<VelmoPersonalCenterService>(shared_from_this());
    request->setCompletionCallback([weakSelf, convert = std::move(convert), completion, failure](auto const& ended) {
        auto self = weakSelf.lock();
        // A status outside 2xx goes to failure with the ended request's error description, and so
        // does a service that is already gone.
        if (!isHttpStatusOk(ended) || !self) {
            if (failure)
                failure(getErrorDescription(ended));
            return;
        }
        if (completion)
            completion(convert(self->getResponseJsonResult(ended)));
    });
    // Transport failures reach the same failure callback with the same kind of error description.
    request->setFailureCallback([failure](auto const& ended) {
        if (failure)
            failure(getErrorDescription(ended));
    });
    send(request);
}

void VelmoPersonalCenterService::getUserScoreAccountsInformation(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    get(
        pointsUrl("/mobile_api/v3/score_accounts", params),
        [](base::Value const& reply) { return base::Value(wrappePastScoreDic(reply)); }, std::move(completion),
        std::move(failure));
}

void VelmoPersonalCenterService::getUserScoreHistoryInformation(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    get(
        pointsUrl("/mobile_api/v3/score_histories", params),
        [](base::Value const& reply) { return base::Value(wrapperScoreHistoryItems(reply)); }, std::move(completion),
        std::move(failure));
}

void VelmoPersonalCenterService::getUserGradeInformation(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    // Same grade endpoint as VelmoMyGradeService, but keyed by the caller's userId rather than the
    // session's user, and with no download cache settings.
    auto url = base::appendQuery(kd::HostTable::shared().baseUrl("gradeApi") + "/profile/grade",
        base::Dictionary { { "user_id", params.get("userId").toText() } });
    get(
        url,
        [](base::Value const& reply) {
            auto grade = std::make_shared<VelmoMyGradeVo>();
            convertJsonToMyGrade(reply, *grade);
            // The result has the same {"items": record} shape that getMyGradeFinish receives.
            return base::Value(base::Dictionary { { "items", base::Value(grade) } });
        },
        std::move(completion), std::move(failure));
}

void VelmoPersonalCenterService::getUserCouponsInformation(base::Dictionary const& params, Completion completion,
    Failure failure)
{
    // The coupon paging keys page_number and page_size become page and per_page. The completion
    // gets the parsed reply unchanged.
    auto url = base::appendQuery(kd::HostTable::shared().baseUrl("h5Order") + "/h5/api/coupons/usercoupons",
        base::Dictionary {
            { "page", params.get("page_number").toText() },
            { "per_page", params.get("page_size").toText() },
            { "status", params.get("status").toText() },
            { "over_flag", params.get("over_flag").toText() },
        });
    get(
        url, [](base::Value const& reply) { return reply; }, std::move(completion), std::move(failure));
}

} // namespace app
