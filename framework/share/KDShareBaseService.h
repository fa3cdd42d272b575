#pragma once

#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/KDNetworkWrapper.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kd {

// The base of the share library's request services (the networks' REST calls and the OAuth2
// code exchange), with the form encoding those services may use. Made with std::make_shared;
// main thread only.
class KDShareBaseService : public KDNetworkWrapper {
    BASE_CLASS(KDShareBaseService)
public:
    // The text percent-escaped as URLs allow, then with the characters that mean something in a
    // form ("&", "+", ",", "/", ":", ";", "=", "?", "@", ...) escaped as well.
    static std::string encodeString(std::string_view text, StringEncoding encoding = StringEncoding::Utf8);
    // "key=value" pairs in the dictionary's order, values encoded by encodeString, joined by "&".
    static base::Data generatePostBody(base::Dictionary const& params);

    // The networks' REST calls share these service-method codes.
    static constexpr int sinaStatusMethod = 100;
    static constexpr int tencentWeiboMethod = 101;
    static constexpr int qzoneShareMethod = 102;
    static constexpr int kaixinRecordMethod = 103;
    static constexpr int renrenFeedMethod = 104;

protected:
    using FormFields = std::vector<std::pair<std::string, std::string>>;
    // POSTs the fields in order to the path on the role's host, compressed replies allowed,
    // the service as delegate. Tokens go out only over HTTPS: when the host is configured
    // otherwise or not at all nothing is sent, the delegate hears of a network error and the
    // answer is false.
    bool postForm(char const* role, std::string const& path, FormFields const& fields, int method);
    // The parsed reply of a finished request of the service's own code, for its delegate; nil
    // when there is no delegate or the code is another one. The networks answer a refusal with
    // an error status and a JSON reply: `errorStatus` says so, and such a reply never counts as
    // a success. An error status without a JSON object is reported to the delegate as a network
    // error, and gives nil too.
    base::Value replyFor(std::shared_ptr<net::FormRequest> const& request, int method, bool& errorStatus);
};

} // namespace kd
