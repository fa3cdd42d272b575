/*
 * Tests the score API client: the URL, HTTP method and service-method code each operation sends,
 * which host each one uses, award codes that send nothing, the JSON PUT for receiver details,
 * refusal of caller-supplied URLs, certificate attachment, and how each reply is reshaped before
 * it reaches its delegate callback. ScoreApiListener records every callback under a fixed tag
 * through NotingDelegate, and the tests read heard, argument and error back from it. Requests land
 * in the fake transport, replies are fed back with answer(), and once every request is answered or
 * refused the API's request list must be empty.
 */
#include "app/orders/services/KDScoreApi.h"
#include "app/records/orders/KDScoreConsume.h"
#include "app/records/orders/KDScoreExchangeRecordVo.h"
#include "app/records/orders/KDVoucherVo.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "tests/app/orders/NotingDelegate.h"
#include "tests/app/orders/services/ScoreTest.h"

#include <functional>
#include <vector>

using app::KDScoreApi;
using orders_testing::NotingDelegate;

namespace {

// Each override notes its value under a tag; several tags differ from the callback names
// (voucherRedeem, voucherAll, addReceiverInfo), and tests compare against the tags, not the
// callback names.
class ScoreApiListener : public NotingDelegate<app::KDScoreApiDelegate> {
public:
    void getScoreOfUserFinish(base::Value const& v) override { note("getScoreOfUser", v); }
    void addUserScoreFinish(base::Value const& v) override { note("addUserScore", v); }
    void spendScoreFinish(base::Value const& v) override { note("spendScore", v); }
    void billScoreFinish(base::Value const& v) override { note("billScore", v); }
    void scoreVoucherRedeemFinish(base::Value const& v) override { note("voucherRedeem", v); }
    void scoreVoucherAllFinish(base::Value const& v) override { note("voucherAll", v); }
    void scoreExchangeRecordFinish(base::Value const& v) override { note("scoreExchangeRecord", v); }
    void scoreExchangeRecordDetailFinish(base::Value const& v) override { note("scoreExchangeRecordDetail", v); }
    void awardExchangeRecordAddReceiverInfoFinish(base::Value const& v) override { note("addReceiverInfo", v); }
    void AwardExchangeRecordFinish(base::Value const& v) override { note("AwardExchangeRecord", v); }
    void AwardExchangeRecordDetailFinish(base::Value const& v) override { note("AwardExchangeRecordDetail", v); }
    void inviteAwardFinish(base::Value const& v) override { note("inviteAward", v); }
    void scoreTaskTodayFinish(base::Value const& v) override { note("scoreTaskToday", v); }
    void getScoreHistoryFinish(base::Value const& v) override { note("getScoreHistory", v); }
    void getScoreAccountFinish(base::Value const& v) override { note("getScoreAccount", v); }
};

// The listener is built by its member initializer, so it already exists when SetUp hands it to the
// API as delegate.
class ScoreApiTest : public orders_testing::ScoreTest {
protected:
    void SetUp() override
    {
        ScoreTest::SetUp();
        api = KDScoreApi::create();
        api->setDelegate(listener);
    }

    // Reads the code of the newest pending request; it must only be called while at least one
    // request is still unanswered, which holds in the tests that never answer.
    int lastMethod() const { return api->requestArray().back()->serviceMethodFlag(); }

    std::shared_ptr<KDScoreApi> api;
    std::shared_ptr<ScoreApiListener> listener = std::make_shared<ScoreApiListener>();
};

using ScoreApiCall = std::function<void(KDScoreApi&)>;

// No request is answered here, so requests pile up and lastMethod() always sees the one just made.
// Each case must send exactly one GET with the exact URL, including key order and
// percent-encoding, and the expected operation code.
TEST_F(ScoreApiTest, EachOperationAsksItsUrl)
{
    // 2014-12-02 01:30 in Shanghai is still 2014-12-01 in UTC: the day is the device's.
    base::Value const start(base::Date { 1417455000 });
    struct Case {
        char const* name;
        ScoreApiCall call;
        int method;
        char const* url;
    };
    // Edge cases in the table: an empty version is left out of the rules query, an empty ssoUrl
    // sends the history request straight to its host, and a recordId containing slashes is encoded
    // into one path segment, so "/" becomes %2F and cannot climb the path.
    Case const cases[] = {
        { "user", [](auto& a) { a.getScoreOfUser({ { "userId", 1001 } }); }, 1,
            "https://points.test/integral/user?user_id=1001" },
        { "values are encoded", [](auto& a) { a.getScoreOfUser({ { "userId", "1&user_id=2" } }); }, 1,
            "https://points.test/integral/user?user_id=1%26user_id%3D2" },
        { "download award",
            [](auto& a) {
                // The query renames most keys (appId to id, macAddress to mac, fdid to idfa,
                // partner to trackid, plarform to platform) and puts them in a fixed order
                // regardless of the dictionary's order. Code 21 is one that has a points key, so a
                // request is sent.
                a.addUserScore({ { "pointKey", 21 }, { "userId", "1001" }, { "appId", "88" }, { "deviceId", "dev-1" },
                    { "macAddress", "02:00:00:00:00:00" }, { "fdid", "IDFA-1" }, { "openudid", "ou-1" },
                    { "cityId", 21 }, { "osversion", "7.1" }, { "partner", "appstore" }, { "plarform", "iphone" },
                    { "product", "mirelle" } });
            },
            2,
            "https://points.test/recommendv2/downloadApp?id=88&user_id=1001&deviceid=dev-1&mac=02%3A00%3A00%3A00%3A00%3A00"
            "&idfa=IDFA-1&openudid=ou-1&platform=iphone&product=mirelle&cityid=21&osversion=7.1&trackid=appstore" },
        { "rules", [](auto& a) { a.spendScore({ { "product", "mirelle" }, { "version", "" } }); }, 3,
            "https://points.test/integral/rule?product=mirelle" },
        { "rules of a version", [](auto& a) { a.spendScore({ { "product", "mirelle" }, { "version", "3.2" } }); }, 3,
            "https://points.test/integral/rule?product=mirelle&version=3.2" },
        { "bill", [](auto& a) { a.billScore({ { "userId", 1001 }, { "queryType", 2 } }); }, 4,
            "https://points.test/integral/bill?&user_id=1001&query_type=add" },
        { "bill pages and days",
            [start](auto& a) {
                // queryType 1 becomes reduce, 2 becomes add, and any other value, such as 9 in the
                // next case, becomes all. Both times are sent as day text, and the end time is
                // seven days of 86400 seconds after the start; the bill query keeps its leading
                // "?&".
                a.billScore({ { "userId", 1001 }, { "queryType", 1 }, { "pageNum", 2 }, { "pageSize", 20 },
                    { "startTime", start }, { "endTime", base::Value(base::Date { 1417455000 + 86400 * 7 }) } });
            },
            4,
            "https://points.test/integral/bill?&user_id=1001&query_type=reduce&page=2&per_page=20"
            "&start_time=2014-12-02&end_time=2014-12-09" },
        { "bill of an unknown type", [](auto& a) { a.billScore({ { "userId", 1001 }, { "queryType", 9 } }); }, 4,
            "https://points.test/integral/bill?&user_id=1001&query_type=all" },
        { "redeem",
            [](auto& a) { a.voucherRedeem({ { "userId", 1001 }, { "id", 7 }, { "num", 1 }, { "mobile", "13800138000" } }); },
            5, "https://points.test/voucher/redeem?user_id=1001&id=7&num=1&mobile=13800138000" },
        { "vouchers", [](auto& a) { a.voucherAll({}); }, 6, "https://points.test/voucher/all" },
        { "exchanges", [](auto& a) { a.scoreExchangeRecord({ { "userId", 1001 } }); }, 7,
            "https://points.test/integral/api/pointmall/PointMallExchangeRecord/?format=json&user_id=1001" },
        { "next exchanges",
            [](auto& a) {
                // A nextUrl path on the points host replaces the built path and query and is
                // joined to the host unchanged.
                a.scoreExchangeRecord({ { "userId", 1001 },
                    { "nextUrl", "/integral/api/pointmall/PointMallExchangeRecord/?format=json&offset=20&user_id=1001" } });
            },
            7, "https://points.test/integral/api/pointmall/PointMallExchangeRecord/?format=json&offset=20&user_id=1001" },
        { "exchange", [](auto& a) { a.scoreExchangeRecordDetail({ { "userId", 1001 }, { "recordId", "42/../7" } }); }, 8,
            "https://points.test/integral/api/pointmall/PointMallExchangeRecord/42%2F..%2F7/?format=json&user_id=1001" },
        { "wins", [](auto& a) { a.AwardExchangeRecord({ { "userId", 1001 } }); }, 10,
            "https://points.test/integral/api/lottery/LotteryWinRecord/?format=json&user_id=1001" },
        { "win", [](auto& a) { a.AwardExchangeRecordDetail({ { "userId", 1001 }, { "recordId", 43 } }); }, 11,
            "https://points.test/integral/api/lottery/LotteryWinRecord/43/?format=json&user_id=1001" },
        { "invitation",
            [](auto& a) {
                // The invitation query renames cityId, trackId, inviterId, inviteeId and deviceId
                // to their lower-case or underscored forms, in the order shown.
                a.inviteAward({ { "format", "json" }, { "platform", "iphone" }, { "product", "mirelle" }, { "cityId", 21 },
                    { "trackId", "appstore" }, { "inviterId", 1001 }, { "inviteeId", 1002 }, { "deviceId", "dev-1" } });
            },
            12,
            "https://points.test/integral/invite_award?format=json&platform=iphone&product=mirelle&cityid=21"
            "&trackid=appstore&inviter_uid=1001&invitee_uid=1002&device_id=dev-1" },
        { "tasks", [](auto& a) { a.scoreTaskToday({ { "userId", 1001 } }); }, 13,
            "https://points.test/integral/today?user_id=1001" },
        { "history", [](auto& a) { a.getScoreHistory({ { "pageNum", 1 }, { "pageSize", 20 }, { "type", 0 }, { "ssoUrl", "" } }); },
            15, "https://points.test/mobile_api/v3/score_histories?page=1&per_page=20&type=0" },
        { "accounts through the sign-on",
            [](auto& a) {
                // With an ssoUrl, the full accounts URL is percent-encoded into return_to, so the
                // type value is encoded twice: "&" becomes %26 in the inner query, then its "%"
                // becomes %25, giving %2526.
                a.getScoreAccount({ { "pageNum", 1 }, { "pageSize", 20 }, { "type", "a&b" }, { "ssoUrl", "https://sso.test:8443/sso/go" } });
            },
            16,
            "https://sso.test:8443/sso/go?return_to=https%3A%2F%2Fpoints.test%2Fmobile_api%2Fv3%2Fscore_accounts%3Fpage%3D1"
            "%26per_page%3D20%26type%3Da%2526b" },
    };
    // The case name is streamed into each assertion because the cases run in one loop.
    for (auto const& c : cases) {
        c.call(*api);
        ASSERT_FALSE(transport().requests().empty()) << c.name;
        EXPECT_EQ(lastUrl(), c.url) << c.name;
        EXPECT_EQ(transport().last().request.method, "GET") << c.name;
        EXPECT_EQ(lastMethod(), c.method) << c.name;
    }
    // A request count equal to the number of cases shows that no operation sent zero or two
    // requests.
    EXPECT_EQ(transport().requests().size(), std::size(cases));
}

TEST_F(ScoreApiTest, HostsOfTheOperations)
{
    // Most paths follow baseUrl; the invitation and the points pages stay on the company host.
    api->setBaseUrl("https://points.test/v2");
    api->scoreTaskToday({ { "userId", 1 } });
    EXPECT_EQ(lastUrl(), "https://points.test/v2/integral/today?user_id=1");
    api->inviteAward({});
    // rfind with a start position of 0 can only match at the front, so a result of 0 checks that
    // the URL starts with this prefix.
    EXPECT_EQ(lastUrl().rfind("https://points.test/integral/invite_award?", 0), 0u);
    api->getScoreHistory({});
    EXPECT_EQ(lastUrl().rfind("https://points.test/mobile_api/v3/score_histories?", 0), 0u);
}

// Award codes with no points key return before any request is built and report nothing to the
// delegate, not even an error; pointKeyOf maps the codes that do have keys.
TEST_F(ScoreApiTest, AwardCodesWithoutAPointsKeySendNothing)
{
    for (int code : { 1, 6, 24, 0 })
        api->addUserScore({ { "pointKey", code }, { "userId", 1 } });
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(KDScoreApi::pointKeyOf(21), "velmo-deal_share");
    EXPECT_EQ(KDScoreApi::pointKeyOf(10), "zumira.share.email");
}

// The userId and recordId go into the URL, and only the other fields go into the JSON body with
// code 9. An enable flag is nested under an enable object; otherwise the receiver fields given are
// nested under receiver_info in the order given, quotes inside values are escaped, and fields not
// given are left out.
TEST_F(ScoreApiTest, ReceiverInfoIsAJsonPut)
{
    struct Case {
        base::Dictionary params;
        char const* body;
    };
    Case const cases[] = {
        { { { "userId", 1001 }, { "recordId", 43 }, { "enable", true } }, R"({"enable":{"enable":true}})" },
        { { { "userId", 1001 }, { "recordId", 43 }, { "mobile", "13900139000" }, { "receiver_postcode", "200030" },
              { "receiver_address", "上海市徐汇区漕溪北路88号 \"2号楼\"" }, { "receiver_name", "王小明" } },
            R"({"receiver_info":{"mobile":"13900139000","receiver_postcode":"200030",)"
            R"("receiver_address":"上海市徐汇区漕溪北路88号 \"2号楼\"","receiver_name":"王小明"}})" },
        { { { "userId", 1001 }, { "recordId", 43 }, { "mobile", "13900139000" } },
            R"({"receiver_info":{"mobile":"13900139000"}})" },
    };
    for (auto const& c : cases) {
        api->awardExchangeRecordAddReceiverInfo(c.params);
        auto const& sent = transport().last();
        EXPECT_EQ(sent.request.method, "PUT");
        EXPECT_EQ(sent.urlText(), "https://points.test/integral/api/lottery/LotteryWinRecord/43/?format=json&user_id=1001");
        ASSERT_TRUE(sent.header("Content-Type"));
        EXPECT_EQ(*sent.header("Content-Type"), "application/json");
        EXPECT_EQ(sent.bodyText(), c.body);
        EXPECT_EQ(lastMethod(), 9);
    }
}

// Each nextUrl or ssoUrl here points off the configured hosts or uses the wrong scheme or port,
// and it is refused before any request reaches the transport. The refusal is reported at once
// through didNetworkError with the operation's code and an error description, and nothing is left
// pending.
TEST_F(ScoreApiTest, CallerUrlsOffTheHostAreRefused)
{
    struct Case {
        base::Dictionary params;
        bool exchange;
        int method;
    };
    Case const cases[] = {
        { { { "nextUrl", "//evil.test/integral/" } }, true, 7 },
        { { { "nextUrl", "@evil.test/integral/" } }, true, 7 },
        { { { "nextUrl", ".evil.test/integral/" } }, false, 10 },
        { { { "nextUrl", "https://evil.test/integral/" } }, false, 10 },
        { { { "nextUrl", "/\\evil.test/" } }, true, 7 },
        { { { "ssoUrl", "https://evil.test/sso" } }, false, 16 },
        { { { "ssoUrl", "https://sso.test/sso" } }, false, 15 }, // not the passport's port
        { { { "ssoUrl", "http://sso.test:8443/sso" } }, false, 16 },
    };
    for (auto const& c : cases) {
        listener->heard.clear();
        // The expected code also selects the operation to call; the ssoUrl without the configured
        // port is tried on getScoreHistory, code 15.
        if (c.method == 7)
            api->scoreExchangeRecord(c.params);
        else if (c.method == 10)
            api->AwardExchangeRecord(c.params);
        else if (c.method == 15)
            api->getScoreHistory(c.params);
        else
            api->getScoreAccount(c.params);
        EXPECT_TRUE(transport().requests().empty()) << c.method;
        ASSERT_EQ(listener->heard, std::vector<std::string> { "didNetworkError" }) << c.method;
        EXPECT_EQ(listener->error.get("serviceMethod").toInt(), c.method);
        EXPECT_TRUE(listener->error.get("error").objectAs<kd::KDErrorDescription>());
    }
    EXPECT_TRUE(api->requestArray().empty());
}

// Only the accounts operation attaches the two certificates and turns on certificate validation,
// both with the default sign-on host and with the configured one given explicitly; history and
// today's tasks attach none.
TEST_F(ScoreApiTest, CertificatesGoOnlyWithTheAccountsToConfiguredHttpsHosts)
{
    api->getScoreAccount({});
    EXPECT_EQ(transport().last().request.certificates.size(), 2u);
    EXPECT_TRUE(transport().last().request.validatesSecureCertificate);
    api->getScoreAccount({ { "ssoUrl", "https://sso.test:8443/sso/go" } });
    EXPECT_EQ(transport().last().request.certificates.size(), 2u);
    api->getScoreHistory({});
    EXPECT_TRUE(transport().last().request.certificates.empty());
    api->scoreTaskToday({});
    EXPECT_TRUE(transport().last().request.certificates.empty());
}

// Each case answers with status 200 and checks how the reply was reshaped. An unparsable body
// gives an empty dictionary, award and invitation replies come wrapped under result with the
// call's params echoed back, lists come under items as record objects, bill totals without rows
// leave a one-key dictionary, and missing expiry fields become empty strings.
TEST_F(ScoreApiTest, RepliesReachTheOperationOfTheirCode)
{
    using Check = std::function<void(base::Value const&)>;
    struct Case {
        char const* name;
        ScoreApiCall call;
        std::string body;
        char const* heard;
        Check check;
    };
    auto const bill = fixtureText("score_rows.json");
    Case const cases[] = {
        { "user", [](auto& a) { a.getScoreOfUser({ { "userId", 1 } }); }, R"({"score": 1280})", "getScoreOfUser",
            [](auto const& v) { EXPECT_EQ(v["score"].toInt(), 1280); } },
        { "unparsable", [](auto& a) { a.scoreTaskToday({ { "userId", 1 } }); }, "<html>", "scoreTaskToday",
            [](auto const& v) { EXPECT_EQ(v, base::Value::emptyDictionary()); } },
        { "award", [](auto& a) { a.addUserScore({ { "pointKey", 21 }, { "userId", 1 } }); },
            R"({"status": 0, "operation_score": 5})", "addUserScore",
            [](auto const& v) {
                EXPECT_EQ(v["result"]["operation_score"].toInt(), 5);
                EXPECT_EQ(v["params"]["pointKey"].toInt(), 21);
            } },
        { "rules", [](auto& a) { a.spendScore({ { "product", "mirelle" } }); },
            R"([{"id": 1, "title": "签到", "score": 5, "key": "zumira-sign_in"}])", "spendScore",
            [](auto const& v) {
                // v has a deduced type in this generic lambda, so the member template call needs
                // the template keyword.
                auto row = v["items"].array()[0].template objectAs<app::KDScoreConsume>();
                ASSERT_TRUE(row);
                EXPECT_EQ(row->todayTaskKey, "zumira-sign_in");
            } },
        { "bill", [](auto& a) { a.billScore({ { "userId", 1 }, { "queryType", 0 } }); }, bill, "billScore",
            [](auto const& v) {
                EXPECT_EQ(v["items"].array().size(), 2u);
                EXPECT_EQ(v["status"].toInt(), 1);
                EXPECT_EQ(v["total_score_histories"].toInt(), 2);
            } },
        { "bill without totals", [](auto& a) { a.billScore({ { "userId", 1 }, { "queryType", 0 } }); }, "{}", "billScore",
            [](auto const& v) { EXPECT_EQ(v.dictionary().size(), 1u); } },
        { "redeem", [](auto& a) { a.voucherRedeem({ { "userId", 1 } }); },
            R"({"status": 1, "data": {"code": "VX-8812"}, "endTime": "2014-12-31", "result": null})", "voucherRedeem",
            [](auto const& v) {
                // The redeem reply's data.code and endTime are lifted to the top level, and its
                // null result key is dropped.
                EXPECT_EQ(v["code"].text(), "VX-8812");
                EXPECT_EQ(v["endTime"].text(), "2014-12-31");
                EXPECT_FALSE(v.dictionary().contains("result"));
            } },
        { "vouchers", [](auto& a) { a.voucherAll({}); }, fixtureText("vouchers.json"), "voucherAll",
            [](auto const& v) {
                ASSERT_EQ(v["items"].array().size(), 2u);
                EXPECT_EQ(v["items"].array()[1].template objectAs<app::KDVoucherVo>()->vid.toInt(), 8);
            } },
        { "exchanges", [](auto& a) { a.scoreExchangeRecord({ { "userId", 1 } }); }, fixtureText("exchange_records.json"),
            "scoreExchangeRecord",
            [](auto const& v) {
                ASSERT_EQ(v["items"].array().size(), 2u);
                EXPECT_EQ(v["items"].array()[0].template objectAs<app::KDScoreExchangeRecordVo>()->recordId, "42");
                EXPECT_EQ(v["meta"]["total_count"].toInt(), 3);
            } },
        { "wins", [](auto& a) { a.AwardExchangeRecord({ { "userId", 1 } }); }, fixtureText("exchange_records.json"),
            "AwardExchangeRecord", [](auto const& v) { EXPECT_EQ(v["items"].array().size(), 2u); } },
        { "exchange", [](auto& a) { a.scoreExchangeRecordDetail({ { "recordId", 43 } }); }, fixtureText("exchange_detail.json"),
            "scoreExchangeRecordDetail",
            [](auto const& v) {
                EXPECT_EQ(v["items"].template objectAs<app::KDScoreExchangeRecordVo>()->receiver_name, "王小明");
            } },
        { "empty exchange", [](auto& a) { a.scoreExchangeRecordDetail({ { "recordId", 43 } }); }, "{}",
            "scoreExchangeRecordDetail", [](auto const& v) { EXPECT_EQ(v, base::Value::emptyDictionary()); } },
        { "receiver", [](auto& a) { a.awardExchangeRecordAddReceiverInfo({ { "recordId", 43 }, { "enable", 1 } }); },
            fixtureText("exchange_detail.json"), "addReceiverInfo",
            [](auto const& v) { EXPECT_TRUE(v["items"].template objectAs<app::KDScoreExchangeRecordVo>()); } },
        { "win", [](auto& a) { a.AwardExchangeRecordDetail({ { "recordId", 43 } }); }, fixtureText("exchange_detail.json"),
            "AwardExchangeRecordDetail",
            [](auto const& v) { EXPECT_TRUE(v["items"].template objectAs<app::KDScoreExchangeRecordVo>()); } },
        { "invitation", [](auto& a) { a.inviteAward({ { "inviterId", 1 } }); }, R"({"status": 1})", "inviteAward",
            [](auto const& v) {
                EXPECT_EQ(v["result"]["status"].toInt(), 1);
                EXPECT_EQ(v["params"]["inviterId"].toInt(), 1);
            } },
        { "history", [](auto& a) { a.getScoreHistory({}); },
            R"({"score": 1280, "has_next": true, "score_histories": [{"id": 5, "description": "签到", "create_time": "2014-12-02 08:00:01"}]})",
            "getScoreHistory",
            [](auto const& v) {
                EXPECT_EQ(v["score"].toInt(), 1280);
                // has_next is renamed to hasNext and kept as a boolean.
                EXPECT_EQ(v["hasNext"], base::Value(true));
                EXPECT_EQ(v["items"].array()[0].template objectAs<app::KDScoreConsume>()->createAt, "2014-12-02 08:00:01");
            } },
        { "accounts", [](auto& a) { a.getScoreAccount({}); }, fixtureText("score_accounts.json"), "getScoreAccount",
            [](auto const& v) {
                EXPECT_EQ(v["score"].toInt(), 1280);
                EXPECT_EQ(v["expiringTime"].text(), "2015-01-31");
                EXPECT_EQ(v["expiringWholeInfo"].text(), "2015-01-31 23:59:59");
                EXPECT_EQ(v["expiringScore"].toInt(), 300);
                EXPECT_EQ(v["items"].array()[0].template objectAs<app::KDScoreConsume>()->expireDate, "2015-01-31");
            } },
        { "accounts without expiry", [](auto& a) { a.getScoreAccount({}); }, R"({"expiring_time": null})",
            "getScoreAccount",
            [](auto const& v) {
                // A null or missing expiry leaves each of these keys as an empty string, not
                // absent, and the items list empty.
                for (auto const* key : { "score", "expiringTime", "expiringWholeInfo", "expiringScore" })
                    EXPECT_EQ(v[key], base::Value("")) << key;
                EXPECT_TRUE(v["items"].array().empty());
            } },
    };
    for (auto const& c : cases) {
        listener->heard.clear();
        c.call(*api);
        answer(200, c.body);
        ASSERT_EQ(listener->heard, std::vector<std::string> { c.heard }) << c.name;
        // The trace comes after the callback check, which already streams the name, so it labels
        // failures inside check.
        SCOPED_TRACE(c.name);
        // argument holds the value passed to the most recent noted callback.
        c.check(listener->argument);
    }
    EXPECT_TRUE(api->requestArray().empty());
}

// A 404 reply with a body that parses still counts as a failure and goes only to didNetworkError
// with code 1.
TEST_F(ScoreApiTest, FailedRepliesReachOnlyTheErrorOperation)
{
    api->getScoreOfUser({ { "userId", 1 } });
    answer(404, R"({"score": 1})");
    EXPECT_EQ(listener->heard, std::vector<std::string> { "didNetworkError" });
    EXPECT_EQ(listener->error.get("serviceMethod").toInt(), 1);

    listener->heard.clear();
    api->voucherAll({});
    // The connection failure reaches the delegate only once the main run loop has run until idle;
    // it carries the voucher list's code 6.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener->heard, std::vector<std::string> { "didNetworkError" });
    EXPECT_EQ(listener->error.get("serviceMethod").toInt(), 6);
    EXPECT_TRUE(api->requestArray().empty());
}

} // namespace
