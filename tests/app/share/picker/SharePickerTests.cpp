/*
 * Tests the share picker sheet and the home popup, opened from a storyboard over the fixture's
 * page. It covers which channel buttons show and take touches for the installed apps, and how
 * WeChat and QQ replies, handed back through the app's URL handler, turn into tips and finish
 * calls. It also covers the pre-send block, layout on short windows and tablets, the status-bar
 * strip, and the slide animation. openPicker records every finish call in finishes, and reply
 * drains the main run loop so work queued by a reply has run before the checks.
 */
#include "app/navigation/QNScreenChrome.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "app/share/picker/VelmoHomeShareSelectVCL.h"
#include "app/share/picker/VelmoShareSelectVCL.h"
#include "app/sharing/VelmoShareModel.h"
#include "framework/share/KDShareQQModels.h"
#include "platform/base/DeviceProfile.h"
#include "platform/net/Url.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/app/share/ShareScreenTest.h"
#include "tests/support/ScreenTaps.h"

#include <vector>

using app::VelmoHomeShareSelectVCL;
using app::VelmoShareSelectVCL;
namespace channel = app::VelmoShareChannel;

namespace {

// A finish call's tag and status, compared as a pair; PrintTo lets gtest print it in failure
// messages.
struct Finish {
    int tag;
    int status;
    friend bool operator==(Finish const&, Finish const&) = default;
};

void PrintTo(Finish const& finish, std::ostream* out)
{
    *out << "{" << finish.tag << ", " << finish.status << "}";
}

class SharePickerTests : public share_testing::ShareScreenTest {
protected:
    // The sheet over the page, opened as its callers do, with the record in its parameters.
    template<typename Picker = VelmoShareSelectVCL>
    std::shared_ptr<Picker> openPicker(char const* scene, base::Value const& shareVo)
    {
        // Loads the scene from the VelmoShare storyboard; a scene whose controller is not a Picker
        // gives null, which callers assert against.
        auto picker = std::dynamic_pointer_cast<Picker>(app::VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoShare", scene));
        if (!picker)
            return nullptr;
        picker->setParameters(base::Dictionary { { "shareVo", shareVo } });
        page->addChildViewController(picker);
        page->view()->addSubview(picker->view());
        // Every finish call is recorded as a tag and status pair; the controller argument is
        // ignored.
        picker->setFinishBlock([this](int tag, int status, std::shared_ptr<ui::ViewController> const&) { finishes.push_back({ tag, status }); });
        picker->show();
        picker->view()->layoutIfNeeded();
        return picker;
    }
    static void tap(VelmoShareSelectVCL& picker, int tag)
    {
        // Taps the first button with the tag; if there is no such button, the test fails.
        for (auto const& button : picker.buttons()) {
            if (button->tag() == tag) {
                EXPECT_TRUE(testing_support::tap(button));
                return;
            }
        }
        FAIL() << "no button " << tag;
    }
    // Another app reopens this one with `url`.
    static void reply(std::string const& url, char const* source)
    {
        // A new handler is made per reply; draining the run loop lets anything the reply queued
        // run before the test checks.
        std::make_shared<app::VelmoAppHandler>()->handleOpenURL(net::Url::parse(url), source);
        base::RunLoop::main().runUntilIdle();
    }

    std::vector<Finish> finishes;
};

TEST_F(SharePickerTests, ChannelButtonsFollowTheInstalledApps)
{
    struct Case {
        bool weixin;
        bool qq;
    } const cases[] = { { true, true }, { false, true }, { true, false }, { false, false } };
    std::vector<int> const tags { channel::weixinChat, channel::weixinMoments, channel::qqFriend, channel::qZone };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "weixin " << c.weixin << ", qq " << c.qq);
        setInstalled(c.weixin, c.qq);
        // Button order is fixed: WeChat chat, moments, QQ friend, QZone. The two WeChat buttons
        // follow WeChat's install state, and the two QQ ones follow QQ's.
        std::vector<bool> const installed { c.weixin, c.weixin, c.qq, c.qq };

        auto sheet = openPicker("VelmoShareSelectVCL", {});
        ASSERT_TRUE(sheet);
        std::vector<int> sheetTags;
        std::vector<std::string> titles;
        std::vector<bool> enabled;
        for (auto const& button : sheet->buttons()) {
            sheetTags.push_back(button->tag());
            titles.push_back(button->titleForState(ui::ControlState::Normal).value_or(""));
            enabled.push_back(button->isEnabled());
        }
        EXPECT_EQ(sheetTags, tags);
        EXPECT_EQ(titles, (std::vector<std::string> { "微信", "朋友圈", "QQ", "空间" }));
        // A missing app's buttons stay in the sheet but are disabled.
        EXPECT_EQ(enabled, installed);
        // The second button's x is 12 + 65 + (320 - 284) / 3, that is 12 + 65 + 12 = 89, at y 30,
        // as a 65-point square.
        EXPECT_EQ(sheet->buttons()[1]->frame(), (ui::Rect { 12 + 65 + (320 - 284) / 3.0, 30, 65, 65 }));

        // The popup's own buttons: a missing app's shows its "_no" picture and takes no touches.
        auto popup = openPicker<VelmoHomeShareSelectVCL>("VelmoHomeShareSelectVCL", {});
        ASSERT_TRUE(popup);
        std::shared_ptr<ui::Button> const outlets[] = { popup->shareWithWX(), popup->shareWithPYQ(), popup->shareWithQQ(), popup->shareWithQQKJ() };
        char const* pictures[] = { "home_share_weixin", "home_share_pengyouquan", "home_share_qq", "home_share_qqkongjian" };
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(pictures[i]);
            auto picture = outlets[i]->backgroundImageForState(ui::ControlState::Normal);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->resourceName(), std::string(pictures[i]) + (installed[i] ? "@2x.png" : "_no@2x.png"));
            EXPECT_EQ(outlets[i]->tag(), tags[i]);
            // Unlike the sheet, the popup leaves its buttons enabled and turns touches off
            // instead.
            EXPECT_EQ(outlets[i]->isUserInteractionEnabled(), installed[i]);
            EXPECT_TRUE(outlets[i]->isEnabled());
        }
        // Both controllers leave the page before the next case opens new ones.
        popup->view()->removeFromSuperview();
        popup->removeFromParentViewController();
        sheet->view()->removeFromSuperview();
        sheet->removeFromParentViewController();
    }
}

// Only WeChat's "sent" reports a share done, with the success picture; a failure shows its
// message with the failure picture and reports 2, and a cancelled share reports nothing and
// leaves the sheet up.
TEST_F(SharePickerTests, WeChatRepliesGiveTheFinishStatus)
{
    // events is how much shareEvents grows across the case: two when sent, one when failed or
    // cancelled.
    struct Case {
        char const* name;
        int errCode;
        std::string tip;
        std::string picture;
        std::vector<Finish> finished;
        int events;
    } const cases[] = {
        { "sent", sdk::WechatErrorCode::success, "发送成功", "tip_ok.png", { { channel::weixinMoments, 0 } }, 2 },
        { "failed", sdk::WechatErrorCode::common, "发送失败", "tip_error.png", { { channel::weixinMoments, 2 } }, 1 },
        { "cancelled", sdk::WechatErrorCode::userCancel, "", "", {}, 1 },
    };
    setInstalled(true, true);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        finishes.clear();
        auto const eventsBefore = shareEvents();
        auto picker = openPicker("VelmoShareSelectVCL", value(record("摇到20元红包")));
        ASSERT_TRUE(picker);
        tap(*picker, channel::weixinMoments);
        base::RunLoop::main().runUntilIdle();
        ASSERT_FALSE(sdk::Wechat::sentMessages().empty());
        auto const& sent = sdk::Wechat::sentMessages().back();
        // The moments button sends with scene 1 and the record's message as the description.
        EXPECT_EQ(sent.scene, 1);
        EXPECT_EQ(sent.message.description, "摇到20元红包");

        reply(sdk::Wechat::sendMessageReplyUrl(c.errCode), "com.tencent.xin");
        EXPECT_EQ(tipText(), c.tip);
        EXPECT_EQ(tipPicture(), c.picture);
        // The tip shows at once, but the finish call waits; it comes only after the clock moves on
        // 2.1 seconds.
        EXPECT_TRUE(finishes.empty());
        clock().advance(2.1);
        EXPECT_EQ(finishes, c.finished);
        EXPECT_EQ(shareEvents() - eventsBefore, c.events);
        // The tip is hidden and the picker removed, so the next case reads only its own tip and
        // finish.
        kd::hideTip(*page);
        picker->view()->removeFromSuperview();
        picker->removeFromParentViewController();
    }
}

TEST_F(SharePickerTests, TheRecordSentComesFromThePreSendBlockWhenThereIsOne)
{
    setInstalled(true, true);
    // Without a pre-send block, the record in the page parameters is what WeChat chat sends, with
    // scene 0.
    auto picker = openPicker("VelmoShareSelectVCL", value(record("页面参数里的分享")));
    ASSERT_TRUE(picker);
    tap(*picker, channel::weixinChat);
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(sdk::Wechat::sentMessages().size(), 1u);
    EXPECT_EQ(sdk::Wechat::sentMessages()[0].message.description, "页面参数里的分享");
    EXPECT_EQ(sdk::Wechat::sentMessages()[0].scene, 0);

    std::vector<int> asked;
    // Once set, the block is asked on each tap with the tapped tag, and its record replaces the
    // one in the parameters.
    picker->setPreSendBlock([&](int tag, std::shared_ptr<ui::ViewController> const&) {
        asked.push_back(tag);
        return value(record("点击时给的分享"));
    });
    tap(*picker, channel::weixinChat);
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(sdk::Wechat::sentMessages().size(), 2u);
    EXPECT_EQ(sdk::Wechat::sentMessages()[1].message.description, "点击时给的分享");

    // A pre-send block that gives nothing takes the record away: WeChat gets nothing to send.
    picker->setPreSendBlock([&](int tag, std::shared_ptr<ui::ViewController> const&) {
        asked.push_back(tag);
        return base::Value();
    });
    tap(*picker, channel::weixinChat);
    base::RunLoop::main().runUntilIdle();
    // Still two: the third tap sent nothing, and the empty-content tip shows instead.
    EXPECT_EQ(sdk::Wechat::sentMessages().size(), 2u);
    EXPECT_EQ(tipText(), "分享内容不能为空");
    EXPECT_EQ(asked, (std::vector<int> { channel::weixinChat, channel::weixinChat }));
}

// QZone hands back to the opener once QQ is signed in (status 1); the share itself is the edit
// page's. QQ's return after a share reaches every picker as tag 2232, with how it went.
TEST_F(SharePickerTests, QZoneNeedsTheQQSignInAndQQRepliesReportAsQQFriend)
{
    setInstalled(true, true);
    auto picker = openPicker("VelmoShareSelectVCL", value(record("分享")));
    ASSERT_TRUE(picker);
    // Tapping QZone while signed out starts one QQ authorise call and finishes nothing until QQ's
    // login reply comes back.
    tap(*picker, channel::qZone);
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(finishes.empty());
    auto authorization = sdk::QqAuthorization::current();
    ASSERT_TRUE(authorization);
    ASSERT_EQ(authorization->authorizeCalls().size(), 1u);
    reply(authorization->loginReplyUrl("qq-token", "qq-open", 7776000), "com.tencent.mqq");
    // The login reply finishes QZone with status 1 and sends nothing to QQ.
    EXPECT_EQ(finishes, (std::vector<Finish> { { channel::qZone, 1 } }));
    EXPECT_TRUE(sdk::QqApi::sent().empty());

    // Signed in already: at once, and nothing is sent.
    finishes.clear();
    tap(*picker, channel::qZone);
    // With a token present, the tap finishes at once without a new authorise call, and the QZone
    // model is left with useToBind false.
    EXPECT_EQ(finishes, (std::vector<Finish> { { channel::qZone, 1 } }));
    EXPECT_FALSE(picker->shareModel()->qqZoneModel()->useToBind());
    EXPECT_EQ(authorization->authorizeCalls().size(), 1u);

    // QQ's return shows no tip, whatever it says.
    struct Case {
        char const* error;
        int status;
    } const replies[] = { { "0", 0 }, { "-4", 1 }, { "-3", 2 } };
    for (auto const& c : replies) {
        SCOPED_TRACE(c.error);
        finishes.clear();
        kd::hideTip(*page);
        reply(sdk::QqApi::shareReplyUrl(c.error), "com.tencent.mqq");
        EXPECT_EQ(finishes, (std::vector<Finish> { { channel::qqFriend, c.status } }));
        EXPECT_EQ(tipText(), "");
    }
}

// On a window 480 points tall the popup's outlets move to fit, once, as its view loads.
TEST_F(SharePickerTests, APopupOnAShortWindowMovesItsOutletsOnce)
{
    // Collects the y of the popup's outlets in a fixed order so the tall and short layouts can be
    // compared item by item.
    auto outlets = [](VelmoHomeShareSelectVCL& popup) {
        std::vector<double> ys;
        for (auto const& view : std::vector<std::shared_ptr<ui::View>> { popup.outImageView1(), popup.outLabel1(), popup.outLabel2(),
                 popup.shareWithWX(), popup.shareWithPYQ(), popup.outButton(), popup.shareWithQQ(), popup.shareWithQQKJ() })
            ys.push_back(view->frame().y());
        return ys;
    };
    auto tall = openPicker<VelmoHomeShareSelectVCL>("VelmoHomeShareSelectVCL", {});
    ASSERT_TRUE(tall);
    auto const tallYs = outlets(*tall);

    // A 320 by 480 window is made key before the second popup opens, so the popup lays out for
    // that height.
    auto shortWindow = ui::Window::create({ 0, 0, 320, 480 });
    shortWindow->makeKeyAndVisible();
    auto popup = openPicker<VelmoHomeShareSelectVCL>("VelmoHomeShareSelectVCL", {});
    ASSERT_TRUE(popup);
    // A second layout pass is forced; the expected shifts still hold, so the outlets are moved
    // only once.
    popup->viewWillLayoutSubviews();
    auto const shortYs = outlets(*popup);
    std::vector<double> moved;
    for (std::size_t i = 0; i < shortYs.size(); ++i)
        moved.push_back(shortYs[i] - tallYs[i]);
    // Shifts in order: image -30, labels -25 and -22, the two WeChat buttons -10, outButton +30,
    // the two QQ buttons +15.
    EXPECT_EQ(moved, (std::vector<double> { -30, -25, -22, -10, -10, 30, 15, 15 }));
    // The fixture's own window is made key again for later tests.
    window->makeKeyAndVisible();
}

// From system 7 the sheet has its own red strip across the top, where the status bar shows; the
// shake screen's popup adds none.
TEST_F(SharePickerTests, TheSheetsStripUnderTheStatusBarIsItsOwnRed)
{
    auto sheet = openPicker("VelmoShareSelectVCL", {});
    ASSERT_TRUE(sheet);
    // The strip is found by the chrome's status bar tag. It spans the top 20 points of a 320-wide
    // screen and is what a touch at 160,10 hits.
    auto strip = sheet->view()->viewWithTag(app::qnchrome::statusBarTag);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame(), (ui::Rect { 0, 0, 320, 20 }));
    EXPECT_EQ(strip->backgroundColor(), ui::Color::hex(0xFC4444));
    EXPECT_EQ(ui::Input::hitOnScreen({ 160, 10 }).view, strip);

    auto popup = openPicker<VelmoHomeShareSelectVCL>("VelmoHomeShareSelectVCL", {});
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->view()->viewWithTag(app::qnchrome::statusBarTag));
}

TEST_F(SharePickerTests, SheetSlidesUpAndDownInAThirdOfASecond)
{
    auto picker = openPicker("VelmoShareSelectVCL", {});
    ASSERT_TRUE(picker);
    double const height = ui::Screen::main().bounds().height();
    // Shown, the 180-point panel sits at the bottom of the screen: its y is the screen height
    // minus 180.
    EXPECT_EQ(picker->backgroundView()->frame(), (ui::Rect { 0, height - 180, 320, 180 }));
    EXPECT_EQ(picker->view()->alpha(), 1);
    // Dismissing moves the panel just below the screen and fades the view to 0, in one 0.3-second
    // animation.
    picker->dismissView();
    EXPECT_EQ(picker->backgroundView()->frame().y(), height);
    EXPECT_EQ(picker->view()->alpha(), 0);
    EXPECT_EQ(ui::ViewAnimator::shared().records().back().duration, 0.3);
}

// A tablet held sideways, or in a way the system can't tell, shows the sheet along the screen's
// long side; a phone, or a tablet held upright or flat, along the bottom.
TEST_F(SharePickerTests, ATabletHeldSidewaysShowsTheSheetAlongItsLongSide)
{
    struct Case {
        bool tablet;
        int orientation;
        ui::Rect shown;
    };
    // A phone at orientation 3 and a tablet at 1 or 5 put the panel along the bottom of the tall
    // side, at y 568 - 180 = 388 and 1024 - 180 = 844. A tablet at 3, 4 or 0 lays it 1024 wide at
    // y 768 - 180 = 588.
    Case const cases[] = {
        { false, 3, { 0, 568 - 180, 320, 180 } },
        { true, 1, { 0, 1024 - 180, 768, 180 } },
        { true, 5, { 0, 1024 - 180, 768, 180 } },
        { true, 3, { 0, 768 - 180, 1024, 180 } },
        { true, 4, { 0, 768 - 180, 1024, 180 } },
        { true, 0, { 0, 768 - 180, 1024, 180 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "tablet " << c.tablet << " orientation " << c.orientation);
        auto profile = c.tablet ? base::DeviceProfile::tablet() : base::DeviceProfile::phone();
        profile.deviceOrientation = c.orientation;
        base::DeviceProfile::setCurrent(profile);
        auto picker = openPicker("VelmoShareSelectVCL", {});
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->backgroundView()->frame(), c.shown);
        picker->dismissView();
        // Dismissed, the panel goes to the profile's screen height whatever the orientation.
        EXPECT_EQ(picker->backgroundView()->frame().y(), profile.screenHeight);
    }
}

} // namespace
