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
    m_categoryDealsCacheDict = base::Value::emptyDictionary();
    m_promotionDealsCacheDict = base::Value::emptyDictionary();
    m_myRewardDealsCacheDict = base::Value::emptyDictionary();
    m_infoPlistVo = std::make_shared<VelmoInfoPlistVo>();
    if (!m_myGradeVo)
        m_myGradeVo = std::make_shared<VelmoMyGradeVo>();
    reloadFavoriteModel();
    resetLoadingTipArray();
    m_userRoleDict = roleTable();
    if (m_shops.isNil())
        m_shops = base::Value::emptyArray();
    if (m_goods.isNil())
        m_goods = base::Value::emptyArray();
    loadCurrentVer();
    m_isSlip = false;
    if (!m_city)
        m_city = defaultCity();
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
    if (m_urlFilterDict.isNil())
        m_urlFilterDict = bundledUrlFilter();
    resetUserState(true);
    resetFavorites();
    if (m_rechargePhones.isNil())
        m_rechargePhones = base::Value::emptyArray();
    m_acceptAlertWhenSaleBeginNotification = true;
    if (m_saveDealLogs.isNil())
        m_saveDealLogs = base::Value::emptyArray();
    if (m_uploadingDealLogs.isNil())
        m_uploadingDealLogs = base::Value::emptyArray();
}

void VelmoDataModelSingleton::loadCurrentVer()
{
    auto bundle = base::Bundle::main();
    auto const& info = bundle->infoDictionary();
    m_currentVersion = kd::optionalText(info["CFBundleShortVersionString"]);
    if (!m_infoPlistVo)
        m_infoPlistVo = std::make_shared<VelmoInfoPlistVo>();
    m_infoPlistVo->bundleVersion = kd::optionalText(info["CFBundleVersion"]);

    // A later type of the same name replaces an earlier one; types of other names and types
    // without a scheme are skipped.
    for (auto const& type : bundle->urlTypes()) {
        if (type.schemes.empty())
            continue;
        if (std::find(urlTypeNames.begin(), urlTypeNames.end(), type.name) == urlTypeNames.end())
            continue;
        base::setValueForKey(*m_infoPlistVo, type.name, base::lowercase(type.schemes.front()));
    }
    m_infoPlistVo->versionShortName = m_currentVersion;

    // NOTE: the recorded version is written only by the intro screens when the user finishes
    // them; until then every launch counts as a first run.
    if (!m_oldCurrVersion || m_oldCurrVersion->empty()) {
        m_velmoAppState = 2;
        m_fromNew = true;
        archive();
        return;
    }
    if (m_currentVersion == m_oldCurrVersion) {
        m_velmoAppState = 0;
        return;
    }
    m_velmoAppState = 1;
    m_fromNew = false;
    archive();
}

void VelmoDataModelSingleton::loadApplicationConfig()
{
    auto const& config = base::Bundle::main()->applicationConfig();
    m_platform = kd::optionalText(config["platform"]);
    m_product = kd::optionalText(config["product"]);
    m_partner = kd::optionalText(config["partner"]);
    m_weixinAppID = kd::optionalText(config["weixinAppID"]);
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
        m_userType = base::Value(*stored).toInt();
        return;
    }

    auto established = [&] {
        if (m_velmoAppState == 1)
            return true;
        if (flag && m_user && m_user->userId)
            return true;
        return getAppStartCountOfDays(7) >= 2;
    }();
    if (!established) {
        m_userType = 0;
        return;
    }
    m_userType = 1;
    config.saveUserState(base::format("%d", m_userType));
}

void VelmoDataModelSingleton::resetFavorites()
{
    if (!m_user || !m_user->userId) {
        m_favoriteDealIds = {};
        m_favoriteShopIds = {};
        return;
    }
    // A list that was never stored leaves the one in memory as it is.
    VelmoConfigManage config;
    auto dealIds = config.getFavoriteDealIdsOfUser(m_user);
    if (!dealIds.isNil())
        m_favoriteDealIds = std::move(dealIds);
    auto shopIds = config.getFavoriteShopIdsOfUser(m_user);
    if (!shopIds.isNil())
        m_favoriteShopIds = std::move(shopIds);
}

void VelmoDataModelSingleton::reloadFavoriteModel()
{
    if (!m_user || !m_user->userId)
        return;
    if (m_favoriteModelDict.isNil())
        m_favoriteModelDict = base::Value::emptyDictionary();
    if (!m_favoriteModelDict.contains(*m_user->userId))
        m_favoriteModelDict.set(*m_user->userId, std::make_shared<VelmoFavoriteModel>());
}

void VelmoDataModelSingleton::keepPendingFavoriteModels()
{
    if (!m_favoriteModelDict.isDictionary())
        return;
    base::Dictionary kept;
    for (auto const& [userId, model] : m_favoriteModelDict.dictionary()) {
        if (auto favorites = model.objectAs<VelmoFavoriteModel>(); favorites && favorites->hasPendingChanges())
            kept.set(userId, model);
    }
    m_favoriteModelDict = base::Value(std::move(kept));
}

std::shared_ptr<kd::KDLogAnalysisBaseHeader> VelmoDataModelSingleton::getHeaderVo()
{
    if (m_headerVo)
        return m_headerVo;

    auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
    auto deviceId = macAddress();
    header->deviceId = deviceId;
    header->macAddress = deviceId;
    header->systemName = m_platform.value_or("iPhone");
    header->platform = m_platform.value_or("iPhone");
    header->phoneModel = kd::hardwareMachineName();
    auto profile = base::DeviceProfile::current();
    header->phoneVersion = profile->systemVersion;
    auto size = ui::Screen::main().bounds().size;
    header->resolution = base::format("%d*%d", static_cast<int>(size.width), static_cast<int>(size.height));
    header->carrier = profile->carrier;
    header->appName = m_product;
    header->appVersion = m_currentVersion;
    header->partner = m_partner;
    m_headerVo = header;
    kd::KDBaseNetworkApi::setLLogAnalysisBaseHeader(header);
    return m_headerVo;
}

} // namespace app
