#include "app/account/centre/QNPersonalCenterVCL.h"
#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/pages/QNPersonalRegisterViewCTL.h"
#include "app/account/services/PassportFields.h"
#include "app/deallists/VelmoDealListGridCell.h"
#include "app/deallists/VelmoDealListGridItemView.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "platform/base/Notification.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "tests/app/account/centre/CentreTest.h"
#include "tests/app/deallists/DealListTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// A person's favourites across sign-outs, sign-ins and restarts: the personal centre signs in
// and out, and a deal list of three deals in a grid carries the hearts.
class FavouritesAcrossSignInsTest : public centre_testing::CentreTest {
protected:
    static constexpr char const* firstAccount = R"({"id":10001,"phone_number":"13800138000","access_token":"tok-1","active_status":1})";
    static constexpr char const* secondAccount = R"({"id":10002,"phone_number":"13912345678","access_token":"tok-2","active_status":1})";

    void SetUp() override
    {
        CentreTest::SetUp();
        // The synchronisation before a sign-out has the server take every change.
        transport().autoAnswer([](net::TransportRequest const& request) { return request.url && base::hasSuffix(request.url->path(), "/cn/favorites"); },
            { 201, R"({"status":201})", {}, std::nullopt });
        ASSERT_TRUE(openCentre());
    }

    // Answers the last request still waiting whose path ends so.
    void answerWaiting(std::string const& pathEnd, int status, std::string body)
    {
        auto const waiting = transport().pending();
        auto const& recorded = transport().requests();
        for (auto it = recorded.rbegin(); it != recorded.rend(); ++it) {
            if (std::find(waiting.begin(), waiting.end(), it->id) == waiting.end() || !it->request.url
                || !base::hasSuffix(it->request.url->path(), pathEnd))
                continue;
            ASSERT_TRUE(transport().respondTo(it->id, status, std::move(body)));
            base::RunLoop::main().runUntilIdle();
            return;
        }
        ADD_FAILURE() << "no request to " << pathEnd << " is waiting";
    }

    // A person waits for a tip to go before the next tap: it takes the touches while it shows.
    void waitForTheTip()
    {
        if (!tipText().empty())
            settle(kd::tipShownSeconds + 1);
    }

    // From the centre: the balance asks a signed-out person to sign in; the account's reply.
    void signInAs(char const* phone, char const* account)
    {
        waitForTheTip();
        ASSERT_TRUE(testing_support::tap(screen->acountBalanceButton()));
        signInOnThePageAs(phone, account);
    }

    // The sign-in page the router brings up over the screen shown (as a deal page asks for it),
    // and the account's reply.
    void signInOverTheScreenAs(char const* phone, char const* account)
    {
        waitForTheTip();
        QNForwardSingleton::sharedInstance()->openLoginPage(base::Value());
        signInOnThePageAs(phone, account);
    }

    // The sign-in page coming up: the account's number and password, 登录, the reply.
    void signInOnThePageAs(char const* phone, char const* account)
    {
        settle();
        auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        ASSERT_TRUE(sheet);
        auto page = std::dynamic_pointer_cast<QNPersonalLoginViewCTL>(sheet->topViewController());
        ASSERT_TRUE(page);
        page->phoneField()->setText(phone);
        page->passwordField()->setText("hongbao88");
        ASSERT_TRUE(testing_support::tapText("登录"));
        answerWaiting("/m/sessions", 200, account);
        settle(2);
        ASSERT_FALSE(navigation->presentedViewController());
    }

    // From the centre: 退出登录, confirmed; the changes go to the server first.
    void signOut()
    {
        waitForTheTip();
        auto const sessionsAsked = requestsTo("/m/sessions");
        auto table = screen->tableView();
        auto button = screen->logoutButton();
        ASSERT_TRUE(button);
        table->scrollRectToVisible(button->convertRectToView(button->bounds(), table.get()), false);
        ASSERT_TRUE(testing_support::tap(button));
        ASSERT_TRUE(testing_support::tapAlertButton("确定"));
        for (int second = 0; second < 12 && requestsTo("/m/sessions") == sessionsAsked; ++second)
            settle();
        answerWaiting("/m/sessions", 200, R"({"status":200})");
        settle(2);
        ASSERT_FALSE(VelmoDataModelSingleton::sharedInstance()->session().user);
        table->setContentOffset({ 0, 0 });
    }

    // The deal list over the centre, its three deals in a grid.
    void openDeals()
    {
        waitForTheTip();
        auto page = kd::KDBaseViewCTL::makeWithParams<home_testing::SampleDealListVCL>(base::Value::emptyDictionary());
        page->dealListModel()->setDisplayAsGrid(true);
        navigation->pushViewController(page, false);
        settle();
        answerWaiting("/api/v2/deals", 200, R"({"meta":{"has_next":0},"objects":[)" + deal(1) + "," + deal(2) + "," + deal(3) + "]}");
        settle();
        deals = page;
    }
    void closeDeals()
    {
        navigation->popToRootViewController(false);
        settle();
        deals.reset();
    }
    static std::string deal(int id)
    {
        return R"({"id":)" + std::to_string(id) + R"(,"title":"好物)" + std::to_string(id) + R"(","price":1990,"list_price":3990})";
    }

    // The heart of each deal in the grid as it shows: "♥" red, "♡" grey.
    std::string hearts()
    {
        std::string shown;
        auto red = kd::KDURLCache::sharedCache()->imageForURL(VelmoDealListGridCell::favoriteImage);
        for (auto const& cell : deals->tableView()->visibleCells()) {
            auto grid = std::dynamic_pointer_cast<VelmoDealListGridCell>(cell);
            for (auto const& tile : grid ? grid->itemViews() : std::vector<std::shared_ptr<VelmoDealListGridItemView>> {}) {
                if (!tile->favoriteButton()->isHidden())
                    shown += tile->favoriteButton()->currentImage() == red ? "♥" : "♡";
            }
        }
        return shown;
    }
    // A tap on the heart of the deal at `index` (from 0) in the grid.
    bool tapHeart(std::size_t index)
    {
        for (auto const& cell : deals->tableView()->visibleCells()) {
            auto grid = std::dynamic_pointer_cast<VelmoDealListGridCell>(cell);
            if (!grid)
                continue;
            if (index < grid->itemViews().size()) {
                bool const tapped = testing_support::tap(grid->itemViews()[index]->favoriteButton());
                settle();
                return tapped;
            }
            index -= grid->itemViews().size();
        }
        return false;
    }

    // What a new process of the app reads: the state from its file.
    void restart()
    {
        closeDeals();
        VelmoDataModelSingleton::resetForTesting();
        ASSERT_TRUE(openCentre());
    }

    std::shared_ptr<home_testing::SampleDealListVCL> deals;
};

} // namespace

// Signed out and in again, the account's favourites show at once and a new one joins them; a
// restart keeps them all.
TEST_F(FavouritesAcrossSignInsTest, ASignInBringsBackTheAccountsFavourites)
{
    signInAs("13800138000", firstAccount);
    openDeals();
    EXPECT_EQ(hearts(), "♡♡♡");
    ASSERT_TRUE(tapHeart(0));
    EXPECT_EQ(hearts(), "♥♡♡");
    closeDeals();

    signOut();
    openDeals();
    EXPECT_EQ(hearts(), "♡♡♡");
    closeDeals();

    signInAs("13800138000", firstAccount);
    openDeals();
    EXPECT_EQ(hearts(), "♥♡♡");
    ASSERT_TRUE(tapHeart(1));
    EXPECT_EQ(hearts(), "♥♥♡");

    restart();
    openDeals();
    EXPECT_EQ(hearts(), "♥♥♡");
}

// Each account on the phone sees its own favourites only, whoever signed in before; the
// favourites another account left in memory (as the automatic sign-in's forced sign-out leaves
// them) are not taken for the next account's.
TEST_F(FavouritesAcrossSignInsTest, AccountsOnOnePhoneKeepTheirOwnFavourites)
{
    signInAs("13800138000", firstAccount);
    openDeals();
    ASSERT_TRUE(tapHeart(0));
    closeDeals();
    signOut();

    signInAs("13912345678", secondAccount);
    openDeals();
    EXPECT_EQ(hearts(), "♡♡♡");
    ASSERT_TRUE(tapHeart(2));
    EXPECT_EQ(hearts(), "♡♡♥");
    closeDeals();
    signOut();

    signInAs("13800138000", firstAccount);
    openDeals();
    EXPECT_EQ(hearts(), "♥♡♡");
    closeDeals();

    // Signed out without the lists forgotten, then the other account signs in.
    VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
    signInAs("13912345678", secondAccount);
    openDeals();
    EXPECT_EQ(hearts(), "♡♡♥");
    ASSERT_TRUE(tapHeart(1));
    EXPECT_EQ(hearts(), "♡♥♥");

    restart();
    openDeals();
    EXPECT_EQ(hearts(), "♡♥♥");
}

// A list drawn while signed out shows the account's favourites as soon as a sign-in made over it
// has loaded them, without being opened again: the lists are told once that the user changed.
TEST_F(FavouritesAcrossSignInsTest, AListDrawnSignedOutShowsTheAccountsFavouritesOnceSignedIn)
{
    signInAs("13800138000", firstAccount);
    openDeals();
    ASSERT_TRUE(tapHeart(1));
    closeDeals();
    signOut();

    openDeals();
    EXPECT_EQ(hearts(), "♡♡♡");
    auto const changes = posts(passport::favoriteDealDidChangeNotification);
    signInOverTheScreenAs("13800138000", firstAccount);
    EXPECT_EQ(navigation->topViewController(), deals);
    EXPECT_EQ(hearts(), "♡♥♡");
    EXPECT_EQ(posts(passport::favoriteDealDidChangeNotification), changes + 1);
    auto const log = base::NotificationCenter::defaultCenter().postLog();
    auto const told = std::find_if(log.rbegin(), log.rend(), [](auto const& record) { return record.name == passport::favoriteDealDidChangeNotification; });
    ASSERT_NE(told, log.rend());
    EXPECT_FALSE(told->object.lock());
    EXPECT_TRUE(told->userInfo.isNil());

    // Another account signed in over the same list, the first one's lists still in memory: its
    // own favourites show.
    VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
    signInOverTheScreenAs("13912345678", secondAccount);
    EXPECT_EQ(hearts(), "♡♡♡");
}

// A new account starts without favourites, whatever another account left in memory, and its own
// first favourite is kept for it alone.
TEST_F(FavouritesAcrossSignInsTest, ARegisteredAccountStartsWithItsOwnFavourites)
{
    signInAs("13800138000", firstAccount);
    openDeals();
    ASSERT_TRUE(tapHeart(0));
    closeDeals();
    VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
    waitForTheTip();

    // The centre's sign-in page, its 注册, the form sent with 提交; the new account then signs in.
    ASSERT_TRUE(testing_support::tap(screen->acountBalanceButton()));
    settle();
    ASSERT_TRUE(testing_support::tapText("注册"));
    settle();
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(sheet);
    auto page = std::dynamic_pointer_cast<QNPersonalRegisterViewCTL>(sheet->topViewController());
    ASSERT_TRUE(page);
    page->phoneField()->setText("13700000000");
    page->phoneCodeField()->setText("123456");
    page->codeField()->setText("xinmima88");
    page->passwordField()->setText("xinmima88");
    auto const changes = posts(passport::favoriteDealDidChangeNotification);
    ASSERT_TRUE(testing_support::tapText("提交"));
    answerWaiting("/m/users", 201, R"({"id":10003,"phone_number":"13700000000","access_token":"tok-3","active_status":1})");
    ASSERT_TRUE(testing_support::tapAlertButton("确定"));
    answerWaiting("/m/sessions", 200, R"({"id":10003,"phone_number":"13700000000","access_token":"tok-4","active_status":1})");
    settle(2);
    ASSERT_FALSE(navigation->presentedViewController());
    // The registration and its own sign-in tell the lists once that the user changed.
    EXPECT_EQ(posts(passport::favoriteDealDidChangeNotification), changes + 1);

    openDeals();
    EXPECT_EQ(hearts(), "♡♡♡");
    ASSERT_TRUE(tapHeart(1));
    EXPECT_EQ(hearts(), "♡♥♡");
    closeDeals();
    signOut();

    signInAs("13800138000", firstAccount);
    openDeals();
    EXPECT_EQ(hearts(), "♥♡♡");
}
