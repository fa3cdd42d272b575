/*
 * Checks VelmoPaymentService against the fake transport on the AddressTest fixture. Each order
 * call must go to its path with its method and with exactly the given parameters, in the query for
 * GET and in the form body for POST. Replies are answered one at a time, and the completion's
 * result is read as the record or list the call produces. Failures carry the transport status, and
 * a plain-http buy host stops a request before anything is sent.
 */
#include "app/orders/payment/VelmoPaymentService.h"
#include "app/records/orders/VelmoOrderBVO.h"
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/records/orders/VelmoPaymentPayFinishBVO.h"
#include "platform/net/FakeTransport.h"
#include "tests/app/orders/addresses/AddressTest.h"

using namespace app;
using address_testing::Outcome;

namespace {

// The order API on the address tests' HTTPS buy host, answered by the fake transport.
class PaymentServiceTest : public address_testing::AddressTest {
protected:
    void SetUp() override
    {
        AddressTest::SetUp();
        // A fresh service per test, so no pending request carries over.
        service = VelmoPaymentService::create();
    }

    using Call = void (VelmoPaymentService::*)(base::Value const&, VelmoPaymentService::Completion, VelmoPaymentService::Failure);

    std::shared_ptr<VelmoPaymentService> service;
};

TEST_F(PaymentServiceTest, RequestsGoToTheirPathsWithTheirParameters)
{
    struct Case {
        Call call;
        char const* method;
        char const* path;
    };
    Case const cases[] = {
        { &VelmoPaymentService::createOrder, "POST", "/orders/credits/create" },
        { &VelmoPaymentService::pay, "POST", "/orders/credits/pay" },
        { &VelmoPaymentService::getOrderDetail, "GET", "/orders/credits/detail" },
        { &VelmoPaymentService::cancelOrder, "POST", "/orders/credits/cancel" },
        { &VelmoPaymentService::deleteOrder, "POST", "/orders/credits/delete" },
        { &VelmoPaymentService::confirmOrder, "POST", "/orders/credits/confirm" },
        { &VelmoPaymentService::getOrderList, "GET", "/orders/credits/query" },
    };
    // The "&" inside order_id checks encoding. The value must come back whole after the query or
    // body is decoded.
    base::Dictionary const params { { "order_id", "CR1&x=2" }, { "user_id", userId }, { "access_token", token } };
    Fields const sent { { "order_id", "CR1&x=2" }, { "user_id", userId }, { "access_token", token } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        ((*service).*c.call)(params, {}, {});
        auto const& request = transport().last();
        EXPECT_EQ(request.request.method, c.method);
        EXPECT_EQ(lastPath(), std::string(host) + c.path);
        // GET requests are compared through the decoded query and POST requests through the
        // decoded body. Either must hold exactly these three pairs, nothing added or dropped.
        EXPECT_EQ(std::string(c.method) == "GET" ? lastQuery() : decodePairs(request.bodyText()), sent);
        // Each request is answered before the next call, so none stays pending into the next case.
        answer(R"({"ret":0})");
    }
}

TEST_F(PaymentServiceTest, CreateAndPayRepliesBecomeTheirAnswers)
{
    Outcome created;
    service->createOrder({}, created.completion(), created.failure());
    // ret given as the text "0" is accepted, and data becomes the created record's orderNo under
    // "orderFinishBVO".
    answer(R"({"ret":"0","data":"CR20231108001","msg":"成功"})");
    auto const order = created.result["orderFinishBVO"].objectAs<VelmoPaymentCreateOrderFinishBVO>();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->orderNo, "CR20231108001");

    struct Case {
        char const* channel;
        bool alipay;
        bool weixin;
    };
    // The reply carries keys for both SDKs, yet only pay_channel picks the part that is filled.
    // "weixin" yields the WeChat part, while "alipay" or no channel yields the Alipay part.
    Case const cases[] = { { "weixin", false, true }, { "alipay", true, false }, { nullptr, true, false } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.channel ? c.channel : "no channel");
        Outcome paid;
        base::Dictionary params { { "order_id", "CR20231108001" } };
        if (c.channel)
            params.set("pay_channel", c.channel);
        service->pay(params, paid.completion(), paid.failure());
        answer(R"({"successful":true,"payment_info":{"partner":"2088","prepayid":"wx20"}})");
        auto const answerRecord = paid.result["payFinishBVO"].objectAs<VelmoPaymentPayFinishBVO>();
        ASSERT_TRUE(answerRecord);
        EXPECT_EQ(bool(answerRecord->alixPayBVO), c.alipay);
        EXPECT_EQ(bool(answerRecord->weixinBVO), c.weixin);
    }

    // A reply body that is no JSON: refused, with the fixed message.
    Outcome garbled;
    service->pay({}, garbled.completion(), garbled.failure());
    // A body that is not JSON still reaches the completion, with an unsuccessful record and a
    // fixed error message.
    answer("<html>502</html>");
    auto const refused = garbled.result["payFinishBVO"].objectAs<VelmoPaymentPayFinishBVO>();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->successful);
    EXPECT_EQ(refused->errorMessage, "服务器错误");
}

TEST_F(PaymentServiceTest, OrderListAndDetailReplies)
{
    struct Case {
        Call call;
        char const* reply;
        int completions;
        int failures;
        // What the completion saw: the order count for a list, "order" for a detail, "nil".
        char const* result;
    };
    // Lists yield an "items" array and carry pageCount only when it is present and not null. A ret
    // other than zero fails. A detail yields an order only for object data; an empty object, an
    // array or null completes with a nil result. cancelOrder completes even with ret 1 and passes
    // the reply through.
    Case const cases[] = {
        { &VelmoPaymentService::getOrderList, R"({"ret":0,"pageCount":3,"data":[{"orderId":"1"},{"orderId":"2"}]})", 1, 0, "2 of 3" },
        { &VelmoPaymentService::getOrderList, R"({"ret":"0","pageCount":null,"data":null})", 1, 0, "0 of -" },
        { &VelmoPaymentService::getOrderList, R"({"ret":401,"msg":"请重新登录"})", 0, 1, "" },
        { &VelmoPaymentService::getOrderDetail, R"({"ret":0,"data":{"orderId":"CR1"}})", 1, 0, "order" },
        { &VelmoPaymentService::getOrderDetail, R"({"ret":0,"data":{}})", 1, 0, "nil" },
        { &VelmoPaymentService::getOrderDetail, R"({"ret":0,"data":[{"orderId":"CR1"}]})", 1, 0, "nil" },
        { &VelmoPaymentService::getOrderDetail, R"({"ret":0,"data":null})", 1, 0, "nil" },
        { &VelmoPaymentService::cancelOrder, R"({"ret":1,"msg":"已发货"})", 1, 0, "reply" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.reply);
        Outcome outcome;
        ((*service).*c.call)({}, outcome.completion(), outcome.failure());
        answer(c.reply);
        EXPECT_EQ(outcome.completions, c.completions);
        EXPECT_EQ(outcome.failures, c.failures);
        std::string seen;
        // A nil result counts as "nil" only when the completion ran; with no completion it stays
        // empty.
        if (outcome.result.isNil())
            seen = outcome.completions ? "nil" : "";
        else if (outcome.result["items"].isArray())
            seen = std::to_string(outcome.result["items"].count()) + " of "
                + (outcome.result.contains("pageCount") ? outcome.result["pageCount"].toText() : "-");
        else if (outcome.result["items"].objectAs<VelmoOrderBVO>())
            seen = "order";
        else
            seen = outcome.result["msg"] == base::Value("已发货") ? "reply" : "?";
        EXPECT_EQ(seen, c.result);
    }
}

TEST_F(PaymentServiceTest, FailuresCarryTheRequestStacksErrorAndNothingGoesToAPlainHost)
{
    Outcome failed;
    service->pay({}, failed.completion(), failed.failure());
    answer("", 500);
    ASSERT_EQ(failed.failures, 1);
    // A 500 reply fails, with the status as the error code.
    EXPECT_EQ(failed.error->errorCode, 500);

    auto hosts = (tempRoot() / "plain.json").string();
    ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts":{"buyApi":"http://buy.test"}})"));
    ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
    // The test relies on the reset making the next host lookup use the new file.
    kd::HostTable::resetForTesting();
    auto const sent = transport().requests().size();
    Outcome refused;
    service->createOrder(base::Dictionary { { "access_token", token } }, refused.completion(), refused.failure());
    // No request may reach the transport; the failure carries insecureHostCode instead.
    EXPECT_EQ(transport().requests().size(), sent);
    ASSERT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.error->errorCode, VelmoPaymentService::insecureHostCode);
}

} // namespace
