#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// A parsed URL. Its text is kept exactly as given: nothing is decoded or re-encoded, so what
// goes on the wire is what the caller wrote. An Object, so page parameters and values can hold
// one. Immutable; safe to share between threads.
class Url final : public base::Object {
    BASE_CLASS(Url)
public:
    // Null for text that makes no URL: empty text, spaces, control characters, non-ASCII
    // characters, characters outside RFC 3986 ("<", "\"", "{", ...), a "%" not followed by two
    // hex digits, a second "#", a port that isn't a number.
    static std::shared_ptr<Url> parse(std::string_view text);
    // A file URL for an absolute path ("file:///a/b%20c"); characters outside RFC 3986 are escaped.
    static std::shared_ptr<Url> fileUrl(std::string_view path);

    std::string const& absoluteString() const { return m_text; }
    std::string const& scheme() const { return m_scheme; }
    std::string const& host() const { return m_host; }
    std::optional<int> port() const { return m_port; }
    // The given port, else 80 for http and 443 for https (0 for other schemes).
    int effectivePort() const;
    std::string const& path() const { return m_path; }
    // Without the "?"; empty both when there is none and when it is empty (see hasQuery()).
    std::string const& query() const { return m_query; }
    bool hasQuery() const { return m_hasQuery; }
    std::string const& fragment() const { return m_fragment; }
    bool hasFragment() const { return m_hasFragment; }

    bool isScheme(std::string_view scheme) const;
    bool isHttp() const { return isScheme("http") || isScheme("https"); }
    bool isFileUrl() const { return isScheme("file"); }
    // Path and query as sent in a request line ("/" when the path is empty).
    std::string requestTarget() const;

    friend bool operator==(Url const& a, Url const& b) { return a.m_text == b.m_text; }

private:
    std::string m_text;
    std::string m_scheme;
    std::string m_host;
    std::optional<int> m_port;
    std::string m_path;
    std::string m_query;
    std::string m_fragment;
    bool m_hasQuery = false;
    bool m_hasFragment = false;
};

} // namespace net
