#include "app/navigation/QNForwardSingleton.h"
#include "app/views/alerts/EFAlertView.h"
#include "app/web/WebClasses.h"
#include "app/web/pages/QNInteractionWapWebVCL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/PageScript.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/Window.h"
#include "tests/tools/standin/StandinScreenTest.h"

namespace {

using app::QNInteractionWapWebVCL;

// The mobile site's H5 pages in the interaction page, through the app's whole stack.
class H5PageTest : public StandinScreenTest {
protected:
    std::shared_ptr<QNInteractionWapWebVCL> open(std::string const& url)
    {
        auto page = kd::KDBaseViewCTL::makeWithParams<QNInteractionWapWebVCL>({});
        page->setParameters(base::Value(base::Dictionary { { "url", url } }));
        navigation->pushViewController(page, false);
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return page->pageLoaded(); }, 10));
        // Idling after the load lets work queued while the page loaded finish before the test
        // reads the page or the screen.
        base::RunLoop::main().runUntilIdle();
        return page;
    }
    static std::string status(QNInteractionWapWebVCL& page)
    {
        return page.webView()->evaluateScript("document.getElementById('status').textContent");
    }
};

TEST_F(H5PageTest, TheSitesPagesTalkToTheAppAndAForeignOneIsNotHeard)
{
    auto const site = servers->url("mobileWeb") + "/h5/";
    auto toast = open(site + "toast.html");
    EXPECT_EQ(status(*toast), "已领取 5 元红包");
    EXPECT_TRUE(ui::findShownViewWithText("5元红包已放入您的账户"));
    EXPECT_NE(ui::describeScreen().find("\"双十二红包雨\""), std::string::npos);

    auto foreignSite = site;
    foreignSite.replace(foreignSite.find("127.0.0.1"), 9, "localhost");
    auto foreign = open(foreignSite + "foreign.html");
    EXPECT_EQ(status(*foreign), "未获应答");
    EXPECT_FALSE(ui::findShownViewWithText("外部对话框"));
    EXPECT_FALSE(ui::findShownViewWithText("外部页面的提示"));
}

TEST_F(H5PageTest, ARunawayScriptIsStoppedAndThePageGoesOn)
{
    // The budget is set before open, so the page's scripts run under it from their first
    // instruction.
    ui::PageScript::setInstructionBudget(4);
    auto page = open(servers->url("mobileWeb") + "/h5/runaway.html");
    EXPECT_EQ(status(*page), "倒计时中");
    EXPECT_TRUE(ui::findShownViewWithText("倒计时脚本已被中止"));
}

TEST_F(H5PageTest, TheMemberPageAsksTheAppsCommandsFromItsLinks)
{
    auto const site = servers->url("mobileWeb") + "/h5/";
    auto page = open(site + "commands.html?ask=get_location");
    // The wait itself is not asserted; if no reply arrives, the check below fails instead.
    base::RunLoop::main().runUntil([&] { return page->webView()->evaluateScript("window.replies.length") != "0"; }, 10);
    EXPECT_EQ(page->webView()->evaluateScript("document.getElementById('last').textContent"),
        "get_location:{\"pvcid\":110000,\"pvcname\":\"北京\"}");
}

} // namespace
