/*
 * Checks helpers for callback URLs. queryParameters splits the query into key and value pairs and
 * percent-decodes each part only after splitting, and makeUrl builds such a URL with its values
 * escaped. Each library's isExpectedSender decides which sending app ids it accepts.
 */
#include "platform/net/Url.h"
#include "platform/sdk/CallbackUrl.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/Renren.h"
#include "platform/sdk/Wechat.h"
#include "platform/sdk/Weibo.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace sdk;

class CallbackUrlTest : public testing_support::MirelleTest { };

TEST_F(CallbackUrlTest, QueriesAreReadPartByPartAndDecoded)
{
    auto read = [](char const* text) {
        std::vector<std::string> pairs;
        for (auto const& [key, value] : callback::queryParameters(*net::Url::parse(text)))
            pairs.push_back(key + "=" + value.text());
        return pairs;
    };
    using Pairs = std::vector<std::string>;
    // Decoding after splitting leaves the escaped '&' and '=' inside the value instead of making
    // new pairs.
    EXPECT_EQ(read("wx1://pay/?ret=0&errStr=%E5%A4%B1%E8%B4%A5%20%26%3D"), (Pairs { "ret=0", "errStr=失败 &=" }));
    // A repeated key keeps its first value, an empty part between "&&" is skipped, and a key with
    // no '=' gets an empty value.
    EXPECT_EQ(read("wx1://pay/?error=0&error=-4&&flag"), (Pairs { "error=0", "flag=" }));
    // These escapes come back undecoded, as written.
    EXPECT_EQ(read("wx1://pay/?bad=%FF%FE"), (Pairs { "bad=%FF%FE" }));
    EXPECT_EQ(read("wx1://pay/"), Pairs {});
    // Integers are written in decimal, and '&' and space are escaped in values; "?" joins the
    // given host and path to the query.
    EXPECT_EQ(callback::makeUrl("wx1", "pay/", { { "ret", -2 }, { "errStr", "a&b c" } }), "wx1://pay/?ret=-2&errStr=a%26b%20c");
}

TEST_F(CallbackUrlTest, EachLibraryExpectsItsOwnSenderOrNone)
{
    using Check = bool (*)(std::string_view);
    struct Case {
        Check check;
        std::string source;
        bool expected;
    };
    // The empty source row shows a missing sender is accepted. Other rows check that a different
    // library's sender, or a look-alike id, is refused.
    std::vector<Case> const cases {
        { Wechat::isExpectedSender, "com.tencent.xin", true },
        { Wechat::isExpectedSender, "com.tencent.mqq", false },
        { Wechat::isExpectedSender, "", true },
        { QqApi::isExpectedSender, "com.tencent.mqq", true },
        { QqApi::isExpectedSender, "com.tencent.mipadqq", true },
        { QqApi::isExpectedSender, "com.tencent.xin", false },
        { Weibo::isExpectedSender, "com.sina.weibo", true },
        { Weibo::isExpectedSender, "com.evil.weibo", false },
        { Renren::isExpectedSender, "com.renren.iphone", true },
        { Renren::isExpectedSender, "com.apple.mobilesafari", false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.check(c.source), c.expected) << c.source;
}

} // namespace
