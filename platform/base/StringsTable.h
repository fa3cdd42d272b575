#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace base {

// A table of localized texts in the platform's strings format:
//   /* comment */ "key" = "value";   // comment
// Keys and values are quoted texts with backslash escapes (\" \\ \n \t \r \uXXXX) or bare words;
// `"key";` alone maps the key to itself. Parsing stops at the first error, keeping the entries
// read before it.
class StringsTable {
public:
    static StringsTable parse(std::string_view text);

    // Null when the key isn't in the table.
    std::string const* find(std::string_view key) const;
    std::size_t size() const { return m_entries.size(); }
    // Whether the whole text was read.
    bool isComplete() const { return m_complete; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> m_entries;
    bool m_complete = true;
};

} // namespace base
