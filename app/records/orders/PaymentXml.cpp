/*
 * Appends XML to one growing string. open, element and empty all go through start, which writes
 * the name and each escaped attribute; they differ only in what follows.
 */
#include "app/records/orders/PaymentXml.h"

#include "platform/base/Text.h"

namespace app::payment_xml {

namespace {

std::string escaped(std::string_view text)
{
    return base::escapeMarkup(text, "&apos;");
}

} // namespace

void Writer::declaration()
{
    m_text += R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
}

void Writer::start(std::string_view name, Attributes attributes)
{
    m_text += '<';
    m_text += name;
    for (auto const& [key, value] : attributes) {
        m_text += ' ';
        // Attribute names are written as given, not escaped, so only literal names belong here.
        m_text += key;
        m_text += "=\"";
        m_text += escaped(value);
        m_text += '"';
    }
}

void Writer::open(std::string_view name, Attributes attributes)
{
    start(name, attributes);
    m_text += '>';
}

// Nothing checks that the name matches an open element; callers must keep open and close paired
// themselves.
void Writer::close(std::string_view name)
{
    m_text += "</";
    m_text += name;
    m_text += '>';
}

// The text is escaped but the element name is not.
void Writer::element(std::string_view name, std::string_view text, Attributes attributes)
{
    open(name, attributes);
    m_text += escaped(text);
    close(name);
}

void Writer::empty(std::string_view name, Attributes attributes)
{
    start(name, attributes);
    m_text += "/>";
}

} // namespace app::payment_xml
