#pragma once

#include "platform/base/Forward.h"
#include "platform/net/Http.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {

// One file part of a multipart form.
struct FormPart {
    std::string key;
    std::string fileName;
    std::string contentType;
    base::Data bytes;
};

// One exchange as the request built it (platform/net/TransportRequest.h).
struct TransportRequest;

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
