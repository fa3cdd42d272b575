#include "app/records/orders/VelmoPointDetailDealVo.h"

#include "app/records/orders/PointsReading.h"
#include "framework/Core/Additions/KDObjectExtend.h"

namespace app {

using points_reading::integer;
using points_reading::text;

namespace {

base::Value sent(base::Value const& value)
{
    return value.isNull() ? base::Value() : value;
}

// The "image" object's "image" object of an auction, whose "small" and "big" objects carry a "url".
void setAuctionImages(VelmoPointDetailCommonDealVo& deal, base::Value const& holder)
{
    auto const& images = holder["image"]["image"];
    if (images.isDictionary())
        deal.setImages(images["small"]["url"], images["big"]["url"]);
}

} // namespace

void VelmoPointDetailCommonDealVo::setImages(base::Value const& small, base::Value const& big)
{
    smallImgUrl = text(small);
    bigImgUrl = text(big);
    base::Array urls;
    if (bigImgUrl)
        urls.push_back(*bigImgUrl);
    dealImgUrls = base::Value(std::move(urls));
}

void VelmoPointDetailCommonDealVo::fillCommon(base::Value const& deal)
{
    if (!deal.isDictionary())
        return;
    dealId = integer(deal["id"]);
    needScore = integer(deal["required_jifen"]);
    urlName = text(deal["url_name"]);
    title = text(deal["title"]);
    description = text(deal["description"]);
    price = integer(deal["price"]);
    beginTime = text(deal["begun_at"]);
    endTime = text(deal["ended_at"]);
    joinCount = integer(deal["join_count"]);
    dealCount = integer(deal["total_count"]);
    grade = integer(deal["required_user_rank"]);
    dealType = integer(deal["deal_type"]);
    currentPrice = integer(deal["cur_price"]);

    // Sold out unless one of the variants is in stock.
    oos = 1;
    auto const& variants = deal["sku"]["items"];
    if (variants.isArray()) {
        for (auto const& variant : variants.array()) {
            if (!variant["oos"].toBool())
                oos = 0;
        }
    }
    kd::resetNullProperty(*this);
    if (deal.contains("image_url")) {
        auto const& images = deal["image_url"];
        setImages(images["small"], images["big"]);
    }
}

void VelmoPointDetailExchangeDealVo::fillExchange(base::Value const& deal)
{
    if (!deal.isDictionary())
        return;
    fillCommon(deal);
    dealProperty = sent(deal["sku"]);
    exchangeStatus = integer(deal["status"]);
    kd::resetNullProperty(*this);
}

void VelmoPointDetailExchangeDealVo::fillScoreCash(base::Value const& deal)
{
    if (!deal.isDictionary())
        return;
    fillExchange(deal);
    htmlString = text(deal["desc"]);
    auto const& seller = deal["seller_info"];
    if (seller.isDictionary())
        sellerId = sent(seller["seller_id"]);
    maxLimit = integer(deal["max_buy_limit"]);
    postInfo = sent(deal["post"]);
    zId = text(deal["zid"]);
    kd::resetNullProperty(*this);
}

void VelmoPointDetailRewardDealVo::fillReward(base::Value const& deal)
{
    if (!deal.isDictionary())
        return;
    fillCommon(deal);
    winners = sent(deal["users"]);
    rewardStatus = integer(deal["status"]);
    beginTime = text(deal["begun_at"]);
    endTime = text(deal["ended_at"]);
    kd::resetNullProperty(*this);
}

void VelmoPointDetailAuctionLastBiderVo::fill(base::Value const& bider)
{
    userId = text(bider["user_id"]);
    consumeScore = text(bider["consume_jifen"]);
    createTime = text(bider["create_time"]);
}

void VelmoPointDetailAuctionVo::fillAuction(base::Value const& item)
{
    if (!item.isDictionary())
        return;
    bool const hasBider = item.contains("last_bider");
    if (item.contains("deal")) {
        auto const& inner = item["deal"];
        fillCommon(inner);
        minAddedScore = integer(inner["min_added_jifen"]);
        maxConsumeScore = integer(inner["max_consume_jifen"]);
        endTime = text(inner["auction_end_time"]);
        if (integer(inner["join_count"]) >= 1 && hasBider) {
            lastBider = std::make_shared<VelmoPointDetailAuctionLastBiderVo>();
            lastBider->fill(item["last_bider"]);
        }
        setAuctionImages(*this, inner);
    } else {
        fillCommon(item);
        maxConsumeScore = integer(item["max_consume_jifen"]);
        minAddedScore = integer(item["min_added_jifen"]);
        setAuctionImages(*this, item);
    }
    dealProperty = sent(item["sku"]);
    status = integer(item["status"]);
    exchangeStatus = status;
    if (integer(item["join_count"]) >= 1 && hasBider && lastBider)
        lastBider->fill(item["last_bider"]);
    kd::resetNullProperty(*this);
}

} // namespace app
