#pragma once

#include "platform/net/Cookie.h"
#include "platform/net/Http.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace net {

class Url;

// The process's cookie jar, shared by requests, web views and app code. Session cookies live in
// memory; persistent ones are also saved to the storage file (mode 0600) on every change and
// read back by setStorageFile(). Expiry is judged on base::Clock. Thread-safe: the HTTP
// transport's thread reads and fills it too.
class CookieStore {
public:
    static CookieStore& shared();

    // Loads the persistent cookies kept in `path` (dropping expired ones) and saves there from
    // now on. Without a file nothing is saved. A file that holds no cookies (damaged, larger than
    // a cookie file can be, a folder, a pipe, a link) is set aside unread and the jar starts empty.
    void setStorageFile(std::filesystem::path path);

    // What a request to `url` sends: longer paths first, then older cookies first.
    std::vector<Cookie> cookiesFor(Url const& url) const;
    // "a=1; b=2".
    static std::string headerFor(std::vector<Cookie> const& cookies);

    // Takes the Set-Cookie headers of a reply from `url`; returns the cookies it stored.
    std::vector<Cookie> setFromReply(Url const& url, Headers const& headers);
    // The same for a reply to one of our requests; those cookies are also remembered for
    // deleteRequestReplyCookies().
    std::vector<Cookie> setFromRequestReply(Url const& url, Headers const& headers);
    // Deletes every cookie that a request reply set since start (or since the last call).
    void deleteRequestReplyCookies();

    // Adds or replaces (same name, domain and path) a cookie. An expired one deletes its match.
    void set(Cookie cookie);
    // Deletes the cookie with the same name, domain and path.
    void deleteCookie(Cookie const& cookie);
    // Deletes the cookies a request to `url` would send, or only those named `name`.
    void deleteCookies(Url const& url, std::optional<std::string> const& name = std::nullopt);

    std::vector<Cookie> cookies() const;
    void clear();
    void resetForTesting();

private:
    struct Entry {
        Cookie cookie;
        std::uint64_t order;
    };

    void setLocked(Cookie cookie, double now, bool& persistentChanged);
    void saveLocked() const;
    std::vector<Cookie> setFromReplyLocked(Url const& url, Headers const& headers);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::vector<Cookie> m_fromRequestReplies;
    std::uint64_t m_order = 0;
    std::filesystem::path m_storageFile;
};

} // namespace net
