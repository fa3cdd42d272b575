#include "tools/standin/Context.h"

#include "platform/base/Json.h"
#include "tools/standin/Report.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

namespace standin {

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long daysFromCivil(long long year, unsigned month, unsigned day)
{
    // Years are counted from March 1, so the leap day ends a year; January and February belong to
    // the year before.
    year -= month <= 2;
    // An era is 400 years of 146097 days; subtracting 399 makes the division round down for a
    // negative year.
    long long const era = (year >= 0 ? year : year - 399) / 400;
    auto const yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months are numbered from March (0) to February (11); (153*m+2)/5 gives the days before month
    // m, e.g. May (m=2) gives 308/5 = 61 = 31+30.
    unsigned const dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned const dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and
    // 4*146097+135080-719468 = 0.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

void civilFromDays(long long days, long long& year, unsigned& month, unsigned& day)
{
    days += 719468;
    long long const era = (days >= 0 ? days : days - 146096) / 146097;
    auto const dayOfEra = static_cast<unsigned>(days - era * 146097);
    // The three divisions take out leap days so that dividing by 365 gives the year, e.g. day 0
    // gives dayOfEra 135080 and (135080-92+3-0)/365 = 369.
    unsigned const yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned const dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned const shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    // The March-based month goes back to 1..12; January and February move into the next civil
    // year, hence the +(month <= 2) below, giving 1970-01-01 for day 0.
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2);
}

// True only when all `count` characters from `from` are ASCII digits; running past the end gives
// false.
bool digits(std::string const& text, std::size_t from, std::size_t count)
{
    for (std::size_t at = from; at < from + count; ++at) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9')
            return false;
    }
    return true;
}

// The day number of a text that is a date, or a date and a time ("2014-05-20",
// "2014-05-20 10:00:00", "2014-05-20T10:00:00"); none for any other text.
std::optional<long long> dayOf(std::string const& text)
{
    // Only a 10- or 19-character text can qualify; both forms then need the date's digits and
    // dashes checked below.
    bool const dateOnly = text.size() == 10;
    bool const withTime = text.size() == 19 && (text[10] == ' ' || text[10] == 'T') && digits(text, 11, 2) && text[13] == ':'
        && digits(text, 14, 2) && text[16] == ':' && digits(text, 17, 2);
    if (!(dateOnly || withTime) || !digits(text, 0, 4) || text[4] != '-' || !digits(text, 5, 2) || text[7] != '-' || !digits(text, 8, 2))
        return std::nullopt;
    unsigned const month = static_cast<unsigned>(std::stoi(text.substr(5, 2)));
    unsigned const day = static_cast<unsigned>(std::stoi(text.substr(8, 2)));
    // Month and day are only range-checked; the year may be any four digits.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return daysFromCivil(std::stoll(text.substr(0, 4)), month, day);
}

// Every date in `value` moved by `days`, the time of day kept.
void moveDates(base::Value& value, long long days)
{
    // A matching text keeps its time part, e.g. "2014-05-20 10:00:00" moved by 3 days becomes
    // "2014-05-23 10:00:00". Dictionary keys are never moved, only values.
    if (value.isText()) {
        auto const& text = value.text();
        if (auto day = dayOf(text)) {
            long long year = 0;
            unsigned month = 0;
            unsigned dayOfMonth = 0;
            civilFromDays(*day + days, year, month, dayOfMonth);
            char date[32];
            std::snprintf(date, sizeof date, "%04lld-%02u-%02u", year, month, dayOfMonth);
            // For a date alone substr(10) is empty, so the result is the bare date.
            value = std::string(date) + text.substr(10);
        }
    } else if (value.isArray()) {
        for (auto& element : value.mutableArray())
            moveDates(element, days);
    } else if (value.isDictionary()) {
        for (auto& [key, element] : value.mutableDictionary())
            moveDates(element, days);
    }
}

// Today by the machine's local calendar, not by the clock set with setClock.
long long today()
{
    std::time_t now = std::time(nullptr);
    std::tm parts {};
    localtime_r(&now, &parts);
    return daysFromCivil(parts.tm_year + 1900, static_cast<unsigned>(parts.tm_mon + 1), static_cast<unsigned>(parts.tm_mday));
}

// The first deal of data/deals.json, then of the brand sales' own (data/brands.json "deals"),
// that `matches`; null when none does.
template<class Matches>
base::Value const* firstSampleDeal(Context& context, Matches const& matches)
{
    // deals.json is searched before brands.json, so for an id in both the first file's deal is
    // returned.
    for (auto const* file : { "deals", "brands" }) {
        for (auto const& deal : context.data(file)["deals"].array()) {
            if (matches(deal))
                return &deal;
        }
    }
    return nullptr;
}

} // namespace

Context::Context(std::filesystem::path dataFolder, std::uint64_t seed)
    : m_dataFolder(std::move(dataFolder))
    , m_seed(seed)
    , m_random(seed)
{
}

base::Value const* Context::sampleDeal(long long id)
{
    return firstSampleDeal(*this, [id](base::Value const& deal) { return deal.isDictionary() && deal["id"].toInt64() == id; });
}

base::Value const* Context::sampleShop(long long id)
{
    auto const* deal = firstSampleDeal(*this, [id](base::Value const& deal) { return deal["shop"]["id"].toInt64() == id; });
    // The pointer is into the cached data, whose entries stay in place for the Context's life.
    return deal ? &(*deal)["shop"] : nullptr;
}

base::Value const& Context::data(std::string const& name)
{
    // The lock covers reading and moving dates too, so each file is parsed once and each day's
    // copy made once.
    std::lock_guard lock(m_dataMutex);
    auto found = m_data.find(name);
    if (found == m_data.end()) {
        found = m_data.emplace(name, std::map<long long, base::Value>()).first;
        // Key 0 holds the file as read; moved copies are keyed by the day number they were moved
        // to.
        found->second.emplace(0, read(name));
    }
    auto& versions = found->second;
    auto const& original = versions.at(0);
    // The offset always comes from the unmoved file, though each copy's own "referenceDay" is
    // moved like any date.
    auto const reference = original["referenceDay"].isText() ? dayOf(original["referenceDay"].text()) : std::nullopt;
    if (!reference)
        return original;
    auto const day = today();
    auto moved = versions.find(day);
    if (moved == versions.end()) {
        auto copy = original;
        // E.g. referenceDay "2014-05-20" and today 2014-05-25 move every date by 5 days, so a sale
        // ending "2014-05-21" ends on 2014-05-26.
        moveDates(copy, day - *reference);
        // A new day adds a copy and keeps the earlier ones, so references handed out earlier stay
        // valid.
        moved = versions.emplace(day, std::move(copy)).first;
    }
    return moved->second;
}

base::Value Context::read(std::string const& name) const
{
    base::Value value;
    auto path = m_dataFolder / (name + ".json");
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // A missing or broken file yields a nil value; as data() caches it, this is reported once
        // per name.
        report("mirelle-standin: no sample data %s\n", path.c_str());
    } else {
        std::stringstream text;
        text << file.rdbuf();
        if (auto parsed = base::parseJson(text.str()))
            value = std::move(*parsed);
        else
            report("mirelle-standin: sample data %s is not JSON\n", path.c_str());
    }
    return value;
}

void Context::setSwitch(std::string const& key, std::string content)
{
    std::lock_guard lock(m_switchesMutex);
    m_switches[key] = std::move(content);
}

std::map<std::string, std::string> Context::switches() const
{
    std::lock_guard lock(m_switchesMutex);
    return m_switches;
}

base::Value Context::configurationTips()
{
    // A copy, so switches matched to a tip can be erased and only unmatched ones remain for the
    // end of the list.
    auto switches = this->switches();
    base::Array list;
    for (auto const& tip : data("older")["checkconfig"]["tips"].array()) {
        auto entry = tip;
        auto found = switches.find(tip["key"].toText());
        if (found != switches.end()) {
            entry.set("content", found->second);
            switches.erase(found);
        }
        list.push_back(std::move(entry));
    }
    // Unmatched switches come in key order, as the map keeps them.
    for (auto const& [key, content] : switches)
        list.push_back(base::Dictionary { { "key", key }, { "content", content } });
    return list;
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
    // E.g. [3, 5] gives span 3 and a result of 3 + random % 3.
    auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<long long>(random() % span);
}

bool Context::chance(double probability)
{
    // The top 53 bits scaled by 2^-53 give a double in [0, 1), so a probability of 0 is never true
    // and 1 always is.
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
