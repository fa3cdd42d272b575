#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The salts and keys that prove a request comes from this app (the servers hold the same
// values). They are settings, never part of the code: the "secrets" object of the bundle's
// ApplicationConfig, where an environment variable MIRELLE_SECRET_<NAME> takes precedence (the
// name in upper snake case: requestTokenSalt is MIRELLE_SECRET_REQUEST_TOKEN_SALT). Read once,
// at start-up or on first use, and kept for the process. Values are never logged. Safe from any
// thread.
class AppSecrets {
public:
    // The text hashed with the device ids into the envelope requests' token.
    static constexpr char const* requestTokenSalt = "requestTokenSalt";

    static AppSecrets& shared();
    // Forgets what was read, so the next read takes the bundle and environment as they are then.
    static void resetForTesting();

    // Reads the settings; later calls do nothing.
    void load();
    // The secret, or no value (and a log line naming it) when nothing sets it to a non-empty text.
    std::optional<std::string> value(std::string_view name);

    // "MIRELLE_SECRET_" and the name in upper snake case.
    static std::string environmentName(std::string_view name);

private:
    void loadLocked();

    std::mutex m_mutex;
    bool m_loaded = false;
    // By setting name, and by environment variable name.
    std::map<std::string, std::string, std::less<>> m_values;
    std::map<std::string, std::string, std::less<>> m_environment;
};

} // namespace app
