/*
 * Tests the KDFileUtil static helpers for the cache and document folders, file moves, the copy of
 * a shipped database, image content types, deletion and localized text from a resource bundle.
 * KDFileUtil keeps process-wide state, namely the base folder name and the first source bundle
 * opened, so the fixture resets it both before and after each test. useResources writes files into
 * a temp folder and makes it the main bundle, and the database and string tests read from there.
 */
#include "framework/Core/Utilities/KDFileUtil.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/FileManager.h"
#include "platform/base/Sandbox.h"
#include "tests/support/TestFixture.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using base::FileManager;
using kd::KDFileUtil;

class KDFileUtilTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // Resetting on both sides keeps a base folder from setBaseDir, or a bundle opened by one
        // test, from reaching another.
        KDFileUtil::resetForTesting();
    }

    void TearDown() override
    {
        KDFileUtil::resetForTesting();
        MirelleTest::TearDown();
    }

    static void write(fs::path const& path, std::string_view text)
    {
        // Parent folders are made first so nested names like source.bundle/Localizable.strings can
        // be written. ASSERT inside this void helper stops only the helper, not the calling test.
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(FileManager::writeAtomically(path.string(), text));
    }
    static std::optional<std::string> read(fs::path const& path) { return FileManager::readText(path.string()); }

    // A resource folder holding `files`, made the main bundle.
    fs::path useResources(std::vector<std::pair<std::string, std::string>> const& files)
    {
        auto folder = tempRoot() / "resources";
        for (auto const& [name, text] : files)
            write(folder / name, text);
        // Made even when files is empty, so the main bundle path always exists.
        fs::create_directories(folder);
        base::Bundle::setMainPath(folder.string());
        return folder;
    }
};

TEST_F(KDFileUtilTest, BaseFoldersAreMadeOnDemand)
{
    auto base = fs::path(base::Sandbox::caches()) / "dostra";
    // Without the create flag, nothing exists yet and the getters return an empty string instead
    // of the path.
    EXPECT_EQ(KDFileUtil::getCacheDirWithCreate(false), "");
    EXPECT_EQ(KDFileUtil::getCacheDir(false), "");
    EXPECT_FALSE(fs::exists(base));

    EXPECT_EQ(KDFileUtil::getCacheDirWithCreate(true), base.string());
    EXPECT_TRUE(fs::is_directory(base));
    EXPECT_EQ(KDFileUtil::getCacheDirWithCreate(false), base.string());
    EXPECT_EQ(KDFileUtil::getBaseDir(), base.string());
    EXPECT_EQ(KDFileUtil::getDefaultImgDir(), (base / "image").string());

    auto documents = fs::path(base::Sandbox::documents()) / "data/dostra";
    // The document base folder is created by the getter itself, with no flag needed.
    EXPECT_EQ(KDFileUtil::getDocumentBaseDir(), documents.string());
    EXPECT_TRUE(fs::is_directory(documents));

    // setBaseDir takes a name relative to the caches folder, not a full path.
    KDFileUtil::setBaseDir("other");
    EXPECT_EQ(KDFileUtil::getBaseDir(), (fs::path(base::Sandbox::caches()) / "other").string());
}

TEST_F(KDFileUtilTest, MovesReplaceOnlyWhenForced)
{
    struct Case {
        bool sourceExists, targetExists, force;
        bool moved;
    } const cases[] = {
        { true, false, false, true },
        { true, false, true, true },
        { true, true, false, false },
        { true, true, true, true },
        { false, false, true, false },
        { false, true, true, false },
    };
    for (auto const& c : cases) {
        // Rule under test: a missing source never moves, and an existing target is replaced only
        // when force is set.
        SCOPED_TRACE(testing::Message() << c.sourceExists << c.targetExists << c.force);
        auto from = tempRoot() / "from.dat";
        auto to = tempRoot() / "to.dat";
        // Both paths are removed at the start of each case so files left by the previous case do
        // not count.
        fs::remove(from);
        fs::remove(to);
        if (c.sourceExists)
            write(from, "new");
        if (c.targetExists)
            write(to, "old");

        EXPECT_EQ(KDFileUtil::moveFile(from.string(), to.string(), c.force), c.moved);
        EXPECT_EQ(fs::exists(from), c.sourceExists && !c.moved);
        // After a move the target holds "new". Otherwise it keeps "old", or stays absent if it
        // never existed.
        auto expected = c.moved ? std::optional<std::string>("new") : c.targetExists ? std::optional<std::string>("old")
                                                                                     : std::nullopt;
        EXPECT_EQ(read(to), expected);
    }
}

TEST_F(KDFileUtilTest, ShippedDatabaseIsCopiedOnceAndNeverReplaced)
{
    auto resources = useResources({ { "kd.sqlite", "shipped v1" } });
    auto copy = fs::path(KDFileUtil::getBaseDir()) / "kd.sqlite";
    // Before the first copy there is no database path at all.
    EXPECT_EQ(KDFileUtil::getDbFilePath("kd.sqlite"), std::nullopt);

    KDFileUtil::copyAppDbFileToDocument("kd.sqlite");
    EXPECT_EQ(read(copy), "shipped v1");
    // The mode is masked to its permission bits, which must be owner read and write only.
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << "private, as it holds the user's data";
    EXPECT_EQ(KDFileUtil::getDbFilePath("kd.sqlite"), copy.string());

    // The user's copy changes; then an update ships a newer file.
    write(copy, "user data");
    // The user's copy is dated a day back and the shipped file now, so the shipped one is newer,
    // yet the copy must survive.
    ASSERT_TRUE(FileManager::setModificationDate(copy.string(), base::Date { base::Clock::nowSeconds() - 86400 }));
    write(resources / "kd.sqlite", "shipped v2");
    ASSERT_TRUE(FileManager::setModificationDate((resources / "kd.sqlite").string(), base::Date { base::Clock::nowSeconds() }));
    KDFileUtil::copyAppDbFileToDocument("kd.sqlite");
    EXPECT_EQ(read(copy), "user data");

    // A name absent from the bundle copies nothing and gets no path.
    KDFileUtil::copyAppDbFileToDocument("missing.txt");
    EXPECT_EQ(KDFileUtil::getDbFilePath("missing.txt"), std::nullopt);
}

TEST_F(KDFileUtilTest, ImageContentTypes)
{
    struct Case {
        std::string contentType;
        std::optional<std::string> extension;
    } const cases[] = {
        { "image/jpeg", "jpg" },
        { "IMAGE/PJPEG", "jpg" },
        { "image/gif", "gif" },
        { "image/x-png", "png" },
        { "image/png; charset=binary", "png" },
        { "image/x-ms-bmp", "bmp" },
        { "image/bmp", std::nullopt },
        { "text/html", std::nullopt },
        { "", std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(KDFileUtil::isImageContentType(c.contentType), c.extension) << c.contentType;
}

TEST_F(KDFileUtilTest, DeletingFilesAndTheImageFolder)
{
    auto file = tempRoot() / "gone.txt";
    write(file, "x");
    KDFileUtil::deleteFile(file.string());
    EXPECT_FALSE(fs::exists(file));
    KDFileUtil::deleteFile(file.string()); // nothing there: nothing happens

    write(fs::path(KDFileUtil::getDefaultImgDir()) / "a.png", "x");
    KDFileUtil::deleteAllCachesImages();
    // Only the image folder is removed, and the base folder above it stays.
    EXPECT_FALSE(fs::exists(KDFileUtil::getDefaultImgDir()));
    EXPECT_TRUE(fs::exists(KDFileUtil::getBaseDir()));
}

TEST_F(KDFileUtilTest, SourceBundleTextsComeFromTheFirstBundleOpened)
{
    useResources({ { "source.bundle/Localizable.strings", "\"Loading...\" = \"加载中\";\n" },
        { "other.bundle/Localizable.strings", "\"Loading...\" = \"other\";\n" } });
    // A key missing from the bundle's table returns the default passed in.
    EXPECT_EQ(kd::sourceBundleLocalizedString("Loading...", "正在载入..."), "加载中");
    EXPECT_EQ(kd::sourceBundleLocalizedString("Missing", "正在载入..."), "正在载入...");
    // Once a bundle has been opened, a different bundle name is ignored until resetForTesting.
    EXPECT_EQ(kd::sourceBundleLocalizedString("Loading...", "", "other.bundle"), "加载中") << "the bundle is kept";

    KDFileUtil::resetForTesting();
    EXPECT_EQ(kd::sourceBundleLocalizedString("Loading...", "", "other.bundle"), "other");

    KDFileUtil::resetForTesting();
    // A main path with no bundle inside gives the default.
    base::Bundle::setMainPath((tempRoot() / "nowhere").string());
    EXPECT_EQ(kd::sourceBundleLocalizedString("Loading...", "正在载入..."), "正在载入...");
}

} // namespace
