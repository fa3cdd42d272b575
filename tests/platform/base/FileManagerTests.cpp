#include "platform/base/FileManager.h"
#include "platform/base/Sandbox.h"
#include "platform/base/UserDefaults.h"
#include "tests/support/TestFixture.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

using base::FileManager;
namespace fs = std::filesystem;

namespace {

class FileManagerTest : public testing_support::MirelleTest {
protected:
    std::string path(std::string const& name) const { return FileManager::join(base::Sandbox::documents(), name); }
    void write(std::string const& name, std::string const& text) const
    {
        ASSERT_TRUE(FileManager::writeAtomically(path(name), text));
    }
    std::string read(std::string const& name) const { return FileManager::readText(path(name)).value_or("<none>"); }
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
    EXPECT_FALSE(FileManager::exists(first));
    EXPECT_TRUE(FileManager::list(base::Sandbox::documents()).empty());
    EXPECT_FALSE(base::UserDefaults::standard().contains("marker"));
}

TEST_F(FileManagerTest, MoveRefusesAnOccupiedTargetUnlessForcedAndCopyNeverOverwrites)
{
    write("a", "A");
    write("b", "B");
    EXPECT_FALSE(FileManager::move(path("a"), path("b")));
    EXPECT_FALSE(FileManager::copy(path("a"), path("b")));
    EXPECT_EQ(read("a"), "A");
    EXPECT_EQ(read("b"), "B");

    // A broken link still occupies its name.
    fs::create_symlink(path("nowhere"), path("link"));
    EXPECT_FALSE(FileManager::move(path("a"), path("link")));

    EXPECT_TRUE(FileManager::copy(path("a"), path("c")));
    EXPECT_TRUE(FileManager::moveReplacing(path("c"), path("b")));
    EXPECT_EQ(read("b"), "A");
    EXPECT_FALSE(FileManager::exists(path("c")));

    EXPECT_TRUE(FileManager::move(path("a"), path("d")));
    EXPECT_FALSE(FileManager::exists(path("a")));
    EXPECT_FALSE(FileManager::move(path("a"), path("e")));

    // Trees: copied whole; a forced move replaces a folder that holds files.
    ASSERT_TRUE(FileManager::createDirectory(path("tree/inner")));
    write("tree/inner/leaf", "leaf");
    ASSERT_TRUE(FileManager::createDirectory(path("old/stale")));
    EXPECT_TRUE(FileManager::copy(path("tree"), path("copy")));
    EXPECT_EQ(read("copy/inner/leaf"), "leaf");
    EXPECT_TRUE(FileManager::moveReplacing(path("copy"), path("old")));
    EXPECT_EQ(FileManager::enumerate(path("old")), (std::vector<std::string> { "inner", "inner/leaf" }));
    EXPECT_TRUE(FileManager::remove(path("old")));
    EXPECT_FALSE(FileManager::remove(path("old")));
}

TEST_F(FileManagerTest, ResolveInsideRefusesPathsThatLeaveTheFolder)
{
    auto folder = path("site");
    ASSERT_TRUE(FileManager::createDirectory(folder + "/img"));
    ASSERT_TRUE(FileManager::createDirectory(path("secret")));
    fs::create_symlink(path("secret"), folder + "/out");
    fs::create_symlink(folder + "/img", folder + "/pictures");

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
    EXPECT_FALSE(FileManager::resolveInside(folder, std::string("a\0b", 3)));
}

TEST_F(FileManagerTest, AtomicWriteReplacesTheWholeFileAndProtectsUserData)
{
    ASSERT_TRUE(FileManager::writeAtomically(path("state"), std::string(100000, 'x'), base::FileProtection::UserData));
    ASSERT_TRUE(FileManager::writeAtomically(path("state"), "short", base::FileProtection::UserData));
    EXPECT_EQ(read("state"), "short");
    EXPECT_EQ(mode(path("state")), 0600u);
    write("shared", "s");
    EXPECT_EQ(mode(path("shared")), 0644u);
    // Nothing left behind, and a missing folder fails cleanly.
    EXPECT_FALSE(FileManager::writeAtomically(path("missing/file"), "x"));
    EXPECT_EQ(FileManager::enumerate(base::Sandbox::documents()), (std::vector<std::string> { "shared", "state" }));
}

TEST_F(FileManagerTest, ReadsAttributesListsAndEnumerates)
{
    write("text", "红包");
    EXPECT_EQ(FileManager::readText(path("text")), "红包");
    EXPECT_EQ(FileManager::size(path("text")), 6u);
    write("broken", "\xE7\xBA");
    EXPECT_FALSE(FileManager::readText(path("broken")));
    EXPECT_EQ(FileManager::readData(path("broken"))->size(), 2u);
    EXPECT_FALSE(FileManager::readData(path("missing")));
    EXPECT_FALSE(FileManager::readData(base::Sandbox::documents()));

    ASSERT_TRUE(FileManager::setModificationDate(path("text"), base::Date { 1400000000.5 }));
    EXPECT_EQ(FileManager::modificationDate(path("text")), base::Date { 1400000000.5 });
    EXPECT_FALSE(FileManager::modificationDate(path("missing")));

    ASSERT_TRUE(FileManager::createDirectory(path("folder/deeper")));
    write("folder/deeper/leaf", "1234");
    auto entries = FileManager::list(base::Sandbox::documents());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "broken");
    EXPECT_EQ(entries[1].name, "folder");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_EQ(entries[1].size, *FileManager::size(path("folder")));
    EXPECT_EQ(entries[2].size, 6u);
    EXPECT_EQ(FileManager::enumerate(path("folder")), (std::vector<std::string> { "deeper", "deeper/leaf" }));
    EXPECT_TRUE(FileManager::list(path("missing")).empty());
}

// Sets environment variables for one scope, restoring them after.
class ScopedEnvironment {
public:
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
    EXPECT_EQ(base::Sandbox::defaultRoot(std::string("/data/phone")), "/data/phone");
    EXPECT_EQ(base::Sandbox::defaultRoot(), "/env/home");
    environment.set("MIRELLE_HOME", nullptr);
    EXPECT_EQ(base::Sandbox::defaultRoot(), "/xdg/mirelle");
    environment.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(base::Sandbox::defaultRoot(), "/home/someone/.local/share/mirelle");
}

} // namespace
