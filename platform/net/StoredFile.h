#pragma once

#include "platform/base/Value.h"

#include <filesystem>
#include <optional>

namespace net::detail {

// Whole-file helpers for the cookie store and the download cache: reads give nothing when the
// file can't be read; writes go to a temporary file first and are renamed into place, with the
// given permission bits, so a reader never sees half a file.
std::optional<base::Data> readWholeFile(std::filesystem::path const& path);
bool writeFileAtomically(std::filesystem::path const& path, base::Data const& bytes, unsigned mode = 0600);

} // namespace net::detail
