#pragma once

#include "platform/base/Forward.h"
#include "platform/net/Http.h"

#include <memory>
#include <string>

namespace net {

class Url;

// A description of one page or resource load, as web views take it. Plain data.
struct UrlRequest {
    enum class CachePolicy {
        Default,
        IgnoreLocalCache,
    };

    std::shared_ptr<Url> url;
    std::string method = "GET";
    Headers headers;
    base::Data body;
    CachePolicy cachePolicy = CachePolicy::Default;
    double timeout = 60.0;

    UrlRequest() = default;
    explicit UrlRequest(std::shared_ptr<Url> u, CachePolicy policy = CachePolicy::Default, double seconds = 60.0)
        : url(std::move(u))
        , cachePolicy(policy)
        , timeout(seconds)
    {
    }
};

} // namespace net
