/*
 * Checks that the UserDefaults singleton keeps values across a simulated restart. In that restart,
 * resetForTesting drops what is held in memory and standard() is asked again for the same file.
 * Each test writes through standard() and then reads back through restarted(), so every check sees
 * what came back from disk. The tests also cover which values set refuses, the file's 0600 mode
 * and JSON form, how a damaged file is moved aside under a new name, and when set writes the file
 * again.
 */
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Object.h"
#include "platform/base/UserDefaults.h"
#include "tests/support/TestFixture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

using base::UserDefaults;
using base::Value;

namespace {

using UserDefaultsTest = testing_support::MirelleTest;

// What the app finds after it is restarted: the same file, nothing in memory.
UserDefaults& restarted()
{
    // Resetting has to come before standard(), so that the instance returned holds nothing from
    // earlier writes.
    UserDefaults::resetForTesting();
    return UserDefaults::standard();
}

TEST_F(UserDefaultsTest, ValuesSurviveARestartWithTheirKinds)
{
    // The nested dictionary carries an array with a null in it, so the read-back checks that
    // nesting keeps null apart from absence at every depth.
    Value settings = Value::emptyDictionary();
    settings.set("$money", 12);
    settings.set("list", base::Array { "a", 2.5, Value::null() });

    // One entry per kind the store must keep: non-ASCII and empty text, bool, integer, double, raw
    // bytes, a date with a fraction of a second, a nested dictionary, an array and an explicit
    // null. The file is JSON, and writeJson refuses Data, so deviceToken and lastEnterAppDate show
    // that the store has its own form for bytes and dates.
    std::pair<char const*, Value> const stored[] = {
        { "nickName", "红包达人" },
        { "inviteCode", "" },
        { "isAcceptNotification", true },
        { "startCount", 42 },
        { "latitude", 31.25 },
        { "deviceToken", base::Data { 0x00, 0xFF, 0x10, 0x7F } },
        { "lastEnterAppDate", base::Date { 1400000000.25 } },
        { "settings", settings },
        { "ids", base::Array { 3, 1, 2 } },
        { "nothing", Value::null() },
    };
    auto& defaults = UserDefaults::standard();
    // set returns false for what it cannot keep, so every entry must be accepted here or its
    // read-back would prove nothing.
    for (auto const& [key, value] : stored)
        ASSERT_TRUE(defaults.set(key, value)) << key;

    auto& again = restarted();
    for (auto const& [key, value] : stored) {
        EXPECT_EQ(again.object(key), value) << key;
        // The type is compared as well, because Value(5) equals Value(5.0); without this check, an
        // integer that came back as a double would pass.
        EXPECT_EQ(again.object(key).type(), value.type()) << key;
    }
    // Absent is not empty: presence is what some flags rely on.
    EXPECT_TRUE(again.contains("inviteCode"));
    EXPECT_FALSE(again.contains("missing"));
    // A missing key reads as nil, and the typed getters fall back to false, 0 and 0.0 instead of
    // failing.
    EXPECT_TRUE(again.object("missing").isNil());
    EXPECT_FALSE(again.boolean("missing"));
    EXPECT_EQ(again.integer("missing"), 0);
    EXPECT_EQ(again.doubleValue("missing"), 0.0);
    EXPECT_EQ(again.integer("startCount"), 42);
    EXPECT_TRUE(again.boolean("isAcceptNotification"));
}

TEST_F(UserDefaultsTest, RemovingOneKeyLeavesTheOthers)
{
    auto& defaults = UserDefaults::standard();
    defaults.set("macAddress", "3C:07:54:12:AB:CD");
    defaults.set("oldCurrVersion", "1.0.0");
    defaults.set("flag", "flag");
    defaults.remove("macAddress");
    // Setting a default-constructed Value (nil, not Value::null()) removes the key, unlike
    // "nothing" in the test above, which stored null and was kept.
    defaults.set("flag", Value());

    auto& again = restarted();
    EXPECT_FALSE(again.contains("macAddress"));
    EXPECT_FALSE(again.contains("flag"));
    EXPECT_EQ(again.object("oldCurrVersion"), Value("1.0.0"));
    // Of the three keys set, only oldCurrVersion is left, so the stored dictionary has exactly one
    // entry.
    EXPECT_EQ(again.dictionaryRepresentation().count(), 1u);
}

TEST_F(UserDefaultsTest, FileIsPrivateJsonAndRefusesWhatItCantKeep)
{
    auto& defaults = UserDefaults::standard();
    // A plain Object has no stored form, so set refuses it both on its own and inside an array.
    EXPECT_FALSE(defaults.set("object", std::make_shared<base::Object>()));
    EXPECT_FALSE(defaults.set("list", base::Array { std::make_shared<base::Object>() }));
    // NaN is accepted even though JSON has no literal for it; the last check reads it back as NaN
    // after a restart.
    EXPECT_TRUE(defaults.set("ratio", std::nan("")));
    // synchronize forces the write to disk, so that the file's mode and content can be inspected
    // next.
    EXPECT_TRUE(defaults.synchronize());

    auto path = defaults.filePath();
    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Masking with 0777 drops the file-type bits, leaving only the permissions, which must be
    // owner read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto json = base::parseJson(*base::FileManager::readText(path));
    ASSERT_TRUE(json);
    // The refused key never reaches the file.
    EXPECT_FALSE(json->contains("object"));
    EXPECT_TRUE(std::isnan(restarted().doubleValue("ratio")));
}

TEST_F(UserDefaultsTest, ADamagedFileIsSetAsideAndDefaultsStartEmpty)
{
    auto path = UserDefaults::standard().filePath();
    // JSON that stops mid-object, so the next start cannot parse it.
    ASSERT_TRUE(base::FileManager::writeAtomically(path, "{\"truncated\": "));

    auto& again = restarted();
    EXPECT_FALSE(again.contains("truncated"));
    // The store still takes writes after discarding the damaged file, and this set creates a fresh
    // defaults.json.
    EXPECT_TRUE(again.set("fresh", 1));
    auto folder = path.substr(0, path.rfind('/'));
    auto files = base::FileManager::list(folder);
    // There are exactly two entries: the new file and the damaged one renamed with the unreadable-
    // prefix. In name order, the plain name sorts before its longer suffixed form.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "defaults.json");
    EXPECT_TRUE(files[1].name.starts_with("defaults.json.unreadable-")) << files[1].name;
}

} // namespace

TEST_F(UserDefaultsTest, SettingWhatTheFileHoldsLeavesItAloneAndAnythingElseIsWritten)
{
    auto path = UserDefaults::standard().filePath();
    // Gives the file's inode, or 0 when the file is missing. The test relies on a write replacing
    // the file, so an unchanged inode means set did not write.
    auto inode = [&] {
        struct stat info { };
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    ASSERT_TRUE(UserDefaults::standard().set("launchCount", 0));
    auto written = inode();
    ASSERT_NE(written, 0u);
    // After a restart, setting the value the file already holds must leave the file untouched.
    ASSERT_TRUE(restarted().set("launchCount", 0));
    EXPECT_EQ(inode(), written) << "the same text is not written again";

    struct Case {
        char const* name;
        std::function<void()> before;
        Value value;
    };
    // Each case stores false over launchCount. In the first case, false is another kind than the
    // stored 0, so the file must change. From the second case on, memory already holds false, so
    // only the file's removal or its loosened mode can make set write again.
    Case const cases[] = {
        { "another kind of the same number", [] {}, false },
        { "the file removed meanwhile", [&] { std::remove(path.c_str()); }, false },
        { "the file readable by others", [&] { ::chmod(path.c_str(), 0644); }, false },
    };
    for (auto const& c : cases) {
        c.before();
        ASSERT_TRUE(UserDefaults::standard().set("launchCount", c.value)) << c.name;
        struct stat info { };
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << c.name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.name;
        auto reread = restarted().object("launchCount");
        // The kind is what must reach the file, so the check is isBool rather than a comparison of
        // values.
        EXPECT_TRUE(reread.isBool()) << c.name << ": " << reread.description();
    }
}
