/*
 * Tests DownloadCache through FormRequest, with the fake transport and a clock the test advances.
 * Each test starts GET requests for one URL, giving a cache policy, a storage kind and a freshness
 * time. It answers them through the fake transport and runs the main loop to deliver. What is
 * covered: freshness, revalidation with ETag and Last-Modified, falling back to a stored copy on
 * failure, which copies survive a restart, a cut-short body, and when the body is rewritten. The
 * disk side is often checked by pointing a second DownloadCache at the same folder.
 */
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

using net::CachePolicy;
using net::CacheStorage;
using net::DownloadCache;
using net::FakeTransport;
using net::FormRequest;

constexpr char kConfigUrl[] = "http://api.example.com/api/checkconfig/v3?imgModel=webp";

class DownloadCacheTest : public testing_support::MirelleTest {
protected:
    // The shared cache. SetUp points it at a folder in this test's temporary root.
    std::shared_ptr<DownloadCache> cache = DownloadCache::shared();

    void SetUp() override
    {
        MirelleTest::SetUp();
        cache->setStoragePath(tempRoot() / "Library" / "Caches" / "DownloadCache");
    }

    // Starts at once. The caller answers through transport(), unless a fresh copy serves the
    // request without it.
    std::shared_ptr<FormRequest> get(CachePolicy policy, double seconds, CacheStorage storage = CacheStorage::Permanent)
    {
        auto request = FormRequest::create(net::Url::parse(kConfigUrl));
        request->setMethod("GET");
        request->setDownloadCache(cache);
        request->setCachePolicy(policy);
        request->setSecondsToCache(seconds);
        request->setCacheStorage(storage);
        request->startAsynchronous();
        return request;
    }

    // Runs the main loop until idle, delivering what the fake transport posted.
    void runLoop() { base::RunLoop::main().runUntilIdle(); }
};

TEST_F(DownloadCacheTest, FreshCopyIsUsedWithoutAskingThenRevalidatedWhenStale)
{
    auto first = get(CachePolicy::UseStoredWhileFresh, 60);
    // The policy is handed down to the transport request as well.
    EXPECT_EQ(*transport().last().request.cachePolicy, CachePolicy::UseStoredWhileFresh);
    transport().respond(200, "v1", { { "ETag", "\"1\"" }, { "Last-Modified", "Wed, 09 Jun 2021 10:18:14 GMT" } });
    runLoop();
    EXPECT_FALSE(first->didUseCachedResponse());

    // 59 of the 60 seconds: still fresh, so no second request reaches the transport.
    clock().advance(59);
    auto fresh = get(CachePolicy::UseStoredWhileFresh, 60);
    runLoop();
    EXPECT_EQ(transport().requests().size(), 1u);
    EXPECT_TRUE(fresh->didUseCachedResponse());
    EXPECT_EQ(fresh->statusCode(), 200);
    EXPECT_EQ(fresh->responseText(), "v1");

    // At 60 seconds the copy is stale, and the cache asks again with the stored validators.
    clock().advance(1);
    auto stale = get(CachePolicy::UseStoredWhileFresh, 60);
    ASSERT_EQ(transport().requests().size(), 2u);
    EXPECT_EQ(*transport().last().header("If-None-Match"), "\"1\"");
    EXPECT_EQ(*transport().last().header("If-Modified-Since"), "Wed, 09 Jun 2021 10:18:14 GMT");
    // A 304 is delivered as the stored 200 with its body.
    transport().respond(304);
    runLoop();
    EXPECT_TRUE(stale->didUseCachedResponse());
    EXPECT_EQ(stale->statusCode(), 200);
    EXPECT_EQ(stale->responseText(), "v1");

    // The 304 made the copy fresh again.
    get(CachePolicy::UseStoredWhileFresh, 60);
    runLoop();
    EXPECT_EQ(transport().requests().size(), 2u);
}

TEST_F(DownloadCacheTest, AskingPolicyAlwaysAsksAndFallsBackOnFailure)
{
    get(CachePolicy::AskServerFallBackToStored, 3600);
    transport().respond(200, "tags");
    runLoop();

    auto asked = get(CachePolicy::AskServerFallBackToStored, 3600);
    // This policy asks the server even while the copy is within its hour.
    EXPECT_EQ(transport().requests().size(), 2u);
    transport().respond(200, "tags v2");
    runLoop();
    EXPECT_EQ(asked->responseText(), "tags v2");

    auto offline = get(CachePolicy::AskServerFallBackToStored, 3600);
    // A failed connection falls back to the stored copy and reports no error.
    transport().fail(FakeTransport::Failure::NoConnection);
    runLoop();
    EXPECT_FALSE(offline->error());
    EXPECT_TRUE(offline->didUseCachedResponse());
    EXPECT_EQ(offline->responseText(), "tags v2");

    // Without a stored copy the failure stands; error replies are never stored.
    cache->removeStored(*net::Url::parse(kConfigUrl));
    auto failed = get(CachePolicy::AskServerFallBackToStored, 3600);
    transport().respond(500, "oops");
    runLoop();
    EXPECT_EQ(failed->statusCode(), 500);
    // The 500 left nothing stored.
    EXPECT_FALSE(cache->storedData(*net::Url::parse(kConfigUrl)));
}

TEST_F(DownloadCacheTest, PermanentCopiesOutliveTheProcessOthersDoNot)
{
    get(CachePolicy::UseStoredWhileFresh, 86400, CacheStorage::Permanent);
    transport().respond(200, "grade");
    // No policy, storage or seconds are set here. The reply's max-age is what gets it cached.
    auto other = FormRequest::create(net::Url::parse("http://api.example.com/session"));
    other->setMethod("GET");
    other->setDownloadCache(cache);
    other->startAsynchronous();
    transport().respond(200, "session", { { "Cache-Control", "max-age=30" } });
    runLoop();
    EXPECT_EQ(*cache->storedData(*net::Url::parse("http://api.example.com/session")), base::Data({ 's', 'e', 's', 's', 'i', 'o', 'n' }));

    // A new DownloadCache on the same folder stands for the next process. Only the Permanent copy
    // is found there, and it is still fresh.
    DownloadCache restarted;
    restarted.setStoragePath(tempRoot() / "Library" / "Caches" / "DownloadCache");
    auto entry = restarted.stored(kConfigUrl);
    ASSERT_TRUE(entry);
    EXPECT_EQ(std::string(entry->body.begin(), entry->body.end()), "grade");
    EXPECT_TRUE(restarted.isFresh(*entry));
    EXPECT_FALSE(restarted.stored("http://api.example.com/session"));

    // Removing through one instance deletes from disk, so a further instance finds nothing.
    restarted.removeStored(kConfigUrl);
    DownloadCache again;
    again.setStoragePath(tempRoot() / "Library" / "Caches" / "DownloadCache");
    EXPECT_FALSE(again.stored(kConfigUrl));
}

// Copies are not flushed to disk, so a crash can leave a body cut short: such a copy is no
// copy. A description written before descriptions recorded the body's length still reads.
TEST_F(DownloadCacheTest, ABodyCutShortIsNoCopy)
{
    get(CachePolicy::UseStoredWhileFresh, 86400);
    transport().respond(200, "grade");
    runLoop();
    auto folder = tempRoot() / "Library" / "Caches" / "DownloadCache";
    std::filesystem::path body, meta;
    // The folder holds one copy: a .body file plus its description, and any other file is taken
    // for the description.
    for (auto const& file : std::filesystem::directory_iterator(folder))
        (file.path().extension() == ".body" ? body : meta) = file.path();
    ASSERT_FALSE(body.empty());
    ASSERT_FALSE(meta.empty());
    auto restartedHas = [&] {
        DownloadCache restarted;
        restarted.setStoragePath(folder);
        return restarted.stored(kConfigUrl).has_value();
    };
    EXPECT_TRUE(restartedHas());

    // Three of the five bytes, as a crash could leave them.
    ASSERT_TRUE(base::FileManager::writeAtomically(body.string(), std::string_view("gra")));
    EXPECT_FALSE(restartedHas());

    auto description = base::parseJson(*base::FileManager::readData(meta.string()));
    ASSERT_TRUE(description);
    auto older = description->dictionary();
    // Without bodyLength the description reads as one written before lengths were recorded. The
    // short body is then no longer detected.
    ASSERT_TRUE(older.remove("bodyLength"));
    ASSERT_TRUE(base::FileManager::writeAtomically(meta.string(), *base::writeJson(base::Value(older))));
    EXPECT_TRUE(restartedHas());
}

TEST_F(DownloadCacheTest, OnlyGetRepliesAreStored)
{
    // A field is set and no method is, so this goes out as a POST.
    auto post = FormRequest::create(net::Url::parse(kConfigUrl));
    post->setDownloadCache(cache);
    post->setField("a", "1");
    post->startAsynchronous();
    transport().respond(200, "posted");
    runLoop();
    // A POST reply isn't stored, even for a URL that a GET would cache.
    EXPECT_FALSE(cache->storedData(*net::Url::parse(kConfigUrl)));
}

} // namespace

TEST_F(DownloadCacheTest, AStoredBodyIsRewrittenOnlyWhenItChanges)
{
    auto folder = tempRoot() / "Library" / "Caches" / "DownloadCache";
    // Written files are renamed into place, so a rewritten body is a new inode.
    auto bodyInode = [&]() -> ino_t {
        for (auto const& file : std::filesystem::directory_iterator(folder)) {
            struct stat info { };
            // The first .body file's inode, or 0 when there is none.
            if (file.path().extension() == ".body" && ::stat(file.path().c_str(), &info) == 0)
                return info.st_ino;
        }
        return 0;
    };
    struct Case {
        char const* body;
        double seconds;
        bool rewritten;
    };
    // The same body kept for longer leaves the body file in place, while a changed body replaces
    // it.
    Case const cases[] = {
        { "grade", 60, true },
        { "grade", 120, false },
        { "grade 2", 120, true },
    };
    ino_t last = 0;
    for (auto const& c : cases) {
        get(CachePolicy::AskServerFallBackToStored, c.seconds);
        transport().respond(200, c.body);
        runLoop();
        auto inode = bodyInode();
        // A changed inode means the body was rewritten.
        EXPECT_EQ(inode != last, c.rewritten) << c.body << " for " << c.seconds << " s";
        last = inode;

        DownloadCache restarted;
        restarted.setStoragePath(folder);
        auto entry = restarted.stored(kConfigUrl);
        ASSERT_TRUE(entry) << c.body;
        EXPECT_EQ(std::string(entry->body.begin(), entry->body.end()), c.body);
        // Expiry minus store time matches the seconds given, even when the body stayed: 120 for
        // the second case.
        EXPECT_NEAR(entry->expires - entry->storedAt, c.seconds, 0.001) << "the description is always new";
    }
}
