#include "tests/support/TestFixture.h"

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Image.h"

#include <cstdlib>
#include <random>

namespace testing_support {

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
}

void MirelleTest::TearDown()
{
    // Pending work may hold test objects: drop it while the test's clock is still installed.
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
