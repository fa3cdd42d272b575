/*
 * Exercises the Sina Weibo channel. It posts a status over the fixture's transport with a stored
 * token, signs in through the Weibo library when the token is missing or expired, and fetches the
 * user name and signs out. Tokens live in KDOAuth2Engine's sina store as userId, access_token and
 * expireTime, which storeToken writes directly so a test can start authorised or expired. Library
 * answers reach the model as KDAppSinaDidResponseNotification posts carrying a WeiboResponse, sent
 * by respondWeibo. The fixture registers the app and builds one model per test, and drops that
 * model before resetting the library.
 */
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDShareNotifications.h"
#include "framework/share/KDShareSinaModel.h"
#include "framework/share/KDShareVo.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/sdk/Weibo.h"
#include "platform/sdk/WeiboMessages.h"
#include "tests/framework/share/ShareTest.h"

#include <vector>

namespace {

using kd::KDOAuth2Engine;
using kd::KDShareBaseModel;
using kd::KDShareSinaModel;

class KDShareSinaModelTest : public ShareTest {
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        sdk::Weibo::resetForTesting();
        sdk::Weibo::registerApp("4837016952");
        model = KDShareBaseModel::create<KDShareSinaModel>(std::nullopt, "4837016952", "secret", "http://www.mirelle.test/weibo/callback");
    }

    void TearDown() override
    {
        model.reset();
        sdk::Weibo::resetForTesting();
        ShareTest::TearDown();
    }

    static void storeToken(double expiresIn)
    {
        // expireTime is absolute seconds, now plus expiresIn, so a negative value gives a token
        // that has already expired.
        KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::sina,
            base::Dictionary { { "userId", "1987" }, { "access_token", "SINATOKEN" }, { "expireTime", base::Date::now().seconds + expiresIn } });
    }

    static std::shared_ptr<kd::KDShareVo> record(std::optional<std::string> message = "百元红包等你拿", bool appendDownload = true)
    {
        auto vo = std::make_shared<kd::KDShareVo>();
        vo->message = std::move(message);
        vo->shareUrl = "http://m.test/d?id=7";
        vo->needAppendDostraDownload = appendDownload;
        return vo;
    }

    void send(std::shared_ptr<kd::KDShareVo> const& vo = record())
    {
        model->sendContent(
            base::Dictionary { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(vo)) } },
            [this](base::Value const& result) { results.push_back("ok:" + result["message"].toText()); },
            [this](base::Value const& result) { results.push_back("fail:" + result["message"].toText()); });
    }

    static void respondWeibo(std::shared_ptr<sdk::WeiboResponse> response)
    {
        base::NotificationCenter::defaultCenter().post(kd::KDAppSinaDidResponseNotification, nullptr,
            base::Dictionary { { "response", base::Value(std::static_pointer_cast<base::Object>(response)) } });
    }

    std::string decodedBody()
    {
        // Form bodies encode spaces as +, so those are turned back into spaces before
        // percent-decoding; an undecodable body reads as empty.
        return base::percentDecode(base::replaceAll(transport().last().bodyText(), "+", " ")).value_or("");
    }

    std::shared_ptr<KDShareSinaModel> model;
    std::vector<std::string> results;
};

TEST_F(KDShareSinaModelTest, PostJudgesTheApiReplyAndKeepsOrDropsTheToken)
{
    struct Case {
        char const* name;
        int status;
        char const* reply;
        char const* expected;
        bool tokenKept;
    };
    // A reply with an id or an empty error string counts as success. Error 20019 fails with the
    // repeated-text message and keeps the token. Other errors, an error code alone and a refusal
    // without a reason fail and drop it. A non-JSON 502 is a network error that keeps the token.
    Case const cases[] {
        { "posted", 200, R"({"id":3344,"text":"百元红包"})", "ok:新浪微博分享成功", true },
        { "empty error", 200, R"({"error":""})", "ok:新浪微博分享成功", true },
        { "repeat", 400, R"({"error":"repeated weibo text","error_code":20019})", "fail:新浪微博分享失败，相同内容15分钟内不能重复分享", true },
        { "expired token", 200, R"({"error":"expired_token","error_code":21327})", "fail:新浪微博分享失败", false },
        { "error code only", 200, R"({"error_code":21327})", "fail:新浪微博分享失败", false },
        { "refused without a reason", 403, R"({"request":"/2/statuses/upload_url_text.json"})", "fail:新浪微博分享失败", false },
        { "server error", 502, "<html>Bad Gateway</html>", "fail:网络错误", true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        storeToken(3600);
        ASSERT_TRUE(model->authorized());
        send();
        EXPECT_EQ(transport().last().urlText(), "https://weibo.test/2/statuses/upload_url_text.json");
        // The status is the message, the URL and a download line, appended because
        // needAppendDostraDownload is true. A fixed picture URL and zero coordinates follow it.
        EXPECT_EQ(decodedBody(), "access_token=SINATOKEN&status=百元红包等你拿 http://m.test/d?id=7 客户端下载:https://weibo.test/download"
                                 "&url=http://img.test/static/static_image/static_image/0003/0977/webp-4564716c-2f28-4014-954c-5439a5644bba.jpg"
                                 "&lat=0.0&long=0.0");
        answer(c.status, c.reply);
        EXPECT_EQ(results, std::vector<std::string> { c.expected });
        EXPECT_EQ(KDOAuth2Engine::isLoggedIn(KDOAuth2Engine::sina), c.tokenKept);
    }
}

TEST_F(KDShareSinaModelTest, MissingOrExpiredTokenSignsInAndTheSendGoesOnAfterwards)
{
    // No token and an expired token lead down the same sign-in path.
    for (bool expired : { false, true }) {
        SCOPED_TRACE(expired ? "expired" : "none");
        sdk::Weibo::resetForTesting();
        sdk::Weibo::registerApp("4837016952");
        results.clear();
        KDOAuth2Engine::deleteAuthorizeData(KDOAuth2Engine::sina);
        if (expired)
            storeToken(-1);
        auto const before = transport().requests().size();
        // With appendDownload false the status holds the message only, as the body check further
        // down expects.
        send(record("百元红包等你拿", /*appendDownload=*/false));
        EXPECT_EQ(transport().requests().size(), before) << "nothing is posted without a live token";
        ASSERT_EQ(sdk::Weibo::sentRequests().size(), 1u);
        EXPECT_EQ(sdk::Weibo::sentRequests()[0].request.redirectUri, "http://www.mirelle.test/weibo/callback");
        EXPECT_EQ(sdk::Weibo::sentRequests()[0].request.scope, "all");

        // A refused sign-in fails the send; the next one succeeds and the post goes out.
        respondWeibo(std::make_shared<sdk::WeiboAuthorizeResponse>());
        EXPECT_EQ(results, std::vector<std::string> { "fail:用户授权失败，请稍后重试!" });
        results.clear();
        // The refusal ended the first send, so a second send is made before the successful reply
        // arrives.
        send(record("百元红包等你拿", /*appendDownload=*/false));
        auto signedIn = std::make_shared<sdk::WeiboAuthorizeResponse>();
        signedIn->userId = "1987";
        signedIn->accessToken = "NEWTOKEN";
        signedIn->expirationDate = base::Date::now().addingSeconds(7200);
        // A reply with user id, token and expiry is stored, and the waiting send is posted at once
        // with the new token.
        respondWeibo(signedIn);
        auto stored = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::sina);
        EXPECT_EQ(stored["userId"].toText(), "1987");
        EXPECT_EQ(stored["access_token"].toText(), "NEWTOKEN");
        // expireTime stores absolute seconds taken from the reply's expirationDate.
        EXPECT_DOUBLE_EQ(stored["expireTime"].toDouble(), base::Date::now().seconds + 7200);
        EXPECT_EQ(decodedBody().rfind("access_token=NEWTOKEN&status=百元红包等你拿&url=", 0), 0u) << decodedBody();
        answer(200, R"({"id":1})");
        EXPECT_EQ(results, std::vector<std::string> { "ok:新浪微博分享成功" });
    }
}

TEST_F(KDShareSinaModelTest, NoMessagePostsNothingAndStrayAnswersShowAFixedText)
{
    storeToken(3600);
    // A record without a message posts nothing and leaves both callbacks waiting.
    send(record(std::nullopt));
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_EQ(model->callbackCount(), 2u);

    auto answer = std::make_shared<sdk::WeiboSendMessageResponse>();
    answer->statusCode = sdk::WeiboStatusCode::sentFail;
    answer->userInfo = base::Dictionary { { "access_token", "SINATOKEN" } };
    // A send-message response that arrives while that send waits is reported through the failure
    // callback with the fixed failure text.
    respondWeibo(answer);
    EXPECT_EQ(results, std::vector<std::string> { "fail:新浪微博分享失败" });
}

TEST_F(KDShareSinaModelTest, SignOutAnswersBeforeTheRevocationAndTheUserNameIsKept)
{
    storeToken(3600);
    std::vector<std::string> names;
    auto fetch = [&] {
        model->getUserInfo(
            {}, [&](base::Value const& r) { names.push_back(r["name"].toText()); }, [&](base::Value const& r) { names.push_back(r.isNil() ? "failed" : "?"); });
    };
    fetch();
    // The lookup passes the stored token and user id as query parameters.
    EXPECT_EQ(transport().last().urlText(), "https://weibo.test/2/users/show.json?access_token=SINATOKEN&uid=1987");
    answer(200, R"({"id":1987,"name":"红包达人"})");
    // The name is kept after the first answer, so the second fetch needs no new request.
    fetch();
    EXPECT_EQ(names, (std::vector<std::string> { "红包达人", "红包达人" }));
    EXPECT_EQ(transport().requests().size(), 1u);

    std::vector<std::string> log;
    // logout answers at once with nil and clears the sina store, before its revocation request
    // gets any answer.
    model->logout({}, [&](base::Value const& r) { log.push_back(r.isNil() ? "out" : "?"); }, {});
    EXPECT_EQ(log, std::vector<std::string> { "out" });
    EXPECT_TRUE(KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::sina).isNil());
    EXPECT_NE(transport().last().urlText().find("revokeoauth2"), std::string::npos) << transport().last().urlText();
    // The revocation ends like any request (a request still out keeps itself alive until then).
    answer(200, R"({"result":"true"})");
}

} // namespace
