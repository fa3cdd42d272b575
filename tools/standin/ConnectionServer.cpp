#include "tools/standin/ConnectionServer.h"

#include "platform/base/Text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

namespace {

// As much of a request's head as is kept for a look at it; the library takes no longer head.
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

std::string_view trimmed(std::string_view text)
{
    auto const first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether a request head's Content-Length fields leave its body's length unknown (see
// ConnectionServer::requestLengthMalformed). A field the library would not take as one (a line
// without its CR, a space before the colon) is as malformed: the library would read no length.
bool lengthMalformed(std::string_view head)
{
    static constexpr std::string_view name = "content-length";
    std::optional<std::string_view> length;
    // The request line comes first.
    auto end = head.find('\n');
    while (end != std::string_view::npos) {
        auto const start = end + 1;
        end = head.find('\n', start);
        auto line = head.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        auto const colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)).size() != name.size()
            || base::lowercase(trimmed(line.substr(0, colon))) != name)
            continue;
        if (colon != name.size() || end == std::string_view::npos || !line.ends_with('\r'))
            return true;
        line.remove_suffix(1);
        auto const value = trimmed(line.substr(colon + 1));
        if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos || (length && *length != value))
            return true;
        length = value;
    }
    return false;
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

    ssize_t read(char* data, std::size_t size) override
    {
        if (m_at == m_end) {
            if (auto const got = fill(); got <= 0)
                return got;
        }
        auto const given = std::min(size, m_end - m_at);
        std::memcpy(data, m_buffer.data() + m_at, given);
        record(data, given);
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
        m_lineStart = 0;
        m_headEnded = false;
        closing = false;
    }
    std::string_view head() const { return m_head; }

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

    // Keeps what the library reads of the head: up to the line of its own CR LF after the request
    // line, as the library reads a head.
    void record(char const* data, std::size_t size)
    {
        for (std::size_t at = 0; at < size && !m_headEnded && m_head.size() < longestHead; ++at) {
            m_head += data[at];
            if (data[at] != '\n')
                continue;
            m_headEnded = m_lineStart > 0 && m_head.size() - m_lineStart == 2 && m_head[m_lineStart] == '\r';
            m_lineStart = m_head.size();
        }
    }

    int const m_socket;
    SSL* const m_tls;
    std::chrono::milliseconds const m_readTimeout;
    std::chrono::milliseconds const m_writeTimeout;
    std::array<char, 16 * 1024> m_buffer {};
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    std::string m_head;
    std::size_t m_lineStart = 0;
    bool m_headEnded = false;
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

bool ConnectionServer::requestLengthMalformed()
{
    return answering && lengthMalformed(answering->head());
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
        if (!answered || closed || stream.closing)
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
