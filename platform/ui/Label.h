#pragma once

#include "platform/ui/AttributedText.h"
#include "platform/ui/Font.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/View.h"

namespace ui {

// A view showing read-only text, sized and drawn with the deterministic text metrics. The text is
// centred vertically; numberOfLines 0 means as many as needed. Not interactive by default.
class Label : public View {
    BASE_CLASS(Label)
public:
    static std::shared_ptr<Label> create(Rect frame = {}) { return make<Label>(frame); }
    void initWithFrame(Rect frame) override;

    std::string const& text() const { return m_text; }
    void setText(std::string text);
    // Setting attributed text also sets the plain text; setting plain text drops the runs.
    std::optional<AttributedText> const& attributedText() const { return m_attributed; }
    void setAttributedText(std::optional<AttributedText> text);
    Font const& font() const { return m_font; }
    void setFont(Font font);
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color);
    std::optional<Color> highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(std::optional<Color> color) { m_highlightedTextColor = color; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreakMode mode);
    std::optional<Color> shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<Color> color) { m_shadowColor = color; }
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size offset) { m_shadowOffset = offset; }
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool on) { m_adjustsFontSize = on; }

    // The colour the text is drawn in now (highlighted or not).
    Color currentTextColor() const;
    // Where the text goes within `bounds`: as wide as the bounds, as tall as the laid-out lines.
    Rect textRectForBounds(Rect bounds) const;

    Size sizeThatFits(Size size) const override;
    void draw(Rect rect, RecordingContext& context) override;
    std::optional<std::string> displayedText() const override { return m_text; }

private:
    Size measure(double width) const;

    std::string m_text;
    std::optional<AttributedText> m_attributed;
    Font m_font = Font::systemFont(17);
    Color m_textColor = Color::black();
    std::optional<Color> m_highlightedTextColor;
    bool m_highlighted = false;
    bool m_enabled = true;
    TextAlignment m_alignment = TextAlignment::Left;
    int m_lines = 1;
    LineBreakMode m_lineBreak = LineBreakMode::TruncateTail;
    std::optional<Color> m_shadowColor;
    Size m_shadowOffset { 0, -1 };
    bool m_adjustsFontSize = false;
};

} // namespace ui
