#pragma once

#include "platform/base/Value.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The app's key-value settings: one domain, kept as a JSON file (Library/Preferences/
// defaults.json in the sandbox, mode 0600). Every change is written through at once, so values
// survive a restart even without synchronize(). Values are copies; one that holds an object is
// refused, as the file can't keep it. A file that holds no settings (damaged, larger than any
// settings file, or no file at all) is set aside unread and the defaults start empty. Safe to
// use from any thread.
class UserDefaults {
public:
    // The process's defaults, over the current sandbox; loaded on first use.
    static UserDefaults& standard();
    // Forgets what the standard defaults hold in memory; the next use reads the file of the
    // sandbox then current (a fresh sandbox starts empty).
    static void resetForTesting();

    // Defaults kept in `filePath`; an empty path means the sandbox's standard file.
    explicit UserDefaults(std::string filePath = {});

    // nil when absent.
    Value object(std::string_view key) const;
    bool contains(std::string_view key) const;
    // NO / 0 when absent; numbers and texts convert by the usual rules.
    bool boolean(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    double doubleValue(std::string_view key) const;

    // Setting nil removes the key. false when the value can't be stored.
    bool set(std::string const& key, Value value);
    void remove(std::string_view key);
    // Writes whatever a failed write left unsaved; true when the file matches memory.
    bool synchronize();

    Value dictionaryRepresentation() const;
    std::string filePath() const;

private:
    void loadIfNeeded() const;
    bool save();

    mutable std::recursive_mutex m_mutex;
    mutable std::string m_path;
    bool m_fixedPath;
    mutable bool m_loaded = false;
    mutable Dictionary m_values;
    bool m_dirty = false;
    // The file's text as last read or written: a save that would write it again is skipped.
    mutable std::optional<std::string> m_storedText;
};

} // namespace base
