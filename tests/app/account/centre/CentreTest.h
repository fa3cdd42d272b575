#pragma once

#include "app/account/centre/QNPersonalCenterVCL.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/shell/QNPlaceholderVCL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDProgressHud.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <memory>
#include <string>

namespace centre_testing {

// The personal centre's fixture: the app's resources, a key window whose navigation starts on
// the personal centre (made from its storyboard, as the tab container makes it), the envelope
// balance answered with 28 yuan, and helpers for the user, the tip and the requests.
class CentreTest : public testing_support::MirelleTest {
protected:
    static constexpr char const* balanceReply = R"({"status":1,"totalprice":28,"redlist":[]})";

    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        kd::HostTable::resetForTesting();
        app::QNForwardSingleton::resetForTesting();
        transport().autoAnswer([](net::TransportRequest const& request) { return request.url && base::hasSuffix(request.url->path(), "/api/v2/myprize"); },
            { 200, balanceReply, {}, std::nullopt });
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        app::QNPersonalCenterVCL::setFavoriteSynchronizer({});
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        navigation.reset();
        screen.reset();
        app::QNForwardSingleton::resetForTesting();
        kd::HostTable::resetForTesting();
        base::Bundle::setMainPath(fixturePath("bundle").string());
        MirelleTest::TearDown();
    }

    // The personal centre at the root of the window's navigation, shown.
    std::shared_ptr<app::QNPersonalCenterVCL> openCentre()
    {
        screen = std::dynamic_pointer_cast<app::QNPersonalCenterVCL>(
            app::VelmoForwardSegue::LoadViewControllerFromStoryboard("QNPersonalCenter", "QNPersonalCenterVCL"));
        if (!screen)
            return nullptr;
        navigation = kd::KDNavigationViewCTL::create(screen);
        window->setRootViewController(navigation);
        settle();
        return screen;
    }

    static std::shared_ptr<app::KDUserVo> signIn(char const* phone = "13800138000", char const* name = "小红")
    {
        auto user = std::make_shared<app::KDUserVo>();
        user->userId = "20001";
        if (*phone)
            user->phone = phone;
        if (*name)
            user->name = name;
        app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
        return user;
    }

    // Runs what is due now and the held background work, then lets a second pass.
    void settle(double seconds = 1)
    {
        base::drainGlobal();
        base::RunLoop::main().runUntilIdle();
        clock().advance(seconds);
        base::drainGlobal();
        base::RunLoop::main().runUntilIdle();
    }

    std::string tipText() const { return testing_support::shownTip(*window); }

    // The navigation's top page: its class, or the scene a placeholder stands in for.
    std::string topPage() const
    {
        auto top = navigation->topViewController();
        if (auto placeholder = std::dynamic_pointer_cast<app::QNPlaceholderVCL>(top))
            return "scene " + placeholder->sceneName();
        return top ? top->className() : "<none>";
    }

    // The class of the page presented over the navigation (the sign-in page's sheet shows its top).
    std::string presentedPage() const
    {
        auto presented = navigation->presentedViewController();
        if (auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(presented))
            presented = sheet->topViewController();
        return presented ? presented->className() : "<none>";
    }

    int posts(char const* name) const { return testing_support::postCount(name); }

    std::size_t requestsTo(std::string const& pathEnd) const
    {
        std::size_t count = 0;
        for (auto const& recorded : const_cast<CentreTest*>(this)->transport().requests())
            count += recorded.request.url && base::hasSuffix(recorded.request.url->path(), pathEnd);
        return count;
    }

    static std::shared_ptr<ui::AlertView> lastAlert()
    {
        auto const& shown = ui::AlertView::shownAlerts();
        return shown.empty() ? nullptr : shown.back();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
    std::shared_ptr<app::QNPersonalCenterVCL> screen;
};

} // namespace centre_testing
