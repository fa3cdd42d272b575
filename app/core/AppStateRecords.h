#pragma once

#include "app/core/LbsModel.h"
#include "platform/base/Value.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kd {
struct KDCityVo;
struct KDLogAnalysisBaseHeader;
}

namespace app {

struct KDUserVo;
struct VelmoDealVo;
struct VelmoTaobaoVo;
struct VelmoSinaWeiboVo;
struct VelmoTencentVo;
struct VelmoMyGradeVo;
struct KDGpsAddressVo;
struct VelmoInfoPlistVo;
struct VelmoConfigBVO;
struct VelmoScoreVo;

// The parts of the app state (VelmoDataModelSingleton), one record each. Plain values owned by
// the state and changed on the main thread; which fields reach the state file is said by the
// state's property table, not here.

// The signed-in user and the accounts. The password the user typed is kept for the session only.
struct AppSession {
    std::shared_ptr<KDUserVo> user;
    std::optional<std::string> userPassword;
    std::shared_ptr<VelmoTaobaoVo> taobaoVo;
    std::shared_ptr<VelmoSinaWeiboVo> sinaWeiboVo;
    std::shared_ptr<VelmoTencentVo> tencentVo;
    std::shared_ptr<VelmoMyGradeVo> myGradeVo;
    std::shared_ptr<VelmoScoreVo> userScoreInfoVo;
    std::int32_t totalScore = 0;
    std::optional<base::Date> signDate;
    // 1 for an established user, 0 for a new one (see resetUserState()).
    std::int32_t userType = 0;
    // Role names by role number.
    base::Value userRoleDict;
};

// The current city and the location. This app starts no location updates: gpsCity and lbsModel
// stay unset.
struct AppPlace {
    std::shared_ptr<kd::KDCityVo> city;
    std::shared_ptr<kd::KDCityVo> gpsCity;
    std::optional<std::string> location;
    double latitude = 0;
    double longitude = 0;
    std::shared_ptr<KDGpsAddressVo> addressVo;
    std::shared_ptr<LbsModel> lbsModel;
};

// Switches. fromNew and isSlip are read by the navigation's drag-back query too.
struct AppSwitches {
    bool textMode = false;
    bool acceptNotification = false;
    bool acceptAlertWhenSaleBeginNotification = false;
    bool acceptCommentDailyNotification = false;
    bool acceptCheckInNotification = false;
    bool baseLogCommitted = false;
    bool IKnowButtonClickedFlag = false;
    bool isFirstComeToSaunter = false;
    std::atomic<bool> fromNew { false };
    std::atomic<bool> isSlip { false };
};

// Versions, the launch kind and the values of the app's configuration files.
struct AppVersions {
    // The bundle's version: read-only for the app (tests stand in for it).
    std::optional<std::string> currentVersion;
    std::optional<std::string> oldCurrVersion;
    std::optional<std::string> version;
    // 2 first run, 1 new version, 0 same version.
    std::int32_t velmoAppState = 0;
    std::optional<std::string> platform;
    std::optional<std::string> product;
    std::optional<std::string> partner;
    std::optional<std::string> weixinAppID;
    std::shared_ptr<VelmoInfoPlistVo> infoPlistVo;
    // The device and app header, built once (getHeaderVo()).
    std::shared_ptr<kd::KDLogAnalysisBaseHeader> headerVo;
};

// The last remote configuration, the values copied from its tips and the marketplace-page URL
// filter strategy.
struct RemoteConfiguration {
    std::shared_ptr<VelmoConfigBVO> configBVO;
    base::Value urlFilterDict;
    std::optional<std::string> velmoCloseLoginUrl;
    base::Value velmoOutProtocol;
    bool velmoOutClose = false;
    bool isShowPreviewDealButton = false;
    std::optional<std::string> showPreviewDealTime;
    std::optional<std::string> weixinScore;
    std::optional<std::string> isShowPhoneRechargeButton;
    bool isClearTaobaoCookie = false;
    bool showFirstOrderEntry = false;
    std::optional<std::string> firstOrderUrl;
};

// Favourites: the signed-in user's ids, the lists kept only on the phone, and the pending
// synchronisation per user id (VelmoFavoriteModel).
struct AppFavorites {
    base::Value favoriteDealIds;
    base::Value favoriteShopIds;
    base::Value shops;
    base::Value goods;
    base::Value favoriteModelDict;
};

// Usage log: visit dates and deal-view entries waiting for upload.
struct UsageLogState {
    std::optional<base::Date> lastEnterAppDate;
    std::optional<base::Date> lastEnterDetailDate;
    std::optional<base::Date> lastEnterSaunterDate;
    std::optional<base::Date> lastShowFanjifenDate;
    base::Value saveDealLogs;
    base::Value uploadingDealLogs;
};

// Deal lists and pages: list models of the brand sale screens by cache key, other in-memory
// caches, and the daily recommended deal (which nothing uses).
struct ListState {
    base::Value categoryDealsCacheDict;
    base::Value promotionDealsCacheDict;
    base::Value myRewardDealsCacheDict;
    base::Value saunterBanners;
    std::vector<std::string> loadingTipArray;
    std::optional<std::string> recommendCid;
    std::optional<std::string> listVersion;
    std::optional<std::string> searchKeyWord;
    base::Value rechargePhones;
    std::shared_ptr<VelmoDealVo> dailyRecommendDealVo;
    std::optional<base::Date> lastGetDailyRecommendDate;
};

// Values that nothing in this app reads or writes, kept so that the state file keeps them.
struct KeptValues {
    std::int32_t currentModel = 0;
    std::optional<std::string> firstStartDealWeb;
    std::optional<std::string> recordedDate;
    base::Value downloadApps;
    base::Value weixinAndQQFollowDic;
    base::Value onceRequestCheckInHistory;
};

} // namespace app
