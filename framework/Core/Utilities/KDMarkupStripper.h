#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kd {

// Turns a fragment of markup into its text: the fragment is wrapped in one element and read by
// the platform's XML parser, and only its character data is kept, with the HTML names of
// ISO 8859-1 resolved through KDEntityTables. External entities are never loaded. A fragment
// that is not well-formed gives the text read up to the fault. One parse at a time.
class KDMarkupStripper {
public:
    std::string parse(std::string_view text);

private:
    std::vector<std::string> m_strings;
};

} // namespace kd
