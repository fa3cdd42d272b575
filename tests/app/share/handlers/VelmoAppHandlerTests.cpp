/*
 * Drives the app's URL handler with reply URLs built by the WeChat, Weibo, QQ and Renren test
 * libraries. It checks what the handler broadcasts through the default notification center, what
 * the QQ authorisation's delegate hears, and what token it keeps. The fixture registers each
 * library per test. Its helpers parse a URL and hand it over with a sending app id, and filter the
 * center's post log down to the handler's four notification names. Replies from the wrong app are
 * refused and logged, other URLs are accepted but left alone, and a last test checks the self
 * scheme handler's query parsing.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "app/share/handlers/VelmoAppHandlerQQ.h"
#include "app/share/handlers/VelmoAppHandlerSelf.h"
#include "app/share/handlers/VelmoAppHandlerSina.h"
#include "app/share/handlers/VelmoAppHandlerWeixin.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Url.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/sdk/Renren.h"
#include "platform/sdk/Wechat.h"
#include "platform/sdk/Weibo.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

#include <functional>

using app::VelmoAppHandler;
using app::VelmoAppHandlerQQ;

namespace {

// Sending app ids the handler is expected to accept for each network; the other QQ and Weibo ids
// used below are accepted too.
constexpr char const* wechatApp = "com.tencent.xin";
constexpr char const* qqApp = "com.tencent.mqq";
constexpr char const* weiboApp = "com.sina.weibo";

// What the QQ channel hears straight from the QQ library as the authorisation's delegate.
struct QqChannel : sdk::QqSessionDelegate {
    std::vector<std::string> events;
    void didLogin() override { events.push_back("login"); }
    void didNotLogin(bool cancelled) override { events.push_back(cancelled ? "cancelled" : "failed"); }
    void didNotNetwork() override { events.push_back("no network"); }
};

// The fixture bundle registers the URL types "WXTEST0001" (weixin), "tencent100000001" (qqId)
// and "wb100000001" (sinaWeibo); the libraries are registered under the same ids.
class VelmoAppHandlerTest : public testing_support::MirelleTest {
protected:
    // The data model singleton is created first, and the QQ authorisation is made with qqChannel
    // as its delegate, so library-level QQ events land in qqChannel.events.
    void SetUp() override
    {
        MirelleTest::SetUp();
        app::VelmoDataModelSingleton::sharedInstance();
        sdk::Wechat::registerApp("WXTEST0001");
        sdk::Weibo::registerApp("100000001");
        qqChannel = std::make_shared<QqChannel>();
        qqAuthorization = sdk::QqAuthorization::create("100000001", qqChannel);
        handler = std::make_shared<VelmoAppHandler>();
    }

    // ASSERT_TRUE inside a void helper only leaves the helper, so a URL that fails to parse lets
    // the test go on, and the failure is reported with the URL.
    void open(std::string const& url, std::string const& sender)
    {
        auto parsed = net::Url::parse(url);
        ASSERT_TRUE(parsed) << url;
        handler->handleOpenURL(parsed, sender);
    }

    // The notifications of the URL handlers, in order.
    static std::vector<base::NotificationCenter::PostRecord> handlerPosts()
    {
        // Copies, in posting order, the post-log entries whose name is one of the handler's
        // notifications, leaving out anything else posted during the test.
        std::vector<base::NotificationCenter::PostRecord> posts;
        for (auto const& post : base::NotificationCenter::defaultCenter().postLog()) {
            if (post.name == app::KDBAppWeixinDidResponseNotification || post.name == app::KDAppQQDidResponseNotification
                || post.name == app::VelmoAppHandlerQQMessageDidResponseNotification
                || post.name == app::KDAppSinaDidResponseNotification)
                posts.push_back(post);
        }
        return posts;
    }

    std::shared_ptr<QqChannel> qqChannel;
    std::shared_ptr<sdk::QqAuthorization> qqAuthorization;
    std::shared_ptr<VelmoAppHandler> handler;
};

TEST_F(VelmoAppHandlerTest, WechatAnswersAreBroadcastWithTheResponse)
{
    struct Case {
        std::string name;
        std::string url;
        std::string sender;
        std::function<void(sdk::WechatResponse const&)> check;
    };
    // The first two cases show the scheme is matched regardless of case, and the third that a pay
    // reply needs no sender; each reply must come back as the matching response subclass.
    std::vector<Case> const cases {
        { "shared, scheme in capitals as registered", sdk::Wechat::sendMessageReplyUrl(sdk::WechatErrorCode::success), wechatApp,
            [](auto const& response) {
                EXPECT_TRUE(dynamic_cast<sdk::WechatSendMessageResponse const*>(&response));
                EXPECT_EQ(response.errCode, sdk::WechatErrorCode::success);
            } },
        { "share cancelled, scheme in lower case", "wxtest0001://platformId=wechat?ret=-2", wechatApp,
            [](auto const& response) {
                EXPECT_TRUE(dynamic_cast<sdk::WechatSendMessageResponse const*>(&response));
                EXPECT_EQ(response.errCode, sdk::WechatErrorCode::userCancel);
            } },
        { "paid, no sender named", sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::success, {}, "order-7"), "",
            [](auto const& response) {
                auto pay = dynamic_cast<sdk::WechatPayResponse const*>(&response);
                ASSERT_TRUE(pay);
                EXPECT_EQ(pay->errCode, sdk::WechatErrorCode::success);
                EXPECT_EQ(pay->returnKey, "order-7");
            } },
        { "payment failed", sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::common, "签名错误"), wechatApp,
            [](auto const& response) {
                EXPECT_TRUE(dynamic_cast<sdk::WechatPayResponse const*>(&response));
                EXPECT_EQ(response.errCode, sdk::WechatErrorCode::common);
                EXPECT_EQ(response.errStr, "签名错误");
            } },
    };
    // Guards that the library really builds the capitalised scheme; otherwise the first two cases
    // would not differ in case.
    ASSERT_TRUE(cases[0].url.starts_with("WXTEST0001://"));
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the post log each pass makes handlerPosts hold only this case's notification.
        base::NotificationCenter::defaultCenter().resetForTesting();
        open(c.url, c.sender);
        auto posts = handlerPosts();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].name, app::KDBAppWeixinDidResponseNotification);
        // The notification is posted with no object; the response travels under the "resp" key of
        // userInfo.
        EXPECT_FALSE(posts[0].object.lock());
        auto response = posts[0].userInfo["resp"].objectAs<sdk::WechatResponse>();
        ASSERT_TRUE(response);
        c.check(*response);
    }
}

TEST_F(VelmoAppHandlerTest, WeiboAnswersAreBroadcastWithTheResponse)
{
    // The authorisation request is sent first, so its user info, the "tag" entry, can be expected
    // back on the authorise response.
    sdk::Weibo::sendRequest({ "https://redirect.test/weibo", "all", base::Dictionary { { "tag", "bind" } } });
    open(sdk::Weibo::authorizeReplyUrl(sdk::WeiboStatusCode::success, "u-1", "weibo-token", 3600), weiboApp);
    // A message reply from a second Weibo app id is accepted too; both answers use the "response"
    // key, not WeChat's "resp".
    open(sdk::Weibo::sendMessageReplyUrl(sdk::WeiboStatusCode::userCancel, base::Dictionary { { "k", "v" } }), "com.sina.weibohd");

    auto posts = handlerPosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].name, app::KDAppSinaDidResponseNotification);
    auto authorize = posts[0].userInfo["response"].objectAs<sdk::WeiboAuthorizeResponse>();
    ASSERT_TRUE(authorize);
    EXPECT_EQ(authorize->accessToken, "weibo-token");
    EXPECT_EQ(authorize->requestUserInfo["tag"].text(), "bind");

    EXPECT_EQ(posts[1].name, app::KDAppSinaDidResponseNotification);
    auto message = posts[1].userInfo["response"].objectAs<sdk::WeiboSendMessageResponse>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->statusCode, sdk::WeiboStatusCode::userCancel);
    EXPECT_EQ(message->userInfo["k"].text(), "v");
}

TEST_F(VelmoAppHandlerTest, QqReturns)
{
    struct Case {
        std::string name;
        std::string url;
        std::vector<std::string> channelEvents; // heard straight from the library
        base::Value notified; // userInfo of KDAppQQDidResponseNotification, nil for none
        bool signedIn = false;
    };
    // The first error part in the query decides: error=0 after other parts still signs in, but
    // error_description before error=0 counts as a failure. Failures and the cancelled return with
    // no query tell the delegate nothing. Only the cancelled one is broadcast, as logintag 1 with
    // cancelled true.
    std::vector<Case> const cases {
        { "signed in", qqAuthorization->loginReplyUrl("qq-token", "open-1", 7200), { "login" }, {}, true },
        { "error=0 after other parts", "tencent100000001://qzapp/mqzone/0?openid=open-1&error=0&access_token=qq-token&expires_in=60",
            { "login" }, {}, true },
        { "failed", "tencent100000001://qzapp/mqzone/0?error=100044&access_token=qq-token", {}, {}, false },
        { "first error part decides", "tencent100000001://qzapp/mqzone/0?error_description=x&error=0&access_token=qq-token",
            {}, {}, false },
        { "turned back, no query", qqAuthorization->cancelledLoginReplyUrl(), {},
            base::Dictionary { { "logintag", 1 }, { "cancelled", true } }, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        base::NotificationCenter::defaultCenter().resetForTesting();
        qqChannel->events.clear();
        // The token is cleared each pass so signedIn checks only what this URL left behind.
        qqAuthorization->setAccessToken({});

        open(c.url, qqApp);

        EXPECT_EQ(qqChannel->events, c.channelEvents);
        EXPECT_EQ(qqAuthorization->accessToken(), c.signedIn ? "qq-token" : "");
        auto posts = handlerPosts();
        // A nil notified value means the handler must post nothing for this URL.
        if (c.notified.isNil()) {
            EXPECT_TRUE(posts.empty());
            continue;
        }
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].name, app::KDAppQQDidResponseNotification);
        EXPECT_EQ(posts[0].userInfo, c.notified);
    }
}

TEST_F(VelmoAppHandlerTest, QqShareAnswerIsBroadcastAsItsUrl)
{
    // A QQ share reply, here from another QQ app id, is broadcast under its own notification with
    // the URL itself in userInfo, and the sign-in delegate hears nothing.
    auto url = sdk::QqApi::shareReplyUrl("0");
    open(url, "com.tencent.mipadqq");

    auto posts = handlerPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, app::VelmoAppHandlerQQMessageDidResponseNotification);
    auto posted = posts[0].userInfo["url"].objectAs<net::Url>();
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->absoluteString(), url);
    EXPECT_TRUE(qqChannel->events.empty());
}

TEST_F(VelmoAppHandlerTest, QqHandlerBroadcastsSignInEvents)
{
    struct Case {
        std::string name;
        std::function<void(VelmoAppHandlerQQ&)> event;
        base::Dictionary userInfo;
    };
    // logintag carries the outcome: 0 is signed in; 1 is not signed in, with cancelled telling
    // whether the user backed out; 2 is no network.
    std::vector<Case> const cases {
        { "signed in", [](auto& qq) { qq.didLogin(); }, { { "logintag", 0 } } },
        { "not signed in", [](auto& qq) { qq.didNotLogin(false); }, { { "logintag", 1 }, { "cancelled", false } } },
        { "cancelled", [](auto& qq) { qq.didNotLogin(true); }, { { "logintag", 1 }, { "cancelled", true } } },
        { "no network", [](auto& qq) { qq.didNotNetwork(); }, { { "logintag", 2 } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        base::NotificationCenter::defaultCenter().resetForTesting();
        // Events go straight to the handler's QQ sub-handler, with no URL involved.
        c.event(*handler->qqHandler());
        auto posts = handlerPosts();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].name, app::KDAppQQDidResponseNotification);
        EXPECT_EQ(posts[0].userInfo, base::Value(c.userInfo));
    }
}

TEST_F(VelmoAppHandlerTest, OtherUrlsAreAcceptedWithoutActing)
{
    // Renren is set up so a Renren login URL is a real candidate; it must still leave Renren
    // signed out.
    sdk::Renren::setUp({ "100000001", "renren-key", "renren-secret", "publish_feed publish_blog", "mac" });
    // Payment, own-scheme, web and Renren URLs, and a QQ reply for an id not registered here: each
    // is accepted, but none may broadcast, sign in or store a token.
    std::vector<std::string> const urls {
        "testalipay://safepay/?ResultStatus=9000",
        "fendratest://deal?id=12",
        "https://page.test/a",
        "rm100000001://login?access_token=renren-token&user_id=7",
        "tencent999://qzapp/mqzone/0?error=0&access_token=t",
    };
    for (auto const& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(handler->acceptsOpenURL(net::Url::parse(url), "com.example.other"));
        open(url, "com.example.other");
    }
    // A null URL is refused by acceptsOpenURL, and handling it posts nothing.
    EXPECT_FALSE(handler->acceptsOpenURL(nullptr, wechatApp));
    handler->handleOpenURL(nullptr, wechatApp);
    EXPECT_TRUE(handlerPosts().empty());
    EXPECT_FALSE(sdk::Renren::isLoggedIn());
    EXPECT_TRUE(qqAuthorization->accessToken().empty());
}

TEST_F(VelmoAppHandlerTest, CallbacksFromAnotherAppAreRefused)
{
    struct Case {
        std::string url;
        std::string sender;
    };
    // Each reply comes from an app other than its own network's, and several carry a key or token
    // that must not be acted on.
    std::vector<Case> const cases {
        { sdk::Wechat::payReplyUrl(sdk::WechatErrorCode::success, {}, "secret-key"), "com.example.fake" },
        { sdk::Wechat::sendMessageReplyUrl(sdk::WechatErrorCode::success), qqApp },
        { qqAuthorization->loginReplyUrl("secret-token", "open-1", 7200), wechatApp },
        { sdk::QqApi::shareReplyUrl("0"), "com.example.fake" },
        { sdk::Weibo::authorizeReplyUrl(sdk::WeiboStatusCode::success, "u-1", "secret-token", 3600), wechatApp },
    };
    LogCapture log;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_FALSE(handler->acceptsOpenURL(net::Url::parse(c.url), c.sender));
        open(c.url, c.sender);
    }
    EXPECT_TRUE(handlerPosts().empty());
    EXPECT_TRUE(qqChannel->events.empty());
    EXPECT_TRUE(qqAuthorization->accessToken().empty());
    // Exactly one log line per refused URL, naming the sending app but never the key or token it
    // carried.
    ASSERT_EQ(log.lines().size(), cases.size());
    EXPECT_TRUE(log.contains("com.example.fake"));
    EXPECT_FALSE(log.contains("secret"));
}

} // namespace

TEST(VelmoAppHandlerSelfParams, QueryPiecesWithAValue)
{
    // Pieces without '=' are dropped, a repeated name keeps its last value, and a piece with two
    // '=' keeps only the text between them: a=1&flag&b=2=3&a=4 gives a=4 and b=2. A null URL gives
    // an empty dictionary.
    auto params = app::VelmoAppHandlerSelf::getSchemeParams(net::Url::parse("mirelle://open?a=1&flag&b=2=3&a=4"));
    EXPECT_EQ(params, (base::Dictionary { { "a", "4" }, { "b", "2" } }));
    EXPECT_TRUE(app::VelmoAppHandlerSelf::getSchemeParams(nullptr).empty());
}
