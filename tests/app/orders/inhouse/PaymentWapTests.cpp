/*
 * Checks the web flow of the Alipay payment API. The server's payment parameters trigger a signed
 * trade-create request to the gateway, and only the gateway's answer becomes the listener's
 * result, which carries a Url for the pay page. Each signature is the MD5 hex of the fields sorted
 * by name and joined as name=value with &, followed by the signing key. convertDataToUrl, the step
 * that reads the gateway's answer, is also called directly to check the answers that yield no
 * page.
 */
#include "app/records/orders/KDPaymentParamResultVo.h"
#include "platform/base/FileManager.h"
#include "platform/net/Url.h"
#include "tests/app/orders/inhouse/PaymentApiTest.h"

#include <regex>

namespace {

using app::KDPaymentApi;
using orders_testing::Fields;
using orders_testing::PaymentApiTest;

// Returns the first field with that name. A missing field fails the test but returns an empty
// string, so the checks that follow still run.
std::string field(Fields const& fields, std::string const& key)
{
    for (auto const& [name, value] : fields) {
        if (name == key)
            return value;
    }
    ADD_FAILURE() << "no field " << key;
    return {};
}

// A form-encoded gateway answer, used below both through the transport and by calling
// convertDataToUrl directly.
constexpr char const* gatewayAnswer = "partner=2088101122136241&req_id=20140601120000"
                                      "&res_data=%3C%3Fxml+version%3D%221.0%22+encoding%3D%22utf-8%22%3F%3E%3Cdirect_trade_create_res%3E"
                                      "%3Crequest_token%3E20140601a1b2%3Cc3%3C%2Frequest_token%3E%3C%2Fdirect_trade_create_res%3E"
                                      "&sec_id=MD5&service=alipay.wap.trade.create.direct&v=2.0&sign=5f0c";

TEST_F(PaymentApiTest, AlipayOnTheWebPostsTheOrderAndOpensTheGatewayPage)
{
    // The server's reply only starts the gateway request, so the listener has heard nothing yet.
    api->getPaymentParams({ { "order_no", "88" }, { "pay_method", 5 }, { "source", "app" }, { "user_id", 1001 } });
    answer(200, fixtureText("inhouse_pay_alipay.json"));
    EXPECT_TRUE(listener->heard.empty()) << "the gateway answers first";
    EXPECT_EQ(KDPaymentApi::wapSigningKey(), "k9Wq2xVb7Tz4");
    EXPECT_EQ(KDPaymentApi::wapCallBackUrl(), "http://m.mirelle.test/pay/back");

    // The order, its XML escaped, signed with the payment's key.
    EXPECT_EQ(lastUrl(), "https://wap.alipay.test/service/rest.htm");
    // lastFields keeps the order in which the API posted the fields, so the comparison below also
    // checks that they go out sorted by name with sign last.
    auto const& fields = lastFields();
    auto const document = fixtureText("inhouse_wap_trade.xml");
    EXPECT_EQ(field(fields, "req_data"), document);
    auto const requestId = field(fields, "req_id");
    // req_id is generated per request, so only its form (fourteen digits) is checked before it is
    // reused in the expected signature.
    EXPECT_TRUE(std::regex_match(requestId, std::regex("[0-9]{14}"))) << requestId;
    EXPECT_EQ(fields,
        (Fields { { "format", "xml" }, { "partner", "2088101122136241" }, { "req_data", document }, { "req_id", requestId },
            { "sec_id", "MD5" }, { "service", "alipay.wap.trade.create.direct" }, { "v", "2.0" },
            { "sign",
                base::md5Hex("format=xml&partner=2088101122136241&req_data=" + document + "&req_id=" + requestId
                    + "&sec_id=MD5&service=alipay.wap.trade.create.direct&v=2.0k9Wq2xVb7Tz4") } }));

    // The gateway's answer finishes the call: the listener hears once, and the result holds the
    // pay page.
    answer(200, gatewayAnswer);
    ASSERT_EQ(listener->heard, std::vector<std::string> { "getPaymentParams" });
    auto const& result = listener->argument;
    EXPECT_EQ(result["successful"].text(), "1");
    EXPECT_EQ(result["methodFlag"], base::Value(10025));
    EXPECT_EQ(result["callBackUrl"].text(), "http://m.mirelle.test/pay/back");
    EXPECT_EQ(result["location"].text(), "");
    auto page = result["item"].objectAs<net::Url>();
    ASSERT_TRUE(page);
    // The token is XML-escaped when it is put into the auth request, so the signed document holds
    // &lt; where the token has <.
    auto const auth = std::string("<auth_and_execute_req><request_token>20140601a1b2&lt;c3</request_token></auth_and_execute_req>");
    auto const sign = base::md5Hex("format=xml&partner=2088101122136241&req_data=" + auth
        + "&sec_id=MD5&service=alipay.wap.auth.authAndExecute&v=2.0k9Wq2xVb7Tz4");
    // The page's query follows a fixed order that differs from the signing order; the signature
    // covers the sorted fields and has no req_id.
    EXPECT_EQ(page->absoluteString(),
        "https://wap.alipay.test/service/rest.htm?req_data=%3Cauth_and_execute_req%3E%3Crequest_token%3E20140601a1b2%26lt%3Bc3"
        "%3C%2Frequest_token%3E%3C%2Fauth_and_execute_req%3E&service=alipay.wap.auth.authAndExecute&sec_id=MD5"
        "&partner=2088101122136241&sign="
            + sign + "&format=xml&v=2.0");
}

TEST_F(PaymentApiTest, GatewayAnswersWithoutAPayPage)
{
    struct Case {
        char const* name;
        std::string answer;
        char const* message;
    };
    Case const cases[] = {
        { "an error", "partner=2088101122136241&res_error=%3C%3Fxml%3E%3Cerr%3E%3Cdetail%3E%E5%8F%82%E6%95%B0%20%E9%94%99%E8%AF%AF%3C%2Fdetail%3E%3C%2Ferr%3E",
            "参数 错误" },
        { "no token", "partner=2088101122136241&res_data=%3Cdirect_trade_create_res%3E%3C%2Fdirect_trade_create_res%3E",
            "支付网关未返回交易凭证" },
        { "short parts only", "partner=1&res_data=", "支付网关未返回交易凭证" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // None of these answers yields a usable request token. Each result is marked -1 with the
        // same method flag, and item carries a message instead of a Url. A res_error detail is
        // passed on as given; otherwise a fixed message is used.
        auto result = KDPaymentApi::convertDataToUrl({ { "req_data", c.answer } });
        EXPECT_EQ(result.get("successful").text(), "-1");
        EXPECT_EQ(result.get("methodFlag"), base::Value(10025));
        EXPECT_EQ(result.get("item")["error_msg"].text(), c.message);
    }

    // The request token never goes to a plain-http page.
    auto hosts = (tempRoot() / "hosts.json").string();
    // After a host table pointing the gateway at http is written and the cached table is reset,
    // even a good answer yields no page.
    ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts":{"alipayWapGateway":"http://wap.alipay.test"}})"));
    kd::HostTable::resetForTesting();
    auto result = KDPaymentApi::convertDataToUrl({ { "req_data", gatewayAnswer } });
    EXPECT_EQ(result.get("successful").text(), "-1");
    EXPECT_FALSE(result.get("item").objectAs<net::Url>());
}

} // namespace
