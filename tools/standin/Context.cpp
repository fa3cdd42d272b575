#include "tools/standin/Context.h"

#include "platform/base/Json.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace standin {

Context::Context(std::filesystem::path dataFolder, std::uint64_t seed)
    : m_dataFolder(std::move(dataFolder))
    , m_seed(seed)
    , m_random(seed)
{
}

base::Value const& Context::data(std::string const& name)
{
    std::lock_guard lock(m_dataMutex);
    auto found = m_data.find(name);
    if (found != m_data.end())
        return found->second;
    base::Value value;
    auto path = m_dataFolder / (name + ".json");
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "mirelle-standin: no sample data %s\n", path.c_str());
    } else {
        std::stringstream text;
        text << file.rdbuf();
        if (auto parsed = base::parseJson(text.str()))
            value = std::move(*parsed);
        else
            std::fprintf(stderr, "mirelle-standin: sample data %s is not JSON\n", path.c_str());
    }
    return m_data.emplace(name, std::move(value)).first->second;
}

std::uint64_t Context::random()
{
    std::lock_guard lock(m_randomMutex);
    return m_random();
}

long long Context::randomBetween(long long low, long long high)
{
    if (high <= low)
        return low;
    auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<long long>(random() % span);
}

bool Context::chance(double probability)
{
    return static_cast<double>(random() >> 11) * 0x1.0p-53 < probability;
}

std::string Context::baseUrl(std::string const& role) const
{
    std::lock_guard lock(m_hostsMutex);
    auto found = m_baseUrls.find(role);
    return found == m_baseUrls.end() ? std::string() : found->second;
}

void Context::setBaseUrl(std::string const& role, std::string url)
{
    std::lock_guard lock(m_hostsMutex);
    m_baseUrls[role] = std::move(url);
}

void Context::resetUsers()
{
    std::lock_guard lock(m_usersMutex);
    m_users.clear();
}

} // namespace standin
