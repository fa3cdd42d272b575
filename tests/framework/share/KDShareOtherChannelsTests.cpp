/*
 * Drives the text-message, mail and Renren share channels from sendContent, through the composer
 * or sign-in each one opens, to the result text each callback receives. The fixture puts a fresh
 * KDBaseViewCTL as root of a visible window, so an open composer is found as the root's presented
 * controller once the clock has passed presentationDuration. The recorders of the SMS and mail
 * composers and of Renren are reset before and after each test, so counts and requests from one
 * test never carry into the next. send wraps a KDShareVo under the shareVo key and logs ok: or
 * fail: with the result's message.
 */
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDShareComposerModels.h"
#include "framework/share/KDShareRenRenModel.h"
#include "framework/share/KDShareVo.h"
#include "platform/net/Url.h"
#include "platform/sdk/Renren.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/framework/share/ShareTest.h"

#include <functional>
#include <variant>
#include <vector>

namespace {

using kd::KDOAuth2Engine;
using kd::KDShareBaseModel;

class KDShareOtherChannelsTest : public ShareTest {
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        sdk::SmsComposer::resetForTesting();
        sdk::MailComposer::resetForTesting();
        sdk::Renren::resetForTesting();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        root = kd::KDBaseViewCTL::create();
        window->setRootViewController(root);
    }

    void TearDown() override
    {
        sdk::SmsComposer::resetForTesting();
        sdk::MailComposer::resetForTesting();
        sdk::Renren::resetForTesting();
        ShareTest::TearDown();
    }

    // The default record has a title, a message and a link. The channels use these differently:
    // the text message joins message and link, while mail takes title and message only.
    static std::shared_ptr<kd::KDShareVo> record(std::string message = "百元红包等你拿", std::string url = "http://m.test/d?id=7")
    {
        auto vo = std::make_shared<kd::KDShareVo>();
        vo->title = "限时抢购";
        vo->message = std::move(message);
        vo->shareUrl = std::move(url);
        return vo;
    }

    // Both callbacks capture this and append to results in arrival order; each case clears results
    // before it sends.
    void send(KDShareBaseModel& model, std::shared_ptr<kd::KDShareVo> const& vo = record())
    {
        model.sendContent(
            base::Dictionary { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(vo)) } },
            [this](base::Value const& result) { results.push_back("ok:" + result["message"].toText()); },
            [this](base::Value const& result) { results.push_back("fail:" + result["message"].toText()); });
    }

    // The clock is moved first because a presentation only completes after presentationDuration.
    // The cast yields null when the root presents nothing or presents another kind of controller.
    template<typename Composer>
    std::shared_ptr<Composer> presented()
    {
        clock().advance(ui::ViewController::presentationDuration);
        return std::dynamic_pointer_cast<Composer>(root->presentedViewController());
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDBaseViewCTL> root;
    std::vector<std::string> results;
};

TEST_F(KDShareOtherChannelsTest, TextMessageComposerAndItsOutcome)
{
    struct Case {
        sdk::SmsComposeResult result;
        char const* expected;
    };
    // Only Sent reaches the success callback. Failed and Cancelled each have their own failure
    // text, and an outcome the model does not know, such as 9, falls to the unknown-error text.
    Case const cases[] {
        { sdk::SmsComposeResult::Sent, "ok:短信发送成功" },
        { sdk::SmsComposeResult::Failed, "fail:短信发送失败" },
        { sdk::SmsComposeResult::Cancelled, "fail:未发送短信" },
        { static_cast<sdk::SmsComposeResult>(9), "fail:未知错误" },
    };
    for (auto const& c : cases) {
        results.clear();
        // canSendText is set again in each case because the last part of the test turns it off.
        sdk::SmsComposer::setCanSendText(true);
        auto model = KDShareBaseModel::create<kd::KDShareSMSModel>();
        send(*model);
        auto composer = presented<sdk::SmsComposer>();
        ASSERT_TRUE(composer);
        // The body is the message, one space, then the share URL.
        EXPECT_EQ(composer->body(), "百元红包等你拿 http://m.test/d?id=7");
        composer->finish(c.result);
        EXPECT_EQ(results, std::vector<std::string> { c.expected });
        // Finishing makes the composer go away; one more presentation delay lets the dismissal
        // complete before the root is checked.
        clock().advance(ui::ViewController::presentationDuration);
        EXPECT_FALSE(root->presentedViewController());
    }

    // The link is not repeated; a device without texts shows nothing and answers nothing.
    auto model = KDShareBaseModel::create<kd::KDShareSMSModel>();
    // When the message already contains the share URL, the body is the message alone.
    send(*model, record("去看看 http://m.test/d?id=7"));
    EXPECT_EQ(presented<sdk::SmsComposer>()->body(), "去看看 http://m.test/d?id=7");
    // The open composer is dismissed so that presented() below sees an empty root.
    presented<sdk::SmsComposer>()->dismissViewController(false);
    results.clear();
    sdk::SmsComposer::setCanSendText(false);
    send(*model);
    EXPECT_FALSE(presented<sdk::SmsComposer>());
    EXPECT_TRUE(results.empty());
}

TEST_F(KDShareOtherChannelsTest, MailComposerAndItsOutcome)
{
    struct Case {
        sdk::MailComposeResult result;
        char const* expected;
    };
    // Saved counts as success alongside Sent, each with its own text; Cancelled and Failed go to
    // the failure callback.
    Case const cases[] {
        { sdk::MailComposeResult::Cancelled, "fail:未发送邮件" },
        { sdk::MailComposeResult::Saved, "ok:邮件已保存" },
        { sdk::MailComposeResult::Sent, "ok:邮件发送成功" },
        { sdk::MailComposeResult::Failed, "fail:邮件发送失败" },
    };
    for (auto const& c : cases) {
        results.clear();
        auto model = KDShareBaseModel::create<kd::KDShareMailModel>();
        send(*model);
        auto composer = presented<sdk::MailComposer>();
        ASSERT_TRUE(composer);
        // The subject comes from the record's title, and the plain-text body is the message only,
        // without the share URL the text message adds.
        EXPECT_EQ(composer->subject(), "限时抢购");
        EXPECT_EQ(composer->messageBody(), "百元红包等你拿");
        EXPECT_FALSE(composer->isBodyHtml());
        // The recipient list holds one empty address rather than being empty.
        EXPECT_EQ(composer->toRecipients(), std::vector<std::string> { "" });
        composer->finish(c.result);
        EXPECT_EQ(results, std::vector<std::string> { c.expected });
        clock().advance(ui::ViewController::presentationDuration);
    }
}

TEST_F(KDShareOtherChannelsTest, RenRenSignsInThenPostsTheBlogEntry)
{
    struct Case {
        char const* name;
        // The return URL, for the app id set up at sign-in.
        std::function<std::string()> reply;
        sdk::Renren::Answer answer;
        std::vector<std::string> expected;
        bool posted;
    };
    // A successful sign-in reply leads to one blog post, and the answer to that post picks success
    // or the request-failed text. An error reply posts nothing, and its error code chooses the
    // text: access_denied means not signed in, expired_token gives the expired-token text, and any
    // other code gives the general sign-in failure.
    Case const cases[] {
        { "posted", [] { return sdk::Renren::loginReplyUrl("RRT", "5566"); }, { true, base::Dictionary { { "id", 1 } }, "" }, { "ok:分享成功" }, true },
        { "refused", [] { return sdk::Renren::loginReplyUrl("RRT", "5566"); }, { false, {}, "forbidden" }, { "fail:请求失败" }, true },
        { "cancelled", [] { return sdk::Renren::loginErrorReplyUrl("access_denied"); }, {}, { "fail:未登录" }, false },
        { "expired", [] { return sdk::Renren::loginErrorReplyUrl("expired_token"); }, {}, { "fail:登录失败, token授权已过期" }, false },
        { "failed", [] { return sdk::Renren::loginErrorReplyUrl("server_error"); }, {}, { "fail:登录失败" }, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::Renren::resetForTesting();
        results.clear();
        // The model starts unauthorised, so send opens the Renren sign-in exactly once, asking for
        // feed and blog publishing with mac tokens, instead of posting.
        auto model = KDShareBaseModel::create<kd::KDShareRenRenModel>("rr-app", "rr-key", "rr-secret", std::nullopt);
        EXPECT_FALSE(model->authorized());
        send(*model);
        EXPECT_EQ(sdk::Renren::loginCount(), 1);
        EXPECT_EQ(sdk::Renren::setup().scope, "publish_feed publish_blog");
        EXPECT_EQ(sdk::Renren::setup().tokenType, "mac");
        // The reply URL is handed back as if the app had been reopened with it. handleOpenUrl must
        // accept it, and the remaining work runs when the main run loop goes idle.
        ASSERT_TRUE(sdk::Renren::handleOpenUrl(net::Url::parse(c.reply())));
        base::RunLoop::main().runUntilIdle();
        ASSERT_EQ(sdk::Renren::requests().size(), c.posted ? 1u : 0u);
        if (c.posted) {
            auto const& blog = std::get<sdk::RenrenPutBlog>(sdk::Renren::requests()[0]);
            EXPECT_EQ(blog.title, "Dostra");
            // The blog body wraps the message and the share URL in fixed text. The sign-in has
            // already stored the reply's user id under userId before the post is made.
            EXPECT_EQ(blog.content, "百元红包等你拿,点击 http://m.test/d?id=7 去看看");
            EXPECT_EQ(KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::renren)["userId"].toText(), "5566");
            // scriptAnswer settles the pending blog request, and running the loop delivers its
            // result to the send callbacks.
            sdk::Renren::scriptAnswer(c.answer);
            base::RunLoop::main().runUntilIdle();
        }
        EXPECT_EQ(results, c.expected);
    }
}

TEST_F(KDShareOtherChannelsTest, RenRenBindingAndUserName)
{
    auto model = KDShareBaseModel::create<kd::KDShareRenRenModel>("rr-app", "rr-key", "rr-secret", std::nullopt);
    // In binding mode login only signs in: its success callback gets a nil result and nothing is
    // posted.
    model->setUseToBind(true);
    std::vector<std::string> log;
    model->login(
        {}, [&](base::Value const& r) { log.push_back(r.isNil() ? "bound" : "?"); }, [&](base::Value const& r) { log.push_back(r["message"].toText()); });
    ASSERT_TRUE(sdk::Renren::handleOpenUrl(net::Url::parse(sdk::Renren::loginReplyUrl("RRT", "5566"))));
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(model->authorized());
    // The stored Renren data is replaced by a dictionary holding only userId. getUserInfo reads
    // the id from there, as the request check below shows.
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::renren, base::Dictionary { { "userId", "5566" } });

    model->getUserInfo(
        {}, [&](base::Value const& r) { log.push_back(r["name"].toText()); }, [&](base::Value const&) { log.push_back("no name"); });
    ASSERT_EQ(sdk::Renren::requests().size(), 1u);
    EXPECT_EQ(std::get<sdk::RenrenGetUser>(sdk::Renren::requests()[0]).userId, "5566");
    // The name from the answer reaches the success callback and is also written back into the
    // stored Renren data.
    sdk::Renren::scriptAnswer({ true, base::Dictionary { { "name", "人人用户" } }, "" });
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string> { "bound", "人人用户" }));
    EXPECT_EQ(KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::renren)["name"].toText(), "人人用户");

    // logout answers its success callback with nil once the loop runs; afterwards the model is no
    // longer authorised.
    model->logout({}, [&](base::Value const& r) { log.push_back(r.isNil() ? "out" : "?"); }, {});
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.back(), "out");
    EXPECT_FALSE(model->authorized());
}

// The user lookup's answer empties the callback table: the share that follows gets its own
// result, and the lookup's callbacks hear nothing more.
TEST_F(KDShareOtherChannelsTest, RenRenUserLookupLeavesNoCallbackForALaterShare)
{
    // Whether the lookup succeeds or fails, the lookup callbacks log exactly one entry, and the
    // later share's own answer decides its text.
    struct Case {
        char const* name;
        sdk::Renren::Answer lookup;
        sdk::Renren::Answer post;
        std::vector<std::string> expected;
    } const cases[] = {
        { "named", { true, base::Dictionary { { "name", "人人用户" } }, "" }, { true, base::Dictionary { { "id", 1 } }, "" },
            { "name:人人用户", "ok:分享成功" } },
        { "lookup failed", { false, {}, "forbidden" }, { false, {}, "forbidden" }, { "no name", "fail:请求失败" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::Renren::resetForTesting();
        // Stored Renren data is deleted so that each case starts without a session.
        KDOAuth2Engine::deleteAuthorizeData(KDOAuth2Engine::renren);
        results.clear();
        auto model = KDShareBaseModel::create<kd::KDShareRenRenModel>("rr-app", "rr-key", "rr-secret", std::nullopt);
        model->setUseToBind(true);
        // Empty callbacks: only the sign-in's effect of authorising the model matters here.
        model->login({}, {}, {});
        ASSERT_TRUE(sdk::Renren::handleOpenUrl(net::Url::parse(sdk::Renren::loginReplyUrl("RRT", "5566"))));
        base::RunLoop::main().runUntilIdle();
        // Binding is switched off so the later send posts a blog entry instead of only signing in.
        model->setUseToBind(false);
        model->getUserInfo(
            {}, [this](base::Value const& r) { results.push_back("name:" + r["name"].toText()); },
            [this](base::Value const&) { results.push_back("no name"); });
        sdk::Renren::scriptAnswer(c.lookup);
        base::RunLoop::main().runUntilIdle();

        send(*model);
        // Two requests exist: the user lookup at index 0 and the blog post at 1. The share needed
        // no new sign-in.
        ASSERT_EQ(sdk::Renren::requests().size(), 2u);
        EXPECT_TRUE(std::holds_alternative<sdk::RenrenPutBlog>(sdk::Renren::requests()[1]));
        sdk::Renren::scriptAnswer(c.post);
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(results, c.expected);
    }
}

} // namespace
