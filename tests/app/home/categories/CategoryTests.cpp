/*
 * Tests the category list singleton and the home navigation bar. The two fixed entries always come
 * first, and a list set from text is appended after them. That text is written to category.txt
 * under the base directory and read back by a fresh instance after resetForTesting. Text that is
 * not a non-empty list of categories changes nothing, and an instance keeps the list it built even
 * if the file changes later. The fixture restores the device profile and the bundle path after
 * each test.
 */
#include "app/home/categories/VelmoCategorySingleton.h"
#include "app/home/categories/VelmoHomeNavigationViewCTL.h"
#include "app/records/catalogue/VelmoCategoryVo.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"
#include "tests/support/OneInstance.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class CategoryTest : public testing_support::MirelleTest {
protected:
    // The last test changes the device profile and the bundle path, so both are put back here
    // before the base teardown and later tests start from the fixture bundle and the default
    // device.
    void TearDown() override
    {
        base::DeviceProfile::resetForTesting();
        base::Bundle::setMainPath(fixturePath("bundle").string());
        MirelleTest::TearDown();
    }

    // The file that setCategoryByString writes and a new instance reads.
    static std::string filePath() { return base::FileManager::join(kd::KDFileUtil::getBaseDir(), "category.txt"); }
    // Each entry as "id name urlName".
    static std::vector<std::string> described(VelmoCategorySingleton::CategoryList const& list)
    {
        std::vector<std::string> texts;
        for (auto const& entry : list)
            texts.push_back(std::to_string(entry->categoryId) + " " + entry->categoryName.value_or("(nil)") + " "
                + entry->urlName.value_or("(nil)"));
        return texts;
    }
    // The fixed entries end in a space because their url name is an empty string, not a missing
    // one, which would print "(nil)".
    static std::vector<std::string> fixed() { return { "0 全部 ", "20 热门活动 " }; }
};

static_assert(testing_support::isOneInstance<VelmoCategorySingleton>);

TEST_F(CategoryTest, WithoutAFileTheListIsTheTwoFixedEntries)
{
    EXPECT_EQ(described(VelmoCategorySingleton::sharedInstance()->getCategory()), fixed());
    EXPECT_FALSE(base::FileManager::exists(filePath()));
}

TEST_F(CategoryTest, TheListTakenIsWrittenOnFirstUseAndReadBackByTheNextInstance)
{
    // The id is accepted both as the string "7" and as the number 12.
    auto const text = R"([{"id":"7","category_name":"美食","url_name":"meishi"},{"id":12,"category_name":"数码","url_name":"shuma"}])";
    VelmoCategorySingleton::sharedInstance()->setCategoryByString(text);
    auto const expected = std::vector<std::string> { "0 全部 ", "20 热门活动 ", "7 美食 meishi", "12 数码 shuma" };
    EXPECT_EQ(described(VelmoCategorySingleton::sharedInstance()->getCategory()), expected);
    // The file holds the text exactly as it was given.
    EXPECT_EQ(base::FileManager::readText(filePath()), std::optional<std::string>(text));

    // Dropping the instance makes the next sharedInstance build its list from the file alone.
    VelmoCategorySingleton::resetForTesting();
    EXPECT_EQ(described(VelmoCategorySingleton::sharedInstance()->getCategory()), expected);

    // A later list replaces the file.
    VelmoCategorySingleton::sharedInstance()->setCategoryByString(R"([{"id":3,"category_name":"服饰","url_name":"fushi"}])");
    VelmoCategorySingleton::resetForTesting();
    EXPECT_EQ(described(VelmoCategorySingleton::sharedInstance()->getCategory()),
        (std::vector<std::string> { "0 全部 ", "20 热门活动 ", "3 服饰 fushi" }));
}

TEST_F(CategoryTest, TextThatIsNoListOfCategoriesChangesNothing)
{
    auto shared = VelmoCategorySingleton::sharedInstance();
    shared->setCategoryByString(R"([{"id":5,"category_name":"母婴","url_name":"muying"}])");
    auto const before = described(shared->getCategory());
    // Each text is also checked after a reset, so neither the list in memory nor the file may have
    // changed.
    for (auto const* text : { "[]", "not json", "", R"({"id":6,"category_name":"家居"})", "null" }) {
        SCOPED_TRACE(text);
        shared->setCategoryByString(text);
        EXPECT_EQ(described(shared->getCategory()), before);
        VelmoCategorySingleton::resetForTesting();
        shared = VelmoCategorySingleton::sharedInstance();
        EXPECT_EQ(described(shared->getCategory()), before);
    }
}

TEST_F(CategoryTest, ABuiltListIsKeptAndAnUnreadableFileGivesTheFixedEntries)
{
    kd::KDFileUtil::getBaseDir();
    // Truncated JSON in the file leaves only the fixed entries.
    ASSERT_TRUE(base::FileManager::writeAtomically(filePath(), "[{\"id\":1,"));
    auto shared = VelmoCategorySingleton::sharedInstance();
    EXPECT_EQ(described(shared->getCategory()), fixed());

    ASSERT_TRUE(base::FileManager::writeAtomically(filePath(), R"([{"id":9,"category_name":"美妆","url_name":"meizhuang"}])"));
    // A list once built is not rebuilt when the file changes. Only a new instance picks the file
    // up: 2 fixed entries plus 1 read gives 3.
    EXPECT_EQ(described(shared->getCategory()), fixed());
    VelmoCategorySingleton::resetForTesting();
    EXPECT_EQ(described(VelmoCategorySingleton::sharedInstance()->getCategory()).size(), 3u);
}

TEST_F(CategoryTest, TheHomeNavigationIsABlackBarStripAtTheBottomOfItsPlace)
{
    // Points the bundle at the real resources so the bar's background image can be loaded.
    base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
    struct Case {
        char const* system;
        double y;
    };
    // The view is first given the screen less the status bar, 548 pt high.
    for (auto const& c : std::vector<Case> { { "8.0", 548 - 44 }, { "6.1", 548 - 44 - 20 } }) {
        SCOPED_TRACE(c.system);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, c.system));
        auto navigation = VelmoHomeNavigationViewCTL::create(ui::ViewController::create());
        EXPECT_EQ(navigation->navigationBar()->tintColor(), std::optional<ui::Color>(ui::Color::black()));
        EXPECT_TRUE(navigation->navigationBar()->backgroundImage(ui::BarMetrics::Default));
        auto frame = navigation->view()->frame();
        EXPECT_EQ(frame.x(), 0);
        EXPECT_EQ(frame.y(), c.y);
        EXPECT_EQ(frame.width(), 320);
        EXPECT_EQ(frame.height(), 44);
    }
}

} // namespace
