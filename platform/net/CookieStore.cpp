/*
 * Holds the process's cookies as a vector of entries under one mutex, each entry stamped with an
 * insertion counter. Replies feed cookies in through setFromReply and setFromRequestReply, which
 * parse with Cookie::parse and merge through setLocked; requests read them out through cookiesFor
 * and headerFor. Any change that touches a persistent cookie rewrites the whole storage file as a
 * JSON array through saveLocked, and setStorageFile reads that array back. Methods ending in
 * Locked expect the caller to hold m_mutex already.
 */
#include "platform/net/CookieStore.h"

#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"

#include <algorithm>

namespace net {

namespace {

// A jar of a few thousand cookies of a few hundred bytes each: far more than the app's servers
// set. A larger file is no cookie file, and is not read.
constexpr std::uint64_t storageFileLimit = 4 * 1024 * 1024;

// Cookie path "/a" matches "/a" and "/a/b" but not "/ab"; cookie path "/a/" matches "/a/b". The
// index is in range, because a request path that starts with a different cookie path is longer
// than it.
bool pathMatches(std::string_view requestPath, std::string_view cookiePath)
{
    if (requestPath == cookiePath)
        return true;
    if (!requestPath.starts_with(cookiePath))
        return false;
    return cookiePath.ends_with('/') || requestPath[cookiePath.size()] == '/';
}

// Session cookies never expire here; a cookie whose expiry equals now already counts as expired.
bool expired(Cookie const& cookie, double now)
{
    return cookie.expires && *cookie.expires <= now;
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

base::Value toValue(Cookie const& cookie)
{
    base::Dictionary entry {
        { "name", cookie.name },
        { "value", cookie.value },
        { "domain", cookie.domain },
        { "path", cookie.path },
        { "hostOnly", cookie.hostOnly },
        { "secure", cookie.secure },
        { "httpOnly", cookie.httpOnly },
        { "expires", cookie.expires.value_or(0) },
        { "created", cookie.created },
    };
    return entry;
}

std::optional<Cookie> fromValue(base::Value const& value)
{
    // Entries without a text name or a numeric expiry are skipped.
    if (!value.isDictionary() || !value["name"].isText() || !value["expires"].isNumber())
        return std::nullopt;
    Cookie cookie;
    cookie.name = value["name"].text();
    cookie.value = value["value"].toText();
    cookie.domain = value["domain"].toText();
    cookie.path = value["path"].toText();
    cookie.hostOnly = value["hostOnly"].toBool();
    cookie.secure = value["secure"].toBool();
    cookie.httpOnly = value["httpOnly"].toBool();
    // Every loaded cookie gets an expiry and so is persistent.
    cookie.expires = value["expires"].toDouble();
    cookie.created = value["created"].toDouble();
    // An entry that reads back with an empty name, domain or path is dropped.
    if (cookie.name.empty() || cookie.domain.empty() || cookie.path.empty())
        return std::nullopt;
    return cookie;
}

} // namespace

CookieStore& CookieStore::shared()
{
    // A function-local static, built on first use; C++ makes that construction thread-safe.
    static CookieStore store;
    return store;
}

void CookieStore::setStorageFile(std::filesystem::path path)
{
    std::lock_guard lock(m_mutex);
    m_storageFile = std::move(path);
    auto bytes = base::FileManager::readKeptFile(m_storageFile.string(), storageFileLimit);
    // When nothing comes back, the jar keeps what it holds, but later saves still go to the new
    // path.
    if (!bytes)
        return;
    auto stored = base::parseJson(*bytes);
    if (!stored || !stored->isArray()) {
        base::FileManager::setAside(m_storageFile.string(), "holds no cookies");
        return;
    }
    double now = base::Clock::nowSeconds();
    // The changed flag is ignored: loading never rewrites the file it came from.
    bool changed = false;
    for (auto const& value : stored->array()) {
        auto cookie = fromValue(value);
        // Loaded cookies merge with any already in memory by name, domain and path.
        if (cookie && !expired(*cookie, now))
            setLocked(std::move(*cookie), now, changed);
    }
}

std::vector<Cookie> CookieStore::cookiesFor(Url const& url) const
{
    std::lock_guard lock(m_mutex);
    auto host = lowered(url.host());
    // An empty URL path is matched as "/".
    std::string path = url.path().empty() ? "/" : url.path();
    bool secure = url.isScheme("https");
    double now = base::Clock::nowSeconds();
    std::vector<Entry const*> matches;
    for (auto const& entry : m_entries) {
        auto const& cookie = entry.cookie;
        // Expired cookies stay in the jar but are not sent; Secure ones go only over https.
        if (expired(cookie, now) || (cookie.secure && !secure))
            continue;
        bool domainOk = cookie.hostOnly ? host == cookie.domain : cookieDomainMatches(host, cookie.domain);
        if (domainOk && pathMatches(path, cookie.path))
            matches.push_back(&entry);
    }
    // Sorts longer paths first, then earlier creation time, then insertion order. A "/a/b" cookie
    // precedes a "/" cookie, and of two "/" cookies created at 100 and 200, the one from 100 comes
    // first.
    std::stable_sort(matches.begin(), matches.end(), [](Entry const* a, Entry const* b) {
        if (a->cookie.path.size() != b->cookie.path.size())
            return a->cookie.path.size() > b->cookie.path.size();
        if (a->cookie.created != b->cookie.created)
            return a->cookie.created < b->cookie.created;
        return a->order < b->order;
    });
    std::vector<Cookie> result;
    for (auto const* entry : matches)
        result.push_back(entry->cookie);
    return result;
}

// Joins names and values as they are, with no quoting or escaping.
std::string CookieStore::headerFor(std::vector<Cookie> const& cookies)
{
    std::string header;
    for (auto const& cookie : cookies) {
        if (!header.empty())
            header += "; ";
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

// All Set-Cookie headers (name matched in any case) are parsed against one timestamp. Cookies that
// arrive already expired only delete their match and are not returned. The file is saved once at
// the end if any persistent cookie changed.
std::vector<Cookie> CookieStore::setFromReplyLocked(Url const& url, Headers const& headers)
{
    double now = base::Clock::nowSeconds();
    bool persistentChanged = false;
    std::vector<Cookie> stored;
    for (auto const& [name, value] : headers) {
        if (!equalsIgnoringCase(name, "Set-Cookie"))
            continue;
        auto cookie = Cookie::parse(value, url, now);
        if (!cookie)
            continue;
        if (!expired(*cookie, now))
            stored.push_back(*cookie);
        setLocked(std::move(*cookie), now, persistentChanged);
    }
    if (persistentChanged)
        saveLocked();
    return stored;
}

std::vector<Cookie> CookieStore::setFromReply(Url const& url, Headers const& headers)
{
    std::lock_guard lock(m_mutex);
    return setFromReplyLocked(url, headers);
}

std::vector<Cookie> CookieStore::setFromRequestReply(Url const& url, Headers const& headers)
{
    std::lock_guard lock(m_mutex);
    auto stored = setFromReplyLocked(url, headers);
    // The same cookie set twice is listed twice; the second deletion then finds nothing.
    m_fromRequestReplies.insert(m_fromRequestReplies.end(), stored.begin(), stored.end());
    return stored;
}

void CookieStore::deleteRequestReplyCookies()
{
    std::vector<Cookie> cookies;
    {
        std::lock_guard lock(m_mutex);
        // The list is swapped out under the lock and the cookies deleted afterwards. deleteCookie
        // locks the non-recursive mutex itself, so holding it here would deadlock.
        cookies.swap(m_fromRequestReplies);
    }
    for (auto const& cookie : cookies)
        deleteCookie(cookie);
}

void CookieStore::setLocked(Cookie cookie, double now, bool& persistentChanged)
{
    auto existing = std::find_if(m_entries.begin(), m_entries.end(), [&](Entry const& entry) { return entry.cookie.sameIdentity(cookie); });
    if (existing != m_entries.end()) {
        // Removing or replacing a persistent cookie changes the file, whatever the new cookie is.
        persistentChanged = persistentChanged || !existing->cookie.isSession();
        if (expired(cookie, now)) {
            m_entries.erase(existing);
            return;
        }
        // A replaced cookie keeps its place among cookies of the same path.
        cookie.created = existing->cookie.created;
        persistentChanged = persistentChanged || !cookie.isSession();
        existing->cookie = std::move(cookie);
        return;
    }
    if (expired(cookie, now))
        return;
    persistentChanged = persistentChanged || !cookie.isSession();
    // The counter is incremented before use, so the first entry gets 1.
    m_entries.push_back({ std::move(cookie), ++m_order });
}

void CookieStore::set(Cookie cookie)
{
    std::lock_guard lock(m_mutex);
    // Normalises as Cookie::parse does: lower-case domain without a leading dot, "/" for an empty
    // path, and now for a zero creation time.
    auto domain = lowered(cookie.domain);
    cookie.domain = domain.starts_with('.') ? domain.substr(1) : domain;
    if (cookie.path.empty())
        cookie.path.push_back('/');
    double now = base::Clock::nowSeconds();
    if (cookie.created == 0)
        cookie.created = now;
    bool persistentChanged = false;
    setLocked(std::move(cookie), now, persistentChanged);
    if (persistentChanged)
        saveLocked();
}

void CookieStore::deleteCookie(Cookie const& cookie)
{
    std::lock_guard lock(m_mutex);
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](Entry const& entry) { return entry.cookie.sameIdentity(cookie); });
    if (found == m_entries.end())
        return;
    bool persistent = !found->cookie.isSession();
    m_entries.erase(found);
    if (persistent)
        saveLocked();
}

void CookieStore::deleteCookies(Url const& url, std::optional<std::string> const& name)
{
    // Each matching cookie is deleted under its own lock, and each persistent one saves the file
    // separately.
    for (auto const& cookie : cookiesFor(url)) {
        if (!name || cookie.name == *name)
            deleteCookie(cookie);
    }
}

std::vector<Cookie> CookieStore::cookies() const
{
    std::lock_guard lock(m_mutex);
    double now = base::Clock::nowSeconds();
    std::vector<Cookie> result;
    for (auto const& entry : m_entries) {
        if (!expired(entry.cookie, now))
            result.push_back(entry.cookie);
    }
    return result;
}

void CookieStore::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_fromRequestReplies.clear();
    // With a storage file set, this writes an empty array to it.
    saveLocked();
}

void CookieStore::resetForTesting()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_fromRequestReplies.clear();
    // The storage file is forgotten without saving, so later changes stay in memory only.
    m_storageFile.clear();
    m_order = 0;
}

void CookieStore::saveLocked() const
{
    // Without a storage file, nothing is written.
    if (m_storageFile.empty())
        return;
    double now = base::Clock::nowSeconds();
    base::Array list;
    for (auto const& entry : m_entries) {
        // Only persistent, unexpired cookies are written, so session cookies never reach disk.
        if (!entry.cookie.isSession() && !expired(entry.cookie, now))
            list.push_back(toValue(entry.cookie));
    }
    auto text = base::writeJson(base::Value(std::move(list)));
    if (!text)
        return;
    base::FileManager::createDirectory(m_storageFile.parent_path().string());
    // Written atomically so a reader never sees a half-written file; the directory is created
    // first in case it doesn't exist.
    base::FileManager::writeAtomically(m_storageFile.string(), *text, base::FileProtection::UserData);
}

} // namespace net
