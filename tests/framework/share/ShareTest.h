/*
 * Fixture base for the share tests, run on top of MirelleTest. `SetUp` installs the host table and
 * resets, registers and installs the WeChat fake, and `TearDown` undoes both before the base
 * teardown.
 */
#pragma once

#include "framework/Network/HostTable.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/sdk/Wechat.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>

// The share library's tests: hosts for the image host, the company mobile site and the
// networks' OAuth2 hosts (Kaixin's configured over plain HTTP), and WeChat installed and
// registered.
class ShareTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // A failed ASSERT here only returns from `SetUp`, and gtest then skips the test body.
        ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts":{
            "static":"http://img.test/static",
            "companyMobileWeb":"http://m.company.test",
            "weiboApi":"https://weibo.test",
            "kaixinApi":"http://kaixin.test",
            "renrenAuth":"https://renren.test",
            "tencentWeiboApi":"https://tencent.test",
            "qzoneAuth":"https://qzone.test",
            "qzoneOpenid":"https://openid.qzone.test",
            "qzoneRedirect":"http://redirect.qzone.test",
            "qzoneApi":"https://api.qzone.test",
            "renrenApi":"https://api.renren.test",
            "weiboClientDownload":"https://weibo.test/download"}})"));
        // Resetting before registering clears any install or refusal state a previous test set on
        // the fake.
        sdk::Wechat::resetForTesting();
        sdk::Wechat::registerApp("wxtest");
        sdk::Wechat::setInstalled(true);
    }

    void TearDown() override
    {
        testing_support::dropHosts();
        // Resetting again here keeps fake state, such as sent messages, from reaching the next
        // test.
        sdk::Wechat::resetForTesting();
        MirelleTest::TearDown();
    }

    void answer(int status, std::string body = {})
    {
        // `respond` fails when no request is pending. Draining the run loop afterwards runs the
        // model's callbacks before the caller makes its assertions.
        ASSERT_TRUE(transport().respond(status, std::move(body)));
        base::RunLoop::main().runUntilIdle();
    }
};
