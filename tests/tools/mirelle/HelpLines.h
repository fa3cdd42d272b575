#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace mirelle_testing {

// The lines of `text` up to its first empty line.
inline std::vector<std::string> linesUpToBlank(std::string const& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line) && !line.empty();)
        lines.push_back(line);
    return lines;
}

// The lines of help whose description is out of `column`: neither in it on their own line (after a
// space) nor on the next line, indented to it.
inline std::vector<std::string> linesOutOfColumn(std::vector<std::string> const& lines, std::size_t column)
{
    std::vector<std::string> out;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        auto const& line = lines[index];
        if (line.find_first_not_of(' ') == column)
            continue;
        bool const inColumn = line.size() > column && line[column - 1] == ' ' && line[column] != ' ';
        if (!inColumn && !(index + 1 < lines.size() && lines[index + 1].find_first_not_of(' ') == column))
            out.push_back(line);
    }
    return out;
}

} // namespace mirelle_testing
