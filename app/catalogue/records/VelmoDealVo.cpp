#include "app/catalogue/records/VelmoDealVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

void VelmoDealVo::encode(base::KeyedArchiver& coder) const
{
    using kd::optionalValue;

    coder.encodeBool(isTodayDeal, "isTodayDeal");
    coder.encodeBool(isZhiDeGuangDeal, "isZhiDeGuangDeal");
    coder.encodeBool(isBaoyou, "isBaoyou");
    coder.encodeBool(isFanjifen, "isFanjifen");
    coder.encodeBool(isHuiyuangou, "isHuiyuangou");
    coder.encodeBool(isZhuanxiang, "isZhuanxiang");
    coder.encodeBool(today, "today");
    coder.encodeBool(promotion, "promotion");
    coder.encodeObject(optionalValue(title), "title");
    coder.encodeObject(optionalValue(beginTime), "beginTime");
    coder.encodeObject(optionalValue(expireTime), "expireTime");
    coder.encodeObject(optionalValue(normalImageUrl), "normalImageUrl");
    coder.encodeObject(optionalValue(dealUrl), "dealUrl");
    coder.encodeObject(optionalValue(recommendReason), "recommendReason");
    coder.encodeObject(optionalValue(bigImageUrl), "bigImageUrl");
    coder.encodeObject(optionalValue(smallImageUrl), "smallImageUrl");
    coder.encodeObject(optionalValue(hd1ImageUrl), "hd1ImageUrl");
    coder.encodeObject(optionalValue(hd2ImageUrl), "hd2ImageUrl");
    coder.encodeObject(optionalValue(hotLabel), "hotLabel");
    coder.encodeObject(optionalValue(wapUrl), "wapUrl");
    coder.encodeObject(optionalValue(urlName), "urlName");
    coder.encodeObject(vip, "vip");
    coder.encodeObject(shopVo, "shopVo");
    coder.encodeObject(optionalValue(shortTitle), "shortTitle");
    coder.encodeObject(optionalValue(hd3ImageUrl), "hd3ImageUrl");
    coder.encodeObject(optionalValue(hd4ImageUrl), "hd4ImageUrl");
    coder.encodeObject(optionalValue(hd5ImageUrl), "hd5ImageUrl");
    coder.encodeObject(optionalValue(imageShareUrl), "imageShareUrl");
    coder.encodeObject(optionalValue(detailUrl), "detailUrl");
    coder.encodeInt32(dealId, "dealId");
    coder.encodeInt32(listPrice, "listPrice");
    coder.encodeInt32(price, "price");
    coder.encodeInt32(recommendedById, "recommendedById");
    coder.encodeInt32(oos, "oos");
    coder.encodeInt32(productType, "productType");
    coder.encodeObject(optionalValue(dealDescTopTip), "dealDescTopTip");
    coder.encodeInt32(pictureWidth, "pictureWidth");
    coder.encodeInt32(pictureHeight, "pictureHeight");
    coder.encodeInt32(tagID, "tagID");
    coder.encodeObject(optionalValue(image_share), "image_share");
    coder.encodeObject(optionalValue(detail_url), "detail_url");
    coder.encodeObject(scores, "scores");
    coder.encodeObject(optionalValue(shareUrl), "shareUrl");
    coder.encodeInt32(sourceType, "sourceType");
    coder.encodeObject(optionalValue(zId), "zId");
}

void VelmoDealVo::decode(base::KeyedUnarchiver& coder)
{
    auto text = [&coder](char const* key) { return kd::decodeOptionalText(coder, key); };
    isTodayDeal = coder.decodeBool("isTodayDeal");
    isZhiDeGuangDeal = coder.decodeBool("isZhiDeGuangDeal");
    isBaoyou = coder.decodeBool("isBaoyou");
    isFanjifen = coder.decodeBool("isFanjifen");
    isHuiyuangou = coder.decodeBool("isHuiyuangou");
    isZhuanxiang = coder.decodeBool("isZhuanxiang");
    today = coder.decodeBool("today");
    promotion = coder.decodeBool("promotion");
    title = text("title");
    beginTime = text("beginTime");
    expireTime = text("expireTime");
    normalImageUrl = text("normalImageUrl");
    dealUrl = text("dealUrl");
    recommendReason = text("recommendReason");
    bigImageUrl = text("bigImageUrl");
    smallImageUrl = text("smallImageUrl");
    hd1ImageUrl = text("hd1ImageUrl");
    hd2ImageUrl = text("hd2ImageUrl");
    hotLabel = text("hotLabel");
    wapUrl = text("wapUrl");
    urlName = text("urlName");
    vip = coder.decodeObject("vip");
    shopVo = coder.decodeObject("shopVo").objectAs<VelmoShopVo>();
    shortTitle = text("shortTitle");
    hd3ImageUrl = text("hd3ImageUrl");
    hd4ImageUrl = text("hd4ImageUrl");
    hd5ImageUrl = text("hd5ImageUrl");
    imageShareUrl = text("imageShareUrl");
    detailUrl = text("detailUrl");
    dealId = coder.decodeInt32("dealId");
    listPrice = coder.decodeInt32("listPrice");
    price = coder.decodeInt32("price");
    recommendedById = coder.decodeInt32("recommendedById");
    oos = coder.decodeInt32("oos");
    productType = coder.decodeInt32("productType");
    dealDescTopTip = text("dealDescTopTip");
    pictureWidth = coder.decodeInt32("pictureWidth");
    pictureHeight = coder.decodeInt32("pictureHeight");
    tagID = coder.decodeInt32("tagID");
    image_share = text("image_share");
    detail_url = text("detail_url");
    scores = coder.decodeObject("scores");
    shareUrl = text("shareUrl");
    sourceType = coder.decodeInt32("sourceType");
    zId = text("zId");
}

} // namespace app
