#pragma once

#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNHomeNavigationViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDProgressHud.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <memory>
#include <string>

// The account pages in a window over a plain navigation controller, with the shipped bundle
// and the fake transport: replies are given by hand, tips and alerts read back.
class AccountPageTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        kd::HostTable::resetForTesting();
        app::QNForwardSingleton::resetForTesting();
        testing_support::openNavigationWindow(window, navigation);
        clock().advance(1);
    }
    void TearDown() override
    {
        app::QNForwardSingleton::resetForTesting();
        kd::HostTable::resetForTesting();
        base::Bundle::setMainPath(fixturePath("bundle").string());
        MirelleTest::TearDown();
    }

    // The top page of the presented sheet, else of the window's navigation.
    template<class Page>
    std::shared_ptr<Page> topPage()
    {
        if (auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController()))
            return std::dynamic_pointer_cast<Page>(sheet->topViewController());
        return std::dynamic_pointer_cast<Page>(navigation->topViewController());
    }
    void reply(int status, std::string body)
    {
        transport().respond(status, std::move(body));
        base::RunLoop::main().runUntilIdle();
    }
    int posts(char const* name) const { return testing_support::postCount(name); }
    std::string tipText() const { return testing_support::shownTip(*window); }
    // Tips never stack: the next one shows only once the last is gone.
    void clearTip(ui::ViewController& page) { kd::hideTip(page); }
    std::string field(std::string const& name)
    {
        for (auto const& [key, value] : transport().last().request.fields) {
            if (key == name)
                return value;
        }
        return "<none>";
    }
    bool loadingShown() const { return window->viewWithTag(kd::loadingHudTag) != nullptr; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
};
