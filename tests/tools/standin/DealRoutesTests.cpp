#include "app/catalogue/services/QNDealService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "tests/tools/standin/StandinTest.h"
#include "tools/standin/Context.h"
#include "tools/standin/Standin.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using app::QNDealService;
using app::VelmoDealVo;

// The deal services against the stand-in deal API, envelope host and favourites on loopback,
// with the sample catalogue of tools/standin/data/deals.json.
class DealStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        app::VelmoDataModelSingleton::sharedInstance()->versions().platform = "iphone";
        service = std::make_shared<QNDealService>();
    }
    void TearDown() override
    {
        service.reset();
        StandinTest::TearDown();
    }

    // Runs one operation to its end; the result, or nil with the error code in `code`.
    template<typename Operation>
    base::Value run(Operation operation, int* code = nullptr)
    {
        base::Value result;
        bool ended = false;
        // `operation` gets the two callbacks and passes them on to a service call, so one helper
        // serves every service method whatever its parameters.
        operation(
            [&](base::Value const& value) {
                result = value;
                ended = true;
            },
            [&](kd::KDErrorDescription const& error) {
                // `code` is optional; without it a failure only ends the wait, and the nil result
                // is what shows it.
                if (code)
                    *code = error.errorCode;
                ended = true;
            });
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return ended; }, 10.0));
        return result;
    }

    base::Value envelopeDeals(int page)
    {
        return run([&](auto done, auto failed) {
            service->getFendraDeals(base::Dictionary { { "page", page }, { "per_page", 20 } }, done, failed);
        });
    }

    std::vector<long long> favouriteIds()
    {
        auto result = run([&](auto done, auto failed) { service->getFavoriteDealIds(base::Value(), done, failed); });
        std::vector<long long> ids;
        // Ids are kept in the server's order; the favourites test relies on that order.
        for (auto const& id : result["items"].array())
            ids.push_back(id.toInt64());
        return ids;
    }

    std::shared_ptr<QNDealService> service;
};

TEST_F(DealStandinTest, EnvelopeDealsComePageByPageWithPicturesOnTheStaticHost)
{
    // Pages of 20: the first two are full with has_next 1, the third holds the last 2 with
    // has_next 0, so the envelope list has 42 deals.
    auto first = envelopeDeals(1);
    ASSERT_EQ(first["items"].count(), 20u);
    EXPECT_EQ(first["meta"]["has_next"], base::Value(1));
    auto deal = first["items"].at(0).objectAs<VelmoDealVo>();
    ASSERT_TRUE(deal);
    EXPECT_EQ(deal->title, "韩版修身雪纺连衣裙 夏季新款");
    // Prices are in hundredths: 1990 and 3990 are the ¥19.9 and ¥39.9 the deal's page shows.
    EXPECT_EQ(deal->price, 1990);
    EXPECT_EQ(deal->listPrice, 3990);
    ASSERT_TRUE(deal->normalImageUrl);
    // rfind at position 0 is a prefix test: the picture must start with the running static
    // server's URL, whatever port it took.
    EXPECT_EQ(deal->normalImageUrl->rfind(servers->context().baseUrl("static"), 0), 0u) << *deal->normalImageUrl;
    EXPECT_TRUE(deal->normalImageUrl->ends_with(".webp"));
    EXPECT_EQ(deal->hd4ImageUrl, deal->hd2ImageUrl);
    ASSERT_TRUE(deal->shopVo);
    EXPECT_EQ(deal->shopVo->name, "韩都衣舍旗舰店");
    // The catalogue's times are served moved to today, the servers' day (the machine's, not the
    // phone's zone the fixture pins): its deal began ten days before its reference day.
    std::time_t const now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted back to calendar values.
    auto const today = std::chrono::year(local.tm_year + 1900) / std::chrono::month(static_cast<unsigned>(local.tm_mon + 1))
        / std::chrono::day(static_cast<unsigned>(local.tm_mday));
    // Going back through sys_days lets the ten days cross month and year borders, so a day early
    // in a month lands in the month before.
    std::chrono::year_month_day const began(std::chrono::sys_days(today) - std::chrono::days(10));
    char beganText[16];
    // Zero-padded year-month-day; the 16-byte buffer holds the 10 characters and the terminator.
    std::snprintf(beganText, sizeof beganText, "%04d-%02u-%02u", static_cast<int>(began.year()), static_cast<unsigned>(began.month()),
        static_cast<unsigned>(began.day()));
    EXPECT_EQ(deal->beginTime, std::string(beganText) + " 10:00:00");

    auto second = envelopeDeals(2);
    EXPECT_EQ(second["items"].count(), 20u);
    EXPECT_EQ(second["meta"]["has_next"], base::Value(1));
    auto last = envelopeDeals(3);
    EXPECT_EQ(last["items"].count(), 2u);
    EXPECT_EQ(last["meta"]["has_next"], base::Value(0));

    // A detail request for one id returns just that deal.
    auto details = run([&](auto done, auto failed) {
        service->getDealDetails(
            base::Dictionary { { "ids", "880104" }, { "page", 1 }, { "per_page", 20 }, { "image_type", "all" } }, done, failed);
    });
    ASSERT_EQ(details["items"].count(), 1u);
    EXPECT_EQ(details["items"].at(0).objectAs<VelmoDealVo>()->title, "不锈钢保温杯 500ml 真空");
}

TEST_F(DealStandinTest, BrandSectionsMakeBrandCards)
{
    auto brands = run([&](auto done, auto failed) {
        service->getBrand(base::Dictionary { { "tag", "" }, { "page", 1 }, { "per_page", 20 }, { "counts", "2" } }, done, failed);
    });
    auto const& sections = brands["sections"];
    ASSERT_GE(sections.count(), 2u);
    ASSERT_EQ(brands["items"].count(), sections.count());
    // Combines a brand section with its own list of deals into one brand card.
    auto card = QNDealService::brandVoFromSection(sections.at(0), brands["items"].at(0).array());
    EXPECT_EQ(card->title, "韩都衣舍");
    EXPECT_EQ(card->discountLeft, "3.5");
    EXPECT_EQ(card->limit, "3");
    EXPECT_EQ(card->price1, "19.9");
    EXPECT_EQ(card->discount1, "5");
    EXPECT_TRUE(card->isNewDeal);

    auto brandDeals = run([&](auto done, auto failed) {
        service->getBrandDeals(base::Dictionary { { "brand_id", sections.at(0)["id"] }, { "page", 1 } }, done, failed);
    });
    // The brand's deal list is not cut to the two per section that `counts` asked for in the brand
    // list: here it gives 3.
    EXPECT_EQ(brandDeals["items"].count(), 3u);
}

TEST_F(DealStandinTest, BrandsComeByCategoryAPageAtATimeAndABrandsDealsToo)
{
    auto brandsOf = [&](char const* tag, int page) {
        return run([&](auto done, auto failed) {
            service->getBrand(base::Dictionary { { "tag", tag }, { "page", page }, { "per_page", 20 }, { "counts", "2" } }, done, failed);
        });
    };
    // Every brand for the empty category: a full first page and the rest on the second.
    auto first = brandsOf("", 1);
    // With the empty tag every brand is listed, 20 to a page.
    EXPECT_EQ(first["sections"].count(), 20u);
    EXPECT_EQ(first["meta"]["has_next"], base::Value(1));
    auto second = brandsOf("", 2);
    EXPECT_GE(second["sections"].count(), 1u);
    EXPECT_EQ(second["meta"]["has_next"], base::Value(0));
    // A category keeps to its brands; each section shows two deals at most.
    auto home = brandsOf("jujia", 1);
    ASSERT_GE(home["sections"].count(), 2u);
    // The "2" passed in `counts` caps each section's deals.
    for (auto const& deals : home["items"].array())
        EXPECT_LE(deals.count(), 2u);
    EXPECT_EQ(home["sections"].at(0)["name"], base::Value("膳魔师"));

    // A brand with more deals than a page.
    auto dealsOf = [&](int page) {
        return run([&](auto done, auto failed) {
            service->getBrandDeals(base::Dictionary { { "brand_id", "303" }, { "page", page }, { "per_page", 20 } }, done, failed);
        });
    };
    // Brand 303 has 23 deals: a full page of 20, then 3 with has_next 0.
    EXPECT_EQ(dealsOf(1)["items"].count(), 20u);
    EXPECT_EQ(dealsOf(2)["items"].count(), 3u);
    EXPECT_EQ(dealsOf(2)["meta"]["has_next"], base::Value(0));
}

TEST_F(DealStandinTest, FavouritesAreKeptOnTheServerAndARepeatIsAConflictThatCompletes)
{
    auto add = [&](char const* ids) {
        return run([&](auto done, auto failed) { service->addFavoriteDeal(base::Dictionary { { "dealId", ids } }, done, failed); });
    };
    // 201 for new favourites; adding one already kept gives 409, and the reply still comes through
    // the done callback.
    EXPECT_EQ(add("880101,880102")["status"], base::Value(201));
    // Latest first: adding "880101,880102" lists 880102 before 880101.
    EXPECT_EQ(favouriteIds(), (std::vector<long long> { 880102, 880101 }));
    EXPECT_EQ(add("880101")["status"], base::Value(409));

    auto removed = run([&](auto done, auto failed) {
        // The delete takes its ids under "dealids", where the add used "dealId".
        service->deleteFavoriteDeal(base::Dictionary { { "dealids", "880101" } }, done, failed);
    });
    EXPECT_EQ(removed["status"], base::Value(201));
    EXPECT_EQ(favouriteIds(), (std::vector<long long> { 880102 }));

    auto listed = run([&](auto done, auto failed) { service->getFavoriteDeals(base::Dictionary { { "page", 1 } }, done, failed); });
    ASSERT_EQ(listed["items"].count(), 1u);
    EXPECT_EQ(listed["items"].at(0).objectAs<VelmoDealVo>()->dealId, 880102);
    EXPECT_EQ(listed["meta"]["has_next"], base::Value(0));

    auto shop = run([&](auto done, auto failed) { service->addFavoriteShop(base::Dictionary { { "shopId", "5001" } }, done, failed); });
    EXPECT_EQ(shop["status"], base::Value(201));
    auto shops = run([&](auto done, auto failed) { service->getFavoriteShops(base::Value(), done, failed); });
    ASSERT_EQ(shops["items"].count(), 1u);
    EXPECT_EQ(shops["items"].at(0).objectAs<app::VelmoShopVo>()->name, "韩都衣舍旗舰店");
}

// A brand's sale sells the brand's own deals: each brand has some, each is sold by a shop of the
// brand, and its page and its shop's page name that shop.
TEST_F(DealStandinTest, EachBrandSaleSellsTheBrandsOwnDeals)
{
    auto const envelope = kd::HostTable::shared().baseUrl("envelope");
    // A reply that doesn't parse gives nil, so the counts below fail instead of the test stopping.
    auto json = [](std::string const& url) { return base::parseJson(get(url)->responseText()).value_or(base::Value()); };
    // per_page=200 fetches every brand on one page.
    auto const brands = json(envelope + "/api/v1/brand/branddeals?per_page=200")["objects"];
    ASSERT_GT(brands.count(), 20u);
    for (auto const& brand : brands.array()) {
        auto const name = brand["name"].toText();
        auto const deals = json(envelope + "/api/v1/brand/getdealsbyid?per_page=200&brand_id=" + brand["id"].toText())["objects"];
        EXPECT_GE(deals.count(), 2u) << name;
        // Each brand's deal_counts must equal the number of deals its own list returns.
        EXPECT_EQ(static_cast<long long>(deals.count()), brand["deal_counts"].toInt64()) << name;
        for (auto const& deal : deals.array()) {
            auto const shop = deal["shop"]["name"].toText();
            SCOPED_TRACE(deal["title"].toText() + " of " + name + " at " + shop);
            // The shop's name must contain the brand's name.
            EXPECT_NE(shop.find(name), std::string::npos);
            // The deal's page names its shop in the element with id "shop", and the shop's page
            // names it in the heading with id "name".
            EXPECT_NE(get(deal["wap_url"].toText())->responseText().find("<p id=\"shop\">" + shop + "</p>"), std::string::npos);
            EXPECT_NE(get(deal["shop"]["click_url"].toText())->responseText().find("<h1 id=\"name\">" + shop + "</h1>"), std::string::npos);
        }
    }
}

// The own shop's product page shows its picture from the static server running now, whatever
// port the servers took.
TEST_F(DealStandinTest, TheOwnShopsProductPictureIsOnTheRunningServer)
{
    auto& hosts = kd::HostTable::shared();
    auto const page = get(hosts.baseUrl("h5Order") + "/product/880106")->responseText();
    auto const picture = hosts.baseUrl("static") + "/deal/880106/normal_310x310.jpg";
    // The address is built from the static host's current base URL, so a page carrying a fixed
    // host or port would not match.
    EXPECT_NE(page.find("<img id=\"picture\" src=\"" + picture + "\"/>"), std::string::npos) << page;
    EXPECT_EQ(get(picture)->statusCode(), 200);
}

// Every address the sample deals lead to (their pages, buy and share links, shops and pictures)
// answers with a page or a picture, after the redirects a browser follows.
TEST_F(DealStandinTest, EveryAddressTheSampleDealsLeadToIsServed)
{
    std::set<std::string> addresses;
    // Walks the reply at any depth and keeps every text starting with "http"; the set drops
    // duplicates, so each address is fetched once.
    std::function<void(base::Value const&)> collect = [&](base::Value const& value) {
        if (value.isText() && value.text().rfind("http", 0) == 0)
            addresses.insert(value.text());
        else if (value.isArray())
            for (auto const& item : value.array())
                collect(item);
        else if (value.isDictionary())
            for (auto const& [key, item] : value.dictionary())
                collect(item);
    };
    auto& hosts = kd::HostTable::shared();
    // The five list routes whose links are collected, each asked for up to 200 entries.
    for (auto const& [role, path] : std::vector<std::pair<char const*, char const*>> {
             { "api", "/v3/deals?per_page=200&image_type=all" },
             { "api", "/velmo/prdofcategory.json?per_page_count=200" },
             { "api", "/v1/deals/tomorrow?per_page=200" },
             { "envelope", "/api/v2/deals?per_page=200&image_type=all" },
             { "envelope", "/api/v1/brand/branddeals?per_page=200" } }) {
        auto list = get(hosts.baseUrl(role) + path);
        ASSERT_EQ(list->statusCode(), 200) << path;
        collect(base::parseJson(list->responseText()).value_or(base::Value()));
    }
    // A floor on the count, so a list that came back empty can't pass by checking nothing.
    ASSERT_GT(addresses.size(), 20u);
    for (auto const& address : addresses) {
        auto reply = get(address);
        EXPECT_EQ(reply->statusCode(), 200) << address;
        EXPECT_FALSE(reply->responseText().empty()) << address;
    }
}

// Each deal's shop link opens the page of that deal's own shop, and one shop is one id: the shop
// button of a pair of shoes never opens a tea shop.
TEST_F(DealStandinTest, EachDealsShopLinkOpensItsOwnShop)
{
    auto list = get(kd::HostTable::shared().baseUrl("api") + "/v3/deals?per_page=200");
    ASSERT_EQ(list->statusCode(), 200);
    auto const deals = base::parseJson(list->responseText()).value_or(base::Value())["objects"];
    ASSERT_GT(deals.count(), 30u);
    std::map<long long, std::string> names;
    std::map<std::string, long long> ids;
    for (auto const& deal : deals.array()) {
        auto const& shop = deal["shop"];
        SCOPED_TRACE(deal["title"].toText() + " at " + shop["name"].toText());
        // emplace leaves an existing entry in place and returns it, so comparing its value to this
        // deal's shop checks that one id keeps one name; the next line checks the reverse.
        EXPECT_EQ(names.emplace(shop["id"].toInt64(), shop["name"].toText()).first->second, shop["name"].toText());
        EXPECT_EQ(ids.emplace(shop["name"].toText(), shop["id"].toInt64()).first->second, shop["id"].toInt64());
        auto page = get(shop["click_url"].toText());
        ASSERT_EQ(page->statusCode(), 200);
        EXPECT_NE(page->responseText().find("<h1 id=\"name\">" + shop["name"].toText() + "</h1>"), std::string::npos) << page->responseText();
    }
}

} // namespace
