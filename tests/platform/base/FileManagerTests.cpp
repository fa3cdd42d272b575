/*
 * Tests FileManager and the sandbox behind it. Each test gets a fresh sandbox and fresh defaults.
 * Move and copy won't overwrite unless told to, and path resolution refuses anything that leaves a
 * folder. Atomic writes get permissions by protection class, and text, data, sizes, dates and
 * listings are read. readKeptFile sets aside anything at a kept path that isn't a regular file
 * within its limit. ScopedEnvironment lets the last test set HOME and the data variables, then
 * restores them, so defaultRoot's order of fallbacks can be checked.
 */
#include "platform/base/FileManager.h"
#include "platform/base/Sandbox.h"
#include "platform/base/UserDefaults.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/StoreOccupants.h"
#include "tests/support/TestFixture.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

using base::FileManager;
namespace fs = std::filesystem;

namespace {

class FileManagerTest : public testing_support::MirelleTest {
protected:
    // Every name is taken under the current sandbox's Documents folder.
    std::string path(std::string const& name) const { return FileManager::join(base::Sandbox::documents(), name); }
    void write(std::string const& name, std::string const& text) const
    {
        // ASSERT in a void helper ends only the helper, and the test goes on with the failure
        // recorded.
        ASSERT_TRUE(FileManager::writeAtomically(path(name), text));
    }
    std::string read(std::string const& name) const { return FileManager::readText(path(name)).value_or("<none>"); }
    // Only the permission bits are kept, where 0600 is owner read and write.
    static unsigned mode(std::string const& file)
    {
        struct stat info { };
        ::stat(file.c_str(), &info);
        return info.st_mode & 0777;
    }
};

TEST_F(FileManagerTest, EachTestGetsItsOwnEmptySandbox)
{
    auto first = base::Sandbox::root();
    for (auto const* folder : { "Documents", "Library", "Library/Caches", "tmp" })
        EXPECT_TRUE(FileManager::isDirectory(FileManager::join(first, folder))) << folder;
    write("marker", "left by the previous test");
    base::UserDefaults::standard().set("marker", true);

    // What the next test sees.
    TearDown();
    SetUp();

    EXPECT_NE(base::Sandbox::root(), first);
    // The previous root is deleted, not merely replaced.
    EXPECT_FALSE(FileManager::exists(first));
    EXPECT_TRUE(FileManager::list(base::Sandbox::documents()).empty());
    EXPECT_FALSE(base::UserDefaults::standard().contains("marker"));
}

TEST_F(FileManagerTest, MoveRefusesAnOccupiedTargetUnlessForcedAndCopyNeverOverwrites)
{
    write("a", "A");
    write("b", "B");
    // Both calls refuse because b exists, and neither file changes.
    EXPECT_FALSE(FileManager::move(path("a"), path("b")));
    EXPECT_FALSE(FileManager::copy(path("a"), path("b")));
    EXPECT_EQ(read("a"), "A");
    EXPECT_EQ(read("b"), "B");

    // A broken link still occupies its name.
    fs::create_symlink(path("nowhere"), path("link"));
    // A dangling link counts as occupying its name even though nothing is at its target.
    EXPECT_FALSE(FileManager::move(path("a"), path("link")));

    EXPECT_TRUE(FileManager::copy(path("a"), path("c")));
    // moveReplacing overwrites b and leaves no c behind.
    EXPECT_TRUE(FileManager::moveReplacing(path("c"), path("b")));
    EXPECT_EQ(read("b"), "A");
    EXPECT_FALSE(FileManager::exists(path("c")));

    EXPECT_TRUE(FileManager::move(path("a"), path("d")));
    EXPECT_FALSE(FileManager::exists(path("a")));
    // a is gone after the move, so moving it again fails.
    EXPECT_FALSE(FileManager::move(path("a"), path("e")));

    // Trees: copied whole; a forced move replaces a folder that holds files.
    ASSERT_TRUE(FileManager::createDirectory(path("tree/inner")));
    write("tree/inner/leaf", "leaf");
    ASSERT_TRUE(FileManager::createDirectory(path("old/stale")));
    EXPECT_TRUE(FileManager::copy(path("tree"), path("copy")));
    EXPECT_EQ(read("copy/inner/leaf"), "leaf");
    // The replaced folder's own content, stale, is gone, and only the copied tree remains.
    EXPECT_TRUE(FileManager::moveReplacing(path("copy"), path("old")));
    EXPECT_EQ(FileManager::enumerate(path("old")), (std::vector<std::string> { "inner", "inner/leaf" }));
    EXPECT_TRUE(FileManager::remove(path("old")));
    // Removing something that isn't there reports false.
    EXPECT_FALSE(FileManager::remove(path("old")));
}

TEST_F(FileManagerTest, ResolveInsideRefusesPathsThatLeaveTheFolder)
{
    // site holds img, a link out to the sibling secret, and a link pictures that points to its own
    // img.
    auto folder = path("site");
    ASSERT_TRUE(FileManager::createDirectory(folder + "/img"));
    ASSERT_TRUE(FileManager::createDirectory(path("secret")));
    fs::create_symlink(path("secret"), folder + "/out");
    fs::create_symlink(folder + "/img", folder + "/pictures");

    // Dot segments and doubled slashes are folded, and .. is allowed while it stays inside. A link
    // that resolves inside keeps its own name, and an empty path gives the folder itself. Absolute
    // paths, climbing out, and links leading out are refused.
    struct Case {
        char const* relative;
        char const* expected; // relative to the folder; null for a refusal
    };
    Case const cases[] = {
        { "index.html", "/index.html" },
        { "img/a.png", "/img/a.png" },
        { "img/../index.html", "/index.html" },
        { "./img//a.png", "/img/a.png" },
        { "pictures/a.png", "/pictures/a.png" },
        { "", "" },
        { "..", nullptr },
        { "../secret/key", nullptr },
        { "img/../../secret/key", nullptr },
        { "/etc/passwd", nullptr },
        { "out/key", nullptr },
        { "out", nullptr },
    };
    for (auto const& c : cases) {
        auto resolved = FileManager::resolveInside(folder, c.relative);
        if (c.expected)
            EXPECT_EQ(resolved.value_or("<refused>"), folder + c.expected) << c.relative;
        else
            EXPECT_FALSE(resolved) << c.relative << " -> " << *resolved;
    }
    // A path with an embedded NUL byte is refused.
    EXPECT_FALSE(FileManager::resolveInside(folder, std::string("a\0b", 3)));
}

TEST_F(FileManagerTest, AtomicWriteReplacesTheWholeFileAndProtectsUserData)
{
    // A long file replaced by a short one leaves no trailing x: the whole file is new.
    ASSERT_TRUE(FileManager::writeAtomically(path("state"), std::string(100000, 'x'), base::FileProtection::UserData));
    ASSERT_TRUE(FileManager::writeAtomically(path("state"), "short", base::FileProtection::UserData));
    EXPECT_EQ(read("state"), "short");
    // UserData gives owner-only 0600, and the default write gives 0644.
    EXPECT_EQ(mode(path("state")), 0600u);
    write("shared", "s");
    EXPECT_EQ(mode(path("shared")), 0644u);
    // Nothing left behind, and a missing folder fails cleanly.
    EXPECT_FALSE(FileManager::writeAtomically(path("missing/file"), "x"));
    // Only the two written files remain, so the failed write left no temporary file.
    EXPECT_EQ(FileManager::enumerate(base::Sandbox::documents()), (std::vector<std::string> { "shared", "state" }));
}

TEST_F(FileManagerTest, ReadsAttributesListsAndEnumerates)
{
    write("text", "红包");
    EXPECT_EQ(FileManager::readText(path("text")), "红包");
    // The two characters take 3 bytes each in UTF-8, which makes 6.
    EXPECT_EQ(FileManager::size(path("text")), 6u);
    // A cut-off UTF-8 sequence: readText refuses it, while readData returns its 2 bytes.
    write("broken", "\xE7\xBA");
    EXPECT_FALSE(FileManager::readText(path("broken")));
    EXPECT_EQ(FileManager::readData(path("broken"))->size(), 2u);
    EXPECT_FALSE(FileManager::readData(path("missing")));
    // A folder can't be read as data.
    EXPECT_FALSE(FileManager::readData(base::Sandbox::documents()));

    ASSERT_TRUE(FileManager::setModificationDate(path("text"), base::Date { 1400000000.5 }));
    // The half second survives the round trip.
    EXPECT_EQ(FileManager::modificationDate(path("text")), base::Date { 1400000000.5 });
    EXPECT_FALSE(FileManager::modificationDate(path("missing")));

    ASSERT_TRUE(FileManager::createDirectory(path("folder/deeper")));
    write("folder/deeper/leaf", "1234");
    auto entries = FileManager::list(base::Sandbox::documents());
    // list is shallow and sorted by name: broken, folder, text. enumerate goes deep and gives
    // relative paths.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "broken");
    EXPECT_EQ(entries[1].name, "folder");
    EXPECT_TRUE(entries[1].isDirectory);
    // A folder's listed size is what size reports for it.
    EXPECT_EQ(entries[1].size, *FileManager::size(path("folder")));
    EXPECT_EQ(entries[2].size, 6u);
    EXPECT_EQ(FileManager::enumerate(path("folder")), (std::vector<std::string> { "deeper", "deeper/leaf" }));
    EXPECT_TRUE(FileManager::list(path("missing")).empty());
}

// Where a kept file belongs, anything but a regular file within its limit is set aside unread
// and unfollowed: the path is free for a fresh file, what was there is kept beside it as it was
// (a link as a link, its target untouched), the log says so, and memory stays flat even for a
// 3 GB file.
TEST_F(FileManagerTest, AKeptFileIsReadWithinItsLimitAndAnythingElseIsSetAsideUnread)
{
    using testing_support::Occupant;
    // A file of exactly the limit is read; the cases below put one byte more, or something else
    // entirely, at the path.
    constexpr std::uint64_t limit = 1024;
    write("kept", std::string(limit, 'k'));
    EXPECT_EQ(FileManager::readKeptFile(path("kept"), limit), base::Data(limit, 'k'));
    {
        LogCapture log;
        // When nothing is there, there is no data, no log and nothing to set aside.
        EXPECT_FALSE(FileManager::readKeptFile(path("missing"), limit));
        EXPECT_TRUE(log.lines().empty());
    }
    write("target", "a file elsewhere");
    // Peak memory is measured from here, so the large occupants must not be read into memory.
    testing_support::resetPeakMemory();
    auto const peakBefore = testing_support::peakMemoryKb();

    struct Case {
        std::string name;
        std::function<void(fs::path const&)> place;
        std::function<bool(fs::path const&)> holds;
        std::string said;
    };
    std::vector<Case> cases;
    // One reason per occupant in everyOccupant; at throws if one is missing.
    std::map<Occupant, std::string> const said {
        { Occupant::Folder, "is a folder, not a file" },
        { Occupant::NamedPipe, "is a named pipe, not a file" },
        { Occupant::LinkToZeros, "is a link, not a file" },
        { Occupant::SparseFile, "is larger than the 1024 bytes it may hold" },
    };
    // Each case places something at the path and later checks that what was set aside still holds
    // it.
    for (auto occupant : testing_support::everyOccupant) {
        cases.push_back({ testing_support::nameOf(occupant), [occupant](auto const& at) { place(occupant, at); },
            [occupant](auto const& at) { return holds(at, occupant); }, said.at(occupant) });
    }
    // One byte over the limit. Since log lines are matched with contains, this short reason needs
    // no exact size.
    cases.push_back({ "one byte too many", [](auto const& at) { std::ofstream(at) << std::string(limit + 1, 'k'); },
        [](auto const& at) { return fs::file_size(at) == limit + 1; }, "is larger than" });
    // A link to a real file is refused too, and its target must stay untouched.
    cases.push_back({ "a link to a file", [this](auto const& at) { fs::create_symlink(path("target"), at); },
        [this](auto const& at) { return fs::read_symlink(at) == path("target"); }, "is a link, not a file" });
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const at = path("store");
        c.place(at);
        LogCapture log;
        EXPECT_FALSE(FileManager::readKeptFile(at, limit));
        // symlink_status sees even a dangling link, so this checks that nothing at all is left at
        // the path.
        EXPECT_FALSE(fs::exists(fs::symlink_status(at)));
        auto const entries = FileManager::list(base::Sandbox::documents());
        // The set-aside entry sits beside the path, named store.unreadable- followed by a suffix.
        auto const aside = std::ranges::find_if(entries, [](auto const& entry) { return entry.name.starts_with("store.unreadable-"); });
        ASSERT_NE(aside, entries.end());
        auto const asidePath = path(aside->name);
        EXPECT_TRUE(c.holds(asidePath));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("Storage: " + at + " " + c.said)) << log.lines().front();
        EXPECT_TRUE(log.contains("moved aside to " + asidePath)) << log.lines().front();
        // Removed so the next case finds only its own set-aside entry.
        FileManager::remove(asidePath);
    }
    EXPECT_EQ(read("target"), "a file elsewhere");
    // 64 * 1024 KB is 64 MB, far below the 3 GB occupant, so nothing large was read.
    EXPECT_LT(testing_support::peakMemoryKb() - peakBefore, 64 * 1024);

    // A plain read with a limit refuses a larger file without reading it.
    place(Occupant::SparseFile, path("sparse"));
    // With a limit of 1 << 20 bytes (1 MiB), readData refuses the sparse file without reading it,
    // while the kept file within its limit is still read.
    EXPECT_FALSE(FileManager::readData(path("sparse"), 1 << 20));
    EXPECT_EQ(FileManager::readData(path("kept"), limit)->size(), limit);
    EXPECT_LT(testing_support::peakMemoryKb() - peakBefore, 64 * 1024);
}

// Sets environment variables for one scope, restoring them after.
class ScopedEnvironment {
public:
    // The old value is saved before each change, with an unset variable saved as nullopt.
    void set(char const* name, char const* value)
    {
        char const* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // Restoring in reverse order means a name set twice ends at the value saved first, its
        // original.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(Sandbox, DefaultRootFollowsTheProgramThenTheEnvironment)
{
    ScopedEnvironment environment;
    environment.set("MIRELLE_HOME", "/env/home");
    environment.set("XDG_DATA_HOME", "/xdg");
    environment.set("HOME", "/home/someone");
    // An explicit root wins over the environment.
    EXPECT_EQ(base::Sandbox::defaultRoot(std::string("/data/phone")), "/data/phone");
    EXPECT_EQ(base::Sandbox::defaultRoot(), "/env/home");
    // Each fallback shows once the one before it is unset: MIRELLE_HOME, then XDG_DATA_HOME plus
    // mirelle, then HOME plus .local/share/mirelle.
    environment.set("MIRELLE_HOME", nullptr);
    EXPECT_EQ(base::Sandbox::defaultRoot(), "/xdg/mirelle");
    environment.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(base::Sandbox::defaultRoot(), "/home/someone/.local/share/mirelle");
}

} // namespace
