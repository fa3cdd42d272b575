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
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Singleton.h"
#include "platform/base/UserDefaults.h"

#include <atomic>
#include <mutex>
#include <type_traits>

namespace app {

namespace {

constexpr char const* stateFileName = "velmoiphone.dat";
// The state is the user's records, settings and a day's recommended deal: tens of kilobytes. A
// file past this is no state the app wrote, and is set aside unread.
constexpr std::uint64_t stateFileLimit = 16 * 1024 * 1024;

using SharedState = base::Singleton<VelmoDataModelSingleton>;

// The app's values on the screens' feedback page URLs.
kd::KDBaseViewCTL::PageValues feedbackPageValues()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    kd::KDBaseViewCTL::PageValues values;
    if (auto header = state->getHeaderVo())
        values.platform = header->platform;
    values.version = state->versions().currentVersion;
    values.channelId = state->versions().partner;
    values.deviceId = state->macAddress();
    if (auto const& user = state->session().user)
        values.inviteCode = user->inviteCode;
    if (auto const& city = state->place().city)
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

// A property of the state file kept in a field of one of the state's parts, converted as a
// record's field of that type is. The atomic switches convert as the flags they hold.
template<auto Part, auto Field>
base::PropertyDeclaration<VelmoDataModelSingleton> stored(std::string name)
{
    using T = VelmoDataModelSingleton;
    using F = std::remove_cvref_t<decltype(std::declval<T&>().*Part.*Field)>;
    if constexpr (std::is_same_v<F, std::atomic<bool>>) {
        base::PropertyDeclaration<T> declaration(
            std::move(name), [](T const& self) { return base::PropertyField<bool>::get((self.*Part.*Field).load()); },
            [](T& self, base::Value const& value) {
                bool flag = false;
                base::PropertyField<bool>::set(flag, value);
                (self.*Part.*Field) = flag;
            });
        declaration.property.sample = &base::PropertyField<bool>::sample;
        return declaration;
    } else {
        base::PropertyDeclaration<T> declaration(
            std::move(name), [](T const& self) { return base::PropertyField<F>::get(self.*Part.*Field); },
            [](T& self, base::Value const& value) { base::PropertyField<F>::set(self.*Part.*Field, value); });
        declaration.property.sample = &base::PropertyField<F>::sample;
        return declaration;
    }
}

std::optional<std::string> defaultsText(char const* key)
{
    return kd::optionalText(base::UserDefaults::standard().object(key));
}

} // namespace

std::shared_ptr<VelmoDataModelSingleton> VelmoDataModelSingleton::sharedInstance()
{
    // The state is shared before it is completed, so that whatever the start-up initialisation
    // reaches finds this state through sharedInstance() (the lock is recursive).
    return SharedState::get([] { return readOrMake(); }, [](VelmoDataModelSingleton& state) { state.initData(); });
}

std::shared_ptr<VelmoDataModelSingleton> VelmoDataModelSingleton::readOrMake()
{
    auto folder = kd::KDFileUtil::getDocumentBaseDir();
    auto path = base::FileManager::join(folder, stateFileName);
    if (auto older = olderStateFolder()) {
        auto olderPath = base::FileManager::join(*older, stateFileName);
        if (base::FileManager::exists(olderPath))
            kd::KDFileUtil::moveFile(olderPath, path, /*forceMove=*/true);
    }

    auto root = base::KeyedUnarchiver::unarchiveFile(path, stateFileLimit);
    if (auto state = root.objectAs<VelmoDataModelSingleton>()) {
        state->setDocumentDirectory(folder);
        return state;
    }

    // A file that holds something other than a state is set aside like an unreadable one.
    if (base::FileManager::exists(path))
        base::FileManager::setAside(path, "holds no app state");
    auto state = allocWithZone();
    state->m_switches.acceptNotification = true;
    state->m_switches.acceptAlertWhenSaleBeginNotification = true;
    state->m_switches.acceptCommentDailyNotification = true;
    return state;
}

std::shared_ptr<VelmoDataModelSingleton> VelmoDataModelSingleton::allocWithZone()
{
    return SharedState::makeUnlessShared([] { return std::shared_ptr<VelmoDataModelSingleton>(new VelmoDataModelSingleton); });
}

void VelmoDataModelSingleton::resetForTesting()
{
    SharedState::reset();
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
    if (auto onDisk = base::FileManager::readData(path, bytes->size()); onDisk && *onDisk == *bytes)
        return true;
    return base::FileManager::writeAtomically(path, *bytes, base::FileProtection::UserData);
}

// NOTE: the state file holds these keys in this order; earlier builds wrote it so.
base::PropertyList<VelmoDataModelSingleton, base::Object> basePropertiesOf(VelmoDataModelSingleton const*)
{
    using T = VelmoDataModelSingleton;
    return {
        stored<&T::m_session, &AppSession::user>("user"),
        stored<&T::m_session, &AppSession::taobaoVo>("taobaoVo"),
        stored<&T::m_session, &AppSession::tencentVo>("tencentVo"),
        stored<&T::m_session, &AppSession::sinaWeiboVo>("sinaWeiboVo"),
        stored<&T::m_session, &AppSession::myGradeVo>("myGradeVo"),
        stored<&T::m_lists, &ListState::dailyRecommendDealVo>("dailyRecommendDealVo"),
        stored<&T::m_lists, &ListState::lastGetDailyRecommendDate>("lastGetDailyRecommendDate"),
        stored<&T::m_session, &AppSession::signDate>("signDate"),
        stored<&T::m_kept, &KeptValues::firstStartDealWeb>("firstStartDealWeb"),
        stored<&T::m_switches, &AppSwitches::textMode>("textMode"),
        stored<&T::m_switches, &AppSwitches::acceptNotification>("acceptNotification"),
        stored<&T::m_switches, &AppSwitches::acceptCommentDailyNotification>("acceptCommentDailyNotification"),
        stored<&T::m_switches, &AppSwitches::acceptAlertWhenSaleBeginNotification>("acceptAlertWhenSaleBeginNotification"),
        stored<&T::m_switches, &AppSwitches::acceptCheckInNotification>("acceptCheckInNotification"),
        stored<&T::m_switches, &AppSwitches::baseLogCommitted>("baseLogCommitted"),
        stored<&T::m_kept, &KeptValues::currentModel>("currentModel"),
        stored<&T::m_place, &AppPlace::city>("city"),
        stored<&T::m_place, &AppPlace::gpsCity>("gpsCity"),
        stored<&T::m_favorites, &AppFavorites::shops>("shops"),
        stored<&T::m_favorites, &AppFavorites::goods>("goods"),
        stored<&T::m_switches, &AppSwitches::IKnowButtonClickedFlag>("IKnowButtonClickedFlag"),
        stored<&T::m_usageLog, &UsageLogState::lastShowFanjifenDate>("lastShowFanjifenDate"),
        stored<&T::m_kept, &KeptValues::recordedDate>("recordedDate"),
        stored<&T::m_kept, &KeptValues::downloadApps>("downloadApps"),
        stored<&T::m_remote, &RemoteConfiguration::urlFilterDict>("urlFilterDict"),
        stored<&T::m_versions, &AppVersions::oldCurrVersion>("oldCurrVersion"),
        stored<&T::m_lists, &ListState::recommendCid>("recommendCid"),
        stored<&T::m_remote, &RemoteConfiguration::isShowPhoneRechargeButton>("isShowPhoneRechargeButton"),
        stored<&T::m_remote, &RemoteConfiguration::configBVO>("configBVO"),
        stored<&T::m_session, &AppSession::userScoreInfoVo>("userScoreInfoVo"),
        stored<&T::m_remote, &RemoteConfiguration::isClearTaobaoCookie>("isClearTaobaoCookie"),
        stored<&T::m_usageLog, &UsageLogState::lastEnterAppDate>("lastEnterAppDate"),
        stored<&T::m_switches, &AppSwitches::fromNew>("fromNew"),
        stored<&T::m_lists, &ListState::rechargePhones>("rechargePhones"),
        stored<&T::m_kept, &KeptValues::weixinAndQQFollowDic>("weixinAndQQFollowDic"),
        stored<&T::m_kept, &KeptValues::onceRequestCheckInHistory>("onceRequestCheckInHistory"),
        // Only entries that are favourites models are kept: anything else can't be synchronised.
        base::PropertyDeclaration<T>(
            "favoriteModelDict", [](T const& self) { return self.m_favorites.favoriteModelDict; },
            [](T& self, base::Value const& value) {
                auto& models = self.m_favorites.favoriteModelDict;
                if (!value.isDictionary()) {
                    models = value.isNull() ? base::Value() : value;
                    return;
                }
                base::Dictionary kept;
                for (auto const& [userId, model] : value.dictionary()) {
                    if (model.objectAs<VelmoFavoriteModel>())
                        kept.set(userId, model);
                }
                models = std::move(kept);
            }),
        stored<&T::m_session, &AppSession::totalScore>("totalScore"),
        stored<&T::m_lists, &ListState::searchKeyWord>("searchKeyWord"),
        stored<&T::m_usageLog, &UsageLogState::saveDealLogs>("saveDealLogs"),
        stored<&T::m_usageLog, &UsageLogState::uploadingDealLogs>("uploadingDealLogs"),
        stored<&T::m_versions, &AppVersions::version>("version"),
        stored<&T::m_usageLog, &UsageLogState::lastEnterDetailDate>("lastEnterDetailDate"),
        stored<&T::m_lists, &ListState::listVersion>("listVersion"),
        stored<&T::m_session, &AppSession::userPassword>("userPassword"),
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
    m_lists.loadingTipArray = { "", "" };
}

std::string VelmoDataModelSingleton::getLoadingTip()
{
    // With no tips at all there is nothing to hand out: an empty text.
    if (m_lists.loadingTipArray.empty())
        return {};
    auto index = loadingTipIndex.load() + 1;
    if (index >= m_lists.loadingTipArray.size())
        index = 0;
    loadingTipIndex = index;
    return m_lists.loadingTipArray[index];
}

std::optional<std::string> VelmoDataModelSingleton::getUserRoleName(std::string const& role) const
{
    return kd::optionalText(m_session.userRoleDict[role]);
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
    place().city = std::move(city);
    archive();
    base::NotificationCenter::defaultCenter().post("TroskDataModelSingletonCityDidChangeNotification");
}

void VelmoDataModelSingleton::installHooks()
{
    // The navigation controllers ask the state's isSlip before a drag-back starts (no state: no
    // slip), and the screens ask it for their feedback page values.
    kd::KDUINavigationController::setSlipQuery([] {
        auto state = SharedState::existing();
        return state && state->m_switches.isSlip;
    });
    kd::KDBaseViewCTL::setPageValuesQuery(feedbackPageValues);
}

} // namespace app
