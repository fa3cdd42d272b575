#include "tests/support/TestFixture.h"

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/RenderPass.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/ViewAnimator.h"

#include <cstdlib>
#include <random>

namespace testing_support {

namespace {

// The UI singletons: animations, layout passes, the application's records and windows, the
// screen, transactions, text metrics and sounds.
void resetUi()
{
    ui::ViewAnimator::shared().resetForTesting();
    ui::RenderPass::resetForTesting();
    ui::Application::resetForTesting();
    ui::Screen::main().resetForTesting();
    ui::Transaction::resetForTesting();
    ui::TextMetrics::shared().resetForTesting();
    ui::SoundPlayer::resetForTesting();
}

} // namespace

void MirelleTest::SetUp()
{
    ui::Image::resetForTesting();
    std::random_device device;
    auto temp = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = temp / ("mirelle-test-" + std::to_string(device()));
        if (std::filesystem::create_directory(candidate)) {
            m_tempRoot = candidate;
            break;
        }
    }

    // Time, run loop, dispatch and notifications.
    m_clock = std::make_shared<base::ManualClock>();
    base::Clock::install(m_clock);
    base::RunLoop::main().resetForTesting();
    base::resetGlobalForTesting(base::GlobalQueueMode::Queued);
    base::NotificationCenter::defaultCenter().resetForTesting();
    resetUi();
}

void MirelleTest::TearDown()
{
    // Pending work may hold test objects: drop it while the test's clock is still installed.
    resetUi();
    base::RunLoop::main().resetForTesting();
    base::resetGlobalForTesting(base::GlobalQueueMode::Queued);
    base::NotificationCenter::defaultCenter().resetForTesting();
    base::Clock::install(nullptr);

    std::error_code ignored;
    std::filesystem::remove_all(m_tempRoot, ignored);
}

std::filesystem::path MirelleTest::fixturePath(std::string const& name)
{
    return std::filesystem::path(MIRELLE_SOURCE_DIR) / "tests" / "support" / "fixtures" / name;
}

} // namespace testing_support
