/*
 * Parses and builds the query strings of callback URLs and checks who sent one. queryParameters
 * splits and percent-decodes a query into a dictionary. makeUrl joins scheme, host and path, then
 * appends the parameters through base::appendQuery. isExpectedSender matches the sending
 * application against a list.
 */
#include "platform/sdk/CallbackUrl.h"

#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"

#include <algorithm>

namespace sdk::callback {

base::Dictionary queryParameters(net::Url const& url)
{
    base::Dictionary parameters;
    if (url.query().empty())
        return parameters;
    for (auto const& part : base::split(url.query(), "&")) {
        if (part.empty())
            continue;
        auto equals = part.find('=');
        auto rawKey = part.substr(0, equals);
        // A part without "=" gets an empty value, so "flag" maps flag to "".
        auto rawValue = equals == std::string::npos ? std::string() : part.substr(equals + 1);
        auto key = base::percentDecode(rawKey).value_or(rawKey);
        // A key already set is skipped, so the first value stays: "a=1&a=2" yields a = "1".
        if (parameters.contains(key))
            continue;
        parameters.set(key, base::percentDecode(rawValue).value_or(rawValue));
    }
    return parameters;
}

std::string makeUrl(std::string_view scheme, std::string_view hostAndPath, base::Dictionary const& parameters)
{
    std::string url = std::string(scheme) + "://" + std::string(hostAndPath);
    return base::appendQuery(url, parameters);
}

bool isExpectedSender(std::string_view sourceApplication, std::vector<std::string> const& senders)
{
    if (sourceApplication.empty())
        return true;
    return std::find(senders.begin(), senders.end(), sourceApplication) != senders.end();
}

} // namespace sdk::callback
