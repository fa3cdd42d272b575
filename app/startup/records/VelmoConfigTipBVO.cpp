/*
 * Archives the remote tips record field by field: switches as bools, optional texts through
 * optionalValue and decodeOptionalText, and velmoOutProtocol as a plain object. decode reads every
 * key that encode writes, and keys match by name rather than by order, so a new field needs the
 * same key in both methods.
 */
#include "app/startup/records/VelmoConfigTipBVO.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

void VelmoConfigTipBVO::encode(base::KeyedArchiver& coder) const
{
    using kd::optionalValue;
    coder.encodeObject(optionalValue(velmoCloseLoginUrl), "velmoCloseLoginUrl");
    // velmoOutProtocol is written as it is and read back by decodeObject with no conversion, so it
    // keeps whatever value kind it had.
    coder.encodeObject(velmoOutProtocol, "velmoOutProtocol");
    coder.encodeBool(velmoOutClose, "velmoOutClose");
    coder.encodeBool(isShowPreviewDealButton, "isShowPreviewDealButton");
    coder.encodeObject(optionalValue(showPreviewDealTime), "showPreviewDealTime");
    coder.encodeObject(optionalValue(weixinScore), "weixinScore");
    // isShowPhoneRechargeButton is optional text, not a bool, and is coded like the other texts.
    coder.encodeObject(optionalValue(isShowPhoneRechargeButton), "isShowPhoneRechargeButton");
    coder.encodeBool(showFirstOrderEntry, "showFirstOrderEntry");
    coder.encodeObject(optionalValue(firstOrderUrl), "firstOrderUrl");
    coder.encodeObject(optionalValue(qqScore), "qqScore");
    coder.encodeObject(optionalValue(checkInRules), "checkInRules");
    coder.encodeBool(weixinConcernSwitch, "weixinConcernSwitch");
    coder.encodeObject(optionalValue(inviteFriendsScoreReward), "inviteFriendsScoreReward");
    coder.encodeBool(baoguangSwitch, "baoguangSwitch");
    coder.encodeBool(isUserDefineUrl, "isUserDefineUrl");
}

void VelmoConfigTipBVO::decode(base::KeyedUnarchiver& coder)
{
    // Shorthand for the optional-text reads, which make up most of the fields.
    auto text = [&coder](char const* key) { return kd::decodeOptionalText(coder, key); };
    velmoCloseLoginUrl = text("velmoCloseLoginUrl");
    velmoOutProtocol = coder.decodeObject("velmoOutProtocol");
    velmoOutClose = coder.decodeBool("velmoOutClose");
    isShowPreviewDealButton = coder.decodeBool("isShowPreviewDealButton");
    showPreviewDealTime = text("showPreviewDealTime");
    weixinScore = text("weixinScore");
    isShowPhoneRechargeButton = text("isShowPhoneRechargeButton");
    showFirstOrderEntry = coder.decodeBool("showFirstOrderEntry");
    firstOrderUrl = text("firstOrderUrl");
    qqScore = text("qqScore");
    checkInRules = text("checkInRules");
    weixinConcernSwitch = coder.decodeBool("weixinConcernSwitch");
    inviteFriendsScoreReward = text("inviteFriendsScoreReward");
    baoguangSwitch = coder.decodeBool("baoguangSwitch");
    isUserDefineUrl = coder.decodeBool("isUserDefineUrl");
}

} // namespace app
