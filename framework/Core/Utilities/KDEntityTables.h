#pragma once

#include "platform/base/XmlParser.h"

namespace kd {

// The named character entities a markup stripper understands: the five of XML and the HTML
// names of ISO 8859-1 (U+00A0 to U+00FF, without "shy"), each mapped to its UTF-8 text. One
// shared, immutable instance, which can't be copied; safe to read from any thread.
class KDEntityTables {
public:
    KDEntityTables(KDEntityTables const&) = delete;
    KDEntityTables& operator=(KDEntityTables const&) = delete;

    static KDEntityTables& sharedInstance();
    // Kept so that callers may hand the table back; the one instance lives on.
    static void releaseSharedInstance() { }

    // NOTE: "nbsp" reads as a plain space, so stripped text wraps and trims like ordinary text.
    base::XmlParser::EntityTable const& iso88591() const { return m_iso88591; }

private:
    KDEntityTables();

    base::XmlParser::EntityTable m_iso88591;
};

} // namespace kd
