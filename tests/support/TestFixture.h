#pragma once

#include <filesystem>
#include <gtest/gtest.h>

namespace testing_support {

// The fixture every test starts from: a fresh temporary folder, removed at the end, holding the
// app's sandbox (tempRoot()/home) and the device folder (tempRoot()/device); empty user
// defaults; the fixture bundle (fixtures/bundle); the default phone with fixed ids. Later
// layers extend SetUp with the clock, transport and singletons.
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
