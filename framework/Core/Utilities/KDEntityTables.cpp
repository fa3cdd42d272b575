/*
 * Builds the entity table once, on first use of the shared instance, from a name list in
 * code-point order plus the XML names. Each character is stored as its UTF-8 text.
 */
#include "framework/Core/Utilities/KDEntityTables.h"

#include <array>

namespace kd {

namespace {

// The HTML names of U+00A0 to U+00FF in code-point order.
constexpr std::array<char const*, 96> latin1Names {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not", "shy",
    "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil", "sup1", "ordm",
    "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig",
    "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve",
    "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN",
    "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc",
    "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml",
    "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"
};

// Example: "copy" is at index 9, so its code point is 0xA9, which encodes as the bytes 0xC2 0xA9.
std::string utf8Of(unsigned codePoint)
{
    // Every entry is below U+0800: two bytes.
    return { static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F)) };
}

} // namespace

KDEntityTables& KDEntityTables::sharedInstance()
{
    static KDEntityTables instance;
    return instance;
}

KDEntityTables::KDEntityTables()
{
    // Index i names code point 0xA0 + i, so the list order must match code-point order.
    for (unsigned i = 0; i < latin1Names.size(); ++i) {
        std::string name = latin1Names[i];
        // Left out of the table entirely rather than mapped to any text.
        if (name == "shy")
            continue;
        m_iso88591.emplace(name, utf8Of(0xA0 + i));
    }
    // The emplace above does not overwrite existing keys, so assignment is needed to replace the
    // two-byte value the loop stored for nbsp.
    m_iso88591["nbsp"] = " ";
    m_iso88591["quot"] = "\"";
    m_iso88591["apos"] = "'";
    m_iso88591["amp"] = "&";
    m_iso88591["lt"] = "<";
    m_iso88591["gt"] = ">";
}

} // namespace kd
