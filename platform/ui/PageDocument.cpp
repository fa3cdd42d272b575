/*
 * Parses HTML with gumbo into a PageNode tree, copying tags, lower-cased attribute names and text,
 * and dropping comments. Queries walk that tree depth-first in document order. ParagraphBuilder
 * walks the same tree to split the visible text into paragraphs at block elements and <br>,
 * carrying a font size taken from headings, <font size> and inline font-size styles. scrollSize
 * combines layoutWidth, read from the viewport meta tag, with the paragraphs measured by
 * TextMetrics. setTitle, setAttribute and setTextContent change the tree in place, which all
 * copies of the document share.
 */
#include "platform/ui/PageDocument.h"

#include "platform/base/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

namespace ui {

namespace {

// Size of text that has no heading, <font> or style size.
constexpr double kDefaultFontSize = 16;
// An empty paragraph from <br> takes one line of its font size times this, e.g. 16 × 1.2 = 19.2.
constexpr double kLineHeightFactor = 1.2;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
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
        // A space is added only when the output does not already end in one, so "a \n\t b" becomes
        // "a b". A leading or trailing run stays as one space, which callers trim.
        if (out.empty() || out.back() != ' ')
            out += ' ';
    }
    return out;
}

bool isBlock(std::string const& tag)
{
    // ParagraphBuilder ends the current paragraph before and after these tags; any other element,
    // such as span or a, flows inline.
    static std::set<std::string> const blocks = { "address", "article", "aside", "blockquote", "body", "center", "dd",
        "div", "dl", "dt", "fieldset", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr",
        "html", "li", "main", "nav", "ol", "p", "pre", "section", "table", "tr", "ul" };
    return blocks.contains(tag);
}

// Elements whose text is never shown as part of the page.
bool isHidden(std::string const& tag)
{
    return tag == "head" || tag == "title" || tag == "script" || tag == "style" || tag == "template" || tag == "noscript";
}

double headingSize(std::string const& tag)
{
    static constexpr std::array<double, 6> sizes { 32, 24, 18.72, 16, 13.28, 10.72 };
    // The caller has already checked that the tag is h1 to h6, so tag[1] - '1' is 0 to 5; for
    // example, "h3" gives 18.72.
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
    // A signed value is an offset from the default size 3: "+2" gives 5, which is 24, and "-1"
    // gives 2, which is 13, while "5" stays 5.
    if (trimmed[0] == '+' || trimmed[0] == '-')
        size += 3;
    // Values outside the range take the nearest end: "9" gives 7, which is 48, and "-5" gives -2,
    // then 1, which is 10.
    size = std::clamp(size, 1, 7);
    return sizes[static_cast<std::size_t>(size - 1)];
}

// "font-size: 40px" in a style attribute; 0 when there is none.
double styleFontSize(std::string const& style, double parent)
{
    // Lower-cased so that "Font-Size" and "PT" match. Only the first "font-size" and the first
    // colon after it are read.
    auto lower = base::asciiLower(style);
    auto at = lower.find("font-size");
    if (at == std::string::npos)
        return 0;
    auto colon = lower.find(':', at);
    if (colon == std::string::npos)
        return 0;
    auto rest = base::trim(std::string_view(lower).substr(colon + 1));
    double number = base::toDouble(rest);
    // A value that is not positive fails here; NaN also fails, because NaN > 0 is false.
    if (!(number > 0) || !std::isfinite(number))
        return 0;
    // The unit is whatever follows the number's digits, signs and points. px and unknown units
    // keep the number: "12pt" gives 16, "1.5em" with a parent size of 16 gives 24, and "50%" with
    // a parent size of 20 gives 10.
    auto unit = rest.substr(std::min(rest.find_first_not_of("0123456789.+-"), rest.size()));
    double size = number;
    if (unit.starts_with("pt"))
        size = number * 4 / 3;
    else if (unit.starts_with("em"))
        size = number * parent;
    else if (unit.starts_with("%"))
        size = number * parent / 100;
    // A huge number times the parent size can overflow to infinity, which also counts as no size.
    return std::isfinite(size) ? size : 0;
}

std::string tagName(GumboElement const& element)
{
    // Known tags use gumbo's lower-case normalized name. Unknown tags are cut down from the source
    // text to the bare tag name by gumbo_tag_from_original_text, then lower-cased.
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return base::asciiLower(std::string_view(piece.data, piece.length));
}

std::shared_ptr<PageNode> convert(GumboNode const& node, std::shared_ptr<PageNode> const& parent)
{
    auto out = std::make_shared<PageNode>();
    out->parent = parent;
    // Any node that is not an element or template becomes a text node carrying gumbo's text.
    // Comments never reach this point, because the loop below skips them.
    if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_TEMPLATE) {
        out->kind = PageNode::Kind::Text;
        out->text = node.v.text.text;
        return out;
    }
    auto const& element = node.v.element;
    out->tag = tagName(element);
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        auto const* attribute = static_cast<GumboAttribute const*>(element.attributes.data[i]);
        // Names are lower-cased so that attribute() lookups with lower-case names match; values
        // are kept as written.
        out->attributes.emplace_back(base::asciiLower(attribute->name), attribute->value);
    }
    for (unsigned i = 0; i < element.children.length; ++i) {
        auto const* child = static_cast<GumboNode const*>(element.children.data[i]);
        if (child->type == GUMBO_NODE_COMMENT)
            continue;
        out->children.push_back(convert(*child, out));
    }
    return out;
}

void walk(std::shared_ptr<PageNode> const& node, std::function<bool(std::shared_ptr<PageNode> const&)> const& visit)
{
    // A false result skips this node's children, but the walk still goes on with the node's
    // siblings.
    if (!visit(node))
        return;
    for (auto const& child : node->children)
        walk(child, visit);
}

std::shared_ptr<PageNode> findFirst(std::shared_ptr<PageNode> const& root, std::function<bool(PageNode const&)> const& match)
{
    std::shared_ptr<PageNode> found;
    walk(root, [&](auto const& node) {
        if (!found && node->isElement() && match(*node))
            found = node;
        // Once a match is found, every later visit returns false and no further subtree is
        // entered, so the first match in document order wins.
        return !found;
    });
    return found;
}

// Lays a document's visible text out into paragraphs.
class ParagraphBuilder {
public:
    std::vector<PageDocument::Paragraph> run(std::shared_ptr<PageNode> const& root)
    {
        // The last flush turns inline text left after the final block into a paragraph.
        visit(*root, kDefaultFontSize);
        flush(/*lineBreak=*/false, kDefaultFontSize);
        return std::move(m_paragraphs);
    }

private:
    void visit(PageNode const& node, double size)
    {
        if (!node.isElement()) {
            addText(node.text, size);
            return;
        }
        auto const& tag = node.tag;
        // The whole subtree of a hidden element is skipped, including text nested deeper inside
        // it.
        if (isHidden(tag))
            return;
        if (tag == "br") {
            // <br> ends the current text as a paragraph, or as an empty line when there is no
            // text. For example, "a<br><br>b" gives "a", "" and "b".
            flush(/*lineBreak=*/true, size);
            return;
        }
        bool block = isBlock(tag);
        // Block elements end the paragraph before and after their content, so "x<p>y</p>z" gives
        // three paragraphs. A flush without a line break adds nothing when there is no text, so
        // nested blocks make no empty paragraphs.
        if (block)
            flush(/*lineBreak=*/false, size);
        if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6')
            size = headingSize(tag);
        if (tag == "font") {
            if (double fontSize = fontElementSize(node.attribute("size").value_or("")); fontSize > 0)
                size = fontSize;
        }
        // The style is applied last, and its em and % values are relative to the size already
        // chosen: <h2 style="font-size:50%"> gives 24, then 12.
        if (double styled = styleFontSize(node.attribute("style").value_or(""), size); styled > 0)
            size = styled;
        // The size is passed by value, so it affects only this element's subtree.
        for (auto const& child : node.children)
            visit(*child, size);
        if (block)
            flush(/*lineBreak=*/false, size);
    }

    void addText(std::string const& raw, double size)
    {
        auto collapsed = collapseSpaces(raw);
        // A lone space is dropped at the start of a paragraph or after another space, so white
        // space between tags adds nothing there.
        if (collapsed.empty() || (collapsed == " " && (m_paragraph.empty() || m_paragraph.back() == ' ')))
            return;
        if (collapsed.front() == ' ' && !m_paragraph.empty() && m_paragraph.back() == ' ')
            collapsed.erase(0, 1);
        m_paragraph += collapsed;
        if (collapsed.find_first_not_of(' ') != std::string::npos)
            m_paragraphSize = std::max(m_paragraphSize, size);
    }

    // Ends the paragraph; a line break with no text before it still takes a line.
    void flush(bool lineBreak, double size)
    {
        // Trimming removes the single edge spaces that collapsing leaves.
        auto text = base::trim(m_paragraph);
        if (!text.empty())
            m_paragraphs.push_back({ std::move(text), m_paragraphSize > 0 ? m_paragraphSize : size });
        else if (lineBreak)
            m_paragraphs.push_back({ std::string(), size });
        m_paragraph.clear();
        m_paragraphSize = 0;
    }

    std::vector<PageDocument::Paragraph> m_paragraphs;
    std::string m_paragraph;
    double m_paragraphSize = 0;
};

} // namespace

std::optional<std::string> PageNode::attribute(std::string_view name) const
{
    // Exact comparison, and names are stored lower-case, so callers must pass lower-case names.
    for (auto const& [key, value] : attributes) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

void PageNode::setAttribute(std::string const& name, std::string value)
{
    // Lower-cased to match the names convert stores. An existing value is replaced where it
    // stands, so source order is kept; a new name is appended.
    auto key = base::asciiLower(name);
    for (auto& [existing, old] : attributes) {
        if (existing == key) {
            old = std::move(value);
            return;
        }
    }
    attributes.emplace_back(std::move(key), std::move(value));
}

std::string PageNode::textContent() const
{
    if (!isElement())
        return text;
    // Text is joined with no separators: "<p>x<b>y</b></p>" gives "xy".
    std::string out;
    for (auto const& child : children)
        out += child->textContent();
    return out;
}

void PageNode::setTextContent(std::string value)
{
    if (!isElement()) {
        text = std::move(value);
        return;
    }
    children.clear();
    if (value.empty())
        return;
    auto node = std::make_shared<PageNode>();
    node->kind = Kind::Text;
    node->text = std::move(value);
    children.push_back(std::move(node));
}

PageDocument PageDocument::parse(std::string_view html)
{
    GumboOptions options = kGumboDefaultOptions;
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    PageDocument document;
    document.m_root = convert(*output->root, nullptr);
    // The tree has been copied into PageNodes, so nothing points into gumbo's output once it is
    // freed.
    gumbo_destroy_output(&options, output);
    return document;
}

std::shared_ptr<PageNode> PageDocument::body() const
{
    return findFirst(m_root, [](PageNode const& node) { return node.tag == "body"; });
}

std::string PageDocument::title() const
{
    auto title = findFirst(m_root, [](PageNode const& node) { return node.tag == "title"; });
    // A page without a title gives an empty string.
    return title ? base::trim(collapseSpaces(title->textContent())) : std::string();
}

void PageDocument::setTitle(std::string const& text)
{
    auto title = findFirst(m_root, [](PageNode const& node) { return node.tag == "title"; });
    if (!title) {
        auto head = findFirst(m_root, [](PageNode const& node) { return node.tag == "head"; });
        // The title goes into the first head, or directly under the root when there is no head.
        if (!head)
            head = m_root;
        title = std::make_shared<PageNode>();
        title->tag = "title";
        title->parent = head;
        head->children.push_back(title);
    }
    title->setTextContent(text);
}

std::shared_ptr<PageNode> PageDocument::elementById(std::string_view id) const
{
    // An empty id returns null at once, so elements with id="" never match. An element with no id
    // gives no value, which never equals the id.
    if (id.empty())
        return nullptr;
    return findFirst(m_root, [&](PageNode const& node) { return node.attribute("id") == id; });
}

std::vector<std::shared_ptr<PageNode>> PageDocument::elementsByTag(std::string_view tag) const
{
    // "*" returns every element.
    auto lower = base::asciiLower(tag);
    std::vector<std::shared_ptr<PageNode>> found;
    walk(m_root, [&](auto const& node) {
        if (node->isElement() && (lower == "*" || node->tag == lower))
            found.push_back(node);
        return true;
    });
    return found;
}

std::vector<PageDocument::Paragraph> PageDocument::paragraphs() const
{
    // Built again on each call, so the result follows any change to the tree.
    return ParagraphBuilder().run(m_root);
}

std::vector<std::string> PageDocument::resources() const
{
    std::vector<std::string> found;
    walk(m_root, [&](auto const& node) {
        if (!node->isElement())
            return false;
        std::string address;
        if (node->tag == "img" || node->tag == "script")
            address = node->attribute("src").value_or("");
        else if (node->tag == "link" && base::contains(base::asciiLower(node->attribute("rel").value_or("")), "stylesheet"))
            address = node->attribute("href").value_or("");
        address = base::trim(address);
        // Blank addresses are skipped; the others are not resolved against the page.
        if (!address.empty())
            found.push_back(std::move(address));
        return true;
    });
    return found;
}

std::vector<PageDocument::Script> PageDocument::scripts() const
{
    std::vector<Script> found;
    for (auto const& node : elementsByTag("script")) {
        auto type = base::asciiLower(base::trim(node->attribute("type").value_or("")));
        // Keeps untyped scripts and the two JavaScript types only; others, such as "module", are
        // skipped.
        if (!type.empty() && type != "text/javascript" && type != "application/javascript")
            continue;
        auto src = base::trim(node->attribute("src").value_or(""));
        // An external script carries its src and empty text; an inline one carries an empty src
        // and its text content.
        found.push_back({ src, src.empty() ? node->textContent() : std::string() });
    }
    return found;
}

double PageDocument::layoutWidth(double viewWidth) const
{
    for (auto const& meta : elementsByTag("meta")) {
        if (base::asciiLower(meta->attribute("name").value_or("")) != "viewport")
            continue;
        auto content = meta->attribute("content").value_or("");
        double width = 0;
        bool deviceWidth = false;
        // Semicolons count as commas, so "width=600; initial-scale=1" splits into "width=600" and
        // " initial-scale=1".
        for (auto const& part : base::split(base::replaceAll(content, ";", ","), ",")) {
            auto pair = base::split(part, "=");
            // Only parts with exactly one '=' whose key is "width" are read.
            if (pair.size() != 2 || base::asciiLower(base::trim(pair[0])) != "width")
                continue;
            auto value = base::asciiLower(base::trim(pair[1]));
            // The last usable width entry wins: "width=600, width=device-width" gives the view's
            // width.
            if (value == "device-width") {
                deviceWidth = true;
                width = 0;
            } else if (double number = base::toDouble(value); number > 0) {
                deviceWidth = false;
                width = number;
            }
        }
        // The first viewport tag with a usable width decides; a tag without one falls through to
        // the next.
        if (deviceWidth)
            return viewWidth;
        if (width > 0)
            return width;
    }
    return kDefaultLayoutWidth;
}

Size PageDocument::scrollSize(double viewWidth) const
{
    double width = layoutWidth(viewWidth);
    // At the default 980 the text width is 964. The floor of 1 keeps the measuring width positive
    // when the layout width is very narrow.
    double textWidth = std::max(1.0, width - 2 * kBodyMargin);
    // Starts with the top and bottom margins, 16 in all.
    double height = 2 * kBodyMargin;
    for (auto const& paragraph : paragraphs()) {
        if (paragraph.text.empty()) {
            height += paragraph.fontSize * kLineHeightFactor;
            continue;
        }
        // Measured with unbounded height at the paragraph's font size; paragraphs are stacked with
        // no spacing between them.
        height += TextMetrics::shared().measure(paragraph.text, Font::systemFont(paragraph.fontSize), { textWidth, 0 }, LineBreakMode::WordWrap).height;
    }
    return { width, height };
}

} // namespace ui
