#include "app/account/services/KDPassportApi.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/RunLoop.h"
#include "tests/tools/standin/StandinTest.h"

#include <gtest/gtest.h>

namespace {

// The address service against the stand-in's HTTPS address endpoints, signed in through the
// stand-in passport: the sample addresses, then an address added, edited, made the default and
// deleted, each change read back from the server.
class AddressStandinTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        service = app::VelmoAddressManageService::create();
    }
    void TearDown() override
    {
        // Released before the base tear-down, the reverse of the order SetUp built them in.
        service.reset();
        StandinTest::TearDown();
    }

    void signIn()
    {
        std::optional<base::Dictionary> reply;
        // Both checks must hold before the user is stored, since a failed sign-in would otherwise
        // leave a session user built from nothing.
        ASSERT_TRUE(passportSignIn(reply));
        ASSERT_TRUE(reply);
        // Stored in the shared session, where `credentials` reads it; `list` calls made before
        // this send empty credentials.
        app::VelmoDataModelSingleton::sharedInstance()->session().user = app::KDUserVo::convertJSONToUser(base::Value(*reply));
    }
    base::Dictionary credentials()
    {
        auto const& user = app::VelmoDataModelSingleton::sharedInstance()->session().user;
        // With no user, or a user missing its id or token, both fields are still sent as empty
        // strings rather than left out; that is how the first list call in the test reaches the
        // server and gets a 401.
        return { { "user_id", user ? user->userId.value_or("") : "" }, { "access_token", user ? user->token.value_or("") : "" } };
    }

    // Runs one operation to its end; the completion's result, or nil after a failure (kept in `error`).
    template<class Call>
    base::Value run(Call call, base::Value const& params)
    {
        bool ended = false;
        base::Value result;
        // Cleared first so a failure from an earlier call can't make a later success look like a
        // failure.
        error.reset();
        ((*service).*call)(
            params, [&](base::Value const& value) { result = value, ended = true; },
            [&](kd::KDErrorDescription const& failure) { error = failure, ended = true; });
        // At most ten seconds; on a timeout the expectation fails and `result` is returned as it
        // stood, still nil.
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return ended; }, 10.0));
        return result;
    }
    std::vector<std::shared_ptr<app::VelmoAddressListVo>> list(base::Dictionary params = {})
    {
        // Set over the caller's params, so a user_id or access_token the caller passed is replaced
        // by the session's.
        for (auto const& [key, value] : credentials())
            params.set(key, value);
        std::vector<std::shared_ptr<app::VelmoAddressListVo>> addresses;
        auto const result = run(&app::VelmoAddressManageService::getAddressList, params);
        // Each entry of the reply's items becomes an address record, in the order the server
        // listed them.
        for (auto const& item : result["items"].array())
            addresses.push_back(item.objectAs<app::VelmoAddressListVo>());
        return addresses;
    }

    std::shared_ptr<app::VelmoAddressManageService> service;
    std::optional<kd::KDErrorDescription> error;
};

TEST_F(AddressStandinTest, ASignedInUserManagesTheirAddresses)
{
    // Before sign-in the credentials are empty and the server answers 401.
    list();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 401);

    signIn();
    auto samples = list();
    ASSERT_FALSE(error);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0]->receiverName, "王小红");
    EXPECT_EQ(samples[0]->provinceName + samples[0]->cityName + samples[0]->countyName, "北京北京市朝阳区");
    EXPECT_EQ(samples[0]->isDefault, 1);
    EXPECT_EQ(samples[1]->isDefault, 0);

    // The form as the add and edit calls take it: an empty Id means a new address, and the
    // ampersand in the address checks that it is sent and stored intact.
    base::Dictionary form { { "receiver_name", "张三丰" }, { "province_id", "440000" }, { "province_name", "广东" }, { "city_id", "441900" },
        { "city_name", "东莞市" }, { "county_id", "-1" }, { "county_name", " " }, { "address", "南城区鸿福路200号 & 3栋" },
        { "mobile", "13712345678" }, { "post_code", "523000" }, { "Id", "" }, { "isDefault", 0 } };
    auto added = run(&app::VelmoAddressManageService::addAddress, form);
    ASSERT_FALSE(error);
    EXPECT_EQ(added["ret"].toInt(), 0);
    // The new address's id, used to find it in every later step.
    auto const id = added["data"]["id"].text();
    auto afterAdd = list();
    ASSERT_EQ(afterAdd.size(), 3u);
    // A new address is listed after the two samples.
    EXPECT_EQ(afterAdd[2]->idStr, id);
    EXPECT_EQ(afterAdd[2]->address, "南城区鸿福路200号 & 3栋");

    // Editing sends the same form again with Id filled in.
    form.set("Id", id);
    form.set("address", "南城区鸿福路201号");
    run(&app::VelmoAddressManageService::editAddress, form);
    ASSERT_FALSE(error);
    auto detail = run(&app::VelmoAddressManageService::getAddressDetail, base::Dictionary { { "id", id } });
    EXPECT_EQ(detail["items"].objectAs<app::VelmoAddressListVo>()->address, "南城区鸿福路201号");

    // This call is what makes the address the default here: afterwards the list filtered by
    // default=1 holds only this address.
    run(&app::VelmoAddressManageService::getDefaultAddress, base::Dictionary { { "id", id } });
    auto defaults = list({ { "default", "1" } });
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0]->idStr, id);

    run(&app::VelmoAddressManageService::getDeleteAddress, base::Dictionary { { "id", id } });
    ASSERT_FALSE(error);
    // Deleting the default address leaves the two samples, with the first one the default again.
    auto afterDelete = list();
    ASSERT_EQ(afterDelete.size(), 2u);
    EXPECT_EQ(afterDelete[0]->isDefault, 1);
    auto gone = run(&app::VelmoAddressManageService::getAddressDetail, base::Dictionary { { "id", id } });
    // A deleted id still gets a detail reply, a record whose idStr is "0".
    EXPECT_EQ(gone["items"].objectAs<app::VelmoAddressListVo>()->idStr, "0");
    // Deleting the same id a second time fails with the server's message.
    run(&app::VelmoAddressManageService::getDeleteAddress, base::Dictionary { { "id", id } });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorMessage, "地址不存在或已删除");
}

} // namespace
