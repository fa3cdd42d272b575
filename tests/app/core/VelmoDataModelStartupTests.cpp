/*
 * Checks how the shared State is built at launch: version classification, user type, the request
 * header, the information record from Info.json, defaults and cached copies, the URL filter and
 * favourites. Each case first puts its inputs in place through the AppLaunchTest helpers:
 * resources, a recorded state file, saved settings and a start log. It then reads the result from
 * State::sharedInstance() or relaunch(). Table-driven cases reset the State singleton and delete
 * the state file per row, so the first sharedInstance call builds the state from that row's inputs
 * alone.
 */
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoStartLogDao.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "app/records/startup/VelmoInfoPlistVo.h"
#include "app/records/startup/VelmoStartLogVo.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"
#include "tests/app/core/AppLaunchTest.h"

#include <optional>
#include <vector>

using app::VelmoConfigManage;
using base::FileManager;
using base::Value;

namespace {

// Seconds in one day; start-log dates are now plus a day count times this, so 6.9 days is 596160
// seconds.
constexpr double day = 86400;
// Equals the short version written into Info.json in the first case, so a recorded value equal to
// it counts as the same version.
constexpr char const* fixtureVersion = "1.1.0";
// Expected deviceId and macAddress in the tablet row of the header case; the phone row expects a
// colon-separated id instead.
constexpr char const* fixtureDeviceId = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c";

class StartupTest : public testing_support::AppLaunchTest {
protected:
    // Builds a user record holding only an id; a nullopt id lets a case cover a signed-in record
    // that has no id.
    static std::shared_ptr<app::KDUserVo> user(std::optional<std::string> id)
    {
        auto made = std::make_shared<app::KDUserVo>();
        made->userId = std::move(id);
        return made;
    }
    // A missing file reads as empty text, so a before/after comparison still works when the launch
    // creates the file.
    static std::string fileText(std::string const& path) { return FileManager::readText(path).value_or(""); }
    // Text that fails to parse becomes a default Value instead of an error.
    static Value fileJson(std::string const& path) { return base::parseJson(fileText(path)).value_or(Value()); }
};

TEST_F(StartupTest, LaunchIsClassifiedByTheRecordedVersion)
{
    // stateFile says whether a state file exists before launch, recorded is the old version stored
    // in it, and archived says whether the launch must change that file's text.
    struct Row {
        char const* name;
        bool stateFile;
        std::optional<std::string> recorded;
        bool bundleHasVersion;
        int appState;
        bool fromNew;
        bool archived;
    };
    // In these rows velmoAppState is 2 with no state file or a missing or empty recorded version,
    // 0 when it equals the bundle version, and 1 when it differs or the bundle has none.
    Row const rows[] = {
        { "fresh install", false, std::nullopt, true, 2, true, true },
        { "intro never finished", true, std::nullopt, true, 2, true, true },
        { "empty recorded version", true, "", true, 2, true, true },
        { "same version", true, fixtureVersion, true, 0, true, false },
        { "new version", true, "1.0.9", true, 1, false, true },
        { "bundle without a version", true, fixtureVersion, false, 1, false, true },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        // Both resets are needed so the next sharedInstance call builds a new state from this
        // row's files only.
        State::resetForTesting();
        FileManager::remove(statePath());
        // Without the version key, currentVersion stays empty, which the "bundle without a
        // version" row expects.
        writeResource("Info.json", row.bundleHasVersion ? R"({"CFBundleShortVersionString": "1.1.0"})" : "{}");
        if (row.stateFile) {
            // The file holds the opposite of the expected fromNew, so a rewrite shows.
            recordState([&row](State& state) {
                state.versions().oldCurrVersion = row.recorded;
                state.switches().fromNew = !row.fromNew;
            });
            // The same-version row expects no rewrite, so its file must already hold fromNew true
            // for the final JSON check to pass.
            if (row.appState == 0)
                recordState([](State& state) { state.switches().fromNew = true; });
        }
        // Snapshot of the file before launch, compared afterwards to detect whether the state was
        // archived.
        auto before = fileText(statePath());

        auto state = State::sharedInstance();
        EXPECT_EQ(state->versions().velmoAppState, row.appState);
        EXPECT_EQ(state->switches().fromNew, row.fromNew);
        EXPECT_EQ(state->versions().currentVersion, row.bundleHasVersion ? std::optional<std::string>(fixtureVersion) : std::nullopt);
        EXPECT_EQ(state->versions().oldCurrVersion, row.recorded);
        ASSERT_TRUE(FileManager::exists(statePath()));
        EXPECT_EQ(fileText(statePath()) != before, row.archived);
        // The archived fields sit under "$root" then "$fields" in the state file's JSON.
        EXPECT_EQ(fileJson(statePath())["$root"]["$fields"]["fromNew"].toBool(), row.fromNew);
    }
}

TEST_F(StartupTest, UserTypeComesFromTheStoredStateTheLaunchTheUserOrTheStartDays)
{
    struct Row {
        char const* name;
        std::optional<std::string> recorded; // nullopt: a first run
        std::shared_ptr<app::KDUserVo> signedIn;
        // storedState is saved through VelmoConfigManage before launch; storedAfter is what
        // getUserState must return after it.
        std::optional<std::string> storedState;
        bool installDate;
        std::vector<double> startDays; // days after the install date (or before now without one)
        int userType;
        std::optional<std::string> storedAfter;
    };
    // Start days 0 and 6.9 give userType 1 but 0 and 7.5 give 0, so a second start must fall
    // inside seven days. In every row with userType 1 the launch stores "1"; in rows with 0
    // nothing is stored.
    std::vector<Row> const rows = {
        { "first run without start days", std::nullopt, nullptr, std::nullopt, true, {}, 0, std::nullopt },
        { "stored state decides", fixtureVersion, nullptr, "1", true, {}, 1, "1" },
        { "new version", "1.0.9", nullptr, std::nullopt, true, {}, 1, "1" },
        { "signed-in user on an ordinary run", fixtureVersion, user("1001"), std::nullopt, true, {}, 1, "1" },
        { "signed-in record without an id", fixtureVersion, user(std::nullopt), std::nullopt, true, {}, 0, std::nullopt },
        { "two start days within a week", std::nullopt, nullptr, std::nullopt, true, { 0, 6.9 }, 1, "1" },
        { "one start day", std::nullopt, nullptr, std::nullopt, true, { 0 }, 0, std::nullopt },
        { "second day after the week", std::nullopt, nullptr, std::nullopt, true, { 0, 7.5 }, 0, std::nullopt },
        { "no install date: days before now", std::nullopt, nullptr, std::nullopt, false, { -3, -1 }, 1, "1" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        // A new install: no state, settings or start log.
        State::resetForTesting();
        // The core data singleton is reset too, so no start log from the previous row remains in
        // memory.
        app::VelmoCoreDataSingleton::resetForTesting();
        for (auto const& entry : FileManager::list(base::Sandbox::documents()))
            FileManager::remove(FileManager::join(base::Sandbox::documents(), entry.name));
        FileManager::remove(cacheFolder());
        // Only rows with a recorded version get a state file; the nullopt rows are first runs.
        if (row.recorded) {
            recordState([&row](State& state) {
                state.versions().oldCurrVersion = row.recorded;
                state.session().user = row.signedIn;
            });
        }
        VelmoConfigManage config;
        if (row.storedState) {
            // With "1" already saved, the launch takes that value over any other rule.
            ASSERT_TRUE(config.saveUserState(*row.storedState));
        }
        auto now = base::Date::now();
        if (row.installDate) {
            ASSERT_TRUE(config.saveAppInstallUpdateDate(now));
        }
        // The start log lives at cacheFolder/kd.sqlite, so the folder must exist before the DAO
        // opens it.
        ASSERT_TRUE(FileManager::createDirectory(cacheFolder()));
        app::VelmoStartLogDao startLog(FileManager::join(cacheFolder(), "kd.sqlite"));
        for (std::size_t i = 0; i < row.startDays.size(); ++i) {
            app::VelmoStartLogVo log;
            // Each log gets a distinct id ("day0", "day1") so each start is its own row.
            log.startId = "day" + std::to_string(i);
            log.date = now.addingSeconds(row.startDays[i] * day);
            log.startCount = 1;
            ASSERT_TRUE(startLog.saveUlog(log));
        }

        // The user type is read only after every input is in place, at the first sharedInstance
        // call.
        auto state = State::sharedInstance();
        EXPECT_EQ(state->session().userType, row.userType);
        // A new VelmoConfigManage reads from storage, which shows the launch persisted the value
        // rather than only holding it.
        EXPECT_EQ(VelmoConfigManage().getUserState(), row.storedAfter);
    }
}

TEST_F(StartupTest, HeaderDescribesTheDeviceAndTheBuildAndGoesToTheRequestBase)
{
    struct Row {
        char const* name;
        char const* config;
        base::DeviceProfile profile;
        char const* deviceId;
        char const* platform;
        char const* resolution;
    };
    // Only the phone profile carries a carrier; the header must report exactly the profile's
    // value.
    auto carrier = std::make_shared<base::Carrier>("460", "01", "中国联通");
    auto phone = base::DeviceProfile::phone(480, "6.1");
    phone.carrier = carrier;
    // A configured platform "iphone" fills both systemName and platform. Without one, "iPhone" is
    // expected. Resolution is 320*480 for the phone row and 768*1024 for the tablet.
    Row const rows[] = {
        { "configured platform", R"({"platform": "iphone", "product": "fendra", "partner": "test-channel"})", phone,
            "3C:07:54:12:AB:CD", "iphone", "320*480" },
        { "no platform", R"({"product": "fendra", "partner": "test-channel"})", base::DeviceProfile::tablet("8.0"),
            fixtureDeviceId, "iPhone", "768*1024" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        writeResource("ApplicationConfig.json", row.config);
        base::DeviceProfile::setCurrent(row.profile);
        // Clears any saved macAddress so the device id is worked out again for this row.
        base::UserDefaults::standard().remove("macAddress");
        // Resets the network API's class-level header so the relaunch must set it again.
        kd::KDBaseNetworkApi::resetForTesting();

        auto state = relaunch();
        auto header = state->getHeaderVo();
        ASSERT_TRUE(header);
        EXPECT_EQ(header->deviceId, row.deviceId);
        EXPECT_EQ(header->macAddress, row.deviceId);
        EXPECT_EQ(header->systemName, row.platform);
        EXPECT_EQ(header->platform, row.platform);
        EXPECT_EQ(header->phoneModel, row.profile.hardwareModel);
        EXPECT_EQ(header->phoneVersion, row.profile.systemVersion);
        EXPECT_EQ(header->resolution, row.resolution);
        EXPECT_EQ(header->carrier, row.profile.carrier);
        EXPECT_EQ(header->appName, "fendra");
        EXPECT_EQ(header->appVersion, fixtureVersion);
        EXPECT_EQ(header->partner, "test-channel");
        EXPECT_EQ(header->telNum, std::nullopt);
        EXPECT_EQ(header->networkStatus, 0);
        // The network API's class-level header carries the same id and platform, so the launch
        // hands the header over to the request base.
        auto classHeader = kd::KDBaseNetworkApi::logAnalysisBaseHeader();
        ASSERT_TRUE(classHeader);
        EXPECT_EQ(classHeader->deviceId, row.deviceId);
        EXPECT_EQ(classHeader->platform, row.platform);

        // Built once: later changes of the state don't reach it.
        state->versions().platform = "android";
        // getHeaderVo returns the same object as before the change.
        EXPECT_EQ(state->getHeaderVo(), header);
        EXPECT_EQ(header->platform, row.platform);
    }
}

TEST_F(StartupTest, InformationRecordTakesEachNamedUrlTypesFirstSchemeLowerCased)
{
    // Each named URL type takes its first scheme, lower-cased, so "WXAbC123" becomes "wxabc123".
    // With a repeated name the later entry wins ("tencent2"). A type named bundleVersion doesn't
    // override CFBundleVersion, unknown names are ignored, and an empty scheme list leaves the
    // field unset.
    writeResource("Info.json", R"({
        "CFBundleShortVersionString": "2.0.1",
        "CFBundleVersion": "2.0.1.44",
        "CFBundleURLTypes": [
            { "CFBundleURLName": "weixin", "CFBundleURLSchemes": ["WXAbC123", "tenpayabc"] },
            { "CFBundleURLName": "qqId", "CFBundleURLSchemes": ["tencent1"] },
            { "CFBundleURLName": "qqId", "CFBundleURLSchemes": ["Tencent2"] },
            { "CFBundleURLName": "bundleVersion", "CFBundleURLSchemes": ["forged"] },
            { "CFBundleURLName": "somethingElse", "CFBundleURLSchemes": ["other"] },
            { "CFBundleURLName": "karvo", "CFBundleURLSchemes": [] },
            { "CFBundleURLName": "fendra", "CFBundleURLSchemes": ["Fendra"] }
        ]})");

    auto info = State::sharedInstance()->versions().infoPlistVo;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->weixin, "wxabc123");
    EXPECT_EQ(info->qqId, "tencent2");
    EXPECT_EQ(info->fendra, "fendra");
    EXPECT_EQ(info->karvo, std::nullopt);
    // Names absent from the URL types stay unset.
    EXPECT_EQ(info->alixpay, std::nullopt);
    EXPECT_EQ(info->sinaWeibo, std::nullopt);
    EXPECT_EQ(info->bundleVersion, "2.0.1.44");
    EXPECT_EQ(info->versionShortName, "2.0.1");
}

TEST_F(StartupTest, ConfigurationDefaultsAndCachesAreInPlaceAfterEveryLaunch)
{
    // Resources the launch copies into the cache folder; kd.sqlite must arrive byte for byte.
    writeResource("kd.sqlite", "database bytes");
    writeResource("addressCity.txt", R"([{"id": "110000", "name": "北京", "parentid": "1", "pinyin": "beijing"}])");

    auto state = State::sharedInstance();
    // This case writes none of these values, so they come from the resources the launch finds.
    EXPECT_EQ(state->versions().platform, "iphone");
    EXPECT_EQ(state->versions().product, "fendra");
    EXPECT_EQ(state->versions().partner, "test-channel");
    EXPECT_EQ(state->versions().weixinAppID, "WXTEST0001");
    // The document directory is documents/data/dostra.
    EXPECT_EQ(state->documentDirectory(), FileManager::join(FileManager::join(base::Sandbox::documents(), "data"), "dostra"));
    EXPECT_EQ(FileManager::readText(FileManager::join(cacheFolder(), "kd.sqlite")), "database bytes");
    EXPECT_TRUE(FileManager::exists(FileManager::join(cacheFolder(), "addressCity.txt")));
    // The region list holds no user data: a newer one shipped with the app replaces the copy.
    auto const cachedRegions = FileManager::join(cacheFolder(), "addressCity.txt");
    // Dating the cached copy back to 1000 makes the shipped "[]" newer, so the relaunch must
    // overwrite the cache with it.
    ASSERT_TRUE(FileManager::setModificationDate(cachedRegions, base::Date { 1000 }));
    writeResource("addressCity.txt", "[]");
    relaunch();
    EXPECT_EQ(fileText(cachedRegions), "[]");
    state = State::sharedInstance();
    ASSERT_TRUE(state->dateFormatter());
    EXPECT_EQ(state->dateFormatter()->pattern(), "yyyy-MM-dd HH:mm:ss");
    EXPECT_TRUE(state->lists().categoryDealsCacheDict.isDictionary());
    EXPECT_TRUE(state->lists().promotionDealsCacheDict.isDictionary());
    EXPECT_TRUE(state->lists().myRewardDealsCacheDict.isDictionary());
    EXPECT_TRUE(state->session().myGradeVo);
    // Each of these lists starts as an empty array.
    for (auto const* list : { &state->favorites().shops, &state->favorites().goods, &state->lists().rechargePhones, &state->usageLog().saveDealLogs, &state->usageLog().uploadingDealLogs })
        EXPECT_EQ(*list, Value::emptyArray());
    EXPECT_EQ(state->lists().loadingTipArray, (std::vector<std::string> { "", "" }));
    // The role dictionary is filled with six entries.
    EXPECT_EQ(state->session().userRoleDict.count(), 6u);
    EXPECT_FALSE(state->switches().isSlip);

    // A fresh state starts in Beijing.
    ASSERT_TRUE(state->place().city);
    // The description shows the default city id 1 and the name.
    EXPECT_EQ(state->place().city->description(), "<KDCityVo: self.cityId=1, self.name=北京>");
    EXPECT_EQ(state->place().city->pinyin, "beijing");
    EXPECT_DOUBLE_EQ(state->place().city->longitude, 116.394997);
    EXPECT_DOUBLE_EQ(state->place().city->latitude, 39.925487);
    EXPECT_EQ(state->place().city->flag, 1);

    // Archived values stay; the ones of the session are made again.
    auto shanghai = std::make_shared<kd::KDCityVo>();
    shanghai->cityId = "21";
    state->place().city = shanghai;
    // A one-element list, so the reloaded count proves the archive was read.
    state->favorites().goods = *base::parseJson(std::string("[7]"));
    state->switches().acceptAlertWhenSaleBeginNotification = false;
    state->switches().isSlip = true;
    // The archive must succeed before relaunch, which reads it back.
    ASSERT_TRUE(state->archive());
    auto reloaded = relaunch();
    EXPECT_EQ(reloaded->place().city->cityId, "21");
    EXPECT_EQ(reloaded->favorites().goods.count(), 1u);
    // Set false before archiving but true again, as is isSlip's false on the next line: both are
    // rebuilt at launch and not taken from the archive.
    EXPECT_TRUE(reloaded->switches().acceptAlertWhenSaleBeginNotification);
    EXPECT_FALSE(reloaded->switches().isSlip);
}

TEST_F(StartupTest, UrlFilterComesFromTheResourceOnlyWhenTheStateHasNone)
{
    // The "from" key marks the archived dictionary, so keeping it can be told apart from loading
    // the resource.
    Value const archived = Value(base::Dictionary { { "sites", Value::emptyArray() }, { "from", "server" } });
    struct Row {
        char const* name;
        std::optional<std::string> resource;
        bool archivedFilter;
        Value expected;
    };
    // An archived filter wins over the resource. A missing file, broken JSON or a JSON array each
    // leave a default Value.
    std::vector<Row> const rows = {
        { "resource", R"({"sites": [{"appScheme": ["taobao://"]}]})", false,
            *base::parseJson(std::string(R"({"sites": [{"appScheme": ["taobao://"]}]})")) },
        { "archived filter kept", R"({"sites": []})", true, archived },
        { "missing resource", std::nullopt, false, Value() },
        { "not json", "{\"sites\": [", false, Value() },
        { "not an object", "[1, 2]", false, Value() },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        State::resetForTesting();
        FileManager::remove(statePath());
        if (row.resource)
            writeResource("urlFilter.json", *row.resource);
        else
            removeResource("urlFilter.json");
        if (row.archivedFilter)
            recordState([&archived](State& state) { state.remote().urlFilterDict = archived; });
        EXPECT_EQ(State::sharedInstance()->remote().urlFilterDict, row.expected);
    }
}

TEST_F(StartupTest, SignedInUserGetsStoredFavouritesAndASynchroniser)
{
    auto signedIn = user("1001");
    auto kept = std::make_shared<app::VelmoFavoriteModel>();
    kept->setDealKeyArray(base::Array { "1700000000000" });
    // The recorded state holds user 1001 and a favourite model only for user 2002.
    recordState([&](State& state) {
        state.session().user = signedIn;
        state.favorites().favoriteModelDict = base::Dictionary { { "2002", kept } };
    });
    // Deal ids [11, 12] are saved for user 1001 through the config, apart from the state file.
    ASSERT_TRUE(VelmoConfigManage().saveFavoriteDealIdsOfUser(signedIn, *base::parseJson(std::string("[11, 12]"))));

    auto state = relaunch();
    EXPECT_EQ(state->favorites().favoriteDealIds, *base::parseJson(std::string("[11, 12]")));
    // No shop ids were saved, so that list stays nil.
    EXPECT_TRUE(state->favorites().favoriteShopIds.isNil());
    // The archived 2002 entry is kept, and an entry for the signed-in user 1001 is added after it.
    EXPECT_EQ(state->favorites().favoriteModelDict.dictionary().keys(), (std::vector<std::string> { "2002", "1001" }));
    EXPECT_EQ(state->favorites().favoriteModelDict["2002"].objectAs<app::VelmoFavoriteModel>()->dealKeyArray(), base::Array { "1700000000000" });
    ASSERT_TRUE(state->favorites().favoriteModelDict["1001"].objectAs<app::VelmoFavoriteModel>());

    // A second call keeps the synchroniser it has; signed out, the lists go.
    auto model = state->favorites().favoriteModelDict["1001"];
    state->reloadFavoriteModel();
    // The value is compared with the one taken before the call.
    EXPECT_EQ(state->favorites().favoriteModelDict["1001"], model);
    state->session().user = nullptr;
    // With no signed-in user, resetting the favourites leaves the deal ids nil.
    state->resetFavorites();
    EXPECT_TRUE(state->favorites().favoriteDealIds.isNil());
}

} // namespace
