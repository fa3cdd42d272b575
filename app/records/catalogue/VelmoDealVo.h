#pragma once

#include "app/records/catalogue/VelmoActivityVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// The deal record of the whole app: lists, detail pages, favourites, sharing and orders pass
// deals as this one record, and holders share one instance (there is no copy). Filled from
// catalogue replies and archived in the store's favourites and in the app state. Prices are in
// cents. Used on the main thread.
struct VelmoDealVo : base::Object {
    BASE_CLASS(VelmoDealVo)
public:
    // listPrice and price when the reply gave none that can be shown (none at all, or one past
    // any sane range), and soldCount when it gave one past that range: the lists then show no
    // price line, no discount or no sold count rather than a made-up figure.
    static constexpr std::int32_t kUnknown = -1;

    std::optional<std::string> title;
    // "yyyy-MM-dd HH:mm:ss".
    std::optional<std::string> beginTime;
    std::optional<std::string> expireTime;
    // The deal's page at the marketplace.
    std::optional<std::string> dealUrl;
    std::optional<std::string> recommendReason;
    std::int32_t recommendedById = 0;
    // 1 when sold out.
    std::int32_t oos = 0;
    // In cents; kUnknown when read from a reply without a usable one.
    std::int32_t listPrice = 0;
    std::int32_t price = 0;
    std::int32_t dealId = 0;
    std::optional<std::string> normalImageUrl;
    std::optional<std::string> smallImageUrl;
    std::optional<std::string> bigImageUrl;
    std::optional<std::string> hd1ImageUrl;
    std::optional<std::string> hd2ImageUrl;
    std::optional<std::string> hd3ImageUrl;
    std::optional<std::string> hd4ImageUrl;
    std::optional<std::string> hd5ImageUrl;
    std::optional<std::string> hotLabel;
    std::optional<std::string> urlName;
    // The deal's mobile web page.
    std::optional<std::string> wapUrl;
    std::int32_t productType = 0;
    // A number, as the server sent it.
    base::Value vip;
    bool isTodayDeal = false;
    bool isZhiDeGuangDeal = false;
    bool isBaoyou = false;
    bool isFanjifen = false;
    bool isHuiyuangou = false;
    bool isZhuanxiang = false;
    std::shared_ptr<VelmoShopVo> shopVo;
    std::optional<std::string> dealDescTopTip;
    // Never set; not archived.
    bool isMoreDeal = false;
    std::optional<std::string> moreDealImageUrl;
    std::shared_ptr<VelmoActivityVo> activityVo;
    std::optional<std::string> shareUrl;
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
    std::int32_t tagID = 0;
    bool today = false;
    bool promotion = false;
    // Lists show it, falling back to the title when it is empty.
    std::optional<std::string> shortTitle;
    // Never set; not archived.
    bool mobilePriviliege = false;
    // The deal's own detail page.
    std::optional<std::string> detailUrl;
    // 1 for a mall shop; not archived.
    std::int32_t shopType = 0;
    std::optional<std::string> imageShareUrl;
    // NOTE: image_share and detail_url are set only from their own archive keys; readers fill
    // imageShareUrl and detailUrl. Both pairs are archived, as stored deals expect.
    std::optional<std::string> image_share;
    std::optional<std::string> detail_url;
    // Points given back per user grade, keyed "z<grade>", as the server sent them.
    base::Value scores;
    std::optional<std::string> zId;
    // 1 for a deal of the app's own shop.
    std::int32_t sourceType = 0;
    // Not archived; 0 when the reply gives none, kUnknown when it gives one past any sane range.
    std::int32_t soldCount = 0;
};
BASE_PROPERTIES(VelmoDealVo, base::Object, title, beginTime, expireTime, dealUrl, recommendReason, recommendedById,
    oos, listPrice, price, dealId, normalImageUrl, smallImageUrl, bigImageUrl, hd1ImageUrl, hd2ImageUrl, hd3ImageUrl,
    hd4ImageUrl, hd5ImageUrl, hotLabel, urlName, wapUrl, productType, vip, isTodayDeal, isZhiDeGuangDeal, isBaoyou,
    isFanjifen, isHuiyuangou, isZhuanxiang, shopVo, dealDescTopTip, isMoreDeal, moreDealImageUrl, activityVo, shareUrl,
    pictureWidth, pictureHeight, tagID, today, promotion, shortTitle, mobilePriviliege, detailUrl, shopType,
    imageShareUrl, image_share, detail_url, scores, zId, sourceType, soldCount);
BASE_PROPERTY_RULES(VelmoDealVo, { .notArchived = { "isMoreDeal", "moreDealImageUrl", "activityVo", "mobilePriviliege", "shopType", "soldCount" } });

} // namespace app
