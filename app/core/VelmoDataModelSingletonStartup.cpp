// The app state's start-up initialisation: what every launch rebuilds after the state was read
// from its file or made new, the launch classification, the user type, the favourites and the
// device and app header.

#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoNetworkManager.h"
#include "app/core/VelmoStartLogDao.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "app/records/startup/VelmoInfoPlistVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "platform/base/Bundle.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Format.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Text.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app {

namespace {

// Removes the cached copy of a shipped file that holds no user data when the app ships a newer
// one, so the copy that follows takes the new file.
void dropOutdatedCopy(std::string const& name)
{
    auto shipped = base::Bundle::main()->pathForResource(name);
    auto cached = kd::KDFileUtil::getDbFilePath(name);
    if (!shipped || !cached)
        return;
    auto shippedDate = base::FileManager::modificationDate(*shipped);
    auto cachedDate = base::FileManager::modificationDate(*cached);
    if (shippedDate && cachedDate && *shippedDate > *cachedDate)
        base::FileManager::remove(*cached);
}

constexpr double secondsPerDay = 86400;

// The URL types whose first scheme the information record keeps, by the type's name.
constexpr std::array<std::string_view, 6> urlTypeNames = { "weixin", "alixpay", "sinaWeibo", "karvo", "qqId", "fendra" };

// Role names by role number.
base::Value roleTable()
{
    return base::Dictionary {
        { "1", "男" },
        { "2", "男" },
        { "3", "男" },
        { "4", "女" },
        { "5", "女" },
        { "6", "辣妈" },
    };
}

// The city the state starts with when it holds none.
std::shared_ptr<kd::KDCityVo> defaultCity()
{
    auto city = std::make_shared<kd::KDCityVo>();
    city->name = "北京";
    city->cityId = "1";
    city->longitude = 116.394997;
    city->latitude = 39.925487;
    city->flag = 1;
    city->pinyin = "beijing";
    return city;
}

// The resource "urlFilter.json": the marketplace pages' URL filter in the format of the
// server's client-control reply ({"sites": [...]}). Nil when it is missing or holds no JSON
// object.
base::Value bundledUrlFilter()
{
    auto path = base::Bundle::main()->pathForResource("urlFilter", "json");
    if (!path)
        return {};
    auto text = base::FileManager::readText(*path);
    if (!text)
        return {};
    auto filter = kd::JSONValue(*text);
    if (!filter.isDictionary())
        return {};
    return filter;
}

} // namespace

void VelmoDataModelSingleton::initData()
{
    if (!m_documentDirectory)
        m_documentDirectory = kd::KDFileUtil::getDocumentBaseDir();
    m_lists.categoryDealsCacheDict = base::Value::emptyDictionary();
    m_lists.promotionDealsCacheDict = base::Value::emptyDictionary();
    m_lists.myRewardDealsCacheDict = base::Value::emptyDictionary();
    m_versions.infoPlistVo = std::make_shared<VelmoInfoPlistVo>();
    if (!m_session.myGradeVo)
        m_session.myGradeVo = std::make_shared<VelmoMyGradeVo>();
    reloadFavoriteModel();
    resetLoadingTipArray();
    m_session.userRoleDict = roleTable();
    if (m_favorites.shops.isNil())
        m_favorites.shops = base::Value::emptyArray();
    if (m_favorites.goods.isNil())
        m_favorites.goods = base::Value::emptyArray();
    loadCurrentVer();
    m_switches.isSlip = false;
    if (!m_place.city)
        m_place.city = defaultCity();
    loadApplicationConfig();

    // Both are used from the cache folder: the SQLite database of the start log and the usage
    // log, and the address service's region list "addressCity.txt" (one JSON array of
    // {"id", "name", "parentid", "pinyin"} texts: provinces under "1", cities under their
    // province, districts under their city).
    kd::KDFileUtil::copyAppDbFileToDocument("kd.sqlite");
    dropOutdatedCopy("addressCity.txt");
    kd::KDFileUtil::copyAppDbFileToDocument("addressCity.txt");

    m_networkManager = VelmoNetworkManager::create(base::sharedFrom(this));
    m_dateFormatter = std::make_shared<base::DateFormatter const>("yyyy-MM-dd HH:mm:ss");
    gpsConfigSetting();
    if (m_remote.urlFilterDict.isNil())
        m_remote.urlFilterDict = bundledUrlFilter();
    resetUserState(true);
    resetFavorites();
    if (m_lists.rechargePhones.isNil())
        m_lists.rechargePhones = base::Value::emptyArray();
    m_switches.acceptAlertWhenSaleBeginNotification = true;
    if (m_usageLog.saveDealLogs.isNil())
        m_usageLog.saveDealLogs = base::Value::emptyArray();
    if (m_usageLog.uploadingDealLogs.isNil())
        m_usageLog.uploadingDealLogs = base::Value::emptyArray();
}

void VelmoDataModelSingleton::loadCurrentVer()
{
    auto bundle = base::Bundle::main();
    auto const& info = bundle->infoDictionary();
    m_versions.currentVersion = kd::optionalText(info["CFBundleShortVersionString"]);
    if (!m_versions.infoPlistVo)
        m_versions.infoPlistVo = std::make_shared<VelmoInfoPlistVo>();
    m_versions.infoPlistVo->bundleVersion = kd::optionalText(info["CFBundleVersion"]);

    // A later type of the same name replaces an earlier one; types of other names and types
    // without a scheme are skipped.
    for (auto const& type : bundle->urlTypes()) {
        if (type.schemes.empty())
            continue;
        if (std::find(urlTypeNames.begin(), urlTypeNames.end(), type.name) == urlTypeNames.end())
            continue;
        base::setValueForKey(*m_versions.infoPlistVo, type.name, base::lowercase(type.schemes.front()));
    }
    m_versions.infoPlistVo->versionShortName = m_versions.currentVersion;

    // NOTE: the recorded version is written only by the intro screens when the user finishes
    // them; until then every launch counts as a first run.
    if (!m_versions.oldCurrVersion || m_versions.oldCurrVersion->empty()) {
        m_versions.velmoAppState = 2;
        m_switches.fromNew = true;
        archive();
        return;
    }
    if (m_versions.currentVersion == m_versions.oldCurrVersion) {
        m_versions.velmoAppState = 0;
        return;
    }
    m_versions.velmoAppState = 1;
    m_switches.fromNew = false;
    archive();
}

void VelmoDataModelSingleton::loadApplicationConfig()
{
    auto const& config = base::Bundle::main()->applicationConfig();
    m_versions.platform = kd::optionalText(config["platform"]);
    m_versions.product = kd::optionalText(config["product"]);
    m_versions.partner = kd::optionalText(config["partner"]);
    m_versions.weixinAppID = kd::optionalText(config["weixinAppID"]);
}

int VelmoDataModelSingleton::getAppStartCountOfDays(int days)
{
    auto since = VelmoConfigManage().getAppInstallUpdateDate().value_or(base::Date::now());
    auto limit = since.addingSeconds(days * secondsPerDay);
    // No database in the cache folder: an empty log in memory.
    VelmoStartLogDao startLog(kd::KDFileUtil::getDbFilePath("kd.sqlite"));
    return static_cast<int>(startLog.getLogsBefore(limit).size());
}

void VelmoDataModelSingleton::resetUserState(bool flag)
{
    VelmoConfigManage config;
    if (auto stored = config.getUserState()) {
        m_session.userType = base::Value(*stored).toInt();
        return;
    }

    auto established = [&] {
        if (m_versions.velmoAppState == 1)
            return true;
        if (flag && m_session.user && m_session.user->userId)
            return true;
        return getAppStartCountOfDays(7) >= 2;
    }();
    if (!established) {
        m_session.userType = 0;
        return;
    }
    m_session.userType = 1;
    config.saveUserState(base::format("%d", m_session.userType));
}

void VelmoDataModelSingleton::resetFavorites()
{
    if (!m_session.user || !m_session.user->userId) {
        m_favorites.favoriteDealIds = {};
        m_favorites.favoriteShopIds = {};
        return;
    }
    // A list that was never stored leaves the one in memory as it is.
    VelmoConfigManage config;
    auto dealIds = config.getFavoriteDealIdsOfUser(m_session.user);
    if (!dealIds.isNil())
        m_favorites.favoriteDealIds = std::move(dealIds);
    auto shopIds = config.getFavoriteShopIdsOfUser(m_session.user);
    if (!shopIds.isNil())
        m_favorites.favoriteShopIds = std::move(shopIds);
}

void VelmoDataModelSingleton::reloadFavoriteModel()
{
    if (!m_session.user || !m_session.user->userId)
        return;
    if (m_favorites.favoriteModelDict.isNil())
        m_favorites.favoriteModelDict = base::Value::emptyDictionary();
    if (!m_favorites.favoriteModelDict.contains(*m_session.user->userId))
        m_favorites.favoriteModelDict.set(*m_session.user->userId, std::make_shared<VelmoFavoriteModel>());
}

void VelmoDataModelSingleton::keepPendingFavoriteModels()
{
    if (!m_favorites.favoriteModelDict.isDictionary())
        return;
    base::Dictionary kept;
    for (auto const& [userId, model] : m_favorites.favoriteModelDict.dictionary()) {
        if (auto favorites = model.objectAs<VelmoFavoriteModel>(); favorites && favorites->hasPendingChanges())
            kept.set(userId, model);
    }
    m_favorites.favoriteModelDict = base::Value(std::move(kept));
}

std::shared_ptr<kd::KDLogAnalysisBaseHeader> VelmoDataModelSingleton::getHeaderVo()
{
    if (m_versions.headerVo)
        return m_versions.headerVo;

    auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
    auto deviceId = macAddress();
    header->deviceId = deviceId;
    header->macAddress = deviceId;
    header->systemName = m_versions.platform.value_or("iPhone");
    header->platform = m_versions.platform.value_or("iPhone");
    header->phoneModel = kd::hardwareMachineName();
    auto profile = base::DeviceProfile::current();
    header->phoneVersion = profile->systemVersion;
    auto size = ui::Screen::main().bounds().size;
    header->resolution = base::format("%d*%d", static_cast<int>(size.width), static_cast<int>(size.height));
    header->carrier = profile->carrier;
    header->appName = m_versions.product;
    header->appVersion = m_versions.currentVersion;
    header->partner = m_versions.partner;
    m_versions.headerVo = header;
    kd::KDBaseNetworkApi::setLLogAnalysisBaseHeader(header);
    return m_versions.headerVo;
}

} // namespace app
