#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Dispatch.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Sandbox.h"
#include "platform/ui/Image.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using base::FileManager;
using kd::KDURLCache;

class KDURLCacheTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        KDURLCache::resetForTesting();
        // The app's resources: a picture, and one that ships only in its "@2x" form.
        m_bundle = tempRoot() / "resources";
        fs::create_directories(m_bundle / "pics");
        fs::copy_file(fixturePath("images/rgba.png"), m_bundle / "pics/red.png");
        fs::copy_file(fixturePath("images/palette.png"), m_bundle / "pics/only@2x.png");
        base::Bundle::setMainPath(m_bundle.string());
        fs::create_directories(documents() / "photos");
        fs::copy_file(fixturePath("images/halves.jpg"), documents() / "photos/doc.jpg");
    }

    void TearDown() override
    {
        KDURLCache::resetForTesting();
        MirelleTest::TearDown();
    }

    static fs::path documents() { return base::Sandbox::documents(); }
    // The folder the cache writes its data files into, as the pinned path in
    // DownloadRoundTripsThroughMemoryAndDisk shows.
    static fs::path cacheFolder() { return fs::path(base::Sandbox::caches()) / "kdCache"; }

    static base::Data fixture(std::string const& name)
    {
        return FileManager::readData(fixturePath(name).string()).value();
    }

    static std::shared_ptr<ui::Image> image(double width, double height, double scale = 1)
    {
        return ui::Image::withColor(ui::Color::redColor(), { width, height }, scale);
    }

    fs::path m_bundle;
};

TEST_F(KDURLCacheTest, PseudoUrlPicturesDecodeAndStayInMemory)
{
    struct Case {
        std::string url;
        int pixelWidth, pixelHeight;
        double scale;
    } const cases[] = {
        { "bundle://pics/red.png", 3, 2, 1 },
        { "documents://photos/doc.jpg", 16, 8, 1 },
        // Only "pics/only@2x.png" exists: found through its "@2x" form, at scale 2.
        { "bundle://pics/only.png", 2, 2, 2 },
    };
    auto cache = KDURLCache::sharedCache();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        // A pseudo-URL is not in memory until read, yet the disk check already finds the file.
        EXPECT_FALSE(cache->hasImageForURL(c.url, /*fromDisk=*/false));
        EXPECT_TRUE(cache->hasImageForURL(c.url, /*fromDisk=*/true));
        auto image = cache->imageForURL(c.url);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.pixelWidth);
        EXPECT_EQ(image->pixelHeight(), c.pixelHeight);
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_TRUE(cache->hasImageForURL(c.url, /*fromDisk=*/false));
        // A second read returns the same object rather than a fresh decode.
        EXPECT_EQ(cache->imageForURL(c.url, /*fromDisk=*/false), image);
        // The free helper must return that same object from the shared cache.
        EXPECT_EQ(kd::cachedImageForURL(c.url), image);
    }
    EXPECT_FALSE(cache->imageForURL("bundle://pics/missing.png"));
    EXPECT_FALSE(cache->hasImageForURL("bundle://pics/missing.png", /*fromDisk=*/true));
}

TEST_F(KDURLCacheTest, PseudoUrlsNeverLeaveTheirFolder)
{
    // Real pictures wait outside both folders, so only the path rule keeps them out.
    fs::copy_file(fixturePath("images/rgba.png"), tempRoot() / "home/x.png");
    fs::copy_file(fixturePath("images/rgba.png"), tempRoot() / "outside.png");
    // A symlink inside documents points out of it, and following it must be refused too.
    fs::create_symlink(tempRoot() / "outside.png", documents() / "link.png");
    auto absolute = (tempRoot() / "outside.png").string();

    auto cache = KDURLCache::sharedCache();
    // Covers a parent step, a step out after entering photos, an absolute path and the symlink,
    // for both schemes where they apply.
    std::vector<std::string> const urls { "documents://../x.png", "documents://photos/../../x.png", "documents://" + absolute,
        "documents://link.png", "bundle://../home/x.png", "bundle://" + absolute };
    for (auto const& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(cache->imageForURL(url));
        EXPECT_FALSE(cache->hasImageForURL(url, /*fromDisk=*/true));
        EXPECT_FALSE(cache->imageExistsFromDocuments(url));
        EXPECT_FALSE(cache->imageExistsFromBundle(url));
    }
}

TEST_F(KDURLCacheTest, DownloadRoundTripsThroughMemoryAndDisk)
{
    std::string const url = "http://img.example.com/a.png";
    auto bytes = fixture("images/rgba.png");

    // What the image views do with a download: decode it on the global queue, then keep the
    // picture and its PNG encoding.
    auto cache = KDURLCache::sharedCache();
    // The block captures cache, url and bytes by value because it runs on another thread.
    base::dispatchGlobal([cache, url, bytes] {
        auto picture = kd::imageFromData(bytes);
        cache->storeImage(picture, url);
        cache->storeDataForURL(picture->pngData(), url);
    });
    // Waits for the queued block so the checks below see its stores.
    base::drainGlobal();

    // The file name is the URL's key, pinned exactly, so a change to the key scheme breaks this
    // test.
    auto path = cacheFolder() / "fec616521b7e2da06f7ad46515908c47";
    EXPECT_EQ(cache->cachePathForURL(url), path.string());
    EXPECT_TRUE(fs::exists(path));
    auto stored = cache->imageForURL(url, /*fromDisk=*/false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(cache->imageForURL(url), stored) << "a memory hit is the stored picture";

    // A new instance has an empty memory level and reads the file on every call.
    auto fresh = KDURLCache::create();
    EXPECT_FALSE(fresh->hasImageForURL(url, /*fromDisk=*/true)) << "only pseudo-URLs look at the disk";
    auto decoded = fresh->imageForURL(url);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels(), stored->pixels());
    EXPECT_FALSE(fresh->hasImageForURL(url, /*fromDisk=*/false)) << "disk hits are not promoted";
    EXPECT_EQ(fresh->dataForURL(url), FileManager::readData(path.string()));

    // Removing from memory only leaves the file in place, while fromDisk=true deletes it.
    cache->removeURL(url, /*fromDisk=*/false);
    EXPECT_FALSE(cache->hasImageForURL(url, /*fromDisk=*/false));
    EXPECT_TRUE(cache->hasDataForURL(url));
    cache->removeURL(url, /*fromDisk=*/true);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(cache->imageForURL(url));
    EXPECT_FALSE(cache->dataForURL(url));
}

TEST_F(KDURLCacheTest, UrlsAreKeyedExactly)
{
    auto cache = KDURLCache::sharedCache();
    cache->storeDataForURL({ 'a' }, "http://h/Pic.png");
    cache->storeDataForURL({ 'b' }, "http://h/pic.png");
    // Keys are case-sensitive, so the two URLs get separate files.
    EXPECT_NE(cache->keyForURL("http://h/Pic.png"), cache->keyForURL("http://h/pic.png"));
    EXPECT_EQ(cache->dataForURL("http://h/Pic.png"), base::Data { 'a' });
    EXPECT_EQ(cache->dataForURL("http://h/pic.png"), base::Data { 'b' });
    EXPECT_EQ(FileManager::list(cacheFolder().string()).size(), 3u) << "two files and the lcache folder";

    // A miss on a URL holding "@2x" is asked once more with "@2X".
    auto upper = image(1, 1);
    cache->storeImage(upper, "http://h/icon@2X.png");
    EXPECT_EQ(cache->imageForURL("http://h/icon@2x.png"), upper);
    // The retry only swaps @2x for @2X, so a different extension still misses.
    EXPECT_FALSE(cache->imageForURL("http://h/icon@2x.jpg"));
    EXPECT_FALSE(cache->imageForURL("http://h/icon@2x.png", /*fromDisk=*/true)) << "only imageForURL(url) retries";
}

TEST_F(KDURLCacheTest, LargePicturesStayOutOfMemoryUnlessForced)
{
    struct Case {
        double width, height, scale;
        bool force;
        bool kept;
    } const cases[] = {
        { 800, 800, 1, false, false },
        { 800, 800, 1, true, true },
        { 799, 800, 1, false, true },
        { 800, 800, 2, false, false }, // 1600 x 1600 pixels: counted in points
        { 600, 600, 2, false, true },
    };
    auto cache = KDURLCache::sharedCache();
    int index = 0;
    for (auto const& c : cases) {
        auto url = "http://h/" + std::to_string(index++);
        cache->storeImage(image(c.width, c.height, c.scale), url, c.force);
        EXPECT_EQ(cache->hasImageForURL(url, /*fromDisk=*/false), c.kept) << url;
    }
}

TEST_F(KDURLCacheTest, PixelBudgetExpiresOldestFirst)
{
    auto cache = KDURLCache::sharedCache();
    // A budget of 300 fits three 10 x 10 tiles.
    cache->setMaxPixelCount(300);
    auto tile = image(10, 10);
    auto kept = [&](std::string const& url) { return cache->hasImageForURL(url, /*fromDisk=*/false); };
    for (auto url : { "a", "b", "c" })
        cache->storeImage(tile, url);
    cache->storeImage(tile, "a"); // storing again makes it the newest
    cache->storeImage(tile, "d");
    // After a, b and c, storing a again leaves b the oldest, so storing d pushes b out.
    EXPECT_FALSE(kept("b"));
    EXPECT_TRUE(kept("a") && kept("c") && kept("d"));

    // A picture removed by hand gives its pixels back: nothing else has to go for the next one.
    cache->removeURL("c", /*fromDisk=*/false);
    // Removing c freed 100 pixels, so e fits without expiring a or d.
    cache->storeImage(tile, "e");
    EXPECT_TRUE(kept("a") && kept("d") && kept("e"));
}

TEST_F(KDURLCacheTest, AgeMattersOnlyWhenAsked)
{
    std::string const url = "http://h/old.png";
    auto cache = KDURLCache::sharedCache();
    cache->storeDataForURL(fixture("images/rgba.png"), url);
    double const year = 365 * 86400.0;
    double const stamp = base::Clock::nowSeconds() - year;
    // Dates the file a year back.
    ASSERT_TRUE(FileManager::setModificationDate(cache->cachePathForURL(url), base::Date { stamp }));

    EXPECT_TRUE(cache->imageForURL(url)) << "the picture path ignores age";
    // A one-day limit rejects the year-old file. nullptr means no timestamp is wanted.
    EXPECT_FALSE(cache->dataForURL(url, 86400, nullptr));
    EXPECT_FALSE(cache->hasDataForKey(cache->keyForURL(url), 86400));
    base::Date timestamp;
    // Twice a year accepts the file and reports its date to within a second.
    EXPECT_TRUE(cache->dataForURL(url, 2 * year, &timestamp));
    EXPECT_NEAR(timestamp.seconds, stamp, 1);

    cache->storeDataForURL({ 1 }, url);
    EXPECT_TRUE(cache->hasDataForKey(cache->keyForURL(url), 60));
    // Invalidation ages the entry so a 60-second check fails, while the invalidation age plus 60
    // accepts it again.
    cache->invalidateURL(url);
    EXPECT_FALSE(cache->hasDataForKey(cache->keyForURL(url), 60));
    EXPECT_TRUE(cache->hasDataForKey(cache->keyForURL(url), cache->invalidationAge() + 60));
}

TEST_F(KDURLCacheTest, ClearingMemoryKeepsFilesAndClearingDiskEmptiesTheFolder)
{
    auto cache = KDURLCache::sharedCache();
    cache->storeImage(image(1, 1), "http://h/a");
    cache->storeDataForURL({ 1 }, "http://h/a");
    cache->storeEtag("\"v1\"", "k");
    EXPECT_EQ(cache->etagForKey("k"), "\"v1\"");

    // A memory warning drops the pictures but leaves the files.
    base::NotificationCenter::defaultCenter().post(base::notifications::applicationDidReceiveMemoryWarning);
    EXPECT_FALSE(cache->hasImageForURL("http://h/a", /*fromDisk=*/false));
    EXPECT_TRUE(cache->hasDataForURL("http://h/a"));

    cache->storeImage(image(1, 1), "http://h/a");
    // A picture is stored again first, so clearing with fromDisk must empty memory as well as the
    // folder.
    cache->removeAll(/*fromDisk=*/true);
    EXPECT_FALSE(cache->hasImageForURL("http://h/a", /*fromDisk=*/false));
    EXPECT_TRUE(fs::is_directory(cacheFolder()));
    EXPECT_TRUE(fs::is_empty(cacheFolder())) << "not even the lcache folder is made again";
}

TEST_F(KDURLCacheTest, TemporaryUrlsSkipTakenOnesAndMoveFilesIn)
{
    auto cache = KDURLCache::sharedCache();
    cache->storeDataForURL({ 1 }, "temp:0");
    // temp:0 is already taken, so the next temporary URL is temp:1.
    EXPECT_EQ(cache->storeTemporaryData({ 2 }), "temp:1");
    EXPECT_EQ(cache->dataForURL("temp:1"), base::Data { 2 });

    auto outside = tempRoot() / "down load.bin";
    ASSERT_TRUE(FileManager::writeAtomically(outside.string(), std::string_view("xyz")));
    // %20 in the file URL decodes to the space in the real name, and the file is moved in rather
    // than copied.
    auto url = cache->storeTemporaryFile("file://" + (tempRoot() / "down%20load.bin").string());
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, "temp:2");
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(cache->dataForURL(*url), (base::Data { 'x', 'y', 'z' }));
    EXPECT_FALSE(cache->storeTemporaryFile("file://" + outside.string())) << "already moved";
    EXPECT_FALSE(cache->storeTemporaryFile(cache->cachePathForURL(*url))) << "not a file URL";

    auto picture = image(1, 1);
    // toDisk is false, yet data is still expected under the URL.
    auto pictureUrl = cache->storeTemporaryImage(picture, /*toDisk=*/false);
    EXPECT_EQ(cache->imageForURL(pictureUrl, /*fromDisk=*/false), picture);
    EXPECT_TRUE(cache->hasDataForURL(pictureUrl));

    // The move carries both the memory picture and the data to the new URL and leaves neither
    // under the old one.
    cache->moveDataForURL(pictureUrl, "http://h/moved");
    EXPECT_FALSE(cache->hasImageForURL(pictureUrl, /*fromDisk=*/false));
    EXPECT_FALSE(cache->hasDataForURL(pictureUrl));
    EXPECT_EQ(cache->imageForURL("http://h/moved", /*fromDisk=*/false), picture);
    EXPECT_TRUE(cache->hasDataForURL("http://h/moved"));
}

TEST_F(KDURLCacheTest, DoubleImagePaths)
{
    struct Case {
        std::string path, doubled;
    } const cases[] = {
        { "bundle://pics/a.png", "bundle://pics/a@2x.png" },
        { "pics/a", "pics/a@2x" },
        { "pics.v2/a", "pics.v2/a@2x" },
        { "a.b.jpg", "a.b@2x.jpg" },
        { ".hidden.png", ".hidden.png" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(KDURLCache::doubleImageURLPath(c.path), c.doubled) << c.path;
}

TEST_F(KDURLCacheTest, MemoryLevelTakesWritersAndReadersOnManyThreads)
{
    auto cache = KDURLCache::sharedCache();
    auto tile = image(2, 2); // 4 pixels
    auto url = [](int thread, int i) { return std::to_string(thread) + "-" + std::to_string(i); };
    constexpr int threadCount = 4, perThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                cache->storeImage(tile, url(t, i));
                cache->storeImage(tile, "shared");
                // Every fifth pass removes the URL stored two passes before (i = 4 removes 2, i =
                // 9 removes 7), so 100 of each thread's 500 are gone.
                if (i % 5 == 4)
                    cache->removeURL(url(t, i - 2), /*fromDisk=*/false);
                // Reads a neighbour's URLs only to race the writers, and the result is unused.
                cache->imageForURL(url((t + 1) % threadCount, i), /*fromDisk=*/false);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    auto countKept = [&] {
        int kept = cache->hasImageForURL("shared", /*fromDisk=*/false);
        for (int t = 0; t < threadCount; ++t) {
            for (int i = 0; i < perThread; ++i)
                kept += cache->hasImageForURL(url(t, i), /*fromDisk=*/false);
        }
        return kept;
    };
    // 4 x 500 x 4/5 + 1 = 1601, that is, 400 kept per thread plus "shared".
    int const expected = threadCount * perThread * 4 / 5 + 1;
    EXPECT_EQ(countKept(), expected) << "no store or removal lost";
    // With a budget of one tile less than is held, exactly the oldest tile goes: the pixel count
    // kept pace with every store and removal.
    cache->setMaxPixelCount((expected - 1) * 4);
    cache->expireImagesFromMemory();
    EXPECT_EQ(countKept(), expected - 1);
}

} // namespace
