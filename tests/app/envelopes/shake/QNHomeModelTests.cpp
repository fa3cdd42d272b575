/*
 * Tests for QNHomeModel, built on the EnvelopeTest fixture. Each test starts one of the model's
 * load operations with an Outcome that counts completions and failures. It then answers the
 * pending request with an HTTP status and body, or fails the connection, and checks what the model
 * stored and what the caller heard. The fixture's state() flattens the fields the shake screen
 * reads into one string, so a table of cases can compare a whole result in a single expectation.
 * Expected queries are assembled from deviceQuery and productQuery with join. Later tests cover
 * overlapping shakes, a model dropped mid-request, and the layout of deals into rows.
 */
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/services/QNFendraService.h"
#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Json.h"
#include "tests/app/envelopes/EnvelopeTest.h"

#include <gtest/gtest.h>

using app::QNHomeModel;
using envelope_testing::Outcome;

namespace {

class HomeModelTest : public envelope_testing::EnvelopeTest {
protected:
    void SetUp() override
    {
        EnvelopeTest::SetUp();
        // The model is created after the base SetUp so it reads the device settings the base
        // fixture leaves in place. The first test shows that fdid is taken when the model is
        // created, not later.
        model = QNHomeModel::create();
    }

    using Load = void (QNHomeModel::*)(base::Value const&, QNHomeModel::Completion, QNHomeModel::Failure);

    // Every operation shares the Load signature, so table-driven tests can pass a member-function
    // pointer and run any of them through this one call. The outcome's completion and failure are
    // the callbacks handed to the model. params defaults to an empty value.
    void load(Load operation, Outcome& outcome, base::Value const& params = {})
    {
        ((*model).*operation)(params, outcome.completion(), outcome.failure());
    }

    // The model's state that the shake screen reads, in one comparable line.
    std::string state() const
    {
        // "none" means no coupon item is set. A missing id or ticket name prints "?", so an item
        // carrying only the id "old" reads "old/?".
        std::string coupon = "none";
        if (auto const& item = model->couponItem())
            coupon = item->vo->shopPriceId.value_or("?") + "/" + item->vo->ticketName.value_or("?");
        // A balance with no value prints "unknown", and bools print as 1 or 0. A key with no value
        // prints "<nil>", while an empty key prints nothing after "key=", so the two cases stay
        // distinguishable.
        return "shakes=" + std::to_string(model->totalShake()) + " balance=" + (model->totalPrice() ? std::to_string(*model->totalPrice()) : "unknown")
            + " add=" + std::to_string(model->addPrice()) + " addOut=" + std::to_string(model->addPriceNotLogin())
            + " share=" + std::to_string(model->hasShare()) + " coupon=" + coupon + " key="
            + model->apikey().value_or("<nil>") + " fail=" + model->failCode();
    }

    // The entries every request carries about the device. The device-id test shows the token is
    // computed from openudid and fdid.
    static Query deviceQuery() { return { { "openudid", openudid }, { "fdid", fdid }, { "platform", "iphone" }, { "token", token } }; }
    // Extra entries sent by the shake and claim requests, ahead of the device entries.
    static Query productQuery()
    {
        return { { "productkey", "fendra" }, { "version", "1.1.0" }, { "channelid", partner }, { "source", "0" } };
    }
    // a is taken by value, so the query lists in the case tables are never altered. b's entries
    // are inserted into the copy.
    static Query join(Query a, Query const& b)
    {
        a.insert(b.begin(), b.end());
        return a;
    }

    // Reset in the closed-screen test to check what pending requests do once the owner lets the
    // model go.
    std::shared_ptr<QNHomeModel> model;
};

// A "shopprize" member spliced into reply bodies. With an id and a ticket name present it produces
// a coupon that state() shows as "301/" plus the ticket name. share_text is null so that
// shareString comes back empty.
constexpr char const* couponPrize = R"("shopprize":{"id":301,"prize_image":"http://img.test/c.png","ticket_id":"T9",)"
                                    R"("ticket_name":"满100减20","descript_url":"http://shop.test/use","share_text":null})";

} // namespace

TEST_F(HomeModelTest, StartsWithTheDeviceIdsAndEmptyTexts)
{
    EXPECT_EQ(model->openudid(), openudid);
    EXPECT_EQ(model->fdid(), fdid);
    // Key and code start as empty strings rather than as empty optionals.
    EXPECT_EQ(model->apikey(), std::optional<std::string>(""));
    EXPECT_EQ(model->code(), std::optional<std::string>(""));
    EXPECT_EQ(model->failCode(), "");
    EXPECT_TRUE(model->displayAsGrid());
    EXPECT_TRUE(model->fendraService());

    // No advertising id without tracking, nor before system 6.0.
    base::DeviceIds::setAdvertisingTrackingEnabled(false);
    // With advertising tracking off, a newly created model has an empty fdid.
    EXPECT_EQ(QNHomeModel::create()->fdid(), "");
    base::DeviceIds::setAdvertisingTrackingEnabled(true);
    // Tracking is back on, but a device reporting system "5.1" still gets an empty fdid.
    base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, "5.1"));
    EXPECT_EQ(QNHomeModel::create()->fdid(), "");
}

TEST_F(HomeModelTest, EachOperationSendsItsQuery)
{
    // These three settings feed the claim query, which must carry bind=1, the code and the key.
    model->setIsFirstBind(true);
    model->setCode("4321");
    model->setApikey("key-7");
    // mobilenum has no counterpart in the model's query, so it survives. platform collides with
    // the model's "iphone" and loses.
    base::Dictionary const caller { { "mobilenum", "13800138000" }, { "platform", "android" } };
    struct Case {
        char const* name;
        Load operation;
        char const* path;
        Query query;
    };
    // Claim and coupon claim share the addprize path. Only the coupon claim omits token, bind and
    // code. The balance query adds showlist=0.
    Case const cases[] = {
        { "prize configuration", &QNHomeModel::loadUserFendraInformation, "/api/v2/prizeconfig", deviceQuery() },
        { "SMS code", &QNHomeModel::loadPushVerifyCode, "/api/v2/verifycode", deviceQuery() },
        { "shake", &QNHomeModel::loadShakeResult, "/api/v2/shakeprize", join(productQuery(), deviceQuery()) },
        { "shake signed out", &QNHomeModel::loadShakeResultNotLogin, "/api/v2/shakeprizenotlogin",
            join(productQuery(), deviceQuery()) },
        { "claim", &QNHomeModel::loadAddFendraResult, "/api/v2/addprize",
            join(join(productQuery(), deviceQuery()), { { "apikey", "key-7" }, { "bind", "1" }, { "code", "4321" } }) },
        { "balance", &QNHomeModel::loadMyPriceResult, "/api/v2/myprize", join(deviceQuery(), { { "showlist", "0" } }) },
        { "share", &QNHomeModel::loadShareResult, "/api/v2/shareprize", deviceQuery() },
        { "coupon claim", &QNHomeModel::loadAddCouponResult, "/api/v2/addprize",
            join(productQuery(), { { "openudid", openudid }, { "fdid", fdid }, { "platform", "iphone" }, { "apikey", "key-7" } }) },
        { "delete count", &QNHomeModel::loadDeleteCount, "/api/v2/testdelcount", deviceQuery() },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        load(c.operation, outcome, caller);
        // Every path is the fixture's host followed by the operation's path.
        EXPECT_EQ(lastPath(), std::string(host) + c.path);
        // The caller's entries stay; the model's own win over them.
        EXPECT_EQ(lastQuery(), join(c.query, { { "mobilenum", "13800138000" } }));
    }
}

TEST_F(HomeModelTest, TheDeviceIdIsReadAgainForConfigurationAndSmsCode)
{
    // Clearing the id before the configuration load shows the model reads it again. It stores ""
    // and signs the token over "" and fdid.
    base::DeviceIds::setOpenUdid("");
    Outcome outcome;
    load(&QNHomeModel::loadUserFendraInformation, outcome);
    EXPECT_EQ(model->openudid(), "");
    // The token is taken over the values the request carries.
    EXPECT_EQ(lastQuery(), (Query { { "openudid", "" }, { "fdid", fdid }, { "platform", "iphone" }, { "token", app::QNFendraService::requestToken("", fdid) } }));
}

TEST_F(HomeModelTest, ThePrizeConfigurationIsStored)
{
    struct Case {
        char const* name;
        char const* body;
        int shakes;
        bool share;
        bool verify;
        std::size_t prices;
        std::string failText; // under code "2"
    };
    // The cases run in order on one model, so "nothing changes" relies on what "everything" left:
    // 3 shakes, share on, verify on, three prices and the fail text. Members of the wrong type (an
    // object pricelist, a null count, a string failmessage) are skipped rather than clearing
    // anything. "flags off" shows that 0, "0" and an empty list do clear.
    Case const cases[] = {
        { "everything", R"({"pricelist":[1,2,5],"remaincount":"3","failmessage":{"2":"再接再厉"},"share":1,"verifyswitch":true})",
            3, true, true, 3, "再接再厉" },
        { "nothing changes", R"({"pricelist":{"a":1},"remaincount":null,"failmessage":"x"})", 3, true, true, 3, "再接再厉" },
        { "flags off", R"({"share":0,"verifyswitch":"0","remaincount":0,"pricelist":[]})", 0, false, false, 0, "再接再厉" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        load(&QNHomeModel::loadUserFendraInformation, outcome);
        answer(200, c.body);
        EXPECT_EQ(outcome.completions, 1);
        // The completion receives a nil reply, not the body.
        EXPECT_TRUE(outcome.reply.isNil());
        EXPECT_EQ(model->totalShake(), c.shakes);
        EXPECT_EQ(model->hasShare(), c.share);
        EXPECT_EQ(model->verifySwitch(), c.verify);
        EXPECT_EQ(model->fendraPriceCategory().size(), c.prices);
        EXPECT_EQ(model->failMessageDic().get("2").text(), c.failText);
    }
    Outcome failed;
    load(&QNHomeModel::loadUserFendraInformation, failed);
    // A reply that is not an object fails. The count stays 0 from the last case.
    answer(200, "[]");
    EXPECT_EQ(failed.failures, 1);
    EXPECT_EQ(model->totalShake(), 0);
}

TEST_F(HomeModelTest, ASignedInShakeStoresItsResult)
{
    struct Case {
        char const* name;
        int httpStatus;
        std::string body;
        bool succeeds;
        char const* state;
    };
    std::string const coupon = couponPrize;
    // Each case starts from shakes=9 balance=50 add=0 addOut=0 and a coupon "old".
    Case const cases[] = {
        { "cash win", 200, R"({"status":1,"remaincount":2,"totalprice":55,"addprice":5,"price":5,"share":1,)" + coupon + "}", true,
            "shakes=2 balance=55 add=5 addOut=5 share=1 coupon=old/? key= fail=" },
        { "coupon win", 200, R"({"status":1,"remaincount":"2","totalprice":50,"addprice":0,)" + coupon + "}", true,
            "shakes=2 balance=50 add=0 addOut=0 share=0 coupon=301/满100减20 key= fail=" },
        { "nothing won", 200, R"({"status":1,"remaincount":1,"addprice":0,"msgcode":3})", true,
            "shakes=1 balance=50 add=0 addOut=0 share=0 coupon=none key= fail=3" },
        { "no addprice keeps the coupon", 200, R"({"status":1,"remaincount":1,"msgcode":"a"})", true,
            "shakes=1 balance=50 add=0 addOut=0 share=0 coupon=old/? key= fail=a" },
        { "null members change nothing", 200, R"({"status":1,"remaincount":null,"addprice":null,"totalprice":null})", true,
            "shakes=9 balance=50 add=0 addOut=0 share=0 coupon=old/? key= fail=" },
        // Numbers are taken at their integer value, a fraction cut toward zero.
        { "fractions", 200, R"({"status":1,"remaincount":2.9,"totalprice":52.7,"addprice":2.5,"price":"2.5"})", true,
            "shakes=2 balance=52 add=2 addOut=2 share=0 coupon=old/? key= fail=" },
        { "a coupon under a fraction", 200, R"({"status":1,"remaincount":2,"addprice":0.5,)" + coupon + "}", true,
            "shakes=2 balance=50 add=0 addOut=0 share=0 coupon=301/满100减20 key= fail=" },
        // Negative numbers are taken as they are: no chances left reads as none, not as the old
        // count.
        { "negative members", 200, R"({"status":1,"remaincount":-1,"totalprice":-5,"addprice":-2,"price":"-3"})", true,
            "shakes=-1 balance=-5 add=-2 addOut=-3 share=0 coupon=old/? key= fail=" },
        // A text is read for the whole number it starts with (none: 0), a truth value as 1 or 0.
        { "texts and truth values", 200, R"({"status":1,"remaincount":"abc","totalprice":true,"addprice":"1e3","price":" 7次"})", true,
            "shakes=0 balance=1 add=1 addOut=7 share=0 coupon=old/? key= fail=" },
        { "a coupon under a text without a number", 200, R"({"status":1,"remaincount":false,"addprice":"免费",)" + coupon + "}", true,
            "shakes=0 balance=50 add=0 addOut=0 share=0 coupon=301/满100减20 key= fail=" },
        // A list or an object has no integer value: counts keep what they had, the balance is
        // unknown.
        { "lists and objects", 200, R"({"status":1,"remaincount":[3],"totalprice":{"v":1},"addprice":[],"price":{}})", true,
            "shakes=9 balance=unknown add=0 addOut=0 share=0 coupon=old/? key= fail=" },
        // Numbers past an int are not cut to one (4294967295 read as -1): counts keep what they
        // had, and the balance is unknown.
        { "huge members", 200, R"({"status":1,"remaincount":4294967295,"addprice":1e300,"totalprice":9223372036854775807,"price":-2147483649})", true,
            "shakes=9 balance=unknown add=0 addOut=0 share=0 coupon=old/? key= fail=" },
        { "refused stores nothing", 200, R"({"status":0,"msg":"没有机会了"})", false,
            "shakes=9 balance=50 add=0 addOut=0 share=0 coupon=old/? key= fail=" },
        { "server error", 500, "", false, "shakes=9 balance=50 add=0 addOut=0 share=0 coupon=old/? key= fail=" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same state, so cases do not depend on one another.
        model->setTotalShake(9);
        model->setTotalPrice(50);
        model->setAddPrice(0);
        model->setAddPriceNotLogin(0);
        model->setHasShare(false);
        model->setFailCode("");
        // A fresh item each time, carrying only the id, so state() shows "old/?".
        auto old = std::make_shared<app::QNCouponItem>();
        old->vo->shopPriceId = "old";
        model->setCouponItem(old);

        Outcome outcome;
        load(&QNHomeModel::loadShakeResult, outcome);
        // The flag is set as soon as the request goes out. It is cleared on every answer, success
        // or failure.
        EXPECT_TRUE(model->isShakingRequest());
        answer(c.httpStatus, c.body);
        EXPECT_EQ(outcome.completions, c.succeeds ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.succeeds ? 0 : 1);
        EXPECT_FALSE(model->isShakingRequest());
        EXPECT_EQ(state(), c.state);
    }
}

TEST_F(HomeModelTest, ACouponIsReadFromTheShopPrize)
{
    Outcome outcome;
    load(&QNHomeModel::loadShakeResult, outcome);
    // Each field of shopprize lands in its own coupon field. The numeric id 301 is kept as the
    // text "301".
    answer(200, std::string(R"({"status":1,"addprice":0,)") + couponPrize + "}");
    ASSERT_TRUE(model->couponItem());
    auto const& vo = *model->couponItem()->vo;
    EXPECT_EQ(vo.shopPriceId, "301");
    EXPECT_EQ(vo.prizeImageString, "http://img.test/c.png");
    EXPECT_EQ(vo.ticketIdString, "T9");
    EXPECT_EQ(vo.ticketName, "满100减20");
    EXPECT_EQ(vo.descriptUrl, "http://shop.test/use");
    EXPECT_EQ(vo.shareString, std::nullopt);

    // An empty object, a missing id, a null id or a list all leave no coupon, so the id is what
    // makes a coupon.
    for (auto const* prize : { R"("shopprize":{})", R"("shopprize":{"ticket_name":"x"})", R"("shopprize":{"id":null})",
             R"("shopprize":[1])" }) {
        SCOPED_TRACE(prize);
        // The same outcome is reused, so only the coupon is checked here.
        load(&QNHomeModel::loadShakeResult, outcome);
        answer(200, std::string(R"({"status":1,"addprice":0,)") + prize + "}");
        EXPECT_FALSE(model->couponItem());
    }
}

TEST_F(HomeModelTest, ASignedOutShakeStoresItsResultAndClaimKey)
{
    struct Case {
        char const* name;
        std::string body;
        bool succeeds;
        int errorCode;
        char const* state;
    };
    std::string const coupon = couponPrize;
    // The cases chain on one model. "nothing won" keeps shakes 1 and key k2 from the case before,
    // because the reply has neither member. price goes to addPriceNotLogin, and apikey is stored
    // as the claim key.
    Case const cases[] = {
        { "cash win", R"({"status":1,"price":8,"apikey":"k1","share":0,"remaincount":2})", true, 0,
            "shakes=2 balance=0 add=0 addOut=8 share=0 coupon=none key=k1 fail=" },
        { "coupon win", R"({"status":1,"price":0,"apikey":"k2","remaincount":1,)" + coupon + "}", true, 0,
            "shakes=1 balance=0 add=0 addOut=0 share=0 coupon=301/满100减20 key=k2 fail=" },
        { "nothing won", R"({"status":1,"price":0,"msgcode":4})", true, 0,
            "shakes=1 balance=0 add=0 addOut=0 share=0 coupon=none key=k2 fail=4" },
        // A result without its amount is no result: the screen hears of it as a failure.
        { "status 1 without price", R"({"status":1,"apikey":"k3","remaincount":0})", false, 1,
            "shakes=1 balance=0 add=0 addOut=0 share=0 coupon=none key=k2 fail=4" },
        { "refused", R"({"status":-1,"msg":"今天的机会用完了"})", false, -1,
            "shakes=1 balance=0 add=0 addOut=0 share=0 coupon=none key=k2 fail=4" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        load(&QNHomeModel::loadShakeResultNotLogin, outcome);
        answer(200, c.body);
        EXPECT_EQ(outcome.completions, c.succeeds ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.succeeds ? 0 : 1);
        if (!c.succeeds) {
            // In both failing cases errorCode is the reply's status: 1 when price is missing, -1
            // when refused. Neither case stores anything, not even the key k3.
            EXPECT_EQ(outcome.error->errorCode, c.errorCode);
        }
        EXPECT_FALSE(model->isShakingRequest());
        EXPECT_EQ(state(), c.state);
    }

    // With cash already credited, a signed-out win leaves the coupon alone.
    model->setAddPrice(3);
    Outcome outcome;
    load(&QNHomeModel::loadShakeResultNotLogin, outcome);
    answer(200, R"({"status":1,"price":0,)" + coupon + "}");
    // The chain has already left the coupon at none, and this win with price 0 does not set one
    // while addPrice is 3.
    EXPECT_FALSE(model->couponItem());
}

TEST_F(HomeModelTest, OnlyTheShakeInProgressIsHandedOn)
{
    // Two shakes in flight: the earlier one's answer is ignored altogether.
    Outcome first;
    Outcome second;
    load(&QNHomeModel::loadShakeResult, first);
    load(&QNHomeModel::loadShakeResult, second);
    // Both requests are in flight. The earlier is answered first and must neither store nor call
    // back, and the flag stays set for the later one.
    auto const pending = transport().pending();
    ASSERT_EQ(pending.size(), 2u);
    ASSERT_TRUE(transport().respondTo(pending[0], 200, R"({"status":1,"remaincount":7,"addprice":9})"));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(first.completions + first.failures, 0);
    EXPECT_TRUE(model->isShakingRequest());
    EXPECT_EQ(model->totalShake(), 0);
    EXPECT_EQ(model->addPrice(), 0);
    ASSERT_TRUE(transport().respondTo(pending[1], 200, R"({"status":1,"remaincount":6,"addprice":2})"));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(second.completions, 1);
    EXPECT_FALSE(model->isShakingRequest());
    // Only the latest shake's answer reaches the model and its caller: 6, not 7.
    EXPECT_EQ(model->totalShake(), 6);

    // A shake given up (or no longer marked in progress) stores its answer but hands on nothing;
    // the flag ends cleared either way.
    struct Case {
        char const* name;
        bool outTime;
        bool shaking;
        bool connects;
    };
    Case const cases[] = {
        { "out of time, reply", true, true, true },
        { "out of time, failure", true, true, false },
        { "no longer in progress, reply", false, false, true },
        { "no longer in progress, failure", false, false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        load(&QNHomeModel::loadShakeResultNotLogin, outcome);
        // Set after the request goes out, as when the screen gives up or resets the flag while
        // waiting.
        model->setIsShakeOutTime(c.outTime);
        model->setIsShakingRequest(c.shaking);
        if (c.connects)
            answer(200, R"({"status":1,"price":4,"remaincount":3})");
        else
            failConnection();
        EXPECT_EQ(outcome.completions + outcome.failures, 0);
        EXPECT_FALSE(model->isShakingRequest());
        if (c.connects) {
            // A reply is still stored even though no callback runs.
            EXPECT_EQ(model->addPriceNotLogin(), 4);
        }
    }
}

TEST_F(HomeModelTest, TheShakeFlagIsClearedBeforeTheCallerHearsSoItCanShakeAgain)
{
    bool flagInCallback = true;
    // The completion checks the flag and starts another shake. nullptr callbacks are accepted for
    // that second call.
    model->loadShakeResult(
        {}, [&](base::Value const&) {
            flagInCallback = model->isShakingRequest();
            model->loadShakeResult({}, nullptr, nullptr);
        },
        nullptr);
    answer(200, R"({"status":1})");
    EXPECT_FALSE(flagInCallback);
    // The second shake's flag survives because clearing happened before the first completion ran.
    EXPECT_TRUE(model->isShakingRequest()) << "the next shake is in progress";
}

TEST_F(HomeModelTest, AClaimMovesTheSignedOutWinAndReportsItsStatus)
{
    struct Case {
        char const* name;
        int httpStatus;
        char const* body;
        bool succeeds;
        char const* state;
    };
    // Before each case the signed-out win of 8 is pending with key "k". A credited claim zeroes
    // add and clears the key to nullopt, then stores totalprice and remaincount. Statuses -1 and
    // -2 still complete, keeping key and amount. Status 0 or a lost connection fails, clears the
    // key, and stores nothing from the body (99 is ignored).
    Case const cases[] = {
        // Credited: the win is over, so the next sign-in has nothing to claim again.
        { "claimed", 200, R"({"status":1,"totalprice":18,"remaincount":2})", true,
            "shakes=2 balance=18 add=0 addOut=0 share=0 coupon=none key=<nil> fail=" },
        { "no chances left", 200, R"({"status":-1,"msg":"机会用完了"})", true,
            "shakes=5 balance=10 add=8 addOut=0 share=0 coupon=none key=k fail=" },
        { "wrong code", 200, R"({"status":-2})", true, "shakes=5 balance=10 add=8 addOut=0 share=0 coupon=none key=k fail=" },
        { "refused", 200, R"({"status":0,"totalprice":99})", false,
            "shakes=5 balance=10 add=8 addOut=0 share=0 coupon=none key=<nil> fail=" },
        { "lost", 0, "", false, "shakes=5 balance=10 add=8 addOut=0 share=0 coupon=none key=<nil> fail=" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        model->setApikey("k");
        model->setAddPrice(0);
        model->setAddPriceNotLogin(8);
        model->setTotalShake(5);
        model->setTotalPrice(10);
        model->setIsFirstBind(true);
        model->setCode(std::nullopt);

        Outcome outcome;
        load(&QNHomeModel::loadAddFendraResult, outcome);
        // The amount moves over before the request goes out.
        EXPECT_EQ(model->addPrice(), 8);
        EXPECT_EQ(model->addPriceNotLogin(), 0);
        // A code with no value becomes "" and is sent as code="".
        EXPECT_EQ(model->code(), std::optional<std::string>(""));
        EXPECT_EQ(lastQuery()["code"], "");
        EXPECT_EQ(lastQuery()["bind"], "1");
        if (c.httpStatus)
            answer(c.httpStatus, c.body);
        else
            failConnection();
        EXPECT_EQ(outcome.completions, c.succeeds ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.succeeds ? 0 : 1);
        if (c.succeeds) {
            // The completion receives the parsed body itself.
            EXPECT_EQ(outcome.reply, *base::parseJson(c.body));
        }
        // The first-bind flag is cleared whatever the answer.
        EXPECT_FALSE(model->isFirstBind());
        EXPECT_EQ(state(), c.state);
    }

    // Nothing to claim: no request, and the caller hears of it at once.
    auto const sent = transport().requests().size();
    model->setIsFirstBind(true);
    model->setAddPriceNotLogin(0);
    model->setAddPrice(3);
    Outcome outcome;
    load(&QNHomeModel::loadAddFendraResult, outcome);
    EXPECT_EQ(transport().requests().size(), sent);
    ASSERT_EQ(outcome.failures, 1);
    // With no signed-out win and no key, the failure comes synchronously with errorNoClaimKey.
    // addPrice 3 is not touched.
    EXPECT_EQ(outcome.error->errorCode, QNHomeModel::errorNoClaimKey);
    EXPECT_FALSE(model->isFirstBind());
    EXPECT_EQ(model->addPrice(), 3);
}

TEST_F(HomeModelTest, BalanceAndShareRepliesAreStored)
{
    Outcome balance;
    load(&QNHomeModel::loadMyPriceResult, balance);
    // The text "120" is read as 120 and true as share. Status 0 does not fail a balance call.
    answer(200, R"({"totalprice":"120","share":true,"remaincount":4,"status":0})");
    EXPECT_EQ(balance.completions, 1);
    EXPECT_EQ(state(), "shakes=4 balance=120 add=0 addOut=0 share=1 coupon=none key= fail=");

    // A balance reply that is no object changes nothing, and the caller still hears of it.
    load(&QNHomeModel::loadMyPriceResult, balance);
    answer(200, "[1]");
    EXPECT_EQ(balance.completions, 2);
    EXPECT_EQ(model->totalPrice(), 120);

    Outcome share;
    model->setHasShare(false);
    load(&QNHomeModel::loadShareResult, share);
    // A share with status 1 sets hasShare, stores firstshare and refreshes the shake count.
    answer(200, R"({"status":1,"remaincount":5,"firstshare":true})");
    EXPECT_EQ(share.completions, 1);
    EXPECT_TRUE(model->hasShare());
    EXPECT_TRUE(model->isFirstShare());
    EXPECT_EQ(model->totalShake(), 5);

    load(&QNHomeModel::loadShareResult, share);
    answer(503, R"({"status":0,"remaincount":0})");
    EXPECT_EQ(share.failures, 1);
    // The failure's errorCode is the HTTP status. Nothing in the 503 body is stored.
    EXPECT_EQ(share.error->errorCode, 503);
    EXPECT_TRUE(model->hasShare());
    EXPECT_EQ(model->totalShake(), 5);
}

TEST_F(HomeModelTest, AClosedScreensModelStoresNothingAndItsShakesAnswerNothing)
{
    Outcome shake;
    Outcome balance;
    load(&QNHomeModel::loadShakeResult, shake);
    load(&QNHomeModel::loadMyPriceResult, balance);
    model.reset();
    // Running the loop lets the cancellations arrive. The pending shake stays silent, while the
    // balance caller gets a cancelled failure.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(shake.completions + shake.failures, 0);
    EXPECT_EQ(balance.failures, 1);
    EXPECT_TRUE(balance.error->isCancelled);
}

TEST_F(HomeModelTest, DealsAreLaidOutInRowsOfTwoWithALoadMoreRow)
{
    // Builds a reply shaped like the one wrapperItems reads: a dictionary whose "items" array
    // holds deal objects with only a title.
    auto deals = [](std::vector<std::string> const& titles) {
        base::Array list;
        for (auto const& title : titles) {
            auto deal = std::make_shared<app::VelmoDealVo>();
            deal->title = title;
            list.push_back(deal);
        }
        return base::Value(base::Dictionary { { "items", list } });
    };
    // Each row as "sortId:title,title"; an empty partner shows as "-"; the load-more row as "more".
    auto rows = [this] {
        std::string text;
        for (auto const& row : model->items()) {
            if (auto more = row.objectAs<app::VelmoLoadMoreItem>()) {
                text += std::string("more") + (more->loading ? "(loading)" : "") + " ";
                continue;
            }
            auto item = row.objectAs<app::QNHomeDealListItem>();
            text += std::to_string(item->sortId) + ":";
            for (auto const& deal : item->items) {
                auto vo = deal.objectAs<app::VelmoDealVo>();
                text += vo->title.value_or("-") + (vo->sourceType == 1 || !vo->title ? "" : "!") + ",";
            }
            text += " ";
        }
        return text;
    };
    model->setHasNext(true);
    model->wrapperItems(deals({ "a", "b", "c" }));
    // Three deals: a row of two with sortId 0, then the lone "c" with sortId 2 padded by an empty
    // partner. The load-more row follows, marked loading while hasNext is true.
    EXPECT_EQ(rows(), "0:a,b, 2:c,-, more(loading) ");

    model->setPageNumber(2);
    model->setHasNext(false);
    model->wrapperItems(deals({ "d", "e" }));
    // Page 2 appends its rows, with sortId again counted from 0 within the page. hasNext false
    // drops the load-more row.
    EXPECT_EQ(rows(), "0:a,b, 2:c,-, 0:d,e, ");

    model->setPageNumber(1);
    // Page 1 replaces everything, so an empty page leaves no rows.
    model->wrapperItems(deals({}));
    EXPECT_EQ(rows(), "");
}

// The envelope deal list's own road: a page of deals from the envelope server through the
// model's deal service, laid out in rows, the load-more row while the meta says there is more.
TEST_F(HomeModelTest, TheEnvelopeDealListLoadsItsPagesThroughTheDealService)
{
    ASSERT_TRUE(model->dealService());
    model->setPageNumber(2);
    model->setPageSize(4);
    Outcome outcome;
    load(&QNHomeModel::loadItems, outcome);
    EXPECT_EQ(lastPath(), std::string(host) + "/api/v2/deals");
    EXPECT_EQ(lastQuery()["page"], "2");
    EXPECT_EQ(lastQuery()["per_page"], "4");
    // Three objects give rows 0:(1,2) and 2:(3,–) plus load-more, which is three items. has_next 1
    // is read as true. The completion again gets nil.
    answer(200, R"({"objects":[{"id":1,"title":"a"},{"id":2,"title":"b"},{"id":3,"title":"c"}],"meta":{"has_next":1}})");
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.reply.isNil());
    EXPECT_TRUE(model->hasNext());
    ASSERT_EQ(model->items().size(), 3u);
    EXPECT_EQ(model->items()[1].objectAs<app::QNHomeDealListItem>()->sortId, 2);
    EXPECT_TRUE(model->items()[2].objectAs<app::VelmoLoadMoreItem>());

    // The last page: no load-more row; a failure reaches the caller as it came.
    model->setPageNumber(3);
    load(&QNHomeModel::loadItems, outcome);
    // Page 3 appends one row and drops load-more, so the count stays at three.
    answer(200, R"({"objects":[{"id":4,"title":"d"}],"meta":{"has_next":0}})");
    EXPECT_FALSE(model->hasNext());
    ASSERT_EQ(model->items().size(), 3u);
    EXPECT_TRUE(model->items()[2].objectAs<app::QNHomeDealListItem>());
    load(&QNHomeModel::loadItems, outcome);
    answer(500, "{}");
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error->errorCode, 500);
}
