/*
 * Tests QNFendraService against the fake transport of EnvelopeTest. It checks that every operation
 * sends the caller's parameters as an encoded GET query to its own path, how the request token is
 * hashed, how each operation's status rule splits replies between completion and failure, and what
 * errors a lost connection, an HTTP error and a released service produce. Each test starts an
 * operation, settles it with answer(), failConnection() or by releasing the service, and then
 * reads the counters, reply and error kept in an Outcome.
 */
#include "app/core/AppSecrets.h"
#include "app/envelopes/services/QNFendraService.h"
#include "tests/app/envelopes/EnvelopeTest.h"

#include <gtest/gtest.h>

using app::QNFendraService;
using envelope_testing::Outcome;

namespace {

using Operation = void (QNFendraService::*)(base::Value const&, QNFendraService::Completion, QNFendraService::Failure);

class FendraServiceTest : public envelope_testing::EnvelopeTest {
protected:
    void SetUp() override
    {
        EnvelopeTest::SetUp();
        // Each test gets its own service from create().
        service = QNFendraService::create();
    }

    // Calls through a member-function pointer, so one table of cases can drive every operation
    // that shares this signature.
    void call(Operation operation, base::Value const& params, Outcome& outcome)
    {
        ((*service).*operation)(params, outcome.completion(), outcome.failure());
    }

    std::shared_ptr<QNFendraService> service;
};

} // namespace

TEST_F(FendraServiceTest, EachOperationSendsTheCallersQueryToItsPath)
{
    struct Case {
        char const* name;
        Operation operation;
        char const* path;
    };
    // Both SMS operations share /verifycode, and both claims share /addprize, so the path alone
    // does not tell those operations apart.
    Case const cases[] = {
        { "coupons", &QNFendraService::getUserCouponInformation, "/api/v2/mycoupon" },
        { "prize configuration", &QNFendraService::getUserFendraInformation, "/api/v2/prizeconfig" },
        { "send SMS code", &QNFendraService::getPushVerifyCode, "/api/v2/verifycode" },
        { "shake", &QNFendraService::getShakeResult, "/api/v2/shakeprize" },
        { "shake signed out", &QNFendraService::getShakeResultNotLogin, "/api/v2/shakeprizenotlogin" },
        { "check SMS code", &QNFendraService::getCheckVerifyCode, "/api/v2/verifycode" },
        { "claim", &QNFendraService::getAddFendraResult, "/api/v2/addprize" },
        { "balance", &QNFendraService::getMyPriceResult, "/api/v2/myprize" },
        { "share", &QNFendraService::getShareResult, "/api/v2/shareprize" },
        { "delete count", &QNFendraService::getDeleteCount, "/api/v2/testdelcount" },
        { "claim coupon", &QNFendraService::getAddCouponResult, "/api/v2/addprize" },
    };
    // Values that would break the query if they were not encoded one by one.
    base::Dictionary const params { { "mobilenum", "13800138000" }, { "code", "12&admin=1" }, { "msg", "红包 雨" } };
    // SCOPED_TRACE labels each failure with the case name.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        call(c.operation, params, outcome);
        EXPECT_EQ(lastPath(), std::string(host) + c.path);
        // The decoded query must equal the parameters exactly, so the "&" inside a value and the
        // spaces and multibyte text must each be encoded on their own.
        EXPECT_EQ(lastQuery(), (Query { { "mobilenum", "13800138000" }, { "code", "12&admin=1" }, { "msg", "红包 雨" } }));
        auto const& sent = transport().last().request;
        EXPECT_EQ(sent.method, "GET");
        EXPECT_TRUE(sent.allowCompressedResponse);
        EXPECT_TRUE(sent.useCookies);
        EXPECT_TRUE(sent.body.empty());

        // Nil and empty parameters both leave the URL as host plus path, with no query string at
        // all.
        call(c.operation, base::Value(), outcome);
        EXPECT_EQ(transport().last().urlText(), std::string(host) + c.path) << "nil parameters add nothing";
        call(c.operation, base::Dictionary(), outcome);
        EXPECT_EQ(transport().last().urlText(), std::string(host) + c.path) << "empty parameters add nothing";
    }
}

TEST_F(FendraServiceTest, TheTokenHashesThePlatformTheDeviceIdsAndTheSalt)
{
    // The fixture's token must equal the one computed from its own openudid and fdid.
    EXPECT_EQ(QNFendraService::requestToken(openudid, fdid), token);
    // Left-out ids count as empty text.
    EXPECT_EQ(QNFendraService::requestToken("", ""), "ac1cf7bd9cd22789928daf7ac3ba293f");

    // The salt is a setting that the environment can override.
    ::setenv("MIRELLE_SECRET_REQUEST_TOKEN_SALT", "env-salt", 1);
    // The reset comes after setenv, so the next token is computed with the salt from the
    // environment.
    app::AppSecrets::resetForTesting();
    EXPECT_EQ(QNFendraService::requestToken(openudid, ""), "a11a1025957f02b0855310644da888d6");
    ::unsetenv("MIRELLE_SECRET_REQUEST_TOKEN_SALT");
}

// Every case sends nil parameters and settles its request with one answer, so each case judges
// only how the reply is sorted.
TEST_F(FendraServiceTest, EachStatusRuleSplitsRepliesBetweenTheCallbacks)
{
    struct Case {
        char const* name;
        Operation operation;
        int httpStatus;
        char const* body;
        bool succeeds;
        int errorCode; // when it fails
        std::optional<std::string> errorMessage;
    };
    auto const shake = &QNFendraService::getShakeResult;
    auto const shakeOut = &QNFendraService::getShakeResultNotLogin;
    auto const claim = &QNFendraService::getAddFendraResult;
    // Under the object rule, an object, an empty body, non-JSON text or a bare string all succeed,
    // and only an array fails, with code 0. The any rule passes arrays and status 0. Under status
    // 1, 1 as a number or as text succeeds. Any other status fails with that status as the code
    // and msg as the message; a null status or a body with no object fails with code 0. The price
    // rule also needs a price key, and null counts as present. Under not 0, -1, "-2" and 3
    // succeed, 0 or a missing status fails, and a numeric msg 7 becomes the text "7". A non-200
    // answer fails with the HTTP code and no message, whatever the body says.
    Case const cases[] = {
        // object
        { "config object", &QNFendraService::getUserFendraInformation, 200, R"({"remaincount":3})", true, 0, {} },
        { "config empty body", &QNFendraService::getUserFendraInformation, 200, "", true, 0, {} },
        { "config not JSON", &QNFendraService::getUserFendraInformation, 200, "<html>", true, 0, {} },
        { "config array", &QNFendraService::getUserFendraInformation, 200, "[1,2]", false, 0, {} },
        // A bare value at the top is no reply object: it reads as an empty one, as "<html>" does.
        { "share text", &QNFendraService::getShareResult, 200, R"("ok")", true, 0, {} },
        { "coupons object", &QNFendraService::getUserCouponInformation, 200, R"({"prizelist":[]})", true, 0, {} },
        // any
        { "balance array", &QNFendraService::getMyPriceResult, 200, "[]", true, 0, {} },
        { "SMS code array", &QNFendraService::getPushVerifyCode, 200, R"([{"status":0}])", true, 0, {} },
        { "SMS code status 0", &QNFendraService::getPushVerifyCode, 200, R"({"status":0,"msg":"x"})", true, 0, {} },
        // status 1
        { "shake 1 without price", shake, 200, R"({"status":1,"addprice":2})", true, 0, {} },
        { "shake 1 as text", shake, 200, R"({"status":"1"})", true, 0, {} },
        { "shake 2 with msg", shake, 200, R"({"status":2,"msg":"活动已结束"})", false, 2, "活动已结束" },
        { "shake null status", shake, 200, R"({"status":null,"msg":"忙"})", false, 0, "忙" },
        { "shake empty body", shake, 200, "", false, 0, {} },
        { "shake array", shake, 200, "[1]", false, 0, {} },
        // status 1 with price
        { "signed out win", shakeOut, 200, R"({"status":1,"price":5,"apikey":"k"})", true, 0, {} },
        { "signed out zero", shakeOut, 200, R"({"status":1,"price":0})", true, 0, {} },
        { "signed out no price", shakeOut, 200, R"({"status":1,"msg":"m"})", false, 1, "m" },
        { "signed out null price", shakeOut, 200, R"({"status":1,"price":null})", true, 0, {} },
        { "signed out 0", shakeOut, 200, R"({"status":0,"msg":"今天的机会用完了"})", false, 0, "今天的机会用完了" },
        // status 0
        { "check 0", &QNFendraService::getCheckVerifyCode, 200, R"({"status":0})", true, 0, {} },
        { "check 1", &QNFendraService::getCheckVerifyCode, 200, R"({"status":1,"msg":"验证码错误"})", false, 1, "验证码错误" },
        // status not 0
        { "claim 1", claim, 200, R"({"status":1,"totalprice":8})", true, 0, {} },
        { "claim -1", claim, 200, R"({"status":-1})", true, 0, {} },
        { "claim -2", claim, 200, R"({"status":"-2"})", true, 0, {} },
        { "claim 0", claim, 200, R"({"status":0,"msg":"领取失败"})", false, 0, "领取失败" },
        { "claim no status", claim, 200, R"({"msg":7})", false, 0, "7" },
        { "coupon claim 3", &QNFendraService::getAddCouponResult, 200, R"({"status":3})", true, 0, {} },
        // HTTP errors whatever the body says
        { "server error", shake, 500, R"({"status":1})", false, 500, {} },
        { "config server error", &QNFendraService::getUserFendraInformation, 502, "{}", false, 502, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        call(c.operation, base::Value(), outcome);
        answer(c.httpStatus, c.body);
        // Exactly one of the two callbacks runs for each reply.
        EXPECT_EQ(outcome.completions + outcome.failures, 1);
        EXPECT_EQ(outcome.completions, c.succeeds ? 1 : 0);
        if (c.succeeds)
            continue;
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, c.errorCode);
        EXPECT_EQ(outcome.error->errorMessage, c.errorMessage);
        EXPECT_FALSE(outcome.error->isCancelled);
        // A reply the rule refused is the server's answer; an HTTP error is not.
        EXPECT_EQ(QNFendraService::isRefusal(*outcome.error), c.httpStatus == 200);
    }
}

TEST_F(FendraServiceTest, ACompletionGetsTheParsedReply)
{
    Outcome outcome;
    service->getMyPriceResult(base::Value(), outcome.completion(), outcome.failure());
    // Leading and trailing whitespace do not stop parsing, and the string totalprice reads back as
    // the text "12".
    answer(200, " {\"totalprice\":\"12\",\"redlist\":[{\"price\":5}]}\n");
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.reply["totalprice"].text(), "12");
    EXPECT_EQ(outcome.reply["redlist"].at(0)["price"].toInt(), 5);
}

TEST_F(FendraServiceTest, RequestsWithoutAReplyEndOnTheFailureCallback)
{
    Outcome lost;
    service->getShakeResult(base::Value(), lost.completion(), lost.failure());
    failConnection();
    ASSERT_EQ(lost.failures, 1);
    // A lost connection fails with code 0 but still carries a message.
    EXPECT_EQ(lost.error->errorCode, 0);
    EXPECT_TRUE(lost.error->errorMessage);

    Outcome refused;
    service->getUserCouponInformation(base::Value(), refused.completion(), refused.failure());
    answer(403, R"({"error":"forbidden"})");
    ASSERT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.error->errorCode, 403);
    // For an HTTP error, the JSON body is parsed into userInfo while the code is the HTTP status.
    EXPECT_EQ(refused.error->userInfo["error"].text(), "forbidden");
    EXPECT_FALSE(QNFendraService::isRefusal(*lost.error));
    EXPECT_FALSE(QNFendraService::isRefusal(*refused.error));

    // A released service cancels what it has in flight; the caller still hears of it.
    Outcome dropped;
    service->getShareResult(base::Value(), dropped.completion(), dropped.failure());
    service.reset();
    // The main run loop is drained before checking, so whatever the release started has run by
    // then.
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(dropped.failures, 1);
    EXPECT_TRUE(dropped.error->isCancelled);
    EXPECT_FALSE(QNFendraService::isRefusal(*dropped.error));
    EXPECT_EQ(dropped.completions, 0);
}
