/*
 * Whole-file read and atomic write helpers built on iostreams and POSIX calls.
 */
#include "platform/net/StoredFile.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <unistd.h>

namespace net::detail {

std::optional<base::Data> readWholeFile(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives empty data, not nullopt.
    base::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool writeFileAtomically(std::filesystem::path const& path, base::Data const& bytes, unsigned mode)
{
    std::error_code error;
    // A failure here is not reported on its own; the open below then fails and the function
    // returns false.
    std::filesystem::create_directories(path.parent_path(), error);
    std::random_device random;
    auto temporary = path;
    temporary += ".tmp-" + std::to_string(random());
    // The random suffix and O_EXCL make the open fail, rather than overwrite, when a file of that
    // name already exists. The mode is still narrowed by the process umask.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte or failed write stops the loop, and the length check below then reports
        // failure.
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // fsync runs before the rename, so the final name only ever points to fully written contents.
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // The descriptor is closed even when the write failed.
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        std::filesystem::remove(temporary, error);
    return ok;
}

} // namespace net::detail
