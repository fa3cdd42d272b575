#include "platform/base/FileManager.h"

#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace base {

namespace {

bool somethingAt(std::string const& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool writeAll(int fd, char const* bytes, std::size_t length)
{
    while (length) {
        ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// Moves across file systems where rename can't.
bool copyThenRemove(std::string const& from, std::string const& to)
{
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        fs::remove_all(to, error);
        return false;
    }
    fs::remove_all(from, error);
    return true;
}

enum class Links {
    Follow,
    Refuse,
};

enum class ReadFailure {
    None,
    Missing,
    NotAFile,
    TooLarge,
    Unreadable,
};

// Reads the regular file at `path` into `bytes` when it holds at most `limit` bytes. It is opened
// without waiting, so a named pipe or a device at the path is never waited on nor read; a file
// that grows past the limit while it is read is refused too.
ReadFailure readWhole(std::string const& path, std::uint64_t limit, Links links, Data& bytes)
{
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadFailure::Missing;
        // A link refused, or a socket (which can't be opened).
        return errno == ELOOP || errno == ENXIO ? ReadFailure::NotAFile : ReadFailure::Unreadable;
    }
    struct stat info;
    auto failure = ReadFailure::None;
    if (::fstat(fd, &info) != 0)
        failure = ReadFailure::Unreadable;
    else if (!S_ISREG(info.st_mode))
        failure = ReadFailure::NotAFile;
    else if (static_cast<std::uint64_t>(info.st_size) > limit)
        failure = ReadFailure::TooLarge;
    else if (::fcntl(fd, F_SETFL, 0) != 0)
        failure = ReadFailure::Unreadable;
    if (failure == ReadFailure::None) {
        bytes.clear();
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        std::uint8_t buffer[65536];
        for (;;) {
            ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                failure = ReadFailure::Unreadable;
                break;
            }
            if (count == 0)
                break;
            if (static_cast<std::uint64_t>(count) > limit - bytes.size()) {
                failure = ReadFailure::TooLarge;
                break;
            }
            bytes.insert(bytes.end(), buffer, buffer + count);
        }
    }
    ::close(fd);
    if (failure != ReadFailure::None)
        bytes = Data();
    return failure;
}

} // namespace

bool FileManager::exists(std::string const& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

bool FileManager::isDirectory(std::string const& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool FileManager::createDirectory(std::string const& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    return isDirectory(path);
}

bool FileManager::remove(std::string const& path)
{
    std::error_code error;
    auto removed = fs::remove_all(path, error);
    return !error && removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

bool FileManager::move(std::string const& from, std::string const& to)
{
    if (!somethingAt(from))
        return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int failure = errno;
    if (failure == EXDEV)
        return !somethingAt(to) && copyThenRemove(from, to);
    // Some file systems can't refuse atomically: check first, then rename.
    if (failure == EINVAL || failure == ENOSYS)
        return !somethingAt(to) && std::rename(from.c_str(), to.c_str()) == 0;
    return false;
}

bool FileManager::moveReplacing(std::string const& from, std::string const& to)
{
    if (!somethingAt(from))
        return false;
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    // rename can't replace a folder that holds something, nor a folder with a file.
    if (errno == ENOTEMPTY || errno == EEXIST || errno == EISDIR || errno == ENOTDIR || errno == EXDEV) {
        std::error_code error;
        fs::remove_all(to, error);
        if (error)
            return false;
        if (std::rename(from.c_str(), to.c_str()) == 0)
            return true;
        return errno == EXDEV && copyThenRemove(from, to);
    }
    return false;
}

bool FileManager::copy(std::string const& from, std::string const& to)
{
    if (!somethingAt(from) || somethingAt(to))
        return false;
    std::error_code error;
    if (fs::is_directory(from, error)) {
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (error)
            fs::remove_all(to, error);
        return exists(to) && !error;
    }
    return fs::copy_file(from, to, fs::copy_options::none, error) && !error;
}

std::optional<Data> FileManager::readData(std::string const& path)
{
    return readData(path, std::numeric_limits<std::uint64_t>::max());
}

std::optional<Data> FileManager::readData(std::string const& path, std::uint64_t limit)
{
    Data bytes;
    if (readWhole(path, limit, Links::Follow, bytes) != ReadFailure::None)
        return std::nullopt;
    return bytes;
}

std::optional<Data> FileManager::readKeptFile(std::string const& path, std::uint64_t limit)
{
    Data bytes;
    switch (readWhole(path, limit, Links::Refuse, bytes)) {
    case ReadFailure::None:
        return bytes;
    case ReadFailure::Missing:
        break;
    case ReadFailure::NotAFile:
        setAside(path, "is " + notAFile(path).value_or("not a file") + ", not a file");
        break;
    case ReadFailure::TooLarge:
        setAside(path, "is larger than the " + std::to_string(limit) + " bytes it may hold");
        break;
    case ReadFailure::Unreadable:
        setAside(path, "can't be read");
        break;
    }
    return std::nullopt;
}

std::optional<std::string> FileManager::notAFile(std::string const& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return std::nullopt;
    if (S_ISDIR(info.st_mode))
        return "a folder";
    if (S_ISLNK(info.st_mode))
        return "a link";
    if (S_ISFIFO(info.st_mode))
        return "a named pipe";
    if (S_ISSOCK(info.st_mode))
        return "a socket";
    return "a device";
}

std::optional<std::string> FileManager::readText(std::string const& path)
{
    return readText(path, std::numeric_limits<std::uint64_t>::max());
}

std::optional<std::string> FileManager::readText(std::string const& path, std::uint64_t limit)
{
    auto bytes = readData(path, limit);
    if (!bytes)
        return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!isValidUtf8(text))
        return std::nullopt;
    return text;
}

bool FileManager::writeAtomically(std::string const& path, std::string_view bytes, FileProtection protection,
    Durability durability)
{
    fs::path target(path);
    if (target.filename().empty())
        return false;
    fs::path folder = target.parent_path();
    std::string temporary = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp makes the file 0600; shared files get the usual read access for others.
    bool ok = protection == FileProtection::UserData || ::fchmod(fd, 0644) == 0;
    ok = ok && writeAll(fd, bytes.data(), bytes.size());
    ok = ok && (durability == Durability::Replaceable || ::fsync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool FileManager::writeAtomically(std::string const& path, Data const& bytes, FileProtection protection,
    Durability durability)
{
    return writeAtomically(path, std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()),
        protection, durability);
}

std::optional<Date> FileManager::modificationDate(std::string const& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return Date { static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9 };
}

bool FileManager::setModificationDate(std::string const& path, Date date)
{
    double whole = std::floor(date.seconds);
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(whole);
    times[1].tv_nsec = static_cast<long>((date.seconds - whole) * 1e9);
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::optional<std::uint64_t> FileManager::size(std::string const& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::vector<FileEntry> FileManager::list(std::string const& folder)
{
    std::vector<FileEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        FileEntry entry;
        entry.name = it->path().filename().string();
        struct stat info;
        if (::stat(it->path().c_str(), &info) == 0) {
            entry.isDirectory = S_ISDIR(info.st_mode);
            entry.size = static_cast<std::uint64_t>(info.st_size);
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](auto const& a, auto const& b) { return a.name < b.name; });
    return entries;
}

std::vector<std::string> FileManager::enumerate(std::string const& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    fs::path root(folder);
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
        paths.push_back(it->path().lexically_relative(root).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<std::string> FileManager::resolveInside(std::string const& folder, std::string_view relative)
{
    if (folder.empty() || relative.find('\0') != std::string_view::npos)
        return std::nullopt;
    fs::path inner = fs::path(relative);
    if (inner.has_root_path())
        return std::nullopt;
    inner = inner.lexically_normal();
    if (!inner.empty() && *inner.begin() == "..")
        return std::nullopt;
    fs::path candidate = fs::path(folder) / inner;

    // Links may point anywhere: compare where the paths really lead.
    std::error_code error;
    fs::path realFolder = fs::weakly_canonical(folder, error);
    if (error)
        return std::nullopt;
    fs::path realCandidate = fs::weakly_canonical(candidate, error);
    if (error)
        return std::nullopt;
    fs::path within = realCandidate.lexically_relative(realFolder);
    if (within.empty() || *within.begin() == "..")
        return std::nullopt;
    std::string result = candidate.lexically_normal().string();
    if (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

std::optional<std::string> FileManager::moveAside(std::string const& path)
{
    auto stamp = static_cast<long long>(std::floor(Clock::nowSeconds()));
    std::string aside = path + ".unreadable-" + std::to_string(stamp);
    for (int attempt = 2; attempt < 100; ++attempt) {
        if (move(path, aside))
            return aside;
        if (!somethingAt(path))
            return std::nullopt;
        aside = path + ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(attempt);
    }
    return std::nullopt;
}

std::optional<std::string> FileManager::setAside(std::string const& path, std::string_view why)
{
    auto aside = moveAside(path);
    std::string line = "Storage: " + path + " " + std::string(why);
    line += aside ? "; it was moved aside to " + *aside : "; it could not be moved aside";
    logLine(line + " and the app starts afresh without it");
    return aside;
}

std::string FileManager::join(std::string const& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path.append(name.begin(), name.end());
    return path;
}

} // namespace base
