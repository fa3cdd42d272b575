#include "tools/standin/ConnectionServer.h"

#include "tools/standin/RequestFraming.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

namespace {

// The longest head whose framing is read; a longer one is refused (431).
constexpr std::size_t longestHead = 64 * 1024;

bool waitFor(int socket, short events, std::chrono::milliseconds timeout)
{
    pollfd watched { socket, events, 0 };
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

std::chrono::milliseconds duration(time_t seconds, time_t microseconds)
{
    return std::chrono::milliseconds(seconds * 1000 + microseconds / 1000);
}

void addressOf(int socket, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address {};
    socklen_t length = sizeof(address);
    auto* named = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? ::getpeername(socket, named, &length) : ::getsockname(socket, named, &length)) != 0)
        return;
    std::array<char, INET6_ADDRSTRLEN> text {};
    if (address.ss_family == AF_INET) {
        auto const* v4 = reinterpret_cast<sockaddr_in const*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text.data(), text.size());
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        auto const* v6 = reinterpret_cast<sockaddr_in6 const*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text.data(), text.size());
        port = ntohs(v6->sin6_port);
    }
    ip = text.data();
}

} // namespace

// A connection as the library reads and writes it: bytes read a buffer at a time (over TLS when
// it has a session), each request's head recorded as the library takes it.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int socket, SSL* tls, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout)
        : m_socket(socket)
        , m_tls(tls)
        , m_readTimeout(readTimeout)
        , m_writeTimeout(writeTimeout)
    {
    }

    bool is_readable() const override { return buffered() || waitFor(m_socket, POLLIN, m_readTimeout); }
    bool is_writable() const override { return waitFor(m_socket, POLLOUT, m_writeTimeout); }

    // The library reads a request's head and then as much of its body as the head frames: at
    // the body's end it reads the connection's end, at a fault in a chunked body's framing a
    // failure, and never what follows the body.
    ssize_t read(char* data, std::size_t size) override
    {
        if (m_at == m_end) {
            if (auto const got = fill(); got <= 0)
                return got;
        }
        auto const given = take(m_buffer.data() + m_at, std::min(size, m_end - m_at));
        if (given == 0)
            return m_chunks.broken() ? -1 : 0;
        std::memcpy(data, m_buffer.data() + m_at, given);
        m_at += given;
        return static_cast<ssize_t>(given);
    }

    ssize_t write(char const* data, std::size_t size) override
    {
        if (!is_writable())
            return -1;
        if (m_tls) {
            auto const wrote = SSL_write(m_tls, data, static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
            return wrote > 0 ? wrote : -1;
        }
        ssize_t wrote = 0;
        do {
            wrote = ::send(m_socket, data, size, MSG_NOSIGNAL);
        } while (wrote < 0 && errno == EINTR);
        return wrote;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(m_socket, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(m_socket, false, ip, port); }
    socket_t socket() const override { return m_socket; }

    // Whether bytes of the connection are here already, read or held by the TLS session.
    bool buffered() const { return m_at < m_end || (m_tls && SSL_pending(m_tls) > 0); }
    // A request begins: its head is recorded from its first byte.
    void beginRequest()
    {
        m_head.clear();
        m_lineLength = 0;
        m_pastRequestLine = false;
        m_lastCr = false;
        m_headEnded = false;
        m_framing = {};
        m_bodyRead = 0;
        m_chunks = {};
        closing = false;
    }

    // How the request's head frames its body; a head past the longest kept is refused.
    RequestFraming const& framing() const { return m_framing; }
    // Whether the request was read to the end of its body, so that the next bytes are the next
    // request's.
    bool readWhole() const
    {
        if (!m_headEnded || m_framing.refusal)
            return false;
        switch (m_framing.body) {
        case RequestFraming::Body::None:
            return true;
        case RequestFraming::Body::Length:
            return m_bodyRead == m_framing.length;
        case RequestFraming::Body::Chunked:
            return m_chunks.ended();
        }
        return false;
    }

    // The connection ends after the reply being written.
    bool closing = false;

private:
    // Reads what the connection has (waiting up to the read time-out): its size, 0 at the
    // connection's end, -1 when nothing came or it failed.
    ssize_t fill()
    {
        m_at = m_end = 0;
        for (;;) {
            if (!buffered() && !waitFor(m_socket, POLLIN, m_readTimeout))
                return -1;
            ssize_t got = 0;
            if (m_tls) {
                got = SSL_read(m_tls, m_buffer.data(), static_cast<int>(m_buffer.size()));
                if (got <= 0) {
                    auto const error = SSL_get_error(m_tls, static_cast<int>(got));
                    // A record with no data for the reader (a session ticket): wait for more.
                    if (error == SSL_ERROR_WANT_READ)
                        continue;
                    return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
                }
            } else {
                got = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    return got < 0 ? -1 : 0;
            }
            m_end = static_cast<std::size_t>(got);
            return got;
        }
    }

    // How many of the `size` bytes at `data` the library is given: the head's, kept as they come
    // up to its empty line, then those of the body its head frames.
    std::size_t take(char const* data, std::size_t size)
    {
        std::size_t at = 0;
        for (; at < size && !m_headEnded; ++at) {
            auto const byte = data[at];
            if (m_head.size() < longestHead)
                m_head += byte;
            ++m_lineLength;
            if (byte == '\n') {
                // The head ends with a line of its own CR LF after the request line, as the
                // library reads a head.
                m_headEnded = m_pastRequestLine && m_lineLength == 2 && m_lastCr;
                m_lineLength = 0;
                m_pastRequestLine = true;
                if (m_headEnded)
                    m_framing = m_head.size() < longestHead ? RequestFraming::of(m_head) : RequestFraming { .refusal = 431 };
            }
            m_lastCr = byte == '\r';
        }
        if (m_framing.refusal)
            return at;
        switch (m_framing.body) {
        case RequestFraming::Body::None:
            return at;
        case RequestFraming::Body::Length: {
            auto const part = static_cast<std::size_t>(std::min<std::uint64_t>(size - at, m_framing.length - m_bodyRead));
            m_bodyRead += part;
            return at + part;
        }
        case RequestFraming::Body::Chunked:
            return at + m_chunks.take(data + at, size - at);
        }
        return at;
    }

    int const m_socket;
    SSL* const m_tls;
    std::chrono::milliseconds const m_readTimeout;
    std::chrono::milliseconds const m_writeTimeout;
    std::array<char, 16 * 1024> m_buffer {};
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    std::string m_head;
    std::size_t m_lineLength = 0;
    bool m_pastRequestLine = false;
    bool m_lastCr = false;
    bool m_headEnded = false;
    RequestFraming m_framing;
    std::uint64_t m_bodyRead = 0;
    ChunkedBody m_chunks;
};

namespace {

// The connection whose request this thread is answering.
thread_local ConnectionStream* answering = nullptr;

} // namespace

ConnectionServer::ConnectionServer(SSL_CTX* tls)
    : m_tls(tls)
{
}

ConnectionServer::~ConnectionServer()
{
    if (m_tls)
        SSL_CTX_free(m_tls);
}

int ConnectionServer::framingRefusal()
{
    return answering ? answering->framing().refusal : 0;
}

bool ConnectionServer::requestHasBody()
{
    return answering && answering->framing().body != RequestFraming::Body::None;
}

void ConnectionServer::closeAfterReply()
{
    if (answering)
        answering->closing = true;
}

bool ConnectionServer::nextRequestComes(ConnectionStream const& stream) const
{
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (svr_sock_ != INVALID_SOCKET) {
        if (stream.buffered() || waitFor(stream.socket(), POLLIN, std::chrono::milliseconds(10)))
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
    }
    return false;
}

bool ConnectionServer::process_and_close_socket(socket_t socket)
{
    // A TLS read or write waits no longer than the library's time-outs, even for a record that
    // came in part.
    timeval const readTimeout { read_timeout_sec_, static_cast<suseconds_t>(read_timeout_usec_) };
    timeval const writeTimeout { write_timeout_sec_, static_cast<suseconds_t>(write_timeout_usec_) };
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &readTimeout, sizeof(readTimeout));
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &writeTimeout, sizeof(writeTimeout));
    SSL* tls = nullptr;
    if (m_tls) {
        tls = SSL_new(m_tls);
        if (!tls || SSL_set_fd(tls, socket) != 1 || SSL_accept(tls) != 1) {
            SSL_free(tls);
            ::shutdown(socket, SHUT_RDWR);
            ::close(socket);
            return false;
        }
    }
    ConnectionStream stream(socket, tls, duration(read_timeout_sec_, read_timeout_usec_), duration(write_timeout_sec_, write_timeout_usec_));
    bool answered = false;
    for (auto left = keep_alive_max_count_; left > 0 && nextRequestComes(stream); --left) {
        bool closed = false;
        stream.beginRequest();
        answering = &stream;
        answered = process_request(stream, left == 1, closed, [tls](httplib::Request& request) { request.ssl = tls; });
        answering = nullptr;
        // What follows a request read short of its body's end (a route that answered without
        // reading it, a method whose body is never read, a head the library refused) is no
        // request: the connection ends.
        if (!answered || closed || stream.closing || !stream.readWhole())
            break;
    }
    if (tls) {
        if (answered)
            SSL_shutdown(tls);
        SSL_free(tls);
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return answered;
}

} // namespace standin
