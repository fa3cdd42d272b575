/*
 * Fixture for the share screen tests, built on StartupServicesTest. SetUp first runs the base
 * SetUp, then sets the QQ app id in the environment, builds the bundle and window, and runs the
 * main loop until idle so the page is live. TearDown clears the window and environment before the
 * base TearDown. The helpers set which apps count as installed, sign in to QQ, build a share
 * record, read the shown tip and count recorded share events.
 */
#pragma once

#include "app/core/AppSecrets.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/share/VelmoShareVo.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDProgressHud.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/share/KDOAuth2Engine.h"
#include "platform/base/Bundle.h"
#include "platform/base/RunLoop.h"
#include "platform/sdk/QqApi.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/app/startup/StartupServicesTest.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <filesystem>
#include <memory>
#include <string>

namespace share_testing {

// The share screens' fixture: a bundle holding the share pictures, WeChat registered under the
// fixture bundle's id, and a key window whose navigation shows a plain page to put screens over.
class ShareScreenTest : public startup_testing::StartupServicesTest {
protected:
    void SetUp() override
    {
        StartupServicesTest::SetUp();
        ::setenv("MIRELLE_SECRET_QQ_APP_ID", "100000001", 1);
        // Reset after the QQ id variable is set here and again after it is unset in TearDown.
        app::AppSecrets::resetForTesting();
        namespace fs = std::filesystem;
        auto bundle = tempRoot() / "bundle";
        // The fixture bundle is copied under the temp root, so the added pictures never touch the
        // fixture itself.
        fs::copy(fixturePath("bundle"), bundle, fs::copy_options::recursive);
        // Every listed picture is a copy of one palette image; the screens only look files up by
        // these names.
        for (auto const* name : { "home_share_weixin@2x.png", "home_share_weixin_no@2x.png", "home_share_pengyouquan@2x.png",
                 "home_share_pengyouquan_no@2x.png", "home_share_qq@2x.png", "home_share_qq_no@2x.png",
                 "home_share_qqkongjian@2x.png", "home_share_qqkongjian_no@2x.png", "v6_share_weixin_btn.png", "tip_ok.png",
                 "tip_error.png" })
            fs::copy_file(fixturePath("images/palette.png"), bundle / name);
        // The main bundle now points at the copy.
        base::Bundle::setMainPath(bundle.string());
        sdk::Wechat::registerApp("WXTEST0001");
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        page = kd::KDBaseViewCTL::create();
        window->setRootViewController(kd::KDNavigationViewCTL::create(page));
        base::RunLoop::main().runUntilIdle();
    }

    void TearDown() override
    {
        // The root is cleared first so the navigation and page are let go before the window is.
        window->setRootViewController(nullptr);
        window.reset();
        page.reset();
        ::unsetenv("MIRELLE_SECRET_QQ_APP_ID");
        app::AppSecrets::resetForTesting();
        StartupServicesTest::TearDown();
    }

    static void setInstalled(bool weixin, bool qq)
    {
        sdk::Wechat::setInstalled(weixin);
        sdk::QqApi::setQqInstalled(qq);
    }

    // A QQ session that lasts beyond the test's clock.
    static void signInQQ()
    {
        kd::KDOAuth2Engine::saveAuthorizeData(kd::KDOAuth2Engine::tencent,
            base::Dictionary { { "access_token", "qq-token" }, { "openId", "qq-open" }, { "expirationDate", 2000000000.0 } });
    }

    // A record that WeChat takes without fetching a thumbnail.
    static std::shared_ptr<app::VelmoShareVo> record(std::string message)
    {
        auto share = std::make_shared<app::VelmoShareVo>();
        share->message = std::move(message);
        share->title = "Mirelle";
        share->shareUrl = "http://m.test/download.html?source=fendra_app";
        share->imageNormal = "bundle://v6_share_weixin_btn.png";
        share->previewText = "摇一摇，天天领现金红包！";
        return share;
    }
    static base::Value value(std::shared_ptr<app::VelmoShareVo> const& share)
    {
        // Wraps the record as a base::Object so it can travel in a params dictionary.
        return base::Value(std::static_pointer_cast<base::Object>(share));
    }

    std::string tipText() const
    {
        // Looks the HUD up by the tip tag. The result is the label text followed directly by the
        // details text, or an empty string when no tip is shown.
        auto hud = std::dynamic_pointer_cast<kd::KDProgressHud>(window->viewWithTag(kd::tipHudTag));
        return hud ? hud->labelText() + hud->detailsLabelText() : "";
    }
    // The picture beside the tip: "tip_ok.png" for a success, "tip_error.png" for a failure.
    std::string tipPicture() const { return testing_support::shownTipPicture(*window); }

    // The usage events "s" recorded so far.
    static int shareEvents()
    {
        int count = 0;
        // Each stored line that starts with "s|" adds one to the count.
        for (auto const& line : storedLines())
            count += line.starts_with("s|");
        return count;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDBaseViewCTL> page;
};

} // namespace share_testing
