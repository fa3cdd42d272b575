/*
 * Base fixture for the catalogue tests. SetUp builds on MirelleTest: it gives each host role its
 * own test host and sets the shared data model's platform name, and TearDown undoes this in
 * reverse order. Helpers load recorded replies from the catalogue fixture folder as text or JSON.
 * Outcome, together with the completion and failure factories, captures what an operation
 * reported. answer() replies to the oldest pending fake-transport request and drains the main run
 * loop, so that callbacks have already run before a test asserts on an Outcome.
 */
#pragma once

#include "app/core/VelmoDataModelSingleton.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace catalogue_testing {

// The catalogue's tests: each host role on a host of its own, the app's platform name set, and
// the recorded replies of tests/support/fixtures/catalogue.
class CatalogueTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body instead of running
        // it against an unloaded host table.
        ASSERT_TRUE(testing_support::useHosts(tempRoot(),
            R"({"hosts":{"api":"http://main.test","userApi":"http://user.test","envelope":"http://envelope.test",)"
            R"("companyApi":"http://company.test","mainWeb":"http://www.test","buyApi":"http://buy.test",)"
            R"("sso":"https://sso.test"}})"));
        app::VelmoDataModelSingleton::sharedInstance()->versions().platform = "iphone";
    }

    void TearDown() override
    {
        // Hosts are dropped before the base TearDown, the reverse of the order SetUp installed
        // them in.
        testing_support::dropHosts();
        MirelleTest::TearDown();
    }

    static std::string fixtureText(std::string const& name)
    {
        auto text = base::FileManager::readText(fixturePath("catalogue/" + name).string());
        // A missing file records a non-fatal failure that names the file and yields empty text, so
        // the test continues and fails on its own checks.
        EXPECT_TRUE(text) << name;
        return text.value_or("");
    }

    static base::Value fixtureJson(std::string const& name)
    {
        // Empty text from a missing file fails to parse as well, so the caller gets an empty Value
        // and a second failure message naming the same file.
        auto value = base::parseJson(fixtureText(name));
        EXPECT_TRUE(value) << name;
        return value.value_or(base::Value());
    }

    // What an operation answered: the result, or the error's code, flag and body.
    struct Outcome {
        // The counters let tests check that exactly one callback fired. errorCode stays -1 until a
        // failure is seen.
        int completions = 0;
        int failures = 0;
        base::Value result;
        int errorCode = -1;
        bool cancelled = false;
        base::Value errorBody;
    };

    static std::function<void(base::Value const&)> completion(Outcome& outcome)
    {
        // The lambda captures outcome by reference, so the Outcome must outlive the request. Tests
        // keep it as a local and call answer() before it goes out of scope. A later completion
        // overwrites result and adds to the count.
        return [&outcome](base::Value const& result) {
            ++outcome.completions;
            outcome.result = result;
        };
    }

    static std::function<void(kd::KDErrorDescription const&)> failure(Outcome& outcome)
    {
        // Copies the error's code, cancel flag and userInfo body, so tests can tell an HTTP
        // failure such as 503 from a cancellation.
        return [&outcome](kd::KDErrorDescription const& error) {
            ++outcome.failures;
            outcome.errorCode = error.errorCode;
            outcome.cancelled = error.isCancelled;
            outcome.errorBody = error.userInfo;
        };
    }

    // Answers the oldest pending request and lets its callbacks run.
    void answer(int status, std::string body = {})
    {
        // respond fails when no request is pending, and the assertion then stops the helper.
        // Callbacks run through the main run loop, so without runUntilIdle the Outcome would still
        // be empty when the test reads it.
        ASSERT_TRUE(transport().respond(status, std::move(body)));
        base::RunLoop::main().runUntilIdle();
    }

    // Returns a reference into the transport's record of the most recent request. It is only
    // meaningful after an operation has sent one.
    std::string const& lastUrl() { return transport().last().urlText(); }
};

} // namespace catalogue_testing
