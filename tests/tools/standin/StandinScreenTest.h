#pragma once

#include "app/navigation/QNForwardSingleton.h"
#include "app/web/WebClasses.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/tools/standin/StandinTest.h"

// StandinTest with the app on screen: a key window whose root is a navigation controller, the
// web bridge's hosts installed and web views on the built-in page engine.
class StandinScreenTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        app::installWebBridgeHosts();
        ui::WebView::setPageEngineFactory(nullptr);
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        navigation = kd::KDNavigationViewCTL::create(kd::KDBaseViewCTL::create());
        window->setRootViewController(navigation);
    }
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        window.reset();
        navigation.reset();
        app::QNForwardSingleton::resetForTesting();
        StandinTest::TearDown();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
};
