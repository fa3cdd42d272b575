/*
 * Tests the bundle's reading of its information record, its URL types and application config,
 * resource lookup held inside the bundle root, sub-bundles, and the localized-string fallbacks,
 * plus how the strings-table parser keeps partial results. Most tests use the fixture's main
 * bundle, and one switches the main path to the shipped resources.
 */
#include "platform/base/Bundle.h"
#include "platform/base/StringsTable.h"
#include "platform/base/Value.h"
#include "tests/support/TestFixture.h"

using base::Bundle;
using base::Value;

namespace {

using BundleTest = testing_support::MirelleTest;

// Flattens each URL type to "name: scheme scheme…" in its original order, so the whole list can be
// compared as one vector.
std::vector<std::string> describe(std::vector<base::UrlType> const& types)
{
    std::vector<std::string> out;
    for (auto const& type : types) {
        std::string line = type.name + ":";
        for (auto const& scheme : type.schemes)
            line += " " + scheme;
        out.push_back(line);
    }
    return out;
}

TEST_F(BundleTest, ReadsTheInformationRecordAndApplicationConfig)
{
    auto bundle = Bundle::main();
    EXPECT_EQ(bundle->shortVersion(), Value("1.1.0"));
    EXPECT_EQ(bundle->buildVersion(), Value("1.1.0.7"));
    EXPECT_EQ(bundle->displayName(), Value("Fendra Test"));
    EXPECT_EQ(bundle->executableName(), Value("fendra"));
    EXPECT_EQ(describe(bundle->urlTypes()),
        (std::vector<std::string> { "weixin: WXTEST0001 tenpaytest", "qqId: tencent100000001", "sinaWeibo: wb100000001",
            "alixpay: testalipay", "karvo: testkarvo", "fendra: fendratest" }));
    auto const& config = bundle->applicationConfig();
    // The keys come back in file order, which the expected vector depends on.
    EXPECT_EQ(config.dictionary().keys(), (std::vector<std::string> { "platform", "product", "partner", "weixinAppID", "secrets" }));
    EXPECT_EQ(config["partner"], Value("test-channel"));

    // A bundle without them answers nil, never a crash.
    auto empty = Bundle::withPath(testing_support::MirelleTest::fixturePath("bundle/source.bundle").string());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->shortVersion().isNil());
    EXPECT_TRUE(empty->urlTypes().empty());
    EXPECT_TRUE(empty->applicationConfig().isNil());
}

TEST_F(BundleTest, TheShippedResourcesDescribeTheApp)
{
    // After this call, `Bundle::main()` reads the real resources directory instead of the fixture.
    Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
    auto bundle = Bundle::main();
    EXPECT_EQ(bundle->executableName(), Value("fendra"));
    EXPECT_EQ(bundle->shortVersion(), Value("1.1.0"));
    std::vector<std::string> names;
    for (auto const& type : bundle->urlTypes()) {
        EXPECT_FALSE(type.schemes.empty()) << type.name;
        names.push_back(type.name);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "weixin", "qqId", "sinaWeibo", "alixpay", "karvo", "fendra" }));
    // Only the type is checked, not the value.
    for (auto const* key : { "platform", "product", "partner", "weixinAppID" })
        EXPECT_TRUE(bundle->applicationConfig()[key].isText()) << key;
}

TEST_F(BundleTest, FindsResourcesOnlyInsideTheBundle)
{
    auto bundle = Bundle::main();
    auto root = bundle->path();
    // The extension may be passed separately or left inside the name, and a third argument names a
    // subdirectory. Names that climb out with ".." and empty names find nothing.
    EXPECT_EQ(bundle->pathForResource("notes", "txt"), root + "/notes.txt");
    EXPECT_EQ(bundle->pathForResource("notes.txt"), root + "/notes.txt");
    EXPECT_EQ(bundle->pathForResource("Localizable", "strings", "source.bundle"), root + "/source.bundle/Localizable.strings");
    EXPECT_FALSE(bundle->pathForResource("notes", "png"));
    EXPECT_FALSE(bundle->pathForResource("../bundle/notes", "txt"));
    EXPECT_FALSE(bundle->pathForResource("", ""));
    EXPECT_EQ(bundle->jsonResource("ApplicationConfig")["product"], Value("fendra"));
    EXPECT_TRUE(bundle->jsonResource("notes").isNil());

    ASSERT_TRUE(bundle->subBundle("source.bundle"));
    // The ".bundle" suffix may be left off. A sub-bundle outside the root is refused just like a
    // resource would be.
    EXPECT_EQ(bundle->subBundle("source")->path(), root + "/source.bundle");
    EXPECT_FALSE(bundle->subBundle("missing.bundle"));
    EXPECT_FALSE(bundle->subBundle("../bundle"));
}

TEST_F(BundleTest, LocalizedStringIsTheValueElseTheDefaultElseTheKey)
{
    auto bundle = Bundle::main();
    struct Case {
        char const* key;
        char const* defaultValue;
        char const* table;
        char const* expected;
    };
    Case const cases[] = {
        { "list.header.pull", "", "", "下拉刷新" },
        { "list.header.release", "ignored", "Localizable", "释放更新" },
        { "quote", "", "", "say \"hi\"\\now" },
        { "lines", "", "", "one\ntwo\ttab" },
        { "escaped.unicode", "", "", "红包 😀" },
        { "bare.key", "", "", "bareValue" },
        { "self.named", "", "", "self.named" },
        { "missing", "正在载入...", "", "正在载入..." },
        { "missing", "", "", "missing" },
        { "greeting", "", "Other", "from the other table" },
        { "greeting", "", "", "greeting" },
        { "list.header.pull", "", "NoSuchTable", "list.header.pull" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(bundle->localizedString(c.key, c.defaultValue, c.table), c.expected) << c.key << " in " << c.table;

    auto source = bundle->subBundle("source.bundle");
    // A sub-bundle looks up its own table only, so a key from the main table gets the default.
    EXPECT_EQ(source->localizedString("Loading...", "default"), "正在载入...");
    EXPECT_EQ(source->localizedString("list.header.pull", "default"), "default");
}

TEST(StringsTable, KeepsWhatWasReadBeforeAnError)
{
    // The leading BOM is skipped. The second entry lacks its ';', so parsing stops there: "a" is
    // kept, while "b" and "c" are lost and the table reports itself incomplete.
    auto table = base::StringsTable::parse("\xEF\xBB\xBF\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";");
    EXPECT_FALSE(table.isComplete());
    ASSERT_TRUE(table.find("a"));
    EXPECT_EQ(*table.find("a"), "1");
    EXPECT_FALSE(table.find("b"));
    EXPECT_FALSE(table.find("c"));

    for (auto const* broken : { "\"open = \"x\";", "\"k\" = ;", "\"k\" \"v\";", "\"k\" = \"\\u12\";", "= \"v\";" })
        EXPECT_FALSE(base::StringsTable::parse(broken).isComplete()) << broken;
}

} // namespace
