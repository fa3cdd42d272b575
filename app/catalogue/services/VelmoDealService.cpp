/*
 * Reads the catalogue's JSON replies into deal, shop, category, search suggestion and mobile
 * records, and shapes list replies for the deal services. The public readings pick a list shape
 * (standard, tolerant of a bare array, or sectioned) and read each deal through readDeal. readDeal
 * looks up each JSON member in a compile-time hash table and sets one record field per member.
 * Most readers are templates on Json. Instantiated on a const reply they copy what they keep; on
 * an owned reply they move texts and values out of it. The public overloads choose between the two
 * by taking a const reference or an rvalue.
 */
#include "app/catalogue/services/VelmoDealService.h"

#include "app/catalogue/services/VelmoJsonReaders.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/catalogue/VelmoCategoryVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoSearchSuggestionVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/orders/VelmoMobileRecordVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace app {

namespace {

using jsonread::int32Of;

// The meta used when a reply has none, so callers always find has_next, here 0.
base::Value noNextPage()
{
    return base::Dictionary { { "has_next", 0 } };
}

// Only a nil meta is replaced. Any other meta, even one that is not a dictionary, is passed on as
// it came.
base::Value listResult(base::Array items, base::Value meta)
{
    return base::Dictionary { { "items", std::move(items) }, { "meta", meta.isNil() ? noNextPage() : std::move(meta) } };
}

// The members of a JSON deal that the reader takes, each to one place of the record.
enum class DealKey : std::uint8_t {
    Id,
    Title,
    ImageUrl,
    RecommenderId,
    RecommendReason,
    BeginTime,
    Scores,
    DetailUrl,
    ImageShare,
    ShortTitle,
    ExpireTime,
    DealUrl,
    WapUrl,
    UrlName,
    HotLabel,
    ListPrice,
    Price,
    Oos,
    ProductType,
    Vip,
    Baoyou,
    Fanjifen,
    Huiyuangou,
    Zhuanxiang,
    Promotion,
    Today,
    DealDescTopTip,
    ShareUrl,
    PicWidth,
    PicHeight,
    TaoTagId,
    SalesCount,
    ShopType,
    Shop,
    SourceType,
    Zid,
};

struct DealMember {
    std::string_view name;
    DealKey field;
};

// Each JSON member the reader takes, paired with its field. The order only sets the indices stored
// in the table. Keys are compared exactly, so "dealDescTopTip" must keep its camel case.
constexpr DealMember dealMembers[] = {
    { "id", DealKey::Id },
    { "oos", DealKey::Oos },
    { "vip", DealKey::Vip },
    { "zid", DealKey::Zid },
    { "shop", DealKey::Shop },
    { "title", DealKey::Title },
    { "price", DealKey::Price },
    { "today", DealKey::Today },
    { "scores", DealKey::Scores },
    { "baoyou", DealKey::Baoyou },
    { "wap_url", DealKey::WapUrl },
    { "deal_url", DealKey::DealUrl },
    { "url_name", DealKey::UrlName },
    { "fanjifen", DealKey::Fanjifen },
    { "image_url", DealKey::ImageUrl },
    { "hot_label", DealKey::HotLabel },
    { "promotion", DealKey::Promotion },
    { "share_url", DealKey::ShareUrl },
    { "pic_width", DealKey::PicWidth },
    { "shop_type", DealKey::ShopType },
    { "begin_time", DealKey::BeginTime },
    { "detail_url", DealKey::DetailUrl },
    { "list_price", DealKey::ListPrice },
    { "huiyuangou", DealKey::Huiyuangou },
    { "zhuanxiang", DealKey::Zhuanxiang },
    { "pic_height", DealKey::PicHeight },
    { "tao_tag_id", DealKey::TaoTagId },
    { "image_share", DealKey::ImageShare },
    { "short_title", DealKey::ShortTitle },
    { "expire_time", DealKey::ExpireTime },
    { "sales_count", DealKey::SalesCount },
    { "source_type", DealKey::SourceType },
    { "product_type", DealKey::ProductType },
    { "recommender_id", DealKey::RecommenderId },
    { "dealDescTopTip", DealKey::DealDescTopTip },
    { "recommend_reason", DealKey::RecommendReason },
};

// Slots of the member table: a hash of the key's length and three of its letters, chosen so that
// no two members share a slot, so a lookup compares one text at most.
constexpr std::size_t memberSlots = 128;

// Mixes the length, the first letter times 29, the last letter and the middle letter, modulo 128.
// For example, "id": 2 + 105*29 + 100 + 100 = 3247, and 3247 % 128 = 47. The key must not be
// empty, since its first and last letters are read.
constexpr std::size_t memberSlot(std::string_view key)
{
    auto letter = [key](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(key[at])); };
    return (key.size() + letter(0) * 29 + letter(key.size() - 1) + letter(key.size() / 2)) % memberSlots;
}

struct MemberTable {
    // Index into dealMembers plus one; 0 for an empty slot.
    std::uint8_t slots[memberSlots] {};
};

// Built at compile time. Each member's slot stores its index plus one, so 0 can mean empty. A
// later member landing on a used slot would overwrite the earlier one, which the check below
// detects.
constexpr MemberTable memberTable = [] {
    MemberTable table;
    std::uint8_t index = 0;
    for (auto const& member : dealMembers)
        table.slots[memberSlot(member.name)] = ++index;
    return table;
}();

// Counts the filled slots. Fewer than the number of members means two names collided, and the
// static_assert stops compilation.
constexpr bool membersHaveSlotsOfTheirOwn()
{
    std::size_t used = 0;
    for (auto slot : memberTable.slots)
        used += slot != 0;
    return used == std::size(dealMembers);
}
static_assert(membersHaveSlotsOfTheirOwn(), "two deal members share a slot: change memberSlot's mix");

// The field of a JSON deal member; none for members the reader does not take.
std::optional<DealKey> dealKeyOf(std::string_view key)
{
    // Rejected first because memberSlot reads the first and last letters.
    if (key.empty())
        return std::nullopt;
    auto slot = memberTable.slots[memberSlot(key)];
    if (slot == 0)
        return std::nullopt;
    // The slot only narrows the search, since any unlisted key can hash to a used slot. The length
    // and letter comparisons below turn such a key away, for example one landing on id's slot 47.
    auto const& member = dealMembers[slot - 1];
    if (member.name.size() != key.size())
        return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (member.name[i] != key[i])
            return std::nullopt;
    }
    return member.field;
}

// The readers work on a reply they only read (Json = base::Value const), copying what they keep,
// or on one they own (Json = base::Value), moving its texts and values into the records.
base::Dictionary const& entriesOf(base::Value const& json)
{
    return json.dictionary();
}

base::Dictionary& entriesOf(base::Value& json)
{
    return json.mutableDictionary();
}

base::Array const& elementsOf(base::Value const& json)
{
    return json.array();
}

base::Array& elementsOf(base::Value& json)
{
    return json.mutableArray();
}

std::optional<std::string> keepText(base::Value const& value)
{
    return kd::optionalText(value);
}

// Only a text is moved out of the owned reply. Any other value, a number included, goes through
// optionalText exactly as in the copying form.
std::optional<std::string> keepText(base::Value& value)
{
    if (value.isText())
        return value.takeText();
    return kd::optionalText(value);
}

// JSON null reads as nil, like an absent member.
base::Value keepValue(base::Value const& value)
{
    return value.isNull() ? base::Value() : value;
}

// Moves non-null values out of the owned reply instead of copying them.
base::Value keepValue(base::Value& value)
{
    return value.isNull() ? base::Value() : std::move(value);
}

// A number the lists show (an id, a price, a sold count): from 0 to `most`, or -1 (see
// jsonread::shownNumber).
std::int32_t shownDealNumber(base::Value const& value, std::int64_t most, jsonread::NoNumber noNumber, std::string_view dropped)
{
    return jsonread::shownNumber(value, most, noNumber, "VelmoDealVo", dropped);
}

// "image_url": an object of sizes, or one URL for every size. A size the object lacks takes
// the nearest one: hd4 the hd2 URL, hd5 the hd1 URL (a size given as null stays empty).
template<typename Json>
void readImages(VelmoDealVo& deal, Json& image)
{
    // One URL text fills all eight size fields, so every size shows the same picture.
    if (image.isText()) {
        deal.bigImageUrl = keepText(image);
        for (auto* field : { &deal.normalImageUrl, &deal.smallImageUrl, &deal.hd1ImageUrl, &deal.hd2ImageUrl,
                 &deal.hd3ImageUrl, &deal.hd4ImageUrl, &deal.hd5ImageUrl })
            *field = deal.bigImageUrl;
        return;
    }
    // Any other kind of value (a number, an array, null) leaves every image field as it was.
    if (!image.isDictionary())
        return;
    bool hasHd4 = false;
    bool hasHd5 = false;
    for (auto& [size, url] : entriesOf(image)) {
        std::optional<std::string>* field = nullptr;
        if (size == "big")
            field = &deal.bigImageUrl;
        else if (size == "normal")
            field = &deal.normalImageUrl;
        else if (size == "small")
            field = &deal.smallImageUrl;
        else if (size.size() == 3 && size[0] == 'h' && size[1] == 'd' && size[2] >= '1' && size[2] <= '5') {
            std::optional<std::string>* hd[] = { &deal.hd1ImageUrl, &deal.hd2ImageUrl, &deal.hd3ImageUrl,
                &deal.hd4ImageUrl, &deal.hd5ImageUrl };
            // '1' maps to index 0, so "hd3" sets hd3ImageUrl.
            field = hd[size[2] - '1'];
            // The flags record that the key is present, whatever its value, so an explicit null
            // blocks the fallback below.
            hasHd4 = hasHd4 || size[2] == '4';
            hasHd5 = hasHd5 || size[2] == '5';
        }
        if (field)
            *field = keepText(url);
    }
    // The fallbacks run after the loop, so they see the final hd2 and hd1 values whatever order
    // the object lists its sizes in.
    if (!hasHd4)
        deal.hd4ImageUrl = deal.hd2ImageUrl;
    if (!hasHd5)
        deal.hd5ImageUrl = deal.hd1ImageUrl;
}

// Declared ahead because readDealMember reads a deal's shop before readShop is defined.
template<typename Json>
std::shared_ptr<VelmoShopVo> readShop(Json& json);

template<typename Json>
void readDealMember(VelmoDealVo& deal, DealKey key, Json& value)
{
    // Only members present in the reply reach this switch, so any field whose member is absent
    // keeps the value readDeal gave it.
    switch (key) {
    case DealKey::Id:
        // std::max clamps any negative result to 0, so a deal id is never negative.
        deal.dealId = std::max(0, shownDealNumber(value, std::numeric_limits<std::int32_t>::max(), jsonread::NoNumber::Zero, "ids that are no whole number in range"));
        break;
    case DealKey::Title:
        deal.title = keepText(value);
        break;
    case DealKey::ImageUrl:
        readImages(deal, value);
        break;
    case DealKey::RecommenderId:
        deal.recommendedById = int32Of(value);
        break;
    case DealKey::RecommendReason:
        deal.recommendReason = keepText(value);
        break;
    case DealKey::BeginTime:
        deal.beginTime = keepText(value);
        break;
    case DealKey::Scores:
        deal.scores = keepValue(value);
        break;
    case DealKey::DetailUrl:
        deal.detailUrl = keepText(value);
        break;
    case DealKey::ImageShare:
        deal.imageShareUrl = keepText(value);
        break;
    case DealKey::ShortTitle:
        deal.shortTitle = keepText(value);
        break;
    case DealKey::ExpireTime:
        deal.expireTime = keepText(value);
        break;
    case DealKey::DealUrl:
        deal.dealUrl = keepText(value);
        break;
    case DealKey::WapUrl:
        deal.wapUrl = keepText(value);
        break;
    case DealKey::UrlName:
        deal.urlName = keepText(value);
        break;
    case DealKey::HotLabel:
        deal.hotLabel = keepText(value);
        break;
    case DealKey::ListPrice:
        // List price and price use the Unknown fallback, so a value that cannot be used is not
        // shown as a real price.
        deal.listPrice = shownDealNumber(value, jsonread::kMostCents, jsonread::NoNumber::Unknown, "list prices out of range or of the wrong kind");
        break;
    case DealKey::Price:
        deal.price = shownDealNumber(value, jsonread::kMostCents, jsonread::NoNumber::Unknown, "prices out of range or of the wrong kind");
        break;
    case DealKey::Oos:
        deal.oos = int32Of(value);
        break;
    case DealKey::ProductType:
        deal.productType = int32Of(value);
        break;
    case DealKey::Vip:
        deal.vip = keepValue(value);
        break;
    case DealKey::Baoyou:
        deal.isBaoyou = value.toBool();
        break;
    case DealKey::Fanjifen:
        deal.isFanjifen = value.toBool();
        break;
    case DealKey::Huiyuangou:
        deal.isHuiyuangou = value.toBool();
        break;
    case DealKey::Zhuanxiang:
        deal.isZhuanxiang = value.toBool();
        break;
    case DealKey::Promotion:
        deal.promotion = value.toBool();
        break;
    case DealKey::Today:
        deal.today = value.toBool();
        break;
    case DealKey::DealDescTopTip:
        deal.dealDescTopTip = keepText(value);
        break;
    case DealKey::ShareUrl:
        deal.shareUrl = keepText(value);
        break;
    case DealKey::PicWidth:
        deal.pictureWidth = int32Of(value);
        break;
    case DealKey::PicHeight:
        deal.pictureHeight = int32Of(value);
        break;
    case DealKey::TaoTagId:
        deal.tagID = int32Of(value);
        break;
    case DealKey::SalesCount:
        // Unlike the prices, a sold count that cannot be used falls back to zero.
        deal.soldCount = shownDealNumber(value, jsonread::kMostCount, jsonread::NoNumber::Zero, "sold counts out of range or of the wrong kind");
        break;
    case DealKey::ShopType:
        deal.shopType = int32Of(value);
        break;
    case DealKey::Shop:
        // A shop member that is not a dictionary still yields an empty shop record.
        deal.shopVo = readShop(value);
        break;
    case DealKey::SourceType:
        deal.sourceType = int32Of(value);
        break;
    case DealKey::Zid:
        deal.zId = keepText(value);
        break;
    }
}

// Reads each dictionary element with `read`. Other elements are dropped, so the result can be
// shorter than the list. A list that is not an array gives an empty result.
template<typename Json, typename Reader>
base::Array readEach(Json& list, Reader read)
{
    base::Array records;
    if (!list.isArray())
        return records;
    records.reserve(list.count());
    for (auto& element : elementsOf(list)) {
        if (element.isDictionary())
            records.emplace_back(read(element));
    }
    return records;
}

template<typename Json>
std::shared_ptr<VelmoShopVo> readShop(Json& json)
{
    auto shop = std::make_shared<VelmoShopVo>();
    if (!json.isDictionary())
        return shop;
    // Shop members are matched by plain comparison. Unknown members are ignored, and a repeated
    // member takes its last value.
    for (auto& [key, value] : entriesOf(json)) {
        if (key == "id") {
            shop->shopId = keepValue(value);
        } else if (key == "click_url") {
            shop->clickUrl = keepText(value);
        } else if (key == "items_count") {
            shop->itemsCount = int32Of(value);
        } else if (key == "name") {
            shop->name = keepText(value);
        } else if (key == "pic_path") {
            shop->picUrl = keepText(value);
        } else if (key == "rate") {
            shop->rate = keepText(value);
        } else if (key == "credibility" && value.isDictionary()) {
            shop->shopCreditName = jsonread::creditLevel(value["area_name"]);
            shop->shopCreditOffset = int32Of(value["offset"]);
        }
    }
    return shop;
}

template<typename Json>
std::shared_ptr<VelmoDealVo> readDeal(Json& json)
{
    auto deal = std::make_shared<VelmoDealVo>();
    // Prices the reply doesn't give are unknown, not ¥0; other numbers read 0.
    deal->listPrice = VelmoDealVo::kUnknown;
    deal->price = VelmoDealVo::kUnknown;
    // A deal that is not a dictionary still yields a record, with unknown prices and an empty
    // shop.
    if (json.isDictionary()) {
        for (auto& [key, value] : entriesOf(json)) {
            if (auto field = dealKeyOf(key))
                readDealMember(*deal, *field, value);
        }
    }
    // Every deal ends with a shop record, so callers can read shopVo without a null check.
    if (!deal->shopVo)
        deal->shopVo = std::make_shared<VelmoShopVo>();
    return deal;
}

template<typename Json>
base::Array readDeals(Json& deals)
{
    return readEach(deals, [](Json& json) { return base::Value(readDeal(json)); });
}

template<typename Json>
base::Array readListDeals(Json& deals)
{
    return readDeals(deals);
}

template<typename Json>
base::Value standardList(Json& reply)
{
    auto meta = kd::objectForKey(reply, "meta", true);
    base::Array items;
    if (reply.isDictionary()) {
        // find returns a pointer into the reply itself, so the owned form moves the deals out of
        // the caller's reply. Without "objects", or with a reply that is not a dictionary, items
        // stay empty.
        if (auto* objects = entriesOf(reply).find("objects"))
            items = readListDeals(*objects);
    }
    return listResult(std::move(items), std::move(meta));
}

template<typename Json>
base::Value tolerantList(Json& reply)
{
    // A bare array carries no meta, so the result reports no next page.
    if (reply.isArray())
        return listResult(readListDeals(reply), {});
    return standardList(reply);
}

template<typename Json>
base::Value sectionedList(Json& reply)
{
    // The sections go to the caller as they came, so they are kept before their deals are read.
    auto sections = kd::objectForKey(reply, "objects", true);
    base::Array items;
    if (sections.isArray()) {
        // sections being an array means the reply is a dictionary holding "objects", so this
        // lookup finds it. The owned form then moves deals out of it, while sections keeps its own
        // copy.
        auto& objects = *entriesOf(reply).find("objects");
        items.reserve(objects.count());
        for (auto& section : elementsOf(objects)) {
            auto* deals = section.isDictionary() ? entriesOf(section).find("deals") : nullptr;
            // A section that is not a dictionary, or that has no deals, still adds an empty array,
            // so items[i] always matches sections[i].
            items.emplace_back(deals ? readListDeals(*deals) : base::Array());
        }
    }
    // A missing "objects" gives an empty sections array. An "objects" of another kind passes
    // through as sections, with no items.
    if (sections.isNil())
        sections = base::Value::emptyArray();
    auto meta = kd::objectForKey(reply, "meta", true);
    return base::Dictionary {
        { "items", std::move(items) },
        { "sections", std::move(sections) },
        { "meta", meta.isNil() ? noNextPage() : std::move(meta) },
    };
}

} // namespace

// Readings.

base::Value VelmoDealService::standardListReading(base::Value const& reply)
{
    return standardList(reply);
}

base::Value VelmoDealService::standardListReading(base::Value&& reply)
{
    // reply is an lvalue inside this function, so standardList is instantiated with Json =
    // base::Value and moves out of the caller's reply. The other && readings work the same way.
    return standardList(reply);
}

base::Value VelmoDealService::tolerantListReading(base::Value const& reply)
{
    return tolerantList(reply);
}

base::Value VelmoDealService::tolerantListReading(base::Value&& reply)
{
    return tolerantList(reply);
}

base::Value VelmoDealService::sectionedListReading(base::Value const& reply)
{
    return sectionedList(reply);
}

base::Value VelmoDealService::sectionedListReading(base::Value&& reply)
{
    return sectionedList(reply);
}

// Readers.

std::shared_ptr<VelmoDealVo> VelmoDealService::wrapperDeal(base::Value const& json)
{
    return readDeal(json);
}

base::Array VelmoDealService::wrapperDeals(base::Value const& deals)
{
    return readDeals(deals);
}

base::Array VelmoDealService::wrapperDeals(base::Value&& deals)
{
    return readDeals(deals);
}

std::shared_ptr<VelmoShopVo> VelmoDealService::wrapperShop(base::Value const& json)
{
    return readShop(json);
}

base::Array VelmoDealService::wrapperShops(base::Value const& shops)
{
    // Shops are always read through the const reader, so the caller's list is copied from, never
    // moved out of.
    return readEach(shops, [](base::Value const& json) { return base::Value(wrapperShop(json)); });
}

base::Array VelmoDealService::wrapperTags(base::Value const& tags)
{
    return readEach(tags, [](base::Value const& json) {
        auto category = VelmoCategoryVo::jsonToCategoryVo(json);
        // Tags carry no picture.
        category->pic.reset();
        return base::Value(category);
    });
}

base::Array VelmoDealService::wrapperSearchSuggestion(base::Value const& suggestions)
{
    return readEach(suggestions, [](base::Value const& json) {
        auto suggestion = std::make_shared<VelmoSearchSuggestionVo>();
        suggestion->word = kd::optionalText(json["word"]);
        // resultCount keeps the count as it came, with no conversion to a number.
        suggestion->resultCount = json.get("count");
        return base::Value(suggestion);
    });
}

base::Array VelmoDealService::wrapperMobileRecord(base::Value const& records)
{
    return readEach(records, [](base::Value const& json) {
        auto record = std::make_shared<VelmoMobileRecordVo>();
        record->status = kd::optionalText(json["statusDesc"]);
        record->number = kd::optionalText(json["mobile"]);
        record->time = kd::optionalText(json["payTime"]);
        record->price = kd::optionalText(json["money"]);
        return base::Value(record);
    });
}

} // namespace app
