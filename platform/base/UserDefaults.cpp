/*
 * Key-value settings kept in memory and stored as tagged JSON in one file. Each public accessor
 * takes the mutex and then loads the file on first use. set and remove rewrite the whole
 * dictionary, and synchronize retries a write that failed. The text last read or written is
 * remembered, so a save that would write the same bytes to a regular file of mode 0600 is skipped.
 * A file whose content decodes to no dictionary is set aside, and the settings start empty.
 */
#include "platform/base/UserDefaults.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Sandbox.h"
#include "platform/base/TaggedJson.h"

#include <sys/stat.h>

namespace base {

namespace {

// The settings are flags, counts and short texts, a few kilobytes; a file a thousand times that
// is no settings file, and is not read.
constexpr std::uint64_t fileLimit = 4 * 1024 * 1024;

// A file as the defaults write it: there, and private.
bool isPrivateFile(std::string const& path)
{
    struct stat info { };
    // A failed stat gives false, so a missing file is always written again by save.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0777) == 0600;
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    // A function-local static: built on the first call, and its initialisation is thread-safe in
    // C++11 and later.
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::resetForTesting()
{
    auto& defaults = standard();
    std::lock_guard lock(defaults.m_mutex);
    // With the path cleared and loading reset, the next accessor computes the path and reads the
    // file again.
    defaults.m_path.clear();
    defaults.m_loaded = false;
    defaults.m_values.clear();
    defaults.m_dirty = false;
    defaults.m_storedText.reset();
}

UserDefaults::UserDefaults(std::string filePath)
    : m_path(std::move(filePath))
    , m_fixedPath(!m_path.empty())
{
}

void UserDefaults::loadIfNeeded() const
{
    if (m_loaded)
        return;
    // Set first, so a missing or damaged file is not read again on every access.
    m_loaded = true;
    m_storedText.reset();
    if (!m_fixedPath) {
        auto folder = FileManager::join(Sandbox::library(), "Preferences");
        FileManager::createDirectory(folder);
        m_path = FileManager::join(folder, "defaults.json");
    }
    auto bytes = FileManager::readKeptFile(m_path, fileLimit);
    // With no bytes the settings stay empty and nothing counts as stored, so the next save always
    // writes.
    if (!bytes)
        return;
    auto json = parseJson(*bytes);
    Value values = json ? taggedJson::decode(*json) : Value();
    if (!values.isDictionary()) {
        // Start afresh, but keep the damaged file for whoever wants to look at it.
        FileManager::setAside(m_path, "holds no settings");
        return;
    }
    m_values = values.dictionary();
    // The exact file text is kept so that save can skip writes that change nothing.
    m_storedText.emplace(reinterpret_cast<char const*>(bytes->data()), bytes->size());
}

bool UserDefaults::save()
{
    // Callers hold m_mutex. Encoding gives no value when a setting holds an object, since no
    // object encoder is given; then the settings stay dirty.
    auto json = taggedJson::encode(Value(m_values));
    auto text = json ? writeJson(*json) : std::nullopt;
    if (text && text == m_storedText && isPrivateFile(m_path)) {
        m_dirty = false;
        return true;
    }
    m_dirty = !text || !FileManager::writeAtomically(m_path, *text, FileProtection::UserData);
    if (!m_dirty)
        m_storedText = std::move(text);
    return !m_dirty;
}

Value UserDefaults::object(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    return m_values.get(key);
}

bool UserDefaults::contains(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    return m_values.contains(key);
}

bool UserDefaults::boolean(std::string_view key) const
{
    return object(key).toBool();
}

std::int64_t UserDefaults::integer(std::string_view key) const
{
    return object(key).toInt64();
}

double UserDefaults::doubleValue(std::string_view key) const
{
    return object(key).toDouble();
}

bool UserDefaults::set(std::string const& key, Value value)
{
    if (value.isNil()) {
        remove(key);
        return true;
    }
    // Values that can't be encoded are refused before anything changes; true means accepted, not
    // that the write succeeded.
    if (!taggedJson::encode(value))
        return false;
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    m_values.set(key, std::move(value));
    save();
    return true;
}

void UserDefaults::remove(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    // Saves only when the key was there.
    if (m_values.remove(key))
        save();
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    // A clean store needs no write; a dirty one retries the save.
    return !m_dirty || save();
}

Value UserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    return Value(m_values);
}

std::string UserDefaults::filePath() const
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    return m_path;
}

} // namespace base
