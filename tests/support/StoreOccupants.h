#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_support {

// What a stray tool or a hostile install may leave where the app keeps a file, placed before a
// start: a folder (holding a file), a named pipe nothing writes to, a link to /dev/zero (endless
// zeros, and writes that vanish), a 3 GB sparse file of zeros (no disk, but 3 GB to read).
enum class Occupant {
    Folder,
    NamedPipe,
    LinkToZeros,
    SparseFile,
};
inline constexpr Occupant everyOccupant[] = { Occupant::Folder, Occupant::NamedPipe, Occupant::LinkToZeros, Occupant::SparseFile };

char const* nameOf(Occupant occupant);
// Puts the occupant at `path` (its folder must exist).
void place(Occupant occupant, std::filesystem::path const& path);
// Whether `path` still holds that very occupant (a link as a link, not what it leads to).
bool holds(std::filesystem::path const& path, Occupant occupant);
// The size of the sparse file.
inline constexpr std::uintmax_t sparseFileSize = 3ull * 1024 * 1024 * 1024;

} // namespace testing_support
