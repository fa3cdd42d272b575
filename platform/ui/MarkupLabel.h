#pragma once

#include "platform/ui/Label.h"

#include <string>

namespace ui {

// A label for a small HTML-like tag set (`<font size=16 color='#FFFFFF'>...</font>`): it keeps the
// markup exactly as given and shows the text between the tags. The tags' looks are not rendered
// here. Main thread only.
class MarkupLabel : public Label {
    BASE_CLASS(MarkupLabel)
public:
    static std::shared_ptr<MarkupLabel> create(Rect frame = {}) { return make<MarkupLabel>(frame); }

    std::string const& markup() const { return m_markup; }
    // Keeps the markup; the label's text becomes the markup without its tags.
    void setMarkup(std::string markup);

    // The markup's text: everything outside "<...>".
    static std::string plainText(std::string const& markup);

private:
    std::string m_markup;
};

} // namespace ui
