/*
 * Tests the process-wide app state: what its archive writes, what a new start reads back, and how
 * it handles a file that is stale, damaged or not a file at all. archivedKeys() lists each
 * archived property with a reader and a filler. Tests record the fresh values, fill every row,
 * archive, then call relaunch() to build a new instance from the file, and compare values through
 * testing_support::archiveText. SetUp and TearDown both reset the singleton, so each test begins
 * with no state in memory and its first sharedInstance() reads whatever file the test has left in
 * place.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/account/VelmoSinaWeiboVo.h"
#include "app/records/account/VelmoTaobaoVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/orders/VelmoScoreVo.h"
#include "app/records/share/VelmoTencentVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "app/records/startup/VelmoInfoPlistVo.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Sandbox.h"
#include "platform/base/UserDefaults.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>

using app::VelmoDataModelSingleton;
using base::FileManager;
using base::Value;
using kd::optionalValue;
using State = VelmoDataModelSingleton;

namespace {

class AppStateTest : public testing_support::MirelleTest {
protected:
    // Resets around the base fixture so no state leaks into or out of the test.
    void SetUp() override
    {
        MirelleTest::SetUp();
        State::resetForTesting();
    }
    void TearDown() override
    {
        State::resetForTesting();
        MirelleTest::TearDown();
    }

    // The current home of the state file; documentDirectory() is expected to report this folder.
    static std::string folder() { return FileManager::join(FileManager::join(base::Sandbox::documents(), "data"), "dostra"); }
    static std::string statePath() { return FileManager::join(folder(), "velmoiphone.dat"); }
    // The older home of the file; a file found there at start is moved into statePath().
    static std::string olderFolder() { return FileManager::join(base::Sandbox::caches(), "dostra"); }
    static std::string olderPath() { return FileManager::join(olderFolder(), "velmoiphone.dat"); }

    // A fresh process: the next sharedInstance() reads the state file.
    static std::shared_ptr<State> relaunch()
    {
        State::resetForTesting();
        return State::sharedInstance();
    }

    static std::shared_ptr<app::KDUserVo> user(std::string id)
    {
        auto made = std::make_shared<app::KDUserVo>();
        made->userId = std::move(id);
        return made;
    }
};

// Dereferences the parse result, so the text must be valid JSON.
Value json(char const* text)
{
    return *base::parseJson(std::string(text));
}

// Builds a default record and lets a lambda set its fields, so each table row stays one
// expression.
template<typename T>
std::shared_ptr<T> made(std::function<void(T&)> const& fill)
{
    auto record = std::make_shared<T>();
    fill(*record);
    return record;
}

// One row per archived key: how to read the property, and how to set it to a value that a
// fresh state doesn't have.
struct ArchivedKey {
    // The name under $root.$fields in the archive; rows must follow the archive's key order, which
    // the round-trip test compares exactly.
    char const* key;
    // Reads the property as a Value, so every row can be compared through archiveText in the same
    // way.
    std::function<Value(State const&)> read;
    // Sets a value that differs from a fresh state's; the fixture file from an earlier build holds
    // exactly these values.
    std::function<void(State&)> fill;
};

std::vector<ArchivedKey> const& archivedKeys()
{
    using namespace app;
    // Built once; the order of rows is the order of keys in the written file.
    static std::vector<ArchivedKey> const rows = {
        { "user", [](State const& s) -> Value { return s.session().user; },
            [](State& s) { s.session().user = made<KDUserVo>([](auto& u) { u.userId = "1001"; u.token = "t"; u.userStatus = 2; }); } },
        { "taobaoVo", [](State const& s) -> Value { return s.session().taobaoVo; },
            [](State& s) { s.session().taobaoVo = made<VelmoTaobaoVo>([](auto& t) { t.nickName = "淘"; t.partnerType = 1; }); } },
        { "tencentVo", [](State const& s) -> Value { return s.session().tencentVo; },
            [](State& s) { s.session().tencentVo = made<VelmoTencentVo>([](auto& t) { t.accessToken = "qq"; }); } },
        { "sinaWeiboVo", [](State const& s) -> Value { return s.session().sinaWeiboVo; },
            [](State& s) { s.session().sinaWeiboVo = made<VelmoSinaWeiboVo>([](auto& t) { t.expiresAt = base::Date { 1.5e9 }; }); } },
        { "myGradeVo", [](State const& s) -> Value { return s.session().myGradeVo; },
            [](State& s) { s.session().myGradeVo = made<VelmoMyGradeVo>([](auto& g) { g.grade = 3; g.price = 9; }); } },
        { "dailyRecommendDealVo", [](State const& s) -> Value { return s.lists().dailyRecommendDealVo; },
            [](State& s) { s.lists().dailyRecommendDealVo = made<VelmoDealVo>([](auto& d) { d.dealId = 42; d.title = "推荐"; }); } },
        { "lastGetDailyRecommendDate", [](State const& s) { return optionalValue(s.lists().lastGetDailyRecommendDate); },
            [](State& s) { s.lists().lastGetDailyRecommendDate = base::Date { 1400000001 }; } },
        { "signDate", [](State const& s) { return optionalValue(s.session().signDate); },
            [](State& s) { s.session().signDate = base::Date { 1400000002.5 }; } },
        { "firstStartDealWeb", [](State const& s) { return optionalValue(s.kept().firstStartDealWeb); },
            [](State& s) { s.kept().firstStartDealWeb = "1"; } },
        { "textMode", [](State const& s) { return Value(s.switches().textMode); }, [](State& s) { s.switches().textMode = true; } },
        { "acceptNotification", [](State const& s) { return Value(s.switches().acceptNotification); },
            [](State& s) { s.switches().acceptNotification = false; } },
        { "acceptCommentDailyNotification", [](State const& s) { return Value(s.switches().acceptCommentDailyNotification); },
            [](State& s) { s.switches().acceptCommentDailyNotification = false; } },
        { "acceptAlertWhenSaleBeginNotification",
            [](State const& s) { return Value(s.switches().acceptAlertWhenSaleBeginNotification); },
            [](State& s) { s.switches().acceptAlertWhenSaleBeginNotification = false; } },
        { "acceptCheckInNotification", [](State const& s) { return Value(s.switches().acceptCheckInNotification); },
            [](State& s) { s.switches().acceptCheckInNotification = true; } },
        { "baseLogCommitted", [](State const& s) { return Value(s.switches().baseLogCommitted); },
            [](State& s) { s.switches().baseLogCommitted = true; } },
        { "currentModel", [](State const& s) { return Value(s.kept().currentModel); }, [](State& s) { s.kept().currentModel = -3; } },
        { "city", [](State const& s) -> Value { return s.place().city; },
            [](State& s) { s.place().city = made<kd::KDCityVo>([](auto& c) { c.cityId = "21"; c.name = "上海"; c.latitude = 31.2; }); } },
        { "gpsCity", [](State const& s) -> Value { return s.place().gpsCity; },
            [](State& s) { s.place().gpsCity = made<kd::KDCityVo>([](auto& c) { c.cityId = "2"; c.flag = 1; }); } },
        { "shops", [](State const& s) { return s.favorites().shops; }, [](State& s) { s.favorites().shops = json(R"([{"id": 1}])"); } },
        { "goods", [](State const& s) { return s.favorites().goods; }, [](State& s) { s.favorites().goods = json(R"([{"id": 2}])"); } },
        { "IKnowButtonClickedFlag", [](State const& s) { return Value(s.switches().IKnowButtonClickedFlag); },
            [](State& s) { s.switches().IKnowButtonClickedFlag = true; } },
        { "lastShowFanjifenDate", [](State const& s) { return optionalValue(s.usageLog().lastShowFanjifenDate); },
            [](State& s) { s.usageLog().lastShowFanjifenDate = base::Date { 1400000003 }; } },
        { "recordedDate", [](State const& s) { return optionalValue(s.kept().recordedDate); },
            [](State& s) { s.kept().recordedDate = "20140501"; } },
        { "downloadApps", [](State const& s) { return s.kept().downloadApps; },
            [](State& s) { s.kept().downloadApps = json(R"({"app": "1"})"); } },
        { "urlFilterDict", [](State const& s) { return s.remote().urlFilterDict; },
            [](State& s) { s.remote().urlFilterDict = json(R"({"sites": [{"appScheme": ["taobao://"], "downloadAppControl": 2}]})"); } },
        { "oldCurrVersion", [](State const& s) { return optionalValue(s.versions().oldCurrVersion); },
            // The running version: the next start is an ordinary one, which keeps fromNew.
            [](State& s) { s.versions().oldCurrVersion = "1.1.0"; } },
        { "recommendCid", [](State const& s) { return optionalValue(s.lists().recommendCid); },
            [](State& s) { s.lists().recommendCid = "77"; } },
        { "isShowPhoneRechargeButton", [](State const& s) { return optionalValue(s.remote().isShowPhoneRechargeButton); },
            [](State& s) { s.remote().isShowPhoneRechargeButton = ""; } },
        { "configBVO", [](State const& s) -> Value { return s.remote().configBVO; },
            [](State& s) {
                // A record holding records of its own, so the archive must carry nested objects,
                // not only flat fields.
                s.remote().configBVO = made<VelmoConfigBVO>([](auto& c) {
                    c.softVo = made<VelmoSoftVo>([](auto& soft) { soft.version = "1.2.0"; soft.mustUpdate = true; });
                    c.configTipBVO = made<VelmoConfigTipBVO>([](auto& tips) { tips.isUserDefineUrl = true; });
                });
            } },
        { "userScoreInfoVo", [](State const& s) -> Value { return s.session().userScoreInfoVo; },
            [](State& s) { s.session().userScoreInfoVo = made<VelmoScoreVo>([](auto& score) { score.totalScore = 120; }); } },
        { "isClearTaobaoCookie", [](State const& s) { return Value(s.remote().isClearTaobaoCookie); },
            [](State& s) { s.remote().isClearTaobaoCookie = true; } },
        { "lastEnterAppDate", [](State const& s) { return optionalValue(s.usageLog().lastEnterAppDate); },
            [](State& s) { s.usageLog().lastEnterAppDate = base::Date { 1400000004 }; } },
        { "fromNew", [](State const& s) { return Value(s.switches().fromNew); }, [](State& s) { s.switches().fromNew = false; } },
        { "rechargePhones", [](State const& s) { return s.lists().rechargePhones; },
            [](State& s) { s.lists().rechargePhones = json(R"(["13800000000"])"); } },
        { "weixinAndQQFollowDic", [](State const& s) { return s.kept().weixinAndQQFollowDic; },
            [](State& s) { s.kept().weixinAndQQFollowDic = json(R"({"weixin": true})"); } },
        { "onceRequestCheckInHistory", [](State const& s) { return s.kept().onceRequestCheckInHistory; },
            [](State& s) { s.kept().onceRequestCheckInHistory = json(R"({"1001": "2014-05-01"})"); } },
        { "favoriteModelDict", [](State const& s) { return s.favorites().favoriteModelDict; },
            [](State& s) {
                // A dictionary keyed by user id that holds an object; after reload it must decode
                // as VelmoFavoriteModel again.
                auto model = std::make_shared<VelmoFavoriteModel>();
                model->addFavoriteDeal(made<VelmoDealVo>([](auto& d) { d.dealId = 5; }));
                s.favorites().favoriteModelDict = base::Dictionary { { "1001", model } };
            } },
        { "totalScore", [](State const& s) { return Value(s.session().totalScore); }, [](State& s) { s.session().totalScore = 300; } },
        { "searchKeyWord", [](State const& s) { return optionalValue(s.lists().searchKeyWord); },
            [](State& s) { s.lists().searchKeyWord = "连衣裙"; } },
        { "saveDealLogs", [](State const& s) { return s.usageLog().saveDealLogs; },
            [](State& s) { s.usageLog().saveDealLogs = json(R"([{"id": 5, "t": "2014"}])"); } },
        { "uploadingDealLogs", [](State const& s) { return s.usageLog().uploadingDealLogs; },
            [](State& s) { s.usageLog().uploadingDealLogs = json(R"([{"id": 6}])"); } },
        { "version", [](State const& s) { return optionalValue(s.versions().version); }, [](State& s) { s.versions().version = "2.0"; } },
        { "lastEnterDetailDate", [](State const& s) { return optionalValue(s.usageLog().lastEnterDetailDate); },
            [](State& s) { s.usageLog().lastEnterDetailDate = base::Date { 1400000005 }; } },
        { "listVersion", [](State const& s) { return optionalValue(s.lists().listVersion); },
            [](State& s) { s.lists().listVersion = "v3"; } },
    };
    return rows;
}

TEST_F(AppStateTest, ArchiveRoundTripsEveryArchivedKeyAndNothingElse)
{
    auto state = State::sharedInstance();
    std::vector<std::string> fresh;
    // Archive text of each property before filling, so each row can show later that its fill
    // changed something.
    for (auto const& row : archivedKeys())
        fresh.push_back(testing_support::archiveText(row.read(*state)));
    for (auto const& row : archivedKeys())
        row.fill(*state);

    // In memory only: rebuilt at every start.
    state->session().userPassword = "pw";
    state->versions().platform = "android";
    state->versions().partner = "appstore";
    state->setNetworkStatus(2);
    state->session().userType = 5;
    state->favorites().favoriteDealIds = json("[1, 2]");
    state->lists().categoryDealsCacheDict = json(R"({"brand": 1})");
    state->versions().headerVo = std::make_shared<kd::KDLogAnalysisBaseHeader>();
    state->versions().infoPlistVo = std::make_shared<app::VelmoInfoPlistVo>();
    state->remote().velmoCloseLoginUrl = "http://m.example.com/close";
    state->switches().isSlip = true;
    state->place().latitude = 39.9;

    ASSERT_TRUE(state->archive());
    // The written file is readable and writable by its owner only.
    struct stat info { };
    ASSERT_EQ(::stat(statePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The file holds exactly the archived keys, in their order.
    auto document = base::parseJson(*FileManager::readData(statePath()));
    ASSERT_TRUE(document);
    std::vector<std::string> expectedKeys;
    for (auto const& row : archivedKeys())
        expectedKeys.push_back(row.key);
    // An exact key list: a property added to or dropped from the archive without a matching row
    // here fails this check.
    EXPECT_EQ((*document)["$root"]["$fields"].dictionary().keys(), expectedKeys);

    auto reloaded = relaunch();
    // A new instance, not the cached one, so every value comes from the file.
    ASSERT_NE(reloaded, state);
    for (std::size_t i = 0; i < archivedKeys().size(); ++i) {
        auto const& row = archivedKeys()[i];
        SCOPED_TRACE(row.key);
        auto written = testing_support::archiveText(row.read(*state));
        // Fails if a fill leaves the fresh value, which would make the round trip prove nothing
        // for that row.
        EXPECT_NE(written, fresh[i]);
        // Every start turns the sale-start reminders on again, whatever the file says.
        if (std::string_view(row.key) == "acceptAlertWhenSaleBeginNotification") {
            // The file still holds false; only the loaded state turns the reminders back on.
            EXPECT_EQ((*document)["$root"]["$fields"][row.key], Value(false));
            EXPECT_TRUE(reloaded->switches().acceptAlertWhenSaleBeginNotification);
            continue;
        }
        EXPECT_EQ(testing_support::archiveText(row.read(*reloaded)), written);
    }
    EXPECT_EQ(reloaded->session().user->userId, "1001");
    EXPECT_EQ(reloaded->place().city->name, "上海");
    EXPECT_TRUE(reloaded->remote().configBVO->configTipBVO->isUserDefineUrl);
    EXPECT_TRUE(reloaded->favorites().favoriteModelDict["1001"].objectAs<app::VelmoFavoriteModel>());
    EXPECT_EQ(reloaded->documentDirectory(), folder());

    // The start rebuilds these from the bundle, the network and the settings.
    EXPECT_EQ(reloaded->session().userPassword, std::nullopt);
    EXPECT_EQ(reloaded->versions().platform, "iphone");
    EXPECT_EQ(reloaded->versions().partner, "test-channel");
    // Set to 2 before archiving, but a new start reads 1.
    EXPECT_EQ(reloaded->networkStatus(), 1);
    EXPECT_EQ(reloaded->session().userType, 1);
    EXPECT_TRUE(reloaded->favorites().favoriteDealIds.isNil());
    EXPECT_EQ(reloaded->lists().categoryDealsCacheDict, Value::emptyDictionary());
    EXPECT_FALSE(reloaded->versions().headerVo);
    ASSERT_TRUE(reloaded->versions().infoPlistVo);
    EXPECT_EQ(reloaded->versions().infoPlistVo->weixin, "wxtest0001");
    EXPECT_EQ(reloaded->remote().velmoCloseLoginUrl, std::nullopt);
    EXPECT_FALSE(reloaded->switches().isSlip);
    EXPECT_EQ(reloaded->place().latitude, 0);
}

TEST_F(AppStateTest, TheTypedPasswordNeverReachesTheFile)
{
    // Mixed ASCII and non-ASCII text; the file is searched for its ASCII prefix.
    std::string const password = "Pa55-秘密-typed";
    auto state = State::sharedInstance();
    auto signedIn = user("1001");
    signedIn->password = password;
    state->session().user = signedIn;
    state->session().userPassword = password;
    ASSERT_TRUE(state->archive());

    auto bytes = *FileManager::readData(statePath());
    std::string text(bytes.begin(), bytes.end());
    // Checked three ways: the value, the session field's name and a quoted password key must all
    // be absent from the raw bytes.
    EXPECT_EQ(text.find("Pa55"), std::string::npos);
    EXPECT_EQ(text.find("userPassword"), std::string::npos);
    EXPECT_EQ(text.find("\"password\""), std::string::npos);

    // The session keeps it; the next launch doesn't.
    EXPECT_EQ(state->session().userPassword, password);
    EXPECT_EQ(state->session().user->password, password);
    auto reloaded = relaunch();
    EXPECT_EQ(reloaded->session().user->userId, "1001");
    EXPECT_EQ(reloaded->session().user->password, std::nullopt);
    EXPECT_EQ(reloaded->session().userPassword, std::nullopt);
}

TEST_F(AppStateTest, StateFileInTheOlderFolderIsMovedOnceReplacingTheNewPlace)
{
    auto state = State::sharedInstance();
    state->session().user = user("from-older-folder");
    ASSERT_TRUE(state->archive());
    // The archived file moves to the older folder and a different user is then archived in the new
    // place, so both places hold a file.
    ASSERT_TRUE(FileManager::createDirectory(olderFolder()));
    ASSERT_TRUE(FileManager::move(statePath(), olderPath()));
    state->session().user = user("stale");
    ASSERT_TRUE(state->archive());

    auto moved = relaunch();
    // The older file wins over the one already in the new place and is deleted once moved.
    EXPECT_EQ(moved->session().user->userId, "from-older-folder");
    EXPECT_FALSE(FileManager::exists(olderPath()));
    EXPECT_TRUE(FileManager::exists(statePath()));

    moved->session().user = user("later");
    ASSERT_TRUE(moved->archive());
    // After the move, archives go to the new place and read back from there.
    EXPECT_EQ(relaunch()->session().user->userId, "later");
}

TEST_F(AppStateTest, StateFileThatCantBeDecodedIsSetAsideAndTheAppStartsAfresh)
{
    // A cut-off archive, text that is not JSON, JSON without the archive wrapper, a root that is
    // not an object, a root of another class, and an unknown class.
    char const* const contents[] = {
        "{\"$archive\": 1, \"$root\": {\"$class\": \"VelmoDataModelSing",
        "not json at all",
        R"({"user": {"userId": "1001"}})",
        R"({"$archive": 1, "$root": 42})",
        R"({"$archive": 1, "$root": {"$class": "KDCityVo", "$fields": {"name": "北京"}}})",
        R"({"$archive": 1, "$root": {"$class": "NoSuchState", "$fields": {}}})",
    };
    for (auto const* content : contents) {
        SCOPED_TRACE(content);
        State::resetForTesting();
        // Removing the folder ensures no earlier set-aside copy counts toward the single one
        // expected.
        FileManager::remove(folder());
        ASSERT_TRUE(FileManager::createDirectory(folder()));
        ASSERT_TRUE(FileManager::writeAtomically(statePath(), std::string_view(content)));

        auto state = State::sharedInstance();
        // Each unreadable file leaves a fresh state: no user, and notifications on.
        EXPECT_FALSE(state->session().user);
        EXPECT_TRUE(state->switches().acceptNotification);
        // Beside the file set aside, the new state's first run has written a file of its own.
        std::vector<std::string> setAside;
        for (auto const& entry : FileManager::list(folder())) {
            if (entry.name != "velmoiphone.dat")
                setAside.push_back(entry.name);
        }
        ASSERT_EQ(setAside.size(), 1u);
        // The set-aside name starts with the state file's name and a marker; the rest of the name
        // varies.
        EXPECT_EQ(setAside[0].rfind("velmoiphone.dat.unreadable-", 0), 0u) << setAside[0];
        // The set-aside copy keeps the original bytes.
        EXPECT_EQ(FileManager::readText(FileManager::join(folder(), setAside[0])), content);

        state->session().user = user("1001");
        ASSERT_TRUE(state->archive());
        // The new file written after the set-aside reads back normally.
        EXPECT_EQ(relaunch()->session().user->userId, "1001");
    }
}

// What the state's path may hold after a crash or a stray tool: a named pipe (which nothing
// writes to), a folder, a damaged file twice within one second. The app starts afresh at once
// each time, sets each one aside under a name of its own and never loses a set-aside copy.
TEST_F(AppStateTest, AnythingButAReadableStateFileIsSetAsideWithoutWaiting)
{
    auto asideNames = [] {
        std::vector<std::string> names;
        for (auto const& entry : FileManager::list(folder())) {
            if (entry.name.starts_with("velmoiphone.dat.unreadable-"))
                names.push_back(entry.name);
        }
        return names;
    };
    ASSERT_TRUE(FileManager::createDirectory(folder()));
    // A named pipe with no writer sits at the state path; the start must not block on it, and it
    // becomes the first set-aside entry.
    ASSERT_EQ(::mkfifo(statePath().c_str(), 0600), 0);
    EXPECT_FALSE(relaunch()->session().user);
    EXPECT_EQ(asideNames().size(), 1u);

    FileManager::remove(statePath());
    // A folder with content at the state path becomes the second set-aside entry.
    ASSERT_TRUE(FileManager::createDirectory(FileManager::join(statePath(), "inner")));
    EXPECT_FALSE(relaunch()->session().user);
    EXPECT_EQ(asideNames().size(), 2u);

    // Two damaged files on two starts at the same clock second: both copies are kept.
    for (char const* content : { "first damaged", "second damaged" }) {
        FileManager::remove(statePath());
        ASSERT_TRUE(FileManager::writeAtomically(statePath(), std::string_view(content)));
        EXPECT_FALSE(relaunch()->session().user);
    }
    auto names = asideNames();
    // Four entries: the pipe, the folder and the two files, whose names must differ.
    ASSERT_EQ(names.size(), 4u);
    std::vector<std::string> kept;
    for (auto const& name : names) {
        if (auto text = FileManager::readText(FileManager::join(folder(), name)))
            kept.push_back(*text);
    }
    // The pipe and the folder give no text and are skipped; sorting makes the check independent of
    // the order of names.
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<std::string> { "first damaged", "second damaged" }));

    // The fresh state is written where the pipe was and reads back.
    auto state = relaunch();
    state->session().user = user("1001");
    ASSERT_TRUE(state->archive());
    EXPECT_EQ(relaunch()->session().user->userId, "1001");
}

TEST_F(AppStateTest, FreshInstallStartsWithNotificationsOnAndNoUserData)
{
    auto state = State::sharedInstance();
    EXPECT_TRUE(state->switches().acceptNotification);
    EXPECT_TRUE(state->switches().acceptCommentDailyNotification);
    EXPECT_TRUE(state->switches().acceptAlertWhenSaleBeginNotification);
    EXPECT_FALSE(state->switches().acceptCheckInNotification);
    EXPECT_FALSE(state->switches().textMode);
    EXPECT_TRUE(state->switches().fromNew);
    EXPECT_FALSE(state->session().user);
    EXPECT_EQ(state->place().city->cityId, "1");
    EXPECT_FALSE(state->remote().configBVO);
    EXPECT_TRUE(state->favorites().favoriteModelDict.isNil());
    EXPECT_EQ(state->versions().oldCurrVersion, std::nullopt);
    EXPECT_EQ(state->session().totalScore, 0);
    EXPECT_EQ(state->documentDirectory(), folder());
    EXPECT_TRUE(FileManager::isDirectory(folder()));
    // A first start writes its file at once.
    EXPECT_TRUE(FileManager::exists(statePath()));

    EXPECT_EQ(state->apnsDeviceToken(), std::nullopt);
    EXPECT_FALSE(state->deviceTokenSendOk());
    // With nothing stored, the mac address falls back to the device's OpenUDID.
    EXPECT_EQ(state->macAddress(), base::DeviceIds::openUdid());
    EXPECT_EQ(state->currentCityId(), std::nullopt);

    state->setDocumentDirectory(FileManager::join(folder(), "missing"));
    // archive returns false when the state's folder does not exist.
    EXPECT_FALSE(state->archive());
}

TEST_F(AppStateTest, OneStateForTheProcess)
{
    // Eight threads race on the first call; each must get the same instance.
    std::vector<std::shared_ptr<State>> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = State::sharedInstance(); });
    for (auto& thread : threads)
        thread.join();
    for (auto const& state : seen)
        EXPECT_EQ(state, seen[0]);
    EXPECT_EQ(State::sharedInstance(), seen[0]);
    // allocWithZone gives nothing once the shared state exists.
    EXPECT_FALSE(State::allocWithZone());

    // Once the state exists, an archive of one can't make a second.
    auto copy = base::KeyedUnarchiver::unarchive(*base::KeyedArchiver::archivedData(seen[0]));
    // Unarchiving a state while one exists gives nil, not a second instance.
    EXPECT_TRUE(copy.isNil());
}

TEST_F(AppStateTest, UserDefaultsValuesSurviveARestart)
{
    auto state = State::sharedInstance();
    state->apnsDeviceToken("0a1b2c3d");
    state->setDeviceTokenSendOk(true);
    state->macAddress("3c:07:54:12:ab:cd");
    state->currentCityId("21");

    // The settings are reset along with the state, and all four values are still expected back.
    base::UserDefaults::resetForTesting();
    auto reloaded = relaunch();
    EXPECT_EQ(reloaded->apnsDeviceToken(), "0a1b2c3d");
    EXPECT_TRUE(reloaded->deviceTokenSendOk());
    EXPECT_EQ(reloaded->macAddress(), "3c:07:54:12:ab:cd");
    EXPECT_EQ(reloaded->currentCityId(), "21");
    // The current city id can also be read from the settings under "9901".
    EXPECT_EQ(base::UserDefaults::standard().object("9901"), Value("21"));
}

} // namespace

namespace {

// Saving is frequent: an unchanged state leaves its file alone (no write waiting for the disk).
TEST_F(AppStateTest, AnUnchangedStateIsNotWrittenAgain)
{
    auto state = State::sharedInstance();
    state->session().user = user("1001");
    ASSERT_TRUE(state->archive());
    struct stat first {
    }, second {};
    ASSERT_EQ(::stat(statePath().c_str(), &first), 0);
    ASSERT_TRUE(state->archive());
    ASSERT_EQ(::stat(statePath().c_str(), &second), 0);
    // The same inode: the second archive of an unchanged state wrote no new file.
    EXPECT_EQ(first.st_ino, second.st_ino);

    state->session().user = user("1002");
    ASSERT_TRUE(state->archive());
    ASSERT_EQ(::stat(statePath().c_str(), &second), 0);
    // A changed state is written to a new file that replaces the old one, so the inode differs.
    EXPECT_NE(first.st_ino, second.st_ino);
    EXPECT_EQ(relaunch()->session().user->userId, "1002");
}

} // namespace

namespace {

base::Data fixtureStateFile()
{
    // Read in binary; a missing file gives empty data, which the assertion below catches.
    std::ifstream in(std::string(MIRELLE_SOURCE_DIR) + "/tests/support/fixtures/core/velmoiphone.dat", std::ios::binary);
    return base::Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The state file on the phones of today's users was written by an earlier build, with every
// archived key set (the values of archivedKeys()). It reads back to those values and is written
// again byte for byte, so an update of the app keeps what the user had.
TEST_F(AppStateTest, AStateFileOfAnEarlierBuildReadsBackToItsValuesAndIsWrittenUnchanged)
{
    auto const stored = fixtureStateFile();
    ASSERT_FALSE(stored.empty());

    // Allowed here because SetUp reset the singleton and nothing has called sharedInstance yet;
    // this separate instance holds the expected values.
    auto expected = State::allocWithZone();
    ASSERT_TRUE(expected);
    for (auto const& row : archivedKeys())
        row.fill(*expected);
    // Decoded straight from the bytes, without going through start-up.
    auto read = base::KeyedUnarchiver::unarchive(stored).objectAs<State>();
    ASSERT_TRUE(read);
    for (auto const& row : archivedKeys()) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(testing_support::archiveText(row.read(*read)), testing_support::archiveText(row.read(*expected)));
    }
    auto written = base::KeyedArchiver::archivedData(read);
    ASSERT_TRUE(written);
    // A byte-for-byte comparison: any change to key order, field encoding or the archive's layout
    // breaks it.
    EXPECT_EQ(std::string(written->begin(), written->end()), std::string(stored.begin(), stored.end()));

    // Found in its place at start, it is the state the app starts with.
    ASSERT_TRUE(FileManager::createDirectory(folder()));
    // Placed where the start looks, so relaunch() loads it.
    ASSERT_TRUE(FileManager::writeAtomically(statePath(), stored));
    auto state = relaunch();
    EXPECT_EQ(state->session().user->userId, "1001");
    EXPECT_EQ(state->place().city->name, "上海");
    EXPECT_EQ(state->lists().searchKeyWord, "连衣裙");
    EXPECT_TRUE(state->favorites().favoriteModelDict["1001"].objectAs<app::VelmoFavoriteModel>());
}

} // namespace
