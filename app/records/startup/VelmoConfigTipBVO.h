#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// The switches and texts of the remote configuration's "tips". A fresh record has every switch
// off and every text absent. Kept inside the archived configuration record; the start-up loader
// copies most of it onto the app state.
struct VelmoConfigTipBVO : base::Object {
    BASE_CLASS(VelmoConfigTipBVO)
public:
    std::optional<std::string> velmoCloseLoginUrl;
    // Scheme -> YES.
    base::Value velmoOutProtocol;
    bool velmoOutClose = false;
    bool isShowPreviewDealButton = false;
    std::optional<std::string> showPreviewDealTime;
    std::optional<std::string> weixinScore;
    std::optional<std::string> isShowPhoneRechargeButton;
    bool showFirstOrderEntry = false;
    std::optional<std::string> firstOrderUrl;
    std::optional<std::string> qqScore;
    std::optional<std::string> checkInRules;
    bool weixinConcernSwitch = false;
    std::optional<std::string> inviteFriendsScoreReward;
    // The exposure-log switch.
    bool baoguangSwitch = false;
    // Deal pages open the deal's own detail URL.
    bool isUserDefineUrl = false;
};

BASE_PROPERTIES(VelmoConfigTipBVO, base::Object, velmoCloseLoginUrl, velmoOutProtocol, velmoOutClose, isShowPreviewDealButton, showPreviewDealTime, weixinScore, isShowPhoneRechargeButton, showFirstOrderEntry, firstOrderUrl, qqScore, checkInRules, weixinConcernSwitch, inviteFriendsScoreReward, baoguangSwitch, isUserDefineUrl);

} // namespace app
