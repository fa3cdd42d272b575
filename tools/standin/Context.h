#pragma once

#include "platform/base/Value.h"
#include "tools/standin/ServerStore.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <typeindex>

namespace standin {

// What every route group shares: the sample data folder, a seeded random source, the host table
// the servers answer on, and each user's state. Handlers run on the servers' threads, so
// everything here is safe to call from any thread.
class Context {
public:
    Context(std::filesystem::path dataFolder, std::uint64_t seed);

    std::filesystem::path const& dataFolder() const { return m_dataFolder; }
    // Where the servers keep what a real server keeps across its starts (accounts, sessions,
    // addresses, orders, envelopes, favourites); empty when nothing is kept. Set before the
    // servers serve.
    void setKeptFolder(std::filesystem::path folder) { m_store.setFolder(std::move(folder)); }
    // The records kept in that folder, a file per route group.
    ServerStore& store() { return m_store; }
    std::uint64_t seed() const { return m_seed; }

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // The servers' time, by which what lasts a while on them ends (an SMS code): the machine's,
    // or a clock set before the servers serve (a test's, moved on as it likes).
    std::chrono::system_clock::time_point now() const { return m_clock ? m_clock() : std::chrono::system_clock::now(); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The JSON file data/<name>.json, read once; nil when it is missing or malformed (which is
    // reported on stderr once). A file with a "referenceDay" ("2014-05-20") is a sample of that
    // day: each of its dates and times ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", with a "T" or a
    // space) is moved by the whole days from that day to today, so sales end, coupons expire and
    // reminders fall as far from today as the file has them from its day.
    base::Value const& data(std::string const& name);
    // The deal with this id of data/deals.json or of the brand sales' own (data/brands.json
    // "deals"); null when there is none.
    base::Value const* sampleDeal(long long id);
    // The shop with this id of those deals ({"id", "name", "items_count", "rate", ...}); null
    // when no deal is sold there.
    base::Value const* sampleShop(long long id);

    // The check-configuration switches set over the sample data's, by key: the content the
    // configuration reply gives the tip ("" turns a switch off).
    void setSwitch(std::string const& key, std::string content);
    std::map<std::string, std::string> switches() const;
    // The tips of the configuration reply ({"key", "content"} each): the sample data's, with the
    // switches set over them; a switch whose key no tip has comes after the others.
    base::Value configurationTips();

    // Random numbers from the seed: the same seed and the same requests in the same order give
    // the same answers.
    std::uint64_t random();
    // A whole number in [low, high].
    long long randomBetween(long long low, long long high);
    // True with the given chance (0..1).
    bool chance(double probability);

    // The base URL of a role as the app sees it ("http://127.0.0.1:PORT/static"), "" when the
    // role is not served. Filled in when the servers have bound their ports.
    std::string baseUrl(std::string const& role) const;
    void setBaseUrl(std::string const& role, std::string url);

    // Runs `use` on the state of type State kept for `user` (a user token, a device id...),
    // made with State's default constructor on first use, under the state lock; returns what
    // `use` returns. Each route group keeps its own State type, so groups don't see each
    // other's fields. Don't call back into withUser from `use`.
    template<class State, class Use>
    auto withUser(std::string const& user, Use&& use)
    {
        std::lock_guard lock(m_usersMutex);
        auto& slot = m_users[std::type_index(typeid(State))][user];
        if (!slot)
            slot = std::make_shared<State>();
        return use(*static_cast<State*>(slot.get()));
    }

    // Forgets every user's state.
    void resetUsers();

private:
    base::Value read(std::string const& name) const;

    std::filesystem::path m_dataFolder;
    ServerStore m_store;
    std::uint64_t m_seed;
    Clock m_clock;

    std::mutex m_dataMutex;
    // By name, then by the day the dates were moved to (one entry for a file without a reference
    // day): entries stay put, so references handed out stay valid when the day changes.
    std::map<std::string, std::map<long long, base::Value>> m_data;

    mutable std::mutex m_switchesMutex;
    std::map<std::string, std::string> m_switches;

    std::mutex m_randomMutex;
    std::mt19937_64 m_random;

    mutable std::mutex m_hostsMutex;
    std::map<std::string, std::string> m_baseUrls;

    std::mutex m_usersMutex;
    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>>> m_users;
};

} // namespace standin
