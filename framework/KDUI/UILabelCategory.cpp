/*
 * Parses font-tag markup with fixed regular expressions and turns each tag into one styled run.
 * Each tag's attribute text is normalised and split into name-value pairs. Those pairs become
 * colour, font and underline settings, and the tag's content is appended to the plain text with
 * its range counted in UTF-16 units. styleAttributedText then cuts the text back into runs by
 * those ranges for the label.
 */
#include "framework/KDUI/UILabelCategory.h"

#include "framework/Core/Additions/KDCoreString.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Regex.h"
#include "platform/base/Text.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Label.h"

#include <cstdlib>
#include <map>

namespace kd {

namespace {

base::Regex const& tagPattern()
{
    // Group 1 is the attribute text and group 2 the content, both lazy so each match stops at the
    // first closing tag; dotAll lets the content span lines.
    static base::Regex const regex("<font(.+?)>(.+?)</font>", { .caseInsensitive = true, .dotAll = true, .anchored = true });
    return regex;
}

base::Regex const& blanksPattern()
{
    static base::Regex const regex("\\s+", { .caseInsensitive = true });
    return regex;
}

base::Regex const& equalsPattern()
{
    static base::Regex const regex("\\s*?=\\s*", { .caseInsensitive = true });
    return regex;
}

base::Regex const& attributePattern()
{
    static base::Regex const regex("\\s*?(\\w+?='.+?')", { .caseInsensitive = true, .anchored = true });
    return regex;
}

// The value without `head` characters in front and one behind; "" when too short.
std::string trimmed(std::string const& value, std::size_t head)
{
    if (value.size() < head + 1)
        return {};
    return value.substr(head, value.size() - head - 1);
}

std::map<std::string, std::string> readAttributes(std::string const& attributeText)
{
    // Example: " color = '#E63955'  size='14'" becomes " color='#E63955' size='14'", so each pair
    // reads as name='value'.
    auto normalised = blanksPattern().replaceAll(equalsPattern().replaceAll(attributeText, "="), " ");
    std::map<std::string, std::string> attributes;
    for (auto const& match : attributePattern().allMatches(normalised)) {
        auto pair = match.group(1);
        auto equals = pair.find('=');
        // A value with an "=" of its own splits into more than two parts and is dropped.
        if (equals == std::string::npos || pair.find('=', equals + 1) != std::string::npos)
            continue;
        // A name seen twice keeps its last value; the value still carries its quotes.
        attributes[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    return attributes;
}

UILabelAddtionsComponent::Attributes textAttributes(std::map<std::string, std::string> const& attributes)
{
    auto value = [&](char const* name) -> std::optional<std::string> {
        auto found = attributes.find(name);
        if (found == attributes.end())
            return std::nullopt;
        return found->second;
    };
    UILabelAddtionsComponent::Attributes result;
    if (auto color = value("color"))
        result.color = colorWithHex(hexValue(trimmed(*color, 2)));
    auto face = value("face");
    auto size = value("size");
    if (face && size)
        result.font = ui::Font::named(trimmed(*face, 1), std::atoi(trimmed(*size, 1).c_str()));
    if (auto line = value("line"); line && trimmed(*line, 1) == "u")
        result.underlineStyle = 1;
    return result;
}

} // namespace

LabelMarkup parseLabelMarkup(std::string_view markup)
{
    LabelMarkup result;
    std::size_t offset = 0;
    for (auto const& match : tagPattern().allMatches(markup)) {
        auto content = match.group(2);
        auto length = base::utf16Length(content);
        // Example: two tags with contents "ab" and "c" give the text "abc" and the ranges {0,2}
        // and {2,1}.
        result.components.push_back({ textAttributes(readAttributes(match.group(1))), { offset, length } });
        result.text += content;
        offset += length;
    }
    return result;
}

void styleAttributedText(ui::Label& label, std::string_view markup)
{
    auto parsed = parseLabelMarkup(markup);
    ui::AttributedText text;
    // The runs follow one another and cover the whole text, so each becomes one run of its own.
    for (auto const& component : parsed.components) {
        auto const& attributes = component.attributeDict;
        text.runs.push_back({ base::utf16Substring(parsed.text, component.range.location, component.range.end()),
            attributes.font, attributes.color, attributes.underlineStyle });
    }
    label.setAttributedText(std::move(text));
}

} // namespace kd
