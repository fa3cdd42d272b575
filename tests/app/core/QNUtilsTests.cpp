/*
 * Checks the QNUtils helpers: the request token digest, the Wi-Fi name taken from the device
 * profile, the deal page URL built from the shared app state, and the result code read from a QQ
 * share callback URL. The deal URL follows the same parameter order as feedback pages, with
 * "platform=iPhone" and "source=fendra_app", and adds return, sortId and utype at the end.
 * launchedState also sets a user id and user type 1, which becomes utype.
 */
#include "app/core/AppSecrets.h"
#include "app/core/QNUtils.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Core/KDCityVo.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Url.h"
#include "tests/support/TestFixture.h"

#include <functional>

using app::QNUtils;
using app::VelmoDataModelSingleton;

namespace {

class QNUtilsTest : public testing_support::MirelleTest {
protected:
    // A launched app with a signed-in user and a current city.
    static std::shared_ptr<VelmoDataModelSingleton> launchedState()
    {
        auto state = VelmoDataModelSingleton::sharedInstance();
        state->versions().currentVersion = "1.1.0";
        state->versions().partner = "AppStore";
        state->macAddress("3C0754ABCD");
        auto user = std::make_shared<app::KDUserVo>();
        user->userId = "1001";
        user->inviteCode = "INV42";
        state->session().user = user;
        auto city = std::make_shared<kd::KDCityVo>();
        city->cityId = "1";
        state->place().city = city;
        state->session().userType = 1;
        return state;
    }

    // The keys of the URL's query, in order, joined by blanks.
    static std::string queryKeys(std::string const& url)
    {
        std::vector<std::string> keys;
        // Splitting at the last '?' makes a base URL's own query part of the keys, as "x" in the
        // escaping test. With no '?', npos + 1 wraps to 0 and the whole URL counts as the query.
        auto query = url.substr(url.find_last_of('?') + 1);
        for (auto const& part : base::split(query, "&"))
            keys.push_back(part.substr(0, part.find('=')));
        return base::join(keys, " ");
    }
};

TEST_F(QNUtilsTest, TokenIsTheMd5OfTheJoinedTexts)
{
    struct Case {
        char const* platform;
        char const* openUdid;
        char const* fdid;
        char const* salt;
        char const* token;
    } const cases[] = {
        { "", "", "", "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "iphone", "", "fdid", "salt", "522d8e2ea12d341f3394dc1b599524b3" },
        { "京东", "a", "b", "c", "5bafd5929af94e3196fc571f5889c8a6" },
    };
    // The digests are fixed hex texts; any change to the join order, or to the bytes used for
    // non-ASCII input such as the Chinese platform name, changes them.
    for (auto const& c : cases)
        EXPECT_EQ(QNUtils::md5TokenStringPlatform(c.platform, c.openUdid, c.fdid, c.salt), c.token) << c.platform << c.fdid;

    // What an envelope request sends: the device's ids and the salt from the settings.
    auto salt = app::AppSecrets::shared().value(app::AppSecrets::requestTokenSalt);
    // The shipped bundle must carry the salt, so the envelope token can be pinned for the device
    // ids the fixture provides.
    ASSERT_TRUE(salt);
    EXPECT_EQ(QNUtils::md5TokenStringPlatform("iphone", base::DeviceIds::openUdid(), base::DeviceIds::advertisingId(), *salt),
        "91b22ab75974beb2b378fdeaf107d32b");
}

TEST_F(QNUtilsTest, WifiNameIsTheLastInterfacesThatHasOne)
{
    // With the profile the fixture starts from, no Wi-Fi name is found and the result is absent.
    EXPECT_EQ(QNUtils::currentWifiSSID(), std::nullopt);

    auto profile = base::DeviceProfile::phone();
    profile.wifiInterfaces = { { "en0", "Home" }, { "en1", "Office" }, { "en2", std::nullopt } };
    base::DeviceProfile::setCurrent(profile);
    // en0 and en1 both have names and en2 has none; the last one with a name, en1's "Office",
    // wins, so a nameless interface after it doesn't hide it.
    EXPECT_EQ(QNUtils::currentWifiSSID(), "Office");
}

TEST_F(QNUtilsTest, DealPageUrlCarriesTheAppsParametersInOrder)
{
    launchedState();
    // sid is "t" followed by the device id, and utype=1 comes from the session's userType.
    EXPECT_EQ(QNUtils::DealDetailURLFormat("http://m.example.com/deal/detail", "12345", 3, "7", "2"),
        "http://m.example.com/deal/detail?type=web&sjs=1&platform=iPhone&source=fendra_app&version=1.1.0"
        "&channelId=AppStore&deviceId=3C0754ABCD&dealId=12345&sid=t3C0754ABCD&mId=INV42&sche=karvo&cityId=1"
        "&cType=3&cId=7&resolution=640X1136&return=velmo_app&sortId=2&utype=1");

    // The base URL keeps its own query and escapes; every "ttid" in it, in any case, is renamed.
    EXPECT_TRUE(base::hasPrefix(QNUtils::DealDetailURLFormat("http://m.example.com/TTid/d?q=%26&Ttid=9", "1", 0, {}, {}),
        "http://m.example.com/__temp__/d?q=%26&__temp__=9&type=web&"));
    // No base URL: the query alone.
    EXPECT_TRUE(base::hasPrefix(QNUtils::DealDetailURLFormat(std::nullopt, "1", 0, {}, {}), "?type=web&"));
    // A base URL with a fragment gets the query before it, where the server sees it.
    auto const withFragment = QNUtils::DealDetailURLFormat("http://m.example.com/d?q=1#tab?x=2", "1", 0, {}, {});
    // The parameters go before '#': the base query "q=1" gets '&' and the app's parameters, and
    // the fragment "#tab?x=2" moves to the end untouched, so its '?' never starts the query.
    EXPECT_TRUE(base::hasPrefix(withFragment, "http://m.example.com/d?q=1&type=web&")) << withFragment;
    EXPECT_TRUE(base::hasSuffix(withFragment, "&utype=1#tab?x=2")) << withFragment;
}

TEST_F(QNUtilsTest, DealPageUrlLeavesOutMissingValues)
{
    // The full key order, expected whenever a case leaves every value in place.
    auto const all = "type sjs platform source version channelId deviceId dealId sid mId sche cityId cType cId resolution return sortId utype";
    struct Case {
        char const* name;
        std::function<void(VelmoDataModelSingleton&)> change;
        std::optional<std::string> categoryId;
        std::optional<std::string> sortId;
        char const* keys;
    } const cases[] = {
        { "everything", [](auto&) {}, "7", "2", all },
        { "signed out, no city", [](auto& s) { s.session().user = nullptr; s.place().city = nullptr; }, "7", "2",
            "type sjs platform source version channelId deviceId dealId sid sche cType cId resolution return sortId utype" },
        { "user without invite code", [](auto& s) { s.session().user->inviteCode.reset(); }, "7", "2",
            "type sjs platform source version channelId deviceId dealId sid sche cityId cType cId resolution return sortId utype" },
        { "empty category and sort", [](auto&) {}, "", "",
            "type sjs platform source version channelId deviceId dealId sid mId sche cityId cType resolution return utype" },
        { "no category or sort", [](auto&) {}, std::nullopt, std::nullopt,
            "type sjs platform source version channelId deviceId dealId sid mId sche cityId cType resolution return utype" },
        { "no version, channel or device id", [](auto& s) {
             s.versions().currentVersion = std::nullopt;
             s.versions().partner = std::nullopt;
             base::UserDefaults::standard().remove("macAddress"); },
            "7", "2", "type sjs platform source dealId mId sche cityId cType cId resolution return sortId utype" },
    };
    for (auto const& c : cases) {
        // Shared state and defaults are reset each time, so a cleared user or removed mac address
        // doesn't leak into the next case.
        VelmoDataModelSingleton::resetForTesting();
        base::UserDefaults::resetForTesting();
        auto state = launchedState();
        c.change(*state);
        auto url = QNUtils::DealDetailURLFormat("http://m.example.com/d", "12345", 3, c.categoryId, c.sortId);
        // Examples: clearing the invite code drops only mId; an empty or absent category and sort
        // drop cId and sortId; removing macAddress drops both deviceId and sid.
        EXPECT_EQ(queryKeys(url), c.keys) << c.name;
        // "(null)" would appear if a missing value were formatted instead of left out.
        EXPECT_FALSE(base::contains(url, "(null)")) << c.name;
    }
}

TEST_F(QNUtilsTest, DealPageValuesCannotAddParameters)
{
    auto state = launchedState();
    state->session().user->inviteCode = "a&b=c d";
    auto url = QNUtils::DealDetailURLFormat("http://m.example.com/d?x=1", "9&utype=0", 3, "%41", "s/1");
    // The base query's x stays first, and "9&utype=0" adds no second utype key.
    EXPECT_EQ(queryKeys(url), "x type sjs platform source version channelId deviceId dealId sid mId sche cityId cType cId resolution return sortId utype");
    EXPECT_TRUE(base::contains(url, "?x=1&type=web&"));
    EXPECT_TRUE(base::contains(url, "&dealId=9%26utype%3D0&"));
    EXPECT_TRUE(base::contains(url, "&mId=a%26b%3Dc%20d&"));
    // '%' itself is escaped, so "%41" arrives as the text "%41" and never as an already decoded
    // character.
    EXPECT_TRUE(base::contains(url, "&cId=%2541&"));
    EXPECT_TRUE(base::contains(url, "&sortId=s%2F1&"));
}

TEST_F(QNUtilsTest, DealPageResolutionIsTheScreenInPixels)
{
    launchedState();
    base::DeviceProfile::setCurrent(base::DeviceProfile::phone(480));
    // The expected resolution is the profile's screen size times its scale, width first.
    EXPECT_TRUE(base::contains(QNUtils::DealDetailURLFormat("http://h/d", "1", 0, {}, {}), "&resolution=640X960&"));
    base::DeviceProfile::setCurrent(base::DeviceProfile::tablet());
    auto tablet = base::DeviceProfile::current();
    // For the tablet the expected text is computed the same way; %g prints whole numbers without
    // decimals, matching the phone's "640X960".
    EXPECT_TRUE(base::contains(QNUtils::DealDetailURLFormat("http://h/d", "1", 0, {}, {}),
        base::format("&resolution=%gX%g&", tablet->screenWidth * tablet->scale, tablet->screenHeight * tablet->scale)));
}

TEST_F(QNUtilsTest, QQShareResultIsDecidedByTheFirstErrorPart)
{
    struct Case {
        char const* url;
        int result;
    } const cases[] = {
        { "tencent100000001://response_from_qq?source=qq&error=0", QNUtils::qqShareSucceeded },
        { "tencent100000001://response_from_qq?source=qq&error=-4", QNUtils::qqShareCancelled },
        { "tencent100000001://response_from_qq?error=-1", QNUtils::qqShareFailed },
        { "tencent100000001://response_from_qq?error_description=denied&error=0", QNUtils::qqShareFailed },
        { "tencent100000001://response_from_qq?error=0&error=-4", QNUtils::qqShareSucceeded },
        { "tencent100000001://response_from_qq?error=00", QNUtils::qqShareFailed },
        { "tencent100000001://response_from_qq?source=qq", QNUtils::qqShareFailed },
        { "tencent100000001://response_from_qq?", QNUtils::qqShareFailed },
        { "tencent100000001://response_from_qq", QNUtils::qqShareFailed },
    };
    // Only the first error part decides: "0" succeeds, "-4" is cancelled, any other text, "00"
    // included, fails, as does a URL with no error part or no query. An error_description ahead of
    // error=0 makes it a failure.
    for (auto const& c : cases)
        EXPECT_EQ(QNUtils::getQQShareResultWithURL(net::Url::parse(c.url)), c.result) << c.url;
    // A null URL counts as a failure.
    EXPECT_EQ(QNUtils::getQQShareResultWithURL(nullptr), QNUtils::qqShareFailed);
}

} // namespace
