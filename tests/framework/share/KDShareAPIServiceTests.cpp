/*
 * Drives the Tencent, QZone, Renren and Kaixin share services against the fake transport. Each
 * post must go to its endpoint as a POST form built from the stored record for its network, and
 * each reply becomes a finish or error call on one Listener. A missing or incomplete record, or a
 * host configured over plain HTTP, ends the post before anything is sent. The Renren signature
 * helpers are checked on their own at the end.
 */
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/share/KDKaixinAPIService.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDQzoneAPIService.h"
#include "framework/share/KDRenrenAPIService.h"
#include "framework/share/KDTencentAPIService.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "tests/framework/share/ShareTest.h"

#include <functional>
#include <vector>

namespace {

using kd::KDOAuth2Engine;

// Hears every service's answers.
struct Listener : kd::KDBaseNetworkDelegate
    , kd::KDKaixinAPIServiceDelegate
    , kd::KDTencentAPIServiceDelegate
    , kd::KDQzoneAPIServiceDelegate
    , kd::KDRenrenAPIServiceDelegate {
    std::vector<std::string> log;
    // ':nil' marks an error raised before any reply, ':reply' one carrying the server's answer.
    void note(char const* what, base::Value const& reply) { log.push_back(std::string(what) + (reply.isNil() ? ":nil" : ":reply")); }
    void didNetworkError(base::Dictionary const&) override { log.push_back("network"); }
    void sendKaixinRecordFinish() override { log.push_back("ok"); }
    void sendKaixinRecordError(base::Value const& reply) override { note("error", reply); }
    void sendTencentWeiboFinish() override { log.push_back("ok"); }
    void sendTencentWeiboError(base::Value const& reply) override { note("error", reply); }
    void sendQzoneShareFinish() override { log.push_back("ok"); }
    void sendQzoneShareError(base::Value const& reply) override { note("error", reply); }
    void sendRenRenFeedFinish() override { log.push_back("ok"); }
    void sendRenRenFeedError(base::Value const& reply) override { note("error", reply); }
};

class KDShareAPIServiceTest : public ShareTest {
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        listener = std::make_shared<Listener>();
        // Its key APPKEY is the consumer key in the Tencent and QZone bodies; the tokens in those
        // bodies come from the stored records, not from the engine.
        engine = KDOAuth2Engine::create(KDOAuth2Engine::tencent, "APPKEY", "SECRET", "https://www.mirelle.test/cb");
    }

    template<typename Service>
    std::shared_ptr<Service> service()
    {
        auto made = std::make_shared<Service>();
        // The listener is set only through its KDBaseNetworkDelegate base; the service-specific
        // finish and error calls still reach it, as the logs show.
        made->setDelegate(std::static_pointer_cast<kd::KDBaseNetworkDelegate>(listener));
        return made;
    }

    std::string decodedBody()
    {
        // Plus signs become spaces before percent-decoding, so a literal %2B still decodes to a
        // plus; a body that fails to decode becomes empty and fails the comparison.
        return base::percentDecode(base::replaceAll(transport().last().bodyText(), "+", " ")).value_or("");
    }

    std::shared_ptr<Listener> listener;
    std::shared_ptr<KDOAuth2Engine> engine;
};

TEST_F(KDShareAPIServiceTest, EachServicePostsItsFormAndJudgesItsReply)
{
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::tencent, base::Dictionary { { "access_token", "TT" }, { "openid", "TO" }, { "openkey", "TK" } });
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::qzone, base::Dictionary { { "access_token", "QT" }, { "openid", "QO" } });
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::renren, base::Dictionary { { "access_token", "RT" } });
    auto tencent = service<kd::KDTencentAPIService>();
    auto qzone = service<kd::KDQzoneAPIService>();
    auto renren = service<kd::KDRenrenAPIService>();

    struct Case {
        char const* name;
        std::function<void()> post;
        std::string url;
        std::string body;
        // Replies and what the delegate hears for each.
        std::vector<std::pair<std::string, std::string>> replies;
    };
    // The expected sig takes the parameters sorted by key, each as key=value with no separators
    // and the empty message included, appends the secret of the engine passed to the post, and
    // hashes with md5.
    std::string const renrenSig = kd::md5("access_token=RTdescription=红包来了format=jsonimage=http://img.test/1.jpgmessage="
                                          "method=feed.publishFeedname=限时抢购url=http://m.test/d?id=7v=1.0SECRET");
    // Tencent counts errcode 0, as number or text, or no errcode at all, as success. QZone counts
    // ret 0 or no ret as success. Renren fails on an error_code, while an empty error_msg alone
    // still succeeds.
    Case const cases[] {
        { "tencent with picture", [&] { tencent->sendTencentWeiboWithContent("红包来了", "http://img.test/1.jpg", "10.0.0.8", engine); },
            "https://tencent.test/api/t/add_pic_url",
            "oauth_consumer_key=APPKEY&access_token=TT&openid=TO&clientip=10.0.0.8&oauth_version=2.a&scope=all&format=json"
            "&content=红包来了&pic_url=http://img.test/1.jpg&syncflag=1",
            { { R"({"errcode":0,"data":{"id":"1"}})", "ok" }, { R"({"errcode":4,"msg":"dirty"})", "error:reply" }, { "{}", "ok" } } },
        { "tencent text only", [&] { tencent->sendTencentWeiboWithContent("红包来了", "", engine); }, "https://tencent.test/api/t/add",
            "oauth_consumer_key=APPKEY&access_token=TT&openid=TO&clientip=&oauth_version=2.a&scope=all&format=json&content=红包来了&syncflag=1",
            { { R"({"errcode":"0"})", "ok" } } },
        { "qzone", [&] { qzone->sendQzoneShare("限时抢购", "http://m.test/d?id=7", "Mirelle", "http://m.test", "红包来了", "http://img.test/1.jpg", engine); },
            "https://api.qzone.test/share/add_share",
            "oauth_consumer_key=APPKEY&access_token=QT&openid=QO&title=限时抢购&url=http://m.test/d?id=7&site=Mirelle&fromurl=http://m.test"
            "&comment=红包来了&images=http://img.test/1.jpg",
            { { R"({"ret":0})", "ok" }, { R"({"msg":"ok"})", "ok" }, { R"({"ret":100030,"msg":"no right"})", "error:reply" } } },
        { "renren", [&] { renren->sendFeedWithName("限时抢购", "红包来了", "http://m.test/d?id=7", "http://img.test/1.jpg", KDOAuth2Engine::create(3, "RK", "SECRET", {})); },
            "https://api.renren.test/restserver.do",
            "access_token=RT&description=红包来了&format=json&image=http://img.test/1.jpg&message=&method=feed.publishFeed&name=限时抢购"
            "&url=http://m.test/d?id=7&v=1.0&sig="
                + renrenSig,
            { { R"({"post_id":1})", "ok" }, { R"({"error_code":200,"error_msg":"no permission"})", "error:reply" }, { R"({"error_msg":""})", "ok" } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each reply is answered to a fresh post, so every reply is judged on its own request.
        for (auto const& [reply, heard] : c.replies) {
            SCOPED_TRACE(reply);
            listener->log.clear();
            c.post();
            EXPECT_EQ(transport().last().urlText(), c.url);
            EXPECT_EQ(transport().last().request.method, "POST");
            EXPECT_EQ(decodedBody(), c.body);
            answer(200, reply);
            EXPECT_EQ(listener->log, std::vector<std::string> { heard });
        }
        // A refusal with an error status still reaches the error operation; one without a
        // reply is a network error.
        listener->log.clear();
        c.post();
        // A JSON refusal carrying each service's error field, sent with a 400 status.
        answer(400, R"({"error":"bad","errcode":1,"ret":1,"error_msg":"bad"})");
        c.post();
        answer(503, "busy");
        EXPECT_EQ(listener->log, (std::vector<std::string> { "error:reply", "network" }));
    }
}

TEST_F(KDShareAPIServiceTest, MissingTokensAndPlainHostsSendNothing)
{
    auto kaixin = service<kd::KDKaixinAPIService>();
    auto tencent = service<kd::KDTencentAPIService>();
    auto qzone = service<kd::KDQzoneAPIService>();
    auto renren = service<kd::KDRenrenAPIService>();
    auto postAll = [&] {
        kaixin->sendKaixinRecordWithText("红包", "http://img.test/1.jpg");
        tencent->sendTencentWeiboWithContent("红包", "1.2.3.4", engine);
        qzone->sendQzoneShare("t", "u", "s", "f", "c", "i", engine);
        renren->sendFeedWithName("n", "d", "u", "i", engine);
    };
    // With no stored records each of the four services reports an error without a reply.
    postAll();
    EXPECT_EQ(listener->log, (std::vector<std::string> { "error:nil", "error:nil", "error:nil", "error:nil" }));

    // Records lacking an entry the post needs; the Tencent openkey is needed although not sent.
    listener->log.clear();
    // The Tencent openkey is empty and the QZone openid is empty, and each of those alone stops
    // its post.
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::tencent, base::Dictionary { { "access_token", "TT" }, { "openid", "TO" }, { "openkey", "" } });
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::qzone, base::Dictionary { { "access_token", "QT" }, { "openid", "" } });
    tencent->sendTencentWeiboWithContent("红包", "1.2.3.4", engine);
    qzone->sendQzoneShare("t", "u", "s", "f", "c", "i", engine);
    EXPECT_EQ(listener->log, (std::vector<std::string> { "error:nil", "error:nil" }));

    // The Kaixin host is configured over plain HTTP here: the token stays home.
    listener->log.clear();
    KDOAuth2Engine::saveAuthorizeData(KDOAuth2Engine::kaixin, base::Dictionary { { "access_token", "KT" } });
    kaixin->sendKaixinRecordWithText("红包", "http://img.test/1.jpg");
    // Reported as a network error rather than error:nil, and no request leaves.
    EXPECT_EQ(listener->log, std::vector<std::string> { "network" });
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(KDShareAPIServiceTest, SignaturesSortKeysWithoutRegardToCaseAndSkipNonText)
{
    base::Dictionary params { { "b", "2" }, { "A", "1" }, { "n", 5 }, { "C", "3" } };
    // Keys sort without regard to case (A, b, C), the numeric n is skipped, and pairs join without
    // separators before the secret.
    EXPECT_EQ(kd::KDRenrenAPIService::generateSig(params, "S"), kd::md5("A=1b=2C=3S"));
    // getSignature takes an already joined query, drops its & separators and appends the secret.
    EXPECT_EQ(kd::KDRenrenAPIService::getSignature("a=1&b=2", "S"), kd::md5("a=1b=2S"));
}

} // namespace
