/*
 * Stores the app's typed settings in the configuration table through a VelmoConfigDao that each
 * instance makes for itself. Getters ask the dao for the stored object and decode its
 * "configValue" in one of two ways: as UTF-8 text through textOf, or as a keyed archive through
 * objectOf and coredata::unarchived. Savers encode the other way, with bytesOf or
 * coredata::archived, before handing the bytes to the dao. Fixed settings use the integer
 * VelmoConfigKey, which the dao stores as decimal text. Per-user settings use a text key made of a
 * prefix and the user's id. Nothing is cached here: every read and write goes straight to the dao.
 */
#include "app/core/VelmoConfigManage.h"

#include "app/core/VelmoConfigDao.h"
#include "app/core/VelmoCoreDataSupport.h"
#include "platform/base/Text.h"
#include "platform/store/ManagedObject.h"

namespace app {

namespace {

// These prefixes are part of stored keys, so changing one leaves the values saved under the old
// keys unreachable by the getters.
constexpr char const* favoriteDealsPrefix = "deal_";
constexpr char const* favoriteShopsPrefix = "shop_";
constexpr char const* signStatePrefix = "__sign_";

// NOTE: the user's id is printed as "%@" prints it, so with nobody signed in the key ends in
// "(null)"; keys already stored are named that way.
std::string userKey(std::string const& prefix, std::shared_ptr<KDUserVo> const& user)
{
    return prefix + coredata::userIdOf(user).description();
}

// The text's bytes are stored as they are, with no terminator and no conversion; textOf reads them
// back only when they form valid UTF-8.
base::Data bytesOf(std::string const& text)
{
    return base::Data(text.begin(), text.end());
}

// A null object, a value that is not binary data, or bytes that are not valid UTF-8 all read as
// nil rather than as partial text.
std::optional<std::string> textOf(std::shared_ptr<store::ManagedObject> const& config)
{
    if (!config)
        return std::nullopt;
    auto const& value = config->value("configValue");
    if (!value.isData())
        return std::nullopt;
    std::string text(value.data().begin(), value.data().end());
    if (!base::isValidUtf8(text))
        return std::nullopt;
    return text;
}

// A missing object gives nil without calling unarchived, which itself gives nil for anything that
// is not binary data.
base::Value objectOf(std::shared_ptr<store::ManagedObject> const& config)
{
    return config ? coredata::unarchived(config->value("configValue")) : base::Value();
}

} // namespace

VelmoConfigManage::VelmoConfigManage()
    : m_configDao(std::make_shared<VelmoConfigDao>())
{
}

std::optional<std::string> VelmoConfigManage::getStringValue(int key)
{
    return textOf(m_configDao->getConfig(key));
}

base::Value VelmoConfigManage::getObjectValue(int key)
{
    return objectOf(m_configDao->getConfig(key));
}

// The enum is cast to its int, so UserState goes to the dao as -99996, which it stores under the
// text key "-99996".
bool VelmoConfigManage::saveText(VelmoConfigKey key, std::string const& value)
{
    return m_configDao->saveConfig(static_cast<int>(key), bytesOf(value));
}

bool VelmoConfigManage::saveObject(VelmoConfigKey key, base::Value const& value)
{
    // When the value can't be archived, archived logs it and this returns false before the dao is
    // reached, so the value already stored for the key stays.
    auto archive = coredata::archived(value, "a setting");
    if (!archive.isData())
        return false;
    return m_configDao->saveConfig(static_cast<int>(key), archive.data());
}

base::Value VelmoConfigManage::userObject(std::string const& prefix, std::shared_ptr<KDUserVo> const& user)
{
    return objectOf(m_configDao->getConfigWithKey(userKey(prefix, user)));
}

bool VelmoConfigManage::saveUserObject(std::string const& prefix, std::shared_ptr<KDUserVo> const& user,
    base::Value const& value)
{
    auto key = userKey(prefix, user);
    // A nil value deletes what the key holds instead of archiving nil, so a later userObject read
    // for that user returns nil.
    if (value.isNil())
        return m_configDao->deleteConfig(key);
    auto archive = coredata::archived(value, "a user's setting");
    if (!archive.isData())
        return false;
    return m_configDao->saveConfigWithKey(key, archive.data());
}

std::optional<std::string> VelmoConfigManage::getUserIdentity()
{
    auto identity = text(VelmoConfigKey::UserIdentity);
    // A missing or empty identity is returned unchanged; only a non-empty text is folded.
    if (!identity || identity->empty())
        return identity;
    // Folding works on the number: "2" reads "1", "5" reads "4", and "7" stays "7". Any number up
    // to 3, negatives included, reads "1".
    int role = base::toInt(*identity);
    if (role <= 3)
        return "1";
    if (role <= 5)
        return "4";
    return identity;
}

bool VelmoConfigManage::saveUserIdentity(std::string const& identity)
{
    return saveText(VelmoConfigKey::UserIdentity, identity);
}

std::optional<std::string> VelmoConfigManage::getBabyBirthday()
{
    return text(VelmoConfigKey::BabyBirthday);
}

bool VelmoConfigManage::saveBabyBirthday(std::string const& birthday)
{
    return saveText(VelmoConfigKey::BabyBirthday, birthday);
}

base::Value VelmoConfigManage::getSearchKeywords()
{
    return object(VelmoConfigKey::SearchKeywords);
}

bool VelmoConfigManage::saveSearchKeywords(base::Value const& keywords)
{
    return saveObject(VelmoConfigKey::SearchKeywords, keywords);
}

base::Value VelmoConfigManage::getStartImageDatas()
{
    return object(VelmoConfigKey::StartImageDatas);
}

bool VelmoConfigManage::saveStartImageDatas(base::Value const& datas)
{
    // The nil check short-circuits, so a nil value is neither archived nor written, and the value
    // already stored stays.
    return !datas.isNil() && saveObject(VelmoConfigKey::StartImageDatas, datas);
}

base::Value VelmoConfigManage::getStartBigBannerData()
{
    return object(VelmoConfigKey::StartBigBannerData);
}

bool VelmoConfigManage::saveStartBigBannerData(base::Value const& data)
{
    return !data.isNil() && saveObject(VelmoConfigKey::StartBigBannerData, data);
}

base::Value VelmoConfigManage::getFavoriteDealIdsOfUser(std::shared_ptr<KDUserVo> const& user)
{
    return userObject(favoriteDealsPrefix, user);
}

bool VelmoConfigManage::saveFavoriteDealIdsOfUser(std::shared_ptr<KDUserVo> const& user, base::Value const& ids)
{
    return saveUserObject(favoriteDealsPrefix, user, ids);
}

base::Value VelmoConfigManage::getFavoriteShopIdsOfUser(std::shared_ptr<KDUserVo> const& user)
{
    return userObject(favoriteShopsPrefix, user);
}

bool VelmoConfigManage::saveFavoriteShopIdsOfUser(std::shared_ptr<KDUserVo> const& user, base::Value const& ids)
{
    return saveUserObject(favoriteShopsPrefix, user, ids);
}

std::optional<std::string> VelmoConfigManage::getUserState()
{
    return text(VelmoConfigKey::UserState);
}

bool VelmoConfigManage::saveUserState(std::string const& state)
{
    return saveText(VelmoConfigKey::UserState, state);
}

std::optional<base::Date> VelmoConfigManage::getAppInstallUpdateDate()
{
    auto date = object(VelmoConfigKey::AppInstallUpdateDate);
    // A stored value that unarchives to something other than a date, or to nothing, reads as nil.
    if (!date.isDate())
        return std::nullopt;
    return date.date();
}

bool VelmoConfigManage::saveAppInstallUpdateDate(base::Date date)
{
    return saveObject(VelmoConfigKey::AppInstallUpdateDate, date);
}

base::Value VelmoConfigManage::getAppLastActiveTime()
{
    return object(VelmoConfigKey::AppLastActiveTime);
}

bool VelmoConfigManage::saveAppLastActiveTime(base::Value const& time)
{
    return saveObject(VelmoConfigKey::AppLastActiveTime, time);
}

base::Value VelmoConfigManage::getTagsOfRecommend()
{
    return object(VelmoConfigKey::TagsOfRecommend);
}

bool VelmoConfigManage::saveTagsOfRecommend(base::Value const& tags)
{
    return saveObject(VelmoConfigKey::TagsOfRecommend, tags);
}

std::optional<std::string> VelmoConfigManage::getBubbleStateOfHome()
{
    return text(VelmoConfigKey::BubbleStateOfHome);
}

bool VelmoConfigManage::saveBubbleStateOfHome(std::string const& state)
{
    return saveText(VelmoConfigKey::BubbleStateOfHome, state);
}

int VelmoConfigManage::getSignStateOfUser(std::shared_ptr<KDUserVo> const& user)
{
    // The sign state is stored as decimal text by saveSignSate, not as an archive, so it is read
    // with textOf; a missing entry reads 0.
    auto state = textOf(m_configDao->getConfigWithKey(userKey(signStatePrefix, user)));
    return state ? base::toInt(*state) : 0;
}

bool VelmoConfigManage::saveSignSate(int state, std::shared_ptr<KDUserVo> const& user)
{
    // For example, state 2 is saved as the bytes of "2" under "__sign_" followed by the user's id
    // text.
    return m_configDao->saveConfigWithKey(userKey(signStatePrefix, user), bytesOf(std::to_string(state)));
}

base::Value VelmoConfigManage::getOperationModel()
{
    return object(VelmoConfigKey::OperationModel);
}

bool VelmoConfigManage::saveOperationModel(base::Value const& model)
{
    return saveObject(VelmoConfigKey::OperationModel, model);
}

bool VelmoConfigManage::getUpdateNeverAsk()
{
    // The flag is saved as an archived bool, not as text, so it is read back through object rather
    // than text.
    return object(VelmoConfigKey::UpdateNeverAsk).toBool();
}

bool VelmoConfigManage::saveUpdateNeverAsk(bool neverAsk)
{
    return saveObject(VelmoConfigKey::UpdateNeverAsk, neverAsk);
}

} // namespace app
