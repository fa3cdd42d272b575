/*
 * A process-wide pasteboard holding the latest copied text, with a log of every copy for tests.
 */
#include "platform/ui/Pasteboard.h"

namespace ui {

Pasteboard& Pasteboard::general()
{
    static Pasteboard board;
    return board;
}

void Pasteboard::resetForTesting()
{
    m_string.reset();
    m_copies.clear();
}

void Pasteboard::setString(std::string text)
{
    m_copies.push_back(text);
    m_string = std::move(text);
}

} // namespace ui
