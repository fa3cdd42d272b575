/*
 * Tests the share edit page VelmoShareVCL, which is loaded through VelmoForwardSegue by its route
 * with a share record. It counts what can still be typed in UTF-16 units, refuses input over the
 * limit with an alert, and builds the message from the words, a space and the preview text. It
 * then sends to WeChat, QQ or QZone and ends on the reply. push loads and pushes the page, and
 * withSuffix builds a record with a suffix of a given length and a channel tag. The alert helpers
 * read and close the visible alerts.
 */
#include "app/share/edit/VelmoShareVCL.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "framework/KDUI/KDUIPlaceHolderTextView.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/Toolbar.h"
#include "tests/app/share/ShareScreenTest.h"
#include "tests/support/ScreenTaps.h"

#include <algorithm>
#include <optional>
#include <vector>

using app::VelmoShareVCL;
namespace channel = app::VelmoShareChannel;

namespace {

// Returns an empty string when times is zero or below.
std::string repeat(std::string const& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

class ShareEditPageTest : public share_testing::ShareScreenTest {
protected:
    // The page pushed by its route with the record (and a tip text when given).
    std::shared_ptr<VelmoShareVCL> push(std::shared_ptr<app::VelmoShareVo> const& share, std::optional<std::string> tipText = {})
    {
        // The route key makes LoadViewController build VelmoShareVCL; the record goes in as an
        // object value.
        base::Dictionary params { { "shareVo", value(share) }, { app::VelmoForwardSegue::routeKey, "VelmoShare@VelmoShareVCL" } };
        if (tipText)
            params.set("tipText", *tipText);
        auto loaded = std::dynamic_pointer_cast<VelmoShareVCL>(app::VelmoForwardSegue::LoadViewController(base::Value(params)));
        if (!loaded)
            return nullptr;
        page->navigationController()->pushViewController(loaded, /*animated=*/false);
        base::RunLoop::main().runUntilIdle();
        loaded->view()->layoutIfNeeded();
        return loaded;
    }
    // Unless a tag is given, the record is sent to QZone.
    static std::shared_ptr<app::VelmoShareVo> withSuffix(int suffixLength, int tag = channel::qZone)
    {
        auto share = record("摇到20元红包");
        share->messageSuffix = repeat("红", suffixLength);
        share->shareToTag = tag;
        return share;
    }
    static std::vector<std::string> alertMessages()
    {
        std::vector<std::string> messages;
        for (auto const& alert : ui::AlertView::visibleAlerts())
            messages.push_back(alert->message());
        return messages;
    }
    static void dismissAlerts()
    {
        for (auto const& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }
};

// Lengths are UTF-16 units: an emoji outside the basic plane counts twice.
TEST_F(ShareEditPageTest, TheLimitCountsUtf16UnitsOfTheWordsAndTheSuffix)
{
    // Each case gives the count label before and after one character, how many characters fit in
    // all, and the alert that refuses one more. An emoji is two units, so one drops the count from
    // 100 to 98 and only 50 fit.
    struct Case {
        char const* name;
        int suffix;
        std::optional<std::string> tipText;
        std::string character;
        std::string startCount;
        std::string countAfterOne;
        int fits;
        std::string refusal;
    } const cases[] = {
        { "Chinese, 30 of suffix", 30, {}, "中", "100", "99", 100, "总字数不能超过100字" },
        { "emoji, 30 of suffix", 30, {}, "😀", "100", "98", 50, "总字数不能超过100字" },
        { "tip text and suffix", 30, "购买后分享可返积分", "中", "100", "134", 135, "总字数不能超过100字" },
        { "tip text, no suffix: below zero is fine", 0, "购买后分享可返积分", "中", "130", "164", 165, "总字数不能超过130字" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto edit = push(withSuffix(c.suffix), c.tipText);
        ASSERT_TRUE(edit);
        auto text = edit->textView();
        EXPECT_EQ(edit->countLabel()->text(), c.startCount);
        EXPECT_TRUE(text->type(c.character));
        EXPECT_EQ(edit->countLabel()->text(), c.countAfterOne);
        // The rest is typed in one go, so exactly fits characters stand before the refused one.
        text->type(repeat(c.character, c.fits - 1));
        EXPECT_EQ(text->text(), repeat(c.character, c.fits));
        EXPECT_TRUE(ui::Keyboard::shared().isVisible());
        EXPECT_TRUE(alertMessages().empty());

        // One more is refused: the keyboard closes and an alert names the limit.
        EXPECT_FALSE(text->type("好"));
        EXPECT_EQ(text->text(), repeat(c.character, c.fits));
        EXPECT_FALSE(ui::Keyboard::shared().isVisible());
        EXPECT_EQ(alertMessages(), (std::vector<std::string> { c.refusal }));
        // The tip label is hidden only when no tip text was given.
        EXPECT_EQ(edit->tipLabel()->isHidden(), !c.tipText);
        dismissAlerts();
        page->navigationController()->popToRootViewController(false);
    }
}

TEST_F(ShareEditPageTest, APasteThatWouldPassTheLimitIsRefusedWhole)
{
    auto edit = push(withSuffix(120));
    ASSERT_TRUE(edit);
    auto text = edit->textView();
    text->type("早上好");
    // The range {3, 0} inserts at the end. Four emoji need 8 units with 7 left, so none of them is
    // taken.
    EXPECT_FALSE(text->replace({ 3, 0 }, repeat("😀", 4)));
    EXPECT_EQ(text->text(), "早上好");
    EXPECT_EQ(edit->countLabel()->text(), "7");
    dismissAlerts();
    // Replacing a range gives its units back.
    EXPECT_TRUE(text->replace({ 0, 3 }, repeat("😀", 5)));
    EXPECT_EQ(edit->countLabel()->text(), "0");
}

TEST_F(ShareEditPageTest, TheMessageIsTheWordsASpaceAndThePreviewText)
{
    // With a preview, the message is the typed text, a space, then the preview, even when the text
    // is empty or all spaces. Without a preview it is the words alone, and spaces alone count as
    // empty.
    struct Case {
        char const* name;
        std::string typed;
        std::optional<std::string> preview;
        std::optional<std::string> message;
    } const cases[] = {
        { "words", "一起来摇", "摇一摇，天天领现金红包！", "一起来摇 摇一摇，天天领现金红包！" },
        { "no words", "", "摇一摇，天天领现金红包！", " 摇一摇，天天领现金红包！" },
        { "spaces only pass the check with a preview", "  ", "摇一摇", "   摇一摇" },
        { "nothing at all", "  ", std::nullopt, std::nullopt },
        { "no preview: the words alone", "只有我的话", std::nullopt, "只有我的话" },
    };
    setInstalled(true, true);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Sends are counted before each case so exactly one new message, or none, is checked.
        auto const sentBefore = sdk::Wechat::sentMessages().size();
        auto share = withSuffix(0, channel::weixinChat);
        share->previewText = c.preview;
        auto edit = push(share);
        ASSERT_TRUE(edit);
        edit->textView()->type(c.typed);
        EXPECT_TRUE(testing_support::tap(edit->sendButton()));
        base::RunLoop::main().runUntilIdle();
        if (!c.message) {
            EXPECT_TRUE(ui::findShownViewWithText("分享内容不能为空"));
            EXPECT_EQ(sdk::Wechat::sentMessages().size(), sentBefore);
            // A person closes the alert before going on.
            EXPECT_TRUE(testing_support::tapText("确定"));
        } else {
            ASSERT_EQ(sdk::Wechat::sentMessages().size(), sentBefore + 1);
            EXPECT_EQ(sdk::Wechat::sentMessages().back().message.description, *c.message);
            // Scene 0 is the one expected for the weixinChat tag.
            EXPECT_EQ(sdk::Wechat::sentMessages().back().scene, 0);
        }
        page->navigationController()->popToRootViewController(false);
    }
}

// A QZone share stays until QQ comes back; QQ's answer shows no tip, reaches the opener with
// tag 2233, and the page goes back.
TEST_F(ShareEditPageTest, QZoneShareEndsWithQQsReply)
{
    setInstalled(true, true);
    signInQQ();
    struct Case {
        char const* error;
        int status;
    } const cases[] = { { "0", 0 }, { "-4", 1 }, { "-2", 2 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.error);
        // Any tip left from the previous case is hidden so the empty-tip check holds.
        kd::hideTip(*page);
        auto edit = push(withSuffix(10));
        ASSERT_TRUE(edit);
        // The page's bar carries its title beside the send button.
        auto const texts = testing_support::visibleTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), VelmoShareVCL::sceneTitle), texts.end()) << testing_support::screenText();
        std::vector<std::pair<int, int>> finished;
        edit->setFinishCallBack([&](int tag, int status) { finished.emplace_back(tag, status); });
        auto const sentBefore = sdk::QqApi::sent().size();
        edit->textView()->type("一起摇");
        EXPECT_TRUE(testing_support::tap(edit->sendButton()));
        base::RunLoop::main().runUntilIdle();
        ASSERT_EQ(sdk::QqApi::sent().size(), sentBefore + 1);
        EXPECT_TRUE(sdk::QqApi::sent().back().toQZone);
        // The page stays on top until QQ's reply arrives.
        EXPECT_EQ(page->navigationController()->topViewController(), edit);

        // Stands in for QQ opening the app with its share reply carrying the case's error code.
        std::make_shared<app::VelmoAppHandler>()->handleOpenURL(net::Url::parse(sdk::QqApi::shareReplyUrl(c.error)), "com.tencent.mqq");
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(finished, (std::vector<std::pair<int, int>> { { channel::qZone, c.status } }));
        EXPECT_EQ(tipText(), "");
        EXPECT_EQ(page->navigationController()->topViewController(), page);
    }
}

// A QQ microblog result with a message takes the page back, a failure's as a success's; the
// message shows with the picture of how it went.
TEST_F(ShareEditPageTest, AMicroblogResultWithAMessageEndsThePage)
{
    setInstalled(true, true);
    signInQQ();
    struct Case {
        int retCode;
        std::string tip;
        char const* picture;
    } const cases[] = { { 0, "分享成功", "tip_ok.png" }, { 100030, "分享失败：errorMsg:token is invalid\n权限不足", "tip_error.png" } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.tip);
        auto edit = push(withSuffix(0, channel::qqMicroBlog));
        ASSERT_TRUE(edit);
        auto authorization = sdk::QqAuthorization::current();
        ASSERT_TRUE(authorization);
        // API posts are counted before each case so only this send is checked.
        auto const postsBefore = authorization->apiRequests().size();
        edit->textView()->type("微博上也分享一下");
        EXPECT_TRUE(testing_support::tap(edit->sendButton()));
        base::RunLoop::main().runUntilIdle();
        ASSERT_EQ(authorization->apiRequests().size(), postsBefore + 1);
        EXPECT_TRUE(authorization->apiRequests().back().content.starts_with("微博上也分享一下 摇一摇，天天领现金红包！")) << authorization->apiRequests().back().content;
        EXPECT_EQ(page->navigationController()->topViewController(), edit);

        sdk::QqApiResponse response;
        response.retCode = c.retCode;
        // A failure carries errorMsg and a JSON msg. The expected tip joins them after its prefix
        // as "errorMsg:" + errorMsg + a newline + msg.
        if (c.retCode != 0) {
            response.errorMsg = "token is invalid";
            response.jsonResponse = base::Dictionary { { "msg", "权限不足" } };
        }
        authorization->scriptApiResponse(response);
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(tipText(), c.tip);
        EXPECT_EQ(tipPicture(), c.picture);
        EXPECT_EQ(page->navigationController()->topViewController(), page);
        // The tip is hidden before the next case pushes a new page.
        kd::hideTip(*page);
    }
}

TEST_F(ShareEditPageTest, RenRenSendsNothingAndTheKeyboardBarHidesTheKeyboard)
{
    auto edit = push(withSuffix(0, channel::renren));
    ASSERT_TRUE(edit);
    edit->textView()->type("人人");
    auto const requests = transport().requests().size();
    // handleSend is called directly. For RenRen the transport count and the tip must stay
    // unchanged.
    edit->handleSend();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport().requests().size(), requests);
    EXPECT_EQ(tipText(), "");

    edit->textView()->becomeFirstResponder();
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    // The keyboard's toolbar holds a flexible space then one button, whose action closes the
    // keyboard and resigns the text view.
    auto const& items = edit->keyboardToolbar()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0]->isFlexibleSpace());
    EXPECT_EQ(items[1]->title(), "隐藏键盘");
    items[1]->sendAction();
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_FALSE(edit->textView()->isFirstResponder());
}

} // namespace
