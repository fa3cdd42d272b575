#include "app/sharing/VelmoAppShare.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDKaixinAPIService.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDQzoneAPIService.h"
#include "framework/share/KDRenrenAPIService.h"
#include "framework/share/KDShareSinaModel.h"
#include "framework/share/KDShareVo.h"
#include "framework/share/KDTencentAPIService.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Http.h"
#include "platform/net/Url.h"
#include "platform/ui/ImageCodecs.h"
#include "tests/tools/standin/StandinTest.h"

#include <algorithm>
#include <vector>

namespace {

using kd::KDOAuth2Engine;

// A single object serves as the delegate of all four services. Successes log the channel's name,
// errors log it with "error" added, and network failures log "network", so any failure shows in
// the final comparison.
struct ShareListener : kd::KDBaseNetworkDelegate
    , kd::KDKaixinAPIServiceDelegate
    , kd::KDTencentAPIServiceDelegate
    , kd::KDQzoneAPIServiceDelegate
    , kd::KDRenrenAPIServiceDelegate {
    std::vector<std::string> log;
    void didNetworkError(base::Dictionary const&) override { log.push_back("network"); }
    void sendKaixinRecordFinish() override { log.push_back("kaixin"); }
    void sendKaixinRecordError(base::Value const&) override { log.push_back("kaixin error"); }
    void sendTencentWeiboFinish() override { log.push_back("tencent"); }
    void sendTencentWeiboError(base::Value const&) override { log.push_back("tencent error"); }
    void sendQzoneShareFinish() override { log.push_back("qzone"); }
    void sendQzoneShareError(base::Value const&) override { log.push_back("qzone error"); }
    void sendRenRenFeedFinish() override { log.push_back("renren"); }
    void sendRenRenFeedError(base::Value const&) override { log.push_back("renren error"); }
};

// The share channels' posts against the stand-in networks over HTTPS.
class ShareStandinTest : public StandinTest { };

TEST_F(ShareStandinTest, WeiboStatusIsPostedOnceAndARepeatIsRefused)
{
    // The expiry is an hour ahead so the saved token still counts as logged in after both posts.
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::sina,
        base::Dictionary { { "userId", "5820391745" }, { "access_token", "2.00STANDIN" }, { "expireTime", base::Date::now().seconds + 3600 } });
    auto model = kd::KDShareBaseModel::create<kd::KDShareSinaModel>(std::nullopt, "4837016952", "secret", "http://www.mirelle.test/weibo/callback");
    auto vo = std::make_shared<kd::KDShareVo>();
    vo->message = "摇一摇，百元红包等你拿";
    vo->shareUrl = "http://m.mirelle.test/shake?source=dostra";
    // Both callbacks record the reply's message, so the list holds the outcomes in order whichever
    // way each post ends.
    std::vector<std::string> results;
    for (int i = 0; i < 2; ++i) {
        model->sendContent(
            base::Dictionary { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(vo)) } },
            [&](base::Value const& r) { results.push_back(r["message"].toText()); }, [&](base::Value const& r) { results.push_back(r["message"].toText()); });
        // Waiting for i + 1 results means the second, identical post goes out only after the first
        // has been answered.
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return results.size() == static_cast<std::size_t>(i + 1); }, 10.0));
    }
    // The first post is accepted and the identical repeat is refused.
    EXPECT_EQ(results, (std::vector<std::string> { "新浪微博分享成功", "新浪微博分享失败，相同内容15分钟内不能重复分享" }));
    // The refusal leaves the saved authorization in place.
    EXPECT_TRUE(KDOAuth2Engine::isLoggedIn(KDOAuth2Engine::sina));

    std::string name;
    // The failure handler writes a non-empty marker so the wait below ends either way.
    model->getUserInfo(
        {}, [&](base::Value const& r) { name = r["name"].toText(); }, [&](base::Value const&) { name = "failed"; });
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return !name.empty(); }, 10.0));
    EXPECT_EQ(name, "红包达人");
}

TEST_F(ShareStandinTest, NetworkPostsAreAccepted)
{
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::tencent, base::Dictionary { { "access_token", "TT" }, { "openid", "TO" }, { "openkey", "TK" } });
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::qzone, base::Dictionary { { "access_token", "QT" }, { "openid", "QO" } });
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::renren, base::Dictionary { { "access_token", "RT" } });
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::kaixin, base::Dictionary { { "access_token", "KT" } });
    auto listener = std::make_shared<ShareListener>();
    // One engine, made for the tencent channel, is passed to the tencent, qzone and renren calls;
    // the kaixin call takes none.
    auto engine = KDOAuth2Engine::create(KDOAuth2Engine::tencent, "APPKEY", "SECRET", {});
    auto tencent = std::make_shared<kd::KDTencentAPIService>();
    auto qzone = std::make_shared<kd::KDQzoneAPIService>();
    auto renren = std::make_shared<kd::KDRenrenAPIService>();
    auto kaixin = std::make_shared<kd::KDKaixinAPIService>();
    // The delegate is set through the base delegate type; every service gets the same listener.
    for (auto service : std::initializer_list<std::shared_ptr<kd::KDShareBaseService>> { tencent, qzone, renren, kaixin })
        service->setDelegate(std::static_pointer_cast<kd::KDBaseNetworkDelegate>(listener));
    tencent->sendTencentWeiboWithContent("百元红包等你拿", "http://img.mirelle.test/1.jpg", "127.0.0.1", engine);
    qzone->sendQzoneShare("限时抢购", "http://m.mirelle.test/d?id=7", "Dostra", "http://m.mirelle.test", "百元红包", "http://img.mirelle.test/1.jpg", engine);
    renren->sendFeedWithName("限时抢购", "百元红包", "http://m.mirelle.test/d?id=7", "http://img.mirelle.test/1.jpg", engine);
    kaixin->sendKaixinRecordWithText("百元红包等你拿", "http://img.mirelle.test/1.jpg");
    // Error entries count toward the four too, so a failed post ends the wait early and shows up
    // in the comparison below.
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return listener->log.size() == 4; }, 10.0));
    // Sorted because the four replies may come back in any order.
    std::sort(listener->log.begin(), listener->log.end());
    EXPECT_EQ(listener->log, (std::vector<std::string> { "kaixin", "qzone", "renren", "tencent" }));
}

// The app's own share links to its download page and logo on the static-file host: both are there,
// the logo small enough for a WeChat thumbnail (32K).
TEST_F(ShareStandinTest, TheAppShareLinksAreServed)
{
    struct Case {
        std::string url;
        char const* contentType;
    } const cases[] = {
        { app::VelmoAppShare::downloadPageUrl(), "text/html; charset=utf-8" },
        { app::VelmoAppShare::logoUrl(), "image/png" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = get(c.url);
        EXPECT_EQ(request->statusCode(), 200);
        // A missing header compares as an empty string, so the failure names the expected type.
        auto const* type = net::findHeader(request->responseHeaders(), "Content-Type");
        EXPECT_EQ(type ? *type : std::string(), c.contentType);
        if (std::string(c.contentType) == "image/png") {
            auto const& bytes = request->responseData();
            // 32 KiB, the WeChat thumbnail limit.
            EXPECT_LE(bytes.size(), 32u * 1024);
            // The bytes must decode as a PNG, not just carry the right header.
            EXPECT_TRUE(ui::codecs::decodePng(std::span(bytes.data(), bytes.size())));
        } else {
            // The page must contain the app's slogan.
            EXPECT_NE(request->responseText().find(app::VelmoAppShare::slogan), std::string::npos);
        }
    }
}

} // namespace
