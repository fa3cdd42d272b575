#pragma once

#include <httplib.h>
#include <string_view>

namespace standin {

class ConnectionStream;

// A cpp-httplib server that reads its connections itself, plain or over TLS, and hands each
// request on them to the library to parse and route. While a request is answered, the head it
// came with (its request line and header lines, as the bytes came) is at hand on the thread
// answering it: the library's parsed headers drop a field whose value is empty and decode %XX in
// values, so only the head shows whether the request says how long its body is.
class ConnectionServer : public httplib::Server {
public:
    // Over TLS with `tls` (which it owns from here on) when one is given.
    explicit ConnectionServer(SSL_CTX* tls = nullptr);
    ~ConnectionServer() override;
    ConnectionServer(ConnectionServer const&) = delete;
    ConnectionServer& operator=(ConnectionServer const&) = delete;

    // Whether the request this thread is answering gives its body's length in a way HTTP can't
    // frame: a Content-Length that is not a plain decimal number of bytes (empty, blank, signed,
    // hex, escaped, with a space or a mark in it), or several that differ. What follows such a
    // request on its connection can't be told apart from its body. False on another thread.
    static bool requestLengthMalformed();
    // Ends the connection of the request this thread is answering once its reply is written.
    static void closeAfterReply();

private:
    bool process_and_close_socket(socket_t socket) override;
    // Waits for the next request on a connection (its bytes, or its end) up to the keep-alive
    // time-out, while the server runs.
    bool nextRequestComes(ConnectionStream const& stream) const;

    SSL_CTX* m_tls;
};

} // namespace standin
