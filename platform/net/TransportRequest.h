#pragma once

#include "platform/base/Value.h"
#include "platform/net/Http.h"
#include "platform/net/Transport.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

class Certificate;
class Identity;
class Url;

// Everything a transport needs to make one exchange, built by the request on the main thread.
// `headers` and `body` are what goes out; `fields` and `parts` are how the body was made, kept
// for tests. With `useCookies` the transport adds the store's Cookie header for each URL it
// asks and hands Set-Cookie of each reply to the store.
struct TransportRequest {
    std::string method = "GET";
    std::shared_ptr<Url> url;
    Headers headers;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<FormPart> parts;
    base::Data body;
    double timeout = 10.0;
    int retriesOnTimeout = 0;
    bool allowCompressedResponse = true;
    // The most the reply's body may hold once inflated (see ReplyKind).
    std::size_t maxReplyBytes = replyLimit(ReplyKind::Data);
    bool useCookies = true;
    std::vector<std::shared_ptr<Certificate>> certificates;
    std::shared_ptr<Identity> identity;
    bool validatesSecureCertificate = true;
    bool continueInBackground = false;
    std::optional<CachePolicy> cachePolicy; // set when the request uses a download cache
    base::Value userInfo;
};

} // namespace net
