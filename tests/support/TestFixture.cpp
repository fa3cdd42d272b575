#include "tests/support/TestFixture.h"

#include "platform/base/DeviceLocale.h"

#include <cstdlib>
#include <random>

namespace testing_support {

void MirelleTest::SetUp()
{
    std::random_device device;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("mirelle-test-" + std::to_string(device()));
        if (std::filesystem::create_directory(candidate)) {
            m_tempRoot = candidate;
            break;
        }
    }
    // Dates read the same on every machine: the app's home time zone and locale.
    base::DeviceLocale::setTimeZone("Asia/Shanghai");
    base::DeviceLocale::setLocale("zh_CN");
}

void MirelleTest::TearDown()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_tempRoot, ignored);
    base::DeviceLocale::resetForTesting();
}

std::filesystem::path MirelleTest::fixturePath(std::string const& name)
{
    return std::filesystem::path(MIRELLE_SOURCE_DIR) / "tests" / "support" / "fixtures" / name;
}

} // namespace testing_support
