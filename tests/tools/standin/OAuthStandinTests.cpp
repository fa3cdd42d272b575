#include "app/sharing/VelmoShareModel.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/share/KDOAuth2Controller.h"
#include "framework/share/KDOAuth2Engine.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/tools/standin/StandinTest.h"

#include <vector>

namespace {

using kd::KDOAuth2Controller;
using kd::KDOAuth2Engine;

struct Outcomes : kd::KDOAuth2ControllerDelegate {
    std::vector<std::string> log;
    void oAuth2Success(int type) override { log.push_back("success " + std::to_string(type)); }
    void oAuth2Fail(int type) override { log.push_back("fail " + std::to_string(type)); }
};

// The web authorisation against the stand-in's networks over HTTPS: the user answers on the
// network's page, the browser is sent to the app's redirect address, the page exchanges the
// code and keeps the token.
class OAuthStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        root = kd::KDBaseViewCTL::create();
        window->setRootViewController(root);
        outcomes = std::make_shared<Outcomes>();
    }

    // Opens the page, answers on the network's page and follows where it sends the browser.
    // Returns whether the web view would load that address itself.
    bool authorize(int type, char const* answer)
    {
        auto engine = KDOAuth2Engine::create(type, app::VelmoShareModel::sinaAppKey(), app::VelmoShareModel::sinaAppSecret(),
            app::VelmoShareModel::sinaCallBackUrl());
        EXPECT_TRUE(engine->authorizeURL());
        page = KDOAuth2Controller::create(engine, outcomes);
        root->presentViewController(page, /*animated=*/false);

        auto authorizeUrl = engine->authorizeURL()->absoluteString();
        auto at = authorizeUrl.find('?');
        auto request = net::FormRequest::create(net::Url::parse(authorizeUrl.substr(0, at) + "/" + answer + authorizeUrl.substr(at)));
        request->setMethod("GET");
        request->startSynchronous();
        EXPECT_EQ(request->statusCode(), 200);
        return page->webView()->navigate(request->responseText(), ui::WebNavigationType::LinkClicked);
    }

    void waitForOutcome()
    {
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return !outcomes->log.empty(); }, 10.0));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDBaseViewCTL> root;
    std::shared_ptr<Outcomes> outcomes;
    std::shared_ptr<KDOAuth2Controller> page;
};

TEST_F(OAuthStandinTest, ApprovedCodeBecomesAStoredToken)
{
    for (int type : { KDOAuth2Engine::sina, KDOAuth2Engine::renren, KDOAuth2Engine::tencent, KDOAuth2Engine::qzone }) {
        SCOPED_TRACE(type);
        outcomes->log.clear();
        EXPECT_FALSE(authorize(type, "approve"));
        waitForOutcome();
        EXPECT_EQ(outcomes->log, std::vector<std::string> { "success " + std::to_string(type) });
        EXPECT_TRUE(KDOAuth2Engine::isLoggedIn(type));
        EXPECT_FALSE(KDOAuth2Engine::isAuthorizeExpired(type));
        auto record = KDOAuth2Engine::readAuthorizeData(type);
        if (type == KDOAuth2Engine::tencent || type == KDOAuth2Engine::qzone) {
            EXPECT_FALSE(record["openid"].toText().empty());
        }
        root->dismissViewController(/*animated=*/false);
    }
}

TEST_F(OAuthStandinTest, RefusalClosesThePageWithoutAToken)
{
    EXPECT_TRUE(authorize(KDOAuth2Engine::sina, "refuse"));
    EXPECT_TRUE(outcomes->log.empty());
    EXPECT_FALSE(KDOAuth2Engine::isLoggedIn(KDOAuth2Engine::sina));
}

} // namespace
