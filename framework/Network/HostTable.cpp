/*
 * Keeps a role-to-URL dictionary and a CA path that are filled on first use. Every query first
 * calls load, which merges the bundle's hosts.json and then the JSON file named by an environment
 * variable into the same dictionary, so an entry from the second file replaces the first file's
 * entry for that role.
 */
#include "framework/Network/HostTable.h"

#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"

#include <cstdlib>
#include <filesystem>

namespace kd {

namespace {
// Only text values are copied, so a number under a role leaves that role as it was. A relative CA
// path is resolved against the folder of the file that names it: "certs/ca.pem" in
// /app/res/hosts.json becomes /app/res/certs/ca.pem.
void merge(base::Value const& document, base::Dictionary& roles, std::string& caFile, std::string const& folder)
{
    for (auto const& [role, url] : document["hosts"].dictionary()) {
        if (url.isText())
            roles.set(role, url.text());
    }
    auto const& ca = document["trustedCaFile"];
    if (ca.isText() && !ca.text().empty()) {
        std::filesystem::path path(ca.text());
        caFile = path.is_absolute() ? path.string() : (std::filesystem::path(folder) / path).string();
    }
}
} // namespace

HostTable& HostTable::shared()
{
    static HostTable table;
    return table;
}

// Replaces the instance with a default one, so the next query reads both files again.
void HostTable::resetForTesting()
{
    shared() = HostTable();
}

void HostTable::load() const
{
    if (m_loaded)
        return;
    // Set before any reading, so a missing or malformed file is not read again on later queries.
    m_loaded = true;
    if (auto path = base::Bundle::main()->pathForResource("hosts", "json")) {
        if (auto text = base::FileManager::readText(*path)) {
            if (auto document = base::parseJson(*text))
                merge(*document, m_roles, m_caFile, std::filesystem::path(*path).parent_path().string());
        }
    }
    char const* overrideFile = std::getenv("MIRELLE_HOSTS");
    // An empty variable counts as unset, and only the bundle's entries apply.
    if (!overrideFile || !*overrideFile)
        return;
    auto text = base::FileManager::readText(overrideFile);
    auto document = text ? base::parseJson(*text) : std::nullopt;
    // An unreadable or non-JSON override file is logged and skipped; the bundle's entries stay.
    if (!document) {
        base::logLine(std::string("Host table: can't read ") + overrideFile);
        return;
    }
    merge(*document, m_roles, m_caFile, std::filesystem::path(overrideFile).parent_path().string());
}

std::string HostTable::baseUrl(std::string const& role) const
{
    load();
    auto const& url = m_roles.get(role);
    if (!url.isText()) {
        base::logLine("Host table: no host for role " + role);
        return {};
    }
    std::string text = url.text();
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

bool HostTable::hasRole(std::string const& role) const
{
    load();
    return m_roles.contains(role);
}

std::vector<std::string> HostTable::baseUrls() const
{
    load();
    std::vector<std::string> urls;
    for (auto const& [role, url] : m_roles)
        urls.push_back(url.text());
    return urls;
}

std::string HostTable::trustedCaFile() const
{
    load();
    return m_caFile;
}

} // namespace kd
