/*
 * Tests the account binding page VelmoShareBindVCL. Its two rows, Sina then QQ, show each
 * account's state from saved OAuth data. Tapping an unbound row starts sign-in with no sheet,
 * while tapping a bound row opens VelmoShareBindAlertVCL, which unbinds only on OK. push creates
 * the page by name and pushes it over the fixture's page; states reads both rows' right-hand
 * labels. bindSina and bindQQ save authorization data that expires at farFuture.
 */
#include "app/share/bind/VelmoShareBindAlertVCL.h"
#include "app/share/bind/VelmoShareBindCell.h"
#include "app/share/bind/VelmoShareBindItem.h"
#include "app/share/bind/VelmoShareBindQQCell.h"
#include "app/share/bind/VelmoShareBindVCL.h"
#include "app/share/handlers/VelmoAppHandler.h"
#include "app/views/buttons/VelmoRectangleBorderButton.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDShareQQBaseModel.h"
#include "platform/net/Url.h"
#include "platform/sdk/QqAuthorization.h"
#include "platform/sdk/Weibo.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/app/share/ShareScreenTest.h"
#include "tests/support/ScreenTaps.h"

#include <vector>

using app::VelmoShareBindAlertVCL;
using app::VelmoShareBindVCL;

namespace {

// An expiry past the test clock, the same value signInQQ uses.
constexpr double farFuture = 2000000000;

class ShareBindPageTest : public share_testing::ShareScreenTest {
protected:
    std::shared_ptr<VelmoShareBindVCL> push()
    {
        // The page is made by its registered name. A null result returns null, which every caller
        // asserts against.
        auto bind = kd::KDBaseViewCTL::makeNamedWithParams<VelmoShareBindVCL>("VelmoShareBindVCL", {});
        if (!bind)
            return nullptr;
        page->navigationController()->pushViewController(bind, /*animated=*/false);
        base::RunLoop::main().runUntilIdle();
        // Layout here makes the table ready for cellForRowAtIndexPath.
        bind->view()->layoutIfNeeded();
        return bind;
    }
    // What the two rows show at the right, Sina's first.
    static std::vector<std::string> states(VelmoShareBindVCL& bind)
    {
        auto table = bind.tableView();
        table->layoutIfNeeded();
        // Rows 0 and 1 of section 0. If either cell is not the expected type, the result is empty,
        // which fails any comparison.
        auto sina = std::dynamic_pointer_cast<app::VelmoShareBindCell>(table->cellForRowAtIndexPath({ 0, 0 }));
        auto qq = std::dynamic_pointer_cast<app::VelmoShareBindQQCell>(table->cellForRowAtIndexPath({ 0, 1 }));
        if (!sina || !qq)
            return {};
        return { sina->bindLabel()->text(), qq->bindLabel()->text() };
    }
    // The sheet is a child view controller of the page; null means none is shown.
    static std::shared_ptr<VelmoShareBindAlertVCL> sheet(VelmoShareBindVCL& bind)
    {
        for (auto const& child : bind.childViewControllers()) {
            if (auto found = std::dynamic_pointer_cast<VelmoShareBindAlertVCL>(child))
                return found;
        }
        return nullptr;
    }
    // The token and expiry are set after the extra fields, so a case's own expireTime is
    // overwritten here.
    static void bindSina(base::Dictionary extra)
    {
        extra.set("access_token", "sina-token");
        extra.set("expireTime", farFuture);
        kd::KDOAuth2Engine::saveAuthorizeData(kd::KDOAuth2Engine::sina, base::Value(std::move(extra)));
    }
    static void bindQQ(base::Dictionary extra)
    {
        extra.set("access_token", "qq-token");
        extra.set("openId", "qq-open");
        extra.set("expirationDate", farFuture);
        kd::KDOAuth2Engine::saveAuthorizeData(kd::KDOAuth2Engine::tencent, base::Value(std::move(extra)));
    }
};

TEST_F(ShareBindPageTest, RowsShowEachAccountsState)
{
    struct Case {
        char const* name;
        std::optional<base::Dictionary> sina;
        std::optional<base::Dictionary> qq;
        std::vector<std::string> shown;
    } const cases[] = {
        { "nothing bound", {}, {}, { "未绑定", "未绑定" } },
        { "names known", base::Dictionary { { "name", "摇红包的猫" }, { "userId", "42" } }, base::Dictionary { { "name", "小明" } },
            { "摇红包的猫", "小明" } },
        { "names not known yet", base::Dictionary { { "userId", "42" } }, base::Dictionary {}, { "42", "认证通过" } },
        { "Sina's token run out", base::Dictionary { { "name", "旧账号" }, { "expireTime", 1000.0 } }, {}, { "未绑定", "未绑定" } },
    };
    // The cases run from nothing bound, to names known, to a Sina user id standing in for an
    // unknown name, to a Sina token whose expiry of 1000 has passed and shows as unbound.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Both accounts are cleared at the start of each case, so states never leak between cases.
        kd::KDOAuth2Engine::deleteAuthorizeData(kd::KDOAuth2Engine::sina);
        kd::KDOAuth2Engine::deleteAuthorizeData(kd::KDOAuth2Engine::tencent);
        // The QQ channels keep the session they were made with.
        kd::KDShareQQBaseModel::resetForTesting();
        if (c.sina) {
            bindSina(*c.sina);
            // bindSina replaced the case's expiry with farFuture, so a case that gives its own
            // expireTime is saved again exactly as given.
            if (c.sina->contains("expireTime"))
                kd::KDOAuth2Engine::saveAuthorizeData(kd::KDOAuth2Engine::sina, base::Value(*c.sina));
        }
        if (c.qq)
            bindQQ(*c.qq);
        auto bind = push();
        ASSERT_TRUE(bind);
        EXPECT_EQ(states(*bind), c.shown);
        // Popping back means the next case's push starts from the fixture page.
        page->navigationController()->popToRootViewController(false);
    }
}

// Tapping an unbound account signs it in (no sheet); the rows change at once and again when the
// name arrives.
TEST_F(ShareBindPageTest, SigningInRebuildsTheRowsThenShowsTheName)
{
    // Both apps installed and Weibo registered, so the taps reach the SDKs instead of stopping
    // early.
    setInstalled(true, true);
    sdk::Weibo::registerApp("100000001");
    auto bind = push();
    ASSERT_TRUE(bind);
    auto table = bind->tableView();
    EXPECT_TRUE(testing_support::tapRow(*table, { 0, 0 }));
    EXPECT_EQ(sdk::Weibo::sentRequests().size(), 1u);
    EXPECT_FALSE(sheet(*bind));

    EXPECT_TRUE(testing_support::tapRow(*table, { 0, 1 }));
    auto authorization = sdk::QqAuthorization::current();
    ASSERT_TRUE(authorization);
    ASSERT_EQ(authorization->authorizeCalls().size(), 1u);
    EXPECT_FALSE(sheet(*bind));
    // Stands in for QQ opening the app with a login reply: token, open id and a lifetime of
    // 7776000, sent from QQ's bundle id.
    std::make_shared<app::VelmoAppHandler>()->handleOpenURL(net::Url::parse(authorization->loginReplyUrl("qq-token", "qq-open", 7776000)),
        "com.tencent.mqq");
    base::RunLoop::main().runUntilIdle();
    // The QQ row changes as soon as the login reply is handled, before any name is known.
    EXPECT_EQ(states(*bind), (std::vector<std::string> { "未绑定", "认证通过" }));
    // Binding sends nothing to QQ.
    EXPECT_TRUE(sdk::QqApi::sent().empty());

    // A scripted user-info reply whose nickname then replaces the QQ row's text.
    sdk::QqApiResponse info;
    info.jsonResponse = base::Dictionary { { "nickname", "小明" } };
    authorization->scriptUserInfo(info);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(states(*bind), (std::vector<std::string> { "未绑定", "小明" }));
}

TEST_F(ShareBindPageTest, TheSheetUnbindsOnlyOnConfirmation)
{
    bindQQ({ { "name", "小明" } });
    auto bind = push();
    ASSERT_TRUE(bind);
    auto table = bind->tableView();

    // Cancelled: the sheet goes down over 0.3 s and leaves; QQ stays bound.
    EXPECT_TRUE(testing_support::tapRow(*table, { 0, 1 }));
    auto asked = sheet(*bind);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->titleLabel()->text(), "确定取消绑定腾讯微博、QQ账号及空间吗？");
    EXPECT_EQ(asked->shareTag(), app::VelmoShareBindAccount::qq);
    double const height = ui::Screen::main().bounds().height();
    // The sheet's background sits 258 points above the bottom: on a 568-point screen, 568 - 260 +
    // 2 = 310.
    EXPECT_EQ(asked->backgroundView()->frame().y(), height - 260 + 2);
    EXPECT_TRUE(testing_support::tap(asked->cancelButton()));
    EXPECT_EQ(ui::ViewAnimator::shared().records().back().duration, 0.3);
    // Moves just past the 0.3 s animation so the sheet has finished leaving.
    clock().advance(0.31);
    EXPECT_FALSE(sheet(*bind));
    EXPECT_FALSE(asked->view()->superview());
    EXPECT_EQ(states(*bind), (std::vector<std::string> { "未绑定", "小明" }));

    // Confirmed: QQ is signed out, the rows are rebuilt and the sheet goes at once.
    EXPECT_TRUE(testing_support::tapRow(*table, { 0, 1 }));
    asked = sheet(*bind);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(testing_support::tap(asked->okButton()));
    // On OK the sheet's animation has duration 0, so it leaves at once.
    EXPECT_EQ(ui::ViewAnimator::shared().records().back().duration, 0);
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(sheet(*bind));
    EXPECT_TRUE(kd::KDOAuth2Engine::readAuthorizeData(kd::KDOAuth2Engine::tencent).isNil());
    EXPECT_EQ(states(*bind), (std::vector<std::string> { "未绑定", "未绑定" }));
}

} // namespace
