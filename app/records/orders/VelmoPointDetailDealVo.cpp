/*
 * Fills the points shop's deal records from the server's deal objects. fillCommon reads the fields
 * every deal shares, the sold-out mark and the images. fillExchange, fillScoreCash, fillReward and
 * fillAuction each run the fill beneath them first and then read their own keys, so a field read
 * twice keeps the later value. Each of these returns at once on anything but an object and ends by
 * calling kd::resetNullProperty on the record.
 */
#include "app/records/orders/VelmoPointDetailDealVo.h"

#include "app/records/orders/PointsReading.h"
#include "framework/Core/Additions/KDObjectExtend.h"

namespace app {

namespace {

// JSON null becomes a default-constructed value; any other value is returned as it is, so fields
// holding whole objects or lists take what the server sent.
base::Value sent(base::Value const& value)
{
    return value.isNull() ? base::Value() : value;
}

// The "image" object's "image" object of an auction, whose "small" and "big" objects carry a "url".
void setAuctionImages(VelmoPointDetailCommonDealVo& deal, base::Value const& holder)
{
    // Only an object at this path replaces the images; otherwise the images set before stay.
    auto const& images = holder["image"]["image"];
    if (images.isDictionary())
        deal.setImages(images["small"]["url"], images["big"]["url"]);
}

} // namespace

void VelmoPointDetailCommonDealVo::setImages(base::Value const& small, base::Value const& big)
{
    smallImgUrl = points_reading::text(small);
    bigImgUrl = points_reading::text(big);
    // Each call replaces the pager list, which holds the big URL alone or nothing: a deal with
    // only a small URL shows no page.
    base::Array urls;
    if (bigImgUrl)
        urls.push_back(*bigImgUrl);
    dealImgUrls = base::Value(std::move(urls));
}

void VelmoPointDetailCommonDealVo::fillCommon(base::Value const& deal)
{
    if (!deal.isDictionary())
        return;
    dealId = points_reading::integer(deal["id"]);
    needScore = points_reading::integer(deal["required_jifen"]);
    urlName = points_reading::text(deal["url_name"]);
    title = points_reading::text(deal["title"]);
    description = points_reading::text(deal["description"]);
    price = points_reading::integer(deal["price"]);
    beginTime = points_reading::text(deal["begun_at"]);
    endTime = points_reading::text(deal["ended_at"]);
    joinCount = points_reading::integer(deal["join_count"]);
    dealCount = points_reading::integer(deal["total_count"]);
    grade = points_reading::integer(deal["required_user_rank"]);
    dealType = points_reading::integer(deal["deal_type"]);
    currentPrice = points_reading::integer(deal["cur_price"]);

    // Sold out unless one of the variants is in stock.
    oos = 1;
    // A deal with no "items" list, or an empty one, stays at 1; [{"oos":true},{"oos":false}] gives
    // 0 because the second variant clears it.
    auto const& variants = deal["sku"]["items"];
    if (variants.isArray()) {
        for (auto const& variant : variants.array()) {
            if (!variant["oos"].toBool())
                oos = 0;
        }
    }
    // The images are read after this call; a deal without "image_url" keeps the images the record
    // already had.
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
    exchangeStatus = points_reading::integer(deal["status"]);
    kd::resetNullProperty(*this);
}

void VelmoPointDetailExchangeDealVo::fillScoreCash(base::Value const& deal)
{
    if (!deal.isDictionary())
        return;
    fillExchange(deal);
    htmlString = points_reading::text(deal["desc"]);
    auto const& seller = deal["seller_info"];
    // Without a "seller_info" object, sellerId keeps its earlier value and is not cleared.
    if (seller.isDictionary())
        sellerId = sent(seller["seller_id"]);
    maxLimit = points_reading::integer(deal["max_buy_limit"]);
    postInfo = sent(deal["post"]);
    zId = points_reading::text(deal["zid"]);
    kd::resetNullProperty(*this);
}

void VelmoPointDetailRewardDealVo::fillReward(base::Value const& deal)
{
    if (!deal.isDictionary())
        return;
    fillCommon(deal);
    winners = sent(deal["users"]);
    rewardStatus = points_reading::integer(deal["status"]);
    beginTime = points_reading::text(deal["begun_at"]);
    endTime = points_reading::text(deal["ended_at"]);
    kd::resetNullProperty(*this);
}

void VelmoPointDetailAuctionLastBiderVo::fill(base::Value const& bider)
{
    // Reads the keys without checking that bider is an object; fillAuction calls it only when
    // "last_bider" is present.
    userId = points_reading::text(bider["user_id"]);
    consumeScore = points_reading::text(bider["consume_jifen"]);
    createTime = points_reading::text(bider["create_time"]);
}

void VelmoPointDetailAuctionVo::fillAuction(base::Value const& item)
{
    if (!item.isDictionary())
        return;
    // Taken from the outer item, while the join count that gates the bidder below comes from the
    // inner "deal".
    bool const hasBider = item.contains("last_bider");
    if (item.contains("deal")) {
        auto const& inner = item["deal"];
        fillCommon(inner);
        minAddedScore = points_reading::integer(inner["min_added_jifen"]);
        maxConsumeScore = points_reading::integer(inner["max_consume_jifen"]);
        // Overrides the "ended_at" value fillCommon read: an auction ends at "auction_end_time".
        endTime = points_reading::text(inner["auction_end_time"]);
        // A bidder record is made only when someone joined and the item names a last bidder;
        // otherwise lastBider keeps its earlier value.
        if (points_reading::integer(inner["join_count"]) >= 1 && hasBider) {
            lastBider = std::make_shared<VelmoPointDetailAuctionLastBiderVo>();
            lastBider->fill(item["last_bider"]);
        }
        // Runs after fillCommon, so an "image" object inside "image" replaces the images read from
        // "image_url".
        setAuctionImages(*this, inner);
    } else {
        fillCommon(item);
        maxConsumeScore = points_reading::integer(item["max_consume_jifen"]);
        minAddedScore = points_reading::integer(item["min_added_jifen"]);
        setAuctionImages(*this, item);
    }
    dealProperty = sent(item["sku"]);
    status = points_reading::integer(item["status"]);
    exchangeStatus = status;
    if (points_reading::integer(item["join_count"]) >= 1 && hasBider && lastBider)
        lastBider->fill(item["last_bider"]);
    kd::resetNullProperty(*this);
}

} // namespace app
