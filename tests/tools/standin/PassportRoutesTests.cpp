#include "app/account/records/KDUserVo.h"
#include "app/account/services/KDPassportApi.h"
#include "app/account/services/KDPassportService.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CurlTransport.h"
#include "tests/tools/standin/StandinTest.h"
#include "tools/standin/Context.h"
#include "tools/standin/Standin.h"
#include "tools/standin/routes/PassportUsers.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class Listener : public app::KDPassportApiDelegate {
public:
    std::optional<base::Dictionary> signedIn;
    std::optional<base::Dictionary> sms;
    std::shared_ptr<net::FormRequest> refused;
    void loginSuccessFinish(base::Dictionary const& reply) override { signedIn = reply; }
    void sendShortMessageFinish(base::Dictionary const& reply) override { sms = reply; }
    void didNetworkError(base::Dictionary const& info) override { refused = info.get("request").objectAs<net::FormRequest>(); }
};

// The app's passport clients against the stand-in passport over real TLS: the server's
// certificate comes from the CA the stand-in made at start and names through the host file.
class PassportStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        api = app::KDPassportApi::create();
        listener = std::make_shared<Listener>();
        api->setDelegate(listener);
    }
    void TearDown() override
    {
        api.reset();
        StandinTest::TearDown();
    }
    void serveUntil(std::function<bool()> done) { EXPECT_TRUE(base::RunLoop::main().runUntil(std::move(done), 10.0)); }

    std::shared_ptr<app::KDPassportApi> api;
    std::shared_ptr<Listener> listener;
};

TEST_F(PassportStandinTest, SignsInOverTlsAndTheSessionIsKnown)
{
    api->login({ { "phone", "13800138000" }, { "password", "hongbao88" }, { "domain", "fendra.mirelle.test" } });
    serveUntil([&] { return listener->signedIn || listener->refused; });
    ASSERT_TRUE(listener->signedIn) << (listener->refused ? listener->refused->responseText() : "");
    auto user = app::KDUserVo::convertJSONToUser(base::Value(*listener->signedIn));
    EXPECT_EQ(user->userId, "10001");
    EXPECT_EQ(user->name, "小红");
    EXPECT_EQ(user->userStatus, 2);
    ASSERT_TRUE(user->token);
    auto known = standin::passportUserByToken(servers->context(), *user->token);
    ASSERT_TRUE(known);
    EXPECT_EQ((*known)["phone_number"].text(), "13800138000");

    // Signing out through the callback client ends the session the cookie names.
    auto service = app::KDPassportService::create();
    base::Value result;
    bool ended = false;
    service->logout(
        { { "app", "fendra" }, { "platform", "iPhone" } }, [&](base::Value const& v) { result = v, ended = true; },
        [&](auto const&) { ended = true; });
    serveUntil([&] { return ended; });
    EXPECT_EQ(result["status"].toInt(), 200);
    EXPECT_FALSE(standin::passportUserByToken(servers->context(), *user->token));
}

TEST_F(PassportStandinTest, AWrongPasswordIsRefusedWithTheServersMessage)
{
    api->login({ { "phone", "13800138000" }, { "password", "wrong-one" } });
    serveUntil([&] { return listener->signedIn || listener->refused; });
    ASSERT_TRUE(listener->refused);
    EXPECT_EQ(listener->refused->statusCode(), 401);
    EXPECT_NE(listener->refused->responseText().find("手机号或密码错误"), std::string::npos);

    api->sendShortMessage({ { "phone", "13800138000" }, { "registered", "true" } });
    listener->refused.reset();
    serveUntil([&] { return listener->sms || listener->refused; });
    ASSERT_TRUE(listener->refused);
    EXPECT_NE(listener->refused->responseText().find("手机号对应的用户已存在"), std::string::npos);
}

} // namespace
