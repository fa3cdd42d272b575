/*
 * Turns parsed JSON replies of the deal API into record objects for VelmoService, and applies the
 * check-config tips to the shared app state. The jsonread helpers do the field reading, and
 * recordsOf walks a list, calling a builder per element. Deal lists all go through dealOf, whose
 * DealList kind decides which optional fields are read, and each deal gets a shop object.
 * convertJsonToSoftVo reads "soft" and then walks "tips" through a fixed key table, where each
 * matched entry may write one field of the singleton's remote state.
 */
#include "app/catalogue/services/VelmoJsonReaders.h"
#include "app/catalogue/services/VelmoService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/catalogue/VelmoActivityVo.h"
#include "app/records/catalogue/VelmoAdvertVo.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoCategoryVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoAppVo.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace app {

namespace {

using jsonread::int32Of;
using jsonread::recordsOf;
using jsonread::textOf;

// A JSON value kept as it came; JSON null as nil.
base::Value valueOf(base::Value const& value)
{
    // A JSON null becomes the default Value; every other kind, arrays and objects included, is
    // returned unchanged.
    return value.isNull() ? base::Value() : value;
}

std::shared_ptr<VelmoShopVo> shopOf(base::Value const& json)
{
    // The shop is made before the kind check, so a deal whose "shop" is missing, null or not an
    // object still gets an empty shop and never a null pointer.
    auto shop = std::make_shared<VelmoShopVo>();
    if (!json.isDictionary())
        return shop;
    shop->clickUrl = textOf(json["click_url"]);
    shop->itemsCount = int32Of(json["items_count"]);
    shop->name = textOf(json["name"]);
    shop->picUrl = textOf(json["pic_path"]);
    shop->rate = textOf(json["rate"]);
    auto const& credibility = json["credibility"];
    // Credit name and offset are read only from an object; otherwise they keep VelmoShopVo's
    // defaults.
    if (credibility.isDictionary()) {
        shop->shopCreditName = jsonread::creditLevel(credibility["area_name"]);
        shop->shopCreditOffset = int32Of(credibility["offset"]);
    }
    return shop;
}

// Which deal fields a list fills: the hot-deal lists carry fewer pictures, no share link and no
// top tip.
enum class DealList { plain,
    hot };

std::shared_ptr<VelmoDealVo> dealOf(base::Value const& json, int serviceTag, DealList kind)
{
    auto deal = std::make_shared<VelmoDealVo>();
    // std::max clamps any negative result to 0, so dealId is never negative; an id of -5 is stored
    // as 0.
    deal->dealId = std::max(0, jsonread::shownNumber(json["id"], std::numeric_limits<std::int32_t>::max(), jsonread::NoNumber::Zero, "VelmoDealVo", "ids that are no whole number in range"));
    // Only the today list marks deals as today's. The tomorrow, detail, topic and remind lists use
    // the same plain kind with other tags.
    deal->isTodayDeal = serviceTag == VelmoService::todayDealsFlag;
    deal->isZhiDeGuangDeal = false;
    deal->title = textOf(json["title"]);
    auto const& image = json["image_url"];
    if (image.isDictionary()) {
        deal->bigImageUrl = textOf(image["big"]);
        deal->normalImageUrl = textOf(image["normal"]);
        deal->smallImageUrl = textOf(image["small"]);
        deal->hd1ImageUrl = textOf(image["hd1"]);
        deal->hd2ImageUrl = textOf(image["hd2"]);
        // Hot lists skip hd3 to hd5, which keep their defaults there.
        if (kind == DealList::plain) {
            deal->hd3ImageUrl = textOf(image["hd3"]);
            deal->hd4ImageUrl = textOf(image["hd4"]);
            deal->hd5ImageUrl = textOf(image["hd5"]);
        }
    }
    deal->recommendedById = int32Of(json["recommender_id"]);
    deal->recommendReason = textOf(json["recommend_reason"]);
    deal->beginTime = textOf(json["begin_time"]);
    deal->expireTime = textOf(json["expire_time"]);
    deal->dealUrl = textOf(json["deal_url"]);
    deal->wapUrl = textOf(json["wap_url"]);
    if (kind == DealList::plain)
        deal->shareUrl = textOf(json["share_url"]);
    deal->urlName = textOf(json["url_name"]);
    deal->hotLabel = textOf(json["hot_label"]);
    // Unlike the id, prices use NoNumber::Unknown for a value that is no number, and they are not
    // clamped at zero.
    deal->listPrice = jsonread::shownNumber(json["list_price"], jsonread::kMostCents, jsonread::NoNumber::Unknown, "VelmoDealVo", "list prices out of range or of the wrong kind");
    deal->price = jsonread::shownNumber(json["price"], jsonread::kMostCents, jsonread::NoNumber::Unknown, "VelmoDealVo", "prices out of range or of the wrong kind");
    deal->oos = int32Of(json["oos"]);
    deal->productType = int32Of(json["product_type"]);
    deal->vip = valueOf(json["vip"]);
    deal->isBaoyou = json["baoyou"].toBool();
    deal->isFanjifen = json["fanjifen"].toBool();
    deal->isHuiyuangou = json["huiyuangou"].toBool();
    deal->isZhuanxiang = json["zhuanxiang"].toBool();
    if (kind == DealList::plain)
        deal->dealDescTopTip = textOf(json["dealDescTopTip"]);
    // Always set, because shopOf returns an object in every case.
    deal->shopVo = shopOf(json["shop"]);
    return deal;
}

base::Array dealsOf(base::Value const& list, int serviceTag, DealList kind)
{
    return recordsOf(list, [&](base::Value const& json) { return dealOf(json, serviceTag, kind); });
}

// The check-config tips, in the order their keys are tested. A tip whose condition is not met
// leaves the state as it was; the truth-valued ones always write.
using Tip = void (*)(VelmoDataModelSingleton&, std::optional<std::string> const& content);

bool present(std::optional<std::string> const& content)
{
    // An empty text counts as absent, so a tip sent as "" leaves the earlier value in place for
    // the conditional tips.
    return content && !content->empty();
}

struct TipKey {
    char const* key;
    Tip apply;
};

TipKey const tips[] = {
    { "velmo.closelogin.url",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            if (present(content))
                state.remote().velmoCloseLoginUrl = content;
        } },
    { "velmo.out.protocol",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            if (!present(content))
                return;
            base::Dictionary protocols;
            // A content of "a,b" becomes {"a": true, "b": true}, which replaces the previous
            // dictionary as a whole rather than merging into it.
            for (auto& name : base::split(*content, ","))
                protocols.set(std::move(name), true);
            state.remote().velmoOutProtocol = std::move(protocols);
        } },
    // NOTE: the flag is set by the content "0" and cleared by any other, "1" included, as the
    // server sends it.
    { "velmo.out.close",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            // A missing content compares unequal to "0", so the flag is cleared when the tip's
            // content is absent or of another kind.
            state.remote().velmoOutClose = content == "0";
        } },
    { "velmo.deals.comingsoon",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            // Only the exact text "true" sets it. A JSON true also arrives as "true" through
            // tipContent, while "1" or "TRUE" clear it.
            state.remote().isShowPreviewDealButton = content == "true";
        } },
    { "velmo.deals.begintime",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            if (present(content))
                state.remote().showPreviewDealTime = content;
        } },
    { "velmo.weixin.score",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            // "0" is handled like an absent score and keeps the previous one.
            if (present(content) && content != "0")
                state.remote().weixinScore = content;
        } },
    { "velmo.rechargelottery.switch",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            // The text itself is stored, not a truth value.
            if (present(content))
                state.remote().isShowPhoneRechargeButton = content;
        } },
    { "velmo.clear.cookie",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            state.remote().isClearTaobaoCookie = content == "true";
        } },
};

// A tip's content as text: text as it is, a number as its printed form.
std::optional<std::string> tipContent(base::Value const& content)
{
    if (content.isText())
        return content.text();
    if (content.isInt() || content.isDouble())
        return content.description();
    // Booleans become "true" or "false", so the tips compared with "true" accept a JSON true as
    // well as the text.
    if (content.isBool())
        return content.toBool() ? "true" : "false";
    // Objects, arrays and null give no content: the conditional tips then skip, and the
    // truth-valued ones write false.
    return std::nullopt;
}

void applyTips(base::Value const& list)
{
    if (!list.isArray())
        return;
    // The singleton is fetched only when there is a tips array, so a reply without one writes
    // nothing.
    auto state = VelmoDataModelSingleton::sharedInstance();
    for (auto const& tip : list.array()) {
        auto const& key = tip["key"];
        if (!key.isText())
            continue;
        // The first table entry with the key applies. A key repeated in the reply is applied once
        // per occurrence, in reply order, so the later content wins wherever it writes.
        for (auto const& known : tips) {
            if (key.text() == known.key) {
                known.apply(*state, tipContent(tip["content"]));
                break;
            }
        }
    }
}

} // namespace

base::Array VelmoService::convertJsonToDeals(base::Value const& list, int serviceTag)
{
    return dealsOf(list, serviceTag, DealList::plain);
}

base::Dictionary VelmoService::convertJsonToSellDeals(base::Value const& reply, int serviceTag)
{
    // Counts are rendered as decimal text, so 12 becomes "12".
    return base::Dictionary {
        { "sellingCount", std::to_string(int32Of(reply["sellingCount"])) },
        { "toSellCount", std::to_string(int32Of(reply["toSellCount"])) },
        { "items", dealsOf(reply["deals"], serviceTag, DealList::hot) },
    };
}

void VelmoService::convertJsonToAdvertSingle(base::Value const& reply, VelmoAdvertVo& advert)
{
    advert.data = textOf(reply["data"]);
    advert.advertType = textOf(reply["type"]);
    advert.message = textOf(reply["message"]);
    advert.aId = textOf(reply["id"]);
    advert.title = textOf(reply["title"]);
    advert.imgUrl = textOf(reply["imgurl"]);
    // show_model is read as a truth value, while every other advert field is text.
    advert.show_model = reply["show_model"].toBool();
}

base::Array VelmoService::convertJsonToAppList(base::Value const& reply)
{
    return recordsOf(reply["objects"], [](base::Value const& json) {
        auto app = std::make_shared<VelmoAppVo>();
        app->iconurl = textOf(json["pic"]);
        app->appurl = textOf(json["ios_link"]);
        app->version = textOf(json["pkgversion"]);
        app->vendor = textOf(json["vendor"]);
        app->name = textOf(json["displayname"]);
        app->size = textOf(json["pkgsize"]);
        app->summary = textOf(json["summary"]);
        app->description = textOf(json["description"]);
        app->packagename = textOf(json["appid"]);
        // NOTE: point and id are kept as their printed forms, so a missing point reads "(null)".
        app->addPoint = json["point"].description();
        app->appId = json["id"].description();
        // touch is always empty, whatever the reply holds.
        app->touch = "";
        return app;
    });
}

base::Array VelmoService::convertJsonToTodayListBannerVo(base::Value const& list)
{
    return recordsOf(list, [](base::Value const& json) { return jsonread::bannerOf(json, jsonread::BannerPictures::Phone); });
}

base::Array VelmoService::convertJsonToCategory(base::Value const& list)
{
    return recordsOf(list, [](base::Value const& json) {
        auto category = std::make_shared<VelmoCategoryVo>();
        // Category ids go through int32Of without the clamp applied to deal ids.
        category->categoryId = int32Of(json["id"]);
        category->categoryName = textOf(json["category_name"]);
        category->urlName = textOf(json["url_name"]);
        return category;
    });
}

base::Array VelmoService::convertJsonToActivity(base::Value const& list)
{
    return recordsOf(list, [](base::Value const& json) { return jsonread::activityOf(json, jsonread::ActivityList::Plain); });
}

std::shared_ptr<VelmoSoftVo> VelmoService::convertJsonToSoftVo(base::Value const& reply)
{
    // Soft is read before the tips, and the tips are applied whether or not "soft" was present.
    auto soft = jsonread::softOf(reply["soft"]);
    applyTips(reply["tips"]);
    return soft;
}

} // namespace app
