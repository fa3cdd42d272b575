#pragma once

#include "app/core/VelmoDataModelSingleton.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/FileManager.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/FakeTransport.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace envelope_testing {

// The envelope tests' fixture: the envelope server on a host of its own, fixed device ids, the
// partner id of the app state, and helpers that answer requests and read them back.
class EnvelopeTest : public testing_support::MirelleTest {
protected:
    static constexpr char const* host = "http://envelope.test";
    static constexpr char const* openudid = "0123456789abcdef0123456789abcdef01234567";
    static constexpr char const* fdid = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    // MD5 of "iphone", the two ids above and the fixture bundle's token salt.
    static constexpr char const* token = "d978e525229e9a7ce75f2246d10659cb";
    static constexpr char const* partner = "appstore";

    using Query = std::map<std::string, std::string>;

    void SetUp() override
    {
        MirelleTest::SetUp();
        ASSERT_TRUE(testing_support::useHosts(tempRoot(), R"({"hosts":{"envelope":"http://envelope.test/"}})"));
        base::DeviceIds::setOpenUdid(openudid);
        base::DeviceIds::setAdvertisingId(fdid);
        base::DeviceIds::setAdvertisingTrackingEnabled(true);
        app::VelmoDataModelSingleton::sharedInstance()->versions().partner = partner;
    }

    void TearDown() override
    {
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }

    // Answers the oldest pending request and lets its callbacks run.
    void answer(int status, std::string body = {})
    {
        ASSERT_TRUE(transport().respond(status, std::move(body)));
        base::RunLoop::main().runUntilIdle();
    }

    void failConnection()
    {
        ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
        base::RunLoop::main().runUntilIdle();
    }

    // The last request's URL up to the query.
    std::string lastPath()
    {
        auto url = transport().last().urlText();
        return url.substr(0, url.find('?'));
    }

    // The last request's query, decoded, as a set of names and values.
    Query lastQuery()
    {
        Query query;
        auto url = transport().last().urlText();
        auto mark = url.find('?');
        if (mark == std::string::npos)
            return query;
        for (auto const& pair : base::split(url.substr(mark + 1), "&")) {
            auto equals = pair.find('=');
            auto name = base::percentDecode(pair.substr(0, equals)).value_or("?");
            auto value = equals == std::string::npos ? std::string("<none>")
                                                     : base::percentDecode(pair.substr(equals + 1)).value_or("?");
            EXPECT_EQ(query.count(name), 0u) << "repeated " << name;
            query[name] = value;
        }
        return query;
    }
};

// What one request's two callbacks were given.
struct Outcome {
    int completions = 0;
    int failures = 0;
    base::Value reply;
    std::optional<kd::KDErrorDescription> error;

    auto completion()
    {
        return [this](base::Value const& value) {
            ++completions;
            reply = value;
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

} // namespace envelope_testing
