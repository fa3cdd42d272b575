/*
 * A loopback HTTP(S) server for integration tests, built on cpp-httplib. The constructor picks a
 * plain or TLS server by Security and sends all six methods to one catch-all handler. It binds a
 * free port and listens on a background thread. Impl::handle records each request, picks a route,
 * wakes the main run loop and builds the reply, which may be delayed or streamed. Impl's mutex
 * guards routes, received and stopped, which the test thread and the server's worker threads
 * share. The destructor sets stopped, cuts short pending delays, stops the server and joins its
 * thread.
 */
#include "tests/support/TestServer.h"

#include "platform/base/RunLoop.h"
#include "tests/support/TestCertificates.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

// One registration: an empty method matches any method, and a path ending in '*' is a prefix.
struct RouteEntry {
    std::string method;
    std::string path;
    TestServer::Route route;
};

// Parses a PEM string from memory; yields null on bad input, and the caller frees the result.
X509* readCertificate(std::string const& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return certificate;
}

// Same as readCertificate, for a private key without passphrase.
EVP_PKEY* readKey(std::string const& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return key;
}

std::unique_ptr<httplib::Server> makeServer(TestServer::Security security)
{
    if (security == TestServer::Security::Plain)
        return std::make_unique<httplib::Server>();
    auto const& certificates = TestCertificates::shared();
    bool untrusted = security == TestServer::Security::TlsFromUntrustedCa;
    bool requireClient = security == TestServer::Security::TlsRequiringClientCertificate;
    auto const& certificatePem = untrusted ? certificates.untrustedServerCertificatePem : certificates.serverCertificatePem;
    auto const& keyPem = untrusted ? certificates.untrustedServerKeyPem : certificates.serverKeyPem;
    // The callback configures the SSL context; returning false leaves the server invalid, which
    // the check below turns into an exception. The context keeps its own references, so the parsed
    // copies are freed at once.
    auto server = std::make_unique<httplib::SSLServer>([&](SSL_CTX& context) {
        X509* certificate = readCertificate(certificatePem);
        EVP_PKEY* key = readKey(keyPem);
        bool ok = certificate && key && SSL_CTX_use_certificate(&context, certificate) == 1 && SSL_CTX_use_PrivateKey(&context, key) == 1;
        X509_free(certificate);
        EVP_PKEY_free(key);
        if (ok && requireClient) {
            // Trusting the CA lets client certificates it signed verify; FAIL_IF_NO_PEER_CERT
            // makes the handshake fail when the client sends none.
            X509* ca = readCertificate(certificates.caPem);
            X509_STORE_add_cert(SSL_CTX_get_cert_store(&context), ca);
            X509_free(ca);
            SSL_CTX_set_verify(&context, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
        }
        return ok;
    });
    if (!server->is_valid())
        throw std::runtime_error("TLS test server could not be set up");
    return server;
}

// Empty for plain connections and for TLS clients without a certificate; longer names are cut to
// fit the 256-byte buffer.
std::string clientCommonName(httplib::Request const& request)
{
    if (!request.ssl)
        return {};
    // Returns a new reference, so it is freed once the name is read.
    X509* peer = SSL_get1_peer_certificate(request.ssl);
    if (!peer)
        return {};
    char name[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, name, sizeof(name));
    X509_free(peer);
    return name;
}

} // namespace

struct TestServer::Impl {
    bool tls = false;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    // Atomic because server threads read it without taking the mutex.
    std::atomic<bool> wakesMainLoop = true;
    std::vector<RouteEntry> routes;
    std::vector<Received> received;

    void handle(httplib::Request const& request, httplib::Response& response)
    {
        Received entry;
        entry.method = request.method;
        entry.path = request.path;
        entry.target = request.target;
        for (auto const& [name, value] : request.headers)
            entry.headers.emplace_back(name, value);
        entry.body = request.body;
        entry.clientCommonName = clientCommonName(request);

        Route route;
        {
            std::lock_guard lock(mutex);
            // Recorded before matching, so requests that end in 404 still show up in received().
            received.push_back(entry);
            for (auto const& candidate : routes) {
                bool const prefix = candidate.path.ends_with('*');
                bool const pathMatches = prefix ? request.path.starts_with(std::string_view(candidate.path).substr(0, candidate.path.size() - 1))
                                                : candidate.path == request.path;
                if ((candidate.method.empty() || candidate.method == request.method) && pathMatches)
                    route = candidate.route;
            }
        }
        // A test serving the main loop until a request arrived looks again.
        if (wakesMainLoop)
            base::RunLoop::main().wake();
        if (!route) {
            response.status = 404;
            response.set_content("no route", "text/plain");
            return;
        }
        // Called outside the lock, so a route may itself call route() or received() on this server
        // without deadlocking.
        auto reply = route(entry);
        if (reply.delay > 0) {
            std::unique_lock lock(mutex);
            // Sleeps delay real seconds but returns as soon as the destructor sets stopped and
            // notifies.
            stopping.wait_for(lock, std::chrono::duration<double>(reply.delay), [this] { return stopped; });
        }
        response.status = reply.status;
        for (auto const& [name, value] : reply.headers)
            response.set_header(name, value);
        if (!reply.stream) {
            response.set_content(reply.body, reply.contentType);
            return;
        }
        // Each piece goes out as it is made; a stopping server or a client gone ends the body.
        auto piece = [this, stream = reply.stream](std::size_t offset, httplib::DataSink& sink) {
            {
                // Checked before each piece, so a stopping server ends the stream; returning false
                // makes httplib drop the connection.
                std::lock_guard lock(mutex);
                if (stopped)
                    return false;
            }
            auto text = stream(offset);
            // An empty piece marks the end of the body.
            if (text.empty()) {
                sink.done();
                return true;
            }
            // Returns false once the client has gone, which ends the provider.
            return sink.write(text.data(), text.size());
        };
        // A positive declaredLength sends a Content-Length body; zero falls back to chunked
        // encoding.
        if (reply.declaredLength > 0)
            response.set_content_provider(reply.declaredLength, reply.contentType, [piece](std::size_t offset, std::size_t, httplib::DataSink& sink) { return piece(offset, sink); });
        else
            response.set_chunked_content_provider(reply.contentType, piece);
    }
};

// The server starts serving before the constructor returns; route() can add routes afterwards.
TestServer::TestServer(Security security)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->tls = security != Security::Plain;
    m_impl->server = makeServer(security);
    auto& server = *m_impl->server;
    // Without it every reply waits on Nagle's algorithm and delayed ACKs.
    server.set_tcp_nodelay(true);
    // A raw Impl pointer is safe here because the destructor joins the listening thread before
    // m_impl is destroyed.
    auto handler = [impl = m_impl.get()](httplib::Request const& request, httplib::Response& response) { impl->handle(request, response); };
    // ".*" matches every path, so all routing happens in handle().
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    server.Options(".*", handler);
    // Picks a free port on loopback only; a non-positive result means binding failed.
    m_impl->port = server.bind_to_any_port("127.0.0.1");
    if (m_impl->port <= 0)
        throw std::runtime_error("test server could not bind");
    // Captures the server by reference; it lives in m_impl->server until after the join.
    m_impl->thread = std::thread([&server] { server.listen_after_bind(); });
}

TestServer::~TestServer()
{
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopped = true;
    }
    m_impl->stopping.notify_all();
    // stop() only reaches a server that is already listening.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Bounded at five seconds, so a server that never started listening still reaches stop() and
    // join().
    while (!m_impl->server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    m_impl->server->stop();
    m_impl->thread.join();
}

// Taking the mutex lets routes be added while requests are being handled.
void TestServer::route(std::string method, std::string path, Route route)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->routes.push_back({ std::move(method), std::move(path), std::move(route) });
}

std::string TestServer::url(std::string_view path) const
{
    return std::string(m_impl->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_impl->port) + std::string(path);
}

int TestServer::port() const
{
    return m_impl->port;
}

// Returns a copy taken under the lock, so the caller can inspect it while more requests arrive.
std::vector<TestServer::Received> TestServer::received() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->received;
}

void TestServer::setWakesMainLoop(bool on)
{
    m_impl->wakesMainLoop = on;
}

// A missing header yields "", the same as a header sent empty.
std::string TestServer::Received::header(std::string_view name) const
{
    auto const* value = net::findHeader(headers, name);
    return value ? *value : std::string();
}

} // namespace testing_support
