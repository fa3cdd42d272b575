/*
 * Turns markup into plain text by wrapping it in one root element, parsing it with the ISO 8859-1
 * entity names, and joining every piece of character data the parser reports.
 */
#include "framework/Core/Utilities/KDMarkupStripper.h"

#include "framework/Core/Utilities/KDEntityTables.h"
#include "platform/base/XmlParser.h"

namespace kd {

std::string KDMarkupStripper::parse(std::string_view text)
{
    m_strings.clear();
    std::string document;
    // The 7 extra bytes are the "<x>" and "</x>" wrapped around the text.
    document.reserve(text.size() + 7);
    document.append("<x>").append(text).append("</x>");

    base::XmlParser parser;
    parser.setEntities(KDEntityTables::sharedInstance().iso88591());
    parser.setCharactersHandler([this](std::string const& piece) { m_strings.push_back(piece); });
    parser.parse(document);

    std::string joined;
    for (auto const& piece : m_strings)
        joined += piece;
    m_strings.clear();
    return joined;
}

} // namespace kd
