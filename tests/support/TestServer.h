#pragma once

#include "platform/net/Http.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// An HTTP(S) server on 127.0.0.1 and a free port for integration tests, serving scripted routes
// on its own threads until it is destroyed. TLS servers use the certificates of
// TestCertificates: the trusted CA's server certificate, the untrusted one, or the trusted one
// while demanding a client certificate signed by the trusted CA. Each request that arrives wakes
// the main run loop, so RunLoop::runUntil can wait for it.
class TestServer {
public:
    enum class Security {
        Plain,
        Tls,
        TlsFromUntrustedCa,
        TlsRequiringClientCertificate,
    };

    struct Received {
        std::string method;
        std::string path;
        // Path and query as sent.
        std::string target;
        net::Headers headers;
        std::string body;
        // The client certificate's common name, when one was presented.
        std::string clientCommonName;

        std::string header(std::string_view name) const;
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        net::Headers headers;
        // Real seconds to hold the reply back (cut short when the server stops).
        double delay = 0;
        // When set, the body is made as it goes out instead of `body`: asked for the piece at
        // each offset until it answers "" or the client goes away. It goes out under
        // `declaredLength` as Content-Length when that is set, else chunked.
        std::function<std::string(std::uint64_t offset)> stream;
        std::uint64_t declaredLength = 0;
    };

    using Route = std::function<Reply(Received const&)>;

    explicit TestServer(Security security = Security::Plain);
    ~TestServer();
    TestServer(TestServer const&) = delete;
    TestServer& operator=(TestServer const&) = delete;

    // Any method matches when `method` is empty; a path ending in '*' matches every path that
    // starts with what comes before it. Unknown routes answer 404.
    void route(std::string method, std::string path, Route route);
    // "http://127.0.0.1:PORT" + path (https for TLS servers).
    std::string url(std::string_view path) const;
    int port() const;
    std::vector<Received> received() const;
    // On by default. A benchmark whose main thread never waits for a request to arrive turns it
    // off, so that its main loop isn't woken for nothing on every request.
    void setWakesMainLoop(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace testing_support
