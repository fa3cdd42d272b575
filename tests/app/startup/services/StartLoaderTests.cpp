/*
 * Drives the start-up loader against a fake transport and checks what each reply leaves behind.
 * The fixture installs a factory so that the loader built in SetUp gets a checker that only counts
 * first-order checks. With that count, a test can see whether a configuration reply reached that
 * step. Each test starts the loader's requests and then answers them one at a time, in the order
 * they went out. It reads the results from the remote state, the stored banner and start image
 * lists, and the background service's set of picture URLs.
 */
#include "app/core/VelmoConfigManage.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "app/startup/services/VelmoBackgroundServiceManage.h"
#include "app/startup/services/VelmoStartFirstOrderChecker.h"
#include "app/startup/services/VelmoStartManage.h"
#include "framework/Core/KDURLCache.h"
#include "platform/base/Json.h"
#include "platform/ui/Image.h"
#include "tests/app/startup/StartupServicesTest.h"

using namespace app;
using base::Value;

namespace {

class StartLoaderTest : public startup_testing::StartupServicesTest {
protected:
    void SetUp() override
    {
        StartupServicesTest::SetUp();
        // The factory is installed before create(), so this loader gets a CountingChecker. The
        // lambda captures this, so TearDown must remove the factory before the fixture goes away.
        VelmoStartManage::setFirstOrderCheckerFactory([this] { return std::make_shared<CountingChecker>(firstOrderChecks); });
        loader = VelmoStartManage::create();
    }
    void TearDown() override
    {
        // An empty function removes the factory, so later tests can't reach this fixture's counter
        // through a stale this.
        VelmoStartManage::setFirstOrderCheckerFactory({});
        StartupServicesTest::TearDown();
    }
    // Each call to checkFirstOrderState only adds one to the fixture's firstOrderChecks, which the
    // checker holds by reference.
    struct CountingChecker : VelmoStartFirstOrderChecker {
        explicit CountingChecker(int& checks)
            : checks(checks)
        {
        }
        void checkFirstOrderState() override { ++checks; }
        int& checks;
    };
    static std::string fixture(char const* name)
    {
        // Reads a reply body by file name from the catalogue fixture directory.
        return *base::FileManager::readText(fixturePath("catalogue").string() + "/" + name);
    }
    // Path and query of each request, in the order sent.
    std::vector<std::string> sent()
    {
        std::vector<std::string> targets;
        for (auto const& request : transport().requests())
            targets.push_back(request.urlText().substr(std::string("http://main.test").size()));
        return targets;
    }
    // Two banner records: only the first carries picture URLs, one large and one middle, so only
    // the first can add pictures to the set.
    static constexpr char const* adverts = R"([{"id": 7, "title": "新年快乐", "image_largest_ios_url": "http://img.test/big.jpg",
        "image_middle_ios_url": "http://img.test/normal.jpg"}, {"id": 8, "title": "年货节"}])";

    std::shared_ptr<VelmoStartManage> loader;
    int firstOrderChecks = 0;
};

TEST_F(StartLoaderTest, StartsItsThreeRequestsInOrderAndTakesEachReply)
{
    // loadStartData sends three requests in this order: the configuration check, the client
    // control file and the start info request.
    loader->loadStartData();
    auto targets = sent();
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_TRUE(targets[0].starts_with("/api/checkconfig/v3?")) << targets[0];
    EXPECT_EQ(targets[1], "/velmo/clientcontrol/iphone/1/client.json");
    EXPECT_TRUE(targets[2].starts_with("/velmo/startinfo.json?")) << targets[2];
    // startType=1 marks the banner request. loadStartImage sends startType=0 instead.
    EXPECT_NE(targets[2].find("startType=1"), std::string::npos);

    answer(200, fixture("wireless_checkconfig.json"));
    ASSERT_TRUE(state()->remote().configBVO);
    EXPECT_EQ(state()->remote().firstOrderUrl, "http://m.test/first");
    EXPECT_EQ(state()->remote().velmoCloseLoginUrl, "http://m.test/close");
    EXPECT_TRUE(state()->remote().showFirstOrderEntry);
    // Taking the configuration reply runs the first-order check exactly once.
    EXPECT_EQ(firstOrderChecks, 1);

    auto filter = fixture("wireless_url_filter.json");
    answer(200, filter);
    // The filter reply is kept as parsed and compared whole with the fixture's text.
    EXPECT_EQ(state()->remote().urlFilterDict, *base::parseJson(filter));

    answer(200, adverts);
    auto stored = VelmoConfigManage().getStartBigBannerData();
    ASSERT_EQ(stored.count(), 2u);
    EXPECT_EQ(stored.array()[0].objectAs<VelmoStartInfoVo>()->title, "新年快乐");
    // Both pictures of the first record are in the set; a set compares without regard to order.
    EXPECT_EQ(VelmoBackgroundServiceManage::sharedInstance()->imageDict(),
        (std::set<std::string> { "http://img.test/normal.jpg", "http://img.test/big.jpg" }));
}

TEST_F(StartLoaderTest, RepliesThatCarryNothingUsableChangeNothing)
{
    auto const filterBefore = state()->remote().urlFilterDict;
    loader->loadStartData();
    answer(200, R"({"tips": "not a list"})"); // read as an empty configuration: still checked
    EXPECT_EQ(firstOrderChecks, 1);
    // Because sites is not a list, the stored filter stays as it was before loading.
    answer(200, R"({"sites": "not a list", "other": 1})");
    EXPECT_EQ(state()->remote().urlFilterDict, filterBefore);
    // An empty list stores nothing, so the stored banner data stays nil.
    answer(200, "[]");
    EXPECT_TRUE(VelmoConfigManage().getStartBigBannerData().isNil());

    clock().advance(61); // past the stored configuration's minute
    loader->loadRemoteConfig();
    // A failed configuration request runs no first-order check, so the count stays at one.
    failConnection();
    EXPECT_EQ(firstOrderChecks, 1);
}

// The first record's pictures are fetched, whether or not it may show now.
TEST_F(StartLoaderTest, TheFirstRecordsPicturesAreFetchedEvenWhenItHasExpired)
{
    // Only the banner request goes out here, so the one answer below is its reply.
    loader->loadStartBanner();
    answer(200, R"([{"id": 7, "expire_time": "2014-02-01 00:00:00", "image_largest_ios_url": "http://img.test/old.jpg",
        "image_middle_ios_url": "http://img.test/old-normal.jpg"}, {"id": 8, "image_largest_ios_url": "http://img.test/new.jpg"}])");
    // The expired first record's two pictures are in the set; the second record's picture is not.
    EXPECT_EQ(VelmoBackgroundServiceManage::sharedInstance()->imageDict(),
        (std::set<std::string> { "http://img.test/old-normal.jpg", "http://img.test/old.jpg" }));
}

// Pictures the cache has are not fetched again; the lists are stored all the same.
TEST_F(StartLoaderTest, CachedPicturesAreNotFetchedAgain)
{
    // Both pictures of the first advert are put in the shared cache before loading, so neither is
    // expected in the set.
    kd::KDURLCache::sharedCache()->storeImage(ui::Image::create(2, 2, ui::Image::Pixels(16, 255)), "http://img.test/big.jpg", true);
    kd::KDURLCache::sharedCache()->storeImage(ui::Image::create(2, 2, ui::Image::Pixels(16, 255)), "http://img.test/normal.jpg", true);
    loader->loadStartBanner();
    answer(200, adverts);
    EXPECT_TRUE(VelmoBackgroundServiceManage::sharedInstance()->imageDict().empty());
    EXPECT_EQ(VelmoConfigManage().getStartBigBannerData().count(), 2u);

    // The same request with startType=0. Its list is stored as the start image data, not as banner
    // data.
    loader->loadStartImage();
    EXPECT_NE(sent().back().find("startType=0"), std::string::npos);
    answer(200, adverts);
    EXPECT_TRUE(VelmoBackgroundServiceManage::sharedInstance()->imageDict().empty());
    EXPECT_EQ(VelmoConfigManage().getStartImageDatas().count(), 2u);
}

} // namespace
