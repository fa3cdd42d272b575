#include "app/core/VelmoDataModelSingleton.h"

#include "app/core/VelmoConfigManage.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/account/VelmoSinaWeiboVo.h"
#include "app/records/account/VelmoTaobaoVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/orders/VelmoScoreVo.h"
#include "app/records/share/VelmoTencentVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoFavoriteModel.h"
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

base::PropertyList<VelmoDataModelSingleton, base::Object> basePropertiesOf(VelmoDataModelSingleton const*)
{
    using T = VelmoDataModelSingleton;
    return {
        base::accessorProperty<T, std::shared_ptr<KDUserVo>>("user", &T::user, &T::setUser),
        base::accessorProperty<T, std::shared_ptr<VelmoTaobaoVo>>("taobaoVo", &T::taobaoVo, &T::setTaobaoVo),
        base::accessorProperty<T, std::shared_ptr<VelmoTencentVo>>("tencentVo", &T::tencentVo, &T::setTencentVo),
        base::accessorProperty<T, std::shared_ptr<VelmoSinaWeiboVo>>("sinaWeiboVo", &T::sinaWeiboVo, &T::setSinaWeiboVo),
        base::accessorProperty<T, std::shared_ptr<VelmoMyGradeVo>>("myGradeVo", &T::myGradeVo, &T::setMyGradeVo),
        base::accessorProperty<T, std::shared_ptr<VelmoDealVo>>("dailyRecommendDealVo", &T::dailyRecommendDealVo, &T::setDailyRecommendDealVo),
        base::accessorProperty<T, std::optional<base::Date>>("lastGetDailyRecommendDate", &T::lastGetDailyRecommendDate, &T::setLastGetDailyRecommendDate),
        base::accessorProperty<T, std::optional<base::Date>>("signDate", &T::signDate, &T::setSignDate),
        base::accessorProperty<T, std::optional<std::string>>("firstStartDealWeb", &T::firstStartDealWeb, &T::setFirstStartDealWeb),
        base::accessorProperty<T, bool>("textMode", &T::isTextMode, &T::setTextMode),
        base::accessorProperty<T, bool>("acceptNotification", &T::isAcceptNotification, &T::setAcceptNotification),
        base::accessorProperty<T, bool>("acceptCommentDailyNotification", &T::isAcceptCommentDailyNotification, &T::setAcceptCommentDailyNotification),
        base::accessorProperty<T, bool>("acceptAlertWhenSaleBeginNotification", &T::isAcceptAlertWhenSaleBeginNotification, &T::setAcceptAlertWhenSaleBeginNotification),
        base::accessorProperty<T, bool>("acceptCheckInNotification", &T::acceptCheckInNotification, &T::setAcceptCheckInNotification),
        base::accessorProperty<T, bool>("baseLogCommitted", &T::isBaseLogCommitted, &T::setBaseLogCommitted),
        base::accessorProperty<T, std::int32_t>("currentModel", &T::currentModel, &T::setCurrentModel),
        base::accessorProperty<T, std::shared_ptr<kd::KDCityVo>>("city", &T::city, &T::setCity),
        base::accessorProperty<T, std::shared_ptr<kd::KDCityVo>>("gpsCity", &T::gpsCity, &T::setGpsCity),
        base::accessorProperty<T, base::Value>("shops", &T::shops, &T::setShops),
        base::accessorProperty<T, base::Value>("goods", &T::goods, &T::setGoods),
        base::accessorProperty<T, bool>("IKnowButtonClickedFlag", &T::IKnowButtonClickedFlag, &T::setIKnowButtonClickedFlag),
        base::accessorProperty<T, std::optional<base::Date>>("lastShowFanjifenDate", &T::lastShowFanjifenDate, &T::setLastShowFanjifenDate),
        base::accessorProperty<T, std::optional<std::string>>("recordedDate", &T::recordedDate, &T::setRecordedDate),
        base::accessorProperty<T, base::Value>("downloadApps", &T::downloadApps, &T::setDownloadApps),
        base::accessorProperty<T, base::Value>("urlFilterDict", &T::urlFilterDict, &T::setUrlFilterDict),
        base::accessorProperty<T, std::optional<std::string>>("oldCurrVersion", &T::oldCurrVersion, &T::setOldCurrVersion),
        base::accessorProperty<T, std::optional<std::string>>("recommendCid", &T::recommendCid, &T::setRecommendCid),
        base::accessorProperty<T, std::optional<std::string>>("isShowPhoneRechargeButton", &T::isShowPhoneRechargeButton, &T::setIsShowPhoneRechargeButton),
        base::accessorProperty<T, std::shared_ptr<VelmoConfigBVO>>("configBVO", &T::configBVO, &T::setConfigBVO),
        base::accessorProperty<T, std::shared_ptr<VelmoScoreVo>>("userScoreInfoVo", &T::userScoreInfoVo, &T::setUserScoreInfoVo),
        base::accessorProperty<T, bool>("isClearTaobaoCookie", &T::isClearTaobaoCookie, &T::setIsClearTaobaoCookie),
        base::accessorProperty<T, std::optional<base::Date>>("lastEnterAppDate", &T::lastEnterAppDate, &T::setLastEnterAppDate),
        base::accessorProperty<T, bool>("fromNew", &T::fromNew, &T::setFromNew),
        base::accessorProperty<T, base::Value>("rechargePhones", &T::rechargePhones, &T::setRechargePhones),
        base::accessorProperty<T, base::Value>("weixinAndQQFollowDic", &T::weixinAndQQFollowDic, &T::setWeixinAndQQFollowDic),
        base::accessorProperty<T, base::Value>("onceRequestCheckInHistory", &T::onceRequestCheckInHistory, &T::setOnceRequestCheckInHistory),
        // Only entries that are favourites models are kept: anything else can't be synchronised.
        base::PropertyDeclaration<T>(
            "favoriteModelDict", [](T const& self) { return self.favoriteModelDict(); },
            [](T& self, base::Value const& value) {
                if (!value.isDictionary()) {
                    self.setFavoriteModelDict(value.isNull() ? base::Value() : value);
                    return;
                }
                base::Dictionary models;
                for (auto const& [userId, model] : value.dictionary()) {
                    if (model.objectAs<VelmoFavoriteModel>())
                        models.set(userId, model);
                }
                self.setFavoriteModelDict(std::move(models));
            }),
        base::accessorProperty<T, std::int32_t>("totalScore", &T::totalScore, &T::setTotalScore),
        base::accessorProperty<T, std::optional<std::string>>("searchKeyWord", &T::searchKeyWord, &T::setSearchKeyWord),
        base::accessorProperty<T, base::Value>("saveDealLogs", &T::saveDealLogs, &T::setSaveDealLogs),
        base::accessorProperty<T, base::Value>("uploadingDealLogs", &T::uploadingDealLogs, &T::setUploadingDealLogs),
        base::accessorProperty<T, std::optional<std::string>>("version", &T::version, &T::setVersion),
        base::accessorProperty<T, std::optional<base::Date>>("lastEnterDetailDate", &T::lastEnterDetailDate, &T::setLastEnterDetailDate),
        base::accessorProperty<T, std::optional<std::string>>("listVersion", &T::listVersion, &T::setListVersion),
        base::accessorProperty<T, std::optional<std::string>>("userPassword", &T::userPassword, &T::setUserPassword),
    };
}

base::PropertyRules basePropertyRulesOf(VelmoDataModelSingleton const*)
{
    return { .notArchived = { "userPassword" }, .notPrinted = { "userPassword" } };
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
