#pragma once

#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/KDNetworkWrapper.h"

#include <string>
#include <string_view>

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
};

} // namespace kd
