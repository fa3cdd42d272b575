/*
 * Exercises the wireless service's request building and reply reading against the fixture's fake
 * transport and clock. Each fetch method turns its parameters into a GET on a host role and path.
 * Some query values come from the current DeviceProfile. answer or a transport failure then drives
 * the completion or failure callback, whose calls an Outcome records. The static wrapper readers
 * turn reply JSON into record objects and drop anything in a list that is no object. The wish and
 * short-date helpers combine shared state, the clock and the time zone into text. Tests set the
 * profile, time zone and state they depend on.
 */
#include "app/catalogue/services/VelmoWirelessService.h"
#include "app/core/AppSecrets.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoActivityVo.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoPromotionEntranceVo.h"
#include "app/records/catalogue/VelmoSaunterVo.h"
#include "app/records/startup/VelmoAppVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceLocale.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Certificate.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "tests/app/catalogue/services/WirelessServiceTest.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

using app::VelmoConfigBVO;
using app::VelmoWirelessService;
using catalogue_testing::WirelessServiceTest;

// Runs each fetch method once with sample parameters and checks the exact URL, the GET method and
// whether a compressed reply is allowed. It also checks that a 200 answer completes once.
TEST_F(WirelessServiceTest, EachOperationAsksItsHostAndPath)
{
    using Call = std::function<void(VelmoWirelessService&, VelmoWirelessService::Completion,
        VelmoWirelessService::Failure)>;
    struct Case {
        char const* name;
        Call call;
        std::string url;
        // Defaults to true; only the recommended-apps case expects no compression.
        bool compressed = true;
    };
    Case const cases[] = {
        { "configuration",
            [](auto& s, auto c, auto f) {
                // The caller's imgModel is replaced: jpg goes in, the URL expects webp, while
                // product passes through as given.
                s.getConfigs(base::Dictionary { { "product", "fendra" }, { "imgModel", "jpg" } }, c, f);
            },
            "http://main.test/api/checkconfig/v3?product=fendra&imgModel=webp" },
        { "URL filter", [](auto& s, auto c, auto f) { s.getTaoBaoURLFilterStrategy(base::Value(), c, f); },
            "http://main.test/velmo/clientcontrol/iphone/1/client.json" },
        { "start pictures on a tall phone",
            [](auto& s, auto c, auto f) { s.getBannersOfStart(base::Dictionary { { "startType", "1" } }, c, f); },
            "http://main.test/velmo/startinfo.json?startType=1&version=iphone5&image_model=webp" },
        { "check-in rules, one value however it is written",
            [](auto& s, auto c, auto f) { s.getCheckInRules(base::Dictionary { { "ruletype", "sign&x=1" } }, c, f); },
            "http://main.test/velmo/ruledesc.json?ruletype=sign%26x%3D1" },
        { "promotions", [](auto& s, auto c, auto f) { s.getPromotionItem(base::Value(), c, f); },
            "http://main.test/velmo/salebanner.json?platform=iphone" },
        { "deal count",
            [](auto& s, auto c, auto f) { s.getZaoJiuWanBa(base::Dictionary { { "cityid", "1" } }, c, f); },
            "http://main.test/v3/deals/count/zaojiuwanba?cityid=1" },
        { "banners", [](auto& s, auto c, auto f) { s.getBanners(base::Dictionary { { "cityid", "1" } }, c, f); },
            "http://main.test/velmo/bannerv2.json?cityid=1&platform=iphone&image_model=webp" },
        { "browse categories",
            [](auto& s, auto c, auto f) { s.getSaunterCategory(base::Dictionary { { "page", "2" } }, c, f); },
            "http://main.test/v2/guang/tags?page=2" },
        { "hot activities", [](auto& s, auto c, auto f) { s.getHotActivityList(base::Value(), c, f); },
            "http://main.test/velmo/hotbanner.json?image_model=webp" },
        { "recommended apps",
            [](auto& s, auto c, auto f) { s.getAppsRecommendedList(base::Dictionary { { "page", "9" } }, c, f); },
            "http://company.test/recommendv2/api/v1/recommendv2/?format=json&platform=iphone&product=velmo", false },
    };
    // The cases share one transport, so lastUrl is the request this case just made.
    // requests().front() and back() below are the first and the last case.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        c.call(*service, completion(outcome), failure(outcome));
        auto const& sent = transport().last().request;
        EXPECT_EQ(lastUrl(), c.url);
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.allowCompressedResponse, c.compressed);
        answer(200, "{}");
        EXPECT_EQ(outcome.completions, 1);
    }
    // Only the configuration goes through the download cache.
    EXPECT_TRUE(transport().requests().front().request.cachePolicy.has_value());
    // The first request, the configuration, carries a cache policy; the last, recommended apps,
    // carries none.
    EXPECT_FALSE(transport().requests().back().request.cachePolicy.has_value());
}

// The caller's version value is replaced with iphone5 only on the 568-point phone. The 480-point
// phone and the tablet keep the value passed.
TEST_F(WirelessServiceTest, StartPicturesAskForTheTallVersionOnlyOnATallPhone)
{
    struct Case {
        base::DeviceProfile device;
        std::string query;
    };
    Case const cases[] = {
        { base::DeviceProfile::phone(568), "version=iphone5&image_model=webp" },
        { base::DeviceProfile::phone(480), "version=old&image_model=webp" },
        { base::DeviceProfile::tablet(), "version=old&image_model=webp" },
    };
    for (auto const& c : cases) {
        base::DeviceProfile::setCurrent(c.device);
        // Empty callbacks, since only the built URL is checked.
        service->getBannersOfStart(base::Dictionary { { "version", "old" } }, {}, {});
        EXPECT_EQ(lastUrl(), "http://main.test/velmo/startinfo.json?" + c.query);
    }
}

// Three ways to fail: an HTTP error status, a transport failure, and the service being released
// before its reply arrives.
TEST_F(WirelessServiceTest, FailuresCarryTheRequestsError)
{
    Outcome serverError;
    service->getConfigs(base::Value(), completion(serverError), failure(serverError));
    answer(500, "出错了");
    EXPECT_EQ(serverError.completions, 0);
    ASSERT_EQ(serverError.failures, 1);
    // The HTTP status is passed on as the error code.
    EXPECT_EQ(serverError.errorCode, 500);

    Outcome offline;
    service->getBanners(base::Value(), completion(offline), failure(offline));
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(offline.failures, 1);
    // A connection failure has no HTTP status, so the error code is 0.
    EXPECT_EQ(offline.errorCode, 0);

    Outcome orphaned;
    auto shortLived = std::make_shared<VelmoWirelessService>();
    shortLived->getHotActivityList(base::Value(), completion(orphaned), failure(orphaned));
    // The only owner is dropped before the reply. The later 200 must not reach the completion, and
    // the failure is reported as cancelled.
    shortLived.reset();
    base::RunLoop::main().runUntilIdle();
    transport().respond(200, "[]");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(orphaned.completions, 0);
    ASSERT_EQ(orphaned.failures, 1);
    EXPECT_TRUE(orphaned.cancelled);
}

// A 200 reply that is no JSON still completes, with an empty result shaped by each reader. The
// configuration gets a record with default parts, start pictures get an empty items array, and the
// deal count gets an empty dictionary.
TEST_F(WirelessServiceTest, RepliesThatAreNotJsonGiveEmptyResults)
{
    Outcome config;
    service->getConfigs(base::Value(), completion(config), failure(config));
    answer(200, "<html>维护中</html>");
    auto record = config.result["item"].objectAs<VelmoConfigBVO>();
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->softVo);
    EXPECT_EQ(record->softVo->version, std::nullopt);
    EXPECT_FALSE(record->configTipBVO->velmoOutClose);

    Outcome starts;
    service->getBannersOfStart(base::Value(), completion(starts), failure(starts));
    answer(200, "");
    EXPECT_EQ(starts.result, base::Value(base::Dictionary { { "items", base::Value::emptyArray() } }));

    Outcome count;
    service->getZaoJiuWanBa(base::Value(), completion(count), failure(count));
    answer(200, "not json");
    EXPECT_EQ(count.result, base::Value::emptyDictionary());
}

// id and type are kept as raw values, so 7 stays a number and "2" stays text. The three image
// sizes map to big, normal and small URLs, and show_model "1" gives true while null gives false.
TEST_F(WirelessServiceTest, StartInformationReader)
{
    auto list = VelmoWirelessService::wrapperStartInfoVo(json(R"([
        {"id": 7, "type": 1, "title": "新年快乐", "value": "880101", "deal_url": "http://d", "wap_url": "http://w",
         "image_largest_ios_url": "L", "image_middle_ios_url": "M", "image_little_ios_url": "S",
         "update_time": "2024-01-01 00:00:00", "begin_time": "2024-01-01 00:00:00",
         "expire_time": "2024-01-02 00:00:00", "detail": "详情", "show_model": "1"},
        "not an object",
        {"id": null, "title": null, "show_model": null, "type": "2"}])"));
    // The text entry is dropped, so three entries give two records.
    ASSERT_EQ(list.size(), 2u);
    auto full = list[0].objectAs<app::VelmoStartInfoVo>();
    EXPECT_EQ(full->bannerId, base::Value(7));
    EXPECT_EQ(full->type, base::Value(1));
    EXPECT_EQ(full->title, "新年快乐");
    EXPECT_EQ(full->bigImageUrl, "L");
    EXPECT_EQ(full->normalImageUrl, "M");
    EXPECT_EQ(full->smallImageUrl, "S");
    EXPECT_EQ(full->updateTime, "2024-01-01 00:00:00");
    EXPECT_EQ(full->expireTime, "2024-01-02 00:00:00");
    EXPECT_EQ(full->detail, "详情");
    EXPECT_TRUE(full->show_model);
    auto sparse = list[1].objectAs<app::VelmoStartInfoVo>();
    EXPECT_TRUE(sparse->bannerId.isNil());
    EXPECT_EQ(sparse->title, std::nullopt);
    EXPECT_FALSE(sparse->show_model);
    EXPECT_EQ(sparse->type, base::Value("2"));

    // An object at the top level, rather than a list, gives no records.
    EXPECT_TRUE(VelmoWirelessService::wrapperStartInfoVo(json(R"({"id": 7})")).empty());
}

// The same reply is read on a tablet and on a phone. bigImageUrl takes image_big_ios_url on the
// tablet and image_largest_ios_url on the phone. imageBigUrl takes image_big_ios_url on both.
TEST_F(WirelessServiceTest, BannersTakeTheBigPictureOnATablet)
{
    auto const reply = json(R"([
        {"id": 31, "banner_type": 100, "title": "年货节", "image_largest_ios_url": "A", "image_big_ios_url": "B",
         "show_model": 1, "child_topics": [{"banner_type": 22, "title": "连衣裙", "value": "880101",
         "image_ios_url": "C", "wap_url": "ignored"}, 3]},
        {"id": 32, "child_topics": []},
        {"id": 33, "child_topics": "none", "show_model": null}])");

    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
    auto onTablet = VelmoWirelessService::wrapperBanners(reply);
    EXPECT_EQ(onTablet[0].objectAs<app::VelmoBannerVo>()->bigImageUrl, "B");
    EXPECT_EQ(onTablet[0].objectAs<app::VelmoBannerVo>()->imageBigUrl, "B");

    base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568));
    Outcome outcome;
    service->getBanners(base::Value(), completion(outcome), failure(outcome));
    // The reply is written back to JSON text so it can travel through the transport; value_or
    // gives an empty body if writing fails.
    answer(200, base::writeJson(reply).value_or(""));
    ASSERT_EQ(outcome.result["items"].count(), 3u);
    auto first = itemAt<app::VelmoBannerVo>(outcome.result, 0);
    EXPECT_EQ(first->bigImageUrl, "A");
    EXPECT_EQ(first->imageBigUrl, "B");
    // getBannerType gives the banner_type number, and 0 when it is absent, as the third banner
    // shows.
    EXPECT_EQ(first->getBannerType(), 100);
    EXPECT_TRUE(first->show_model);
    // Banner records come out with dealDetailFrom 2, whereas the browse category below comes out
    // with 0.
    EXPECT_EQ(first->dealDetailFrom, 2);
    // The non-object child 3 is dropped, leaving one topic.
    ASSERT_EQ(first->childTopics.count(), 1u);
    auto topic = first->childTopics.at(0).objectAs<app::VelmoActivityVo>();
    EXPECT_EQ(topic->bannerType, base::Value(22));
    EXPECT_EQ(topic->mImageUrl, "C");
    EXPECT_EQ(topic->value, "880101");
    // The child's wap_url is not read, so it stays absent.
    EXPECT_EQ(topic->wapUrl, std::nullopt);
    // An empty child list and a child list given as text both leave childTopics nil rather than an
    // empty array.
    EXPECT_TRUE(itemAt<app::VelmoBannerVo>(outcome.result, 1)->childTopics.isNil());
    EXPECT_TRUE(itemAt<app::VelmoBannerVo>(outcome.result, 2)->childTopics.isNil());
    EXPECT_EQ(itemAt<app::VelmoBannerVo>(outcome.result, 2)->getBannerType(), 0);
}

TEST_F(WirelessServiceTest, HotActivitiesPromotionsCategoriesAndApps)
{
    // Hot activities read their pictures from the keys ending in 2. status text becomes a number,
    // with null giving 0, and show_model is true only where true is given.
    auto activities = VelmoWirelessService::wrapperHotActivityList(json(R"([
        {"id": 5, "banner_type": 8, "title": "逛街", "status": "3", "image_largest_ios_url2": "L",
         "image_middle_ios_url2": "M", "image_little_ios_url2": "S", "ext": "e", "url_name": "guang"},
        {"id": 6, "status": null, "show_model": true}])"));
    ASSERT_EQ(activities.size(), 2u);
    auto hot = activities[0].objectAs<app::VelmoActivityVo>();
    EXPECT_EQ(hot->status, 3);
    EXPECT_FALSE(hot->show_model);
    EXPECT_EQ(hot->lImageUrl, "L");
    EXPECT_EQ(hot->sImageUrl, "S");
    EXPECT_EQ(hot->urlName, "guang");
    EXPECT_EQ(activities[1].objectAs<app::VelmoActivityVo>()->status, 0);
    EXPECT_TRUE(activities[1].objectAs<app::VelmoActivityVo>()->show_model);

    // Promotions keep show_model and id as raw values and take the animated picture from
    // image_middle_url. A null detail stays nil.
    auto promotions = VelmoWirelessService::wrapperPromotion(json(R"([
        {"id": 9, "show_model": "1", "title": "超值", "image_ios_url": "P", "image_middle_url": "G", "detail": null},
        {"show_model": 0}])"));
    ASSERT_EQ(promotions.size(), 2u);
    auto entrance = promotions[0].objectAs<app::VelmoPromotionEntranceVo>();
    EXPECT_EQ(entrance->showModel, base::Value("1"));
    EXPECT_EQ(entrance->idString, base::Value(9));
    EXPECT_EQ(entrance->imgGifUrl, base::Value("G"));
    EXPECT_TRUE(entrance->detail.isNil());
    EXPECT_EQ(promotions[1].objectAs<app::VelmoPromotionEntranceVo>()->showModel, base::Value(0));

    // The numeric id 12 becomes the tag text "12".
    auto categories = VelmoWirelessService::wrapperSaunterCategory(
        json(R"([{"category_name": "女装", "id": 12, "category_desc": "当季新款", "url_name": "nvzhuang"}])"));
    auto category = categories.at(0).objectAs<app::VelmoSaunterVo>();
    EXPECT_EQ(category->name, "女装");
    EXPECT_EQ(category->tagId, "12");
    EXPECT_EQ(category->desc, "当季新款");
    EXPECT_EQ(category->dealDetailFrom, 0);

    Outcome outcome;
    service->getAppsRecommendedList(base::Value(), completion(outcome), failure(outcome));
    // Apps are read from objects. A numeric point and id become text, a null point becomes <null>,
    // a missing id becomes (null), and a missing touch becomes empty text.
    answer(200, R"({"objects": [{"displayname": "蘑菇街", "point": 50, "id": 3}, {"displayname": "美丽说", "point": null}]})");
    auto app = itemAt<app::VelmoAppVo>(outcome.result, 0);
    EXPECT_EQ(app->addPoint, "50");
    EXPECT_EQ(app->appId, "3");
    EXPECT_EQ(app->touch, "");
    EXPECT_EQ(itemAt<app::VelmoAppVo>(outcome.result, 1)->addPoint, "<null>");
    EXPECT_EQ(itemAt<app::VelmoAppVo>(outcome.result, 1)->appId, "(null)");
    // A reply with no objects member, or a null one, gives an empty list.
    for (char const* reply : { "{}", R"({"objects": null})" })
        EXPECT_TRUE(VelmoWirelessService::wrapperAppsRecommendedList(json(reply)).empty()) << reply;
}

// wishText joins, with '|', an empty first field, the short date, the device address, the user id,
// the platform, the version and the word, in that order. The whole text is then percent-encoded
// into one query value, so the word's '&' and '=' cannot split the query.
TEST_F(WirelessServiceTest, TheWishTravelsAsOneValue)
{
    auto state = app::VelmoDataModelSingleton::sharedInstance();
    // This sets the device value that fills the third field.
    state->macAddress("dev-1");
    state->versions().currentVersion = "1.2.0";

    // Signed out: the user-id slot is empty.
    EXPECT_EQ(VelmoWirelessService::wishText("想要&a=b"), "|2023-11-15|dev-1||iPhone|1.2.0|想要&a=b");

    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "u42";
    // Signing in fills the user-id field, shown as u42 in the encoded query below.
    state->session().user = user;
    service->uploadWishWord(base::Dictionary { { "wishWord", "想要&a=b" } }, {}, {});
    auto url = net::Url::parse(lastUrl());
    ASSERT_TRUE(url);
    EXPECT_EQ(url->path(), "/velmo/wishlist");
    // %7C is '|', %26 is '&' and %3D is '=', so the separators and the word's own symbols are all
    // escaped.
    EXPECT_EQ(url->query(), "wish=%7C2023-11-15%7Cdev-1%7Cu42%7CiPhone%7C1.2.0%7C%E6%83%B3%E8%A6%81%26a%3Db");
}

// getShortDateString formats the clock's current instant as year-month-day in the device's time
// zone. One second's step across midnight in Shanghai changes the day. The same instant gives a
// day earlier in New York than in Shanghai. A leap day prints as 29.
TEST_F(WirelessServiceTest, ShortDateOnTheDevicesClockAndZone)
{
    struct Case {
        double now;
        char const* zone;
        char const* date;
    };
    Case const cases[] = {
        { 1700000000, "Asia/Shanghai", "2023-11-15" },
        { 1704038399, "Asia/Shanghai", "2023-12-31" },
        { 1704038400, "Asia/Shanghai", "2024-01-01" },
        { 1704038400, "America/New_York", "2023-12-31" },
        { 1709222400, "UTC", "2024-02-29" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.date);
        clock().setNow(c.now);
        ASSERT_TRUE(base::DeviceLocale::setTimeZone(c.zone));
        EXPECT_EQ(VelmoWirelessService::getShortDateString(), c.date);
    }
}

// The ticket comes from the app secrets, which are read from the environment, not from the
// parameters. With no ticket set, nothing is sent and the failure callback runs once.
TEST_F(WirelessServiceTest, SingleSignOnTestUsesTheTicketSettingAndTheTestCertificates)
{
    // No ticket set: nothing is sent.
    Outcome unset;
    service->testSSOKarvo(base::Value(), completion(unset), failure(unset));
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_EQ(unset.failures, 1);

    ::setenv("MIRELLE_SECRET_SSO_TEST_TICKET", "ticket-from-env", 1);
    // The secrets are reset after each environment change, so the new ticket is seen and later
    // tests see none.
    app::AppSecrets::resetForTesting();
    Outcome outcome;
    // The ticket passed in the parameters is not the one sent.
    service->testSSOKarvo(base::Dictionary { { "ticket", "ignored" } }, completion(outcome), failure(outcome));
    ::unsetenv("MIRELLE_SECRET_SSO_TEST_TICKET");
    app::AppSecrets::resetForTesting();

    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(lastUrl(), "https://sso.test/m/login?ticket=ticket-from-env");
    auto const& sent = transport().last().request;
    // The request validates the server certificate against four bundled certificates. The first
    // and last are checked by text in their subject.
    EXPECT_TRUE(sent.validatesSecureCertificate);
    ASSERT_EQ(sent.certificates.size(), 4u);
    EXPECT_NE(sent.certificates[0]->subject().find("go_daddy_1a"), std::string::npos);
    EXPECT_NE(sent.certificates[3]->subject().find("go_daddy_2b"), std::string::npos);
    answer(200, R"({"status": "ok"})");
    EXPECT_EQ(outcome.result["status"], base::Value("ok"));
}

// Each list reader gives nothing for an object, for null and for a list of non-objects. From a
// mixed list it keeps only the objects, so [{"id": 1}, 2, {"id": 3}] gives 2.
TEST_F(WirelessServiceTest, ListReadersGiveNoRecordForWhatIsNoObjectInAList)
{
    using Reader = base::Array (*)(base::Value const&);
    std::pair<char const*, Reader> const readers[] = {
        { "start", VelmoWirelessService::wrapperStartInfoVo },
        { "promotion", VelmoWirelessService::wrapperPromotion },
        { "banners", VelmoWirelessService::wrapperBanners },
        { "saunter", VelmoWirelessService::wrapperSaunterCategory },
        { "hot", VelmoWirelessService::wrapperHotActivityList },
    };
    for (auto const& [name, read] : readers) {
        for (char const* reply : { "{}", R"({"objects": [{"id": 1}]})", R"([1, "x", null, []])", "null" }) {
            SCOPED_TRACE(std::string(name) + " " + reply);
            EXPECT_TRUE(read(json(reply)).empty());
        }
        EXPECT_EQ(read(json(R"([{"id": 1}, 2, {"id": 3}])")).size(), 2u) << name;
    }
    // The app reader needs objects to be a list; a single object gives nothing.
    EXPECT_TRUE(VelmoWirelessService::wrapperAppsRecommendedList(json(R"({"objects": {"id": 1}})")).empty());
}

} // namespace
