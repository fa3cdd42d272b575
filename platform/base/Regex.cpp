/*
 * Compiles a pattern with ICU once and shares the compiled form among copies; each search converts
 * the UTF-8 input to UTF-16 and makes its own matcher, so a Regex keeps no per-search state.
 * forEachMatch applies the anchored option for firstMatch, allMatches and replaceAll, and matchOf
 * turns the matcher's current match into a RegexMatch with UTF-16 ranges and UTF-8 texts. A
 * pattern that fails to compile leaves m_impl null, and every search then gives nothing or the
 * input unchanged.
 */
#include "platform/base/Regex.h"

#include "platform/base/IcuSupport.h"

#include <unicode/regex.h>

namespace base {

struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

RegexMatch matchOf(icu::RegexMatcher& matcher)
{
    RegexMatch match;
    int32_t count = matcher.groupCount();
    // Group 0 plus each capture group; a slot left untouched keeps its not-found range and empty
    // text.
    match.groups.resize(static_cast<std::size_t>(count) + 1);
    for (int32_t i = 0; i <= count; ++i) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t start = matcher.start(i, status);
        int32_t end = matcher.end(i, status);
        // A negative start marks a group that took no part, e.g. the second group of (a)|(b) when
        // matching "a".
        if (U_FAILURE(status) || start < 0)
            continue;
        auto& group = match.groups[static_cast<std::size_t>(i)];
        group.range = { static_cast<std::size_t>(start), static_cast<std::size_t>(end - start) };
        group.text = icu_support::toUtf8(matcher.group(i, status));
    }
    return match;
}

// Walks the matches of a matcher in order, honouring the anchored option: a match that does not
// start where the previous one ended (or at 0) ends the walk. Stops when next() returns false.
template<typename Next>
void forEachMatch(icu::RegexMatcher& matcher, bool anchored, Next&& next)
{
    int32_t expectedStart = 0;
    while (matcher.find()) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t start = matcher.start(status);
        int32_t end = matcher.end(status);
        // With anchored set a gap ends the walk: pattern a over "aab" matches at 0 and 1, then
        // find fails; pattern b over it is rejected at 2.
        if (U_FAILURE(status) || (anchored && start != expectedStart))
            return;
        if (!next())
            return;
        // An empty anchored match leaves the search where it was: nothing further can start there.
        if (anchored && end == start)
            return;
        expectedStart = end;
    }
}

} // namespace

std::string RegexMatch::group(std::size_t index) const
{
    if (index >= groups.size())
        return {};
    return groups[index].text;
}

Regex::Regex(std::string_view pattern, Options options)
    : m_options(options)
{
    uint32_t flags = 0;
    if (options.caseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options.dotAll)
        flags |= UREGEX_DOTALL;
    UParseError parseError;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu_support::fromUtf8(pattern), flags, parseError, status));
    // On failure m_impl stays null, which makes isValid() false.
    if (U_FAILURE(status) || !compiled)
        return;
    m_impl = std::make_shared<Impl const>(Impl { std::move(compiled) });
}

Regex::~Regex() = default;
Regex::Regex(Regex const&) = default;
Regex& Regex::operator=(Regex const&) = default;

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const
{
    if (!m_impl)
        return std::nullopt;
    auto input = icu_support::fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_impl->pattern->matcher(input, status));
    if (U_FAILURE(status))
        return std::nullopt;
    std::optional<RegexMatch> result;
    // Stops after the first accepted match; when anchored, a first match not at 0 gives no result.
    forEachMatch(*matcher, m_options.anchored, [&] {
        result = matchOf(*matcher);
        return false;
    });
    return result;
}

std::vector<RegexMatch> Regex::allMatches(std::string_view text) const
{
    std::vector<RegexMatch> result;
    if (!m_impl)
        return result;
    auto input = icu_support::fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_impl->pattern->matcher(input, status));
    if (U_FAILURE(status))
        return result;
    forEachMatch(*matcher, m_options.anchored, [&] {
        result.push_back(matchOf(*matcher));
        return true;
    });
    return result;
}

std::optional<RegexMatch> Regex::wholeMatch(std::string_view text) const
{
    if (!m_impl)
        return std::nullopt;
    auto input = icu_support::fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_impl->pattern->matcher(input, status));
    // matches() tests the whole input, not a prefix; status is checked again because matches()
    // itself may set it.
    if (U_FAILURE(status) || !matcher->matches(status) || U_FAILURE(status))
        return std::nullopt;
    return matchOf(*matcher);
}

std::string Regex::replaceAll(std::string_view text, std::string_view replacementTemplate) const
{
    if (!m_impl)
        return std::string(text);
    auto input = icu_support::fromUtf8(text);
    auto replacement = icu_support::fromUtf8(replacementTemplate);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_impl->pattern->matcher(input, status));
    if (U_FAILURE(status))
        return std::string(text);
    icu::UnicodeString output;
    forEachMatch(*matcher, m_options.anchored, [&] {
        // Copies the text between the previous match and this one, then the expanded template; a
        // template error stops the walk and the original text is returned.
        matcher->appendReplacement(output, replacement, status);
        return U_SUCCESS(status);
    });
    if (U_FAILURE(status))
        return std::string(text);
    // Adds the input after the last replaced match, including any part an anchored walk stopped
    // before.
    matcher->appendTail(output);
    return icu_support::toUtf8(output);
}

} // namespace base
