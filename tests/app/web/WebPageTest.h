#pragma once

#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/navigation/QNForwardSingleton.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "platform/base/Bundle.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Url.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"
#include "tests/support/TestServer.h"

#include <memory>
#include <string>

namespace web_testing {

// The web pages' fixture: pages run in the real page engine, a key window whose navigation starts
// on a plain page onto which the page under test is pushed, and, for tests that want one, a
// loopback server whose pages the bridge may hear (127.0.0.1; "localhost" is a foreign host).
class WebPageTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        ui::WebView::setPageEngineFactory(nullptr);
        app::QNForwardSingleton::resetForTesting();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        navigation = kd::KDNavigationViewCTL::create(kd::KDBaseViewCTL::create());
        window->setRootViewController(navigation);
        clock().advance(1);
    }
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        window.reset();
        navigation.reset();
        app::QNForwardSingleton::resetForTesting();
        if (server)
            net::Transport::install(nullptr);
        server.reset();
        MirelleTest::TearDown();
    }

    // Pages come from `server` from now on, through the HTTP stack on loopback.
    testing_support::TestServer& serve()
    {
        server = std::make_unique<testing_support::TestServer>();
        net::Transport::install(std::make_shared<net::CurlTransport>());
        ui::JsBridge::setAllowedOrigins({ server->url("/") });
        return *server;
    }
    void servePage(std::string const& path, std::string html)
    {
        server->route("GET", path, [html](auto const&) {
            testing_support::TestServer::Reply reply;
            reply.body = html;
            reply.contentType = "text/html; charset=utf-8";
            return reply;
        });
    }

    template<class T>
    std::shared_ptr<T> push(base::Value const& params)
    {
        auto page = kd::KDBaseViewCTL::makeWithParams<T>(params);
        navigation->pushViewController(page, false);
        clock().advance(1);
        return page;
    }

    // The sign-in page the router brings up over the page: once it shows, the sample account's
    // number and password, then a tap on 登录 (the passport's reply is the caller's).
    void signInOnTheLoginPage()
    {
        clock().advance(1);
        auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        ASSERT_TRUE(sheet);
        auto login = std::dynamic_pointer_cast<app::QNPersonalLoginViewCTL>(sheet->topViewController());
        ASSERT_TRUE(login);
        login->phoneField()->setText("13800138000");
        login->passwordField()->setText("hongbao88");
        ASSERT_TRUE(testing_support::tapText("登录"));
    }

    // Serves the main loop until `done`, for loads from the loopback server.
    static bool waitFor(std::function<bool()> const& done)
    {
        bool reached = base::RunLoop::main().runUntil(done, 10);
        base::RunLoop::main().runUntilIdle();
        return reached;
    }

    static base::Value urlParams(std::string const& url)
    {
        return base::Value(base::Dictionary { { "url", base::Value(std::static_pointer_cast<base::Object>(net::Url::parse(url))) } });
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
    std::unique_ptr<testing_support::TestServer> server;
};

} // namespace web_testing
