/*
 * Tests how CookieStore accepts or ignores Set-Cookie values, which stored cookies a request URL
 * gets and in what order, expiry on the test clock, and deletion. It also tests persistence to a
 * JSON file with mode 0600. The fixture's reply feeds Set-Cookie values as if they came from a
 * URL, and headerFor builds the Cookie header that cookiesFor yields for a URL. Persistence tests
 * build separate stores on one storage file to act as successive starts. Further tests check that
 * anything else found at that path is set aside, and that sandbox storage keeps cookies and cached
 * replies together.
 */
#include "platform/base/Clock.h"
#include "platform/base/Sandbox.h"
#include "platform/net/CookieStore.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/SandboxStorage.h"
#include "platform/net/Url.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/StoreOccupants.h"
#include "tests/support/TestFixture.h"

#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

using net::CookieStore;

std::shared_ptr<net::Url> url(char const* text)
{
    return net::Url::parse(text);
}

class CookieStoreTest : public testing_support::MirelleTest {
protected:
    CookieStore& store = CookieStore::shared();

    // Each value becomes its own Set-Cookie header.
    void reply(char const* from, std::initializer_list<char const*> setCookies)
    {
        net::Headers headers;
        for (auto value : setCookies)
            headers.emplace_back("Set-Cookie", value);
        store.setFromReply(*url(from), headers);
    }

    std::string headerFor(char const* to) { return CookieStore::headerFor(store.cookiesFor(*url(to))); }
};

TEST_F(CookieStoreTest, MatchesByHostDomainPathAndScheme)
{
    // host=1 is host-only, with the default path /deals, the directory of /deals/list. dom=2
    // covers shop.example.com and its subdomains.
    reply("http://www.shop.example.com/deals/list", {
                                                        "host=1",
                                                        "dom=2; Domain=.shop.example.com; Path=/",
                                                        "deep=3; Path=/deals/today",
                                                        "safe=4; Secure; Path=/",
                                                    });
    // The Secure cookie sent over http is ignored (see the next test), so safe=4 is stored only
    // from this https reply.
    reply("https://www.shop.example.com/", { "safe=4; Secure; Path=/" });
    struct Case {
        char const* url;
        char const* header;
    };
    Case const cases[] = {
        // host-only cookies stay on their host; the default path is the reply's directory
        { "http://www.shop.example.com/deals/x", "host=1; dom=2" },
        { "http://www.shop.example.com/dealsx", "dom=2" },
        { "http://m.shop.example.com/deals/x", "dom=2" },
        { "http://shop.example.com/", "dom=2" },
        { "http://example.com/", "" },
        { "http://evilshop.example.com/", "" },
        // longer paths first; a path matches at a "/" boundary only
        { "http://www.shop.example.com/deals/today/1", "deep=3; host=1; dom=2" },
        { "http://www.shop.example.com/deals/todayx", "host=1; dom=2" },
        // secure cookies go over https only
        { "https://www.shop.example.com/deals/a", "host=1; dom=2; safe=4" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(headerFor(c.url), c.header) << c.url;
}

TEST_F(CookieStoreTest, IgnoresCookiesItMustNotTake)
{
    // Each of these is refused: no "=", an empty name, a Domain the host is not within, a bare
    // top-level domain, a Domain deeper than the host, Secure over http, and names or values with
    // control characters.
    reply("http://a.example.com/", {
                                       "novalue",
                                       "=nameless",
                                       "other=1; Domain=other.com",
                                       "tld=1; Domain=com",
                                       "sub=1; Domain=b.a.example.com",
                                       "plain=1; Secure",
                                       // an empty Domain after an invalid one leaves it invalid
                                       "late=1; Domain=other.com; Domain=",
                                       "dot=1; Domain=other.com; Domain=.",
                                       // control characters would reach the Cookie header
                                       "bad\x01name=1",
                                       "crlf=a\r\nX-Injected: 1",
                                       "lf=a\nb",
                                       "esc=\x1b[0m",
                                   });
    // The explicit length 7 is what lets the NUL inside the value reach the header.
    net::Headers headers { { "Set-Cookie", std::string("nul=a\0b", 7) } };
    store.setFromReply(*url("http://a.example.com/"), headers);
    EXPECT_TRUE(store.cookies().empty());
}

TEST_F(CookieStoreTest, TheLastPathCountsAndAnEmptyDomainIsIgnored)
{
    // An empty or non-slash Path falls back to the default /deals, while an empty Domain is
    // skipped. So wide keeps its earlier example.com, and host stays host-only.
    reply("http://www.example.com/deals/list", {
                                                   "emptied=1; Path=/other; Path=",
                                                   "relative=2; Path=/other; Path=deals",
                                                   "last=3; Path=/; Path=/deals/today",
                                                   "wide=4; Domain=example.com; Domain=",
                                                   "host=5; Domain=",
                                                   "tab=a\tb",
                                               });
    // Holds a leading dot in the domain for cookies that are not host-only, so that domain-wide
    // and host-only cookies can be told apart.
    std::map<std::string, std::pair<std::string, std::string>> got; // name -> domain, path
    for (auto const& cookie : store.cookies())
        got[cookie.name] = { (cookie.hostOnly ? "" : ".") + cookie.domain, cookie.path };
    using Place = std::pair<std::string, std::string>;
    EXPECT_EQ(got["emptied"], Place("www.example.com", "/deals"));
    EXPECT_EQ(got["relative"], Place("www.example.com", "/deals"));
    EXPECT_EQ(got["last"], Place("www.example.com", "/deals/today"));
    EXPECT_EQ(got["wide"], Place(".example.com", "/deals"));
    EXPECT_EQ(got["host"], Place("www.example.com", "/deals"));
    EXPECT_EQ(got.count("tab"), 1u) << "a tab is allowed";
    EXPECT_EQ(got.size(), 6u);
}

TEST_F(CookieStoreTest, ExpiresOnTheClockAndByLaterReplies)
{
    // gone's expiry is already past, so it is never sent; short lives ten seconds on the test
    // clock.
    reply("http://a.com/", { "short=1; Max-Age=10", "dated=2; Expires=Wed, 01 Jan 2200 00:00:00 GMT", "gone=3; Expires=Thu, 01 Jan 1970 00:00:01 GMT" });
    EXPECT_EQ(headerFor("http://a.com/"), "short=1; dated=2");
    // After exactly Max-Age seconds, the cookie counts as expired.
    clock().advance(10);
    EXPECT_EQ(headerFor("http://a.com/"), "dated=2");
    // Max-Age=0 removes dated, whatever the new value.
    reply("http://a.com/", { "dated=x; Max-Age=0" });
    EXPECT_EQ(headerFor("http://a.com/"), "");
}

TEST_F(CookieStoreTest, ReplacingACookieKeepsItsPlace)
{
    reply("http://a.com/", { "a=1", "b=2" });
    // The clock moves so that the replacement is created later, yet a=3 is still sent before b.
    clock().advance(1);
    reply("http://a.com/", { "a=3" });
    EXPECT_EQ(headerFor("http://a.com/"), "a=3; b=2");
    EXPECT_EQ(store.cookies().size(), 2u);
}

TEST_F(CookieStoreTest, DeletesOneCookieOrThoseOfADomain)
{
    reply("http://a.com/", { "a=1", "b=2", "c=3" });
    reply("http://b.com/", { "a=9" });
    // For a.com, front() is a=1, which has the same path as the others and was set first.
    store.deleteCookie(store.cookiesFor(*url("http://a.com/")).front());
    EXPECT_EQ(headerFor("http://a.com/"), "b=2; c=3");
    // Only c on a.com goes; neither call touches b.com's a=9.
    store.deleteCookies(*url("http://a.com/"), "c");
    EXPECT_EQ(headerFor("http://a.com/"), "b=2");
    store.deleteCookies(*url("http://a.com/"));
    EXPECT_EQ(headerFor("http://a.com/"), "");
    EXPECT_EQ(headerFor("http://b.com/"), "a=9");
}

TEST_F(CookieStoreTest, PersistentCookiesSurviveARestartSessionOnesDoNot)
{
    auto file = tempRoot() / "Library" / "Cookies" / "cookies.json";
    {
        CookieStore first;
        first.setStorageFile(file);
        // first is destroyed at the end of the block, before the file is inspected.
        first.setFromReply(*url("http://a.com/"), { { "Set-Cookie", "keep=1; Max-Age=3600; Domain=a.com" }, { "Set-Cookie", "session=2" } });
    }
    struct stat info { };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    CookieStore second;
    second.setStorageFile(file);
    EXPECT_EQ(CookieStore::headerFor(second.cookiesFor(*url("http://www.a.com/"))), "keep=1");

    // 3600 seconds equals the Max-Age, so the cookie has expired by the time third loads the file.
    clock().advance(3600);
    CookieStore third;
    third.setStorageFile(file);
    EXPECT_TRUE(third.cookies().empty());
}

// Whatever holds the cookie file's path and is no cookie file (a folder, a named pipe, a link to
// /dev/zero, a 3 GB sparse file, damaged text) is set aside unread: the jar starts empty, and
// the next lasting cookie is kept in a file of its own that the next start reads.
TEST_F(CookieStoreTest, WhatIsNoCookieFileAtThePathIsSetAsideAndTheNextCookiesAreKept)
{
    struct Case {
        std::string name;
        std::function<void(std::filesystem::path const&)> place;
    };
    std::vector<Case> cases;
    for (auto occupant : testing_support::everyOccupant)
        cases.push_back({ testing_support::nameOf(occupant), [occupant](auto const& at) { place(occupant, at); } });
    cases.push_back({ "damaged text", [](auto const& at) { std::ofstream(at) << "[{\"name\": \"cut"; } });
    // Over all cases, peak memory must rise by less than 64 * 1024 KB (64 MB), so no occupant may
    // be read whole.
    testing_support::resetPeakMemory();
    auto const peakBefore = testing_support::peakMemoryKb();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = tempRoot() / "jar" / c.name;
        std::filesystem::create_directories(folder);
        auto file = folder / "Cookies.json";
        c.place(file);
        {
            CookieStore first;
            first.setStorageFile(file);
            EXPECT_TRUE(first.cookies().empty());
            first.setFromReply(*url("http://a.com/"), { { "Set-Cookie", "keep=1; Max-Age=3600" } });
        }
        // symlink_status does not follow a link, so a link left at the path would fail this check.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        CookieStore second;
        second.setStorageFile(file);
        EXPECT_EQ(CookieStore::headerFor(second.cookiesFor(*url("http://a.com/"))), "keep=1");
        // Exactly two entries: the new cookie file and the occupant moved aside.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "the file and what was set aside";
    }
    EXPECT_LT(testing_support::peakMemoryKb() - peakBefore, 64 * 1024);
}

TEST_F(CookieStoreTest, TheSandboxKeepsCookiesAndCachedRepliesAcrossARestart)
{
    auto cache = net::DownloadCache::shared();
    // Puts the cookie store and the download cache on sandbox storage, as the reload below does
    // again.
    net::useSandboxStorage();
    reply("http://a.com/", { "keep=1; Max-Age=3600" });
    net::DownloadCache::Entry entry;
    entry.body = { 'o', 'k' };
    entry.expires = base::Clock::nowSeconds() + 3600;
    entry.storage = net::CacheStorage::Permanent;
    cache->store("http://a.com/list", entry);

    // A restart: the process's memory is gone, the sandbox stays.
    store.resetForTesting();
    cache->resetForTesting();
    net::useSandboxStorage();
    EXPECT_EQ(headerFor("http://a.com/"), "keep=1");
    auto stored = cache->stored("http://a.com/list");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, entry.body);
    // The cookie file sits in the sandbox's Library/Cookies folder.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(base::Sandbox::library()) / "Cookies" / "Cookies.json"));
}

TEST(CookieDate, ReadsTheFormatsServersSend)
{
    struct Case {
        char const* text;
        double expected; // -1: unreadable
    };
    // The first three are the same moment in three date formats, so they share one expected value.
    // An unknown month, day 32 or a missing time give nothing.
    Case const cases[] = {
        { "Wed, 09 Jun 2021 10:18:14 GMT", 1623233894 },
        { "Wednesday, 09-Jun-21 10:18:14 GMT", 1623233894 },
        { "Wed Jun  9 10:18:14 2021", 1623233894 },
        { "09 Jun 1999 10:18:14", 928923494 },
        { "Wed, 09 Foo 2021 10:18:14 GMT", -1 },
        { "Wed, 32 Jun 2021 10:18:14 GMT", -1 },
        { "Wed, 09 Jun 2021", -1 },
    };
    for (auto const& c : cases)
        EXPECT_EQ(net::Cookie::parseDate(c.text).value_or(-1), c.expected) << c.text;
}

} // namespace
