/*
 * Exercises the usage log, which stores event records in a local database table and uploads them
 * in batches to the log host. paramsLog writes one line per call, as event|time|key:value,....
 * commitLog reads the oldest records, posts them as key, header and data fields, and deletes them
 * after a 200 or 204 reply. An error status or a lost connection keeps them. Only one batch is in
 * flight at a time, and a part batch waits unless the commit is forced. Nothing is sent without a
 * device id and salt. The shared Velmo log writes the same table and keeps per-day visit counters
 * and masks in user defaults, all driven by the test clock.
 */
#include "app/core/AppSecrets.h"
#include "app/records/startup/KDLogVo.h"
#include "app/startup/services/KDUserLogApi.h"
#include "app/startup/usagelog/KDLogDao.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "app/startup/usagelog/VelmoUGCSingleton.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/store/Database.h"
#include "tests/app/startup/StartupServicesTest.h"

#include <gtest/gtest.h>

using app::QNUGCSingleton;
using app::VelmoUGCSingleton;

namespace {

class UsageLogTest : public startup_testing::StartupServicesTest {
protected:
    // Both logs are used through their shared instances; EachLogIsOneObject checks that each has
    // only one.
    static std::shared_ptr<QNUGCSingleton> usageLog() { return QNUGCSingleton::sharedInstance(); }

    // n records, a second apart, named by their number.
    void recordEvents(int count, int first = 0)
    {
        for (int i = first; i < first + count; ++i) {
            // Each record takes the clock's time, so advancing a second between calls gives every
            // record its own time.
            usageLog()->paramsLog("e", base::Dictionary { { "n", i } });
            clock().advance(1);
        }
    }

    // Expected stored line for record number n, written with the given time text.
    static std::string line(int number, std::string const& time) { return "e|" + time + "|n:" + std::to_string(number); }
};

} // namespace

TEST_F(UsageLogTest, RecordLineOfEachEventKind)
{
    struct Case {
        char const* event;
        base::Value params;
        std::string line;
    };
    // Every case shares this time text because the clock does not move in this test.
    std::string const t = shortTime;
    // A nil value or an empty dictionary leaves the field after the last bar empty, and numbers
    // are written as they print, such as 1234 and 3.5. Separators are percent-encoded, so the key
    // a:b is stored as a%3Ab and the event x|y as x%7Cy.
    Case const cases[] = {
        { "r", base::Dictionary { { "n", "launch" } }, "r|" + t + "|n:launch" },
        { "poll", base::Dictionary { { "d", "" } }, "poll|" + t + "|d:" },
        { "pc", base::Dictionary { { "d", "m-77" } }, "pc|" + t + "|d:m-77" },
        { "oobe", base::Value(), "oobe|" + t + "|" },
        { "ologin", base::Value::emptyDictionary(), "ologin|" + t + "|" },
        { "s", base::Dictionary { { "t", "0" }, { "d", 1234 } }, "s|" + t + "|t:0,d:1234" },
        { "lp", base::Dictionary { { "d", 3.5 } }, "lp|" + t + "|d:3.5" },
        // Separators inside an id, a key or a value can't make fields or records of their own.
        { "x|y", base::Dictionary { { "a:b", "1,2;c:3|4%" } }, "x%7Cy|" + t + "|a%3Ab:1%2C2%3Bc%3A3%7C4%25" },
    };
    std::vector<std::string> expected;
    for (auto const& c : cases) {
        usageLog()->paramsLog(c.event, c.params);
        expected.push_back(c.line);
    }
    // The shared log writes the same table; every record has the same time and all are kept.
    VelmoUGCSingleton::sharedInstance()->paramsLog("ologin");
    expected.push_back("ologin|" + t + "|");

    EXPECT_EQ(storedLines(), expected);
    // getUlogs(100) reads back at most 100 records; each one holds the clock's time and a content
    // size of 0.
    for (auto const& log : app::KDLogDao(databasePath()).getUlogs(100)) {
        EXPECT_EQ(log->logtime.seconds, clock().now());
        EXPECT_EQ(log->contentSize, 0);
    }
}

TEST_F(UsageLogTest, UploadsTheOldestTwentyThenTheRestOnTheNextCommit)
{
    // Records 0 to 18, one second apart.
    recordEvents(19);
    usageLog()->commitLog(false);
    EXPECT_TRUE(transport().requests().empty()) << "a part batch waits";

    // The 20th and 21st records share their time: only the 20th goes in the batch.
    usageLog()->paramsLog("e", base::Dictionary { { "n", 19 } });
    usageLog()->paramsLog("e", base::Dictionary { { "n", 20 } });
    usageLog()->commitLog(false);
    ASSERT_EQ(transport().requests().size(), 1u);
    auto const& batch = transport().last();
    std::vector<std::string> lines;
    // The expected batch holds the first twenty records in time order, formatted as paramsLog
    // wrote them and joined with semicolons.
    for (int i = 0; i < 20; ++i)
        lines.push_back(line(i, "2311150613" + std::to_string(20 + i)));
    auto const data = base::join(lines, ";");
    EXPECT_EQ(batch.request.method, "POST");
    EXPECT_EQ(batch.urlText(), "http://old.test/mobilelog/applog/mobilelog");
    ASSERT_EQ(batch.request.fields.size(), 3u);
    // The key field is the MD5 hash of ulogsalt followed by the joined data.
    EXPECT_EQ(batch.request.fields[0], std::make_pair(std::string("key"), kd::md5Hash("ulogsalt" + data)));
    EXPECT_EQ(batch.request.fields[1].first, "header");
    EXPECT_EQ(batch.request.fields[2], std::make_pair(std::string("data"), data));

    // One batch at a time.
    usageLog()->commitLog(true);
    EXPECT_EQ(transport().requests().size(), 1u);

    // Any 200 body counts as success. The twenty sent records are deleted, leaving only record 20,
    // and sending ends.
    answer(200, "whatever the server says");
    EXPECT_EQ(storedLines(), (std::vector<std::string> { line(20, "231115061339") }));
    EXPECT_FALSE(usageLog()->isSending());

    usageLog()->commitLog(false);
    EXPECT_EQ(transport().requests().size(), 1u) << "one record is no batch";
    usageLog()->commitLog(true);
    ASSERT_EQ(transport().requests().size(), 2u);
    EXPECT_EQ(field(transport().last(), "data"), line(20, "231115061339"));
    // A 204 with no body also deletes the batch.
    answer(204);
    EXPECT_TRUE(storedLines().empty());
}

// What the application delegate does each time the app becomes active.
TEST_F(UsageLogTest, LaunchIsUploadedAtOnceEveryTime)
{
    // Network status 2 is written as wifi in the header. HeaderDescribesTheDevice shows 1 written
    // as waan and 0 as an empty field.
    state()->setNetworkStatus(2);
    state()->versions().currentVersion = "1.1.0";
    state()->versions().partner = "test-channel";
    auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
    header->appName = "fendra";
    state()->versions().headerVo = header;
    auto city = std::make_shared<kd::KDCityVo>();
    city->cityId = "1";
    state()->place().city = city;

    // Two launches a minute apart. Each commit is forced, so the single record goes up at once and
    // is deleted after the 200.
    for (int launch = 0; launch < 2; ++launch) {
        usageLog()->paramsLog("r", base::Dictionary { { "n", "launch" } });
        usageLog()->commitLog(true);
        ASSERT_EQ(transport().requests().size(), static_cast<std::size_t>(launch + 1)) << launch;
        // The second launch's record and header carry the time one minute later.
        auto const time = launch ? "231115061420" : shortTime;
        EXPECT_EQ(field(transport().last(), "data"), std::string("r|") + time + "|n:launch");
        // The header is bar-separated with an empty first field. Time, device id, network,
        // version, system, product, partner and city follow, then the device id again, the system
        // name, the model and the screen size; unknown slots are left blank.
        EXPECT_EQ(field(transport().last(), "header"),
            std::string("|") + time + "|3C:07:54:12:AB:CD|wifi|1.1.0|8.0||||fendra|test-channel|1|46000||3C:07:54:12:AB:CD|iPhone OS|iPhone5,2|320*568|");
        answer(200);
        EXPECT_TRUE(storedLines().empty());
        clock().advance(60);
    }
}

// The app state as it starts with the fixture bundle: version 1.1.0, product "fendra", partner
// "test-channel", city 1.
TEST_F(UsageLogTest, HeaderDescribesTheDevice)
{
    // An iPod profile given a carrier anyway. Its header still has an empty carrier field, unlike
    // the phone's.
    auto ipodWithCarrier = base::DeviceProfile::ipod("7.1");
    ipodWithCarrier.carrier = std::make_shared<base::Carrier>("460", "01", "中国联通");
    struct Case {
        char const* name;
        base::DeviceProfile device;
        int networkStatus;
        std::string header;
    };
    Case const cases[] = {
        { "phone on mobile data", base::DeviceProfile::phone(480, "6.1"), 1,
            "|231115061320|M|waan|1.1.0|6.1||||fendra|test-channel|1|46000||M|iPhone OS|iPhone4,1|320*480|" },
        { "iPod: no carrier", ipodWithCarrier, 2, "|231115061320|M|wifi|1.1.0|7.1||||fendra|test-channel|1|||M|iPhone OS|iPod|320*568|" },
        { "tablet", base::DeviceProfile::tablet(), 0, "|231115061320|M||1.1.0|8.0||||fendra|test-channel|1|||M|iPad|iPad3,4|768*1024|" },
    };
    // The device id M keeps the expected headers short.
    state()->macAddress("M");
    for (auto const& c : cases) {
        base::DeviceProfile::setCurrent(c.device);
        state()->setNetworkStatus(c.networkStatus);
        // Each case resets the shared log, so its header reflects that case's device and network
        // status.
        QNUGCSingleton::resetForTesting();
        // A forced commit posts even with nothing recorded, which is enough to read the header.
        usageLog()->commitLog(true);
        ASSERT_FALSE(transport().requests().empty()) << c.name;
        EXPECT_EQ(field(transport().last(), "header"), c.header) << c.name;
    }
}

namespace {
// A location manager that has found a place.
class FixedPosition : public app::LbsModel {
public:
    app::Coordinate2D position;
    app::Coordinate2D coordinate2D() const override { return position; }
};
} // namespace

TEST_F(UsageLogTest, TheHeaderTakesTheCoordinatesFromTheLocationManager)
{
    struct Case {
        char const* name;
        std::optional<app::Coordinate2D> position;
        std::string latitude;
        std::string longitude;
    };
    // A coordinate of zero is written as an empty field: a default position gives two empty
    // fields, and the equator an empty latitude. Other values print with six decimals.
    Case const cases[] = {
        { "no location manager (this app)", std::nullopt, "", "" },
        { "a manager with a position", app::Coordinate2D { 39.9087, 116.3975 }, "39.908700", "116.397500" },
        { "a manager without one", app::Coordinate2D {}, "", "" },
        { "on the equator", app::Coordinate2D { 0, 116.5 }, "", "116.500000" },
    };
    state()->macAddress("M");
    EXPECT_FALSE(state()->place().lbsModel);
    for (auto const& c : cases) {
        std::shared_ptr<FixedPosition> manager;
        if (c.position) {
            manager = std::make_shared<FixedPosition>();
            manager->position = *c.position;
        }
        // A null manager covers the case where the state holds no location manager.
        state()->place().lbsModel = manager;
        QNUGCSingleton::resetForTesting();
        usageLog()->commitLog(true);
        ASSERT_FALSE(transport().requests().empty()) << c.name;
        // requestKey|time|mac|net|version|system|userid|latitude|longitude|appName...
        auto const header = field(transport().last(), "header");
        auto const fields = base::split(header, "|");
        // Latitude and longitude sit at indexes 7 and 8, so more than nine fields are needed.
        ASSERT_GT(fields.size(), 9u) << c.name;
        EXPECT_EQ(fields[7], c.latitude) << c.name;
        EXPECT_EQ(fields[8], c.longitude) << c.name;
    }
}

TEST_F(UsageLogTest, AFailedUploadKeepsTheRecordsForTheNextCommit)
{
    struct Case {
        char const* name;
        int status; // 0: the connection fails
    };
    Case const cases[] = { { "server error", 500 }, { "not found", 404 }, { "no connection", 0 } };
    // The same three records are committed once per case. Each failure keeps all three and ends
    // sending, so the next forced commit can send again.
    recordEvents(3);
    auto const expected = storedLines();
    for (auto const& c : cases) {
        auto const sent = transport().requests().size();
        usageLog()->commitLog(true);
        ASSERT_EQ(transport().requests().size(), sent + 1) << c.name;
        if (c.status)
            answer(c.status);
        else
            failConnection();
        EXPECT_EQ(storedLines(), expected) << c.name;
        EXPECT_FALSE(usageLog()->isSending()) << c.name;
    }
    usageLog()->commitLog(true);
    // A final 200 deletes the records.
    answer(200);
    EXPECT_TRUE(storedLines().empty());
}

TEST_F(UsageLogTest, NothingIsSentWithoutDeviceIdOrSalt)
{
    recordEvents(20);
    // Without a stored device id, no request goes out.
    base::UserDefaults::standard().remove("macAddress");
    usageLog()->commitLog(true);
    EXPECT_TRUE(transport().requests().empty());

    state()->macAddress(deviceId);
    // With the bundle pointed at the temp directory and AppSecrets reset, the log has no salt.
    // Again nothing is sent, and all twenty records stay.
    base::Bundle::setMainPath(tempRoot().string());
    app::AppSecrets::resetForTesting();
    usageLog()->commitLog(true);
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_FALSE(usageLog()->isSending());
    EXPECT_EQ(storedLines().size(), 20u);
}

TEST_F(UsageLogTest, WithoutTheDatabaseFileRecordsAreLostAndBatchesEmpty)
{
    // With the database file gone, paramsLog doesn't create it and the record is lost.
    std::filesystem::remove(databasePath());
    usageLog()->paramsLog("oobe");
    EXPECT_FALSE(std::filesystem::exists(databasePath()));

    usageLog()->commitLog(true);
    ASSERT_EQ(transport().requests().size(), 1u);
    // The forced commit still posts, with empty data and a key that is the hash of the salt alone.
    EXPECT_EQ(field(transport().last(), "data"), "");
    EXPECT_EQ(field(transport().last(), "key"), kd::md5Hash("ulogsalt"));
}

TEST_F(UsageLogTest, TheTimerCommitsFullBatchesEveryMinute)
{
    recordEvents(20);
    // Twenty records make a full batch, so it goes on the timer's first tick, at 60 seconds of
    // clock time.
    usageLog()->StartLogTimer();
    clock().advance(59);
    EXPECT_TRUE(transport().requests().empty());
    clock().advance(1);
    ASSERT_EQ(transport().requests().size(), 1u);
    answer(200);
    recordEvents(20);
    // After inValidLogTimer, two more minutes with twenty new records send nothing.
    usageLog()->inValidLogTimer();
    clock().advance(120);
    EXPECT_EQ(transport().requests().size(), 1u);
}

TEST_F(UsageLogTest, TaggedPageRecordsComingIntoViewAndLeavingIt)
{
    // The shared log is created first, so it is in place when the page notifications are posted.
    VelmoUGCSingleton::sharedInstance();
    struct Case {
        base::Value params;
        bool recorded;
    };
    // Only tag 12, as a number or as text, records an r line when the page appears and a p line
    // when it leaves, both named zhi. Other tags, other keys and a nil value record nothing.
    Case const cases[] = {
        { base::Dictionary { { "KDNavigationCTLPageTagKey", 12 } }, true },
        { base::Dictionary { { "KDNavigationCTLPageTagKey", "12" } }, true },
        { base::Dictionary { { "KDNavigationCTLPageTagKey", 11 } }, false },
        { base::Dictionary { { "KDNavigationCTLPageTagKey", 13 } }, false },
        { base::Dictionary { { "other", 12 } }, false },
        { base::Value(), false },
    };
    auto& center = base::NotificationCenter::defaultCenter();
    for (auto const& c : cases) {
        auto before = storedLines().size();
        center.post("KDBaseViewCTLDidAppearNotifyCation", nullptr, c.params);
        center.post("KDBaseViewCTLDidDisappearNotifyCation", nullptr, c.params);
        auto lines = storedLines();
        // Compares only the lines this case added.
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        auto expected = c.recorded ? std::vector<std::string> { std::string("r|") + shortTime + "|n:zhi", std::string("p|") + shortTime + "|n:zhi" }
                                   : std::vector<std::string> {};
        EXPECT_EQ(lines, expected) << c.params.description();
    }

    // The shared log's records go up with the app's log, to the app's log host.
    usageLog()->commitLog(true);
    ASSERT_EQ(transport().requests().size(), 1u);
    EXPECT_EQ(transport().last().urlText(), "http://old.test/mobilelog/applog/mobilelog");
    // The two recorded cases give four lines, sent in one batch with the app's own log.
    EXPECT_EQ(base::split(field(transport().last(), "data"), ";").size(), 4u);
}

TEST_F(UsageLogTest, EachLogIsOneObject)
{
    // copy returns the same shared object, and allocWithZone gives nothing.
    EXPECT_EQ(usageLog(), usageLog()->copy());
    EXPECT_EQ(VelmoUGCSingleton::sharedInstance(), VelmoUGCSingleton::sharedInstance()->copy());
    EXPECT_FALSE(QNUGCSingleton::allocWithZone());
    EXPECT_FALSE(VelmoUGCSingleton::allocWithZone());
    // The shared log and the user log API each build the same upload path on a different host.
    EXPECT_EQ(VelmoUGCSingleton::sharedInstance()->mobileLogUrl(), "http://main.test/mobilelog/applog/mobilelog");
    EXPECT_EQ(app::KDUserLogApi::create()->mobileLogUrl(), "http://company.test/mobilelog/applog/mobilelog");
}

// A table written before records of the same time were kept is brought to the current shape
// with its records.
TEST_F(UsageLogTest, AnOlderTableKeepsItsRecords)
{
    {
        // Builds the table in its earlier shape, with log_time as the primary key, and inserts two
        // records out of time order.
        auto db = store::Database::open(databasePath());
        ASSERT_TRUE(db->executeUpdate("CREATE TABLE \"ulog\" (\"log_time\" DATETIME PRIMARY KEY NOT NULL, \"log_content\" TEXT, \"log_size\" INTEGER)"));
        ASSERT_TRUE(db->executeUpdate("insert into ulog values(?, ?, ?)", base::Date { clock().now() }, "b|231115061320|", 0));
        ASSERT_TRUE(db->executeUpdate("insert into ulog values(?, ?, ?)", base::Date { clock().now() - 1 }, "a|231115061319|", 0));
    }
    usageLog()->paramsLog("c");
    // Both older records are kept and read back in time order. The new record c, with the same
    // time as b, is stored beside it.
    EXPECT_EQ(storedLines(), (std::vector<std::string> { "a|231115061319|", "b|231115061320|", "c|231115061320|" }));
}

// The log's connection stays open between records: a table another connection puts in place
// meanwhile is still found and brought to the current shape.
TEST_F(UsageLogTest, AnOlderTableMadeWhileTheLogIsOpenIsBroughtToTheCurrentShape)
{
    usageLog()->paramsLog("a");
    ASSERT_EQ(storedLines().size(), 1u);
    {
        // A second connection replaces the table with the older shape while the log's own
        // connection stays open. Record a is lost with the dropped table.
        auto db = store::Database::open(databasePath());
        ASSERT_TRUE(db->executeUpdate("DROP TABLE \"ulog\""));
        ASSERT_TRUE(db->executeUpdate("CREATE TABLE \"ulog\" (\"log_time\" DATETIME PRIMARY KEY NOT NULL, \"log_content\" TEXT, \"log_size\" INTEGER)"));
        ASSERT_TRUE(db->executeUpdate("insert into ulog values(?, ?, ?)", base::Date { clock().now() - 1 }, "b|231115061319|", 0));
    }
    usageLog()->paramsLog("c");
    EXPECT_EQ(storedLines(), (std::vector<std::string> { "b|231115061319|", "c|231115061320|" }));
}

namespace {

// Seconds in a day, used to advance the clock.
constexpr double day = 24 * 3600;

// n counters or mask days of "0", each after a ",".
std::string zeroCounters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += ",0";
    return text;
}

} // namespace

TEST_F(UsageLogTest, DetailVisitsAreCountedPerDayTodayFirst)
{
    auto log = VelmoUGCSingleton::sharedInstance();
    struct Step {
        double advance;
        std::string counters;
    };
    // There are thirty counters, today's first. Within a day the first counter grows. After k days
    // away the list shifts right by k and a new first counter starts at 1. For example, after 29
    // days the old today counter moves to the last slot, and after 30 days all old counts are
    // gone.
    Step const steps[] = {
        { 0, "1" + zeroCounters(29) },
        { 3600, "2" + zeroCounters(29) },
        { 2 * day, "1,0,2" + zeroCounters(27) },
        { day, "1,1,0,2" + zeroCounters(26) },
        { 29 * day, "1" + zeroCounters(28) + ",1" },
        { 30 * day, "1" + zeroCounters(29) },
    };
    for (auto const& step : steps) {
        clock().advance(step.advance);
        log->countEachDayOut();
        EXPECT_EQ(base::UserDefaults::standard().object("countEachDayOut").toText(), step.counters) << step.advance / day;
        // Each call also stamps the last detail visit with the clock's time.
        EXPECT_EQ(state()->usageLog().lastEnterDetailDate, base::Date::now());
    }
}

TEST_F(UsageLogTest, VisitMasksMarkTodayShiftedByTheDaysAway)
{
    auto log = VelmoUGCSingleton::sharedInstance();
    auto const key = VelmoUGCSingleton::visitKarvoDateKey;
    auto mask = [&] { return base::UserDefaults::standard().object(key).toText(); };
    // A 90-day mask with only the second slot set; every case starts from it.
    std::string const older = "01" + std::string(88, '0');
    struct Case {
        double daysAway;
        std::string mask;
    };
    Case const cases[] = {
        { 0, "11" + std::string(88, '0') },
        { 0.25, "11" + std::string(88, '0') },
        { 0.9, "1" + older.substr(0, 89) },
        { 3, "100" + older.substr(0, 87) },
        { 120, "1" + std::string(89, '0') },
    };
    // Visiting sets the first slot. Being k days away shifts the old mask right by k, dropping
    // slots past the 90th. With this clock, 0.25 days back is still the same day and 0.9 days back
    // is already a day away. After 120 days, only today's slot is left.
    for (auto const& c : cases) {
        base::UserDefaults::standard().set(key, older);
        state()->usageLog().lastEnterAppDate = base::Date { clock().now() - c.daysAway * day };
        log->noteVisitDate(key);
        EXPECT_EQ(mask(), c.mask) << c.daysAway;
    }

    // A new day of the month empties the saved deal logs; the same day changes nothing.
    base::UserDefaults::standard().set(key, older);
    state()->usageLog().saveDealLogs = base::Array { "deal" };
    state()->usageLog().lastEnterAppDate = base::Date { clock().now() - 3600 };
    log->updateVisitDate(key);
    EXPECT_EQ(mask(), older);
    EXPECT_EQ(state()->usageLog().saveDealLogs.count(), 1u);
    // A day back shifts the mask by one and empties the saved deal logs.
    state()->usageLog().lastEnterAppDate = base::Date { clock().now() - day };
    log->updateVisitDate(key);
    EXPECT_EQ(mask(), "1" + older.substr(0, 89));
    EXPECT_EQ(state()->usageLog().saveDealLogs.count(), 0u);

    // The first saunter visit only stamps its date.
    auto const saunterKey = VelmoUGCSingleton::visitSaunterDateKey;
    base::UserDefaults::standard().set(saunterKey, older);
    log->updateVisitDate(saunterKey);
    EXPECT_EQ(state()->usageLog().lastEnterSaunterDate, base::Date::now());
    // The saunter mask is left exactly as it was.
    EXPECT_EQ(base::UserDefaults::standard().object(saunterKey).toText(), older);
}
