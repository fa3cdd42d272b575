#pragma once

#include "platform/base/Forward.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Who may read a written file: UserData files (archives, defaults, ids) are mode 0600.
enum class FileProtection {
    Default,
    UserData,
};

// What a crash may do to a file written atomically: a Durable one is on disk when the write
// returns; a Replaceable one (what can be had again, such as a cache's copy of a reply) is not
// flushed to disk and may be missing or cut short after a crash. A running reader sees the old
// or the new content either way.
enum class Durability {
    Durable,
    Replaceable,
};

// One entry of a folder listing. A sub-folder gives its own size attribute, not its contents';
// an entry that can't be examined gives 0.
struct FileEntry {
    std::string name;
    bool isDirectory = false;
    std::uint64_t size = 0;
};

// File operations on text paths, as the app uses them. Failures are return values (false, no
// value); nothing here throws. Safe to call from any thread.
class FileManager {
public:
    static bool exists(std::string const& path);
    static bool isDirectory(std::string const& path);
    // Creates the folder and any missing parents; true when the folder exists afterwards.
    static bool createDirectory(std::string const& path);
    // Removes a file or a whole tree; false when there was nothing to remove.
    static bool remove(std::string const& path);

    // Fails when anything (even a broken link) already sits at `to`.
    static bool move(std::string const& from, std::string const& to);
    // Replaces what sits at `to`.
    static bool moveReplacing(std::string const& from, std::string const& to);
    // Copies a file or a tree; never overwrites (fails when `to` exists).
    static bool copy(std::string const& from, std::string const& to);

    static std::optional<Data> readData(std::string const& path);
    // The same, for a file that may hold at most `limit` bytes: no value when it holds more.
    static std::optional<Data> readData(std::string const& path, std::uint64_t limit);
    // Reads a file the app keeps (its state, settings, cookies) whole, when `path` holds a regular
    // file of at most `limit` bytes. Anything else there (a folder, a named pipe, a device, a link,
    // a file past the limit or one that can't be read) is set aside as with setAside(), unread
    // and unfollowed, so the caller starts afresh and its next write makes a file of its own. No
    // value when nothing was there or it was set aside.
    static std::optional<Data> readKeptFile(std::string const& path, std::uint64_t limit);
    // What sits at `path` when it is not a regular file ("a folder", "a named pipe", "a link",
    // ...; a link is not followed); no value for a regular file or nothing.
    static std::optional<std::string> notAFile(std::string const& path);
    // The file as text; no value when it is missing or not valid UTF-8.
    static std::optional<std::string> readText(std::string const& path);
    // The same, for a file that may hold at most `limit` bytes: no value when it holds more.
    static std::optional<std::string> readText(std::string const& path, std::uint64_t limit);
    // Writes a temporary file beside `path`, flushes it to disk (when durable) and renames it over
    // `path`, so readers see the old or the new content, never a part. The folder must exist.
    static bool writeAtomically(std::string const& path, std::string_view bytes,
        FileProtection protection = FileProtection::Default, Durability durability = Durability::Durable);
    static bool writeAtomically(std::string const& path, Data const& bytes,
        FileProtection protection = FileProtection::Default, Durability durability = Durability::Durable);

    static std::optional<Date> modificationDate(std::string const& path);
    static bool setModificationDate(std::string const& path, Date date);
    static std::optional<std::uint64_t> size(std::string const& path);

    // One level of a folder, sorted by name.
    static std::vector<FileEntry> list(std::string const& folder);
    // Every file and folder below `folder`, as sorted paths relative to it; links are not followed.
    static std::vector<std::string> enumerate(std::string const& folder);

    // `folder`/`relative` when that stays inside `folder`; no value for absolute paths, ".."
    // climbing out, or links that lead outside.
    static std::optional<std::string> resolveInside(std::string const& folder, std::string_view relative);

    // Moves an unreadable file aside as "<name>.unreadable-<time>" (never over another file) so
    // the caller can start afresh; returns the new path.
    static std::optional<std::string> moveAside(std::string const& path);
    // moveAside(), and a log line that says why the app starts afresh without it.
    static std::optional<std::string> setAside(std::string const& path, std::string_view why);

    // "a/b" + "c" -> "a/b/c".
    static std::string join(std::string const& folder, std::string_view name);
};

} // namespace base
