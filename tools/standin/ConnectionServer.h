#pragma once

#include <httplib.h>

namespace standin {

class ConnectionStream;

// A cpp-httplib server that reads its connections itself, plain or over TLS, and hands each
// request on them to the library to parse and route. It frames each request's body from its head
// as the bytes came (the library's parsed headers drop a field whose value is empty and decode
// %XX in values, so only the head shows how the body is framed) and gives the library that body
// and no more: what follows it is the next request, or, when the body wasn't read to its end,
// nothing (the connection ends after the reply). While a request is answered, its framing is at
// hand on the thread answering it.
class ConnectionServer : public httplib::Server {
public:
    // Over TLS with `tls` (which it owns from here on) when one is given.
    explicit ConnectionServer(SSL_CTX* tls = nullptr);
    ~ConnectionServer() override;
    ConnectionServer(ConnectionServer const&) = delete;
    ConnectionServer& operator=(ConnectionServer const&) = delete;

    // The status the request this thread is answering must be refused with, as its body can't be
    // framed (RequestFraming::refusal; 431 for a head too long to read), else 0, and 0 on another
    // thread. What follows such a request on its connection can't be told apart from its body.
    static int framingRefusal();
    // Whether the request this thread is answering has a body (a length or chunks).
    static bool requestHasBody();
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
