/*
 * Tests the variant manager that reads SKU info JSON, in which each entry pairs a prop_1 colour
 * value with a prop_2 list of sizes that carry stock and prices. The manager builds a sorted value
 * list per dimension and a list of in-stock combinations, and it updates select states as values
 * are tapped. skuJson parses the fixtures. states() and combinations() print the manager's state
 * as compact strings that the tests compare. In the expectations, state 0 means a value can be
 * chosen, 1 means it cannot, and 2 means it is chosen.
 */
#include "app/records/catalogue/VelmoSKURecords.h"
#include "app/web/sku/VelmoSKUManager.h"
#include "platform/base/Json.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

namespace {

using app::VelmoSKUManager;

base::Value skuJson(std::string const& text)
{
    // On a parse failure this records a failure naming the text and returns an empty value, so the
    // test goes on with an empty manager.
    auto parsed = base::parseJson(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(base::Value());
}

// Colours by id 10 白, 20 红, 30 黑 (black sold out); sizes L, M, S, XL. In stock: 红/M, 白/L, 白/S.
// The entries come unsorted and 红 appears twice.
constexpr char const* shirt = R"({
  "a": {"prop_1": {"pId": "1", "pName": "颜色", "vId": "20", "vName": "红色"},
        "prop_2": [{"pId": "2", "pName": "尺码", "vId": "M", "vName": "M码", "property": {"activeProductCount": 3, "curPrice": 99, "orgPrice": "199"}},
                   {"pId": "2", "pName": "尺码", "vId": "L", "vName": "L码", "property": {"activeProductCount": 0, "curPrice": 99, "orgPrice": "199"}}]},
  "b": {"prop_1": {"pId": "1", "pName": "颜色", "vId": "10", "vName": "白色"},
        "prop_2": [{"pId": "2", "pName": "尺码", "vId": "S", "vName": "S码", "property": {"activeProductCount": 2, "curPrice": 109, "orgPrice": "209"}},
                   {"pId": "2", "pName": "尺码", "vId": "L", "vName": "L码", "property": {"activeProductCount": "5", "curPrice": 109, "orgPrice": "209"}}]},
  "c": {"prop_1": {"pId": "1", "pName": "颜色", "vId": "30", "vName": "黑色"},
        "prop_2": [{"pId": "2", "pName": "尺码", "vId": "XL", "vName": "XL码", "property": {"activeProductCount": 0}}]},
  "d": {"prop_1": {"pId": "1", "pName": "颜色", "vId": "20", "vName": "红色"}, "prop_2": []},
  "e": {"prop_1": {"pId": "1", "vId": ""}, "prop_2": [{"pId": "", "vId": "XXL", "property": {"activeProductCount": 9}}]}
})";

// The values of a dimension as "id:state" joined by spaces.
std::string states(VelmoSKUManager const& manager, int dimension)
{
    // queryPropertyList returns null for a dimension out of range, which is printed as "none".
    auto const* list = manager.queryPropertyList(dimension);
    if (!list)
        return "none";
    std::string out;
    for (auto const& value : *list)
        out += (out.empty() ? "" : " ") + *value->vId + ":" + std::to_string(value->selectState);
    return out;
}

std::string combinations(VelmoSKUManager const& manager)
{
    std::string out;
    for (auto const& entry : manager.querySKUCombinationList()) {
        std::string ids;
        for (auto const& id : entry.relation)
            ids += (ids.empty() ? "" : "/") + id;
        // A missing current price prints "?"; a full entry reads like "10/L=109x5".
        out += (out.empty() ? "" : " ") + ids + "=" + entry.property->curPrice.value_or("?") + "x" + std::to_string(entry.property->availableCount);
    }
    return out;
}

using SKUManagerTest = testing_support::MirelleTest;

TEST_F(SKUManagerTest, ReadsTheValuesSortedOnceEachWithOnlyInStockCombinations)
{
    auto manager = VelmoSKUManager::initWithSKUInfo(skuJson(shirt));
    ASSERT_EQ(manager->queryDimensionCount(), 2);
    // Values are sorted by id, and 20 appears once although entries a and d both carry it. 30 is
    // in state 1 because its only size has no stock.
    EXPECT_EQ(states(*manager, 0), "10:0 20:0 30:1");
    // Sizes sort as text, so XL comes last. L stays 0 because white L is in stock even though red
    // L is not.
    EXPECT_EQ(states(*manager, 1), "L:0 M:0 S:0 XL:1");
    EXPECT_EQ(manager->queryPropertyList(0)->front()->pName, "颜色");
    // Only the three pairs with stock form relations, kept in input order: red M, then white S and
    // white L. Zero-count pairs and entry e add none.
    ASSERT_EQ(manager->relationList().size(), 3u);
    EXPECT_EQ(manager->relationList()[0].sigleProperty[1]->vName, "M码");
    // The original price is kept as the text it was given in.
    EXPECT_EQ(manager->relationList()[0].property->orgPrice, "199");
    EXPECT_EQ(states(*manager, -1), "none");
    EXPECT_EQ(states(*manager, 2), "none");
    // Before any tap, the combination list is empty.
    EXPECT_TRUE(manager->querySKUCombinationList().empty());
}

TEST_F(SKUManagerTest, EachTapMovesTheChoiceAndWhatCanStillBeChosen)
{
    struct Step {
        int dimension;
        char const* vId;
        char const* colours;
        char const* sizes;
        char const* chosen;
    };
    // Each row is the state after one tap. Worked first row: choosing L leaves only white, which
    // has L in stock, so 20 becomes 1. White's sizes are S and L, so M becomes 1, and the only
    // combination is 10/L.
    Step const steps[] = {
        // Choosing a size leaves the colours sold in it and the sizes of those colours.
        { 1, "L", "10:0 20:1 30:1", "L:2 M:1 S:0 XL:1", "10/L=109x5" },
        // Another size of the same dimension replaces the choice.
        { 1, "S", "10:0 20:1 30:1", "L:0 M:1 S:2 XL:1", "10/S=109x2" },
        { 0, "10", "10:2 20:1 30:1", "L:0 M:1 S:2 XL:1", "10/S=109x2" },
        // A second tap clears the size; the colour's choice stays.
        { 1, "S", "10:2 20:1 30:1", "L:0 M:1 S:0 XL:1", "10/S=109x2 10/L=109x5" },
        // Clearing the last choice lists every combination in stock again.
        { 0, "10", "10:0 20:0 30:1", "L:0 M:0 S:0 XL:1", "20/M=99x3 10/S=109x2 10/L=109x5" },
        { 0, "20", "10:1 20:2 30:1", "L:1 M:0 S:1 XL:1", "20/M=99x3" },
        { 1, "M", "10:1 20:2 30:1", "L:1 M:2 S:1 XL:1", "20/M=99x3" },
    };
    // One manager runs through all the steps, so each row depends on the choices left by the rows
    // before it.
    auto manager = VelmoSKUManager::initWithSKUInfo(skuJson(shirt));
    for (auto const& step : steps) {
        SCOPED_TRACE(std::to_string(step.dimension) + " " + step.vId);
        manager->updatePropertySelectState(step.dimension, step.vId);
        EXPECT_EQ(states(*manager, 0), step.colours);
        EXPECT_EQ(states(*manager, 1), step.sizes);
        EXPECT_EQ(combinations(*manager), step.chosen);
    }
    // After the last step two values are chosen: colour 20 and size M.
    EXPECT_EQ(manager->querySelectedPropertyList().size(), 2u);
}

TEST_F(SKUManagerTest, VariantInformationOfOtherShapes)
{
    struct Case {
        char const* info;
        int dimensions;
        char const* first;
        std::size_t relations;
    };
    Case const cases[] = {
        // First values only: one dimension, nothing in stock to combine, nothing can be chosen.
        { R"({"x": {"prop_1": {"pId": "1", "vId": "b"}}, "y": {"prop_1": {"pId": "1", "vId": "a"}, "prop_2": []}})", 1, "a:1 b:1", 0 },
        // A value without its dimension id is dropped; its combination still counts for the other value.
        { R"({"x": {"prop_1": {"vId": "a"}, "prop_2": [{"pId": "2", "vId": "m", "property": {"activeProductCount": 1}}]}})", 1, "m:0", 1 },
        { R"({"x": {"prop_1": {"pId": "1", "vId": "a"}, "prop_2": [{"vId": "m", "property": {"activeProductCount": 1}}]}})", 1, "a:0", 1 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.info);
        // A fresh manager for each case, so no choice carries over between cases.
        auto manager = VelmoSKUManager::initWithSKUInfo(skuJson(c.info));
        EXPECT_EQ(manager->queryDimensionCount(), c.dimensions);
        EXPECT_EQ(states(*manager, 0), c.first);
        EXPECT_EQ(manager->relationList().size(), c.relations);
    }
}

TEST_F(SKUManagerTest, NewInformationDropsTheChoiceAndEmptyInformationChangesNothing)
{
    auto manager = VelmoSKUManager::initWithSKUInfo(skuJson(shirt));
    // Choose red, so the checks below show whether the empty updates kept this choice.
    manager->updatePropertySelectState(0, "20");
    manager->updateSKUInfo(skuJson("{}"));
    manager->updateSKUInfo(base::Value());
    // An empty object and an empty value both leave red chosen and the other colours unavailable.
    EXPECT_EQ(states(*manager, 0), "10:1 20:2 30:1");

    // Reloading the same info clears the choice and resets every state. The size list holds four
    // values again, not duplicates.
    manager->updateSKUInfo(skuJson(shirt));
    EXPECT_TRUE(manager->querySelectedPropertyList().empty());
    EXPECT_EQ(states(*manager, 0), "10:0 20:0 30:1");
    EXPECT_EQ(manager->queryPropertyList(1)->size(), 4u);
}

} // namespace
