#pragma once

#include "app/core/VelmoDataModelSingleton.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Sandbox.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace testing_support {

// Launches of the app state over a bundle of the test's own: a copy of the fixture bundle in
// which a test writes or removes resources. relaunch() is the next start of the process.
class AppLaunchTest : public MirelleTest {
protected:
    using State = app::VelmoDataModelSingleton;

    void SetUp() override
    {
        MirelleTest::SetUp();
        m_bundle = tempRoot() / "bundle";
        std::filesystem::copy(fixturePath("bundle"), m_bundle, std::filesystem::copy_options::recursive);
        base::Bundle::setMainPath(m_bundle.string());
    }

    void writeResource(std::string const& name, std::string_view content)
    {
        ASSERT_TRUE(base::FileManager::writeAtomically((m_bundle / name).string(), content));
        base::Bundle::setMainPath(m_bundle.string());
    }
    void removeResource(std::string const& name)
    {
        std::filesystem::remove(m_bundle / name);
        base::Bundle::setMainPath(m_bundle.string());
    }

    static std::shared_ptr<State> relaunch()
    {
        State::resetForTesting();
        return State::sharedInstance();
    }

    // A state file as an earlier launch left it: that launch ran, then `fill` changed the state
    // and it was archived.
    static void recordState(std::function<void(State&)> const& fill)
    {
        auto state = relaunch();
        fill(*state);
        ASSERT_TRUE(state->archive());
        State::resetForTesting();
    }

    static std::string statePath()
    {
        return base::FileManager::join(
            base::FileManager::join(base::FileManager::join(base::Sandbox::documents(), "data"), "dostra"), "velmoiphone.dat");
    }
    static std::string cacheFolder() { return base::FileManager::join(base::Sandbox::caches(), "dostra"); }

private:
    std::filesystem::path m_bundle;
};

} // namespace testing_support
