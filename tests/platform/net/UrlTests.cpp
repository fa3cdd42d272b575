/*
 * Table-driven checks of Url::parse. They cover which texts it accepts, how it splits them into
 * scheme, host, port, path, query and fragment without percent-decoding, and which texts it
 * rejects. Scheme helpers and building a file URL from a local path are checked too.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

namespace {

// One accepted text and the parts it must yield; an empty string stands for an absent part.
struct Parts {
    char const* text;
    char const* scheme;
    char const* host;
    int port; // -1: none
    char const* path;
    char const* query;
    char const* fragment;
};

TEST(Url, SplitsTextIntoPartsWithoutDecoding)
{
    // Rows show that user info is left out of the host, brackets stay on an IPv6 host, scheme case
    // is kept, and a bare '?' gives an empty query. With no "//" the host is empty and the rest is
    // path.
    Parts const cases[] = {
        { "http://a.example.com/api/v3?x=1&y=%E4%B8%AD#top", "http", "a.example.com", -1, "/api/v3", "x=1&y=%E4%B8%AD", "top" },
        { "https://127.0.0.1:8443", "https", "127.0.0.1", 8443, "", "", "" },
        { "HTTP://Host/a%2Fb?", "HTTP", "Host", -1, "/a%2Fb", "", "" },
        { "https://user@[::1]:80/p", "https", "[::1]", 80, "/p", "", "" },
        { "weixin://app/wx123/pay/?a=b", "weixin", "app", -1, "/wx123/pay/", "a=b", "" },
        { "mailto:someone@example.com", "mailto", "", -1, "someone@example.com", "", "" },
        { "relative/path?q", "", "", -1, "relative/path", "q", "" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = net::Url::parse(c.text);
        ASSERT_TRUE(url);
        // The text comes back exactly as given, so parsing never normalizes it.
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port().value_or(-1), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
}

TEST(Url, RejectsTextThatMakesNoUrl)
{
    // Rejected: empty text; raw spaces, tabs or bytes outside ASCII; short or non-hex escapes;
    // characters such as '<', '{' or '[' outside a host; a second '#'; a port with letters or
    // above 65535; an unclosed IPv6 bracket.
    char const* const cases[] = {
        "",
        "http://a.com/a b",
        "http://a.com/\xE4\xB8\xAD",
        "http://a.com/\t",
        "http://a.com/%4",
        "http://a.com/%zz",
        "http://a.com/x%",
        "http://a.com/<script>",
        "http://a.com/{x}",
        "http://a.com/a#b#c",
        "http://a.com:80x/",
        "http://a.com:99999/",
        "http://[::1/",
        "http://a.com/[x]",
    };
    for (auto text : cases)
        EXPECT_FALSE(net::Url::parse(text)) << text;
}

TEST(Url, SchemeComparisonIgnoresCaseAndPortsDefaultByScheme)
{
    // With no port given, an https scheme in any case yields 443. The request target is the path
    // plus "?query", with "/" standing in for an empty path.
    auto url = net::Url::parse("HTTPS://a.com/x");
    EXPECT_TRUE(url->isScheme("https"));
    EXPECT_TRUE(url->isHttp());
    EXPECT_EQ(url->effectivePort(), 443);
    EXPECT_EQ(url->requestTarget(), "/x");
    EXPECT_EQ(net::Url::parse("http://a.com")->requestTarget(), "/");
    EXPECT_EQ(net::Url::parse("http://a.com?q=1")->requestTarget(), "/?q=1");
}

TEST(Url, FileUrlEscapesThePath)
{
    // The space becomes %20 and each byte outside ASCII becomes a %XX escape; path() keeps the
    // escapes.
    auto url = net::Url::fileUrl("/tmp/my file/\xE4\xB8\xAD.html");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->isFileUrl());
    EXPECT_EQ(url->absoluteString(), "file:///tmp/my%20file/%E4%B8%AD.html");
    EXPECT_EQ(url->path(), "/tmp/my%20file/%E4%B8%AD.html");
}

} // namespace
