/*
 * Checks VelmoConfigManage, which stores settings through VelmoConfigDao as bytes under key texts
 * such as "-100000" or "deal_u1". Text settings are stored as UTF-8, other values as archives, and
 * per-user lists under keys built from the user's id. Tests read back through a new manager, so
 * values come from storage rather than from the instance that saved them. storedBytes looks at the
 * raw stored value through the DAO.
 */
#include "app/core/VelmoConfigDao.h"
#include "app/core/VelmoConfigManage.h"
#include "app/records/account/KDUserVo.h"
#include "platform/store/ManagedObject.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using app::VelmoConfigDao;
using app::VelmoConfigManage;

namespace {

class ConfigManageTest : public testing_support::MirelleTest {
protected:
    static std::shared_ptr<app::KDUserVo> user(std::optional<std::string> id)
    {
        // Only the id is set; the id decides the user's keys, and a null user is tried separately.
        auto made = std::make_shared<app::KDUserVo>();
        made->userId = std::move(id);
        return made;
    }

    // The bytes stored under a key text; nil when the key holds nothing.
    static base::Value storedBytes(std::string const& key)
    {
        auto config = VelmoConfigDao().getConfigWithKey(key);
        return config ? config->value("configValue") : base::Value();
    }
};

base::Data bytes(std::string_view text)
{
    // Copies the text's bytes with no terminator, the form a UTF-8 setting takes when stored.
    return base::Data(text.begin(), text.end());
}

} // namespace

TEST_F(ConfigManageTest, UserIdentityFoldsRoleNumbers)
{
    struct Case {
        std::optional<std::string> stored;
        std::optional<std::string> read;
    };
    Case const cases[] = {
        { std::nullopt, std::nullopt },
        { "", "" },
        { "2", "1" },
        { "3", "1" },
        { "-4", "1" },
        { "4", "4" },
        { "5", "4" },
        { "6", "6" },
        { "12", "12" },
        { "mother", "1" },
    };
    for (auto const& c : cases) {
        // The identity key is cleared first, so when a case stores nothing, an earlier case's
        // value can't be read.
        VelmoConfigDao().deleteConfig("-100000");
        if (c.stored) {
            ASSERT_TRUE(VelmoConfigManage().saveUserIdentity(*c.stored));
        }
        // Reading folds values: "2", "3", "-4" and the non-number "mother" read as "1", and "5"
        // reads as "4". "4", "6" and "12" stay as they are; "" stays "" and nothing stays nothing.
        EXPECT_EQ(VelmoConfigManage().getUserIdentity(), c.read) << c.stored.value_or("(nothing)");
    }
}

TEST_F(ConfigManageTest, TextSettingsAreStoredAsUtf8UnderTheirKeyText)
{
    using Save = bool (VelmoConfigManage::*)(std::string const&);
    using Get = std::optional<std::string> (VelmoConfigManage::*)();
    struct Case {
        char const* key;
        Save save;
        Get get;
        std::string value;
    };
    Case const cases[] = {
        { "-99996", &VelmoConfigManage::saveUserState, &VelmoConfigManage::getUserState, "1" },
        { "-99994", &VelmoConfigManage::saveBubbleStateOfHome, &VelmoConfigManage::getBubbleStateOfHome, "1" },
        { "-99991", &VelmoConfigManage::saveBabyBirthday, &VelmoConfigManage::getBabyBirthday, "it's \"1990-01-01\"; --红包" },
    };
    for (auto const& c : cases) {
        VelmoConfigManage manage;
        // A fresh store holds nothing for the key, so get gives nullopt before the save.
        EXPECT_EQ((manage.*c.get)(), std::nullopt) << c.key;
        ASSERT_TRUE((VelmoConfigManage().*c.save)(c.value)) << c.key;
        EXPECT_EQ((VelmoConfigManage().*c.get)(), c.value) << c.key;
        // The raw bytes equal the text's bytes, with quotes, a semicolon and Chinese characters
        // kept as they are.
        EXPECT_EQ(storedBytes(c.key), base::Value(bytes(c.value))) << c.key;
    }
    // These bytes go straight through the DAO under the user state's key, skipping the manager.
    ASSERT_TRUE(VelmoConfigDao().saveConfigWithKey("-99996", { 0xff, 0xfe }));
    EXPECT_EQ(VelmoConfigManage().getUserState(), std::nullopt) << "bytes that are no UTF-8 read as nothing";
}

TEST_F(ConfigManageTest, ObjectSettingsRoundTripAndReadAsNothingWhenAbsentOrUnreadable)
{
    VelmoConfigManage manage;
    // With nothing stored, the flag reads false, the date reads nullopt and the object reads nil.
    EXPECT_FALSE(manage.getUpdateNeverAsk());
    EXPECT_EQ(manage.getAppInstallUpdateDate(), std::nullopt);
    EXPECT_TRUE(manage.getOperationModel().isNil());

    ASSERT_TRUE(manage.saveUpdateNeverAsk(true));
    ASSERT_TRUE(manage.saveAppInstallUpdateDate(base::Date { 1700000000.5 }));
    ASSERT_TRUE(manage.saveTagsOfRecommend(base::Array { "mother", 3 }));
    ASSERT_TRUE(manage.saveStartBigBannerData(base::Dictionary { { "pic", "it's \"big\"" } }));
    EXPECT_FALSE(manage.saveStartImageDatas(base::Value())) << "nil saves nothing";

    VelmoConfigManage reader;
    EXPECT_TRUE(reader.getUpdateNeverAsk());
    EXPECT_EQ(reader.getAppInstallUpdateDate(), (base::Date { 1700000000.5 }));
    EXPECT_EQ(reader.getTagsOfRecommend(), base::Value(base::Array { "mother", 3 }));
    // The big banner data is read back through the generic getObjectValue with key -99997, so that
    // is the key saveStartBigBannerData uses.
    EXPECT_EQ(reader.getObjectValue(-99997), base::Value(base::Dictionary { { "pic", "it's \"big\"" } }));
    EXPECT_TRUE(reader.getStartImageDatas().isNil());
    // The raw store shows key -99998 still empty after the nil save.
    EXPECT_TRUE(storedBytes("-99998").isNil());

    ASSERT_TRUE(reader.saveUpdateNeverAsk(false));
    EXPECT_FALSE(VelmoConfigManage().getUpdateNeverAsk());
    // Bytes that are no archive under -99995 make the date read as nothing rather than fail.
    ASSERT_TRUE(VelmoConfigDao().saveConfig(-99995, bytes("not an archive")));
    EXPECT_EQ(VelmoConfigManage().getAppInstallUpdateDate(), std::nullopt);
}

TEST_F(ConfigManageTest, EachUserHasListsAndStatesUnderKeysOfTheirOwn)
{
    auto u1 = user("u1");
    auto u2 = user("u2");
    ASSERT_TRUE(VelmoConfigManage().saveFavoriteDealIdsOfUser(u1, base::Array { 7, 8 }));
    ASSERT_TRUE(VelmoConfigManage().saveFavoriteDealIdsOfUser(u2, base::Array { 9 }));
    ASSERT_TRUE(VelmoConfigManage().saveFavoriteShopIdsOfUser(u1, base::Array { 88 }));
    ASSERT_TRUE(VelmoConfigManage().saveSignSate(3, u1));
    // A null user still saves, under "deal_(null)", as checked below.
    ASSERT_TRUE(VelmoConfigManage().saveFavoriteDealIdsOfUser(nullptr, base::Array { 1 }));

    for (auto key : { "deal_u1", "deal_u2", "shop_u1", "deal_(null)" })
        EXPECT_TRUE(storedBytes(key).isData()) << key;
    // The sign state is stored as the text "3" under "__sign_u1", not as an archive.
    EXPECT_EQ(storedBytes("__sign_u1"), base::Value(bytes("3")));

    VelmoConfigManage manage;
    EXPECT_EQ(manage.getFavoriteDealIdsOfUser(u1), base::Value(base::Array { 7, 8 }));
    EXPECT_EQ(manage.getFavoriteShopIdsOfUser(u1), base::Value(base::Array { 88 }));
    // u2 has deal ids but no shop ids, so every list has its own key per user.
    EXPECT_TRUE(manage.getFavoriteShopIdsOfUser(u2).isNil());
    EXPECT_EQ(manage.getSignStateOfUser(u1), 3);
    // A user with no stored sign state reads 0.
    EXPECT_EQ(manage.getSignStateOfUser(u2), 0);

    ASSERT_TRUE(manage.saveFavoriteDealIdsOfUser(u1, base::Value())) << "nil ids remove the entry";
    EXPECT_TRUE(storedBytes("deal_u1").isNil());
    // A new user object with the same id finds the entry gone, so lookups go by id, not by object;
    // u2's list is untouched.
    EXPECT_TRUE(VelmoConfigManage().getFavoriteDealIdsOfUser(user("u1")).isNil());
    EXPECT_EQ(VelmoConfigManage().getFavoriteDealIdsOfUser(u2), base::Value(base::Array { 9 }));
}
