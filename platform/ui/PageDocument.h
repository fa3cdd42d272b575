#pragma once

#include "platform/ui/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// What a page engine without a script interpreter knows of a loaded HTML page: its title and a
// rough block layout of its text, enough to answer the page's title and body size. Parsing is
// forgiving (any text makes a document); scripts and style sheets are skipped.
//
// Layout: the page is laid out at its viewport width (the viewport meta tag's "device-width"
// or number, else the 980 points a phone browser assumes for pages without one), inside the
// body's 8-point margins. The addresses of the page's style sheets (<link rel="stylesheet">),
// scripts (<script src>) and pictures (<img src>) are collected for the engine to load. Text flows in paragraphs broken by block elements and <br>; each
// paragraph wraps with the platform's text metrics at the largest font size it uses (16 by
// default; inline "font-size", <font size>, headings). Plain data; any thread.
class PageDocument {
public:
    static constexpr double kDefaultLayoutWidth = 980;
    static constexpr double kBodyMargin = 8;

    static PageDocument parse(std::string_view html);

    // The first <title>'s text, white space collapsed and trimmed.
    std::string const& title() const { return m_title; }
    // The width the page lays out at inside a view `viewWidth` wide.
    double layoutWidth(double viewWidth) const;
    // The body's scroll size: the layout width, and the height of its text with margins.
    Size scrollSize(double viewWidth) const;

    struct Paragraph {
        std::string text;
        double fontSize = 16;
    };
    std::vector<Paragraph> const& paragraphs() const { return m_paragraphs; }

    // The style sheets, scripts and pictures the page loads, in document order, as written.
    std::vector<std::string> const& resources() const { return m_resources; }

private:
    friend class PageParser;

    std::string m_title;
    std::vector<Paragraph> m_paragraphs;
    std::vector<std::string> m_resources;
    // From the viewport meta tag: none, the device width, or a number.
    enum class Viewport { Default,
        DeviceWidth,
        Fixed };
    Viewport m_viewport = Viewport::Default;
    double m_viewportWidth = 0;
};

} // namespace ui
