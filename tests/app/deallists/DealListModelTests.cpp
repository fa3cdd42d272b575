/*
 * Checks how `VelmoDealListModel` turns reply pages into rows. A reply holds "items" and an
 * optional "meta" with "has_next". `wrapperItems` appends deals whose ids are not already held,
 * then rebuilds the rows either as one list row per deal or as grid pairs. It keeps a load-more
 * row last exactly while `hasNext` is true. `rowsOf` renders the rows as short text and also
 * checks every load-more row's state.
 */
#include "app/deallists/VelmoDealListItem.h"
#include "app/deallists/VelmoDealListModel.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using app::VelmoDealListGridItem;
using app::VelmoDealListItem;
using app::VelmoDealListModel;
using app::VelmoDealVo;
using app::VelmoLoadMoreItem;

namespace {

// An explicit title lets a repeat differ from the listed deal in everything but its id.
std::shared_ptr<VelmoDealVo> listedDeal(int id, std::string title = {})
{
    auto made = std::make_shared<VelmoDealVo>();
    made->dealId = id;
    made->title = title.empty() ? "deal " + std::to_string(id) : title;
    return made;
}

// A reply page; hasNext < 0 leaves "meta" out.
base::Value page(std::vector<std::shared_ptr<VelmoDealVo>> const& deals, int hasNext)
{
    base::Array items;
    for (auto const& each : deals)
        items.emplace_back(each);
    // "items" holds the deal objects themselves, not dictionaries.
    base::Dictionary reply { { "items", items } };
    if (hasNext >= 0)
        reply.set("meta", base::Dictionary { { "has_next", hasNext } });
    return reply;
}

// The rows as text: "3" a list row, "[1 2]@0" a grid pair with its sortId, "more" the load-more
// row.
std::string rowsOf(VelmoDealListModel const& model)
{
    std::string text;
    for (auto const& row : model.items()) {
        if (!text.empty())
            text += " ";
        if (auto single = row.objectAs<VelmoDealListItem>()) {
            text += std::to_string(single->dealVo->dealId);
        } else if (auto pair = row.objectAs<VelmoDealListGridItem>()) {
            text += "[";
            for (std::size_t index = 0; index < pair->items.size(); ++index)
                text += (index ? " " : "") + std::to_string(pair->items[index].objectAs<VelmoDealVo>()->dealId);
            text += "]@" + std::to_string(pair->sortId);
        } else if (auto more = row.objectAs<VelmoLoadMoreItem>()) {
            // Every load-more row the model adds is expected to be loading and to show this text.
            EXPECT_TRUE(more->loading);
            EXPECT_EQ(more->text, "努力加载中...");
            text += "more";
        } else {
            text += "other";
        }
    }
    return text;
}

// A new model for each test, so page number and rows start fresh.
class DealListModelTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<VelmoDealListModel> model = VelmoDealListModel::create();
};

} // namespace

TEST_F(DealListModelTest, StartsOnPageOneOfTwenty)
{
    EXPECT_EQ(model->pageSize(), 20);
    EXPECT_EQ(model->pageNumber(), 1);
    EXPECT_TRUE(model->items().empty());
    EXPECT_TRUE(model->deals().empty());
    EXPECT_FALSE(model->displayAsGrid());
}

TEST_F(DealListModelTest, ListPagesAppendNewDealsAndKeepTheLoadMoreRowLast)
{
    model->wrapperItems(page({ listedDeal(1), listedDeal(2), listedDeal(3) }, 1));
    EXPECT_EQ(rowsOf(*model), "1 2 3 more");
    EXPECT_TRUE(model->hasNext());

    // A repeat is recognised by its id alone; a deal twice in one new page is kept twice.
    model->wrapperItems(page({ listedDeal(3, "another title"), listedDeal(4), listedDeal(4), listedDeal(5) }, 1));
    EXPECT_EQ(rowsOf(*model), "1 2 3 4 4 5 more");
    EXPECT_EQ(model->deals().size(), 6u);

    // A page of repeats only adds nothing; without "meta" a page with deals means more.
    model->wrapperItems(page({ listedDeal(1), listedDeal(2) }, -1));
    EXPECT_EQ(rowsOf(*model), "1 2 3 4 4 5 more");
    EXPECT_TRUE(model->hasNext());

    model->wrapperItems(page({ listedDeal(6) }, 0));
    EXPECT_EQ(rowsOf(*model), "1 2 3 4 4 5 6");
    EXPECT_FALSE(model->hasNext());
}

TEST_F(DealListModelTest, HasNextFollowsTheMetaElseWhetherThePageHadDeals)
{
    struct Case {
        char const* name;
        base::Value reply;
        bool hasNext;
    };
    // "has_next" given as the text "true" still counts as true.
    Case const cases[] = {
        { "has_next 1", page({ listedDeal(1) }, 1), true },
        { "has_next 0 with deals", page({ listedDeal(1) }, 0), false },
        { "has_next 1 without deals", page({}, 1), true },
        { "no meta, deals", page({ listedDeal(1) }, -1), true },
        { "no meta, no deals", page({}, -1), false },
        { "no items, no meta", base::Dictionary {}, false },
        { "has_next as text", base::Dictionary { { "meta", base::Dictionary { { "has_next", "true" } } } }, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = VelmoDealListModel::create();
        // Starting from the opposite value shows that `wrapperItems` sets `hasNext` itself rather
        // than leaving it as it was.
        fresh->setHasNext(!c.hasNext);
        fresh->wrapperItems(c.reply);
        EXPECT_EQ(fresh->hasNext(), c.hasNext);
        auto const& rows = fresh->items();
        // The last row is a load-more row exactly when `hasNext` is true.
        EXPECT_EQ(!rows.empty() && rows.back().objectAs<VelmoLoadMoreItem>() != nullptr, c.hasNext);
    }
}

TEST_F(DealListModelTest, GridPairsAreBuiltAgainFromAllDealsAtEveryPage)
{
    model->setDisplayAsGrid(true);
    // A row of another kind keeps its place.
    model->items().emplace_back(std::make_shared<base::Object>());
    model->wrapperItems(page({ listedDeal(1), listedDeal(2), listedDeal(3) }, 1));
    // A pair's `sortId` is the index of its first deal among all deals. With deals 1, 2, 3 that
    // gives [1 2]@0 and [3]@2; after 4 and 5 arrive it gives [3 4]@2 and [5]@4.
    EXPECT_EQ(rowsOf(*model), "other [1 2]@0 [3]@2 more");

    // The last single deal of the previous page pairs with the first new one.
    model->wrapperItems(page({ listedDeal(2), listedDeal(4), listedDeal(5) }, 0));
    EXPECT_EQ(rowsOf(*model), "other [1 2]@0 [3 4]@2 [5]@4");
}

TEST_F(DealListModelTest, SwitchingTheLookRebuildsFromTheDeals)
{
    model->wrapperItems(page({ listedDeal(1), listedDeal(2), listedDeal(3) }, 1));
    // The rows are cleared but the held deals are not, so `reloadItems` can build the grid from
    // them alone.
    model->items().clear();
    model->setDisplayAsGrid(true);
    model->reloadItems();
    EXPECT_EQ(rowsOf(*model), "[1 2]@0 [3]@2 more");
    model->items().clear();
    model->setDisplayAsGrid(false);
    // Called with no reply, it rebuilds list rows from the held deals. The load-more row comes
    // back because `hasNext` is still true from the first page.
    model->wrapperItems();
    EXPECT_EQ(rowsOf(*model), "1 2 3 more");
}
