#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The characters a person types one by one: UTF-8 text cut at code-point boundaries (an emoji
// stays whole; invalid bytes go one by one).
std::vector<std::string> splitCharacters(std::string_view text);

} // namespace ui
