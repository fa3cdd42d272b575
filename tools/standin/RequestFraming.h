#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace standin {

// How a request's body is framed on its connection, as its head came (the request line and the
// header lines, each ended by CR LF, then the empty line): where the body ends and the next
// request begins.
struct RequestFraming {
    enum class Body {
        None,
        Length,
        Chunked,
    };

    Body body = Body::None;
    // The body's bytes, for Body::Length.
    std::uint64_t length = 0;
    // The status a request so framed is refused with, 0 when it is framed: 400 for a length or
    // transfer coding that can't be read as one (a Content-Length that is no plain decimal number
    // or several that differ, a field with a space before its colon or a line without its CR, a
    // Transfer-Encoding with chunked not once and last, or together with a Content-Length, or in
    // an HTTP/1.0 request), 501 for a transfer coding the servers can't decode (anything but
    // chunked). What follows such a request on its connection can't be told apart from its body.
    int refusal = 0;

    // The framing of a head that ended; `head` holds it whole.
    static RequestFraming of(std::string_view head);
};

// A chunked body followed a byte at a time as it is read: chunks of a hexadecimal size (and
// extensions after a ";") with their CR LFs, a last chunk of size 0, an empty line. It takes the body's bytes up to its end and none past a fault in its framing.
class ChunkedBody {
public:
    // How many of `size` bytes, the next ones of the connection, belong to the body and keep it
    // well framed: fewer than `size` once it has ended (the rest belong to what follows) or at
    // its first fault (broken() from then on).
    std::size_t take(char const* data, std::size_t size);

    bool ended() const { return m_state == State::Ended; }
    bool broken() const { return m_state == State::Broken; }

private:
    enum class State {
        Size,
        SizeSpace,
        Extension,
        SizeEnd,
        Data,
        DataCr,
        DataEnd,
        LastCr,
        LastEnd,
        Ended,
        Broken,
    };

    // The state after `byte` in the current one.
    State next(char byte);

    State m_state = State::Size;
    std::uint64_t m_size = 0;
    std::size_t m_sizeDigits = 0;
    std::uint64_t m_left = 0;
};

} // namespace standin
