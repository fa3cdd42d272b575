#include "app/core/VelmoDataModelSingleton.h"

#include "app/account/records/KDUserVo.h"
#include "app/account/records/VelmoMyGradeVo.h"
#include "app/account/records/VelmoSinaWeiboVo.h"
#include "app/account/records/VelmoTaobaoVo.h"
#include "app/catalogue/records/VelmoDealVo.h"
#include "app/core/VelmoConfigManage.h"
#include "app/orders/records/VelmoScoreVo.h"
#include "app/share/records/VelmoTencentVo.h"
#include "app/startup/records/VelmoConfigBVO.h"
#include "app/startup/records/VelmoFavoriteModel.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dispatch.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"

#include <atomic>
#include <mutex>

namespace app {

namespace {

constexpr char const* stateFileName = "velmoiphone.dat";

base::RecursiveMutex& classLock()
{
    static base::RecursiveMutex lock;
    return lock;
}

// Guarded by classLock().
std::shared_ptr<VelmoDataModelSingleton>& sharedState()
{
    static std::shared_ptr<VelmoDataModelSingleton> state;
    return state;
}

// The app's values on the screens' feedback page URLs.
kd::KDBaseViewCTL::PageValues feedbackPageValues()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    kd::KDBaseViewCTL::PageValues values;
    if (auto header = state->getHeaderVo())
        values.platform = header->platform;
    values.version = state->currentVersion();
    values.channelId = state->partner();
    values.deviceId = state->macAddress();
    if (auto const& user = state->user())
        values.inviteCode = user->inviteCode;
    if (auto const& city = state->city())
        values.cityId = city->cityId;
    return values;
}

// The older place of the state file, when that folder exists.
std::optional<std::string> olderStateFolder()
{
    auto folder = kd::KDFileUtil::getCacheDirWithCreate(false);
    if (folder.empty())
        return std::nullopt;
    return folder;
}

// The loading tip handed out last, shared by every caller for the life of the process.
std::atomic<std::size_t> loadingTipIndex { 0 };

std::optional<std::string> defaultsText(char const* key)
{
    return kd::optionalText(base::UserDefaults::standard().object(key));
}

} // namespace

std::shared_ptr<VelmoDataModelSingleton> VelmoDataModelSingleton::sharedInstance()
{
    std::lock_guard lock(classLock());
    if (auto const& state = sharedState())
        return state;

    auto folder = kd::KDFileUtil::getDocumentBaseDir();
    auto path = base::FileManager::join(folder, stateFileName);
    if (auto older = olderStateFolder()) {
        auto olderPath = base::FileManager::join(*older, stateFileName);
        if (base::FileManager::exists(olderPath))
            kd::KDFileUtil::moveFile(olderPath, path, /*forceMove=*/true);
    }

    // The state is shared before it is completed, so that whatever the start-up initialisation
    // reaches finds this state through sharedInstance() (the lock is recursive).
    auto root = base::KeyedUnarchiver::unarchiveFile(path);
    if (auto state = root.objectAs<VelmoDataModelSingleton>()) {
        sharedState() = state;
        state->setDocumentDirectory(folder);
        state->initData();
        return state;
    }

    // A file that holds something other than a state is set aside like an unreadable one.
    if (base::FileManager::exists(path))
        base::FileManager::moveAside(path);
    auto state = allocWithZone();
    sharedState() = state;
    state->setAcceptNotification(true);
    state->setAcceptAlertWhenSaleBeginNotification(true);
    state->setAcceptCommentDailyNotification(true);
    state->initData();
    return state;
}

std::shared_ptr<VelmoDataModelSingleton> VelmoDataModelSingleton::allocWithZone()
{
    std::lock_guard lock(classLock());
    if (sharedState())
        return nullptr;
    return std::shared_ptr<VelmoDataModelSingleton>(new VelmoDataModelSingleton);
}

void VelmoDataModelSingleton::resetForTesting()
{
    std::lock_guard lock(classLock());
    sharedState().reset();
    loadingTipIndex = 0;
}

bool VelmoDataModelSingleton::archive()
{
    if (!m_documentDirectory)
        return false;
    auto path = base::FileManager::join(*m_documentDirectory, stateFileName);
    auto bytes = base::KeyedArchiver::archivedData(base::sharedFrom(this));
    if (!bytes)
        return false;
    // Saving is frequent and a write waits for the disk: a state that has not changed since it
    // was last written stays as it is.
    if (auto onDisk = base::FileManager::readData(path); onDisk && *onDisk == *bytes)
        return true;
    return base::FileManager::writeAtomically(path, *bytes, base::FileProtection::UserData);
}

// NOTE: "userPassword" is neither written nor read: the password must never reach a file.
void VelmoDataModelSingleton::encode(base::KeyedArchiver& coder) const
{
    using kd::optionalValue;

    coder.encodeObject(m_user, "user");
    coder.encodeObject(m_taobaoVo, "taobaoVo");
    coder.encodeObject(m_tencentVo, "tencentVo");
    coder.encodeObject(m_sinaWeiboVo, "sinaWeiboVo");
    coder.encodeObject(m_myGradeVo, "myGradeVo");
    coder.encodeObject(m_dailyRecommendDealVo, "dailyRecommendDealVo");
    coder.encodeObject(optionalValue(m_lastGetDailyRecommendDate), "lastGetDailyRecommendDate");
    coder.encodeObject(optionalValue(m_signDate), "signDate");
    coder.encodeObject(optionalValue(m_firstStartDealWeb), "firstStartDealWeb");
    coder.encodeBool(m_textMode, "textMode");
    coder.encodeBool(m_acceptNotification, "acceptNotification");
    coder.encodeBool(m_acceptCommentDailyNotification, "acceptCommentDailyNotification");
    coder.encodeBool(m_acceptAlertWhenSaleBeginNotification, "acceptAlertWhenSaleBeginNotification");
    coder.encodeBool(m_acceptCheckInNotification, "acceptCheckInNotification");
    coder.encodeBool(m_baseLogCommitted, "baseLogCommitted");
    coder.encodeInt32(m_currentModel, "currentModel");
    coder.encodeObject(m_city, "city");
    coder.encodeObject(m_gpsCity, "gpsCity");
    coder.encodeObject(m_shops, "shops");
    coder.encodeObject(m_goods, "goods");
    coder.encodeBool(m_IKnowButtonClickedFlag, "IKnowButtonClickedFlag");
    coder.encodeObject(optionalValue(m_lastShowFanjifenDate), "lastShowFanjifenDate");
    coder.encodeObject(optionalValue(m_recordedDate), "recordedDate");
    coder.encodeObject(m_downloadApps, "downloadApps");
    coder.encodeObject(m_urlFilterDict, "urlFilterDict");
    coder.encodeObject(optionalValue(m_oldCurrVersion), "oldCurrVersion");
    coder.encodeObject(optionalValue(m_recommendCid), "recommendCid");
    coder.encodeObject(optionalValue(m_isShowPhoneRechargeButton), "isShowPhoneRechargeButton");
    coder.encodeObject(m_configBVO, "configBVO");
    coder.encodeObject(m_userScoreInfoVo, "userScoreInfoVo");
    coder.encodeBool(m_isClearTaobaoCookie, "isClearTaobaoCookie");
    coder.encodeObject(optionalValue(m_lastEnterAppDate), "lastEnterAppDate");
    coder.encodeBool(m_fromNew, "fromNew");
    coder.encodeObject(m_rechargePhones, "rechargePhones");
    coder.encodeObject(m_weixinAndQQFollowDic, "weixinAndQQFollowDic");
    coder.encodeObject(m_onceRequestCheckInHistory, "onceRequestCheckInHistory");
    coder.encodeObject(m_favoriteModelDict, "favoriteModelDict");
    coder.encodeInt32(m_totalScore, "totalScore");
    coder.encodeObject(optionalValue(m_searchKeyWord), "searchKeyWord");
    coder.encodeObject(m_saveDealLogs, "saveDealLogs");
    coder.encodeObject(m_uploadingDealLogs, "uploadingDealLogs");
    coder.encodeObject(optionalValue(m_version), "version");
    coder.encodeObject(optionalValue(m_lastEnterDetailDate), "lastEnterDetailDate");
    coder.encodeObject(optionalValue(m_listVersion), "listVersion");
}

void VelmoDataModelSingleton::decode(base::KeyedUnarchiver& coder)
{
    auto text = [&coder](char const* key) { return kd::decodeOptionalText(coder, key); };
    auto object = [&coder](char const* key) { return coder.decodeObject(key); };

    setUser(object("user").objectAs<KDUserVo>());
    setTaobaoVo(object("taobaoVo").objectAs<VelmoTaobaoVo>());
    setTencentVo(object("tencentVo").objectAs<VelmoTencentVo>());
    setSinaWeiboVo(object("sinaWeiboVo").objectAs<VelmoSinaWeiboVo>());
    setMyGradeVo(object("myGradeVo").objectAs<VelmoMyGradeVo>());
    setDailyRecommendDealVo(object("dailyRecommendDealVo").objectAs<VelmoDealVo>());
    setLastGetDailyRecommendDate(coder.decodeDate("lastGetDailyRecommendDate"));
    setSignDate(coder.decodeDate("signDate"));
    setFirstStartDealWeb(text("firstStartDealWeb"));
    setTextMode(coder.decodeBool("textMode"));
    setAcceptNotification(coder.decodeBool("acceptNotification"));
    setAcceptCommentDailyNotification(coder.decodeBool("acceptCommentDailyNotification"));
    setAcceptAlertWhenSaleBeginNotification(coder.decodeBool("acceptAlertWhenSaleBeginNotification"));
    setAcceptCheckInNotification(coder.decodeBool("acceptCheckInNotification"));
    setBaseLogCommitted(coder.decodeBool("baseLogCommitted"));
    setCurrentModel(coder.decodeInt32("currentModel"));
    setCity(object("city").objectAs<kd::KDCityVo>());
    setGpsCity(object("gpsCity").objectAs<kd::KDCityVo>());
    setShops(object("shops"));
    setGoods(object("goods"));
    setIKnowButtonClickedFlag(coder.decodeBool("IKnowButtonClickedFlag"));
    setLastShowFanjifenDate(coder.decodeDate("lastShowFanjifenDate"));
    setRecordedDate(text("recordedDate"));
    setDownloadApps(object("downloadApps"));
    setUrlFilterDict(object("urlFilterDict"));
    setOldCurrVersion(text("oldCurrVersion"));
    setRecommendCid(text("recommendCid"));
    setIsShowPhoneRechargeButton(text("isShowPhoneRechargeButton"));
    setConfigBVO(object("configBVO").objectAs<VelmoConfigBVO>());
    setUserScoreInfoVo(object("userScoreInfoVo").objectAs<VelmoScoreVo>());
    setIsClearTaobaoCookie(coder.decodeBool("isClearTaobaoCookie"));
    setLastEnterAppDate(coder.decodeDate("lastEnterAppDate"));
    setFromNew(coder.decodeBool("fromNew"));
    setWeixinAndQQFollowDic(object("weixinAndQQFollowDic"));
    setOnceRequestCheckInHistory(object("onceRequestCheckInHistory"));
    setRechargePhones(object("rechargePhones"));

    // Only entries that are favourites models are kept: anything else can't be synchronised.
    base::Value favoriteModels = object("favoriteModelDict");
    if (favoriteModels.isDictionary()) {
        base::Dictionary models;
        for (auto const& [userId, model] : favoriteModels.dictionary()) {
            if (model.objectAs<VelmoFavoriteModel>())
                models.set(userId, model);
        }
        favoriteModels = std::move(models);
    }
    setFavoriteModelDict(std::move(favoriteModels));

    setTotalScore(coder.decodeInt32("totalScore"));
    setSearchKeyWord(text("searchKeyWord"));
    setSaveDealLogs(object("saveDealLogs"));
    setUploadingDealLogs(object("uploadingDealLogs"));
    setVersion(text("version"));
    setLastEnterDetailDate(coder.decodeDate("lastEnterDetailDate"));
    setListVersion(text("listVersion"));
}

std::optional<std::string> VelmoDataModelSingleton::apnsDeviceToken() const
{
    return defaultsText("apnsDeviceToken");
}

void VelmoDataModelSingleton::apnsDeviceToken(std::string const& token)
{
    base::UserDefaults::standard().set("apnsDeviceToken", token);
}

bool VelmoDataModelSingleton::deviceTokenSendOk() const
{
    return base::UserDefaults::standard().boolean("deviceTokenSendOk");
}

void VelmoDataModelSingleton::setDeviceTokenSendOk(bool sent)
{
    base::UserDefaults::standard().set("deviceTokenSendOk", sent);
}

std::optional<std::string> VelmoDataModelSingleton::macAddress() const
{
    return defaultsText("macAddress");
}

void VelmoDataModelSingleton::macAddress(std::string const& deviceId)
{
    base::UserDefaults::standard().set("macAddress", deviceId);
}

std::optional<std::string> VelmoDataModelSingleton::currentCityId() const
{
    return defaultsText("9901");
}

void VelmoDataModelSingleton::currentCityId(std::string const& cityId)
{
    base::UserDefaults::standard().set("9901", cityId);
}

void VelmoDataModelSingleton::gpsConfigSetting()
{
}

void VelmoDataModelSingleton::refreshGPS()
{
}

void VelmoDataModelSingleton::setModelGpsCity()
{
}

void VelmoDataModelSingleton::reloadAddressByCoordinate(base::Notification const&)
{
}

void VelmoDataModelSingleton::locationError()
{
}

void VelmoDataModelSingleton::resetLoadingTipArray()
{
    m_loadingTipArray = { "", "" };
}

std::string VelmoDataModelSingleton::getLoadingTip()
{
    // With no tips at all there is nothing to hand out: an empty text.
    if (m_loadingTipArray.empty())
        return {};
    auto index = loadingTipIndex.load() + 1;
    if (index >= m_loadingTipArray.size())
        index = 0;
    loadingTipIndex = index;
    return m_loadingTipArray[index];
}

std::optional<std::string> VelmoDataModelSingleton::getUserRoleName(std::string const& role) const
{
    return kd::optionalText(m_userRoleDict[role]);
}

std::optional<std::string> VelmoDataModelSingleton::getUserRole() const
{
    return VelmoConfigManage().getUserIdentity();
}

base::Value VelmoDataModelSingleton::getTagsOfRecommend() const
{
    return VelmoConfigManage().getTagsOfRecommend();
}

base::Value VelmoDataModelSingleton::getOperationModel() const
{
    return VelmoConfigManage().getOperationModel();
}

// The city list "cities.txt" is UTF-8 JSON: {"cities": [{"id", "name", "pinyin", "latitude",
// "longitude", "flag"}, ...]}. An id may be a text or a number (kept as its text); the
// coordinates and the flag may be numbers or numeric texts. A flag of 1 marks a hot city.
std::vector<std::shared_ptr<kd::KDCityVo>> VelmoDataModelSingleton::getAllCities() const
{
    std::vector<std::shared_ptr<kd::KDCityVo>> cities;
    auto path = base::Bundle::main()->pathForResource("cities", "txt");
    if (!path)
        return cities;
    auto text = base::FileManager::readText(*path);
    if (!text)
        return cities;
    auto list = kd::JSONValue(*text)["cities"];
    cities.reserve(list.count());
    for (auto const& entry : list.array()) {
        if (!entry.isDictionary())
            continue;
        auto city = std::make_shared<kd::KDCityVo>();
        city->cityId = kd::optionalText(entry["id"]);
        city->name = kd::optionalText(entry["name"]);
        city->pinyin = kd::optionalText(entry["pinyin"]);
        city->latitude = entry["latitude"].toDouble();
        city->longitude = entry["longitude"].toDouble();
        city->flag = entry["flag"].toInt();
        cities.push_back(std::move(city));
    }
    return cities;
}

std::vector<std::shared_ptr<kd::KDCityVo>> VelmoDataModelSingleton::getHotCities() const
{
    auto cities = getAllCities();
    std::erase_if(cities, [](auto const& city) { return city->flag != 1; });
    return cities;
}

void VelmoDataModelSingleton::setCurrentCity(base::Notification const& notification)
{
    auto city = notification.userInfo["city"].objectAs<kd::KDCityVo>();
    if (!city)
        return;
    setCity(std::move(city));
    archive();
    base::NotificationCenter::defaultCenter().post("TroskDataModelSingletonCityDidChangeNotification");
}

void VelmoDataModelSingleton::installHooks()
{
    // The navigation controllers ask the state's isSlip before a drag-back starts (no state: no
    // slip), and the screens ask it for their feedback page values.
    kd::KDUINavigationController::setSlipQuery([] {
        std::lock_guard lock(classLock());
        auto const& state = sharedState();
        return state && state->isSlip();
    });
    kd::KDBaseViewCTL::setPageValuesQuery(feedbackPageValues);
}

} // namespace app
