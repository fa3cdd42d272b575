/*
 * Checks the share model: how it tags outgoing links with source, channel type and the signed-in
 * user's invite code; which fields of a share record survive copying and archiving; which channel
 * model each share tag maps to; and a WeChat share from record to reply. The signed-in user lives
 * in the shared data model singleton, so tests set or clear it before calling outUrlString.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "app/sharing/VelmoShareModel.h"
#include "framework/share/KDShareComposerModels.h"
#include "framework/share/KDShareQQModels.h"
#include "framework/share/KDShareSinaModel.h"
#include "framework/share/KDShareWeixinModel.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/sdk/Wechat.h"
#include "tests/support/TestFixture.h"

#include <optional>
#include <vector>

namespace {

using app::VelmoShareModel;
using app::VelmoShareVo;

class VelmoShareModelTest : public testing_support::MirelleTest {
protected:
    // Puts a user with the given invite code into the singleton's session; nullopt gives a
    // signed-in user with no code.
    void signIn(std::optional<std::string> inviteCode)
    {
        auto user = std::make_shared<app::KDUserVo>();
        user->userId = "1001";
        user->inviteCode = std::move(inviteCode);
        app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    }
};

TEST_F(VelmoShareModelTest, LinksAreTaggedWithSourceChannelAndInviteCode)
{
    struct Case {
        char const* name;
        std::string link;
        int tag;
        bool signedIn;
        std::optional<std::string> inviteCode;
        std::string expected;
    };
    // Tags 2232 to 2239, except 2236, add the share_Type values listed; 2236, 2240 and 0 add none.
    // mId is added only for a signed-in user with a code, even an empty one. It is
    // percent-encoded, so a code holding & and = cannot add a parameter. The separator before
    // source is the caller's: without '?', the text is glued straight on.
    Case const cases[] {
        { "QQ friend", "http://m.test/d?", 2232, false, {}, "http://m.test/d?source=fendra_app&share_Type=4" },
        { "QZone", "http://m.test/d?", 2233, false, {}, "http://m.test/d?source=fendra_app&share_Type=8" },
        { "QQ microblog", "http://m.test/d?", 2234, false, {}, "http://m.test/d?source=fendra_app&share_Type=2" },
        { "Sina", "http://m.test/d?", 2235, false, {}, "http://m.test/d?source=fendra_app&share_Type=1" },
        { "RenRen has no type", "http://m.test/d?", 2236, false, {}, "http://m.test/d?source=fendra_app" },
        { "SMS", "http://m.test/d?", 2237, false, {}, "http://m.test/d?source=fendra_app&share_Type=5" },
        { "WeChat chat", "http://m.test/d?id=3&", 2238, false, {}, "http://m.test/d?id=3&source=fendra_app&share_Type=0" },
        { "moments, invite code", "http://m.test/d?", 2239, true, "AB12", "http://m.test/d?source=fendra_app&share_Type=10&mId=AB12" },
        { "outside the channels", "http://m.test/d?", 2240, true, "AB12", "http://m.test/d?source=fendra_app&mId=AB12" },
        { "no tag", "http://m.test/d?", 0, false, {}, "http://m.test/d?source=fendra_app" },
        { "user without a code", "http://m.test/d?", 2238, true, std::nullopt, "http://m.test/d?source=fendra_app&share_Type=0" },
        { "empty code", "http://m.test/d?", 2238, true, "", "http://m.test/d?source=fendra_app&share_Type=0&mId=" },
        { "code that would add a parameter", "http://m.test/d?", 2238, true, "A&mId=B", "http://m.test/d?source=fendra_app&share_Type=0&mId=A%26mId%3DB" },
        { "no separator is the caller's", "http://m.test/d", 2238, false, {}, "http://m.test/dsource=fendra_app&share_Type=0" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The user is set or cleared each pass because the session is shared across cases.
        if (c.signedIn)
            signIn(c.inviteCode);
        else
            app::VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
        EXPECT_EQ(VelmoShareModel::outUrlString(c.link, c.tag), c.expected);
    }
}

TEST_F(VelmoShareModelTest, ShareRecordKeepsItsChannelOnlyInMemory)
{
    auto record = std::make_shared<VelmoShareVo>();
    EXPECT_EQ(record->shareToTag, 0);
    EXPECT_FALSE(record->messageSuffix);
    EXPECT_TRUE(record->needAppendDostraDownload);

    record->shareToTag = app::VelmoShareChannel::weixinMoments;
    record->messageSuffix = "（来自摇红包）";
    record->message = "摇到20元红包";
    // Key-value setting reaches shareToTag too, overwriting the channel set just above.
    base::setValueForKey(*record, "shareToTag", 2233);
    EXPECT_EQ(record->shareToTag, 2233);

    // A copy keeps the message but drops shareToTag and messageSuffix.
    auto copy = std::dynamic_pointer_cast<VelmoShareVo>(record->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->shareToTag, 0);
    EXPECT_FALSE(copy->messageSuffix);
    EXPECT_EQ(copy->message, "摇到20元红包");

    // Archiving keeps the message but not the tag or suffix, and needAppendDostraDownload comes
    // back false, though a new record starts true.
    auto bytes = base::KeyedArchiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(record)));
    ASSERT_TRUE(bytes);
    auto back = base::KeyedUnarchiver::unarchive(*bytes).objectAs<VelmoShareVo>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->shareToTag, 0);
    EXPECT_FALSE(back->messageSuffix);
    EXPECT_FALSE(back->needAppendDostraDownload);
    EXPECT_EQ(back->message, "摇到20元红包");
}

TEST_F(VelmoShareModelTest, ChannelsByTag)
{
    // WeChat chat and moments share one model and are told apart by the scene, 0 and 1. RenRen's
    // tag 2236 and unknown tags give no model.
    auto model = VelmoShareModel::create();
    ASSERT_TRUE(model->weixinModel());
    EXPECT_EQ(model->channelModelForTag(2238), model->weixinModel());
    EXPECT_EQ(model->channelModelForTag(2239), model->weixinModel());
    EXPECT_EQ(VelmoShareModel::weixinSceneForTag(2238), 0);
    EXPECT_EQ(VelmoShareModel::weixinSceneForTag(2239), 1);
    // RenRen is never set: nothing sends through it.
    EXPECT_FALSE(model->renrenModel());
    EXPECT_FALSE(model->channelModelForTag(2236));
    EXPECT_FALSE(model->channelModelForTag(1));

    // The other channels, each with the app's ids for its network.
    for (int tag : { 2232, 2233, 2234 }) {
        ASSERT_TRUE(model->channelModelForTag(tag));
        // Each QQ tag's model carries the app's QQ id; the friend and QZone models are distinct
        // objects.
        EXPECT_EQ(model->channelModelForTag(tag)->appId(), VelmoShareModel::qqAppId());
    }
    EXPECT_NE(model->channelModelForTag(2232), model->channelModelForTag(2233));
    ASSERT_EQ(model->channelModelForTag(2235), model->sinaModel());
    EXPECT_EQ(model->sinaModel()->appKey(), VelmoShareModel::sinaAppKey());
    EXPECT_EQ(model->sinaModel()->callBackUrl(), VelmoShareModel::sinaCallBackUrl());
    EXPECT_EQ(model->channelModelForTag(2237), model->smsModel());
    EXPECT_TRUE(model->smsModel());
    // The QQ base model's state is reset by hand so the next test starts without it.
    kd::KDShareQQBaseModel::resetForTesting();
}

// The whole road of a WeChat share: the record, the message handed to WeChat, and WeChat's
// answer coming back as a URL through the app's handler.
TEST_F(VelmoShareModelTest, WeChatAnswerReachesTheSharerThroughTheUrlHandler)
{
    sdk::Wechat::registerApp("WXTEST0001");
    sdk::Wechat::setInstalled(true);
    auto model = VelmoShareModel::create();
    auto record = std::make_shared<VelmoShareVo>();
    record->message = "摇到20元红包，快来摇";
    record->shareUrl = VelmoShareModel::outUrlString("http://m.test/shake?", 2238);
    record->imageNormal = "http://img.test/prize.png";
    std::vector<std::string> results;
    // sendContent gets the record and scene 0 as a dictionary. The second callback records "hide"
    // when its result holds hideLoading, and the first records the result's message.
    model->weixinModel()->sendContent(
        base::Dictionary { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(record)) }, { "WXScene", 0 } },
        [&](base::Value const& result) { results.push_back(result["message"].toText()); },
        [&](base::Value const& result) { results.push_back(result["hideLoading"].isNil() ? "failed" : "hide"); });
    // The pending request is answered 404 and the run loop drained; the message still goes to
    // WeChat with the tagged link.
    ASSERT_TRUE(transport().respond(404));
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(sdk::Wechat::sentMessages().size(), 1u);
    EXPECT_EQ(sdk::Wechat::sentMessages()[0].message.webpageUrl, "http://m.test/shake?source=fendra_app&share_Type=0");

    // WeChat's success reply, handled by a new app handler, reaches the WeChat model's first
    // callback after the hideLoading call, so results hold both in that order.
    auto handler = std::make_shared<app::VelmoAppHandler>();
    handler->handleOpenURL(net::Url::parse(sdk::Wechat::sendMessageReplyUrl(sdk::WechatErrorCode::success)), "com.tencent.xin");
    EXPECT_EQ(results, (std::vector<std::string> { "hide", "发送成功" }));
}

} // namespace
