/*
 * Turns a URL's query string into a dictionary of string keys and values, using a local splitter
 * that keeps empty pieces.
 */
#include "app/share/handlers/VelmoAppHandlerSelf.h"

#include "platform/net/Url.h"

namespace app {

namespace {

// Splits at every separator and keeps empty pieces: "a&&b" gives "a", "", "b", and an empty text
// gives one empty piece.
std::vector<std::string> split(std::string const& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto const at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

base::Value VelmoAppHandlerSelf::getSchemeParams(std::shared_ptr<net::Url> const& url)
{
    auto params = base::Value::emptyDictionary();
    if (!url)
        return params;
    for (auto const& piece : split(url->query(), '&')) {
        auto parts = split(piece, '=');
        // A piece "k=" gives k an empty value; a piece with no "=" has one part and is skipped.
        if (parts.size() >= 2)
            params.set(parts[0], parts[1]);
    }
    return params;
}

} // namespace app
