/*
 * Exercises the address service and its records against the fake transport. Records are read from
 * JSON into address objects, requests are built for each operation, and replies are routed to the
 * completion or the failure callback by their "ret". A host that is not HTTPS is refused, the
 * region list is read in the background, and the province lookup resolves a located city. Fixture
 * tests create a fresh service after the base setup. answer() replies to the oldest pending
 * request, and settle() runs held background work and then the main loop. The two plain TESTs need
 * neither the fixture nor a service.
 */
#include "app/core/LbsModel.h"
#include "app/orders/addresses/VelmoAddressBVO.h"
#include "app/orders/addresses/VelmoAddressCityVo.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "platform/base/Json.h"
#include "tests/app/orders/addresses/AddressTest.h"

#include <gtest/gtest.h>

using namespace app;
using address_testing::Outcome;

namespace {

class AddressServiceTest : public address_testing::AddressTest {
protected:
    void SetUp() override
    {
        AddressTest::SetUp();
        // Created only after the base setup has installed the hosts, the bundle path, the region
        // file and the signed-in user.
        service = VelmoAddressManageService::create();
    }

    std::shared_ptr<VelmoAddressManageService> service;
};

// A location model whose reported city name each test sets; its coordinate is the default value.
struct LocatedCity : LbsModel {
    std::optional<std::string> name;
    Coordinate2D coordinate2D() const override { return {}; }
    std::optional<std::string> gpsAddressCityName() const override { return name; }
};

// Builds one region record from an id, a name and a parent id, so lookup tables can be written
// inline.
std::shared_ptr<VelmoAddressCityVo> region(char const* id, char const* name, char const* parent)
{
    auto made = std::make_shared<VelmoAddressCityVo>();
    made->cityId = id;
    made->name = name;
    made->parentId = parent;
    return made;
}

TEST(AddressRecords, AddressObjectsReadTextsFlagsAndNullsAsMissing)
{
    // A numeric id reads as the text "20101", and a null mobile reads as empty text. The text flag
    // "1" gives isDefault 1, and isFar false gives isRemote false.
    auto address = VelmoAddressBVO::wrapperAddressVo(*base::parseJson(
        R"({"id":20101,"userId":"10001","receiverName":"王小红","mobile":null,"postCode":"100020","provinceId":"110000",)"
        R"("provinceName":"北京","cityId":"110100","cityName":"北京市","countyId":"110105","countyName":"朝阳区",)"
        R"("address":"建国路88号","tel":"65001234","telCode":"010","telExtNumber":"","isDefault":"1","isFar":false})"));
    EXPECT_EQ(address->idStr, "20101");
    EXPECT_EQ(address->receiverName, "王小红");
    EXPECT_EQ(address->mobile, "");
    EXPECT_EQ(address->provinceName + address->cityName + address->countyName, "北京北京市朝阳区");
    EXPECT_EQ(address->tel, "65001234");
    EXPECT_EQ(address->isDefault, 1);
    EXPECT_FALSE(address->isRemote);

    struct Case {
        char const* flag;
        int isDefault;
    };
    // The same literal is fed to both flags. true, 2, "1", " +01" and "yes" all read as set; "0",
    // "false", 0, null and "" read as unset.
    for (auto const& c : std::initializer_list<Case> { { R"("1")", 1 }, { "true", 1 }, { "2", 1 }, { R"(" +01")", 1 }, { R"("yes")", 1 },
             { R"("0")", 0 }, { R"("false")", 0 }, { "null", 0 }, { "0", 0 }, { R"("")", 0 } }) {
        SCOPED_TRACE(c.flag);
        auto read = VelmoAddressBVO::wrapperAddressVo(*base::parseJson(std::string(R"({"isDefault":)") + c.flag + R"(,"isFar":)" + c.flag + "}"));
        EXPECT_EQ(read->isDefault, c.isDefault);
        EXPECT_EQ(read->isRemote, c.isDefault == 1);
    }
    // With no isDefault key at all, the flag reads as 0.
    EXPECT_EQ(VelmoAddressBVO::wrapperAddressVo(base::Value::emptyDictionary())->isDefault, 0);
}

// addUserInfo writes the signed-in user's id and token into the dictionary it is given.
TEST_F(AddressServiceTest, CredentialsAreTheSignedInUsersOrEmpty)
{
    base::Dictionary params;
    VelmoAddressBVO::addUserInfo(params);
    EXPECT_EQ(params["user_id"].text(), userId);
    EXPECT_EQ(params["access_token"].text(), token);
    // With no user, both keys are still written as texts, and the earlier values are overwritten
    // with empty ones.
    VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
    VelmoAddressBVO::addUserInfo(params);
    EXPECT_TRUE(params["user_id"].isText() && params["user_id"].text().empty());
    EXPECT_TRUE(params["access_token"].isText() && params["access_token"].text().empty());
}

// Each operation's method, path and parameters: the list sends the caller's own, the others add
// the user's id and token; values are encoded one by one, so the token's "&" and "=" stay inside it.
TEST_F(AddressServiceTest, RequestsGoToTheirPathsWithTheirParameters)
{
    using Call = void (VelmoAddressManageService::*)(base::Value const&, VelmoAddressManageService::Completion,
        VelmoAddressManageService::Failure);
    struct Case {
        Call call;
        char const* method;
        char const* path;
        base::Dictionary params;
        Fields sent;
    };
    Case const cases[] = {
        { &VelmoAddressManageService::getAddressList, "GET", "/address", { { "user_id", "7" }, { "access_token", "a&b" }, { "default", "1" } },
            { { "user_id", "7" }, { "access_token", "a&b" }, { "default", "1" } } },
        { &VelmoAddressManageService::getAddressDetail, "GET", "/address/queryAddressById", { { "id", "20101" } },
            { { "id", "20101" }, { "user_id", userId }, { "access_token", token } } },
        { &VelmoAddressManageService::getDefaultAddress, "GET", "/address/default", { { "id", "20101" } },
            { { "id", "20101" }, { "user_id", userId }, { "access_token", token } } },
        { &VelmoAddressManageService::getDeleteAddress, "GET", "/address/delete", { { "id", "20101" } },
            { { "id", "20101" }, { "user_id", userId }, { "access_token", token } } },
        { &VelmoAddressManageService::addAddress, "POST", "/address/add", { { "receiver_name", "张三" }, { "address", "南山区 1号&2" } },
            { { "receiver_name", "张三" }, { "address", "南山区 1号&2" }, { "user_id", userId }, { "access_token", token } } },
        { &VelmoAddressManageService::editAddress, "POST", "/address/edit", { { "Id", "20101" } },
            { { "Id", "20101" }, { "user_id", userId }, { "access_token", token } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        ((*service).*c.call)(c.params, {}, {});
        // The call is answered at the end of each pass, so last() is always the request this pass
        // just sent.
        auto const& sent = transport().last();
        EXPECT_EQ(sent.request.method, c.method);
        EXPECT_EQ(lastPath(), std::string(host) + c.path);
        // GET parameters are read from the query and POST parameters from the form body. Both are
        // decoded pair by pair, so the comparison is of decoded maps and not of raw encoded text.
        EXPECT_EQ(std::string(c.method) == "GET" ? lastQuery() : decodePairs(sent.bodyText()), c.sent);
        // Answers the request so that no request is left pending when the next case runs.
        answer(R"({"ret":0})");
    }
}

TEST_F(AddressServiceTest, RepliesReachTheCallbacksByTheirRet)
{
    struct Case {
        char const* name;
        std::string reply;
        int completions;
        int failures;
    };
    // Sends a list request with no parameters, answers it with the given body, and returns what
    // the callbacks received.
    auto list = [&](std::string const& reply) {
        Outcome outcome;
        service->getAddressList(base::Value::emptyDictionary(), outcome.completion(), outcome.failure());
        answer(reply);
        return outcome;
    };

    // ret 0 with a data array completes once. "items" holds one list record per element in order,
    // and ret is copied into the result.
    auto three = list(R"({"ret":0,"data":[{"id":"1","receiverName":"甲"},{"id":"2","receiverName":"乙"},{"id":"3","receiverName":"丙"}]})");
    ASSERT_EQ(three.completions, 1);
    ASSERT_EQ(three.result["items"].count(), 3u);
    EXPECT_EQ(three.result["items"].at(2).objectAs<VelmoAddressListVo>()->receiverName, "丙");
    EXPECT_EQ(three.result["ret"].toInt(), 0);

    // A ret given as the text "0" still completes. With no data the items array is empty, and ret
    // keeps its text form.
    auto textRet = list(R"({"ret":"0"})");
    EXPECT_EQ(textRet.result["items"].count(), 0u);
    EXPECT_EQ(textRet.result["ret"].text(), "0");

    // A body that is not JSON still completes, with an empty items array and no "ret" key.
    auto notJson = list("<html>busy</html>");
    ASSERT_EQ(notJson.completions, 1);
    EXPECT_TRUE(notJson.result["items"].isArray());
    EXPECT_FALSE(notJson.result.contains("ret"));

    // A nonzero ret, whether a number or text, fails with errorCode 3 and the reply's msg as
    // errorMessage.
    for (auto const& refused : { R"({"ret":3,"msg":"地址不存在"})", R"({"ret":"3","msg":"地址不存在"})" }) {
        auto outcome = list(refused);
        ASSERT_EQ(outcome.failures, 1) << refused;
        EXPECT_EQ(outcome.error->errorCode, 3);
        EXPECT_EQ(outcome.error->errorMessage, "地址不存在");
    }

    Outcome lost;
    service->getAddressList(base::Value::emptyDictionary(), lost.completion(), lost.failure());
    // A dropped connection reaches only the failure callback.
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(lost.failures, 1);
    EXPECT_EQ(lost.completions, 0);

    Outcome detail;
    service->getAddressDetail(base::Dictionary { { "id", "9" } }, detail.completion(), detail.failure());
    // A detail reply whose data is an array calls neither callback.
    answer(R"({"ret":0,"data":[]})");
    EXPECT_EQ(detail.completions + detail.failures, 0);
    service->getAddressDetail(base::Dictionary { { "id", "9" } }, detail.completion(), detail.failure());
    // When data is an object, the single record is placed under "items" itself and not inside an
    // array.
    answer(R"({"ret":0,"data":{"id":"0"}})");
    ASSERT_EQ(detail.completions, 1);
    EXPECT_EQ(detail.result["items"].objectAs<VelmoAddressListVo>()->idStr, "0");

    Outcome added;
    service->addAddress(base::Value::emptyDictionary(), added.completion(), added.failure());
    // The add reply reaches the completion unchanged, as the whole parsed body.
    answer(R"({"ret":0,"msg":"成功","data":{"id":"20103"}})");
    EXPECT_EQ(added.result, *base::parseJson(R"({"ret":0,"msg":"成功","data":{"id":"20103"}})"));
}

TEST_F(AddressServiceTest, NothingIsSentToAHostThatIsNotHttps)
{
    // The hosts file is rewritten with a plain http API host, and the host table is reset so the
    // new file is read.
    auto hosts = (tempRoot() / "plain.json").string();
    ASSERT_TRUE(base::FileManager::writeAtomically(hosts, R"({"hosts":{"buyApi":"http://buy.test"}})"));
    ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
    kd::HostTable::resetForTesting();
    Outcome outcome;
    service->getDeleteAddress(base::Dictionary { { "id", "1" } }, outcome.completion(), outcome.failure());
    // The delete is refused before anything reaches the transport, and only the failure callback
    // runs, with the service's insecure-host code.
    EXPECT_TRUE(transport().requests().empty());
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error->errorCode, VelmoAddressManageService::insecureHostCode);
}

TEST_F(AddressServiceTest, TheRegionListIsReadInTheBackgroundInFileOrder)
{
    Outcome outcome;
    service->getCitiesList(outcome.completion());
    // The list is read off the calling thread, so nothing completes until settle() runs both
    // queues.
    EXPECT_EQ(outcome.completions, 0);
    settle();
    ASSERT_EQ(outcome.completions, 1);
    auto const& items = outcome.result["items"];
    // The shipped file holds more than 200 regions. Its first line is Beijing, whose parent id "1"
    // marks it as a province.
    ASSERT_GT(items.count(), 200u);
    auto first = items.at(0).objectAs<VelmoAddressCityVo>();
    EXPECT_EQ(first->cityId, "110000");
    EXPECT_EQ(first->name, "北京");
    EXPECT_EQ(first->parentId, "1");
    EXPECT_EQ(first->pinyin, "beijing");

    // Deletes the cached region file that the fixture copied into the database folder.
    ASSERT_TRUE(base::FileManager::remove(*kd::KDFileUtil::getDbFilePath("addressCity.txt")));
    Outcome missing;
    service->getCitiesList(missing.completion());
    settle();
    // A missing file still completes exactly once, with an empty items array.
    ASSERT_EQ(missing.completions, 1);
    EXPECT_EQ(missing.result["items"].count(), 0u);
}

// The province is the matched region itself when it is one, else the parent of a matched city;
// a district (whose parent is a city) and no match at all give Beijing.
TEST(AddressProvinceLookup, FindsTheProvinceOneLevelUp)
{
    // Provinces have parent "1". 西湖区 appears twice as a district whose parent is a city, and 中山
    // names both a city under 广东 and a district whose parent is not in the table.
    VelmoAddressManageService::Regions const regions = {
        region("110000", "北京", "1"),
        region("110100", "北京市", "110000"),
        region("330000", "浙江", "1"),
        region("330100", "杭州市", "330000"),
        region("330106", "西湖区", "330100"),
        region("360000", "江西", "1"),
        region("360103", "西湖区", "360100"),
        region("440000", "广东", "1"),
        region("442000", "中山市", "440000"),
        region("210202", "中山区", "210200"),
    };
    struct Case {
        char const* located;
        char const* id;
        char const* name;
    };
    // 杭州 matches 杭州市, whose parent is 浙江, and 浙江 matches itself. 西湖 only matches districts and
    // falls back to 北京. 中山 is expected to give 中山市's parent 广东. 拉萨 has no match and gives 北京, as
    // does an empty name.
    for (auto const& c : std::initializer_list<Case> { { "杭州", "330000", "浙江" }, { "浙江", "330000", "浙江" }, { "西湖", "110000", "北京" },
             { "中山", "440000", "广东" }, { "拉萨", "110000", "北京" }, { "", "110000", "北京" } }) {
        SCOPED_TRACE(c.located);
        auto province = VelmoAddressManageService::locationProvince(regions, c.located);
        EXPECT_EQ(province->cityId, c.id);
        EXPECT_EQ(province->name, c.name);
    }
}

TEST_F(AddressServiceTest, TheLocatedProvinceComesAtOnceWithoutALocationElseFromTheList)
{
    Outcome outcome;
    // With no location model set, the default province arrives synchronously, before any
    // background work has run.
    service->getLocationProvince(outcome.completion());
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.result["locationProvince"].objectAs<VelmoAddressCityVo>()->cityId, "110000");

    auto located = std::make_shared<LocatedCity>();
    located->name = "深圳";
    // Sets the shared location model that the service reads the city name from.
    VelmoDataModelSingleton::sharedInstance()->place().lbsModel = located;
    Outcome found;
    service->getLocationProvince(found.completion());
    // With a located city, the province is looked up in the region list read in the background, so
    // the completion waits for settle().
    EXPECT_EQ(found.completions, 0);
    settle();
    ASSERT_EQ(found.completions, 1);
    auto province = found.result["locationProvince"].objectAs<VelmoAddressCityVo>();
    // 深圳 resolves through the shipped list to 广东, 440000.
    EXPECT_EQ(province->cityId, "440000");
    EXPECT_EQ(province->name, "广东");

    located->name = "";
    Outcome empty;
    service->getLocationProvince(empty.completion());
    // A model whose name is empty still takes the background path, and it then gives 北京.
    EXPECT_EQ(empty.completions, 0);
    settle();
    EXPECT_EQ(empty.result["locationProvince"].objectAs<VelmoAddressCityVo>()->name, "北京");
    // Clears the shared location model so that later tests start without one.
    VelmoDataModelSingleton::sharedInstance()->place().lbsModel = nullptr;
}

} // namespace
