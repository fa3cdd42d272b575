/*
 * Drives VelmoService through a fake transport. Each request method is called with a parameter
 * dictionary, and the test checks the HTTP method, URL, form fields and the request held in
 * requestArray. It then answers with a canned body and checks which delegate operation was heard
 * and with what argument. The fixture pins the device profile, the recommended category ids and
 * the push token, because these appear in URLs and forms. Further tests cover caching and
 * compression settings, per-value encoding, hot-deal paging and begin times, the start-info
 * picture, unknown flags, wrong-shaped or non-JSON replies, and failed requests.
 */
#include "app/core/VelmoFunctions.h"
#include "app/core/VelmoUtil.h"
#include "app/records/catalogue/VelmoAdvertVo.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoAppVo.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceProfile.h"
#include "platform/net/Url.h"
#include "tests/app/catalogue/services/VelmoServiceTest.h"

#include <gtest/gtest.h>

#include <functional>

using app::VelmoService;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class VelmoServiceDispatchTest : public catalogue_testing::VelmoServiceTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the overrides below replace its defaults rather than being
        // replaced by them.
        VelmoServiceTest::SetUp();
        // A 568-tall phone makes start info ask for version=iphone5. recommendCid "3,5" appears in
        // deal queries as cids=3%2C5, and the token "tok" is sent as device_id in remind forms.
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568));
        state->lists().recommendCid = "3,5";
        state->apnsDeviceToken("tok");
    }

    // Sends a request the service has no operation for, marked with the flag.
    void sendMarked(int flag)
    {
        // Sending through the service's own send puts the request into requestArray, so its reply
        // goes through the same dispatch on the flag as a normal call.
        auto request = kd::KDASIFormDataRequest::create(net::Url::parse("http://main.test/marked"));
        request->setDelegate(service);
        request->setServiceMethodFlag(flag);
        service->send(request);
    }

    // Reads items[0] of a finish argument as Record and assumes the argument holds an items array.
    template<typename Record>
    static std::shared_ptr<Record> first(base::Dictionary const& argument)
    {
        return argument.get("items").at(0).objectAs<Record>();
    }
};

// Builds a Dictionary from braces so that cases can write their parameters inline.
base::Dictionary params(std::initializer_list<base::Dictionary::Entry> entries)
{
    return base::Dictionary(entries);
}

} // namespace

TEST_F(VelmoServiceDispatchTest, EveryFlagFromRequestToFinishOperation)
{
    // One row per flag: how to send, the expected method, URL and form, the reply body, the
    // operation that should hear it and a check on its argument.
    struct Case {
        int flag;
        std::function<void(VelmoService&)> send;
        char const* method;
        std::string url;
        Fields form;
        std::string reply;
        // Empty: the reply is read and nobody hears it.
        std::string operation;
        std::function<void(base::Dictionary const&)> check;
    };
    // Builds a check that the argument holds only items and that its first deal has the given id.
    auto const dealIdIs = [](int id) {
        return [id](base::Dictionary const& argument) {
            EXPECT_EQ(argument.size(), 1u);
            auto deal = first<app::VelmoDealVo>(argument);
            ASSERT_TRUE(deal);
            EXPECT_EQ(deal->dealId, id);
        };
    };
    // Used for operations that pass the parsed reply on unchanged: the argument must equal the
    // object in ok.
    auto const replyAsItCame = [](base::Dictionary const& argument) {
        EXPECT_EQ(argument, (base::Dictionary { { "status", 1 }, { "msg", "成功" } }));
    };
    std::string const ok = R"({"status": 1, "msg": "成功"})";
    std::string const oneDeal = R"([{"id": 7, "title": "秋冬加厚毛呢外套"}])";
    std::string const banner = R"([{"id": 3, "banner_type": 22, "title": "双十二", "value": "880101"}])";
    auto const bannerRead = [](base::Dictionary const& argument) {
        auto item = first<app::VelmoBannerVo>(argument);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->title, "双十二");
        EXPECT_EQ(item->bannerType, base::Value(22));
    };

    // Worked paging: selling deals with pageSize 20 and pageNum 3 give offset (3 - 1) * 20 = 40.
    // An empty categoryUrlName drops url_name from the tomorrow query, and will-sell deals with no
    // beginTime send -2. Flags 108, 111 and 115 have an empty operation, so their replies reach no
    // delegate.
    Case const cases[] = {
        { 100, [](auto& s) { s.getTodayDeals(params({ { "pageSize", "20" }, { "pageNum", "1" }, { "categoryUrlName", "nvzhuang" } })); },
            "GET", "http://main.test/velmo/prdofcategory.json?image_type=all&per_page_count=20&page=1&url_name=nvzhuang&cids=3%2C5",
            {}, oneDeal, "getTodayDealsFinish",
            [](base::Dictionary const& argument) {
                auto deal = first<app::VelmoDealVo>(argument);
                ASSERT_TRUE(deal);
                EXPECT_TRUE(deal->isTodayDeal);
                EXPECT_EQ(deal->title, "秋冬加厚毛呢外套");
            } },
        { 106, [](auto& s) { s.getTomorrowDeals(params({ { "pageSize", "20" }, { "pageNum", "2" }, { "categoryUrlName", "" } })); },
            "GET", "http://main.test/velmo/prdoftomorrow.json?image_type=all&per_page_count=20&page=2&cids=3%2C5", {}, oneDeal,
            "getTomorrowDealsFinish",
            [](base::Dictionary const& argument) {
                auto deal = first<app::VelmoDealVo>(argument);
                ASSERT_TRUE(deal);
                EXPECT_FALSE(deal->isTodayDeal);
            } },
        { 101, [](auto& s) { s.getPreviewDeals(params({ { "pageSize", "20" }, { "pageNum", "1" } })); }, "GET",
            "http://main.test/v1/deals/tomorrow?image_type=all&per_page=20&page=1", {}, oneDeal, "getPreviewDealsFinish",
            dealIdIs(7) },
        { 102,
            [](auto& s) {
                s.getSellingDeals(params({ { "pageSize", "20" }, { "pageNum", "3" }, { "oos", "0" }, { "beginTime", "-1" },
                    { "imageType", "small" } }));
            },
            "GET", "http://user.test/deals/hot_deals?limit=20&offset=40&oos=0&beginTime=-1&image_type=small&model=iPhone5%2C2&deviceId=DEV1",
            {}, R"({"sellingCount": 12, "toSellCount": "3", "deals": [{"id": 7}]})", "getSellingDealsFinish",
            [](base::Dictionary const& argument) {
                EXPECT_EQ(argument.get("sellingCount"), base::Value("12"));
                EXPECT_EQ(argument.get("toSellCount"), base::Value("3"));
                EXPECT_EQ(argument.get("items").count(), 1u);
            } },
        { 103, [](auto& s) { s.getWillSellDeals(params({ { "pageSize", "20" }, { "pageNum", "1" } })); }, "GET",
            "http://user.test/deals/will_hot_deals?limit=20&offset=0&beginTime=-2&model=iPhone5%2C2&deviceId=DEV1", {},
            R"({"deals": []})", "getWillSellDealsFinish",
            [](base::Dictionary const& argument) {
                EXPECT_EQ(argument.get("sellingCount"), base::Value("0"));
                EXPECT_EQ(argument.get("items").count(), 0u);
            } },
        { 104, [](auto& s) { s.getTopicDetailForPush(params({ { "topicId", "77" } })); }, "GET",
            "http://company.test/pushv3/topic?topicid=77", {}, R"({"id": 77, "title": "年货节", "show_model": "1"})",
            "getTopicDetailForPushFinish",
            [](base::Dictionary const& argument) {
                auto advert = argument.get("item").objectAs<app::VelmoAdvertVo>();
                ASSERT_TRUE(advert);
                EXPECT_EQ(advert->aId, "77");
                EXPECT_EQ(advert->title, "年货节");
                EXPECT_TRUE(advert->show_model);
            } },
        { 105, [](auto& s) { s.getTopicActivityDeals(params({ { "topic_ids", "7,8" }, { "pageSize", "10" }, { "pageNum", "1" } })); },
            "GET", "http://main.test/v2/deals?ids=7%2C8&image_type=all&per_page=10&page=1", {},
            R"({"objects": [{"id": 7}, {"id": 8}], "meta": {"has_next": 0}})", "getTopicActivityDealsFinish",
            [](base::Dictionary const& argument) {
                EXPECT_EQ(argument.size(), 1u);
                EXPECT_EQ(argument.get("items").count(), 2u);
            } },
        { 107, [](auto& s) { s.getDealDetail(params({ { "dealId", "7" } })); }, "GET",
            "http://main.test/v2/deals?image_type=all&ids=7", {}, oneDeal, "getDealDetailFinish", dealIdIs(7) },
        { 116, [](auto& s) { s.getStartSellRemind(params({ { "ids", "7" } })); }, "GET",
            "http://main.test/v2/deals?image_type=all&page=1&per_page=100&ids=7", {}, R"({"objects": [{"id": 7}]})",
            "getStartSellRemindFinish", dealIdIs(7) },
        { 108, [](auto& s) { s.getAdvertisement({}); }, "GET", "http://main.test/api/velmo/app.json", {}, ok, "", nullptr },
        { 109, [](auto& s) { s.getAppList({}); }, "GET",
            "http://company.test/recommendv2/api/v1/recommendv2/?format=json&platform=iPhone&product=velmo", {},
            R"({"objects": [{"displayname": "米粒日历", "id": 7}]})", "getAppListFinish",
            [](base::Dictionary const& argument) {
                auto item = first<app::VelmoAppVo>(argument);
                ASSERT_TRUE(item);
                EXPECT_EQ(item->name, "米粒日历");
                EXPECT_EQ(item->appId, "7");
            } },
        { 110, [](auto& s) { s.getCategory({}); }, "GET", "http://main.test/velmo/category.json", {},
            R"([{"id": 1, "category_name": "女装"}])", "getCategoryFinish",
            [](base::Dictionary const& argument) {
                EXPECT_EQ(argument.get("dataStr"), base::Value(R"([{"id": 1, "category_name": "女装"}])"));
            } },
        { 111, [](auto& s) { s.getTomorrowAdvert({}); }, "GET", "http://main.test/velmo/prdofrecommend.json", {}, ok, "",
            nullptr },
        { 112, [](auto& s) { s.getCheckConfig({}); }, "GET",
            "http://main.test/api/checkconfig/v3?product=velmo&platform=iphone&trackid=AppStore&cityid=1", {},
            R"({"soft": {"version": "4.3.0"}})", "getCheckConfigFinish",
            [](base::Dictionary const& argument) { EXPECT_TRUE(argument.get("soft").isObject()); } },
        { 113, [](auto& s) { s.getTodayListBanner(params({ { "urlName", "home" } })); }, "GET",
            "http://main.test/velmo/bannerv2.json?platform=iPhone&cityid=1&channelid=AppStore&url_name=home", {}, banner,
            "getTodayListBannerFinish", bannerRead },
        { 114, [](auto& s) { s.getShowCheapClassifyBanner(params({ { "bannerkind", "2" } })); }, "GET",
            "http://main.test/velmo/hotbanner.json?platform=iPhone&cityid=1&channelid=AppStore&pagetype=2", {}, banner,
            "getShowCheapClassifyBannerFinish", bannerRead },
        { 115, [](auto& s) { s.getStartInfo({}); }, "GET",
            "http://main.test/velmo/startinfo.json?platform=iPhone&cityid=1&channelid=AppStore&version=iphone5", {}, ok, "",
            nullptr },
        { 117, [](auto& s) { s.checkins(params({ { "checkin", "1" } })); }, "POST", "http://user.test/checkins",
            { { "checkin", "1" }, { "check_phone", "1" }, { "channel", "velmo|DEV1|iphone|4.2.0|AppStore" } }, ok,
            "checkinsFinish", replyAsItCame },
        { 118,
            [](auto& s) {
                // The parameter key end_date_date is what fills end_time in the query.
                s.getCheckinsHistory(params({ { "user_id", "9" }, { "start_date", "2026-12-01" }, { "end_date_date", "2026-12-13" } }));
            },
            "GET",
            "http://main.test/integral/bill?user_id=9&query_type=add&start_time=2026-12-01&end_time=2026-12-13&page=1&per_page=40"
            "&rule_type=sign&product=velmo",
            {}, ok, "checkinsHistoryFinish", replyAsItCame },
        { 151, [](auto& s) { s.addOpenGroupRemind(params({ { "dealId", "7" } })); }, "POST", "http://user.test/cn/kt/add",
            { { "deal_id", "7" }, { "product", "velmo" }, { "device_id", "tok" } }, ok, "addOpenGroupRemindFinish", replyAsItCame },
        { 152, [](auto& s) { s.deleteOpenGroupRemind(params({ { "ids", "7,8" } })); }, "POST", "http://user.test/cn/kt/del",
            { { "deal_id", "7,8" }, { "product", "velmo" }, { "device_id", "tok" } }, ok, "deleteOpenGroupRemindFinish",
            replyAsItCame },
        { 153, [](auto& s) { s.dealSubscibe(params({ { "dealId", "7" } })); }, "POST", "http://main.test/cn/deal_subscibe",
            { { "deal_id", "7" }, { "date", app::todayDateText() } }, "1", "dealSubscibeFinish",
            [](base::Dictionary const& argument) { EXPECT_EQ(argument.get("status"), base::Value("1")); } },
        { 154, [](auto& s) { s.getRecommendCid(params({ { "from", "home" } })); }, "GET",
            "http://user.test/v1/cn/get_cid?device_id=DEV1", {}, ok, "getRecommendCidFinish", replyAsItCame },
        { 155, [](auto& s) { s.weixinFollowCheck({}); }, "POST", "http://m.test/m/hd/wx_follow_check", {}, ok,
            "weixinFollowCheckFinish", replyAsItCame },
        // Replies of kinds no operation asks for still reach their operations.
        { 150, [this](auto&) { sendMarked(150); }, "POST", "http://main.test/marked", {}, oneDeal, "searchDealsFinish",
            dealIdIs(7) },
        { 156, [this](auto&) { sendMarked(156); }, "POST", "http://main.test/marked", {}, ok, "qqZoneFollowCheckFinish",
            replyAsItCame },
    };
    // Each case clears the log and counts requests first, which proves that one send adds exactly
    // one request.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.flag);
        delegate->heard.clear();
        auto const sent = transport().requests().size();
        c.send(*service);
        ASSERT_EQ(transport().requests().size(), sent + 1);
        auto const& request = transport().last().request;
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(lastUrl(), c.url);
        EXPECT_EQ(request.fields, c.form);
        // Flag 155 posts with no form fields, and its body must be empty too.
        if (c.flag == 155) {
            EXPECT_TRUE(request.body.empty());
        }
        // While the reply is pending, the request sits alone in requestArray with its flag.
        // Answering removes it whether or not an operation hears it.
        ASSERT_EQ(service->requestArray().size(), 1u);
        EXPECT_EQ(service->requestArray()[0]->serviceMethodFlag(), c.flag);

        answer(200, c.reply);
        EXPECT_TRUE(service->requestArray().empty());
        if (c.operation.empty()) {
            EXPECT_TRUE(delegate->heard.empty());
            continue;
        }
        ASSERT_EQ(delegate->heard.size(), 1u);
        EXPECT_EQ(delegate->heard[0].operation, c.operation);
        c.check(delegate->heard[0].argument);
    }
}

TEST_F(VelmoServiceDispatchTest, RequestsThatKeepTheirParametersOrUseTheCache)
{
    // The topic request keeps its parameters as serviceData and allows a compressed reply.
    // Category caches permanently for 3600 seconds, asking the server first and falling back to
    // the stored copy. Deal detail does neither.
    base::Value const topic = params({ { "topicId", "77" } });
    service->getTopicDetailForPush(topic);
    EXPECT_EQ(service->requestArray().back()->serviceData(), topic);
    EXPECT_TRUE(service->requestArray().back()->allowsCompressedResponse());

    service->getCategory({});
    auto const& category = service->requestArray().back();
    EXPECT_TRUE(category->downloadCache());
    EXPECT_EQ(category->cachePolicy(), net::CachePolicy::AskServerFallBackToStored);
    EXPECT_EQ(category->secondsToCache(), 3600);
    EXPECT_EQ(category->cacheStorage(), net::CacheStorage::Permanent);

    service->getDealDetail(params({ { "dealId", "7" } }));
    EXPECT_FALSE(service->requestArray().back()->downloadCache());
    EXPECT_FALSE(service->requestArray().back()->allowsCompressedResponse());
}

TEST_F(VelmoServiceDispatchTest, ValuesAreEncodedOneByOne)
{
    // Each value is encoded on its own, so the & and = inside dealId become %26 and %3D and cannot
    // add a second ids key. Text outside ASCII and the space become percent escapes, with the
    // space as %20.
    service->getDealDetail(params({ { "dealId", "7&ids=8" } }));
    EXPECT_EQ(lastUrl(), "http://main.test/v2/deals?image_type=all&ids=7%26ids%3D8");
    service->getTodayListBanner(params({ { "urlName", "女装 秋" } }));
    EXPECT_EQ(lastUrl(),
        "http://main.test/velmo/bannerv2.json?platform=iPhone&cityid=1&channelid=AppStore&url_name=%E5%A5%B3%E8%A3%85%20%E7%A7%8B");
}

TEST_F(VelmoServiceDispatchTest, HotDealPagesAndBeginTimes)
{
    struct Case {
        char const* pageNum;
        char const* beginTime;
        std::string query;
    };
    // 10:00 today in the device's zone (Asia/Shanghai), as seconds since 1970 cut to ten characters.
    base::DateFormatter const formatter("yyyy-MM-dd HH:mm:ss");
    // Parses today's date from currentDateStr at ten o'clock; the parse must succeed for the "10"
    // case to have an expected value.
    auto const tenOClock = formatter.parse(app::VelmoUtil::currentDateStr().substr(0, 10) + " 10:00:00");
    ASSERT_TRUE(tenOClock);
    auto const seconds = std::to_string(tenOClock->wholeSeconds());
    // An absent or empty beginTime gives -2, "-1" passes through, "10" becomes today at ten in
    // seconds, and a non-numeric hour gives 0.000000. For the last row, (-2147483648 - 1) * 20 =
    // -42949672980.
    Case const cases[] = {
        { "1", nullptr, "limit=20&offset=0&beginTime=-2" },
        { "3", "", "limit=20&offset=40&beginTime=-2" },
        { "1", "-1", "limit=20&offset=0&beginTime=-1" },
        { "1", "10", "limit=20&offset=0&beginTime=" + seconds.substr(0, 10) },
        { "1", "早上", "limit=20&offset=0&beginTime=0.000000" },
        // The page before the lowest one is worked out past an int, not wrapped.
        { "-2147483648", nullptr, "limit=20&offset=-42949672980&beginTime=-2" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.query);
        base::Dictionary values { { "pageSize", "20" }, { "pageNum", c.pageNum } };
        if (c.beginTime)
            values.set("beginTime", c.beginTime);
        service->getSellingDeals(values);
        // Every selling request appends model and deviceId after the query of its case.
        EXPECT_EQ(lastUrl(), "http://user.test/deals/hot_deals?" + c.query + "&model=iPhone5%2C2&deviceId=DEV1");
    }
}

TEST_F(VelmoServiceDispatchTest, StartInfoAsksForTheTallPictureOnlyOnATallPhone)
{
    // Heights 480 and 568 and a tablet are tried in turn, and each getStartInfo call reads the
    // profile current at the time.
    for (auto const& [profile, tall] : { std::pair { base::DeviceProfile::phone(480), false },
             std::pair { base::DeviceProfile::tablet(), false }, std::pair { base::DeviceProfile::phone(568), true } }) {
        base::DeviceProfile::setCurrent(profile);
        service->getStartInfo({});
        EXPECT_EQ(lastUrl().find("version=iphone5") != std::string::npos, tall);
    }
}

// A flag this service has no operation for (none sends it) hears nothing; its request still
// leaves the list.
TEST_F(VelmoServiceDispatchTest, UnknownFlagsLeadToNoDelegateOperation)
{
    // 108 is in this list too: a marked request with it, like the real call in the first test, is
    // heard by nobody.
    for (int const flag : { 0, 99, 108, 130, 149, 157 }) {
        SCOPED_TRACE(flag);
        delegate->heard.clear();
        sendMarked(flag);
        answer(200, R"({"status": 1})");
        EXPECT_TRUE(delegate->heard.empty());
        EXPECT_TRUE(service->requestArray().empty());
    }
}

TEST_F(VelmoServiceDispatchTest, WrongShapesReachTheFailurePath)
{
    struct Case {
        int flag;
        std::string reply;
    };
    Case const cases[] = {
        // A list where a dictionary belongs, and the other way round.
        { 100, R"({"deals": []})" },
        { 107, R"({"objects": {"id": 7}})" },
        { 102, "[]" },
        { 104, "[]" },
        { 109, R"(["text"])" },
        { 113, R"({"banners": []})" },
        { 117, "[1, 2]" },
        { 156, "[7]" },
    };
    // Each reply has a shape the flag's reader does not accept, for instance a list where a
    // dictionary belongs.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.flag);
        delegate->heard.clear();
        sendMarked(c.flag);
        answer(200, c.reply);
        // The failure is reported once, as didNetworkError, carrying the flag, the request and an
        // error whose code is the HTTP status 200.
        ASSERT_EQ(delegate->heard.size(), 1u);
        EXPECT_EQ(delegate->heard[0].operation, "didNetworkError");
        auto const& info = delegate->heard[0].argument;
        EXPECT_EQ(info.get("serviceMethod"), base::Value(c.flag));
        EXPECT_TRUE(info.get("request").isObject());
        auto error = info.get("error").objectAs<kd::KDErrorDescription>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCode, 200);
        EXPECT_TRUE(service->requestArray().empty());
    }
}

TEST_F(VelmoServiceDispatchTest, BodiesThatAreNotJsonGiveEmptyResults)
{
    // A body that is not JSON is not an error. List readers give empty items, the hot-deal reader
    // gives "0" counters and the category reader passes the raw text on as dataStr.
    std::string const page = "<html>服务器维护中</html>";
    service->getTodayDeals(params({ { "pageSize", "20" }, { "pageNum", "1" } }));
    answer(200, page);
    service->getSellingDeals(params({ { "pageSize", "20" }, { "pageNum", "1" } }));
    answer(200, page);
    service->getCategory({});
    answer(200, page);
    service->getTodayListBanner({});
    answer(200, page);

    // One finish operation is heard per request, in send order.
    ASSERT_EQ(delegate->heard.size(), 4u);
    EXPECT_EQ(delegate->heard[0].argument, (base::Dictionary { { "items", base::Array() } }));
    EXPECT_EQ(delegate->heard[1].argument,
        (base::Dictionary { { "sellingCount", "0" }, { "toSellCount", "0" }, { "items", base::Array() } }));
    EXPECT_EQ(delegate->heard[2].argument, (base::Dictionary { { "dataStr", page } }));
    EXPECT_EQ(delegate->heard[3].argument, (base::Dictionary { { "items", base::Array() } }));
}

TEST_F(VelmoServiceDispatchTest, FailedRequestsAndDelegatesThatCameLate)
{
    // The delegate is read when the reply comes, not when the request goes.
    service->setDelegate({});
    // Sent with no delegate. The one set before the reply hears getDealDetailFinish, even though
    // "[]" holds no deal.
    service->getDealDetail(params({ { "dealId", "7" } }));
    service->setDelegate(delegate);
    answer(200, "[]");
    ASSERT_EQ(delegate->heard.size(), 1u);
    EXPECT_EQ(delegate->heard[0].operation, "getDealDetailFinish");

    // No reply at all: didNetworkError with the flag, no finish operation.
    delegate->heard.clear();
    service->getPreviewDeals({});
    // The fake transport times out the pending request, and the failure reaches the delegate only
    // once the main run loop has run until idle.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::Timeout));
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(delegate->heard.size(), 1u);
    EXPECT_EQ(delegate->heard[0].operation, "didNetworkError");
    EXPECT_EQ(delegate->heard[0].argument.get("serviceMethod"), base::Value(101));
    // A failed request is also removed from requestArray, just like an answered one.
    EXPECT_TRUE(service->requestArray().empty());
}
