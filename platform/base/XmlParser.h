#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

// A SAX reader of XML text (expat): element starts and ends and character data, reported in
// document order to the handlers set on it. Named entities the document does not declare
// ("&nbsp;") are looked up in the entity table and reported as character data; one that is not in
// the table either is kept as its literal text. (In attribute values expat drops such entities:
// only character data gets the table.) External entities and DTDs are never loaded.
// Character data between two element events arrives as one piece. One parse at a time; the
// handlers run on the calling thread, during parse().
class XmlParser {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    using StartElementHandler = std::function<void(std::string const& name, Attributes const& attributes)>;
    using EndElementHandler = std::function<void(std::string const& name)>;
    using CharactersHandler = std::function<void(std::string const& text)>;
    // Entity name (without "&" and ";") -> replacement text.
    using EntityTable = std::map<std::string, std::string, std::less<>>;

    void setStartElementHandler(StartElementHandler handler) { m_startElement = std::move(handler); }
    void setEndElementHandler(EndElementHandler handler) { m_endElement = std::move(handler); }
    void setCharactersHandler(CharactersHandler handler) { m_characters = std::move(handler); }
    void setEntities(EntityTable entities) { m_entities = std::move(entities); }

    // False when the text is not well-formed XML; events up to the fault have been reported, the
    // character data read before it included.
    bool parse(std::string_view text);
    // What went wrong in the last parse, with its line ("" after a success).
    std::string const& errorText() const { return m_errorText; }

private:
    struct Session;

    StartElementHandler m_startElement;
    EndElementHandler m_endElement;
    CharactersHandler m_characters;
    EntityTable m_entities;
    std::string m_errorText;
};

} // namespace base
