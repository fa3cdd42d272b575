#pragma once

#include "platform/net/Transport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

namespace net {

// The program's transport: one libcurl multi handle served by one worker thread; results are
// posted to the main run loop. Replies are inflated (gzip, deflate) when the request allows
// compression. Redirects are followed here (at most 10), so each hop gets the cookie store's
// cookies for its own URL and gives its Set-Cookie to the store; curl's own cookie engine is off.
//
// Server certificates and host names are always verified, whatever the request's validation
// flag says. Trusted: the system's CAs, the CA file set with setCaFile(), and, for one request,
// the certificates it carries without a key. A request's identity is presented as its client
// certificate. Connections of requests with certificates or an identity are never reused.
//
// A reply's body is held to the request's maxReplyBytes, counted after inflating: a declared
// Content-Length over it fails the request before the body is read, and a body that grows past it
// (streamed or inflating) fails it there, with ReplyTooLarge.
//
// The time-out of a request bounds the whole exchange of each hop, in milliseconds.
//
// Completions and the request's user info may own main-thread objects: they are never released on
// the worker thread.
class CurlTransport final : public Transport {
public:
    CurlTransport();
    ~CurlTransport() override;

    // PEM file of CA certificates trusted besides the system's (empty for none). Applies to
    // requests started afterwards.
    void setCaFile(std::filesystem::path path);

    Id start(TransportRequest const& request, Completion completion) override;
    void cancel(Id id) override;

private:
    struct Worker;
    // Main thread: the exchanges that may still deliver (neither delivered nor cancelled).
    using Deliverable = std::unordered_set<Id>;

    std::unique_ptr<Worker> m_worker;
    std::shared_ptr<Deliverable> m_deliverable;
    std::string m_caFile;
    Id m_nextId = 0;
};

} // namespace net
