/*
 * Checks the engine's static record store and its authorize addresses. Records are kept per
 * network type under keys in the standard user defaults file, and an earlier token file is folded
 * into it on first use. isLoggedIn and isAuthorizeExpired judge those records against the fixture
 * clock. Authorize and token endpoints are built per type, and some types get none.
 */
#include "framework/share/KDOAuth2Engine.h"
#include "platform/base/Clock.h"
#include "platform/base/Sandbox.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Url.h"
#include "tests/framework/share/ShareTest.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

using kd::KDOAuth2Engine;

class KDOAuth2EngineTest : public ShareTest { };

TEST_F(KDOAuth2EngineTest, RecordsAreKeptPerTypeInTheDefaults)
{
    KDOAuth2Engine::saveAuthorizeData(1, base::Dictionary { { "access_token", "sina-token" }, { "userId", "42" } });
    KDOAuth2Engine::saveAuthorizeData(3, base::Dictionary { { "userId", "7" } });
    // Type 9 is no network the engine knows: the save is dropped, so its read below is nil.
    KDOAuth2Engine::saveAuthorizeData(9, base::Dictionary { { "access_token", "lost" } });

    EXPECT_EQ(KDOAuth2Engine::readAuthorizeData(1)["access_token"].toText(), "sina-token");
    EXPECT_EQ(KDOAuth2Engine::readAuthorizeData(3)["userId"].toText(), "7");
    EXPECT_TRUE(KDOAuth2Engine::readAuthorizeData(9).isNil());
    // Type 2 was never saved.
    EXPECT_TRUE(KDOAuth2Engine::readAuthorizeData(2).isNil());
    // Kept across a restart, in the private settings file.
    base::UserDefaults::resetForTesting();
    EXPECT_EQ(base::UserDefaults::standard().object("token_sina")["userId"].toText(), "42");
    struct stat info { };
    ASSERT_EQ(::stat(base::UserDefaults::standard().filePath().c_str(), &info), 0);
    // Owner read and write only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(KDOAuth2Engine::deleteAuthorizeData(1));
    // Deleting a type with no record still reports true.
    EXPECT_TRUE(KDOAuth2Engine::deleteAuthorizeData(9));
    EXPECT_TRUE(KDOAuth2Engine::readAuthorizeData(1).isNil());
    EXPECT_EQ(KDOAuth2Engine::readAuthorizeData(3)["userId"].toText(), "7");
}

// An install that kept its tokens in a file of their own: the records move into the defaults
// on first use, a record the defaults already hold stays, and the file goes.
TEST_F(KDOAuth2EngineTest, TokensOfAnEarlierTokenFileMoveIntoTheDefaults)
{
    auto const earlierPath = base::Sandbox::library() + "/share-tokens.json";
    // Writes the earlier file directly, through a second UserDefaults opened on that path.
    base::UserDefaults earlier(earlierPath);
    earlier.set("token_sina", base::Dictionary { { "access_token", "old-sina" }, { "expireTime", 1800000000 } });
    earlier.set("token_qzone", base::Dictionary { { "access_token", "old-qzone" } });
    earlier.set("unrelated", "x");
    base::UserDefaults::standard().set("token_qzone", base::Dictionary { { "access_token", "new-qzone" } });
    ASSERT_TRUE(std::filesystem::exists(earlierPath));

    // The first engine call does the move, so the file is gone by the next line.
    EXPECT_TRUE(KDOAuth2Engine::isLoggedIn(1));
    EXPECT_FALSE(std::filesystem::exists(earlierPath));
    EXPECT_EQ(KDOAuth2Engine::readAuthorizeData(1)["access_token"].toText(), "old-sina");
    // token_qzone was already in the defaults, so that value wins over the file's.
    EXPECT_EQ(KDOAuth2Engine::readAuthorizeData(5)["access_token"].toText(), "new-qzone");
    // Only token records move; other keys in the earlier file are dropped with it.
    EXPECT_FALSE(base::UserDefaults::standard().contains("unrelated"));
    base::UserDefaults::resetForTesting();
    EXPECT_EQ(KDOAuth2Engine::readAuthorizeData(1)["access_token"].toText(), "old-sina");
}

TEST_F(KDOAuth2EngineTest, SignedInAndExpired)
{
    // A whole second, so the boundary cases below fall exactly on now.
    clock().setNow(1700000000.0);
    struct Case {
        char const* name;
        base::Value record;
        bool loggedIn;
        bool expired;
    };
    // A record counts as signed in only with a non-empty access_token. It is expired when there is
    // no record or no expireTime, or when expireTime is before now. An empty token with a future
    // expiry is neither.
    Case const cases[] {
        { "no record", {}, false, true },
        { "empty token", base::Dictionary { { "access_token", "" }, { "expireTime", 1800000000 } }, false, false },
        { "token, no expiry", base::Dictionary { { "access_token", "t" } }, true, true },
        { "expires this very second", base::Dictionary { { "access_token", "t" }, { "expireTime", 1700000000 } }, true, false },
        { "expired a second ago", base::Dictionary { { "access_token", "t" }, { "expireTime", 1699999999 } }, true, true },
        { "expiry as a fraction", base::Dictionary { { "access_token", "t" }, { "expireTime", 1700000000.75 } }, true, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        KDOAuth2Engine::deleteAuthorizeData(1);
        if (!c.record.isNil())
            KDOAuth2Engine::saveAuthorizeData(1, c.record);
        EXPECT_EQ(KDOAuth2Engine::isLoggedIn(1), c.loggedIn);
        EXPECT_EQ(KDOAuth2Engine::isAuthorizeExpired(1), c.expired);
    }
    KDOAuth2Engine::saveAuthorizeData(1, base::Dictionary { { "access_token", "t" }, { "expireTime", 1700000000 } });
    clock().advance(0.5);
    // Now 1700000000.5 is past an expiry of 1700000000, so the comparison keeps the clock's
    // fraction.
    EXPECT_TRUE(KDOAuth2Engine::isAuthorizeExpired(1));
    EXPECT_FALSE(KDOAuth2Engine::isLoggedIn(7));
    // An unknown type has no record, so it reads as signed out and expired.
    EXPECT_TRUE(KDOAuth2Engine::isAuthorizeExpired(7));
}

TEST_F(KDOAuth2EngineTest, AuthorizePageIsHttpsWithEncodedValuesAndARandomState)
{
    auto sina = KDOAuth2Engine::create(1, "4837016952", "secret", "http://www.mirelle.test/weibo/callback?a=1&b=2");
    ASSERT_TRUE(sina->authorizeURL());
    // A 32-character state, different for each engine as the next check shows.
    EXPECT_EQ(sina->state().size(), 32u);
    // The redirect's own ?, & and = are percent-encoded so the whole address stays one parameter.
    EXPECT_EQ(sina->authorizeURL()->absoluteString(),
        "https://weibo.test/oauth2/authorize?client_id=4837016952&response_type=code"
        "&redirect_uri=http%3A%2F%2Fwww.mirelle.test%2Fweibo%2Fcallback%3Fa%3D1%26b%3D2&display=mobile&state="
            + sina->state());
    EXPECT_NE(KDOAuth2Engine::create(1, "k", "s", "r")->state(), sina->state());

    auto qzone = KDOAuth2Engine::create(5, "1101234567", {}, "https://r.test/cb");
    ASSERT_TRUE(qzone->authorizeURL());
    // QZone asks for the token directly with response_type=token and the add_share scope, which is
    // why accessTokenUrlForType(5) has no endpoint.
    EXPECT_EQ(qzone->authorizeURL()->path(), "/oauth2.0/m_authorize");
    EXPECT_NE(qzone->authorizeURL()->query().find("response_type=token&redirect_uri=https%3A%2F%2Fr.test%2Fcb&display=mobile&scope=add_share&state="),
        std::string::npos);

    // Kaixin's host is configured over plain HTTP here: no page, no code exchange.
    EXPECT_FALSE(KDOAuth2Engine::create(2, "k", "s", "r")->authorizeURL());
    EXPECT_FALSE(KDOAuth2Engine::accessTokenUrlForType(2));
    // Type 6 gets no authorize page either.
    EXPECT_FALSE(KDOAuth2Engine::create(6, "k", "s", "r")->authorizeURL());
    EXPECT_FALSE(KDOAuth2Engine::accessTokenUrlForType(5));
    EXPECT_EQ(KDOAuth2Engine::accessTokenUrlForType(3)->absoluteString(), "https://renren.test/oauth/token");
}

} // namespace
