/*
 * Checks the lookups the app state serves from bundled resources and stored settings: rotating
 * loading tips, the city list and its hot cities, switching the current city through a
 * notification, role names, and settings saved through VelmoConfigManage. The fixture's relaunch()
 * gives a fresh state for each case. writeResource and removeResource change the resource files
 * that the next state reads. What the state posts is read back from the default notification
 * center's post log, which each case clears first.
 */
#include "app/core/VelmoConfigManage.h"
#include "framework/Core/KDCityVo.h"
#include "platform/base/Json.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "tests/app/core/AppLaunchTest.h"

#include <optional>
#include <string>
#include <vector>

using base::Value;

namespace {

class LookupsTest : public testing_support::AppLaunchTest {
protected:
    // Missing names show as "(null)" so a mismatch stays readable.
    static std::vector<std::string> names(std::vector<std::shared_ptr<kd::KDCityVo>> const& cities)
    {
        std::vector<std::string> result;
        for (auto const& city : cities)
            result.push_back(city->name.value_or("(null)"));
        return result;
    }
};

TEST_F(LookupsTest, LoadingTipsComeInTurnThroughOneIndexForTheProcess)
{
    struct Row {
        char const* name;
        std::vector<std::string> tips;
        std::vector<std::string> expected;
    };
    // The first row keeps the tips the state loaded and gets empty text four times; the others
    // replace the list. With three tips the first call gives index 1, "B", and then wraps: C, A,
    // B, C, A.
    std::vector<Row> const rows = {
        { "this app's tips", {}, { "", "", "", "" } },
        { "three tips start at the second", { "A", "B", "C" }, { "B", "C", "A", "B", "C", "A" } },
        { "one tip", { "A" }, { "A", "A" } },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row relaunches, so the index starts over.
        auto state = relaunch();
        if (!row.tips.empty())
            state->lists().loadingTipArray = row.tips;
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < row.expected.size(); ++i)
            seen.push_back(state->getLoadingTip());
        EXPECT_EQ(seen, row.expected);
    }

    // The index is the process's, not the list's: a shorter list picks up from it; no tips at
    // all give an empty text.
    auto state = relaunch();
    state->lists().loadingTipArray = { "A", "B", "C", "D" };
    state->getLoadingTip();
    state->getLoadingTip();
    state->lists().loadingTipArray = { "X", "Y", "Z", "W" };
    // After two calls (B and C) the next index is 3, which the replaced list answers with its
    // fourth tip, "W".
    EXPECT_EQ(state->getLoadingTip(), "W");
    state->lists().loadingTipArray = {};
    // An empty list gives empty text instead of failing.
    EXPECT_EQ(state->getLoadingTip(), "");
}

TEST_F(LookupsTest, CityListIsReadInOrderWithTextOrNumberFields)
{
    // Fields may be text or numbers; the string entry is skipped, and absent fields stay unset or
    // read as zero.
    writeResource("cities.txt", R"({"cities": [
        {"id": "1", "name": "北京", "pinyin": "beijing", "latitude": "39.925487", "longitude": "116.394997", "flag": "1"},
        {"id": 21, "name": "上海", "pinyin": "shanghai", "latitude": 31.23, "longitude": 121.47, "flag": 1},
        "not a city",
        {"id": "10", "name": "杭州", "flag": 0},
        {"name": "无名", "flag": "2"}
    ]})");
    auto state = State::sharedInstance();

    auto cities = state->getAllCities();
    EXPECT_EQ(names(cities), (std::vector<std::string> { "北京", "上海", "杭州", "无名" }));
    ASSERT_EQ(cities.size(), 4u);
    EXPECT_EQ(cities[0]->cityId, "1");
    EXPECT_EQ(cities[0]->pinyin, "beijing");
    EXPECT_DOUBLE_EQ(cities[0]->latitude, 39.925487);
    EXPECT_DOUBLE_EQ(cities[0]->longitude, 116.394997);
    EXPECT_EQ(cities[1]->cityId, "21");
    EXPECT_DOUBLE_EQ(cities[1]->latitude, 31.23);
    EXPECT_EQ(cities[1]->flag, 1);
    EXPECT_EQ(cities[2]->pinyin, std::nullopt);
    EXPECT_EQ(cities[2]->latitude, 0);
    EXPECT_EQ(cities[3]->cityId, std::nullopt);

    // Hot cities are those whose flag reads as 1, whether it is given as "1" or as 1; flag 0 and
    // "2" are left out.
    EXPECT_EQ(names(state->getHotCities()), (std::vector<std::string> { "北京", "上海" }));
}

TEST_F(LookupsTest, MissingOrInvalidCityListGivesNoCities)
{
    // A missing file, empty text, cut-off JSON, "cities" that is not an array, the wrong key and a
    // top-level array each give empty lists.
    std::optional<std::string> const contents[] = { std::nullopt, "", "{\"cities\": [", R"({"cities": "北京"})", R"({"city": []})", "[]" };
    for (auto const& content : contents) {
        SCOPED_TRACE(content.value_or("(missing)"));
        if (content)
            writeResource("cities.txt", *content);
        else
            removeResource("cities.txt");
        auto state = relaunch();
        EXPECT_TRUE(state->getAllCities().empty());
        EXPECT_TRUE(state->getHotCities().empty());
    }
}

TEST_F(LookupsTest, CurrentCityChangesOnlyForANotificationThatCarriesOne)
{
    auto hangzhou = std::make_shared<kd::KDCityVo>();
    hangzhou->cityId = "10";
    hangzhou->name = "杭州";
    struct Row {
        char const* name;
        Value userInfo;
        bool changes;
    };
    // Only a city object under the "city" key counts; no user info, a dictionary without that key,
    // or a text value leave the launch city, id "1", in place and post nothing.
    std::vector<Row> const rows = {
        { "no user info", Value(), false },
        { "no city entry", base::Dictionary { { "cityId", "10" } }, false },
        { "not a city", base::Dictionary { { "city", "杭州" } }, false },
        { "a city", base::Dictionary { { "city", hangzhou } }, true },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        auto state = relaunch();
        // Cleared after the relaunch so the log holds only what setCurrentCity posts.
        base::NotificationCenter::defaultCenter().resetForTesting();

        state->setCurrentCity(base::Notification { "CityPicked", nullptr, row.userInfo });

        EXPECT_EQ(state->place().city->cityId, row.changes ? "10" : "1");
        auto posts = base::NotificationCenter::defaultCenter().postLog();
        ASSERT_EQ(posts.size(), row.changes ? 1u : 0u);
        if (row.changes) {
            EXPECT_EQ(posts[0].name, "TroskDataModelSingletonCityDidChangeNotification");
            // The post carries no sender and no user info.
            EXPECT_TRUE(posts[0].object.expired());
            EXPECT_TRUE(posts[0].userInfo.isNil());
            // Archived at once.
            EXPECT_EQ(relaunch()->place().city->name, "杭州");
        }
    }
}

TEST_F(LookupsTest, RoleNamesAndStoredSettingsAreLookedUp)
{
    auto state = State::sharedInstance();
    struct Row {
        char const* role;
        std::optional<std::string> name;
    };
    // Roles 1 and 3 share one name, 4 and 5 share another, and 6 has a third; 7 and empty text
    // have none.
    Row const rows[] = { { "1", "男" }, { "3", "男" }, { "4", "女" }, { "5", "女" }, { "6", "辣妈" }, { "7", std::nullopt }, { "", std::nullopt } };
    for (auto const& row : rows)
        EXPECT_EQ(state->getUserRoleName(row.role), row.name) << row.role;

    // Before anything is saved, the role is unset and the tags are nil.
    EXPECT_EQ(state->getUserRole(), std::nullopt);
    EXPECT_TRUE(state->getTagsOfRecommend().isNil());
    app::VelmoConfigManage config;
    ASSERT_TRUE(config.saveUserIdentity("5"));
    ASSERT_TRUE(config.saveTagsOfRecommend(*base::parseJson(std::string(R"(["母婴", "美妆"])"))));
    ASSERT_TRUE(config.saveOperationModel(*base::parseJson(std::string(R"({"id": 3})"))));
    // The saved identity "5" reads back as role "4", not as the same text.
    EXPECT_EQ(state->getUserRole(), "4");
    EXPECT_EQ(state->getTagsOfRecommend(), *base::parseJson(std::string(R"(["母婴", "美妆"])")));
    EXPECT_EQ(state->getOperationModel()["id"], Value(3));
}

// The lists that ship with the app read as the code expects them.
TEST_F(LookupsTest, ShippedResourcesAreWellFormed)
{
    // Points the bundle at the source tree's resources, so the files the app ships with are read
    // instead of the test ones.
    base::Bundle::setMainPath((std::filesystem::path(MIRELLE_SOURCE_DIR) / "resources").string());
    auto state = State::sharedInstance();

    auto cities = state->getAllCities();
    ASSERT_FALSE(cities.empty());
    auto beijing = cities.front();
    // The first listed city matches the default current city in description and coordinates.
    EXPECT_EQ(beijing->description(), state->place().city->description());
    EXPECT_DOUBLE_EQ(beijing->latitude, state->place().city->latitude);
    EXPECT_DOUBLE_EQ(beijing->longitude, state->place().city->longitude);
    EXPECT_EQ(beijing->flag, 1);
    EXPECT_FALSE(state->getHotCities().empty());
    // Some cities are hot, but not all of them.
    EXPECT_LT(state->getHotCities().size(), cities.size());

    EXPECT_TRUE(state->remote().urlFilterDict["sites"].isArray());
    EXPECT_GT(state->remote().urlFilterDict["sites"].count(), 0u);

    // Every address region must carry id, name, parentid and pinyin as text.
    auto regions = base::parseJson(*base::FileManager::readText(*base::Bundle::main()->pathForResource("addressCity", "txt")));
    ASSERT_TRUE(regions && regions->isArray() && regions->count() > 0);
    for (auto const& region : regions->array()) {
        for (auto const* key : { "id", "name", "parentid", "pinyin" })
            EXPECT_TRUE(region[key].isText()) << key;
    }
}

} // namespace
