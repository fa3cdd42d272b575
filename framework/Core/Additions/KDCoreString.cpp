/*
 * Implements the core text operations, mostly by forwarding to platform helpers for digests,
 * percent coding, trimming, JSON and search. The two query readers share queryPieces, which cuts
 * the text at "&" and ";". Each reader then splits every piece on "=" and percent-decodes both
 * sides; they differ in which pieces they keep and in how repeated keys combine. The two query
 * builders share withQuery, and both URL encoders decode their input before escaping it.
 */
#include "framework/Core/Additions/KDCoreString.h"

#include "framework/Core/Utilities/KDMarkupStripper.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace kd {

namespace {

// The pieces of a query between "&" and ";" separators.
std::vector<std::string_view> queryPieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    // Each separator ends a piece, so "a=1&&b;" gives "a=1", "", "b" and "", and an empty text
    // gives one empty piece.
    for (std::size_t at; (at = text.find_first_of("&;", from)) != std::string_view::npos; from = at + 1)
        pieces.push_back(text.substr(from, at - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

std::string withQuery(std::string_view text, base::Dictionary const& query)
{
    // A text that already holds "?", such as "x?a=1", is joined to the new query with "&".
    char joint = text.find('?') == std::string_view::npos ? '?' : '&';
    return std::string(text) + joint + base::queryString(query);
}

} // namespace

int hexValue(std::string_view text)
{
    // strtol needs a NUL-terminated string, so the first 60 bytes are copied into one.
    std::string head(text.substr(0, 60));
    // NOTE: the long result is cut to an int, as the colour readers expect of this operation.
    return static_cast<int>(std::strtol(head.c_str(), nullptr, 16));
}

std::string md5(std::string_view text)
{
    // When there is no NUL, find gives npos and substr keeps the whole text.
    return base::md5Hex(text.substr(0, text.find('\0')));
}

std::string digest(std::string_view text)
{
    return base::sha1Hex(text);
}

std::string md5Hash(std::string_view text)
{
    return base::md5Hex(text);
}

std::string sha1Hash(std::string_view text)
{
    return base::sha1Hex(text);
}

std::string sha512(std::string_view text)
{
    // A text that isn't pure ASCII has no ASCII form; its UTF-8 bytes are digested instead.
    return base::sha512Hex(text);
}

std::string urlDecoded(std::string_view text)
{
    std::optional<std::string> decoded = base::percentDecode(text);
    // A failed decode returns the input unchanged.
    return decoded ? std::move(*decoded) : std::string(text);
}

std::string urlEncoded(std::string_view text)
{
    // Decoding first means an already escaped "%20" is not escaped again into "%2520".
    return base::percentEncode(urlDecoded(text), base::UrlKeepSet::urlLegal());
}

std::string encoded(std::string_view text)
{
    return base::percentEncode(urlDecoded(text), base::UrlKeepSet::lettersDigitsDashUnderscoreDot());
}

std::string trim(std::string_view text)
{
    return base::trim(text);
}

base::Value JSONValue(std::string_view text)
{
    std::optional<base::Value> parsed = base::parseJson(text);
    // Top-level scalars parse but are rejected here, so the result is nil, an object or an array.
    if (!parsed || !(parsed->isDictionary() || parsed->isArray()))
        return base::Value();
    return std::move(*parsed);
}

base::Dictionary queryDictionaryUsingEncoding(std::string_view text, StringEncoding)
{
    base::Dictionary result;
    for (std::string_view piece : queryPieces(text)) {
        std::vector<std::string> parts = base::split(piece, "=");
        // "a=b=c" splits into three parts and "a" into one; both are skipped here.
        if (parts.size() != 2)
            continue;
        std::optional<std::string> key = base::percentDecode(parts[0]);
        std::optional<std::string> value = base::percentDecode(parts[1]);
        if (!key || !value)
            continue;
        // set replaces a key already present, so the last of repeated keys wins.
        result.set(std::move(*key), std::move(*value));
    }
    return result;
}

base::Dictionary queryContentsUsingEncoding(std::string_view text, StringEncoding)
{
    base::Dictionary result;
    for (std::string_view piece : queryPieces(text)) {
        std::vector<std::string> parts = base::split(piece, "=");
        // One part means a bare key, which is kept with a null value; three or more parts are
        // skipped.
        if (parts.size() > 2)
            continue;
        std::optional<std::string> key = base::percentDecode(parts[0]);
        if (!key)
            continue;
        base::Value value = base::Value::null();
        if (parts.size() == 2) {
            std::optional<std::string> decoded = base::percentDecode(parts[1]);
            if (!decoded)
                continue;
            value = std::move(*decoded);
        }
        // The first occurrence of a key adds an empty array, and the pointer is looked up again
        // after set. For example, "a=1&a&b=2" gives a: ["1", null] and b: ["2"].
        base::Value* values = result.find(*key);
        if (!values) {
            result.set(*key, base::Value::emptyArray());
            values = result.find(*key);
        }
        values->mutableArray().push_back(std::move(value));
    }
    return result;
}

std::string stringByAddingQueryDictionary(std::string_view text, base::Dictionary const& query)
{
    return withQuery(text, query);
}

std::string stringByAddingURLEncodedQueryDictionary(std::string_view text, base::Dictionary const& query)
{
    return withQuery(text, query);
}

bool containsString(std::string_view text, std::string_view part)
{
    return base::contains(text, part);
}

bool containsString(std::string_view text, std::string_view part, SearchOptions options)
{
    // Any option other than CaseInsensitive searches case-sensitively.
    if (options == SearchOptions::CaseInsensitive)
        return base::containsIgnoringCase(text, part);
    return base::contains(text, part);
}

std::string stringByRemovingHTMLTags(std::string_view text)
{
    // A new stripper is made for each call.
    return KDMarkupStripper().parse(text);
}

} // namespace kd
