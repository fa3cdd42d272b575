/*
 * Checks the VelmoUtil helpers: deal begin and expiry against now, date texts against now, the
 * daily start log, sold-count and JSON texts, pay prices, turning a passport reply into a user,
 * banner request parameters, the deal page URL, button images and the login check run in a web
 * view. SetUp pins the clock half a second past noon of one day, so the cases can show when a
 * helper cuts now to whole seconds or to its format. at parses local texts, dbPath names the
 * database under the app's base folder, and queryKeys reduces a URL to the order of its query
 * keys.
 */
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoStartLogDao.h"
#include "app/core/VelmoUtil.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoStartLogVo.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScriptedPageEngine.h"
#include "platform/ui/WebView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

#include <functional>
#include <gtest/gtest.h>

using app::VelmoDataModelSingleton;
using app::VelmoUtil;
using base::Value;

namespace {

class VelmoUtilTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // The extra half second lets cases tell comparisons with the exact time from comparisons
        // cut to whole seconds.
        clock().setNow(at("2024-03-05 12:00:00").seconds + 0.5);
    }

    // A local time of the device zone (the fixture's Asia/Shanghai).
    static base::Date at(char const* text)
    {
        auto date = base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(text);
        EXPECT_TRUE(date) << text;
        return date.value_or(base::Date {});
    }

    static std::string dbPath() { return base::FileManager::join(kd::KDFileUtil::getBaseDir(), "kd.sqlite"); }

    // The keys of the URL's query, in order, joined by blanks.
    static std::string queryKeys(std::string const& url)
    {
        std::vector<std::string> keys;
        // Everything after the first question mark is split on ampersands; without one, find gives
        // npos and npos + 1 wraps to 0, so the whole URL is split instead.
        for (auto const& part : base::split(url.substr(url.find('?') + 1), "&"))
            keys.push_back(part.substr(0, part.find('=')));
        return base::join(keys, " ");
    }
};

} // namespace

// isBeginStarted is true while the begin time is still ahead of now. With now half a second past
// noon, a begin at noon has begun and an expiry at noon has passed, while one second later neither
// holds. Missing or unreadable times and a missing deal give false for both.
TEST_F(VelmoUtilTest, DealTimesAgainstNow)
{
    struct Case {
        std::optional<std::string> beginTime;
        std::optional<std::string> expireTime;
        bool notBegun;
        bool expired;
    } const cases[] = {
        { "2024-03-05 12:01:00", "2024-03-06 12:00:00", true, false },
        { "2024-03-04 12:00:00", "2024-03-05 11:59:00", false, true },
        { "2024-03-05 12:00:00", "2024-03-05 12:00:00", false, true },
        { "2024-03-05 12:00:01", "2024-03-05 12:00:01", true, false },
        { std::nullopt, std::nullopt, false, false },
        { "tomorrow", "2024-03-05", false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.beginTime.value_or("(none)"));
        auto deal = std::make_shared<app::VelmoDealVo>();
        deal->beginTime = c.beginTime;
        deal->expireTime = c.expireTime;
        EXPECT_EQ(VelmoUtil::isBeginStarted(deal), c.notBegun);
        EXPECT_EQ(VelmoUtil::isDealExpired(deal), c.expired);
    }
    EXPECT_FALSE(VelmoUtil::isBeginStarted(nullptr));
    EXPECT_FALSE(VelmoUtil::isDealExpired(nullptr));
}

TEST_F(VelmoUtilTest, DateTextsAgainstNow)
{
    struct Later {
        char const* date;
        char const* format;
        bool nowIsLater;
    } const later[] = {
        { "2024-03-05 11:59:59", "yyyy-MM-dd HH:mm:ss", true },
        // Now is cut to the format: half a second past noon is not later than noon.
        { "2024-03-05 12:00:00", "yyyy-MM-dd HH:mm:ss", false },
        { "2024-03-05", "yyyy-MM-dd", false },
        { "2024-03-04", "yyyy-MM-dd", true },
        { "2024-03-05", "yyyy-MM-dd HH:mm:ss", false },
    };
    for (auto const& c : later)
        EXPECT_EQ(VelmoUtil::isDayuCurrentDate(c.date, c.format), c.nowIsLater) << c.date << " " << c.format;

    // time8 is true for any time up to eight hours ahead of now, past times included: just under
    // eight hours ahead is within, just over is not, and an unreadable text is not.
    struct Within {
        char const* time;
        bool within;
    } const within[] = {
        { "2024-03-05 19:59:59", true },
        { "2024-03-05 20:00:01", false },
        { "2024-01-01 00:00:00", true },
        { "soon", false },
    };
    // Captures log output for the time8 checks, unreadable text included.
    LogCapture log;
    for (auto const& c : within)
        EXPECT_EQ(VelmoUtil::time8(c.time), c.within) << c.time;

    // The default format has whole seconds, so the half second past noon is dropped.
    EXPECT_EQ(VelmoUtil::currentDateStr(), "2024-03-05 12:00:00");
    EXPECT_EQ(VelmoUtil::currentDateStr("yyyy/MM/dd"), "2024/03/05");
    EXPECT_EQ(VelmoUtil::getHomeTodayState(), "20240305");
    // A day-only format parses to local midnight of that day; text in another layout gives no
    // date.
    EXPECT_EQ(VelmoUtil::dateFromString("05.03.2024", "dd.MM.yyyy"), at("2024-03-05 00:00:00"));
    EXPECT_EQ(VelmoUtil::dateFromString("2024-03-05", "dd.MM.yyyy"), std::nullopt);
}

TEST_F(VelmoUtilTest, StartLogKeepsEachDaysFirstStart)
{
    VelmoUtil::saveAppStartDate();
    // Without the database file the start is not recorded and no file is created.
    EXPECT_FALSE(base::FileManager::exists(dbPath())) << "without the database nothing is recorded or made";

    app::VelmoStartLogDao { dbPath() }; // the database in place, as the first launch copies it
    double const first = clock().now();
    // Noon and six hours later fall on one day and six the next morning on the following day, so
    // two rows are expected, each stamped with its day's first start.
    VelmoUtil::saveAppStartDate();
    clock().advance(6 * 3600);
    VelmoUtil::saveAppStartDate();
    clock().advance(12 * 3600);
    double const nextDay = clock().now();
    VelmoUtil::saveAppStartDate();

    app::VelmoStartLogDao log(dbPath());
    auto today = log.getLogById("20240305");
    auto tomorrow = log.getLogById("20240306");
    ASSERT_TRUE(today && tomorrow);
    EXPECT_EQ(today->date, base::Date { first });
    EXPECT_EQ(tomorrow->date, base::Date { nextDay });
    EXPECT_EQ(today->startCount, 1);
    EXPECT_EQ(tomorrow->startCount, 1);
    // The second row is stamped exactly at now and the query includes it, so both rows count.
    EXPECT_EQ(log.getLogsBefore(base::Date::now()).size(), 2u);
}

// Counts up to 10000 are shown as they are; above that they are shown in units of 10000 with one
// decimal and a trailing .0 dropped: 12345 gives 1.2, 19999 rounds to 2.0 and shows as 2, and
// 1234567 gives 123.5.
TEST_F(VelmoUtilTest, SoldCounts)
{
    struct Case {
        int count;
        char const* text;
    } const cases[] = {
        { 0, "0" },
        { 9999, "9999" },
        { 10000, "10000" },
        { 10001, "1万" },
        { 12345, "1.2万" },
        { 15000, "1.5万" },
        { 19999, "2万" },
        { 20000, "2万" },
        { 1234567, "123.5万" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(VelmoUtil::formatSoldCount(c.count), c.text) << c.count;
}

TEST_F(VelmoUtilTest, ShareChannelsThatNeedTheEditPage)
{
    // Only channels 2233 through 2235 need the edit page; the loop also checks the neighbours on
    // each side.
    for (long channel = 2230; channel <= 2240; ++channel)
        EXPECT_EQ(VelmoUtil::needShowShareEditPage(channel), channel >= 2233 && channel <= 2235) << channel;
}

TEST_F(VelmoUtilTest, JsonTextsAndPayPrices)
{
    struct Case {
        std::optional<std::string_view> text;
        Value value;
    } const cases[] = {
        { "[1,2]", *base::parseJson("[1, 2]") },
        { R"({"a": {"b": null}})", *base::parseJson(R"({"a": {"b": null}})") },
        { "not json", Value() },
        { "", Value() },
        { "42", Value() },
        { std::nullopt, Value::emptyDictionary() },
    };
    for (auto const& c : cases)
        EXPECT_EQ(VelmoUtil::jsonDict(c.text), c.value) << c.text.value_or("(no text)");

    EXPECT_EQ(VelmoUtil::convertToPayPrice("19.9").text(), "19.9");
    // Three times 19.9 gives exactly 59.7, so the pay price does not show float rounding; text
    // that is not a number gives NaN.
    EXPECT_EQ((VelmoUtil::convertToPayPrice("19.9") * 3).text(), "59.7");
    EXPECT_TRUE(VelmoUtil::convertToPayPrice("free").isNaN());
}

TEST_F(VelmoUtilTest, PassportReplyBecomesTheSignedInUser)
{
    struct Case {
        char const* reply;
        std::optional<std::string> userId;
        int userStatus;
    } const cases[] = {
        { R"({"id": 123, "active_status": 1})", "123", 2 },
        { R"({"id": "123", "active_status": 0})", "123", 1 },
        { R"({"id": null, "active_status": 5})", std::nullopt, 2 },
    };
    for (auto const& c : cases) {
        auto user = VelmoUtil::convertJSONToUser(*base::parseJson(std::string(c.reply)));
        ASSERT_TRUE(user);
        EXPECT_EQ(user->userId, c.userId) << c.reply;
        EXPECT_EQ(user->userStatus, c.userStatus) << c.reply;
        // The login time is the pinned now.
        EXPECT_EQ(user->lastLoginTime, base::Date::now());
    }
}

TEST_F(VelmoUtilTest, BannerParameters)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->place().city = nullptr;
    state->versions().partner = std::nullopt;
    state->versions().product = std::nullopt;
    state->session().userType = 0;
    // With no city the city id defaults to 1, and with no partner, product or saved identity only
    // the city id and user type are sent.
    EXPECT_EQ(Value(VelmoUtil::requestBannerParams()), *base::parseJson(R"({"cityid": "1", "userType": 0})"));

    auto city = std::make_shared<kd::KDCityVo>();
    city->cityId = "21";
    state->place().city = city;
    state->versions().partner = "AppStore";
    state->session().userType = 2;
    state->versions().product = "velmo";
    // A saved identity of 5 is expected as user role 4, next to the city id, the partner as
    // channel id and the product as product key.
    app::VelmoConfigManage().saveUserIdentity("5");
    EXPECT_EQ(Value(VelmoUtil::requestBannerParams()),
        *base::parseJson(R"({"cityid": "21", "channelid": "AppStore", "userType": 2, "userRole": "4", "productkey": "velmo"})"));
}

TEST_F(VelmoUtilTest, DealPageUrlNamesThisApp)
{
    // The query keys the URL always carries, in this order.
    auto const shared = "type sjs platform source version channelId deviceId dealId sid sche cType resolution return utype";
    struct Case {
        char const* name;
        std::function<void(VelmoDataModelSingleton&)> arrange;
        char const* platform; // nullptr: no platform parameter
        std::string keys;
    } const cases[] = {
        { "the header's platform", [](auto& s) {
             auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
             header->platform = "iphone";
             s.versions().headerVo = header; },
            "iphone", shared },
        { "before the header, the configured platform", [](auto& s) { s.versions().platform = "ipod"; }, "ipod", shared },
        { "nothing configured", [](auto& s) { s.versions().platform = std::nullopt; }, "iPhone", shared },
        { "a header without a platform", [](auto& s) { s.versions().headerVo = std::make_shared<kd::KDLogAnalysisBaseHeader>(); },
            nullptr, "type sjs source version channelId deviceId dealId sid sche cType resolution return utype" },
        { "a tablet", [](auto& s) {
             base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
             s.versions().headerVo = std::make_shared<kd::KDLogAnalysisBaseHeader>(); },
            "iPad", shared },
        { "a list version", [](auto& s) { s.lists().listVersion = "v 2"; }, "iphone", std::string(shared) + " listVersion" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared state and device profile are reset each row, so one row's arrangement, the
        // tablet profile included, never leaks into the next.
        VelmoDataModelSingleton::resetForTesting();
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone());
        auto state = VelmoDataModelSingleton::sharedInstance();
        state->versions().currentVersion = "1.1.0";
        state->versions().partner = "AppStore";
        state->macAddress("3C0754ABCD");
        state->place().city = nullptr;
        state->versions().headerVo = nullptr;
        c.arrange(*state);

        auto url = VelmoUtil::DealDetailURLFormat("http://m.example.com/d", "12345", 3, std::nullopt, "");
        EXPECT_EQ(queryKeys(url), c.keys);
        EXPECT_TRUE(base::contains(url, "?type=web&sjs=1&"));
        EXPECT_TRUE(base::contains(url, "&source=velmo_app&"));
        if (c.platform) {
            EXPECT_TRUE(base::contains(url, std::string("&platform=") + c.platform + "&")) << url;
        }
        // No missing value may be printed into the URL as a null marker.
        EXPECT_FALSE(base::contains(url, "(null)"));
    }
    // The state of the last row still holds here, so its list version ends the URL, with the blank
    // encoded as %20.
    EXPECT_TRUE(base::hasSuffix(VelmoUtil::DealDetailURLFormat("http://h/d", "1", 0, {}, {}), "&utype=0&listVersion=v%202"));
}

TEST_F(VelmoUtilTest, PicturesForButtons)
{
    // The image matches the rect in pixels at scale 1 and is filled with the opaque color; a
    // zero-sized rect gives no image.
    auto image = VelmoUtil::imageWithColor(ui::Color::hex(0xF4F4F4), { { 0, 0 }, { 3, 2 } });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 3);
    EXPECT_EQ(image->pixelHeight(), 2);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->pixelAt(2, 1), (ui::Pixel { 0xF4, 0xF4, 0xF4, 0xFF }));
    EXPECT_FALSE(VelmoUtil::imageWithColor(ui::Color::hex(0), { { 0, 0 }, { 0, 0 } }));

    auto button = ui::Button::create();
    // The button gets the image as background for both the normal and the selected state,
    // stretched around one-point caps and with the same pixels.
    VelmoUtil::resetButton(*button, image);
    for (unsigned state : { ui::ControlState::Normal, ui::ControlState::Selected }) {
        auto background = button->backgroundImageForState(state);
        ASSERT_TRUE(background) << state;
        EXPECT_EQ(background->capInsets().top, 1);
        EXPECT_EQ(background->capInsets().left, 1);
        EXPECT_EQ(background->leftCapWidth(), 1);
        EXPECT_EQ(background->topCapHeight(), 1);
        EXPECT_EQ(background->pixels(), image->pixels());
    }
}

TEST_F(VelmoUtilTest, MarketplaceLoginTipAsksThePage)
{
    // The scripted page answers by exact script text, so this must match the test expression the
    // helper runs after its two lookups.
    auto const test = "__temp_muu_1_ != null || __temp_muu_2_ != null";
    for (auto const& answer : { "true", "false" }) {
        auto webView = ui::WebView::create();
        auto page = ui::ScriptedPageEngine::create();
        webView->setPageEngine(page);
        page->setScriptResult(test, answer);
        // The helper returns the page's answer to the test expression as text, and runs exactly
        // the two lookups and the test, in that order.
        EXPECT_EQ(VelmoUtil::addTaobaoLoginTip(webView), answer);
        EXPECT_EQ(page->scripts(), (std::vector<std::string> {
                                       "var __temp_muu_1_ = document.getElementById('J_M_login');",
                                       "var __temp_muu_2_ = document.getElementById('J_Login');",
                                       test,
                                   }));
    }
    // Without a web view the answer is empty text.
    EXPECT_EQ(VelmoUtil::addTaobaoLoginTip(nullptr), "");
}
