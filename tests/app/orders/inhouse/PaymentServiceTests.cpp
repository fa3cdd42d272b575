/*
 * Exercises the payment service against a fake transport. Each test calls one of the service's
 * three operations and checks the URL, method and form fields it built. It then feeds a reply
 * through answer() and checks which of the two recording callbacks fired, and with what. The
 * fixture keeps only the latest completion value and failure, so tests reset them between calls.
 * Coupon fetches and order calls report an error status differently, and some requests fail before
 * anything is sent.
 */
#include "app/orders/inhouse/KDPaymentService.h"
#include "framework/Network/KDErrorDescription.h"
#include "tests/app/orders/inhouse/InhouseTest.h"

#include <optional>

using app::KDPaymentService;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class InhousePaymentServiceTest : public orders_testing::InhouseTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs before the service is created.
        InhouseTest::SetUp();
        service = KDPaymentService::create();
    }

    // Callbacks that note what they were given.
    KDPaymentService::Completion completion()
    {
        // Each call overwrites the stored value, so after several calls only the latest completion
        // is visible.
        return [this](base::Value const& value) { completed = value; };
    }
    KDPaymentService::Failure failure()
    {
        // Stores the error object the service passes, replacing any earlier one.
        return [this](auto const& error) { failed = error; };
    }

    std::shared_ptr<KDPaymentService> service;
    std::optional<base::Value> completed;
    std::shared_ptr<kd::KDErrorDescription> failed;
};

TEST_F(InhousePaymentServiceTest, RequestsOfTheThreeOperations)
{
    // The coupon fetch is a GET that puts its parameters into the query in the order given; the &
    // inside the token is percent-encoded as %26 so it cannot split the query.
    service->getCouponsOfDeal({ { "deal_id", 123 }, { "user_id", 1001 }, { "access_token", "a&b" } }, completion(), failure());
    EXPECT_EQ(lastUrl(), "https://pay.test/coupons-api/get-valid-coupons.json?deal_id=123&user_id=1001&access_token=a%26b");
    EXPECT_EQ(transport().last().request.method, "GET");

    // Creating an order is a POST: clientInfo is renamed client_info and flattened into ten slots
    // joined by "|_|", numbers become text, and the other keys keep their order.
    service->createOrder({ { "product_id", 77 }, { "clientInfo", base::Dictionary { { "partner", "AppStore" }, { "currVer", "5.6" } } },
                             { "count", 2 } },
        completion(), failure());
    EXPECT_EQ(lastUrl(), "https://pay.test/create.json");
    EXPECT_EQ(transport().last().request.method, "POST");
    // With only partner and currVer given, orderFrom (slot 4) and zeroPay (slot 10) fall back to
    // 0, while cityId (slot 5), dealVoFrom (slot 9) and the slots between them stay empty.
    EXPECT_EQ(transport().last().request.fields,
        (Fields { { "product_id", "77" }, { "client_info", "AppStore|_|2|_|5.6|_|0|_||_||_||_||_||_|0" }, { "count", "2" } }));

    service->createOrder({ { "clientInfo",
                             base::Dictionary { { "partner", "AppStore" }, { "currVer", "5.6" }, { "orderFrom", 2 }, { "cityId", 21 },
                                 { "dealVoFrom", "home" }, { "zeroPay", 1 } } } },
        completion(), failure());
    // Every optional slot is filled here: orderFrom 2 in slot 4, cityId 21 in slot 5, dealVoFrom
    // home in slot 9, zeroPay 1 in slot 10.
    EXPECT_EQ(transport().last().request.fields, (Fields { { "client_info", "AppStore|_|2|_|5.6|_|2|_|21|_||_||_||_|home|_|1" } }));

    service->orderPay({ { "order_no", "88" }, { "pay_method", 1 } }, completion(), failure());
    EXPECT_EQ(lastUrl(), "https://pay.test/pay.json");
    EXPECT_EQ(transport().last().request.fields, (Fields { { "order_no", "88" }, { "pay_method", "1" } }));
    EXPECT_EQ(transport().requests().size(), 4u);
}

TEST_F(InhousePaymentServiceTest, CouponReplies)
{
    struct Case {
        char const* name;
        int status;
        char const* body;
        std::size_t count;
        std::optional<int> selectType;
    };
    // select_type is kept only when it is a number, so the completion then has two keys (items and
    // select_type) and otherwise only items. An empty coupon object still counts as an item, and a
    // reply without coupons completes with none.
    Case const cases[] = {
        { "coupons", 200, R"({"coupons": [{"couponNo": "CP1", "start_time": "2014-05-01 10:00:00", "limit_des": "x"}, {}], "select_type": 2})", 2, 2 },
        { "no type", 200, R"({"coupons": [{}]})", 1, std::nullopt },
        { "null type", 200, R"({"coupons": [], "select_type": null})", 0, std::nullopt },
        { "no coupons", 200, R"({"status": 1})", 0, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting keeps the previous case's value from satisfying ASSERT_TRUE.
        completed.reset();
        service->getCouponsOfDeal({ { "deal_id", 123 } }, completion(), failure());
        answer(c.status, c.body);
        ASSERT_TRUE(completed);
        EXPECT_EQ(completed->count(), c.selectType ? 2u : 1u);
        ASSERT_EQ((*completed)["items"].count(), c.count);
        if (c.selectType) {
            EXPECT_EQ((*completed)["select_type"], base::Value(*c.selectType));
        }
    }
    // An error status completes with nil, never as a failure.
    completed.reset();
    service->getCouponsOfDeal({ { "deal_id", 123 } }, completion(), failure());
    answer(500, "{}");
    ASSERT_TRUE(completed);
    EXPECT_TRUE(completed->isNil());
    EXPECT_FALSE(failed);
}

TEST_F(InhousePaymentServiceTest, OrderRepliesAndFailures)
{
    auto clientInfo = base::Dictionary { { "partner", "AppStore" }, { "currVer", "5.6" } };
    // createOrder hands the parsed body through, nested objects included.
    service->createOrder({ { "clientInfo", clientInfo } }, completion(), failure());
    answer(200, R"({"successful": "1", "order_info": {"order_no": "88"}})");
    ASSERT_TRUE(completed);
    EXPECT_EQ((*completed)["order_info"]["order_no"].text(), "88");

    completed.reset();
    service->orderPay({ { "order_no", "88" } }, completion(), failure());
    // A body that is not JSON still completes, with an empty dictionary rather than nil.
    answer(200, "not json");
    ASSERT_TRUE(completed);
    EXPECT_EQ(*completed, base::Value::emptyDictionary());

    completed.reset();
    service->orderPay({ { "order_no", "88" } }, completion(), failure());
    // Unlike a coupon fetch, pay reports an error status as a failure, and the failure carries the
    // HTTP status as its code.
    answer(500, "{}");
    EXPECT_FALSE(completed);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->errorCode, 500);

    failed.reset();
    service->createOrder({ { "clientInfo", clientInfo } }, completion(), failure());
    // A transport timeout reaches the failure callback only once the main run loop runs, so the
    // checks come after runUntilIdle.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::Timeout));
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(completed);
}

TEST_F(InhousePaymentServiceTest, RequestsThatCantBeSentFailAtOnce)
{
    // A clientInfo holding only partner fails during the call itself, before any reply, and the
    // failure carries a message.
    service->createOrder({ { "clientInfo", base::Dictionary { { "partner", "AppStore" } } } }, completion(), failure());
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->errorMessage);

    failed.reset();
    service->setBaseUrlString("http://pay.test");
    // Against a plain-http base, a call carrying an access token fails at once and the transport
    // records no request.
    service->getCouponsOfDeal({ { "deal_id", 123 }, { "access_token", "at" } }, completion(), failure());
    EXPECT_TRUE(failed);
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_FALSE(completed);

    // Without a token, the same http base is used as given.
    service->getCouponsOfDeal({ { "deal_id", 123 } }, completion(), failure());
    EXPECT_EQ(lastUrl(), "http://pay.test/coupons-api/get-valid-coupons.json?deal_id=123");
}

} // namespace
