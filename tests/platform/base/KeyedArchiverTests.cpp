/*
 * Exercises KeyedArchiver and KeyedUnarchiver by round-tripping nested records through a file,
 * reading typed entries that are present or missing, and handling damaged or oversized archives.
 * KaCity, KaUser and KaMember list their fields with BASE_PROPERTIES. KaState and KaProbe
 * implement Coding and write their own keyed entries. SetUp registers every record class so the
 * unarchiver can rebuild each one by the name stored under "$class". Files live in the sandbox
 * documents folder. A file that can't be read is renamed beside itself and read as nil, leaving
 * its neighbours alone. Class names taken from an archive are logged masked and cut short.
 */
#include "platform/base/ClassRegistry.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Sandbox.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFixture.h"

#include <cmath>
#include <sys/stat.h>

using base::FileManager;
using base::KeyedArchiver;
using base::KeyedUnarchiver;
using base::Value;

namespace {

// Larger than any archive these tests write.
constexpr std::uint64_t archiveLimit = 1 << 20;

// name is optional so the round trip can tell an absent name from an empty one; both cases are
// checked separately.
struct KaCity : base::Object {
    BASE_CLASS(KaCity)
public:
    std::string cityId;
    std::optional<std::string> name;
};
BASE_PROPERTIES(KaCity, base::Object, cityId, name);

// Covers each property kind the archiver writes: a Value, text, a 64-bit integer, a bool, an
// optional date, bytes, a nested record, a list of records and a free-form Value.
struct KaUser : base::Object {
    BASE_CLASS(KaUser)
public:
    Value userId;
    std::string nickName;
    std::int64_t score = 0;
    bool isVip = false;
    std::optional<base::Date> signDate;
    base::Data avatar;
    std::shared_ptr<KaCity> city;
    std::vector<std::shared_ptr<KaCity>> visited;
    Value extras;
};
BASE_PROPERTIES(KaUser, base::Object, userId, nickName, score, isVip, signDate, avatar, city, visited, extras);

// Registered with KaUser as its base. A KaMember stored where a KaUser is expected must come back
// as a KaMember, carrying level and all inherited fields.
struct KaMember : KaUser {
    BASE_CLASS(KaMember)
public:
    int level = 0;
};
BASE_PROPERTIES(KaMember, KaUser, level);

// A record that codes itself, the way the app state does.
struct KaState : base::Object
    , base::Coding {
    BASE_CLASS(KaState)
public:
    std::shared_ptr<KaUser> user;
    Value favorites; // user id -> record
    std::int32_t startCount = 0;
    double ratio = 0;
    std::string version;
    // Points back at its owner in the round-trip test. The archiver writes a record met again
    // inside itself as nil, so decode reads this back as null.
    std::shared_ptr<base::Object> self;

    // The keys written here are the ones decode looks up, so they must stay identical on both
    // sides; "favoriteModelDict" is the stored key for favorites, whatever the member is called.
    void encode(KeyedArchiver& archiver) const override
    {
        archiver.encodeObject(user, "user");
        archiver.encodeObject(favorites, "favoriteModelDict");
        archiver.encodeInt32(startCount, "startCount");
        archiver.encodeDouble(ratio, "ratio");
        archiver.encodeObject(version, "version");
        archiver.encodeObject(self, "self");
    }
    void decode(KeyedUnarchiver& unarchiver) override
    {
        // objectAs<KaUser> accepts the KaMember stored here; the round-trip test then casts the
        // result down to KaMember.
        user = unarchiver.decodeObject("user").objectAs<KaUser>();
        favorites = unarchiver.decodeObject("favoriteModelDict");
        startCount = unarchiver.decodeInt32("startCount");
        ratio = unarchiver.decodeDouble("ratio");
        version = unarchiver.decodeText("version");
        self = unarchiver.decodeObject("self").object();
    }
};

// Asks for every kind of entry under keys the archive may or may not hold.
struct KaProbe : base::Object
    , base::Coding {
    BASE_CLASS(KaProbe)
public:
    Value stored;
    std::vector<std::string> readings;

    // Writes one Value, 2^40 (1099511627776) as a 64-bit integer, and a bool, so that decode can
    // read each of them through every typed reader.
    void encode(KeyedArchiver& archiver) const override
    {
        archiver.encodeObject(stored, "number");
        archiver.encodeInt64(std::int64_t(1) << 40, "big");
        archiver.encodeBool(true, "yes");
    }
    void decode(KeyedUnarchiver& u) override
    {
        // "missing" is never written, so its row shows what every reader returns for an absent
        // key: nil, false, zeros, empty text, empty data and no date.
        for (auto const* key : { "number", "big", "yes", "missing" }) {
            std::string date = u.decodeDate(key) ? "date" : "no date";
            readings.push_back(std::string(key) + ": " + u.decodeObject(key).description() + " "
                + std::to_string(u.decodeBool(key)) + " " + std::to_string(u.decodeInt32(key)) + " "
                + std::to_string(u.decodeInt64(key)) + " " + base::Value(u.decodeDouble(key)).description() + " '"
                + u.decodeText(key) + "' " + std::to_string(u.decodeData(key).size()) + " " + date);
        }
    }
};

std::shared_ptr<KaCity> city(std::string id, std::optional<std::string> name = std::nullopt)
{
    auto made = std::make_shared<KaCity>();
    made->cityId = std::move(id);
    made->name = std::move(name);
    return made;
}

// Each test starts from the MirelleTest base setup, then registers the five record classes so that
// archives naming them can be decoded.
class KeyedArchiverTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::registerClass<KaCity, base::Object>();
        base::registerClass<KaUser, base::Object>();
        base::registerClass<KaMember, KaUser>();
        base::registerClass<KaState, base::Object>();
        base::registerClass<KaProbe, base::Object>();
    }
    std::string path(std::string const& name) const { return FileManager::join(base::Sandbox::documents(), name); }
};

TEST_F(KeyedArchiverTest, NestedRecordsRoundTripThroughAFile)
{
    auto member = std::make_shared<KaMember>();
    member->userId = 1001;
    member->nickName = "小明";
    member->score = -5;
    member->isVip = true;
    member->signDate = base::Date { 1400000000.5 };
    member->avatar = { 0, 1, 254, 255 };
    member->city = city("21", "上海");
    member->visited = { city("1"), city("2", "") };
    // "$weird" starts with "$" like the archive's own "$class" and "$fields" keys; the test checks
    // that a user key with that prefix still round-trips inside a Value.
    member->extras = base::Dictionary { { "$weird", base::Array { Value::null(), 2.5 } }, { "flag", false } };
    member->level = 3;

    auto state = std::make_shared<KaState>();
    state->user = member;
    auto other = std::make_shared<KaUser>();
    other->nickName = "other";
    // "1001" holds the same member object as state->user. The test checks only that this entry
    // decodes as a KaMember.
    state->favorites = base::Dictionary { { "1001", member }, { "2002", other } };
    state->startCount = 7;
    // NaN never compares equal, so the test checks the decoded ratio with isnan instead of
    // EXPECT_EQ.
    state->ratio = std::nan("");
    state->version = "1.1.0";
    state->self = state; // met again inside itself: stored as nil there

    auto file = path("VelmoDataModelSingleton");
    bool written = KeyedArchiver::archiveToFile(state, file);
    // Clearing self breaks the state→state cycle so the state can be freed. It comes before the
    // ASSERT, so a failed write returning early still frees the state.
    state->self = nullptr;
    ASSERT_TRUE(written);
    struct stat info { };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The written file must be readable and writable by its owner only (mode 0600).
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto decoded = KeyedUnarchiver::unarchiveFile(file, archiveLimit).objectAs<KaState>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->startCount, 7);
    EXPECT_TRUE(std::isnan(decoded->ratio));
    EXPECT_EQ(decoded->version, "1.1.0");
    EXPECT_FALSE(decoded->self);

    auto user = std::dynamic_pointer_cast<KaMember>(decoded->user);
    ASSERT_TRUE(user);
    // describeProperties renders every registered property, inherited ones included, so one
    // comparison covers all the member's fields.
    EXPECT_EQ(base::describeProperties(*user), base::describeProperties(*member));
    // userId was set from the int 1001 and must still be an Int after decoding, not a double.
    EXPECT_EQ(user->userId.type(), Value::Type::Int);
    EXPECT_EQ(user->signDate, member->signDate);
    EXPECT_EQ(user->avatar, member->avatar);
    ASSERT_TRUE(user->city);
    EXPECT_EQ(user->city->name, std::optional<std::string>("上海"));
    ASSERT_EQ(user->visited.size(), 2u);
    EXPECT_EQ(user->visited[0]->name, std::nullopt);
    EXPECT_EQ(user->visited[1]->name, std::optional<std::string>(""));
    EXPECT_EQ(user->extras, member->extras);

    ASSERT_EQ(decoded->favorites.count(), 2u);
    EXPECT_TRUE(decoded->favorites["1001"].objectAs<KaMember>());
    auto second = decoded->favorites["2002"].objectAs<KaUser>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->nickName, "other");
}

TEST_F(KeyedArchiverTest, TypedEntriesReadMissingKeysAsEmptyAndNumbersAsNumbers)
{
    auto probe = std::make_shared<KaProbe>();
    probe->stored = 12345;
    auto decoded = KeyedUnarchiver::unarchive(*KeyedArchiver::archivedData(probe)).objectAs<KaProbe>();
    ASSERT_TRUE(decoded);
    // The "big" row shows that decodeInt32 returns 0 for 2^40, which doesn't fit in 32 bits,
    // rather than a cut-down value. Numbers read as text give '' and read as bool give 1.
    EXPECT_EQ(decoded->readings,
        (std::vector<std::string> {
            "number: 12345 1 12345 12345 12345 '' 0 no date",
            "big: 1099511627776 1 0 1099511627776 1099511627776 '' 0 no date",
            "yes: 1 1 1 1 1 '' 0 no date",
            "missing: (null) 0 0 0 0 '' 0 no date",
        }));

    // Plain values at the root, and a record whose class this build doesn't know.
    EXPECT_EQ(KeyedUnarchiver::unarchive(*KeyedArchiver::archivedData("text")), Value("text"));
    EXPECT_TRUE(KeyedUnarchiver::unarchive(*KeyedArchiver::archivedData(Value())).isNil());
    auto bytes = *KeyedArchiver::archivedData(base::Array { city("9"), std::make_shared<base::Object>() });
    std::string text(bytes.begin(), bytes.end());
    // "Gone00" has the same length as "KaCity", so the rest of the archive stays well-formed. The
    // unregistered class decodes to nil without failing the whole list.
    text.replace(text.find("KaCity"), 6, "Gone00");
    auto list = KeyedUnarchiver::unarchive(base::Data(text.begin(), text.end()));
    ASSERT_EQ(list.count(), 2u);
    EXPECT_TRUE(list.at(0).isNil());
    EXPECT_TRUE(list.at(1).isNil());
}

TEST_F(KeyedArchiverTest, AnUnreadableFileIsMovedAsideAndNothingElseIsTouched)
{
    auto good = *KeyedArchiver::archivedData(city("1"));
    // The cases are half of a valid archive, binary noise, an empty file, JSON that isn't an
    // archive, and an archive declaring an unknown "$archive" version.
    std::string const damaged[] = {
        std::string(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
        "\x00\xFF garbage \x01",
        "",
        R"({"not": "an archive"})",
        R"({"$archive": 99, "$root": 1})",
    };
    for (auto const& content : damaged) {
        SCOPED_TRACE(content);
        auto folder = path("case");
        // The folder is emptied for each case, so the listing below sees only this case's two
        // files.
        FileManager::remove(folder);
        ASSERT_TRUE(FileManager::createDirectory(folder));
        ASSERT_TRUE(FileManager::writeAtomically(folder + "/state", content));
        ASSERT_TRUE(FileManager::writeAtomically(folder + "/neighbour", good));

        EXPECT_TRUE(KeyedUnarchiver::unarchiveFile(folder + "/state", archiveLimit).isNil());

        // Exactly two files must remain: the neighbour, untouched, and the bad file, renamed with
        // its bytes intact. Nothing is left under the original name.
        auto files = FileManager::list(folder);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].name, "neighbour");
        EXPECT_TRUE(files[1].name.starts_with("state.unreadable-")) << files[1].name;
        EXPECT_EQ(FileManager::readData(folder + "/" + files[1].name), base::Data(content.begin(), content.end()));
        EXPECT_EQ(FileManager::readData(folder + "/neighbour"), good);
    }
    // A second bad file at the same moment doesn't replace the first one set aside.
    ASSERT_TRUE(FileManager::writeAtomically(path("case/state"), "again"));
    EXPECT_TRUE(KeyedUnarchiver::unarchiveFile(path("case/state"), archiveLimit).isNil());
    // Three files now: the neighbour, the first file set aside and this second one, each set-aside
    // file under its own name.
    EXPECT_EQ(FileManager::list(path("case")).size(), 3u);

    // A good archive larger than its limit is set aside unread.
    ASSERT_TRUE(FileManager::writeAtomically(path("case/state"), good));
    // The limit is one byte below the archive's size, so a file that would otherwise decode is set
    // aside without being read.
    EXPECT_TRUE(KeyedUnarchiver::unarchiveFile(path("case/state"), good.size() - 1).isNil());
    EXPECT_FALSE(FileManager::exists(path("case/state")));
    EXPECT_EQ(FileManager::list(path("case")).size(), 4u);

    // A missing file is simply nothing.
    EXPECT_TRUE(KeyedUnarchiver::unarchiveFile(path("never-written"), archiveLimit).isNil());
    // Reading a file that doesn't exist neither creates it nor leaves anything set aside under its
    // name.
    EXPECT_FALSE(FileManager::exists(path("never-written")));
}

// A class name an archive brings is the file's to choose: the log shows it masked and bounded,
// so it can't break its line or forge another, as the bridge shows a page's handler names.
TEST_F(KeyedArchiverTest, ClassNamesFromAnArchiveAreLoggedMasked)
{
    // Line breaks, carriage returns and escape bytes each become '?', and the name is cut to 64
    // bytes. "城市" takes three bytes per character in UTF-8, so after 63 Bs, cutting at 64 would
    // split the first character; only the Bs are shown.
    struct Case {
        std::string name;
        std::string logged;
    } const cases[] = {
        { "Evil\nDB Error: forged\r\x1b[2J", "ClassRegistry: no class named Evil?DB Error: forged??[2J" },
        { std::string(100, 'A'), "ClassRegistry: no class named " + std::string(64, 'A') },
        // Cut at a character's start, never inside one.
        { std::string(63, 'B') + "城市", "ClassRegistry: no class named " + std::string(63, 'B') },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.logged);
        // Builds an archive by hand as JSON: a root record naming the class under "$class" with no
        // fields, inside an "$archive" version 1 document.
        base::Dictionary record { { "$class", c.name }, { "$fields", base::Dictionary {} } };
        base::Dictionary document { { "$archive", 1 }, { "$root", record } };
        auto json = base::writeJson(Value(document)).value_or("");
        // Collects the log lines written while it lives; exactly one line, the masked name, is
        // expected.
        LogCapture log;
        EXPECT_TRUE(KeyedUnarchiver::unarchive(base::Data(json.begin(), json.end())).isNil());
        EXPECT_EQ(log.lines(), std::vector<std::string> { c.logged });
    }
}

} // namespace
