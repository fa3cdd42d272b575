#pragma once

#include "platform/base/Range.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// One match of a Regex. Group 0 is the whole match; a group that took no part in the match has
// a range not found and empty text. Ranges count UTF-16 units of the searched text, as the
// app's text ranges do.
struct RegexMatch {
    struct Group {
        Range range { Range::notFound, 0 };
        std::string text; // UTF-8
        bool matched() const { return range.found(); }
    };

    std::vector<Group> groups;

    Range range() const { return groups[0].range; }
    std::string const& text() const { return groups[0].text; }
    // The group's text; "" for a group that did not take part or does not exist.
    std::string group(std::size_t index) const;
};

struct RegexOptions {
    bool caseInsensitive = false;
    // "." matches line ends too.
    bool dotAll = false;
    // A match must start at the search start: the first at the text's start, each next one
    // where the previous ended.
    bool anchored = false;
};

// An ICU regular expression (lazy quantifiers, capture groups, \w, \s, ^, $) over UTF-8 text,
// matched as UTF-16. Immutable once made, so one Regex may serve several threads. A pattern
// that does not compile gives a Regex that is not valid and never matches; nothing throws.
class Regex {
public:
    using Options = RegexOptions;

    explicit Regex(std::string_view pattern, Options options = {});
    ~Regex();
    Regex(Regex const&);
    Regex& operator=(Regex const&);

    bool isValid() const { return m_impl != nullptr; }

    std::optional<RegexMatch> firstMatch(std::string_view text) const;
    std::vector<RegexMatch> allMatches(std::string_view text) const;
    // The match of the whole text, if the pattern matches all of it.
    std::optional<RegexMatch> wholeMatch(std::string_view text) const;
    // Each match replaced by the template, where $0-$9 name groups and "\" quotes the next
    // character. The text comes back unchanged when the Regex or the template is bad.
    std::string replaceAll(std::string_view text, std::string_view replacementTemplate) const;

private:
    struct Impl;
    std::shared_ptr<Impl const> m_impl;
    Options m_options;
};

} // namespace base
