/*
 * Builds request bodies for form requests. Fields become percent-encoded key=value pairs joined by
 * '&'. Alternatively, each field and then each file becomes a multipart part, opened by a boundary
 * line and followed by a closing boundary. makeBoundary supplies a random boundary for the
 * multipart form.
 */
#include "platform/net/FormBody.h"

#include "platform/base/PercentEncoding.h"
#include "platform/net/Transport.h"

#include <random>

namespace net::formBody {

namespace {

void append(base::Data& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Quotes in a part's name or file name would end the quoted text early.
std::string quotedSafe(std::string_view text)
{
    std::string out;
    // Example: a"b followed by a newline and c becomes a%22b%0Ac, so the name stays inside its
    // quotes on one header line.
    for (char c : text) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string encodeComponent(std::string_view text)
{
    return base::percentEncode(text, base::UrlKeepSet::unreserved());
}

base::Data urlEncoded(Fields const& fields)
{
    base::Data out;
    for (auto const& [key, value] : fields) {
        // The '&' goes only between pairs: {a:"1", b:"x y"} gives a=1&b=x%20y, with no leading or
        // trailing separator.
        if (!out.empty())
            out.push_back('&');
        append(out, encodeComponent(key));
        out.push_back('=');
        append(out, encodeComponent(value));
    }
    return out;
}

base::Data multipart(Fields const& fields, std::vector<FormPart> const& parts, std::string const& boundary)
{
    base::Data out;
    for (auto const& [key, value] : fields) {
        append(out, "--" + boundary + "\r\n");
        append(out, "Content-Disposition: form-data; name=\"" + quotedSafe(key) + "\"\r\n\r\n");
        append(out, value);
        append(out, "\r\n");
    }
    for (auto const& part : parts) {
        append(out, "--" + boundary + "\r\n");
        append(out, "Content-Disposition: form-data; name=\"" + quotedSafe(part.key) + "\"; filename=\"" + quotedSafe(part.fileName) + "\"\r\n");
        // An empty content type falls back to application/octet-stream; any other type is escaped
        // like the names.
        append(out, "Content-Type: " + (part.contentType.empty() ? std::string("application/octet-stream") : quotedSafe(part.contentType)) + "\r\n\r\n");
        out.insert(out.end(), part.bytes.begin(), part.bytes.end());
        append(out, "\r\n");
    }
    // The closing delimiter adds two dashes after the boundary, ending the body after the last
    // part.
    append(out, "--" + boundary + "--\r\n");
    return out;
}

std::string makeBoundary()
{
    static constexpr char hex[] = "0123456789abcdef";
    std::random_device random;
    std::string boundary = "----MirelleFormBoundary";
    // Each of the 24 characters takes the low four bits of one random_device draw, giving one of
    // sixteen hex digits.
    for (int i = 0; i < 24; ++i)
        boundary += hex[random() & 15];
    return boundary;
}

} // namespace net::formBody
