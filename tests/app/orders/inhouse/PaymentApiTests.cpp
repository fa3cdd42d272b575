/*
 * Checks the request KDPaymentApi builds for each operation on the fake transport: the URL, the
 * HTTP verb, the method code and, for forms, the exact field list. The table-driven tests call one
 * operation per row and read the transport's last request and the client's last code. Other tests
 * cover how pay_method chooses the code and the value sent, which mobile order addresses are
 * accepted, and how calls that would put a token in a plain http query, or send an order to
 * another host, are refused with didNetworkError and no request.
 */
#include "framework/Network/KDErrorDescription.h"
#include "tests/app/orders/inhouse/PaymentApiTest.h"

using app::KDPaymentApi;

namespace {

using orders_testing::Call;
using orders_testing::Fields;
using orders_testing::PaymentApiTest;

TEST_F(PaymentApiTest, EachQueryOperationAsksItsUrl)
{
    // The expected URL is compared whole, so parameter order and percent-encoding are checked as
    // well.
    struct Case {
        char const* name;
        Call call;
        int method;
        std::string url;
    };
    Case const cases[] = {
        { "pay result", [](auto& a) { a.getPayResult({ { "value", "9000" }, { "order_no", "T&1" } }); }, 10031,
            "https://pay.test/orders/get_client_pay_result_desc?value=9000&order_no=T%261" },
        { "packages", [](auto& a) { a.getPaymentSuits({ { "deal_id", 123 }, { "product_id", 77 }, { "select_type", 2 } }); },
            10032, "https://pay.test/channel-zhigou-api/get-packages.json?deal_id=123&product_id=77&select_type=2" },
        { "packages without a type", [](auto& a) { a.getPaymentSuits({ { "deal_id", 123 }, { "product_id", 77 } }); },
            10032, "https://pay.test/channel-zhigou-api/get-packages.json?deal_id=123" },
        { "valid coupons",
            [](auto& a) {
                // Camel-case keys are renamed to the server's names (userId to user_id, pageNum to
                // page_no), and the colons of the MAC are percent-encoded.
                a.getValidCoupons({ { "userId", 1001 }, { "productId", 77 }, { "mac", "02:00:00:00:00:00" },
                    { "clientSign", "cs" }, { "pageNum", 1 }, { "pageSize", 20 }, { "selectType", 2 } });
            },
            10033,
            "https://pay.test/coupons-api/get-valid-coupons.json?user_id=1001&product_id=77&mac=02%3A00%3A00%3A00%3A00%3A00"
            "&client_sign=cs&page_no=1&page_size=20&select_type=2" },
        { "valid coupons of a price",
            [](auto& a) {
                // When the optional price, mobile, device and hasZhi keys are given, they follow
                // the fixed ones in this order.
                a.getValidCoupons({ { "userId", 1001 }, { "productId", 77 }, { "mac", "m" }, { "clientSign", "cs" },
                    { "pageNum", 1 }, { "pageSize", 20 }, { "selectType", 2 }, { "totalPrice", "98.5" },
                    { "mobile", "13800138000" }, { "device_id", "d1" }, { "hasZhi", 1 } });
            },
            10033,
            "https://pay.test/coupons-api/get-valid-coupons.json?user_id=1001&product_id=77&mac=m&client_sign=cs"
            "&page_no=1&page_size=20&select_type=2&total_price=98.5&mobile=13800138000&device_id=d1&has_zhi=1" },
        { "coupon code",
            [](auto& a) {
                // qcode is escaped as one value: its space, & and = become %20, %26 and %3D, so
                // they cannot split into extra parameters.
                a.getCouponCode({ { "user_id", 1001 }, { "device_id", "d1" }, { "qcode", "Q 8&x=1" }, { "product_id", 77 },
                    { "selectType", 2 }, { "hasZhi", 0 } });
            },
            10021, "https://pay.test/activity/check?user_id=1001&device_id=d1&qcode=Q%208%26x%3D1&product_id=77&select_type=2&has_zhi=0" },
        { "coupon introduction",
            [](auto& a) { a.getCouponIntro({ { "user_id", 1001 }, { "device_id", "d1" }, { "qcode", "Q8" }, { "product_id", 77 } }); },
            10022, "https://pay.test/activity/check?user_id=1001&device_id=d1&qcode=Q8&product_id=77" },
        { "orders of a phone",
            [](auto& a) {
                // The coder key of the call is sent as code.
                a.getHistoryDealOrder({ { "phone_number", "13800138000" }, { "coder", "5521" }, { "page_size", 20 }, { "page_no", 2 } });
            },
            10014, "https://pay.test/dostra/getordersbynum.json?phone_number=13800138000&code=5521&page_size=20&page_no=2" },
        { "delete", [](auto& a) { a.deleteOrder({ { "order_no", "88" }, { "user_id", 1001 }, { "token", "tk/1" } }); }, 10029,
            "https://pay.test/movies/inquire?order_no=88&user_id=1001&token=tk%2F1" },
        { "mark used", [](auto& a) { a.setOrderUsed({ { "orderNo", "88" }, { "userId", 1001 }, { "access_token", "at" } }); },
            10034, "https://pay.test/orders/set_used.json?order_no=88&user_id=1001&access_token=at" },
        { "delete v5.5", [](auto& a) { a.deleteOrderV55({ { "orderNo", "88" }, { "userId", 1001 }, { "access_token", "at" } }); },
            10035, "https://pay.test/orders/delete.json?order_no=88&user_id=1001&access_token=at" },
        { "orders of a user",
            [](auto& a) {
                // Given both token and access_token, only token is sent, and the userId/token pair
                // moves after orderNo and client_mark_used.
                a.getOrders({ { "pageNum", 2 }, { "pageSize", 20 }, { "status", 0 }, { "client_sign", "cs" }, { "userId", 1001 },
                    { "token", "tk" }, { "access_token", "at" }, { "orderNo", "88" }, { "client_mark_used", 1 } });
            },
            10018, "https://pay.test/orders/detail?page=2&pageSize=20&status=0&client_sign=cs&orderNo=88&client_mark_used=1&userId=1001&token=tk" },
        { "orders with an access token",
            [](auto& a) {
                // Without token, userId goes out with access_token instead.
                a.getOrders({ { "pageNum", 2 }, { "pageSize", 20 }, { "status", 1 }, { "client_sign", "cs" }, { "userId", 1001 },
                    { "access_token", "at" } });
            },
            10018, "https://pay.test/orders/detail?page=2&pageSize=20&status=1&client_sign=cs&userId=1001&access_token=at" },
        { "orders signed out",
            [](auto& a) { a.getOrders({ { "pageNum", 2 }, { "pageSize", 20 }, { "status", 1 }, { "client_sign", "cs" } }); },
            10018, "https://pay.test/orders/detail?page=2&pageSize=20&status=1&client_sign=cs&device_id_sign=" + deviceSign() },
        { "version 6 list",
            [](auto& a) { a.getOrdersV6({ { "page", 2 }, { "needClear", 1 }, { "userId", 1001 }, { "access_token", "a&b" } }); },
            10019, "https://pay.test/orders/v6/get_order_list?page=2&userId=1001&access_token=a%26b" },
        { "detail", [](auto& a) { a.getOrderDetail({ { "orderNo", "V6 88" } }); }, 10020,
            "https://pay.test/orders/detail?orderNo=V6%2088" },
    };
    // Each row must add exactly one request. The signed-out orders row expects device_id_sign from
    // deviceSign() instead of user fields, the packages row without select_type sends only
    // deal_id, and the version 6 list drops needClear.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = transport().requests().size();
        c.call(*api);
        ASSERT_EQ(transport().requests().size(), before + 1);
        EXPECT_EQ(lastUrl(), c.url);
        EXPECT_EQ(transport().last().request.method, "GET");
        EXPECT_EQ(lastMethod(), c.method);
    }
}

TEST_F(PaymentApiTest, EachFormOperationPostsItsFields)
{
    // The raw MAC string, which the client puts into both device_id and mac for the signed-out
    // create, the refund and the pay form.
    auto const device = mac();
    // Expected signs are md5 of fields joined by |, and empty fields keep their separators: here
    // user, login token and the coupon and note slots are empty, giving 12 slots as in the
    // signed-in create below.
    auto const createSign = base::md5Hex("|123|2|198.5|||13800138000|||||");
    // paySign joins order_no, pay_method as sent (7, not the given 1232331), login_token and
    // user_id.
    auto const paySign = base::md5Hex("88|7|lt|1001");
    // Fields are compared as an ordered list, so names, values, order and any extra field all
    // count.
    struct Case {
        char const* name;
        Call call;
        int method;
        char const* url;
        Fields fields;
    };
    Case const cases[] = {
        { "create v2",
            [](auto& a) {
                // pay_method 1232331 goes out as 7 with client_pay_type 2. partner, currVer,
                // cityId and dealVoFrom are folded into client_info joined by |_|, whose last slot
                // is 1 here and 0 in the next row, which gives no zeroPay; shopId is also sent on
                // its own.
                a.createOrderV2({ { "user_id", 1001 }, { "access_token", "at" }, { "product_id", 77 }, { "count", 2 },
                    { "total_price", "198.5" }, { "mobile", "13800138000" }, { "device_id", "d1" }, { "mac", "m1" },
                    { "partner", "AppStore" }, { "currVer", "5.6" }, { "cityId", 21 }, { "support_type", 1 }, { "select_type", 2 },
                    { "pay_method", 1232331 }, { "shopId", "5521" }, { "zeroPay", 1 }, { "dealVoFrom", "home" } });
            },
            10017, "https://pay.test/orders/v2/create.json",
            { { "user_id", "1001" }, { "access_token", "at" }, { "product_id", "77" }, { "count", "2" }, { "total_price", "198.5" },
                { "mobile", "13800138000" }, { "device_id", "d1" }, { "mac", "m1" },
                { "client_info", "AppStore|_|2|_|5.6|_|0|_|21|_||_||_||_|home|_|1" }, { "support_type", "1" },
                { "select_type", "2" }, { "pay_method", "7" }, { "shopId", "5521" }, { "client_pay_type", "2" } } },
        { "create v2 on the mobile address",
            [](auto& a) {
                // A relative _karvo_mobile_url is joined to the host with /create added and no
                // .json; only client_info, pay_method and client_pay_type are sent, and method 3
                // gives client_pay_type 1.
                a.createOrderV2({ { "_karvo_mobile_url", "/m/orders/v3" }, { "partner", "AppStore" }, { "currVer", "5.6" },
                    { "pay_method", 3 } });
            },
            10017, "https://pay.test/m/orders/v3/create",
            { { "client_info", "AppStore|_|2|_|5.6|_|0|_||_||_||_||_||_|0" }, { "pay_method", "3" }, { "client_pay_type", "1" } } },
        { "create",
            [](auto& a) {
                // The signed-out create fills device_id, mac and device_id_sign itself, sends
                // coupon_code and additional_info empty, and ends client_info after the orderFrom
                // slot (0 when not given) with a trailing |_|.
                a.createOrder({ { "deal_id", 123 }, { "count", 2 }, { "total_price", "198.5" }, { "address_phone_num", "13800138000" },
                    { "partner", "AppStore" }, { "currVer", "5.6" }, { "product_package_id", 9 } });
            },
            10017, "https://pay.test/orders/create",
            { { "deal_id", "123" }, { "count", "2" }, { "total_price", "198.5" }, { "device_id", device }, { "mac", device },
                { "device_id_sign", deviceSign() }, { "product_package_id", "9" }, { "address_phone_num", "13800138000" },
                { "coupon_code", "" }, { "sign", createSign }, { "additional_info", "" },
                { "client_info", "AppStore|_|2|_|5.6|_|0|_|" } } },
        { "create for a user with a device",
            [](auto& a) {
                // madAddress is sent as device_id while mac stays the device's own; with a user
                // there is no device_id_sign, and orderFrom 3 and cityId 21 fill client_info.
                a.createOrder({ { "deal_id", 123 }, { "count", 2 }, { "total_price", "198.5" }, { "address_phone_num", "138" },
                    { "user_id", 1001 }, { "login_token", "lt" }, { "coupon_code", "CP1" }, { "additional_info", "尽快" },
                    { "madAddress", "AA:BB" }, { "partner", "AppStore" }, { "currVer", "5.6" }, { "orderFrom", 3 }, { "cityId", 21 } });
            },
            10017, "https://pay.test/orders/create",
            { { "deal_id", "123" }, { "count", "2" }, { "total_price", "198.5" }, { "user_id", "1001" }, { "login_token", "lt" },
                { "device_id", "AA:BB" }, { "mac", device }, { "address_phone_num", "138" }, { "coupon_code", "CP1" },
                { "sign", base::md5Hex("1001|123|2|198.5|lt||138||||CP1|尽快") }, { "additional_info", "尽快" },
                { "client_info", "AppStore|_|2|_|5.6|_|3|_|21" } } },
        { "refund",
            [](auto& a) {
                // Refund puts the device's device_id and mac after the token and before the order
                // fields.
                a.refundOrder({ { "user_id", 1001 }, { "access_token", "at" }, { "order_no", "88" }, { "reason", "计划有变" },
                    { "bank_name", "招商银行" } });
            },
            10030, "https://pay.test/refund_request/receive.json",
            { { "user_id", "1001" }, { "access_token", "at" }, { "device_id", device }, { "mac", device }, { "order_no", "88" },
                { "reason", "计划有变" }, { "bank_name", "招商银行" } } },
        { "pay v2 by the server",
            [](auto& a) { a.getPaymentParamsV2({ { "order_no", "88" }, { "pay_method", 10 }, { "user_id", 1001 }, { "access_token", "at" } }); },
            10028, "https://pay.test/orders/v2/pay.json",
            { { "additional_info", kd::en0IpAddress() }, { "order_no", "88" }, { "pay_method", "10" }, { "user_id", "1001" },
                { "access_token", "at" }, { "client_pay_type", "1" } } },
        { "pay v2 on the web",
            [](auto& a) {
                // An absolute _karvo_mobile_url gets /pay added; method 5 is expected under code
                // 10025 and sent as pay_method 1 with client_pay_type 2, and there is no
                // additional_info, unlike the server row above, which puts kd::en0IpAddress()
                // first.
                a.getPaymentParamsV2({ { "_karvo_mobile_url", "https://pay.test/m/orders" }, { "order_no", "88" }, { "pay_method", 5 },
                    { "user_id", 1001 }, { "access_token", "at" } });
            },
            10025, "https://pay.test/m/orders/pay",
            { { "order_no", "88" }, { "pay_method", "1" }, { "user_id", "1001" }, { "access_token", "at" }, { "client_pay_type", "2" } } },
        { "pay",
            [](auto& a) {
                // sign is placed after source, then the user fields, then device_id and mac, with
                // client_pay_type last.
                a.getPaymentParams({ { "order_no", "88" }, { "pay_method", 1232331 }, { "login_token", "lt" }, { "source", "app" },
                    { "user_id", 1001 }, { "access_token", "at" } });
            },
            10027, "https://pay.test/orders/pay",
            { { "order_no", "88" }, { "pay_method", "7" }, { "login_token", "lt" }, { "source", "app" }, { "sign", paySign },
                { "user_id", "1001" }, { "access_token", "at" }, { "device_id", device }, { "mac", device }, { "client_pay_type", "2" } } },
        { "pay result upload", [](auto& a) { a.uploadPayResult({ { "order_no", "88" }, { "result", "9000" } }); }, 10036,
            "https://pay.test/orders/receive_pay_info.json", { { "order_no", "88" }, { "result", "9000" } } },
        { "pay methods of a deal", [](auto& a) { a.getPayMethodByDealId({ { "deal_id", 123 }, { "access_token", "at" } }); }, 10037,
            "https://pay.test/orders/v6/get_paymethod_by_dealid?deal_id=123&access_token=at", {} },
        { "web gateway", [](auto& a) { a.getWapPaymentParams({ { "format", "xml" }, { "v", "2.0" } }); }, 10026,
            "https://wap.alipay.test/service/rest.htm", { { "format", "xml" }, { "v", "2.0" } } },
    };
    // Every row must be a POST, even the pay methods row, which carries its parameters in the URL
    // with an empty form; the web gateway row goes to its own host, not the base URL.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = transport().requests().size();
        c.call(*api);
        ASSERT_EQ(transport().requests().size(), before + 1);
        EXPECT_EQ(lastUrl(), c.url);
        EXPECT_EQ(transport().last().request.method, "POST");
        EXPECT_EQ(lastMethod(), c.method);
        EXPECT_EQ(lastFields(), c.fields);
    }
}

TEST_F(PaymentApiTest, PayMethodsChooseTheCodeAndWhatIsSent)
{
    // given is the pay_method passed in, method the expected code (0 when none), sent the
    // pay_method value in the form, and clientPayType the last field.
    struct Case {
        int given;
        int method;
        char const* sent;
        char const* clientPayType;
    };
    Case const cases[] = {
        { 1, 10023, "1", "1" },
        { 3, 10024, "3", "1" },
        { 5, 10025, "1", "2" },
        { 7, 10027, "7", "1" },
        { 1232331, 10027, "7", "2" },
        { 10, 0, "10", "1" },
        { 6, 0, "6", "1" },
    };
    // Requests pile up unanswered across the rows; lastMethod reads the newest, and fields[1] is
    // pay_method because order_no is sent first.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.given);
        api->getPaymentParams({ { "order_no", "88" }, { "pay_method", c.given }, { "source", "app" } });
        EXPECT_EQ(lastMethod(), c.method);
        Fields const& fields = lastFields();
        ASSERT_GE(fields.size(), 2u);
        EXPECT_EQ(fields[1], (std::pair<std::string, std::string> { "pay_method", c.sent }));
        EXPECT_EQ(fields.back(), (std::pair<std::string, std::string> { "client_pay_type", c.clientPayType }));
    }
    // A reply to a request without a code reaches no operation.
    answer(200, fixtureText("inhouse_pay_alipay.json"));
    // The request answered here is the first row's, made under code 10023.
    EXPECT_EQ(listener->heard, std::vector<std::string> { "getPaymentParams" }) << "only the first of the requests was answered";
    listener->heard.clear();
    // Drains the six remaining requests with a success body; the rows whose code is 0 must fire
    // nothing.
    while (!transport().pending().empty())
        answer(200, R"({"successful": "1"})");
    for (auto const& heard : listener->heard)
        EXPECT_EQ(heard, "getPaymentParams");
    EXPECT_EQ(listener->heard.size(), 4u) << "codes 10024, 10025 (web steps), 10027 twice; none for 10 and 6";
}

// The order's mobile address is taken on the company host's own origin, or over https on any
// server the host table names; anywhere else the order, with the user's token, is not sent.
TEST_F(PaymentApiTest, TheMobileOrderAddressIsTheCompanyOriginOrAConfiguredHttpsServer)
{
    // With a plain http base, relative and same-origin addresses stay http, while any other host
    // must be https.
    api->setBaseUrl("http://pay.test");
    struct Case {
        char const* given;
        char const* sentTo; // nullptr: refused
    };
    Case const cases[] = {
        { "/m/orders", "http://pay.test/m/orders/create" },
        { "http://pay.test/m/orders", "http://pay.test/m/orders/create" },
        { "https://wap.tenpay.test/m/orders", "https://wap.tenpay.test/m/orders/create" },
        { "https://WAP.Tenpay.test:8443/m", "https://WAP.Tenpay.test:8443/m/create" },
        { "http://wap.tenpay.test/m/orders", nullptr },
        { "https://evil.test/m/orders", nullptr },
        { "https://wap.tenpay.test.evil.test/m", nullptr },
        { "https://wap.tenpay.test@evil.test/m", nullptr },
        { "https://pay.test:8443/m", "https://pay.test:8443/m/create" },
    };
    // Host matching ignores letter case and keeps the given spelling, so WAP.Tenpay.test:8443 is
    // accepted; a host that only starts with the allowed name, or puts it before @, is refused;
    // pay.test over https on 8443 is accepted here.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.given);
        listener->heard.clear();
        auto const before = transport().requests().size();
        api->createOrderV2({ { "_karvo_mobile_url", c.given }, { "user_id", 1001 }, { "access_token", "at" } });
        // A refused address sends nothing and reports didNetworkError during the call itself,
        // before any answer.
        if (!c.sentTo) {
            EXPECT_EQ(transport().requests().size(), before);
            EXPECT_EQ(listener->heard, std::vector<std::string> { "didNetworkError" });
            continue;
        }
        ASSERT_EQ(transport().requests().size(), before + 1);
        EXPECT_EQ(lastUrl(), c.sentTo);
    }
}

TEST_F(PaymentApiTest, TokensNeverGoInAPlainHttpQueryNorOrdersOffTheHost)
{
    // Plain http base, so each row below must be stopped before a request is made.
    api->setBaseUrl("http://pay.test");
    struct Case {
        char const* name;
        Call call;
        int method;
    };
    Case const cases[] = {
        { "orders of a user", [](auto& a) { a.getOrders({ { "pageNum", 2 }, { "userId", 1001 }, { "token", "tk" } }); }, 10018 },
        { "delete", [](auto& a) { a.deleteOrder({ { "order_no", "88" }, { "token", "tk" } }); }, 10029 },
        { "mark used", [](auto& a) { a.setOrderUsed({ { "orderNo", "88" }, { "access_token", "at" } }); }, 10034 },
        { "delete v5.5", [](auto& a) { a.deleteOrderV55({ { "orderNo", "88" }, { "access_token", "at" } }); }, 10035 },
        { "version 6 list", [](auto& a) { EXPECT_TRUE(a.getOrdersV6({ { "page", 1 }, { "login_token", "lt" } }).isNil()); }, 10019 },
        { "detail", [](auto& a) { EXPECT_TRUE(a.getOrderDetail({ { "access_token", "at" } }).isNil()); }, 10020 },
        { "pay methods", [](auto& a) { a.getPayMethodByDealId({ { "token", "tk" } }); }, 10037 },
        { "order elsewhere", [](auto& a) { a.createOrderV2({ { "_karvo_mobile_url", "http://evil.test/orders" } }); }, 10017 },
        { "order on another port", [](auto& a) { a.createOrderV2({ { "_karvo_mobile_url", "http://pay.test:8080/orders" } }); }, 10017 },
        { "pay elsewhere", [](auto& a) { a.getPaymentParamsV2({ { "_karvo_mobile_url", "//evil.test/o" }, { "pay_method", 1 } }); }, 10023 },
    };
    // Each row must fail inside the call with the row's code and a KDErrorDescription; the version
    // 6 list and detail calls also return nil, and getPaymentParamsV2 with method 1 reports 10023.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        listener->heard.clear();
        c.call(*api);
        // The count covers the whole test, so no earlier row may have sent anything either.
        EXPECT_TRUE(transport().requests().empty());
        ASSERT_EQ(listener->heard, std::vector<std::string> { "didNetworkError" });
        EXPECT_EQ(listener->error.get("serviceMethod").toInt(), c.method);
        EXPECT_TRUE(listener->error.get("error").objectAs<kd::KDErrorDescription>());
    }
    // Refused calls leave nothing in requestArray.
    EXPECT_TRUE(api->requestArray().empty());

    // Without a token in the query the plain host is used; forms carry theirs in the body.
    api->getOrders({ { "pageNum", 2 } });
    // This form carries access_token in its body, so it is allowed over http.
    api->getPaymentParams({ { "order_no", "88" }, { "pay_method", 1 }, { "access_token", "at" }, { "user_id", 1 } });
    // Exactly two requests in total, so none of the refused rows above was sent later.
    EXPECT_EQ(transport().requests().size(), 2u);
}

} // namespace
