#pragma once

#include <filesystem>
#include <gtest/gtest.h>

namespace testing_support {

// The fixture every test starts from: a fresh temporary folder as the app's home, removed at
// the end; the device time zone "Asia/Shanghai" and locale "zh_CN". Later layers extend SetUp
// with the clock, transport, device profile and singletons.
class MirelleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path const& tempRoot() const { return m_tempRoot; }
    // The source tree's folder of fixture files (tests/support/fixtures).
    static std::filesystem::path fixturePath(std::string const& name);

private:
    std::filesystem::path m_tempRoot;
};

} // namespace testing_support
