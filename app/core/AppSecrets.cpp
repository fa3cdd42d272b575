/*
 * Loads named secrets once, from the "secrets" dictionary of the main bundle's application config
 * and from environment variables with the MIRELLE_SECRET_ prefix, then answers lookups with the
 * environment taking precedence. shared() returns the single process-wide instance. load() and
 * value() both take the mutex and call loadLocked(), which reads the sources only on the first
 * call after construction or resetForTesting().
 */
#include "app/core/AppSecrets.h"

#include "platform/base/Bundle.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"

#include <cstring>
#include <unistd.h>

namespace app {

namespace {

constexpr char const* environmentPrefix = "MIRELLE_SECRET_";

bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }

} // namespace

AppSecrets& AppSecrets::shared()
{
    static AppSecrets secrets;
    return secrets;
}

void AppSecrets::resetForTesting()
{
    auto& secrets = shared();
    std::lock_guard lock(secrets.m_mutex);
    secrets.m_loaded = false;
    secrets.m_values.clear();
    secrets.m_environment.clear();
}

std::string AppSecrets::environmentName(std::string_view name)
{
    std::string result = environmentPrefix;
    for (char c : name) {
        // The underscore goes before a capital only once a character follows the prefix, so
        // "requestTokenSalt" becomes MIRELLE_SECRET_REQUEST_TOKEN_SALT and "Abc" becomes
        // MIRELLE_SECRET_ABC; digits and other characters pass unchanged.
        if (isAsciiUpper(c) && result.size() > std::strlen(environmentPrefix))
            result += '_';
        result += isAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return result;
}

void AppSecrets::load()
{
    std::lock_guard lock(m_mutex);
    loadLocked();
}

void AppSecrets::loadLocked()
{
    if (m_loaded)
        return;
    // Set before reading, so a bundle without secrets or an empty environment still counts as
    // loaded and is not read again.
    m_loaded = true;
    if (auto bundle = base::Bundle::main()) {
        for (auto const& [name, value] : bundle->applicationConfig()["secrets"].dictionary()) {
            // Non-text and empty values are skipped, so value() falls through to its log line for
            // them.
            if (value.isText() && !value.text().empty())
                m_values[name] = value.text();
        }
    }
    auto prefixLength = std::strlen(environmentPrefix);
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        auto equals = text.find('=');
        // Skips entries with no '=', an empty value, or a name not starting with the prefix
        // (compare returns non-zero on any difference). Entries are kept under the full variable
        // name, which is what environmentName() produces.
        if (equals == std::string_view::npos || equals + 1 == text.size() || text.compare(0, prefixLength, environmentPrefix))
            continue;
        m_environment[std::string(text.substr(0, equals))] = std::string(text.substr(equals + 1));
    }
}

std::optional<std::string> AppSecrets::value(std::string_view name)
{
    std::lock_guard lock(m_mutex);
    loadLocked();
    if (auto found = m_environment.find(environmentName(name)); found != m_environment.end())
        return found->second;
    if (auto found = m_values.find(name); found != m_values.end())
        return found->second;
    // The log line names the setting only, never a value.
    base::logLine("App secrets: nothing sets " + std::string(name));
    return std::nullopt;
}

} // namespace app
