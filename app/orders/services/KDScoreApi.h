#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>
#include <string>

namespace app {

// The listener of a KDScoreApi: one operation per request kind, each given the reading of the
// reply (KDScoreApi::readReply). A reply outside 2xx, a failed connection and a refused URL
// reach only didNetworkError.
class KDScoreApiDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void getScoreOfUserFinish(base::Value const&) { }
    virtual void addUserScoreFinish(base::Value const&) { }
    virtual void spendScoreFinish(base::Value const&) { }
    virtual void billScoreFinish(base::Value const&) { }
    virtual void scoreVoucherRedeemFinish(base::Value const&) { }
    virtual void scoreVoucherAllFinish(base::Value const&) { }
    virtual void scoreExchangeRecordFinish(base::Value const&) { }
    virtual void scoreExchangeRecordDetailFinish(base::Value const&) { }
    virtual void awardExchangeRecordAddReceiverInfoFinish(base::Value const&) { }
    virtual void AwardExchangeRecordFinish(base::Value const&) { }
    virtual void AwardExchangeRecordDetailFinish(base::Value const&) { }
    virtual void inviteAwardFinish(base::Value const&) { }
    virtual void scoreTaskTodayFinish(base::Value const&) { }
    virtual void getScoreHistoryFinish(base::Value const&) { }
    virtual void getScoreAccountFinish(base::Value const&) { }
};

// The delegate-style client of the points service on the company API host: the user's points,
// history and accounts, the rules, vouchers, the points-mall exchanges and lottery wins, the
// invitation award, the day's tasks and the download award. Each request carries its
// service-method code; the reply is read by that code and handed to the delegate operation of
// the code.
//
// Every value placed in a URL is encoded on its own. URLs that come from the caller are checked
// first: a "nextUrl" must be a path on baseUrl's host, an "ssoUrl" must be on the passport or
// company API host; a URL that fails the check is not asked for and the delegate hears
// didNetworkError with an "error". Client certificates go only to those configured hosts.
//
// Made with create(), used on the main thread; the delegate is held weakly. Releasing the client
// cancels what it has in flight.
class KDScoreApi : public kd::KDBaseNetworkApi {
    BASE_CLASS(KDScoreApi)
public:
    enum Method : int {
        getScoreOfUserMethod = 1,
        addUserScoreMethod = 2,
        spendScoreMethod = 3,
        billScoreMethod = 4,
        voucherRedeemMethod = 5,
        voucherAllMethod = 6,
        scoreExchangeRecordMethod = 7,
        scoreExchangeRecordDetailMethod = 8,
        awardExchangeRecordAddReceiverInfoMethod = 9,
        awardExchangeRecordMethod = 10,
        awardExchangeRecordDetailMethod = 11,
        inviteAwardMethod = 12,
        scoreTaskTodayMethod = 13,
        getScoreHistoryMethod = 15,
        getScoreAccountMethod = 16,
    };

    // baseUrl is the company API host's base URL.
    static std::shared_ptr<KDScoreApi> create();

    std::string const& baseUrl() const { return m_baseUrl; }
    void setBaseUrl(std::string url) { m_baseUrl = std::move(url); }

    // "userId".
    void getScoreOfUser(base::Dictionary const& params);
    // The download award: "userId", "appId", "deviceId", "macAddress", "fdid", "openudid",
    // "plarform", "product", "cityId", "osversion", "partner". Only for a "pointKey" that names a
    // points key (pointKeyOf); the key itself is not sent.
    void addUserScore(base::Dictionary const& params);
    // The rules of a product: "product", and "version" when not empty.
    void spendScore(base::Dictionary const& params);
    // The user's bill: "userId", "queryType" (0 all, 1 reduce, 2 add; anything else asks for
    // all), and when given "pageNum", "pageSize", "startTime", "endTime" (dates, sent as the
    // device's day).
    void billScore(base::Dictionary const& params);
    // "userId", "id", "num", "mobile".
    void voucherRedeem(base::Dictionary const& params);
    void voucherAll(base::Dictionary const& params);
    // The list's first page for "userId", or the page at "nextUrl".
    void scoreExchangeRecord(base::Dictionary const& params);
    // "userId", "recordId".
    void scoreExchangeRecordDetail(base::Dictionary const& params);
    // PUT of a lottery win ("userId", "recordId") with a JSON body: {"enable": {"enable": ...}}
    // when "enable" is given, else {"receiver_info": {...}} of the receiver values given.
    void awardExchangeRecordAddReceiverInfo(base::Dictionary const& params);
    void AwardExchangeRecord(base::Dictionary const& params);
    void AwardExchangeRecordDetail(base::Dictionary const& params);
    // "format", "platform", "product", "cityId", "trackId", "inviterId", "inviteeId", "deviceId".
    void inviteAward(base::Dictionary const& params);
    // "userId".
    void scoreTaskToday(base::Dictionary const& params);
    // "pageNum", "pageSize", "type"; through the single sign-on at "ssoUrl" when given.
    void getScoreHistory(base::Dictionary const& params);
    // As getScoreHistory; over https with the app's client certificates.
    void getScoreAccount(base::Dictionary const& params);

    // The points key of an award code ("pointKey"); "" for a code without one.
    static std::string pointKeyOf(int code);

    // Readings of replies. Lists give one record per element; anything but a list gives none.
    static base::Array convertToSpendScoreVo(base::Value const& list);
    // Of the reply's "score_histories" and "score_accounts".
    static base::Array convertToScoreHistoory(base::Value const& reply);
    static base::Array convertToScoreAccount(base::Value const& reply);
    static base::Array convertToScoreExchangeVo(base::Value const& list);
    static base::Value convertToScoreExchangeVoDetail(base::Value const& detail);
    static base::Array convertToVoucherVo(base::Value const& list);
    // The delegate's argument for a parsed reply of a code (nil for a code without one);
    // `params` are the request's parameters.
    static base::Value readReply(int code, base::Value const& reply, base::Value const& params);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

protected:
    KDScoreApi() = default;

private:
    void get(int code, std::string const& url, base::Dictionary const& params);
    RequestPtr makeRequest(int code, std::string const& url, base::Dictionary const& params);
    // The page at "nextUrl" when given (refused unless it is a path on baseUrl's host), else
    // `firstPage`.
    void recordList(int code, std::string const& firstPage, base::Dictionary const& params);
    void pointsPage(int code, std::string const& path, base::Dictionary const& params);
    void refuse(int code, base::Dictionary const& params, char const* why);

    std::string m_baseUrl;
};

} // namespace app
