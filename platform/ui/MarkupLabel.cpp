/*
 * Keeps the markup as given and shows it with its tags stripped.
 */
#include "platform/ui/MarkupLabel.h"

namespace ui {

void MarkupLabel::setMarkup(std::string markup)
{
    m_markup = std::move(markup);
    setText(plainText(m_markup));
}

std::string MarkupLabel::plainText(std::string const& markup)
{
    std::string text;
    bool inTag = false;
    for (char c : markup) {
        // A '>' outside any tag is kept as text; an unclosed '<' drops the rest.
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return text;
}

} // namespace ui
