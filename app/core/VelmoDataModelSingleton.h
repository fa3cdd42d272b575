#pragma once

#include "app/core/LbsModel.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class DateFormatter;
struct Notification;
}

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
class VelmoNetworkManager;

// The central app state: the signed-in user, the account records, the current city, versions,
// the values of the app's configuration files, the last remote configuration, favourites, the
// pending usage-log entries, switches, dates and a few in-memory caches. One object for the
// life of the process, reached through sharedInstance(); it lives on the main thread (only its
// creation is locked).
//
// Part of it is archived to Documents/data/dostra/velmoiphone.dat whenever a caller asks
// (archive()); the rest is rebuilt at every start by the start-up initialisation, which runs
// once, inside sharedInstance(), right after the state was read or made. The password the user typed stays in memory
// for the session: it is never archived. A few values live in the user defaults instead.
class VelmoDataModelSingleton : public base::Object {
    BASE_CLASS(VelmoDataModelSingleton)
public:
    // The one state, made on first use under a lock on the class: read from the state file
    // (moved first from the older Library/Caches/dostra when one is there), or new when there is
    // no file or it can't be read (that file is moved aside).
    static std::shared_ptr<VelmoDataModelSingleton> sharedInstance();
    // A new state while none is shared (the unarchiver makes the state through it); null once
    // the shared state exists.
    static std::shared_ptr<VelmoDataModelSingleton> allocWithZone();
    // Forgets the shared state, so the next sharedInstance() reads the file again.
    static void resetForTesting();
    // Hands the framework the queries it asks the state (drag-back allowed, feedback page values);
    // installApp() calls it.
    static void installHooks();

    // Writes the archived part atomically, readable by the user only; false when it can't.
    bool archive();

    // Values kept in the user defaults; nil or NO when never written.
    std::optional<std::string> apnsDeviceToken() const;
    void apnsDeviceToken(std::string const& token);
    bool deviceTokenSendOk() const;
    void setDeviceTokenSendOk(bool sent);
    std::optional<std::string> macAddress() const;
    void macAddress(std::string const& deviceId);
    std::optional<std::string> currentCityId() const;
    void currentCityId(std::string const& cityId);

    // Start-up. The versions of the information list and the URL schemes of its URL types;
    // classifies the launch (velmoAppState) and archives on a first run or a new version.
    void loadCurrentVer();
    // "platform", "product", "partner" and "weixinAppID" of the app's ApplicationConfig.
    void loadApplicationConfig();
    // The days of the start log whose first start is no later than `days` days after the
    // install or update date (now when none is recorded).
    int getAppStartCountOfDays(int days);
    // Works out userType: 1 for an established user, 0 for a new one. Once the user counts as
    // established, that is stored and decides every later start. `flag` lets a signed-in
    // user count as established.
    void resetUserState(bool flag);
    // The signed-in user's favourite ids from the settings; nil when nobody is signed in.
    void resetFavorites();
    // Makes sure the signed-in user has a favourites synchroniser.
    void reloadFavoriteModel();
    // At sign-out: forgets the favourites synchronisers with nothing left to send and keeps
    // those with changes the server has not confirmed, which go out after that user's next
    // sign-in.
    void keepPendingFavoriteModels();
    // The device and app header, built once (and handed to KDBaseNetworkApi) on the first call.
    std::shared_ptr<kd::KDLogAnalysisBaseHeader> getHeaderVo();

    // Location. This app never starts location updates: these do nothing, so lbsModel and
    // gpsCity are never set.
    void gpsConfigSetting();
    void refreshGPS();
    void setModelGpsCity();
    void reloadAddressByCoordinate(base::Notification const& notification);
    void locationError();

    // Loading tips: this app's are two empty texts. getLoadingTip() hands them out in turn,
    // through an index shared by the whole process (the first call gives the second tip).
    void resetLoadingTipArray();
    std::string getLoadingTip();

    // Look-ups. The role name for a role number; nil for an unknown number.
    std::optional<std::string> getUserRoleName(std::string const& role) const;
    // The settings' user identity, recommendation tags and home operation model.
    std::optional<std::string> getUserRole() const;
    base::Value getTagsOfRecommend() const;
    base::Value getOperationModel() const;
    // The built-in city list (the resource "cities.txt"), in list order; empty when the list
    // is missing or invalid. The hot cities are those with flag 1.
    std::vector<std::shared_ptr<kd::KDCityVo>> getAllCities() const;
    std::vector<std::shared_ptr<kd::KDCityVo>> getHotCities() const;
    // Makes the notification's "city" the current city, archives and posts
    // "TroskDataModelSingletonCityDidChangeNotification"; nothing without a city.
    void setCurrentCity(base::Notification const& notification);

    // The signed-in user and the accounts. The password is kept for the session only.
    std::shared_ptr<KDUserVo> const& user() const { return m_user; }
    void setUser(std::shared_ptr<KDUserVo> user) { m_user = std::move(user); }
    std::optional<std::string> const& userPassword() const { return m_userPassword; }
    void setUserPassword(std::optional<std::string> userPassword) { m_userPassword = std::move(userPassword); }
    std::shared_ptr<VelmoTaobaoVo> const& taobaoVo() const { return m_taobaoVo; }
    void setTaobaoVo(std::shared_ptr<VelmoTaobaoVo> taobaoVo) { m_taobaoVo = std::move(taobaoVo); }
    std::shared_ptr<VelmoSinaWeiboVo> const& sinaWeiboVo() const { return m_sinaWeiboVo; }
    void setSinaWeiboVo(std::shared_ptr<VelmoSinaWeiboVo> sinaWeiboVo) { m_sinaWeiboVo = std::move(sinaWeiboVo); }
    std::shared_ptr<VelmoTencentVo> const& tencentVo() const { return m_tencentVo; }
    void setTencentVo(std::shared_ptr<VelmoTencentVo> tencentVo) { m_tencentVo = std::move(tencentVo); }
    std::shared_ptr<VelmoMyGradeVo> const& myGradeVo() const { return m_myGradeVo; }
    void setMyGradeVo(std::shared_ptr<VelmoMyGradeVo> myGradeVo) { m_myGradeVo = std::move(myGradeVo); }
    std::shared_ptr<VelmoScoreVo> const& userScoreInfoVo() const { return m_userScoreInfoVo; }
    void setUserScoreInfoVo(std::shared_ptr<VelmoScoreVo> userScoreInfoVo) { m_userScoreInfoVo = std::move(userScoreInfoVo); }
    std::int32_t totalScore() const { return m_totalScore; }
    void setTotalScore(std::int32_t totalScore) { m_totalScore = totalScore; }
    std::optional<base::Date> const& signDate() const { return m_signDate; }
    void setSignDate(std::optional<base::Date> signDate) { m_signDate = std::move(signDate); }
    std::int32_t userType() const { return m_userType; }
    void setUserType(std::int32_t userType) { m_userType = userType; }
    base::Value const& userRoleDict() const { return m_userRoleDict; }
    void setUserRoleDict(base::Value userRoleDict) { m_userRoleDict = std::move(userRoleDict); }

    // The marketplace-page URL filter strategy.
    base::Value const& urlFilterDict() const { return m_urlFilterDict; }
    void setUrlFilterDict(base::Value urlFilterDict) { m_urlFilterDict = std::move(urlFilterDict); }

    // The daily recommended deal; nothing uses it.
    std::shared_ptr<VelmoDealVo> const& dailyRecommendDealVo() const { return m_dailyRecommendDealVo; }
    void setDailyRecommendDealVo(std::shared_ptr<VelmoDealVo> dailyRecommendDealVo) { m_dailyRecommendDealVo = std::move(dailyRecommendDealVo); }
    std::optional<base::Date> const& lastGetDailyRecommendDate() const { return m_lastGetDailyRecommendDate; }
    void setLastGetDailyRecommendDate(std::optional<base::Date> lastGetDailyRecommendDate) { m_lastGetDailyRecommendDate = std::move(lastGetDailyRecommendDate); }

    // City and location.
    std::shared_ptr<kd::KDCityVo> const& city() const { return m_city; }
    void setCity(std::shared_ptr<kd::KDCityVo> city) { m_city = std::move(city); }
    std::shared_ptr<kd::KDCityVo> const& gpsCity() const { return m_gpsCity; }
    void setGpsCity(std::shared_ptr<kd::KDCityVo> gpsCity) { m_gpsCity = std::move(gpsCity); }
    std::optional<std::string> const& location() const { return m_location; }
    void setLocation(std::optional<std::string> location) { m_location = std::move(location); }
    double latitude() const { return m_latitude; }
    void setLatitude(double latitude) { m_latitude = latitude; }
    double longitude() const { return m_longitude; }
    void setLongitude(double longitude) { m_longitude = longitude; }
    std::shared_ptr<KDGpsAddressVo> const& addressVo() const { return m_addressVo; }
    void setAddressVo(std::shared_ptr<KDGpsAddressVo> addressVo) { m_addressVo = std::move(addressVo); }
    // The location manager; nil, as this app starts no location updates. Not archived.
    std::shared_ptr<LbsModel> const& lbsModel() const { return m_lbsModel; }
    void setLbsModel(std::shared_ptr<LbsModel> lbsModel) { m_lbsModel = std::move(lbsModel); }

    // Switches.
    bool isTextMode() const { return m_textMode; }
    void setTextMode(bool textMode) { m_textMode = textMode; }
    bool isAcceptNotification() const { return m_acceptNotification; }
    void setAcceptNotification(bool acceptNotification) { m_acceptNotification = acceptNotification; }
    bool isAcceptAlertWhenSaleBeginNotification() const { return m_acceptAlertWhenSaleBeginNotification; }
    void setAcceptAlertWhenSaleBeginNotification(bool acceptAlertWhenSaleBeginNotification) { m_acceptAlertWhenSaleBeginNotification = acceptAlertWhenSaleBeginNotification; }
    bool isAcceptCommentDailyNotification() const { return m_acceptCommentDailyNotification; }
    void setAcceptCommentDailyNotification(bool acceptCommentDailyNotification) { m_acceptCommentDailyNotification = acceptCommentDailyNotification; }
    bool acceptCheckInNotification() const { return m_acceptCheckInNotification; }
    void setAcceptCheckInNotification(bool acceptCheckInNotification) { m_acceptCheckInNotification = acceptCheckInNotification; }
    bool isBaseLogCommitted() const { return m_baseLogCommitted; }
    void setBaseLogCommitted(bool baseLogCommitted) { m_baseLogCommitted = baseLogCommitted; }
    bool IKnowButtonClickedFlag() const { return m_IKnowButtonClickedFlag; }
    void setIKnowButtonClickedFlag(bool IKnowButtonClickedFlag) { m_IKnowButtonClickedFlag = IKnowButtonClickedFlag; }
    bool isFirstComeToSaunter() const { return m_isFirstComeToSaunter; }
    void setIsFirstComeToSaunter(bool isFirstComeToSaunter) { m_isFirstComeToSaunter = isFirstComeToSaunter; }
    bool fromNew() const { return m_fromNew; }
    void setFromNew(bool fromNew) { m_fromNew = fromNew; }
    bool isSlip() const { return m_isSlip; }
    void setIsSlip(bool isSlip) { m_isSlip = isSlip; }

    // The device and app header, built once at start.
    std::shared_ptr<kd::KDLogAnalysisBaseHeader> const& headerVo() const { return m_headerVo; }
    void setHeaderVo(std::shared_ptr<kd::KDLogAnalysisBaseHeader> headerVo) { m_headerVo = std::move(headerVo); }

    // Versions, the launch kind (2 first run, 1 new version, 0 same version) and the app's
    // configuration files.
    std::optional<std::string> const& currentVersion() const { return m_currentVersion; }
    // The running version is the bundle's and read-only for the app; tests stand in for it.
    void setCurrentVersionForTesting(std::optional<std::string> currentVersion) { m_currentVersion = std::move(currentVersion); }
    std::optional<std::string> const& oldCurrVersion() const { return m_oldCurrVersion; }
    void setOldCurrVersion(std::optional<std::string> oldCurrVersion) { m_oldCurrVersion = std::move(oldCurrVersion); }
    std::optional<std::string> const& version() const { return m_version; }
    void setVersion(std::optional<std::string> version) { m_version = std::move(version); }
    std::int32_t velmoAppState() const { return m_velmoAppState; }
    void setVelmoAppState(std::int32_t velmoAppState) { m_velmoAppState = velmoAppState; }
    std::optional<std::string> const& platform() const { return m_platform; }
    void setPlatform(std::optional<std::string> platform) { m_platform = std::move(platform); }
    std::optional<std::string> const& product() const { return m_product; }
    void setProduct(std::optional<std::string> product) { m_product = std::move(product); }
    std::optional<std::string> const& partner() const { return m_partner; }
    void setPartner(std::optional<std::string> partner) { m_partner = std::move(partner); }
    std::optional<std::string> const& weixinAppID() const { return m_weixinAppID; }
    void setWeixinAppID(std::optional<std::string> weixinAppID) { m_weixinAppID = std::move(weixinAppID); }
    std::shared_ptr<VelmoInfoPlistVo> const& infoPlistVo() const { return m_infoPlistVo; }
    void setInfoPlistVo(std::shared_ptr<VelmoInfoPlistVo> infoPlistVo) { m_infoPlistVo = std::move(infoPlistVo); }

    // Reachability: 0 not reachable.
    std::int32_t networkStatus() const { return m_networkStatus; }
    void setNetworkStatus(std::int32_t networkStatus) { m_networkStatus = networkStatus; }

    // The last remote configuration and the values copied from its tips.
    std::shared_ptr<VelmoConfigBVO> const& configBVO() const { return m_configBVO; }
    void setConfigBVO(std::shared_ptr<VelmoConfigBVO> configBVO) { m_configBVO = std::move(configBVO); }
    std::optional<std::string> const& velmoCloseLoginUrl() const { return m_velmoCloseLoginUrl; }
    void setVelmoCloseLoginUrl(std::optional<std::string> velmoCloseLoginUrl) { m_velmoCloseLoginUrl = std::move(velmoCloseLoginUrl); }
    base::Value const& velmoOutProtocol() const { return m_velmoOutProtocol; }
    void setVelmoOutProtocol(base::Value velmoOutProtocol) { m_velmoOutProtocol = std::move(velmoOutProtocol); }
    bool velmoOutClose() const { return m_velmoOutClose; }
    void setVelmoOutClose(bool velmoOutClose) { m_velmoOutClose = velmoOutClose; }
    bool isShowPreviewDealButton() const { return m_isShowPreviewDealButton; }
    void setIsShowPreviewDealButton(bool isShowPreviewDealButton) { m_isShowPreviewDealButton = isShowPreviewDealButton; }
    std::optional<std::string> const& showPreviewDealTime() const { return m_showPreviewDealTime; }
    void setShowPreviewDealTime(std::optional<std::string> showPreviewDealTime) { m_showPreviewDealTime = std::move(showPreviewDealTime); }
    std::optional<std::string> const& weixinScore() const { return m_weixinScore; }
    void setWeixinScore(std::optional<std::string> weixinScore) { m_weixinScore = std::move(weixinScore); }
    std::optional<std::string> const& isShowPhoneRechargeButton() const { return m_isShowPhoneRechargeButton; }
    void setIsShowPhoneRechargeButton(std::optional<std::string> isShowPhoneRechargeButton) { m_isShowPhoneRechargeButton = std::move(isShowPhoneRechargeButton); }
    bool isClearTaobaoCookie() const { return m_isClearTaobaoCookie; }
    void setIsClearTaobaoCookie(bool isClearTaobaoCookie) { m_isClearTaobaoCookie = isClearTaobaoCookie; }
    bool showFirstOrderEntry() const { return m_showFirstOrderEntry; }
    void setShowFirstOrderEntry(bool showFirstOrderEntry) { m_showFirstOrderEntry = showFirstOrderEntry; }
    std::optional<std::string> const& firstOrderUrl() const { return m_firstOrderUrl; }
    void setFirstOrderUrl(std::optional<std::string> firstOrderUrl) { m_firstOrderUrl = std::move(firstOrderUrl); }

    // Favourites: the signed-in user's ids, the lists kept only on the phone, and the pending
    // synchronisation per user id (VelmoFavoriteModel).
    base::Value const& favoriteDealIds() const { return m_favoriteDealIds; }
    void setFavoriteDealIds(base::Value favoriteDealIds) { m_favoriteDealIds = std::move(favoriteDealIds); }
    base::Value const& favoriteShopIds() const { return m_favoriteShopIds; }
    void setFavoriteShopIds(base::Value favoriteShopIds) { m_favoriteShopIds = std::move(favoriteShopIds); }
    base::Value const& shops() const { return m_shops; }
    void setShops(base::Value shops) { m_shops = std::move(shops); }
    base::Value const& goods() const { return m_goods; }
    void setGoods(base::Value goods) { m_goods = std::move(goods); }
    base::Value const& favoriteModelDict() const { return m_favoriteModelDict; }
    void setFavoriteModelDict(base::Value favoriteModelDict) { m_favoriteModelDict = std::move(favoriteModelDict); }

    // Usage log: visit dates and deal-view entries waiting for upload.
    std::optional<base::Date> const& lastEnterAppDate() const { return m_lastEnterAppDate; }
    void setLastEnterAppDate(std::optional<base::Date> lastEnterAppDate) { m_lastEnterAppDate = std::move(lastEnterAppDate); }
    std::optional<base::Date> const& lastEnterDetailDate() const { return m_lastEnterDetailDate; }
    void setLastEnterDetailDate(std::optional<base::Date> lastEnterDetailDate) { m_lastEnterDetailDate = std::move(lastEnterDetailDate); }
    std::optional<base::Date> const& lastEnterSaunterDate() const { return m_lastEnterSaunterDate; }
    void setLastEnterSaunterDate(std::optional<base::Date> lastEnterSaunterDate) { m_lastEnterSaunterDate = std::move(lastEnterSaunterDate); }
    std::optional<base::Date> const& lastShowFanjifenDate() const { return m_lastShowFanjifenDate; }
    void setLastShowFanjifenDate(std::optional<base::Date> lastShowFanjifenDate) { m_lastShowFanjifenDate = std::move(lastShowFanjifenDate); }
    base::Value const& saveDealLogs() const { return m_saveDealLogs; }
    void setSaveDealLogs(base::Value saveDealLogs) { m_saveDealLogs = std::move(saveDealLogs); }
    base::Value const& uploadingDealLogs() const { return m_uploadingDealLogs; }
    void setUploadingDealLogs(base::Value uploadingDealLogs) { m_uploadingDealLogs = std::move(uploadingDealLogs); }

    // List models of the brand sale screens by cache key, and other in-memory caches.
    base::Value const& categoryDealsCacheDict() const { return m_categoryDealsCacheDict; }
    void setCategoryDealsCacheDict(base::Value categoryDealsCacheDict) { m_categoryDealsCacheDict = std::move(categoryDealsCacheDict); }
    base::Value const& promotionDealsCacheDict() const { return m_promotionDealsCacheDict; }
    void setPromotionDealsCacheDict(base::Value promotionDealsCacheDict) { m_promotionDealsCacheDict = std::move(promotionDealsCacheDict); }
    base::Value const& myRewardDealsCacheDict() const { return m_myRewardDealsCacheDict; }
    void setMyRewardDealsCacheDict(base::Value myRewardDealsCacheDict) { m_myRewardDealsCacheDict = std::move(myRewardDealsCacheDict); }
    base::Value const& saunterBanners() const { return m_saunterBanners; }
    void setSaunterBanners(base::Value saunterBanners) { m_saunterBanners = std::move(saunterBanners); }
    std::vector<std::string> const& loadingTipArray() const { return m_loadingTipArray; }
    void setLoadingTipArray(std::vector<std::string> loadingTipArray) { m_loadingTipArray = std::move(loadingTipArray); }

    // Deal lists and pages.
    std::optional<std::string> const& recommendCid() const { return m_recommendCid; }
    void setRecommendCid(std::optional<std::string> recommendCid) { m_recommendCid = std::move(recommendCid); }
    std::optional<std::string> const& listVersion() const { return m_listVersion; }
    void setListVersion(std::optional<std::string> listVersion) { m_listVersion = std::move(listVersion); }
    std::optional<std::string> const& searchKeyWord() const { return m_searchKeyWord; }
    void setSearchKeyWord(std::optional<std::string> searchKeyWord) { m_searchKeyWord = std::move(searchKeyWord); }
    base::Value const& rechargePhones() const { return m_rechargePhones; }
    void setRechargePhones(base::Value rechargePhones) { m_rechargePhones = std::move(rechargePhones); }

    // Values that nothing in this app reads or writes, kept for the archive.
    std::int32_t currentModel() const { return m_currentModel; }
    void setCurrentModel(std::int32_t currentModel) { m_currentModel = currentModel; }
    std::optional<std::string> const& firstStartDealWeb() const { return m_firstStartDealWeb; }
    void setFirstStartDealWeb(std::optional<std::string> firstStartDealWeb) { m_firstStartDealWeb = std::move(firstStartDealWeb); }
    std::optional<std::string> const& recordedDate() const { return m_recordedDate; }
    void setRecordedDate(std::optional<std::string> recordedDate) { m_recordedDate = std::move(recordedDate); }
    base::Value const& downloadApps() const { return m_downloadApps; }
    void setDownloadApps(base::Value downloadApps) { m_downloadApps = std::move(downloadApps); }
    base::Value const& weixinAndQQFollowDic() const { return m_weixinAndQQFollowDic; }
    void setWeixinAndQQFollowDic(base::Value weixinAndQQFollowDic) { m_weixinAndQQFollowDic = std::move(weixinAndQQFollowDic); }
    base::Value const& onceRequestCheckInHistory() const { return m_onceRequestCheckInHistory; }
    void setOnceRequestCheckInHistory(base::Value onceRequestCheckInHistory) { m_onceRequestCheckInHistory = std::move(onceRequestCheckInHistory); }

    // "yyyy-MM-dd HH:mm:ss", made at start.
    std::shared_ptr<base::DateFormatter const> const& dateFormatter() const { return m_dateFormatter; }

    // The folder of the state file.
    std::optional<std::string> const& documentDirectory() const { return m_documentDirectory; }
    void setDocumentDirectory(std::optional<std::string> documentDirectory) { m_documentDirectory = std::move(documentDirectory); }

private:
    VelmoDataModelSingleton() = default;

    // Completes a state that was just read or made: caches, versions, configuration, the
    // default city, the database copies, the network manager, the URL filter, the user type
    // and the favourites.
    void initData();

    std::shared_ptr<KDUserVo> m_user;
    std::optional<std::string> m_userPassword;
    std::shared_ptr<VelmoTaobaoVo> m_taobaoVo;
    std::shared_ptr<VelmoSinaWeiboVo> m_sinaWeiboVo;
    std::shared_ptr<VelmoTencentVo> m_tencentVo;
    std::shared_ptr<VelmoMyGradeVo> m_myGradeVo;
    std::shared_ptr<VelmoScoreVo> m_userScoreInfoVo;
    std::int32_t m_totalScore = 0;
    std::optional<base::Date> m_signDate;
    std::int32_t m_userType = 0;
    base::Value m_userRoleDict;
    base::Value m_urlFilterDict;
    std::shared_ptr<VelmoDealVo> m_dailyRecommendDealVo;
    std::optional<base::Date> m_lastGetDailyRecommendDate;
    std::shared_ptr<kd::KDCityVo> m_city;
    std::shared_ptr<kd::KDCityVo> m_gpsCity;
    std::optional<std::string> m_location;
    double m_latitude = 0;
    std::shared_ptr<LbsModel> m_lbsModel;
    double m_longitude = 0;
    std::shared_ptr<KDGpsAddressVo> m_addressVo;
    bool m_textMode = false;
    bool m_acceptNotification = false;
    bool m_acceptAlertWhenSaleBeginNotification = false;
    bool m_acceptCommentDailyNotification = false;
    bool m_acceptCheckInNotification = false;
    bool m_baseLogCommitted = false;
    bool m_IKnowButtonClickedFlag = false;
    bool m_isFirstComeToSaunter = false;
    std::atomic<bool> m_fromNew { false };
    std::atomic<bool> m_isSlip { false };
    std::shared_ptr<kd::KDLogAnalysisBaseHeader> m_headerVo;
    std::optional<std::string> m_currentVersion;
    std::optional<std::string> m_oldCurrVersion;
    std::optional<std::string> m_version;
    std::int32_t m_velmoAppState = 0;
    std::optional<std::string> m_platform;
    std::optional<std::string> m_product;
    std::optional<std::string> m_partner;
    std::optional<std::string> m_weixinAppID;
    std::shared_ptr<VelmoInfoPlistVo> m_infoPlistVo;
    std::int32_t m_networkStatus = 0;
    std::shared_ptr<VelmoConfigBVO> m_configBVO;
    std::optional<std::string> m_velmoCloseLoginUrl;
    base::Value m_velmoOutProtocol;
    bool m_velmoOutClose = false;
    bool m_isShowPreviewDealButton = false;
    std::optional<std::string> m_showPreviewDealTime;
    std::optional<std::string> m_weixinScore;
    std::optional<std::string> m_isShowPhoneRechargeButton;
    bool m_isClearTaobaoCookie = false;
    bool m_showFirstOrderEntry = false;
    std::optional<std::string> m_firstOrderUrl;
    base::Value m_favoriteDealIds;
    base::Value m_favoriteShopIds;
    base::Value m_shops;
    base::Value m_goods;
    base::Value m_favoriteModelDict;
    std::optional<base::Date> m_lastEnterAppDate;
    std::optional<base::Date> m_lastEnterDetailDate;
    std::optional<base::Date> m_lastEnterSaunterDate;
    std::optional<base::Date> m_lastShowFanjifenDate;
    base::Value m_saveDealLogs;
    base::Value m_uploadingDealLogs;
    base::Value m_categoryDealsCacheDict;
    base::Value m_promotionDealsCacheDict;
    base::Value m_myRewardDealsCacheDict;
    base::Value m_saunterBanners;
    std::vector<std::string> m_loadingTipArray;
    std::optional<std::string> m_recommendCid;
    std::optional<std::string> m_listVersion;
    std::optional<std::string> m_searchKeyWord;
    base::Value m_rechargePhones;
    std::int32_t m_currentModel = 0;
    std::optional<std::string> m_firstStartDealWeb;
    std::optional<std::string> m_recordedDate;
    base::Value m_downloadApps;
    base::Value m_weixinAndQQFollowDic;
    base::Value m_onceRequestCheckInHistory;
    std::optional<std::string> m_documentDirectory;
    std::shared_ptr<base::DateFormatter const> m_dateFormatter;
    std::shared_ptr<VelmoNetworkManager> m_networkManager;
};

// The archived part of the state, declared with its records' full types where it is defined.
// The password is declared to say it is never archived nor printed: it must never reach a file.
base::PropertyList<VelmoDataModelSingleton, base::Object> basePropertiesOf(VelmoDataModelSingleton const*);
base::PropertyRules basePropertyRulesOf(VelmoDataModelSingleton const*);

} // namespace app
