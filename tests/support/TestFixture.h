#pragma once

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace base {
class ManualClock;
}
namespace net {
class FakeTransport;
}

namespace testing_support {

// The fixture every test starts from: a fresh temporary folder, removed at the end, holding the
// app's sandbox (tempRoot()/home) and the device folder (tempRoot()/device); a fresh ManualClock
// installed; an empty main run loop; global dispatch work held until drainGlobal(); an empty
// notification centre that logs every post; the device time zone "Asia/Shanghai" and locale
// "zh_CN"; empty user defaults; the fixture bundle (fixtures/bundle); the default phone with
// fixed ids; a FakeTransport for every request, an empty cookie store and download cache, and
// reachability on Wi-Fi. The framework and app singletons are reset through hooks that their
// test programs' mains register (tests/support/framework, tests/support/app), run after the
// platform's in SetUp and before it in TearDown; the app's programs then run installApp().
class MirelleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path const& tempRoot() const { return m_tempRoot; }
    base::ManualClock& clock() { return *m_clock; }
    // The transport every request goes through; it answers only when told to.
    net::FakeTransport& transport() { return *m_transport; }
    // The source tree's folder of fixture files (tests/support/fixtures).
    static std::filesystem::path fixturePath(std::string const& name);

public:
    // Registers a reset that runs at the start and the end of every test.
    static void addResetHook(std::function<void()> reset);
    // Registers what a layer installs (the app's hooks) at the end of every test's SetUp, after
    // the resets.
    static void addInstallHook(std::function<void()> install);

private:
    std::filesystem::path m_tempRoot;
    std::shared_ptr<base::ManualClock> m_clock;
    std::shared_ptr<net::FakeTransport> m_transport;
};

} // namespace testing_support
