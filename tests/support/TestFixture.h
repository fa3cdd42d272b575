#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace base {
class ManualClock;
}

namespace testing_support {

// The fixture every test starts from: a fresh temporary folder, removed at the end, holding the
// app's sandbox (tempRoot()/home) and the device folder (tempRoot()/device); a fresh ManualClock
// installed; an empty main run loop; global dispatch work held until drainGlobal(); an empty
// notification centre that logs every post; the device time zone "Asia/Shanghai" and locale
// "zh_CN"; empty user defaults; the fixture bundle (fixtures/bundle); the default phone with
// fixed ids. Later layers extend SetUp with the transport and singletons.
class MirelleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path const& tempRoot() const { return m_tempRoot; }
    base::ManualClock& clock() { return *m_clock; }
    // The source tree's folder of fixture files (tests/support/fixtures).
    static std::filesystem::path fixturePath(std::string const& name);

private:
    std::filesystem::path m_tempRoot;
    std::shared_ptr<base::ManualClock> m_clock;
};

} // namespace testing_support
