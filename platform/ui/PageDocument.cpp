#include "platform/ui/PageDocument.h"

#include "platform/base/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

namespace ui {

namespace {

constexpr double kDefaultFontSize = 16;
constexpr double kLineHeightFactor = 1.2;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':';
}

std::optional<char32_t> namedEntity(std::string_view name)
{
    static constexpr std::pair<std::string_view, char32_t> entities[] = {
        { "amp", U'&' },
        { "lt", U'<' },
        { "gt", U'>' },
        { "quot", U'"' },
        { "apos", U'\'' },
        { "nbsp", 0xA0 },
        { "copy", 0xA9 },
        { "reg", 0xAE },
        { "yen", 0xA5 },
        { "middot", 0xB7 },
        { "times", 0xD7 },
        { "laquo", 0xAB },
        { "raquo", 0xBB },
        { "ndash", 0x2013 },
        { "mdash", 0x2014 },
        { "lsquo", 0x2018 },
        { "rsquo", 0x2019 },
        { "ldquo", 0x201C },
        { "rdquo", 0x201D },
        { "hellip", 0x2026 },
    };
    for (auto const& [entity, code] : entities) {
        if (entity == name)
            return code;
    }
    return std::nullopt;
}

std::optional<char32_t> numericEntity(std::string_view digits)
{
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    std::uint32_t code = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, base);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code == 0 || code > 0x10FFFF)
        return std::nullopt;
    // Half of a surrogate pair is no character and has no UTF-8 form.
    if (code >= 0xD800 && code <= 0xDFFF)
        return U'\uFFFD';
    return static_cast<char32_t>(code);
}

// Character references become their characters; anything that is no reference stays as written.
std::string decodeEntities(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            out += text[i++];
            continue;
        }
        auto name = text.substr(i + 1, semicolon - i - 1);
        auto code = !name.empty() && name[0] == '#' ? numericEntity(name.substr(1)) : namedEntity(name);
        if (!code) {
            out += text[i++];
            continue;
        }
        out += TextMetrics::encode(std::u32string(1, *code));
        i = semicolon + 1;
    }
    return out;
}

// Runs of white space become one space, as text in a page is shown.
std::string collapseSpaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!isSpace(c)) {
            out += c;
            continue;
        }
        if (out.empty() || out.back() != ' ')
            out += ' ';
    }
    return out;
}

bool isBlock(std::string const& tag)
{
    static std::set<std::string> const blocks = { "address", "article", "aside", "blockquote", "body", "center", "dd",
        "div", "dl", "dt", "fieldset", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr",
        "html", "li", "main", "nav", "ol", "p", "pre", "section", "table", "tr", "ul" };
    return blocks.contains(tag);
}

bool isVoid(std::string const& tag)
{
    static std::set<std::string> const voids = { "area", "base", "br", "col", "embed", "hr", "img", "input", "link",
        "meta", "param", "source", "track", "wbr" };
    return voids.contains(tag);
}

double headingSize(std::string const& tag)
{
    static constexpr std::array<double, 6> sizes { 32, 24, 18.72, 16, 13.28, 10.72 };
    return sizes[static_cast<std::size_t>(tag[1] - '1')];
}

// <font size="n">: 1 to 7, or relative to 3 with a sign.
double fontElementSize(std::string const& value)
{
    static constexpr std::array<double, 7> sizes { 10, 13, 16, 18, 24, 32, 48 };
    auto trimmed = base::trim(value);
    if (trimmed.empty())
        return 0;
    // Anything beyond the range counts as its end; the bound also keeps the shift below from overflowing.
    int size = std::clamp(base::toInt(trimmed), -10, 10);
    if (trimmed[0] == '+' || trimmed[0] == '-')
        size += 3;
    size = std::clamp(size, 1, 7);
    return sizes[static_cast<std::size_t>(size - 1)];
}

// "font-size: 40px" in a style attribute; 0 when there is none.
double styleFontSize(std::string const& style, double parent)
{
    auto lower = base::asciiLower(style);
    auto at = lower.find("font-size");
    if (at == std::string::npos)
        return 0;
    auto colon = lower.find(':', at);
    if (colon == std::string::npos)
        return 0;
    auto rest = base::trim(std::string_view(lower).substr(colon + 1));
    double number = base::toDouble(rest);
    if (!(number > 0) || !std::isfinite(number))
        return 0;
    auto unit = rest.substr(std::min(rest.find_first_not_of("0123456789.+-"), rest.size()));
    double size = number;
    if (unit.starts_with("pt"))
        size = number * 4 / 3;
    else if (unit.starts_with("em"))
        size = number * parent;
    else if (unit.starts_with("%"))
        size = number * parent / 100;
    return std::isfinite(size) ? size : 0;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

std::string attribute(Attributes const& attributes, std::string_view name)
{
    for (auto const& [key, value] : attributes) {
        if (key == name)
            return value;
    }
    return {};
}

} // namespace

// Reads a page in one pass: tags, text, comments, and the raw text of scripts, styles and the title.
class PageParser {
public:
    explicit PageParser(std::string_view html)
        : m_html(html)
        , m_lower(base::asciiLower(html))
    {
    }

    PageDocument run()
    {
        std::size_t i = 0;
        while (i < m_html.size())
            i = m_html[i] == '<' ? markup(i) : text(i);
        flush(/*lineBreak=*/false);
        return std::move(m_document);
    }

private:
    struct Open {
        std::string tag;
        double fontSize;
    };

    double currentSize() const { return m_open.empty() ? kDefaultFontSize : m_open.back().fontSize; }

    std::size_t text(std::size_t from)
    {
        auto end = std::min(m_html.find('<', from), m_html.size());
        addText(m_html.substr(from, end - from));
        return end;
    }

    void addText(std::string_view raw)
    {
        auto collapsed = collapseSpaces(decodeEntities(raw));
        if (collapsed.empty() || (collapsed == " " && (m_paragraph.empty() || m_paragraph.back() == ' ')))
            return;
        if (collapsed.front() == ' ' && !m_paragraph.empty() && m_paragraph.back() == ' ')
            collapsed.erase(0, 1);
        m_paragraph += collapsed;
        if (collapsed.find_first_not_of(' ') != std::string::npos)
            m_paragraphSize = std::max(m_paragraphSize, currentSize());
    }

    std::size_t markup(std::size_t from)
    {
        if (m_html.compare(from, 4, "<!--") == 0) {
            auto end = m_html.find("-->", from + 4);
            return end == std::string_view::npos ? m_html.size() : end + 3;
        }
        bool closing = from + 1 < m_html.size() && m_html[from + 1] == '/';
        std::size_t i = from + (closing ? 2 : 1);
        if (i < m_html.size() && (m_html[i] == '!' || m_html[i] == '?')) {
            auto end = m_html.find('>', i);
            return end == std::string_view::npos ? m_html.size() : end + 1;
        }
        std::size_t nameEnd = i;
        while (nameEnd < m_html.size() && isNameCharacter(m_html[nameEnd]))
            ++nameEnd;
        if (nameEnd == i) {
            addText("<");
            return from + 1;
        }
        std::string tag = m_lower.substr(i, nameEnd - i);
        Attributes attributes;
        bool selfClosing = false;
        i = readAttributes(nameEnd, attributes, selfClosing);
        if (closing) {
            endTag(tag);
            return i;
        }
        startTag(tag, attributes);
        if (tag == "script" || tag == "style" || tag == "title" || tag == "textarea")
            return rawText(tag, i);
        if (selfClosing)
            endTag(tag);
        return i;
    }

    std::size_t readAttributes(std::size_t i, Attributes& attributes, bool& selfClosing)
    {
        while (i < m_html.size() && m_html[i] != '>') {
            if (isSpace(m_html[i]) || m_html[i] == '/') {
                selfClosing = m_html[i] == '/';
                ++i;
                continue;
            }
            selfClosing = false;
            std::size_t nameStart = i;
            while (i < m_html.size() && !isSpace(m_html[i]) && m_html[i] != '=' && m_html[i] != '>' && m_html[i] != '/')
                ++i;
            std::string name = m_lower.substr(nameStart, i - nameStart);
            while (i < m_html.size() && isSpace(m_html[i]))
                ++i;
            std::string value;
            if (i < m_html.size() && m_html[i] == '=') {
                ++i;
                while (i < m_html.size() && isSpace(m_html[i]))
                    ++i;
                if (i < m_html.size() && (m_html[i] == '"' || m_html[i] == '\'')) {
                    char quote = m_html[i++];
                    auto end = std::min(m_html.find(quote, i), m_html.size());
                    value = m_html.substr(i, end - i);
                    i = std::min(end + 1, m_html.size());
                } else {
                    std::size_t valueStart = i;
                    while (i < m_html.size() && !isSpace(m_html[i]) && m_html[i] != '>')
                        ++i;
                    value = m_html.substr(valueStart, i - valueStart);
                }
            }
            if (!name.empty())
                attributes.emplace_back(std::move(name), decodeEntities(value));
        }
        return std::min(i + 1, m_html.size());
    }

    // The text up to the element's end tag, which is consumed too.
    std::size_t rawText(std::string const& tag, std::size_t from)
    {
        auto end = std::min(m_lower.find("</" + tag, from), m_html.size());
        auto content = m_html.substr(from, end - from);
        if (tag == "title" && !m_sawTitle) {
            m_sawTitle = true;
            m_document.m_title = base::trim(collapseSpaces(decodeEntities(content)));
        } else if (tag == "textarea") {
            addText(content);
        }
        endTag(tag);
        auto close = m_html.find('>', end);
        return close == std::string_view::npos ? m_html.size() : close + 1;
    }

    void startTag(std::string const& tag, Attributes const& attributes)
    {
        collectResource(tag, attributes);
        if (tag == "meta") {
            if (base::asciiLower(attribute(attributes, "name")) == "viewport")
                readViewport(attribute(attributes, "content"));
            return;
        }
        if (tag == "br") {
            flush(/*lineBreak=*/true);
            return;
        }
        if (isBlock(tag))
            flush(/*lineBreak=*/false);
        if (isVoid(tag))
            return;
        double size = currentSize();
        if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6')
            size = headingSize(tag);
        if (tag == "font") {
            if (double fontSize = fontElementSize(attribute(attributes, "size")); fontSize > 0)
                size = fontSize;
        }
        if (double styled = styleFontSize(attribute(attributes, "style"), size); styled > 0)
            size = styled;
        m_open.push_back({ tag, size });
    }

    void collectResource(std::string const& tag, Attributes const& attributes)
    {
        std::string address;
        if (tag == "img" || tag == "script")
            address = attribute(attributes, "src");
        else if (tag == "link" && base::contains(base::asciiLower(attribute(attributes, "rel")), "stylesheet"))
            address = attribute(attributes, "href");
        address = base::trim(address);
        if (!address.empty())
            m_document.m_resources.push_back(std::move(address));
    }

    void endTag(std::string const& tag)
    {
        if (isBlock(tag))
            flush(/*lineBreak=*/false);
        auto found = std::find_if(m_open.rbegin(), m_open.rend(), [&](Open const& open) { return open.tag == tag; });
        if (found != m_open.rend())
            m_open.erase(std::prev(found.base()), m_open.end());
    }

    void readViewport(std::string const& content)
    {
        for (auto const& part : base::split(base::replaceAll(content, ";", ","), ",")) {
            auto pair = base::split(part, "=");
            if (pair.size() != 2 || base::asciiLower(base::trim(pair[0])) != "width")
                continue;
            auto value = base::asciiLower(base::trim(pair[1]));
            if (value == "device-width") {
                m_document.m_viewport = PageDocument::Viewport::DeviceWidth;
            } else if (double width = base::toDouble(value); width > 0) {
                m_document.m_viewport = PageDocument::Viewport::Fixed;
                m_document.m_viewportWidth = width;
            }
        }
    }

    // Ends the paragraph; a line break with no text before it still takes a line.
    void flush(bool lineBreak)
    {
        auto text = base::trim(m_paragraph);
        if (!text.empty())
            m_document.m_paragraphs.push_back({ std::move(text), m_paragraphSize > 0 ? m_paragraphSize : currentSize() });
        else if (lineBreak)
            m_document.m_paragraphs.push_back({ std::string(), currentSize() });
        m_paragraph.clear();
        m_paragraphSize = 0;
    }

    std::string_view m_html;
    std::string m_lower;
    PageDocument m_document;
    std::vector<Open> m_open;
    std::string m_paragraph;
    double m_paragraphSize = 0;
    bool m_sawTitle = false;
};

PageDocument PageDocument::parse(std::string_view html)
{
    return PageParser(html).run();
}

double PageDocument::layoutWidth(double viewWidth) const
{
    switch (m_viewport) {
    case Viewport::DeviceWidth:
        return viewWidth;
    case Viewport::Fixed:
        return m_viewportWidth;
    case Viewport::Default:
        break;
    }
    return kDefaultLayoutWidth;
}

Size PageDocument::scrollSize(double viewWidth) const
{
    double width = layoutWidth(viewWidth);
    double textWidth = std::max(1.0, width - 2 * kBodyMargin);
    double height = 2 * kBodyMargin;
    for (auto const& paragraph : m_paragraphs) {
        if (paragraph.text.empty()) {
            height += paragraph.fontSize * kLineHeightFactor;
            continue;
        }
        height += TextMetrics::shared().measure(paragraph.text, Font::systemFont(paragraph.fontSize), { textWidth, 0 }, LineBreakMode::WordWrap).height;
    }
    return { width, height };
}

} // namespace ui
