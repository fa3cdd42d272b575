/*
 * Checks how app secrets are found: each name maps to an environment variable, values come from
 * the "secrets" object of the bundle's ApplicationConfig, and a set variable wins over the config.
 * Values are read once and stay fixed until resetForTesting. SetUp routes log lines into m_log so
 * tests can search what was logged. TearDown restores the earlier sink and clears the two
 * variables the tests set.
 */
#include "app/core/AppSecrets.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "tests/support/TestFixture.h"

#include <cstdlib>

using app::AppSecrets;

namespace {

class AppSecretsTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The previous sink is kept so TearDown can put it back; each captured line ends in a
        // newline, so m_log holds the whole log of the test.
        m_previousSink = base::setLogSink([this](std::string_view line) { m_log += std::string(line) + "\n"; });
    }
    void TearDown() override
    {
        base::setLogSink(m_previousSink);
        // setenv changes the whole process, so without this the override would reach every later
        // test that reads the shared secrets.
        unsetenv("MIRELLE_SECRET_REQUEST_TOKEN_SALT");
        unsetenv("MIRELLE_SECRET_PUSH_SALT");
        MirelleTest::TearDown();
    }

    // A bundle whose ApplicationConfig holds the given text.
    void useConfig(std::string const& json)
    {
        // The folder sits under tempRoot, so each test has a bundle of its own, and setMainPath
        // makes it the bundle the secrets are read from.
        auto folder = (tempRoot() / "bundle").string();
        base::FileManager::createDirectory(folder);
        ASSERT_TRUE(base::FileManager::writeAtomically(base::FileManager::join(folder, "ApplicationConfig.json"), json));
        base::Bundle::setMainPath(folder);
    }

    std::string m_log;
    base::LogSink m_previousSink;
};

TEST_F(AppSecretsTest, EnvironmentNames)
{
    struct Case {
        char const* name;
        char const* variable;
    } const cases[] = {
        { "requestTokenSalt", "MIRELLE_SECRET_REQUEST_TOKEN_SALT" },
        { "pushSalt", "MIRELLE_SECRET_PUSH_SALT" },
        { "logKey2", "MIRELLE_SECRET_LOG_KEY2" },
        { "Weibo", "MIRELLE_SECRET_WEIBO" },
    };
    // Expected mapping: MIRELLE_SECRET_ prefix, then the name upper-cased with an underscore
    // before each inner capital, as "logKey2" gives LOG_KEY2 and "Weibo" gives WEIBO with no
    // leading underscore.
    for (auto const& c : cases)
        EXPECT_EQ(AppSecrets::environmentName(c.name), c.variable);
}

TEST_F(AppSecretsTest, SettingsWithEnvironmentOverrides)
{
    useConfig(R"({"partner": "x", "secrets": {"requestTokenSalt": "from-config", "pushSalt": "push-config",
        "emptySalt": "", "numberSalt": 1234}})");
    // Only pushSalt is set before load, so requestTokenSalt shows the config value and pushSalt
    // the environment value.
    setenv("MIRELLE_SECRET_PUSH_SALT", "push-environment", 1);

    auto& secrets = AppSecrets::shared();
    secrets.load();
    // Read once: later changes of the environment don't reach a running app.
    setenv("MIRELLE_SECRET_REQUEST_TOKEN_SALT", "too-late", 1);

    EXPECT_EQ(secrets.value(AppSecrets::requestTokenSalt), "from-config");
    EXPECT_EQ(secrets.value("pushSalt"), "push-environment");
    // An empty text and a number both read as absent, just like a name the config lacks.
    EXPECT_EQ(secrets.value("emptySalt"), std::nullopt);
    EXPECT_EQ(secrets.value("numberSalt"), std::nullopt);
    EXPECT_EQ(secrets.value("unknown"), std::nullopt);

    // A missing secret is reported by name; no value ever reaches the log.
    EXPECT_TRUE(base::contains(m_log, "unknown"));
    for (auto const* value : { "from-config", "push-config", "push-environment", "too-late" })
        EXPECT_FALSE(base::contains(m_log, value)) << value;

    // After the reset, the next lookup reads the environment again, so the late variable now wins
    // over the config for requestTokenSalt.
    AppSecrets::resetForTesting();
    EXPECT_EQ(secrets.value(AppSecrets::requestTokenSalt), "too-late");
}

TEST_F(AppSecretsTest, NoConfigurationGivesNoSecrets)
{
    // Text that isn't JSON gives no secrets, not a failure.
    useConfig("not json");
    EXPECT_EQ(AppSecrets::shared().value(AppSecrets::requestTokenSalt), std::nullopt);
}

TEST_F(AppSecretsTest, TheShippedRequestTokenSaltIsAConfiguredText)
{
    base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
    // No load() comes first, so this lookup loads the secrets on first use, here from the shipped
    // resources folder.
    auto salt = AppSecrets::shared().value(AppSecrets::requestTokenSalt);
    ASSERT_TRUE(salt);
    // Only the salt's shape is pinned, 121 lowercase letters and digits, not its value.
    EXPECT_EQ(salt->size(), 121u);
    EXPECT_EQ(salt->find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
}

} // namespace
