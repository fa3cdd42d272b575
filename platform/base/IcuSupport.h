#pragma once

// Shared by the ICU-backed classes of base (dates, numbers, regular expressions); not for
// callers outside base: it pulls in ICU headers.

#include "platform/base/DeviceLocale.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unicode/unistr.h>
#include <unordered_map>

namespace base::icu_support {

inline icu::UnicodeString fromUtf8(std::string_view text)
{
    // Invalid UTF-8 becomes U+FFFD; nothing throws.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUtf8(icu::UnicodeString const& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The device zone and locale as this thread last read them, refreshed when they change.
struct DeviceSnapshot {
    std::uint64_t generation = 0;
    std::string timeZone;
    std::string locale;
};

inline DeviceSnapshot const& deviceSnapshot()
{
    thread_local DeviceSnapshot snapshot;
    // The generation is read before the settings, so a change made in between is seen again
    // on the next call rather than missed.
    auto generation = DeviceLocale::generation();
    if (snapshot.generation != generation) {
        snapshot.timeZone = DeviceLocale::timeZone();
        snapshot.locale = DeviceLocale::locale();
        snapshot.generation = generation;
    }
    return snapshot;
}

// ICU formatters and calendars are costly to build and not safe to share between threads, so
// each thread keeps its own, keyed by what they were built from (pattern, or zone id) and
// dropped whenever the device zone or locale changes. The cache is bounded: callers with many
// different patterns only lose speed.
template<typename T>
class PerThreadCache {
public:
    // The object for the key, made by make() (which may return null for a bad pattern) on a miss.
    template<typename Make>
    T* get(std::string const& key, std::uint64_t generation, Make&& make)
    {
        if (m_generation != generation) {
            m_entries.clear();
            m_generation = generation;
        }
        if (auto it = m_entries.find(key); it != m_entries.end())
            return it->second.get();
        if (m_entries.size() >= maxEntries)
            m_entries.clear();
        return m_entries.emplace(key, make()).first->second.get();
    }

private:
    static constexpr std::size_t maxEntries = 64;
    std::uint64_t m_generation = 0;
    std::unordered_map<std::string, std::unique_ptr<T>> m_entries;
};

} // namespace base::icu_support
