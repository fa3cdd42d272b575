/*
 * Tests the Weibo wrapper. Reply URLs become authorize or send-message responses that carry back
 * the user info of the request they answer, sign-in requests need registration and are answered
 * through the main run loop, and HTTP requests go through the fake transport and report to their
 * delegate by tag. Before each test the fixture registers an app id and sets the API base URL that
 * logOut builds on.
 */
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/sdk/Weibo.h"
#include "platform/sdk/WeiboHttpRequest.h"
#include "platform/ui/Application.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace sdk;

class WeiboRecorder : public WeiboDelegate
    , public WeiboHttpRequestDelegate {
public:
    // HTTP callbacks are logged under the request's tag, so the three requests can be told apart
    // in one log.
    void didReceiveWeiboResponse(std::shared_ptr<WeiboResponse> const& response) override { responses.push_back(response); }
    void requestDidReceiveResponse(std::shared_ptr<WeiboHttpRequest> const& request, int status) override
    {
        log.push_back(request->tag() + " status " + std::to_string(status));
    }
    void requestDidFinishLoadingWithResult(std::shared_ptr<WeiboHttpRequest> const& request, std::string const& result) override
    {
        log.push_back(request->tag() + " finished " + result);
    }
    void requestDidFailWithError(std::shared_ptr<WeiboHttpRequest> const& request, net::Error const& error) override
    {
        log.push_back(request->tag() + " failed " + std::to_string(error.code));
    }
    std::vector<std::shared_ptr<WeiboResponse>> responses;
    std::vector<std::string> log;
};

class WeiboTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        Weibo::registerApp("2045436852");
        Weibo::setApiBaseUrl("https://weibo-api.test");
    }
    std::shared_ptr<WeiboRecorder> recorder = std::make_shared<WeiboRecorder>();
};

TEST_F(WeiboTest, ReturnUrlsBecomeSendMessageOrAuthorizeResponses)
{
    // A fixed clock turns an expiry given in seconds from now into a fixed date: 1'400'000'000 +
    // 157'679'999 = 1'557'679'999.
    clock().setNow(1'400'000'000);
    ASSERT_TRUE(Weibo::sendRequest({ "https://api.example.com/oauth2/default.html", "all", base::Dictionary { { "from", "share" } } }));
    // Replies that name this request id carry its user info back as {from}, while one naming an
    // unknown id carries none.
    auto requestId = Weibo::sentRequests().at(0).requestId;

    struct Case {
        std::string url;
        std::string expected;
    };
    // A zero lifetime gives no expiry date and an uppercase scheme is accepted; a missing type,
    // another app id or another host is not handled.
    std::vector<Case> const cases {
        { Weibo::authorizeReplyUrl(0, "1404376560", "2.00abc", 157679999), "authorize 0 uid=1404376560 token=2.00abc expires=1557679999 request={from}" },
        { Weibo::authorizeReplyUrl(-1, "", "", 0), "authorize -1 uid= token= expires=none request={from}" },
        { Weibo::authorizeReplyUrl(-3, "", "", 0, "99"), "authorize -3 uid= token= expires=none request=nil" },
        { Weibo::sendMessageReplyUrl(0, base::Dictionary { { "note", "ok" } }, requestId), "sendMessage 0 userInfo=ok request={from}" },
        { Weibo::sendMessageReplyUrl(-2, {}, "7"), "sendMessage -2 userInfo= request=nil" },
        { "WB2045436852://response?type=sendMessage&statusCode=-1", "sendMessage -1 userInfo= request=nil" },
        { "wb2045436852://response?statusCode=0", "not handled" },
        { "wb1111111111://response?type=sendMessage&statusCode=0", "not handled" },
        { "wb2045436852://other?type=sendMessage&statusCode=0", "not handled" },
    };
    // Reduces a response to its kind, status and fields, plus the first key of the request user
    // info or nil.
    auto describe = [](WeiboResponse const& response) {
        std::string text;
        if (auto const* authorize = dynamic_cast<WeiboAuthorizeResponse const*>(&response)) {
            auto expires = authorize->expirationDate ? std::to_string(static_cast<long long>(authorize->expirationDate->seconds)) : "none";
            text = "authorize " + std::to_string(response.statusCode) + " uid=" + authorize->userId
                + " token=" + authorize->accessToken + " expires=" + expires;
        } else {
            text = "sendMessage " + std::to_string(response.statusCode) + " userInfo=" + response.userInfo.get("note").text();
        }
        auto request = response.requestUserInfo.isNil() ? std::string("nil") : "{" + response.requestUserInfo.dictionary().keys().at(0) + "}";
        return text + " request=" + request;
    };
    for (auto const& c : cases) {
        recorder->responses.clear();
        bool handled = Weibo::handleOpenUrl(net::Url::parse(c.url), recorder);
        EXPECT_EQ(handled ? describe(*recorder->responses.at(0)) : "not handled", c.expected) << c.url;
    }
}

TEST_F(WeiboTest, SignInRequestsNeedRegistrationAndAreAnsweredThroughTheMainLoop)
{
    auto& app = ui::Application::shared();
    // The scripted reply is delivered on the loop as an incoming URL from an expected sender.
    Weibo::scriptReply(Weibo::authorizeReplyUrl(0, "1", "tok", 60, "1"));
    ASSERT_TRUE(Weibo::sendRequest({ "https://example.com/cb", "all", {} }));
    EXPECT_TRUE(app.incomingUrls().empty());
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(app.incomingUrls().size(), 1u);
    EXPECT_TRUE(Weibo::isExpectedSender(app.incomingUrls()[0].sourceApplication));

    // After the reset the app is no longer registered, so sendRequest fails and records nothing.
    Weibo::resetForTesting();
    EXPECT_FALSE(Weibo::sendRequest({ "https://example.com/cb", "all", {} }));
    EXPECT_TRUE(Weibo::sentRequests().empty());
}

TEST_F(WeiboTest, TaggedRequestsGoThroughTheNetworkAndReportByStatus)
{
    // Each request is sent as soon as it is created; GET parameters are percent-encoded into the
    // query, with & becoming %26, while POST sends them as form fields.
    auto lookup = WeiboHttpRequest::create("https://weibo-api.test/2/users/show.json", "GET",
        { { "access_token", "2.00a&b" }, { "uid", "1404376560" } }, recorder, "GetWeiboUserInfo");
    auto revoke = Weibo::logOut("2.00abc", recorder, "UserLogOut");
    auto post = WeiboHttpRequest::create("https://weibo-api.test/2/statuses/update.json", "POST",
        { { "status", "你好" } }, recorder, "Post");
    ASSERT_TRUE(lookup && revoke && post);

    auto const& sent = transport().requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].urlText(), "https://weibo-api.test/2/users/show.json?access_token=2.00a%26b&uid=1404376560");
    EXPECT_EQ(sent[0].request.method, "GET");
    EXPECT_EQ(sent[1].urlText(), "https://weibo-api.test/oauth2/revokeoauth2?access_token=2.00abc");
    EXPECT_EQ(sent[2].request.method, "POST");
    EXPECT_EQ(sent[2].request.fields, (std::vector<std::pair<std::string, std::string>> { { "status", "你好" } }));

    // Transport answers go to the requests in the order they were sent and are reported only when
    // the loop runs: a 200 reports its status and then finishes with the body, a 403 reports its
    // status and then fails with code 403, and a timeout fails with code 2 and no status.
    transport().respond(200, R"({"name":"小明"})");
    transport().respond(403, R"({"error_code":21332})");
    transport().fail(net::FakeTransport::Failure::Timeout);
    EXPECT_TRUE(recorder->log.empty());
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "GetWeiboUserInfo status 200", R"(GetWeiboUserInfo finished {"name":"小明"})", "UserLogOut status 403", "UserLogOut failed 403", "Post failed 2" }));

    // Without an API base URL, or with an empty token, logOut returns null and sends nothing.
    Weibo::setApiBaseUrl("");
    EXPECT_EQ(Weibo::logOut("2.00abc", recorder, "UserLogOut"), nullptr);
    EXPECT_EQ(Weibo::logOut("", recorder, "UserLogOut"), nullptr);
    EXPECT_EQ(transport().requests().size(), 3u);
}

} // namespace
