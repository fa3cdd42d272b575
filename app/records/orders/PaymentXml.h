#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Writes the small XML documents the payment gateways take. Every text and attribute value is
// escaped, so a value can never close an element or add one.
namespace app::payment_xml {

using Attributes = std::initializer_list<std::pair<char const*, std::string_view>>;

// Elements written in order with no white space between them.
class Writer {
public:
    void declaration(); // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
    void open(std::string_view name, Attributes attributes = {});
    void close(std::string_view name);
    // <name attributes>text</name>
    void element(std::string_view name, std::string_view text, Attributes attributes = {});
    // <name attributes/>
    void empty(std::string_view name, Attributes attributes);

    std::string const& text() const { return m_text; }

private:
    void start(std::string_view name, Attributes attributes);

    std::string m_text;
};

} // namespace app::payment_xml
