/*
 * Names, places and recognises the occupants a test puts where the app keeps a file. holds looks
 * for exactly what place made: the folder's "inside" file, a fifo, a link whose target is
 * /dev/zero, a regular file of sparseFileSize bytes.
 */
#include "tests/support/StoreOccupants.h"

#include <fstream>
#include <sys/stat.h>

namespace testing_support {

namespace fs = std::filesystem;

char const* nameOf(Occupant occupant)
{
    switch (occupant) {
    case Occupant::Folder:
        return "a folder";
    case Occupant::NamedPipe:
        return "a named pipe";
    case Occupant::LinkToZeros:
        return "a link to /dev/zero";
    case Occupant::SparseFile:
        return "a 3 GB sparse file";
    }
    // Reached only by a value outside the enum's four members.
    return "";
}

void place(Occupant occupant, fs::path const& path)
{
    switch (occupant) {
    case Occupant::Folder:
        fs::create_directory(path);
        std::ofstream(path / "inside") << "kept";
        break;
    case Occupant::NamedPipe:
        ::mkfifo(path.c_str(), 0600);
        break;
    case Occupant::LinkToZeros:
        fs::create_symlink("/dev/zero", path);
        break;
    case Occupant::SparseFile:
        // Writes one byte, then grows the file to 3 GB without writing the rest.
        std::ofstream(path, std::ios::binary).put('\0');
        fs::resize_file(path, sparseFileSize);
        break;
    }
}

bool holds(fs::path const& path, Occupant occupant)
{
    std::error_code error;
    // symlink_status doesn't follow a link, so a link is checked as a link; a missing path gives a
    // status that every case below rejects.
    auto status = fs::symlink_status(path, error);
    switch (occupant) {
    case Occupant::Folder:
        return fs::is_directory(status) && fs::exists(path / "inside", error);
    case Occupant::NamedPipe:
        return fs::is_fifo(status);
    case Occupant::LinkToZeros:
        return fs::is_symlink(status) && fs::read_symlink(path, error) == "/dev/zero";
    case Occupant::SparseFile:
        return fs::is_regular_file(status) && fs::file_size(path, error) == sparseFileSize;
    }
    // Reached only by a value outside the enum.
    return false;
}

} // namespace testing_support
