/*
 * Keeps plain text and optional attributed runs side by side, and every setter that changes how
 * the label looks marks it for redisplay. The private measure() gives one size to sizeThatFits,
 * textRectForBounds and draw. Plain text is drawn in one call with the label's font, colour and
 * alignment; attributed text is drawn run by run from the left edge.
 */
#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

void Label::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(std::string text)
{
    // The runs are dropped before the comparison, so setting plain text always leaves no
    // attributed text, even when the string is the same.
    m_attributed.reset();
    if (text == m_text)
        return;
    m_text = std::move(text);
    setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedText> text)
{
    // A null optional clears both the runs and the plain text.
    m_text = text ? text->string() : std::string();
    m_attributed = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(Font font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

void Label::setTextColor(Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    m_lines = lines;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreak = mode;
    setNeedsDisplay();
}

Color Label::currentTextColor() const
{
    // The highlighted colour is used only when the label is highlighted and that colour has been
    // set.
    if (m_highlighted && m_highlightedTextColor)
        return *m_highlightedTextColor;
    return m_textColor;
}

Size Label::measure(double width) const
{
    // Empty text measures as zero, so textRectForBounds returns a zero-height rect at the vertical
    // centre.
    if (m_text.empty())
        return {};
    auto& metrics = TextMetrics::shared();
    if (m_attributed) {
        // Runs sit on one line; the tallest font sets its height.
        double total = 0, height = 0;
        for (auto const& run : m_attributed->runs) {
            auto const& font = run.font ? *run.font : m_font;
            total += metrics.width(run.text, font);
            height = std::max(height, font.lineHeight());
        }
        // A positive width caps the total: runs 120 wide measured at width 100 give 100.
        return { width > 0 ? std::min(total, width) : total, height };
    }
    double lineHeight = m_font.lineHeight();
    // The line count times the line height limits the height: 3 lines of 20 points give 60. A
    // single-line label passes width 0 instead of the given width.
    double height = m_lines > 0 ? m_lines * lineHeight : 0;
    return metrics.measure(m_text, m_font, { m_lines == 1 ? 0 : width, height }, m_lineBreak);
}

Size Label::sizeThatFits(Size size) const
{
    return measure(size.width);
}

Rect Label::textRectForBounds(Rect bounds) const
{
    Size text = measure(bounds.width());
    double height = std::min(text.height, bounds.height());
    // Centred vertically: bounds 44 high with text 20 high put the text at y 12.
    return { bounds.x(), bounds.y() + (bounds.height() - height) / 2, bounds.width(), height };
}

void Label::draw(Rect, RecordingContext& context)
{
    if (m_text.empty())
        return;
    Rect area = textRectForBounds(bounds());
    if (!m_attributed) {
        context.setFillColor(currentTextColor());
        context.drawText(m_text, area, m_font, m_alignment);
        return;
    }
    double x = area.x();
    for (auto const& run : m_attributed->runs) {
        auto const& font = run.font ? *run.font : m_font;
        double width = TextMetrics::shared().width(run.text, font);
        context.setFillColor(run.color ? *run.color : currentTextColor());
        context.drawText(run.text, { x, area.y(), width, area.height() }, font);
        if (run.underlineStyle) {
            // The line runs under the descender.
            double leading = (font.lineHeight() - font.ascender() + font.descender()) / 2;
            double y = area.y() + leading + font.ascender() - font.descender();
            context.setStrokeColor(run.color ? *run.color : currentTextColor());
            context.moveTo({ x, y });
            context.lineTo({ x + width, y });
            context.strokePath();
        }
        x += width;
    }
}

} // namespace ui
