/*
 * Splits the URL's query on "&" and then on "=". Each piece with a key and a value becomes a
 * dictionary entry, and a null URL gives an empty dictionary.
 */
#include "app/share/VelmoAppHandlerSelf.h"

#include "platform/base/Text.h"
#include "platform/net/Url.h"

namespace app {

base::Dictionary VelmoAppHandlerSelf::getSchemeParams(std::shared_ptr<net::Url> const& url)
{
    base::Dictionary params;
    if (!url)
        return params;
    for (auto const& piece : base::split(url->query(), "&")) {
        auto parts = base::split(piece, "=");
        if (parts.size() >= 2)
            params.set(parts[0], parts[1]);
    }
    return params;
}

} // namespace app
