/*
 * Builds the points-service requests of KDScoreApi and turns their replies into the delegate's
 * arguments. Each public operation builds a URL from the caller's dictionary, encoding each value
 * through piece or segment, and sends it through makeRequest. makeRequest stamps the request with
 * its service-method code and keeps the parameters as service data. When a request ends,
 * requestFinished reads that code back, readReply shapes the parsed JSON for it, and routeOf picks
 * the delegate operation from the routes table. A caller-given URL is checked against score_urls
 * first; one that fails is never sent, and refuse reports it as didNetworkError.
 */
#include "app/orders/services/KDScoreApi.h"

#include "app/orders/services/ScoreUrls.h"
#include "app/records/orders/KDScoreConsume.h"
#include "app/records/orders/KDScoreExchangeRecordVo.h"
#include "app/records/orders/KDVoucherVo.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseService.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/Url.h"

#include <utility>

namespace app {

namespace {

using Finish = void (KDScoreApiDelegate::*)(base::Value const&);

// Ties a service-method code to the delegate member that receives readReply's reading for that
// code.
struct Route {
    int code;
    Finish finish;
};

// A code that has no row here still goes through readReply and the base wrapper's requestFinished,
// but no finish operation is called for it.
constexpr Route routes[] = {
    { KDScoreApi::getScoreOfUserMethod, &KDScoreApiDelegate::getScoreOfUserFinish },
    { KDScoreApi::addUserScoreMethod, &KDScoreApiDelegate::addUserScoreFinish },
    { KDScoreApi::spendScoreMethod, &KDScoreApiDelegate::spendScoreFinish },
    { KDScoreApi::billScoreMethod, &KDScoreApiDelegate::billScoreFinish },
    { KDScoreApi::voucherRedeemMethod, &KDScoreApiDelegate::scoreVoucherRedeemFinish },
    { KDScoreApi::voucherAllMethod, &KDScoreApiDelegate::scoreVoucherAllFinish },
    { KDScoreApi::scoreExchangeRecordMethod, &KDScoreApiDelegate::scoreExchangeRecordFinish },
    { KDScoreApi::scoreExchangeRecordDetailMethod, &KDScoreApiDelegate::scoreExchangeRecordDetailFinish },
    { KDScoreApi::awardExchangeRecordAddReceiverInfoMethod,
        &KDScoreApiDelegate::awardExchangeRecordAddReceiverInfoFinish },
    { KDScoreApi::awardExchangeRecordMethod, &KDScoreApiDelegate::AwardExchangeRecordFinish },
    { KDScoreApi::awardExchangeRecordDetailMethod, &KDScoreApiDelegate::AwardExchangeRecordDetailFinish },
    { KDScoreApi::inviteAwardMethod, &KDScoreApiDelegate::inviteAwardFinish },
    { KDScoreApi::scoreTaskTodayMethod, &KDScoreApiDelegate::scoreTaskTodayFinish },
    { KDScoreApi::getScoreHistoryMethod, &KDScoreApiDelegate::getScoreHistoryFinish },
    { KDScoreApi::getScoreAccountMethod, &KDScoreApiDelegate::getScoreAccountFinish },
};

// Linear scan that returns the first row with a matching code. It gives nullptr for an unlisted
// code, including the 0 that requestFinished uses for a request that is not a
// KDASIFormDataRequest.
Route const* routeOf(int code)
{
    for (auto const& route : routes) {
        if (route.code == code)
            return &route;
    }
    return nullptr;
}

// The points keys of the award codes, by code.
constexpr std::pair<int, char const*> pointKeys[] = {
    { 2, "dostra-sign_in_days" },
    { 3, "dostra-app_recommend_download" },
    { 4, "dostra-app_recommend_download_1" },
    { 5, "dostra-app_sina_weibo_share" },
    { 7, "dostra-recommend" },
    { 8, "zumira-upload_image" },
    { 9, "zumira-find_preferential" },
    { 10, "zumira.share.email" },
    { 11, "zumira-deal_sms_share" },
    { 12, "zumira-sign_in" },
    { 13, "zumira-app_recommend_download" },
    { 14, "zumira-find_food" },
    { 15, "zumira-app_sms_share" },
    { 16, "zumira-app_email_share" },
    { 17, "invite" },
    { 18, "dostra-sell_weixin_share" },
    { 19, "dostra-sell_sina_weibo_share" },
    { 20, "velmo-sign_in_sina" },
    { 21, "velmo-deal_share" },
    { 22, "velmo-Invited_register" },
    { 23, "karvo-app_recommend_download" },
};

// A parameter as a URL shows it: nil is "(null)", JSON null "<null>", numbers in decimal. The
// query writer encodes it.
base::Value piece(base::Dictionary const& params, std::string_view key)
{
    return base::Value(params.get(key).description());
}

bool hasScoreParameter(base::Dictionary const& params, std::string_view key)
{
    // Uses find rather than get, so an absent key, a nil value and a JSON null all count as not
    // given.
    auto const* value = params.find(key);
    return value && !value->isNilOrNull();
}

bool nonEmpty(base::Dictionary const& params, std::string_view key)
{
    // Also treats a value whose text is empty as not given. For example, "version" = "" leaves
    // version out of spendScore's query instead of sending "version=".
    return hasScoreParameter(params, key) && !params.get(key).description().empty();
}

// A path segment: everything but letters, digits, "-", "_" and "." escaped.
std::string segment(base::Dictionary const& params, std::string_view key)
{
    // Used for recordId inside the path. For example, "12/34" becomes "12%2F34", so an id can't
    // add a path level or a query.
    return base::percentEncode(params.get(key).description(), base::UrlKeepSet::lettersDigitsDashUnderscoreDot());
}

std::string companyHost()
{
    // Looked up on each call, so inviteAward and pointsPage use the host table's current company
    // host even after setBaseUrl has changed m_baseUrl.
    return kd::HostTable::shared().baseUrl("companyApi");
}

// The day of a date in the device's time zone, "yyyy-MM-dd".
std::string dayText(base::Value const& date)
{
    // A value that is not a date is sent as its own text, unchanged.
    if (!date.isDate())
        return date.description();
    // The pattern appends a zone, so keeping the first 10 characters leaves just "yyyy-MM-dd",
    // e.g. "2020-01-31".
    return base::DateFormatter("yyyy-MM-dd zzz").format(date.date()).substr(0, 10);
}

char const* queryTypeText(base::Value const& type)
{
    // 0, an absent value and any code other than 1 or 2 all fall to "all".
    switch (type.toInt()) {
    case 1:
        return "reduce";
    case 2:
        return "add";
    default:
        return "all";
    }
}

base::Value textOrEmpty(base::Value const& value)
{
    // Lets getScoreAccount hand the delegate "" instead of nil for a missing or null field.
    return value.isNilOrNull() ? base::Value("") : value;
}

// Converts each element with `convert`. A reply that is not an array, such as an error dictionary,
// gives an empty list rather than failing.
base::Array rows(base::Value const& list, std::shared_ptr<KDScoreConsume> (*convert)(base::Value const&))
{
    base::Array items;
    if (list.isArray()) {
        for (auto const& row : list.array())
            items.push_back(base::Value(convert(row)));
    }
    return items;
}

// Takes the dictionary by value and returns it, adding `key` only when the reply's value is
// neither nil nor null. The delegate can then tell an absent field from a present one.
base::Dictionary withPresent(base::Dictionary dictionary, base::Value const& reply, char const* key)
{
    auto const& value = reply[key];
    if (!value.isNilOrNull())
        dictionary.set(key, value);
    return dictionary;
}

bool replyHasEntries(base::Value const& reply)
{
    // A scalar reply, or an empty dictionary or array, counts as having no entries, so the detail
    // cases pass it through raw.
    return (reply.isDictionary() && !reply.dictionary().empty()) || (reply.isArray() && !reply.array().empty());
}

} // namespace

std::shared_ptr<KDScoreApi> KDScoreApi::create()
{
    // The constructor is protected, so create is the only way to make one. It starts on the
    // company API host; setBaseUrl can move the m_baseUrl-based requests later.
    std::shared_ptr<KDScoreApi> api(new KDScoreApi);
    api->setBaseUrl(companyHost());
    return api;
}

std::string KDScoreApi::pointKeyOf(int code)
{
    // Linear scan over pointKeys. A code with no row, e.g. 1 or 6, gives "".
    for (auto const& [key, name] : pointKeys) {
        if (key == code)
            return name;
    }
    return {};
}

KDScoreApi::RequestPtr KDScoreApi::makeRequest(int code, std::string const& url, base::Dictionary const& params)
{
    // The delegate is a weak reference to this client. The flag is the code that requestFinished
    // reads back, and the service data becomes readReply's `params`.
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(url));
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(code);
    request->setMethod("GET");
    request->setAllowsCompressedResponse(true);
    request->setServiceData(params);
    return request;
}

void KDScoreApi::get(int code, std::string const& url, base::Dictionary const& params)
{
    send(makeRequest(code, url, params));
}

void KDScoreApi::refuse(int code, base::Dictionary const& params, char const* why)
{
    auto delegate = this->delegate();
    if (!delegate)
        return;
    // The request is built only so getErrorDescription has one to describe; it has an empty URL
    // and is never sent.
    auto request = makeRequest(code, {}, params);
    auto error = getErrorDescription(request);
    // Replaces whatever message the description was made with, so the delegate sees the reason for
    // the refusal.
    error->errorMessage = why;
    delegate->didNetworkError(base::Dictionary {
        { "serviceMethod", code },
        { "request", base::Value(std::static_pointer_cast<base::Object>(request)) },
        { "error", base::Value(std::static_pointer_cast<base::Object>(error)) },
    });
}

void KDScoreApi::getScoreOfUser(base::Dictionary const& params)
{
    get(getScoreOfUserMethod, base::appendQuery(m_baseUrl + "/integral/user", { { "user_id", piece(params, "userId") } }),
        params);
}

void KDScoreApi::addUserScore(base::Dictionary const& params)
{
    // An award code without a points key sends nothing and tells the delegate nothing. For
    // example, pointKey 6 maps to "", so the method returns here.
    if (pointKeyOf(params.get("pointKey").toInt()).empty())
        return;
    auto url = base::appendQuery(m_baseUrl + "/recommendv2/downloadApp",
        {
            { "id", piece(params, "appId") },
            { "user_id", piece(params, "userId") },
            { "deviceid", piece(params, "deviceId") },
            { "mac", piece(params, "macAddress") },
            { "idfa", piece(params, "fdid") },
            { "openudid", piece(params, "openudid") },
            { "platform", piece(params, "plarform") },
            { "product", piece(params, "product") },
            { "cityid", piece(params, "cityId") },
            { "osversion", piece(params, "osversion") },
            { "trackid", piece(params, "partner") },
        });
    get(addUserScoreMethod, url, params);
}

void KDScoreApi::spendScore(base::Dictionary const& params)
{
    base::Dictionary query { { "product", piece(params, "product") } };
    if (nonEmpty(params, "version"))
        query.set("version", piece(params, "version"));
    get(spendScoreMethod, base::appendQuery(m_baseUrl + "/integral/rule", query), params);
}

void KDScoreApi::billScore(base::Dictionary const& params)
{
    base::Dictionary query {
        { "user_id", piece(params, "userId") },
        { "query_type", queryTypeText(params.get("queryType")) },
    };
    // Paging and date bounds are optional: a nil or null value leaves the parameter out instead of
    // sending "(null)".
    if (hasScoreParameter(params, "pageNum"))
        query.set("page", piece(params, "pageNum"));
    if (hasScoreParameter(params, "pageSize"))
        query.set("per_page", piece(params, "pageSize"));
    if (hasScoreParameter(params, "startTime"))
        query.set("start_time", dayText(params.get("startTime")));
    if (hasScoreParameter(params, "endTime"))
        query.set("end_time", dayText(params.get("endTime")));
    // The path ends in "?", so the parameters follow "?&".
    get(billScoreMethod, base::appendQuery(m_baseUrl + "/integral/bill?", query), params);
}

void KDScoreApi::voucherRedeem(base::Dictionary const& params)
{
    auto url = base::appendQuery(m_baseUrl + "/voucher/redeem",
        {
            { "user_id", piece(params, "userId") },
            { "id", piece(params, "id") },
            { "num", piece(params, "num") },
            { "mobile", piece(params, "mobile") },
        });
    get(voucherRedeemMethod, url, params);
}

void KDScoreApi::voucherAll(base::Dictionary const& params)
{
    get(voucherAllMethod, m_baseUrl + "/voucher/all", params);
}

void KDScoreApi::recordList(int code, std::string const& firstPage, base::Dictionary const& params)
{
    // Without a "nextUrl" the first page is asked for with the user's id. The following pages use
    // the server's URL as given, with no user_id added.
    if (!hasScoreParameter(params, "nextUrl")) {
        get(code, base::appendQuery(firstPage, { { "user_id", piece(params, "userId") } }), params);
        return;
    }
    // pageOnHost gives no URL unless nextUrl is a path on m_baseUrl's host. That case is refused
    // instead of fetched.
    auto next = score_urls::pageOnHost(m_baseUrl, params.get("nextUrl").description());
    if (!next)
        return refuse(code, params, "next page is not on the points host");
    get(code, *next, params);
}

void KDScoreApi::scoreExchangeRecord(base::Dictionary const& params)
{
    recordList(scoreExchangeRecordMethod, m_baseUrl + "/integral/api/pointmall/PointMallExchangeRecord/?format=json",
        params);
}

void KDScoreApi::scoreExchangeRecordDetail(base::Dictionary const& params)
{
    auto url = m_baseUrl + "/integral/api/pointmall/PointMallExchangeRecord/" + segment(params, "recordId")
        + "/?format=json";
    get(scoreExchangeRecordDetailMethod, base::appendQuery(url, { { "user_id", piece(params, "userId") } }), params);
}

void KDScoreApi::awardExchangeRecordAddReceiverInfo(base::Dictionary const& params)
{
    auto url = m_baseUrl + "/integral/api/lottery/LotteryWinRecord/" + segment(params, "recordId") + "/?format=json";
    auto request = makeRequest(awardExchangeRecordAddReceiverInfoMethod,
        base::appendQuery(url, { { "user_id", piece(params, "userId") } }), params);
    // Replaces makeRequest's GET. The user_id stays in the query while the JSON body carries the
    // change.
    request->setMethod("PUT");
    request->setHeader("Content-Type", "application/json");
    base::Dictionary body;
    // When "enable" is given, the body holds only it, nested under the same key, and any receiver
    // values are ignored.
    if (hasScoreParameter(params, "enable")) {
        body.set("enable", base::Dictionary { { "enable", params.get("enable") } });
    } else {
        // A receiver value the caller doesn't give is left out rather than sent empty.
        base::Dictionary receiver;
        for (char const* key : { "mobile", "receiver_postcode", "receiver_address", "receiver_name" }) {
            if (hasScoreParameter(params, key))
                receiver.set(key, params.get(key));
        }
        body.set("receiver_info", std::move(receiver));
    }
    auto text = kd::JSONString(body, false);
    // The JSON text is copied byte for byte into the body.
    request->setBody(base::Data(text.begin(), text.end()));
    send(request);
}

void KDScoreApi::AwardExchangeRecord(base::Dictionary const& params)
{
    recordList(awardExchangeRecordMethod, m_baseUrl + "/integral/api/lottery/LotteryWinRecord/?format=json", params);
}

void KDScoreApi::AwardExchangeRecordDetail(base::Dictionary const& params)
{
    auto url = m_baseUrl + "/integral/api/lottery/LotteryWinRecord/" + segment(params, "recordId") + "/?format=json";
    get(awardExchangeRecordDetailMethod, base::appendQuery(url, { { "user_id", piece(params, "userId") } }), params);
}

void KDScoreApi::inviteAward(base::Dictionary const& params)
{
    // Goes to the company host from the host table, not to m_baseUrl.
    auto url = base::appendQuery(companyHost() + "/integral/invite_award",
        {
            { "format", piece(params, "format") },
            { "platform", piece(params, "platform") },
            { "product", piece(params, "product") },
            { "cityid", piece(params, "cityId") },
            { "trackid", piece(params, "trackId") },
            { "inviter_uid", piece(params, "inviterId") },
            { "invitee_uid", piece(params, "inviteeId") },
            { "device_id", piece(params, "deviceId") },
        });
    get(inviteAwardMethod, url, params);
}

void KDScoreApi::scoreTaskToday(base::Dictionary const& params)
{
    get(scoreTaskTodayMethod, base::appendQuery(m_baseUrl + "/integral/today", { { "user_id", piece(params, "userId") } }),
        params);
}

void KDScoreApi::pointsPage(int code, std::string const& path, base::Dictionary const& params)
{
    // The points URL is built in full first, because the sign-on form sends it as an escaped
    // return_to value.
    auto points = base::appendQuery(companyHost() + path,
        {
            { "page", piece(params, "pageNum") },
            { "per_page", piece(params, "pageSize") },
            { "type", piece(params, "type") },
        });
    auto url = points;
    if (nonEmpty(params, "ssoUrl")) {
        auto sso = params.get("ssoUrl").description();
        // An ssoUrl that is not on a configured host is refused, and nothing is sent.
        if (!score_urls::isSignOnHost(sso))
            return refuse(code, params, "single sign-on URL is not on a configured host");
        // The points URL is escaped whole, its own escapes included, so none of its values can
        // turn into a parameter of the sign-on URL or of the points URL when it comes back.
        url = sso + "?return_to=" + base::percentEncode(points, base::UrlKeepSet::lettersDigitsDashUnderscoreDot());
    }
    auto request = makeRequest(code, url, params);
    // Certificates go only with the account request, and only when the final URL (the sign-on URL
    // when one is used) is an https URL on a configured host.
    if (code == getScoreAccountMethod && score_urls::isConfiguredHttpsHost(url))
        kd::KDBaseService::attachCertificates(request);
    send(request);
}

void KDScoreApi::getScoreHistory(base::Dictionary const& params)
{
    pointsPage(getScoreHistoryMethod, "/mobile_api/v3/score_histories", params);
}

void KDScoreApi::getScoreAccount(base::Dictionary const& params)
{
    pointsPage(getScoreAccountMethod, "/mobile_api/v3/score_accounts", params);
}

base::Array KDScoreApi::convertToSpendScoreVo(base::Value const& list)
{
    return rows(list, &KDScoreConsume::convertToSpendScoreVo);
}

base::Array KDScoreApi::convertToScoreHistoory(base::Value const& reply)
{
    return rows(reply["score_histories"], &KDScoreConsume::convertToScoreHistoory);
}

base::Array KDScoreApi::convertToScoreAccount(base::Value const& reply)
{
    return rows(reply["score_accounts"], &KDScoreConsume::convertToScoreAccount);
}

base::Array KDScoreApi::convertToScoreExchangeVo(base::Value const& list)
{
    base::Array items;
    if (list.isArray()) {
        for (auto const& element : list.array())
            items.push_back(base::Value(KDScoreExchangeRecordVo::fromListElement(element)));
    }
    return items;
}

base::Value KDScoreApi::convertToScoreExchangeVoDetail(base::Value const& detail)
{
    return base::Value(KDScoreExchangeRecordVo::fromDetail(detail));
}

base::Array KDScoreApi::convertToVoucherVo(base::Value const& list)
{
    base::Array items;
    if (list.isArray()) {
        for (auto const& element : list.array())
            items.push_back(base::Value(KDVoucherVo::fromElement(element)));
    }
    return items;
}

base::Value KDScoreApi::readReply(int code, base::Value const& reply, base::Value const& params)
{
    switch (code) {
    case getScoreOfUserMethod:
    case scoreTaskTodayMethod:
        return reply;
    case addUserScoreMethod:
    case inviteAwardMethod:
        // Echoes the request's parameters beside the reply, so the delegate can tell which award
        // or invitation the result belongs to.
        return base::Dictionary { { "result", reply }, { "params", params } };
    case spendScoreMethod:
        return base::Dictionary { { "items", convertToSpendScoreVo(reply) } };
    case billScoreMethod: {
        // The bill's rows sit under "score_histories". status and total_score_histories are copied
        // only when present.
        base::Dictionary bill { { "items", convertToSpendScoreVo(reply["score_histories"]) } };
        bill = withPresent(std::move(bill), reply, "status");
        return withPresent(std::move(bill), reply, "total_score_histories");
    }
    case voucherRedeemMethod: {
        base::Dictionary redeem;
        // Lifts the nested data.code to the top level of the reading, and leaves it out when it is
        // nil or null.
        auto const& inner = reply["data"]["code"];
        if (!inner.isNilOrNull())
            redeem.set("code", inner);
        for (char const* key : { "status", "endTime", "result" })
            redeem = withPresent(std::move(redeem), reply, key);
        return redeem;
    }
    case voucherAllMethod:
        return base::Dictionary { { "items", convertToVoucherVo(reply) } };
    case scoreExchangeRecordMethod:
    case awardExchangeRecordMethod:
        // The list page's "meta" is passed raw; recordList's nextUrl is fed from outside this
        // method.
        return base::Dictionary { { "items", convertToScoreExchangeVo(reply["objects"]) }, { "meta", reply["meta"] } };
    case scoreExchangeRecordDetailMethod:
    case awardExchangeRecordAddReceiverInfoMethod:
    case awardExchangeRecordDetailMethod:
        // A reply with no entries, such as an empty body, goes to the delegate as is, instead of
        // as an item built from nothing.
        if (!replyHasEntries(reply))
            return reply;
        return base::Dictionary { { "items", convertToScoreExchangeVoDetail(reply) } };
    case getScoreHistoryMethod:
        return base::Dictionary {
            { "items", convertToScoreHistoory(reply) },
            { "score", reply["score"] },
            { "hasNext", reply["has_next"] },
        };
    case getScoreAccountMethod: {
        auto const& expiring = reply["expiring_time"];
        // expiring_time is given twice: as the text before its first space, and whole. Both score
        // fields become "" instead of nil when absent.
        return base::Dictionary {
            { "items", convertToScoreAccount(reply) },
            { "score", textOrEmpty(reply["score"]) },
            { "expiringTime", textBeforeFirstSpace(expiring) },
            { "expiringWholeInfo", textOrEmpty(expiring) },
            { "expiringScore", textOrEmpty(reply["expiring_score"]) },
        };
    }
    default:
        // A code this switch does not handle gives nil, which routeOf also drops.
        return {};
    }
}

void KDScoreApi::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps the client alive while the base wrapper and the delegate run, since either may release
    // it.
    auto protector = shared_from_this();
    // On a network error, any stored download for the URL is removed and the base wrapper reports
    // the error. No finish operation is called.
    if (isResponseDidNetworkError(request)) {
        if (request && request->url())
            net::DownloadCache::shared()->removeStored(request->url()->absoluteString());
        KDNetworkWrapper::requestFinished(request);
        return;
    }
    auto reply = responseJsonValue(request->responseData());
    // A request that is not a KDASIFormDataRequest carries no code or parameters, so it reads as
    // code 0 with nil params.
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    int code = formRequest ? formRequest->serviceMethodFlag() : 0;
    // The reply is read before the base wrapper's requestFinished runs. The finish operation is
    // called only after that wrapper has returned.
    auto argument = readReply(code, reply, formRequest ? formRequest->serviceData() : base::Value());
    KDNetworkWrapper::requestFinished(request);
    auto const* route = routeOf(code);
    if (!route)
        return;
    auto delegate = this->delegate();
    // A delegate that is gone, or that is not a KDScoreApiDelegate, gets nothing.
    if (auto* listener = dynamic_cast<KDScoreApiDelegate*>(delegate.get()))
        (listener->*route->finish)(argument);
}

} // namespace app
