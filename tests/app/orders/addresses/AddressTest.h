#pragma once

#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dispatch.h"
#include "platform/base/FileManager.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/FakeTransport.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Screen.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace address_testing {

// The address tests' fixture: the address API on an HTTPS host of its own answered by the fake
// transport, a signed-in user, the shipped region list in the cache folder, and a key window
// whose navigation starts on a plain page.
class AddressTest : public testing_support::MirelleTest {
protected:
    static constexpr char const* host = "https://buy.test";
    static constexpr char const* userId = "10001";
    static constexpr char const* token = "t0k3n+/=&x";

    using Fields = std::map<std::string, std::string>;

    void SetUp() override
    {
        MirelleTest::SetUp();
        ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts":{"buyApi":"https://buy.test"}})"));
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        kd::KDFileUtil::copyAppDbFileToDocument("addressCity.txt");
        signIn();
        app::QNForwardSingleton::resetForTesting();
        testing_support::openNavigationWindow(window, navigation);
        clock().advance(1);
    }
    void TearDown() override
    {
        testing_support::closeNavigationWindow(window, navigation);
        app::QNForwardSingleton::resetForTesting();
        base::Bundle::setMainPath(fixturePath("bundle").string());
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }

    static void signIn()
    {
        auto user = std::make_shared<app::KDUserVo>();
        user->userId = userId;
        user->token = token;
        app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    }

    // Answers the oldest pending request and lets its callbacks run.
    void answer(std::string body, int status = 200)
    {
        ASSERT_TRUE(transport().respond(status, std::move(body)));
        base::RunLoop::main().runUntilIdle();
    }
    // Runs the held background work, then what it handed to the main loop.
    static void settle()
    {
        base::drainGlobal();
        base::RunLoop::main().runUntilIdle();
    }

    std::string lastPath()
    {
        auto url = transport().last().urlText();
        return url.substr(0, url.find('?'));
    }
    // Decoded name/value pairs of a query or form body.
    static Fields decodePairs(std::string const& text)
    {
        Fields fields;
        if (text.empty())
            return fields;
        for (auto const& pair : base::split(text, "&")) {
            auto equals = pair.find('=');
            auto name = base::percentDecode(pair.substr(0, equals)).value_or("?");
            fields[name] = equals == std::string::npos ? "<none>" : base::percentDecode(pair.substr(equals + 1)).value_or("?");
        }
        return fields;
    }
    Fields lastQuery()
    {
        auto url = transport().last().urlText();
        auto mark = url.find('?');
        return mark == std::string::npos ? Fields {} : decodePairs(url.substr(mark + 1));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kd::KDNavigationViewCTL> navigation;
};

// What one request's two callbacks were given.
struct Outcome {
    int completions = 0;
    int failures = 0;
    base::Value result;
    std::optional<kd::KDErrorDescription> error;

    auto completion()
    {
        return [this](base::Value const& value) {
            ++completions;
            result = value;
        };
    }
    auto failure()
    {
        return [this](kd::KDErrorDescription const& value) {
            ++failures;
            error = value;
        };
    }
};

} // namespace address_testing
