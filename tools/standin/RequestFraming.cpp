#include "tools/standin/RequestFraming.h"

#include "platform/base/Text.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace standin {

namespace {

std::string_view trimmed(std::string_view text)
{
    auto const first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A character of a chunk's extension: visible, a space or a tab, or a byte of
// a UTF-8 sequence.
bool isValueChar(char c)
{
    auto const byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7f);
}

RequestFraming refused(int status)
{
    RequestFraming framing;
    framing.refusal = status;
    return framing;
}

} // namespace

RequestFraming RequestFraming::of(std::string_view head)
{
    static constexpr std::string_view contentLength = "content-length";
    static constexpr std::string_view transferEncoding = "transfer-encoding";
    std::optional<std::string_view> length;
    std::optional<std::string> codings;
    // The request line comes first.
    auto end = head.find('\n');
    bool const oldVersion = trimmed(head.substr(0, end)).ends_with("HTTP/1.0\r");
    while (end != std::string_view::npos) {
        auto const start = end + 1;
        end = head.find('\n', start);
        auto line = head.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        auto const colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        auto const name = base::asciiLower(trimmed(line.substr(0, colon)));
        if (name != contentLength && name != transferEncoding)
            continue;
        // A field the library would not take as one (a line without its CR, a space before the
        // colon) is read by it as no field at all.
        if (colon != name.size() || end == std::string_view::npos || !line.ends_with('\r'))
            return refused(400);
        line.remove_suffix(1);
        auto const value = trimmed(line.substr(colon + 1));
        if (name == transferEncoding) {
            // The library drops an empty field: it would read no coding.
            if (value.empty())
                return refused(400);
            codings = codings ? *codings + "," + std::string(value) : std::string(value);
            continue;
        }
        if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos || (length && *length != value))
            return refused(400);
        length = value;
    }

    RequestFraming framing;
    if (codings) {
        // The codings in the order they were applied; only chunked is known, and it frames the
        // body only when it was applied once, last.
        std::size_t chunked = 0;
        std::string_view list = *codings;
        for (std::size_t at = 0; at <= list.size();) {
            auto const comma = std::min(list.find(',', at), list.size());
            auto const coding = trimmed(list.substr(at, comma - at));
            at = comma + 1;
            if (coding.empty())
                continue;
            if (base::asciiLower(coding) != "chunked")
                return refused(501);
            ++chunked;
        }
        // Both framings given (a message meant to be read two ways), or in a request of a version
        // that has no transfer codings: refused rather than read one way.
        if (chunked != 1 || length || oldVersion)
            return refused(400);
        framing.body = Body::Chunked;
        return framing;
    }
    if (length) {
        framing.body = Body::Length;
        for (char digit : *length) {
            if (framing.length > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
                return refused(400);
            framing.length = framing.length * 10 + static_cast<std::uint64_t>(digit - '0');
        }
    }
    return framing;
}

std::size_t ChunkedBody::take(char const* data, std::size_t size)
{
    std::size_t taken = 0;
    while (taken < size && m_state != State::Ended && m_state != State::Broken) {
        if (m_state == State::Data) {
            auto const part = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, size - taken));
            taken += part;
            m_left -= part;
            if (m_left == 0)
                m_state = State::DataCr;
            continue;
        }
        m_state = next(data[taken]);
        if (m_state != State::Broken)
            ++taken;
    }
    return taken;
}

ChunkedBody::State ChunkedBody::next(char byte)
{
    switch (m_state) {
    case State::Size:
        if (auto const digit = base::hexDigitValue(byte); digit >= 0) {
            if (m_size > (std::numeric_limits<std::uint64_t>::max() >> 4))
                return State::Broken;
            m_size = m_size * 16 + static_cast<std::uint64_t>(digit);
            ++m_sizeDigits;
            return State::Size;
        }
        if (m_sizeDigits == 0)
            return State::Broken;
        [[fallthrough]];
    case State::SizeSpace:
        if (byte == ' ' || byte == '\t')
            return State::SizeSpace;
        if (byte == ';')
            return State::Extension;
        // Space after the size only comes before an extension.
        return byte == '\r' && m_state == State::Size ? State::SizeEnd : State::Broken;
    case State::Extension:
        if (byte == '\r')
            return State::SizeEnd;
        return isValueChar(byte) ? State::Extension : State::Broken;
    case State::SizeEnd:
        if (byte != '\n')
            return State::Broken;
        if (m_size == 0)
            return State::LastCr;
        m_left = m_size;
        return State::Data;
    case State::DataCr:
        return byte == '\r' ? State::DataEnd : State::Broken;
    case State::DataEnd:
        if (byte != '\n')
            return State::Broken;
        m_size = 0;
        m_sizeDigits = 0;
        return State::Size;
    case State::LastCr:
        // NOTE: the servers take no trailer fields (the library reading the body refuses them).
        return byte == '\r' ? State::LastEnd : State::Broken;
    case State::LastEnd:
        return byte == '\n' ? State::Ended : State::Broken;
    case State::Data:
    case State::Ended:
    case State::Broken:
        break;
    }
    return m_state;
}

} // namespace standin
