#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace base {
class ManualClock;
}

namespace testing_support {

// The fixture every test starts from: a fresh temporary folder as the app's home, removed at
// the end; a fresh ManualClock installed; an empty main run loop; global dispatch work held
// until drainGlobal(); an empty notification centre that logs every post. Later layers extend
// SetUp with the transport, device profile and singletons.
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
