#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

// One node of a page's document: an element (lower-case tag, attributes in source order,
// children) or a run of text. Nodes belong to their document's tree; the parent is weak.
struct PageNode {
    enum class Kind { Element,
        Text };
    Kind kind = Kind::Element;
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<std::shared_ptr<PageNode>> children;
    std::weak_ptr<PageNode> parent;

    bool isElement() const { return kind == Kind::Element; }
    // The attribute's value; none when the element has no such attribute.
    std::optional<std::string> attribute(std::string_view name) const;
    void setAttribute(std::string const& name, std::string value);
    // The text of every text node below, in document order.
    std::string textContent() const;
    // Replaces the children with one text node (none for empty text).
    void setTextContent(std::string text);
};

// A loaded HTML page as a tree of nodes, parsed as a browser does (gumbo: any text makes a
// document), with what the page engine and page scripts ask of it: the title, elements by id or
// tag, the body's size from a rough block layout of its text, and the addresses the page loads.
//
// Layout: the page is laid out at its viewport width (the viewport meta tag's "device-width"
// or number, else the 980 points a phone browser assumes for pages without one), inside the
// body's 8-point margins. Text flows in paragraphs broken by block elements and <br>; each
// paragraph wraps with the platform's text metrics at the largest font size it uses (16 by
// default; inline "font-size", <font size>, headings). Copies share the tree. Main thread once
// scripts may change it.
class PageDocument {
public:
    static constexpr double kDefaultLayoutWidth = 980;
    static constexpr double kBodyMargin = 8;

    static PageDocument parse(std::string_view html);

    std::shared_ptr<PageNode> const& root() const { return m_root; }
    std::shared_ptr<PageNode> body() const;
    // The first <title>'s text, white space collapsed and trimmed.
    std::string title() const;
    // Sets the first <title>'s text, adding a title to the head when there is none.
    void setTitle(std::string const& title);
    std::shared_ptr<PageNode> elementById(std::string_view id) const;
    // Elements with the tag in document order ("*" for all).
    std::vector<std::shared_ptr<PageNode>> elementsByTag(std::string_view tag) const;

    // The width the page lays out at inside a view `viewWidth` wide.
    double layoutWidth(double viewWidth) const;
    // The body's scroll size: the layout width, and the height of its text with margins.
    Size scrollSize(double viewWidth) const;

    struct Paragraph {
        std::string text;
        double fontSize = 16;
    };
    std::vector<Paragraph> paragraphs() const;

    // The style sheets, scripts and pictures the page loads, in document order, as written.
    std::vector<std::string> resources() const;
    // The page's scripts in document order: the address of an external one, else its text.
    struct Script {
        std::string src;
        std::string text;
    };
    std::vector<Script> scripts() const;

private:
    std::shared_ptr<PageNode> m_root;
};

} // namespace ui
