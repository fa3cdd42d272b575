#pragma once

#include "platform/base/Forward.h"

#include <string>
#include <string_view>

// The core library's text operations: digests, URL escaping, trimming, JSON and query strings.
// Texts are UTF-8; request builders and reply parsers all over the app use these.
namespace kd {

enum class StringEncoding { Utf8 };
enum class SearchOptions { None,
    CaseInsensitive };

// The text read as a hexadecimal number (at most its first 60 bytes): optional blanks, sign and
// "0x", then hex digits up to the first other character; 0 when there are none.
int hexValue(std::string_view text);

// Lower-case hex digests. md5 stops at the first NUL; md5Hash, sha1Hash, digest (SHA-1) and
// sha512 take every byte of the text.
std::string md5(std::string_view text);
std::string digest(std::string_view text);
std::string md5Hash(std::string_view text);
std::string sha1Hash(std::string_view text);
std::string sha512(std::string_view text);

// Every %XX decoded. When the decoded bytes are not UTF-8 the text comes back as it was, so
// nothing the caller had is lost.
std::string urlDecoded(std::string_view text);
// Decoded first, then every character that can't stand in a URL escaped: "a b#c" gives
// "a%20b%23c", while "&", "=", "?" and "/" stay.
std::string urlEncoded(std::string_view text);
// Decoded first, then everything but letters, digits, "-", "_" and "." escaped.
std::string encoded(std::string_view text);

// Without leading and trailing white space and line ends.
std::string trim(std::string_view text);

// The parsed JSON object or array (mutable containers), or nil when the text is not JSON or
// holds a bare value at its top ("5", "true", "\"x\"", "null").
base::Value JSONValue(std::string_view text);

// "a=1&b=2;c=3" read into key -> value, both unescaped; pieces without exactly one "=" or that
// don't decode are skipped; a later key replaces an earlier one.
base::Dictionary queryDictionaryUsingEncoding(std::string_view text, StringEncoding encoding = StringEncoding::Utf8);
// The same split into key -> array of values in order of appearance; a piece without "=" adds
// JSON null for its key; pieces with more than one "=" are skipped.
base::Dictionary queryContentsUsingEncoding(std::string_view text, StringEncoding encoding = StringEncoding::Utf8);

// The text with the dictionary appended as a query, after "?" when the text has none, else
// after "&". Each key and value is percent-encoded on its own and the text itself is never
// decoded, so no value can add or change a parameter; both operations build the same query.
std::string stringByAddingQueryDictionary(std::string_view text, base::Dictionary const& query);
std::string stringByAddingURLEncodedQueryDictionary(std::string_view text, base::Dictionary const& query);

// Whether `part` occurs in the text; the empty part never does.
bool containsString(std::string_view text, std::string_view part);
bool containsString(std::string_view text, std::string_view part, SearchOptions options);

// The character data of a markup fragment, tags dropped and entities resolved (KDMarkupStripper).
std::string stringByRemovingHTMLTags(std::string_view text);

} // namespace kd
