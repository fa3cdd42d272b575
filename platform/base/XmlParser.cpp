#include "platform/base/XmlParser.h"

#include <algorithm>
#include <expat.h>

namespace base {

struct XmlParser::Session {
    XmlParser& owner;
    std::string pending;

    void flush()
    {
        if (pending.empty())
            return;
        std::string text;
        text.swap(pending);
        if (owner.m_characters)
            owner.m_characters(text);
    }

    static Session& of(void* userData) { return *static_cast<Session*>(userData); }

    static void startElement(void* userData, XML_Char const* name, XML_Char const** attributes)
    {
        auto& session = of(userData);
        session.flush();
        if (!session.owner.m_startElement)
            return;
        Attributes list;
        for (auto** a = attributes; a && a[0]; a += 2)
            list.emplace_back(a[0], a[1]);
        session.owner.m_startElement(name, list);
    }

    static void endElement(void* userData, XML_Char const* name)
    {
        auto& session = of(userData);
        session.flush();
        if (session.owner.m_endElement)
            session.owner.m_endElement(name);
    }

    static void characters(void* userData, XML_Char const* text, int length)
    {
        of(userData).pending.append(text, static_cast<std::size_t>(length));
    }

    static void skippedEntity(void* userData, XML_Char const* name, int isParameterEntity)
    {
        if (isParameterEntity)
            return;
        auto& session = of(userData);
        auto const& table = session.owner.m_entities;
        if (auto it = table.find(std::string_view(name)); it != table.end()) {
            session.pending += it->second;
            return;
        }
        session.pending += '&';
        session.pending += name;
        session.pending += ';';
    }

    // Called for the DTD and for each external entity the document refers to: nothing is ever
    // fetched, so such references contribute no text.
    static int externalEntity(XML_Parser, XML_Char const*, XML_Char const*, XML_Char const*, XML_Char const*)
    {
        return XML_STATUS_OK;
    }
};

bool XmlParser::parse(std::string_view text)
{
    m_errorText.clear();
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        m_errorText = "out of memory";
        return false;
    }
    Session session { *this, {} };
    XML_SetUserData(parser, &session);
    XML_SetElementHandler(parser, &Session::startElement, &Session::endElement);
    XML_SetCharacterDataHandler(parser, &Session::characters);
    XML_SetSkippedEntityHandler(parser, &Session::skippedEntity);
    XML_SetExternalEntityRefHandler(parser, &Session::externalEntity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Behave as if the document had an external DTD that was not read: an undeclared entity is
    // then reported as skipped (and resolved through the table) instead of ending the parse.
    XML_UseForeignDTD(parser, XML_TRUE);

    bool ok = true;
    // expat takes the text in pieces of at most INT_MAX bytes.
    constexpr std::size_t chunk = 1 << 30;
    do {
        std::size_t size = std::min(text.size(), chunk);
        bool last = size == text.size();
        if (XML_Parse(parser, text.data(), static_cast<int>(size), last) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        text.remove_prefix(size);
    } while (!text.empty());
    // Text read before a fault counts among the events reported up to it.
    session.flush();
    if (!ok)
        m_errorText = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line "
            + std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return ok;
}

} // namespace base
