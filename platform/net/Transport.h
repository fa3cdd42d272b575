#pragma once

#include "platform/base/Value.h"
#include "platform/net/Http.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {

class Certificate;
class Identity;
class Url;

// One file part of a multipart form.
struct FormPart {
    std::string key;
    std::string fileName;
    std::string contentType;
    base::Data bytes;
};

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

// What came back: a reply (status > 0) or an error (no reply).
struct TransportReply {
    int status = 0;
    Headers headers;
    base::Data body;
    // Where the reply came from after redirects.
    std::string finalUrl;
    std::optional<Error> error;
};

// Carries requests to servers; requests never touch sockets themselves. start() and cancel()
// are called on the main thread; the completion runs once, on the main thread through
// base::RunLoop::main(), unless cancel() came first.
class Transport {
public:
    using Completion = std::function<void(TransportReply)>;
    using Id = std::uint64_t;

    virtual ~Transport() = default;
    virtual Id start(TransportRequest const& request, Completion completion) = 0;
    virtual void cancel(Id id) = 0;

    // The transport requests use: what install() set, else a CurlTransport made on first use.
    static std::shared_ptr<Transport> current();
    // Null brings back the default.
    static void install(std::shared_ptr<Transport> transport);
};

} // namespace net
