/*
 * Covers the QQ family of share channels: direct QQ messages, QZone and the QQ microblog, all
 * sharing one authorisation object reached through KDShareQQBaseModel::oauth(). Sign-in results
 * come back to the models as KDAppQQDidResponseNotification posts carrying a logintag. A live
 * session is written to KDOAuth2Engine's tencent store, so a channel made later can find it again.
 * Direct messages go through QqApi, whose scripted result code picks the failure text. QZone and
 * the microblog first fetch the share picture over the fixture's transport, and the microblog then
 * posts through the session's API requests. The fixture resets the model's shared state and the QQ
 * library records around each test and marks QQ as installed.
 */
#include "framework/Core/KDURLCache.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDShareNotifications.h"
#include "framework/share/KDShareQQModels.h"
#include "framework/share/KDShareVo.h"
#include "platform/base/NotificationCenter.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "tests/framework/share/ShareTest.h"

#include <variant>
#include <vector>

namespace {

using kd::KDOAuth2Engine;
using kd::KDShareBaseModel;

class KDShareQQModelTest : public ShareTest {
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        kd::KDShareQQBaseModel::resetForTesting();
        sdk::QqAuthorization::resetForTesting();
        sdk::QqApi::resetForTesting();
        sdk::QqApi::setQqInstalled(true);
    }

    void TearDown() override
    {
        kd::KDShareQQBaseModel::resetForTesting();
        sdk::QqAuthorization::resetForTesting();
        sdk::QqApi::resetForTesting();
        ShareTest::TearDown();
    }

    // Each channel is built here with the same app id, so they all work on the one oauth() object.
    template<typename T>
    std::shared_ptr<T> make()
    {
        return KDShareBaseModel::create<T>("1104827365");
    }

    // The default image URL is what QZone and the microblog download before sharing.
    static std::shared_ptr<kd::KDShareVo> record(std::string message = "百元红包等你拿", std::string url = "http://m.test/deal?id=7",
        std::optional<std::string> image = "http://img.test/p/1.png")
    {
        auto vo = std::make_shared<kd::KDShareVo>();
        vo->message = std::move(message);
        vo->shareUrl = std::move(url);
        vo->imageNormal = std::move(image);
        return vo;
    }

    void send(KDShareBaseModel& model, std::shared_ptr<kd::KDShareVo> const& vo = record())
    {
        model.sendContent(
            base::Dictionary { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(vo)) } },
            [this](base::Value const& result) { results.push_back("ok:" + result["message"].toText()); },
            [this](base::Value const& result) {
                // The failure callback also receives interim notices. It logs a nil result, a
                // final failure without hideLoading, and a hideLoading notice with or without a
                // message each in its own way, so cases can tell them apart.
                results.push_back(result.isNil()        ? "fail:nil"
                        : result["hideLoading"].isNil() ? "fail:" + result["message"].toText()
                        : result["message"].isNil()     ? "hide"
                                                        : "hide:" + result["message"].toText());
            });
    }

    // A live QQ session, as after a sign-in.
    static void signIn()
    {
        // A token, an open id and an expiry one hour ahead are what make the shared session count
        // as live.
        auto authorization = kd::KDShareQQBaseModel::oauth();
        authorization->setAccessToken("QQTOKEN");
        authorization->setOpenId("OPENID");
        authorization->setExpirationDate(base::Date::now().addingSeconds(3600));
    }

    // The logintag value in the posted notification decides the sign-in outcome the models react
    // to.
    static void postLoginTag(int tag)
    {
        base::NotificationCenter::defaultCenter().post(kd::KDAppQQDidResponseNotification, nullptr, base::Dictionary { { "logintag", tag } });
    }

    static std::string sentText(std::size_t index = 0)
    {
        // std::get throws if the sent message is not a text object, and at() throws on a missing
        // index, so a wrong send fails the test loudly.
        return std::get<sdk::QqTextObject>(sdk::QqApi::sent().at(index).request.message).text;
    }

    std::vector<std::string> results;
};

TEST_F(KDShareQQModelTest, FriendSendMapsTheLibraryAnswer)
{
    struct Case {
        bool installed;
        std::optional<int> code;
        std::vector<std::string> expected;
    };
    // With no scripted code QQ takes the message and nothing is reported yet. Code 7 is handed
    // over but still reported as a send failure, the same text as -1. Codes 2, 3 and 4, and 6 each
    // have their own texts. Without QQ installed, nothing is sent and the missing-app text comes
    // back.
    Case const cases[] {
        { true, std::nullopt, {} },
        { false, std::nullopt, { "fail:未安装手机QQ" } },
        { true, -1, { "fail:发送失败" } },
        { true, 2, { "fail:API接口不支持" } },
        { true, 3, { "fail:发送参数错误" } },
        { true, 4, { "fail:发送参数错误" } },
        { true, 6, { "fail:App未注册" } },
        { true, 7, { "fail:发送失败" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "installed " << c.installed << " code " << c.code.value_or(99));
        sdk::QqApi::resetForTesting();
        sdk::QqApi::setQqInstalled(c.installed);
        if (c.code)
            sdk::QqApi::scriptResult(*c.code);
        results.clear();
        auto model = make<kd::KDShareQQModel>();
        signIn();
        send(*model);
        // QQ keeps only what it takes.
        bool const handedOver = c.installed && (!c.code || *c.code == 0 || *c.code == 7);
        ASSERT_EQ(sdk::QqApi::sent().size(), handedOver ? 1u : 0u);
        if (handedOver) {
            // The text is the message, a space, a fixed label and the URL.
            EXPECT_EQ(sentText(), "百元红包等你拿 点击查看:http://m.test/deal?id=7");
        }
        EXPECT_EQ(results, c.expected);
        // Handed over: the callbacks wait for QQ's answer.
        EXPECT_EQ(model->callbackCount(), c.expected.empty() ? 2u : 0u);
    }
}

TEST_F(KDShareQQModelTest, UnauthorisedSendSignsInFirstAndGoesOnOnceSignedIn)
{
    auto model = make<kd::KDShareQQModel>();
    send(*model, record("去看看 http://m.test/deal?id=7"));
    EXPECT_TRUE(sdk::QqApi::sent().empty());
    // Without a session the record is not sent. oauth() is asked to authorise once with the scope
    // list {"all"}, and the record waits.
    ASSERT_EQ(kd::KDShareQQBaseModel::oauth()->authorizeCalls().size(), 1u);
    EXPECT_EQ(kd::KDShareQQBaseModel::oauth()->authorizeCalls()[0], std::vector<std::string> { "all" });

    signIn();
    // Tag 0 means signed in: the waiting record goes out at once and the session is saved to the
    // tencent store.
    postLoginTag(0);
    ASSERT_EQ(sdk::QqApi::sent().size(), 1u);
    EXPECT_EQ(sentText(), "去看看 http://m.test/deal?id=7") << "the URL is not repeated";
    auto stored = KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::tencent);
    EXPECT_EQ(stored["access_token"].toText(), "QQTOKEN");
    EXPECT_EQ(stored["openId"].toText(), "OPENID");

    // A channel made later finds the session again, even after the object lost it.
    kd::KDShareQQBaseModel::oauth()->setAccessToken("");
    auto later = make<kd::KDShareQZoneModel>();
    // authorized() on the new channel reloads the token from the tencent store into the shared
    // object, as the next check shows.
    EXPECT_TRUE(later->authorized());
    EXPECT_EQ(kd::KDShareQQBaseModel::oauth()->accessToken(), "QQTOKEN");
}

TEST_F(KDShareQQModelTest, SignInOutcomesAndBinding)
{
    struct Case {
        int tag;
        bool bind;
        std::vector<std::string> expected;
    };
    // Tag 1 gives the not-signed-in text and tag 2 the network error. In binding mode the failure
    // goes to login's own failure callback and tag 0 to its success callback. An unknown tag such
    // as 7 reports nothing.
    Case const cases[] {
        { 1, false, { "fail:未登录" } },
        { 2, false, { "fail:网络错误" } },
        { 1, true, { "loginFail:未登录" } },
        { 0, true, { "login" } },
        { 7, false, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.tag);
        results.clear();
        auto model = make<kd::KDShareQQModel>();
        model->setUseToBind(c.bind);
        if (c.bind) {
            model->login(
                {}, [this](base::Value const&) { results.push_back("login"); },
                [this](base::Value const& r) { results.push_back("loginFail:" + r["message"].toText()); });
            // Binding never sends.
            send(*model);
            // send does not replace login's pair in binding mode; the results below still come
            // from login's callbacks.
            EXPECT_EQ(model->callbackCount(), 2u);
        } else {
            send(*model);
        }
        postLoginTag(c.tag);
        EXPECT_EQ(results, c.expected);
        EXPECT_TRUE(sdk::QqApi::sent().empty());
        model.reset();
    }
}

TEST_F(KDShareQQModelTest, SignInOpensQQAtMostOnceEveryThreeSeconds)
{
    auto model = make<kd::KDShareQQModel>();
    model->loginQQ();
    clock().advance(2);
    // The second call, two seconds after the first, is dropped.
    model->loginQQ();
    EXPECT_EQ(kd::KDShareQQBaseModel::oauth()->authorizeCalls().size(), 1u);
    clock().advance(1);
    // Three seconds after the last accepted call a new authorise goes out, so the window counts
    // from that accepted call.
    model->loginQQ();
    EXPECT_EQ(kd::KDShareQQBaseModel::oauth()->authorizeCalls().size(), 2u);
}

TEST_F(KDShareQQModelTest, QZonePictureLimitAndInterimNotices)
{
    struct Case {
        char const* name;
        int status;
        std::size_t size;
        std::optional<int> code;
        std::vector<std::string> expected;
        bool sent;
        bool withData;
    };
    // Up to 102400 bytes the downloaded picture is attached as data. One byte more ends the send
    // with the size-limit failure and nothing goes to QQ, while a 404 sends with the picture's URL
    // instead of data. Every other case reports only hideLoading notices, and code 3 adds one
    // carrying the share-failed text.
    Case const cases[] {
        { "exactly 100K", 200, 102400, std::nullopt, { "hide", "hide" }, true, true },
        { "one byte over", 200, 102401, std::nullopt, { "fail:图片太大，分享图片不能超过100K" }, false, false },
        { "no picture", 404, 10, std::nullopt, { "hide" }, true, false },
        { "shared later", 200, 10, 7, { "hide", "hide" }, true, true },
        { "refused", 200, 10, 3, { "hide", "hide:分享失败" }, false, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::QqApi::resetForTesting();
        sdk::QqApi::setQqInstalled(true);
        if (c.code)
            sdk::QqApi::scriptResult(*c.code);
        results.clear();
        auto model = make<kd::KDShareQZoneModel>();
        signIn();
        send(*model, record("百元红包", "http://m.test/d?id=7&x=1"));
        // The first request is the download of the record's picture.
        EXPECT_EQ(transport().last().urlText(), "http://img.test/p/1.png");
        answer(c.status, std::string(c.size, 'x'));
        EXPECT_EQ(results, c.expected);
        // The count stays at 2 whenever the last entry is a hideLoading notice, because those
        // leave the table untouched, and drops to 0 after the final size failure.
        EXPECT_EQ(model->callbackCount(), c.expected.back() == "hide" || c.expected.back() == "hide:分享失败" ? 2u : 0u);
        ASSERT_EQ(sdk::QqApi::sent().size(), c.sent ? 1u : 0u);
        if (!c.sent)
            continue;
        EXPECT_TRUE(sdk::QqApi::sent()[0].toQZone);
        auto const& news = std::get<sdk::QqNewsObject>(sdk::QqApi::sent()[0].request.message);
        EXPECT_EQ(news.title, "Dostra");
        // The news object takes a fixed title, the message plus URL as its description, and the
        // URL as its link.
        EXPECT_EQ(news.description, "百元红包 http://m.test/d?id=7&x=1");
        EXPECT_EQ(news.url, "http://m.test/d?id=7&x=1");
        EXPECT_EQ(news.previewImageData.size(), c.withData ? c.size : 0u);
        EXPECT_EQ(news.previewImageUrl, c.withData ? "" : "http://img.test/p/1.png");
    }
}

// With the picture in the URL cache, QZone still reads it from its URL; the microblog takes the
// cache's copy.
TEST_F(KDShareQQModelTest, QZoneDownloadsItsPictureWhereTheMicroBlogTakesTheCachedCopy)
{
    // A 4×4 PNG is put into the URL cache under the same address the record uses.
    auto const cached = ui::Image::withColor(ui::Color::redColor(), { 4, 4 })->pngData();
    kd::KDURLCache::sharedCache()->storeDataForURL(cached, "http://img.test/p/1.png");
    auto zone = make<kd::KDShareQZoneModel>();
    signIn();
    send(*zone);
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(transport().last().urlText(), "http://img.test/p/1.png");
    // QZone takes the freshly downloaded bytes, not the cached PNG.
    answer(200, "fresh");
    ASSERT_EQ(sdk::QqApi::sent().size(), 1u);
    auto const& news = std::get<sdk::QqNewsObject>(sdk::QqApi::sent()[0].request.message);
    EXPECT_EQ(news.previewImageData, base::Data({ 'f', 'r', 'e', 's', 'h' }));

    auto blog = make<kd::KDShareQQMicroBlogModel>();
    // The microblog makes no new download, so the transport count stays at one, and its post
    // carries the cached 4×4 image.
    send(*blog);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport().requests().size(), 1u);
    auto const& posts = kd::KDShareQQBaseModel::oauth()->apiRequests();
    ASSERT_EQ(posts.size(), 1u);
    ASSERT_TRUE(posts[0].picture);
    EXPECT_EQ(posts[0].picture->size().width, 4);
}

TEST_F(KDShareQQModelTest, MicroBlogPostsThroughTheSessionAndChecksTheAnswer)
{
    struct Case {
        sdk::QqApiResponse answer;
        std::vector<std::string> expected;
    };
    Case const cases[] {
        { { 0, 0, "", {}, "" }, { "ok:分享成功" } },
        // The failure text carries QQ's own words, the library's error and the answer's "msg".
        { { 0, 3, "", {}, "" }, { "fail:分享失败：errorMsg:\n(null)" } },
        { { 100030, 0, "token is invalid", base::Dictionary { { "msg", "权限不足" } }, "" }, { "fail:分享失败：errorMsg:token is invalid\n权限不足" } },
    };
    for (auto const& c : cases) {
        results.clear();
        auto model = make<kd::KDShareQQMicroBlogModel>();
        signIn();
        send(*model);
        // The picture download is answered first; only then is the post issued through the
        // session.
        answer(200, "tiny");
        auto authorization = kd::KDShareQQBaseModel::oauth();
        ASSERT_FALSE(authorization->apiRequests().empty());
        auto const& request = authorization->apiRequests().back();
        // The content is message, space, URL; the compatibility flag and zero coordinates are the
        // same in every case here.
        EXPECT_EQ(request.content, "百元红包等你拿 http://m.test/deal?id=7");
        EXPECT_EQ(request.compatibleFlag, "0x2|0x4|0x8|0x20");
        EXPECT_EQ(request.latitude, "0");
        EXPECT_EQ(request.longitude, "0");
        // Only the all-zero answer is a success. The others fail with QQ's error text, read as
        // (null) when empty, followed by the answer's msg after a newline.
        authorization->scriptApiResponse(c.answer);
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(results, c.expected);
    }
}

TEST_F(KDShareQQModelTest, ExpiredSessionSignsInAgainBeforeTheMicroBlogPost)
{
    auto model = make<kd::KDShareQQMicroBlogModel>();
    signIn();
    // An expiry one second in the past makes the session count as unauthorised.
    kd::KDShareQQBaseModel::oauth()->setExpirationDate(base::Date::now().addingSeconds(-1));
    EXPECT_FALSE(model->authorized());
    send(*model);
    // The microblog then authorises again and fetches nothing, not even the picture.
    EXPECT_EQ(kd::KDShareQQBaseModel::oauth()->authorizeCalls().size(), 1u);
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(KDShareQQModelTest, UserNameIsFetchedOnceAndSignOutForgetsTheSession)
{
    auto model = make<kd::KDShareQQModel>();
    signIn();
    postLoginTag(0);
    std::vector<std::string> names;
    auto fetch = [&] {
        model->getUserInfo(
            {}, [&](base::Value const& r) { names.push_back(r["name"].toText()); }, [&](base::Value const&) { names.push_back("failed"); });
    };
    fetch();
    // QQ's nickname field comes back to the caller under name.
    kd::KDShareQQBaseModel::oauth()->scriptUserInfo({ 0, 0, "", base::Dictionary { { "nickname", "小红" } }, "" });
    base::RunLoop::main().runUntilIdle();
    // The second fetch is answered from the kept name; userInfoCallCount stays at one.
    fetch();
    EXPECT_EQ(names, (std::vector<std::string> { "小红", "小红" }));
    EXPECT_EQ(kd::KDShareQQBaseModel::oauth()->userInfoCallCount(), 1);

    bool signedOut = false;
    // logout answers synchronously with a nil result and clears the tencent store.
    model->logout({}, [&](base::Value const& r) { signedOut = r.isNil(); }, {});
    EXPECT_TRUE(signedOut);
    EXPECT_TRUE(KDOAuth2Engine::readAuthorizeData(KDOAuth2Engine::tencent).isNil());
}

} // namespace
