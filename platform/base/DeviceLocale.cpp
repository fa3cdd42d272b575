/*
 * Keeps process-wide overrides of the time zone and locale behind one mutex, falling back to the
 * host's values, which ICU detects once per process. Each successful set and each reset bumps an
 * atomic generation, read without the lock, so callers see a change cheaply.
 */
#include "platform/base/DeviceLocale.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace base {

namespace {

struct Settings {
    std::mutex mutex;
    std::optional<std::string> timeZone;
    std::optional<std::string> locale;
    std::atomic<std::uint64_t> generation { 1 };
};

Settings& settings()
{
    static Settings instance;
    return instance;
}

std::string idOf(icu::TimeZone const& zone)
{
    icu::UnicodeString id;
    zone.getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

// Detected once; a later change of the host's zone is not seen. UTC when detection yields no zone.
std::string const& systemTimeZone()
{
    static std::string const id = [] {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
        return zone ? idOf(*zone) : std::string("UTC");
    }();
    return id;
}

std::string const& systemLocale()
{
    static std::string const id = icu::Locale::getDefault().getName();
    return id;
}

} // namespace

std::string DeviceLocale::timeZone()
{
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    return s.timeZone ? *s.timeZone : systemTimeZone();
}

bool DeviceLocale::setTimeZone(std::string const& id)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
    // ICU answers an id it doesn't recognize with its unknown zone rather than null, so both are
    // refused.
    if (!zone || *zone == icu::TimeZone::getUnknown())
        return false;
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    s.timeZone = id;
    s.generation.fetch_add(1);
    return true;
}

std::string DeviceLocale::locale()
{
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    return s.locale ? *s.locale : systemLocale();
}

void DeviceLocale::setLocale(std::string const& id)
{
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    // Unlike the time zone, any text is stored unchecked.
    s.locale = id;
    s.generation.fetch_add(1);
}

std::uint64_t DeviceLocale::generation()
{
    return settings().generation.load();
}

void DeviceLocale::resetForTesting()
{
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    s.timeZone.reset();
    s.locale.reset();
    s.generation.fetch_add(1);
}

} // namespace base
