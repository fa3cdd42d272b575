#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct KDUserVo;
class VelmoConfigDao;

// The integer keys of the app's settings in the configuration table.
enum class VelmoConfigKey : int {
    UserIdentity = -100000,
    SearchKeywords = -99999,
    StartImageDatas = -99998,
    StartBigBannerData = -99997,
    UserState = -99996,
    AppInstallUpdateDate = -99995,
    BubbleStateOfHome = -99994,
    TagsOfRecommend = -99993,
    AppLastActiveTime = -99992,
    BabyBirthday = -99991,
    OperationModel = -99990,
    UpdateNeverAsk = -999,
};

// The app's typed settings, each one key of the configuration table (VelmoConfigDao). Texts
// are stored as their UTF-8 bytes, objects as keyed archives; per-user lists and states use a
// text key made of a prefix and the user's id ("deal_<id>", "shop_<id>", "__sign_<id>").
//
// Callers make one for a single use, on the thread that uses it; each has its own
// VelmoConfigDao and so its own context. A value that can't be read back reads as nil (0, NO);
// a save that fails is logged and returns false.
class VelmoConfigManage : public base::Object {
    BASE_CLASS(VelmoConfigManage)
public:
    VelmoConfigManage();

    std::shared_ptr<VelmoConfigDao> const& configDao() const { return m_configDao; }
    void setConfigDao(std::shared_ptr<VelmoConfigDao> configDao) { m_configDao = std::move(configDao); }

    // The stored value as text; nil when the key holds nothing or no UTF-8 text.
    std::optional<std::string> getStringValue(int key);
    // The stored value unarchived; nil when the key holds nothing or no archive.
    base::Value getObjectValue(int key);

    // The user's role number, folded: up to 3 reads "1", 4 and 5 read "4", 6 and up read as
    // stored; an empty text reads as stored.
    std::optional<std::string> getUserIdentity();
    bool saveUserIdentity(std::string const& identity);
    std::optional<std::string> getBabyBirthday();
    bool saveBabyBirthday(std::string const& birthday);
    base::Value getSearchKeywords();
    bool saveSearchKeywords(base::Value const& keywords);
    // A nil value saves nothing (and returns false).
    base::Value getStartImageDatas();
    bool saveStartImageDatas(base::Value const& datas);
    base::Value getStartBigBannerData();
    bool saveStartBigBannerData(base::Value const& data);
    // The user's favourite ids (an array of numbers); nil ids remove the user's entry.
    base::Value getFavoriteDealIdsOfUser(std::shared_ptr<KDUserVo> const& user);
    bool saveFavoriteDealIdsOfUser(std::shared_ptr<KDUserVo> const& user, base::Value const& ids);
    base::Value getFavoriteShopIdsOfUser(std::shared_ptr<KDUserVo> const& user);
    bool saveFavoriteShopIdsOfUser(std::shared_ptr<KDUserVo> const& user, base::Value const& ids);
    // "1" once the user counts as established.
    std::optional<std::string> getUserState();
    bool saveUserState(std::string const& state);
    std::optional<base::Date> getAppInstallUpdateDate();
    bool saveAppInstallUpdateDate(base::Date date);
    base::Value getAppLastActiveTime();
    bool saveAppLastActiveTime(base::Value const& time);
    base::Value getTagsOfRecommend();
    bool saveTagsOfRecommend(base::Value const& tags);
    std::optional<std::string> getBubbleStateOfHome();
    bool saveBubbleStateOfHome(std::string const& state);
    // 0 when nothing is stored.
    int getSignStateOfUser(std::shared_ptr<KDUserVo> const& user);
    bool saveSignSate(int state, std::shared_ptr<KDUserVo> const& user);
    base::Value getOperationModel();
    bool saveOperationModel(base::Value const& model);
    // NO when nothing is stored.
    bool getUpdateNeverAsk();
    bool saveUpdateNeverAsk(bool neverAsk);

private:
    std::optional<std::string> text(VelmoConfigKey key) { return getStringValue(static_cast<int>(key)); }
    base::Value object(VelmoConfigKey key) { return getObjectValue(static_cast<int>(key)); }
    bool saveText(VelmoConfigKey key, std::string const& value);
    bool saveObject(VelmoConfigKey key, base::Value const& value);
    // The value of a per-user text key, unarchived, and its save (nil removes it).
    base::Value userObject(std::string const& prefix, std::shared_ptr<KDUserVo> const& user);
    bool saveUserObject(std::string const& prefix, std::shared_ptr<KDUserVo> const& user, base::Value const& value);

    std::shared_ptr<VelmoConfigDao> m_configDao;
};

} // namespace app
