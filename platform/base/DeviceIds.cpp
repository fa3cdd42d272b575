/*
 * Keeps the device's ids in one process-wide state guarded by a mutex. Each id is read from its
 * file in the device folder on first request, made from random bytes when the file is missing or
 * holds no id, and then cached. Setters replace a cached id without touching the files, and
 * setFolder drops both cached ids so the next reads use the new folder.
 */
#include "platform/base/DeviceIds.h"

#include "platform/base/FileManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <openssl/rand.h>
#include <optional>
#include <sys/stat.h>

namespace base {

namespace {

// One instance for the process; every member is touched only with the mutex held. An empty
// optional means not loaded yet, so the next read goes to the file.
struct State {
    std::mutex mutex;
    std::optional<std::string> folder;
    std::optional<std::string> openUdid;
    std::optional<std::string> advertisingId;
    bool trackingEnabled = true;
};

State& state()
{
    static State shared;
    return shared;
}

// Gives two hex digits per random byte, or the empty text when the random source fails.
std::string randomHex(std::size_t bytes, bool upper)
{
    Data random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        return {};
    char const* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (auto byte : random) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string makeOpenUdid()
{
    return randomHex(20, false);
}

// Lays 32 upper-case digits out as 8-4-4-4-12, 36 characters with dashes, with version digit 4 and
// a variant digit of 8, 9, A or B picked by the random digit's character code, as a random UUID
// has.
std::string makeUuid()
{
    std::string hex = randomHex(16, true);
    if (hex.size() != 32)
        return {};
    hex[12] = '4';
    hex[16] = "89AB"[hex[16] % 4];
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-"
        + hex.substr(20);
}

// Hex digits and dashes are accepted anywhere, so the length is what tells the two kinds apart: 40
// for the openudid, 36 for the UUID.
bool looksValid(std::string const& id, std::size_t length)
{
    return id.size() == length && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == '-';
    });
}

// Needs the mutex held; resolves the default folder once and keeps it until setFolder or
// resetForTesting.
std::string folderLocked(State& shared)
{
    if (!shared.folder)
        shared.folder = DeviceIds::defaultFolder();
    return *shared.folder;
}

// The id stored in the device folder under `name`; a missing or damaged one is made afresh.
std::string storedId(State& shared, char const* name, std::size_t length, std::string (*make)())
{
    auto folder = folderLocked(shared);
    auto path = FileManager::join(folder, name);
    // The file holds the id alone: anything else there (a larger file, a folder, a link) is set
    // aside unread, and a file that holds no id is replaced.
    if (auto bytes = FileManager::readKeptFile(path, length)) {
        std::string text(bytes->begin(), bytes->end());
        if (looksValid(text, length))
            return text;
    }
    std::string id = make();
    // Only a folder this call creates gets owner-only mode 0700; an existing folder keeps its
    // mode.
    if (!FileManager::isDirectory(folder) && FileManager::createDirectory(folder))
        ::chmod(folder.c_str(), 0700);
    FileManager::writeAtomically(path, id, FileProtection::UserData);
    return id;
}

} // namespace

std::string DeviceIds::openUdid()
{
    auto& shared = state();
    // The lock stays held across the file read and write, so two threads asking at once get one id
    // and one file.
    std::lock_guard lock(shared.mutex);
    if (!shared.openUdid)
        shared.openUdid = storedId(shared, "openudid", 40, makeOpenUdid);
    return *shared.openUdid;
}

std::string DeviceIds::advertisingId()
{
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    if (!shared.advertisingId)
        shared.advertisingId = storedId(shared, "advertising-id", 36, makeUuid);
    return *shared.advertisingId;
}

bool DeviceIds::isAdvertisingTrackingEnabled()
{
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    return shared.trackingEnabled;
}

void DeviceIds::setOpenUdid(std::string id)
{
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    shared.openUdid = std::move(id);
}

void DeviceIds::setAdvertisingId(std::string id)
{
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    shared.advertisingId = std::move(id);
}

void DeviceIds::setAdvertisingTrackingEnabled(bool enabled)
{
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    shared.trackingEnabled = enabled;
}

std::string DeviceIds::defaultFolder()
{
    // An empty variable counts as unset; with no HOME the path is relative to the working
    // directory. No lock: only the environment is read.
    if (char const* folder = std::getenv("MIRELLE_DEVICE_DIR"); folder && *folder)
        return folder;
    if (char const* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return FileManager::join(data, "mirelle-device");
    char const* home = std::getenv("HOME");
    return FileManager::join(home && *home ? home : ".", ".local/share/mirelle-device");
}

std::string DeviceIds::folder()
{
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    return folderLocked(shared);
}

void DeviceIds::setFolder(std::string folder)
{
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    shared.folder = std::move(folder);
    shared.openUdid.reset();
    shared.advertisingId.reset();
}

void DeviceIds::resetForTesting()
{
    auto& shared = state();
    std::lock_guard lock(shared.mutex);
    shared.folder.reset();
    shared.openUdid.reset();
    shared.advertisingId.reset();
    shared.trackingEnabled = true;
}

} // namespace base
