#pragma once

#include "platform/ui/TextView.h"

#include <memory>
#include <string>

namespace base {
struct Notification;
}

namespace ui {
class Label;
}

namespace kd {

// A multi-line text view that shows a grey hint while it holds no text. The hint is a label (tag
// placeHolderLabelTag) made at the first draw with a non-empty placeholder, kept behind the
// text; it fades out (alpha 0) once the view holds text and back in when the text is cleared.
// An empty placeholder turns the hint off. A new placeholder reaches the label at the next draw;
// a new colour only when the label is made. Main thread only.
class KDUIPlaceHolderTextView : public ui::TextView {
    BASE_CLASS(KDUIPlaceHolderTextView)
public:
    static constexpr int placeHolderLabelTag = 999;

    static std::shared_ptr<KDUIPlaceHolderTextView> create(ui::Rect frame = {}) { return make<KDUIPlaceHolderTextView>(frame); }
    // As an interface file makes it: initWithCoder, then awakeFromNib.
    static std::shared_ptr<KDUIPlaceHolderTextView> fromNib(ui::Rect frame);
    ~KDUIPlaceHolderTextView() override;

    void initWithFrame(ui::Rect frame) override;
    virtual void initWithCoder(ui::Rect frame);
    void awakeFromNib() override;
    void initTextView();

    // Any text view's change notification lands here; the hint follows this view's own text.
    void textChanged(base::Notification const* notification);
    // Hides ui::TextView::setText so that the hint follows text set in code too.
    void setText(std::string text);

    std::string const& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    ui::Color placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(ui::Color color) { m_placeholderColor = color; }
    std::shared_ptr<ui::Label> const& placeHolderLabel() const { return m_placeHolderLabel; }
    void setPlaceHolderLabel(std::shared_ptr<ui::Label> label) { m_placeHolderLabel = std::move(label); }

    void draw(ui::Rect rect, ui::RecordingContext& context) override;

private:
    std::string m_placeholder;
    ui::Color m_placeholderColor = ui::Color::lightGray();
    std::shared_ptr<ui::Label> m_placeHolderLabel;
};

} // namespace kd
