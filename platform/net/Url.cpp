#include "platform/net/Url.h"

#include "platform/net/Http.h"

#include <cctype>
#include <cstring>

namespace net {

namespace {

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters RFC 3986 allows anywhere in a URL (unreserved, reserved and "%"); "[" and "]"
// are checked separately since they belong to the host only.
bool isUrlCharacter(char c)
{
    if (isAlpha(c) || isDigit(c))
        return true;
    return c != '\0' && std::strchr("-._~:/?#@!$&'()*+,;=%[]", c) != nullptr;
}

bool validCharacters(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!isUrlCharacter(c))
            return false;
        // A "%" needs two hex digits after it: "%4" at the end of the text, or "%zz", fails.
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])))
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<Url> Url::parse(std::string_view text)
{
    if (text.empty() || !validCharacters(text))
        return nullptr;
    auto url = std::make_shared<Url>();
    url->m_text = std::string(text);
    std::string_view rest = text;

    auto hash = rest.find('#');
    if (hash != std::string_view::npos) {
        auto fragment = rest.substr(hash + 1);
        // Every "#" passed the character check, so a second one is caught here.
        if (fragment.find('#') != std::string_view::npos)
            return nullptr;
        url->m_fragment = std::string(fragment);
        url->m_hasFragment = true;
        rest = rest.substr(0, hash);
    }
    auto question = rest.find('?');
    if (question != std::string_view::npos) {
        url->m_query = std::string(rest.substr(question + 1));
        url->m_hasQuery = true;
        rest = rest.substr(0, question);
    }

    auto colon = rest.find(':');
    // Only a leading letter starts a scheme. "a/b:c" keeps no scheme because "/" fails the
    // character test below, so the whole text stays a path.
    if (colon != std::string_view::npos && colon > 0 && isAlpha(rest[0])) {
        auto scheme = rest.substr(0, colon);
        bool valid = true;
        for (char c : scheme)
            valid = valid && (isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.');
        if (valid && scheme.find('/') == std::string_view::npos) {
            url->m_scheme = std::string(scheme);
            rest = rest.substr(colon + 1);
        }
    }

    if (rest.starts_with("//")) {
        rest = rest.substr(2);
        auto slash = rest.find('/');
        auto authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view {} : rest.substr(slash);
        // The last "@" ends the user part, so an "@" inside a user name stays out of the host.
        auto at = authority.rfind('@');
        auto hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
        if (at != std::string_view::npos && authority.substr(0, at).find_first_of("[]") != std::string_view::npos)
            return nullptr;
        std::string_view portText;
        if (hostPort.starts_with('[')) {
            auto close = hostPort.find(']');
            if (close == std::string_view::npos)
                return nullptr;
            // IPv6 hosts keep their brackets, so host() returns "[::1]" and not "::1".
            url->m_host = std::string(hostPort.substr(0, close + 1));
            auto after = hostPort.substr(close + 1);
            if (!after.empty() && !after.starts_with(':'))
                return nullptr;
            portText = after.empty() ? after : after.substr(1);
        } else {
            auto portColon = hostPort.find(':');
            url->m_host = std::string(hostPort.substr(0, portColon));
            if (url->m_host.find_first_of("[]") != std::string::npos)
                return nullptr;
            // A trailing ":" with no digits leaves the port unset rather than failing.
            portText = portColon == std::string_view::npos ? std::string_view {} : hostPort.substr(portColon + 1);
        }
        if (!portText.empty()) {
            // At most five digits keeps the sum within an int: "123456" fails here, while "65536"
            // fails the range check below.
            if (portText.size() > 5)
                return nullptr;
            int port = 0;
            for (char c : portText) {
                if (!isDigit(c))
                    return nullptr;
                port = port * 10 + (c - '0');
            }
            if (port > 65535)
                return nullptr;
            url->m_port = port;
        }
    }
    // Brackets are allowed only around the host, so any left in the path make the URL invalid.
    if (rest.find_first_of("[]") != std::string_view::npos)
        return nullptr;
    url->m_path = std::string(rest);
    return url;
}

std::shared_ptr<Url> Url::fileUrl(std::string_view path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text = "file://";
    for (unsigned char c : path) {
        char plain = static_cast<char>(c);
        bool keep = isAlpha(plain) || isDigit(plain) || (c != 0 && std::strchr("-._~/!$&'()*+,;=:@", c) != nullptr);
        if (keep) {
            text += plain;
            continue;
        }
        text += '%';
        text += hex[c >> 4];
        text += hex[c & 15];
    }
    return parse(text);
}

int Url::effectivePort() const
{
    if (m_port)
        return *m_port;
    if (isScheme("https"))
        return 443;
    if (isScheme("http"))
        return 80;
    return 0;
}

bool Url::isScheme(std::string_view scheme) const
{
    return equalsIgnoringCase(m_scheme, scheme);
}

std::string Url::requestTarget() const
{
    std::string target = m_path.empty() ? "/" : m_path;
    if (m_hasQuery)
        target += "?" + m_query;
    return target;
}

} // namespace net
