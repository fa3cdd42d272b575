#pragma once

#include "platform/base/Value.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace standin {

// What the servers keep across their starts, as a real server keeps its database: the route
// groups' records in JSON files of the kept folder, one file per group ("addresses" is
// <folder>/addresses.json), each a dictionary of records by key (a user id, a device id...).
// A file is read at its first use and written whole at each change, atomically and private to
// the user (mode 0600: it holds people's records). Something at a file's path that is not a
// readable JSON dictionary is set aside, and that group starts afresh. Without a folder nothing
// is kept and nothing is found. Any thread.
class ServerStore {
public:
    // Set before the servers serve.
    void setFolder(std::filesystem::path folder);

    // The record of `key` in the file `name`; nil when there is none.
    base::Value record(std::string const& name, std::string const& key);
    // Every record of the file `name`, by key.
    base::Dictionary records(std::string const& name);
    // Keeps `record` as the record of `key` (nil forgets it) and writes the file; false when the
    // file could not be written (the record is kept for this run all the same).
    bool keep(std::string const& name, std::string const& key, base::Value record);
    // Keeps each of `records` as the record of its key, as above, and writes the file once.
    bool keep(std::string const& name, base::Dictionary records);

private:
    base::Dictionary& loaded(std::string const& name);
    std::filesystem::path pathOf(std::string const& name) const;

    std::filesystem::path m_folder;
    std::mutex m_mutex;
    std::map<std::string, base::Dictionary> m_files;
};

} // namespace standin
