/*
 * Tests for the personal centre screen through the CentreTest harness: row taps by sign-in state,
 * header and footer, update offers from the check-config request, cache clearing, and sign-out
 * with its favourites synchronisation. tapRow reduces a tap to one string (the presented sign-in
 * page, the pushed page, or the tip shown), so case tables compare outcomes directly.
 * becomeActiveWith drives the check-config request. confirmLogout and answerLogout split a
 * sign-out into confirming the alert and answering the sessions request. Time is stepped with
 * clock().advance and settle, so delayed openings and the favourites wait are checked at exact
 * seconds.
 */
#include "app/account/centre/QNPersonalCenterCell.h"
#include "app/account/centre/QNPersonalCenterModel.h"
#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/FileManager.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "tests/app/account/centre/CentreTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class PersonalCenterScreenTest : public centre_testing::CentreTest {
protected:
    // What a tap on a row led to: the sign-in page, a pushed page, or the tip shown.
    std::string tapRow(ui::IndexPath path)
    {
        // A person waits for a tip to go before the next tap: it takes the touches while it shows.
        if (!tipText().empty())
            settle(kd::tipShownSeconds + 1);
        // A path beyond the table's sections or rows is selected directly, because hit testing
        // cannot find a row that does not exist.
        auto table = screen->tableView();
        if (path.section >= table->numberOfSections() || path.row >= table->numberOfRowsInSection(path.section)) {
            // A row the table doesn't have, which no finger reaches: the screen still answers a
            // stray selection calmly.
            table->tapRow(path); // without hit testing: no such row
        } else
            EXPECT_TRUE(testing_support::tapRow(*table, path));
        settle();
        // A presented page wins over the top page, and the top page wins over the tip. A row that
        // needs sign-in presents the login page while the centre stays on top.
        auto const presented = presentedPage();
        if (presented != "<none>")
            return "sign-in " + presented;
        auto const top = topPage();
        if (top != "QNPersonalCenterVCL")
            return top;
        return "tip " + tipText();
    }

    // Renders an alert as title, message, button titles and tag in one string, or "none" when
    // there is no alert. The update tests show tag 1 for an optional offer and tag 2 for a
    // mandatory one.
    std::string alertText(std::shared_ptr<ui::AlertView> const& alert)
    {
        if (!alert)
            return "none";
        return alert->title() + " " + alert->message() + " [" + base::join(alert->buttonTitles(), "|") + "] tag "
            + std::to_string(alert->tag());
    }

    // The app becomes active: the check-config request goes out and gets `soft` as its "soft".
    void becomeActiveWith(std::string const& soft)
    {
        // The screen answers the become-active notification by sending check-config. Exactly one
        // such request must be recorded, so callers reset the transport first.
        base::NotificationCenter::defaultCenter().post(base::notifications::applicationDidBecomeActive);
        ASSERT_EQ(requestsTo("/api/checkconfig/v3"), 1u);
        // The soft value is spliced raw into the JSON body, so callers pass JSON object text.
        ASSERT_TRUE(transport().respond(200, R"({"soft":)" + soft + R"(,"tips":[]})"));
        base::RunLoop::main().runUntilIdle();
    }

    // Signs in, opens the centre and confirms its logout alert.
    void confirmLogout()
    {
        // The button lies below the rows: a person scrolls down to it.
        auto table = screen->tableView();
        auto button = screen->logoutButton();
        // Scrolling brings the button into view so the tap's hit test can reach it.
        table->scrollRectToVisible(button->convertRectToView(button->bounds(), table.get()), false);
        EXPECT_TRUE(testing_support::tap(button));
        auto alert = lastAlert();
        ASSERT_TRUE(alert);
        // The alert has a title and an empty message, hence the double space. Button 1 is the
        // confirm button.
        EXPECT_EQ(alertText(alert), "您确定要退出吗？  [取消|确定] tag 0");
        EXPECT_TRUE(testing_support::tapAlertButton(*alert->buttonTitleAtIndex(1)));
        base::RunLoop::main().runUntilIdle();
    }

    void answerLogout(int status, std::string body)
    {
        // Exactly one sessions request must be outstanding before it is answered.
        ASSERT_EQ(requestsTo("/m/sessions"), 1u);
        ASSERT_TRUE(transport().respond(status, std::move(body)));
        base::RunLoop::main().runUntilIdle();
    }
};

} // namespace

// Rows outside the table leave the centre on top with no tip, which tapRow renders as "tip " with
// nothing after it.
TEST_F(PersonalCenterScreenTest, RowsPerSignedInState)
{
    struct Case {
        ui::IndexPath row;
        char const* signedOut;
        char const* signedIn;
    };
    Case const cases[] = {
        { { 0, 0 }, "sign-in QNAcountLoginVCL", "QNMyFendraVCL" },
        { { 0, 1 }, "sign-in QNAcountLoginVCL", "QNMyCouponVCL" },
        { { 0, 2 }, "sign-in QNAcountLoginVCL", "VelmoDealDetailOurWebVCL" },
        { { 0, 3 }, "sign-in QNAcountLoginVCL", "VelmoAddressListVCL" },
        { { 1, 0 }, "QNFeedbackViewCTL", "QNFeedbackViewCTL" },
        { { 1, 1 }, "tip 已经是最新版本", "tip 已经是最新版本" },
        { { 1, 2 }, "tip 清除成功", "tip 清除成功" },
        { { 1, 3 }, "QNAboutAppCTL", "QNAboutAppCTL" },
        // Rows outside the table do nothing.
        { { 1, 4 }, "tip ", "tip " },
        { { 2, 0 }, "tip ", "tip " },
    };
    for (bool signedIn : { false, true }) {
        for (auto const& c : cases) {
            SCOPED_TRACE(std::to_string(c.row.section) + "/" + std::to_string(c.row.row) + (signedIn ? " signed in" : " signed out"));
            // Clears the user before each case so the sign-in state is exactly the one this loop
            // pass sets.
            VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
            if (signedIn)
                signIn();
            ASSERT_TRUE(openCentre());
            EXPECT_EQ(tapRow(c.row), signedIn ? c.signedIn : c.signedOut);
            // Moves the clock on so the previous case's tip and any delayed opening are finished
            // before the next case.
            clock().advance(5);
        }
    }
}

TEST_F(PersonalCenterScreenTest, PageChosenSignedOutOpensASecondAfterTheNextSignIn)
{
    ASSERT_TRUE(openCentre());
    EXPECT_EQ(tapRow({ 0, 0 }), "sign-in QNAcountLoginVCL");
    EXPECT_EQ(screen->goToPageSelector(), "goToMyFendraPage");

    // A cancelled sign-in opens nothing; the page waits for the next sign-in.
    navigation->dismissViewController(false);
    base::NotificationCenter::defaultCenter().post(QNPersonalLoginViewCTL::didCancelLoginNotification);
    settle(3);
    EXPECT_EQ(topPage(), "QNPersonalCenterVCL");

    signIn();
    base::NotificationCenter::defaultCenter().post(QNPersonalLoginViewCTL::didCheckLoginNotification);
    EXPECT_EQ(screen->goToPageSelector(), "");
    // At 0.9 seconds the centre is still on top; by 1.1 seconds the page has been pushed.
    clock().advance(0.9);
    EXPECT_EQ(topPage(), "QNPersonalCenterVCL");
    clock().advance(0.2);
    EXPECT_EQ(topPage(), "QNMyFendraVCL");

    // It opens once.
    navigation->popViewController(false);
    base::NotificationCenter::defaultCenter().post(QNPersonalLoginViewCTL::didCheckLoginNotification);
    settle(2);
    EXPECT_EQ(topPage(), "QNPersonalCenterVCL");
}

// Signed in, the title shows the phone if it is set, else the name, else stays at the default. The
// footer becomes footerView, the sign-in label hides, and the balance shows "¥28". Each case first
// checks the signed-out state.
TEST_F(PersonalCenterScreenTest, HeaderAndFooterFollowTheUser)
{
    struct Case {
        char const* phone;
        char const* name;
        char const* title;
    };
    Case const cases[] = {
        { "13800138000", "小红", "13800138000" },
        { "", "小红", "小红" },
        // Neither: the title stays as it was.
        { "", "", "个人中心" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.title);
        VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
        ASSERT_TRUE(openCentre());
        EXPECT_EQ(screen->topBarTitleLabel()->text(), "个人中心");
        EXPECT_FALSE(screen->tableView()->tableFooterView());
        EXPECT_FALSE(screen->clickToLoginInLabel()->isHidden());
        EXPECT_TRUE(screen->allMoneyLabel()->isHidden());

        signIn(c.phone, c.name);
        base::NotificationCenter::defaultCenter().post(QNPersonalLoginViewCTL::didCheckLoginNotification);
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(screen->topBarTitleLabel()->text(), c.title);
        EXPECT_EQ(screen->tableView()->tableFooterView(), screen->footerView());
        EXPECT_TRUE(screen->clickToLoginInLabel()->isHidden());
        EXPECT_FALSE(screen->allMoneyLabel()->isHidden());
        EXPECT_EQ(screen->allMoneyLabel()->text(), "¥28");
    }
    // Signed out, the balance area asks for a sign-in.
    VelmoDataModelSingleton::sharedInstance()->session().user = nullptr;
    // With the user cleared, a tap on the balance area presents the login page.
    EXPECT_TRUE(testing_support::tap(screen->acountBalanceButton()));
    settle();
    EXPECT_EQ(presentedPage(), "QNAcountLoginVCL");
}

// With current version 2.1.0, becoming active offers any other version, older ones included, while
// the row offers only a newer one. Versions compare by number per component, so 2.10.0 is newer.
// must-update gives tag 2 with a single button automatically, and the row adds a dismiss button. A
// reply without a version offers nothing, and one without a description gives an empty message.
TEST_F(PersonalCenterScreenTest, UpdateOfferPerVersionPair)
{
    struct Case {
        char const* soft;
        char const* automatic;
        char const* row;
    };
    Case const cases[] = {
        { R"({"version":"2.1.0","description":"新版"})", "none", "tip 已经是最新版本" },
        // Any other version is offered when the app becomes active, an older one too; the row
        // offers only a newer one.
        { R"({"version":"2.0.9","description":"旧版"})", "升级提醒 旧版 [立即升级|取消] tag 1", "tip 已经是最新版本" },
        { R"({"version":"2.1.1","description":"新版"})", "升级提醒 新版 [立即升级|取消] tag 1", "升级提醒 新版 [立即升级|取消] tag 1" },
        { R"({"version":"2.10.0","description":"必须","must-update":1})", "升级提醒 必须 [立即升级] tag 2", "升级提醒 必须 [立即升级|知道了] tag 2" },
        { R"({"version":"3","must-update":1})", "升级提醒  [立即升级] tag 2", "升级提醒  [立即升级|知道了] tag 2" },
        { R"({"description":"新版"})", "none", "tip 已经是最新版本" },
    };
    VelmoDataModelSingleton::sharedInstance()->versions().currentVersion = "2.1.0";
    for (auto const& c : cases) {
        SCOPED_TRACE(c.soft);
        ASSERT_TRUE(openCentre());
        // Before any answer the row has nothing to offer.
        EXPECT_EQ(tapRow({ 1, 1 }), "tip 已经是最新版本");
        ui::AlertView::resetForTesting();
        transport().reset();
        becomeActiveWith(c.soft);
        auto const automatic = ui::AlertView::visibleAlerts();
        EXPECT_EQ(automatic.empty() ? "none" : alertText(automatic.back()), c.automatic);
        // Each automatic alert is dismissed with its last button, so the row tap that follows
        // starts with no alert shown.
        for (auto const& alert : automatic)
            EXPECT_TRUE(testing_support::tapAlertButton(*alert->buttonTitleAtIndex(alert->numberOfButtons() - 1)));
        ui::AlertView::resetForTesting();
        auto const row = tapRow({ 1, 1 });
        EXPECT_EQ(lastAlert() ? alertText(lastAlert()) : row, c.row);
        ui::AlertView::resetForTesting();
        clock().advance(5);

        // A failed check shows the base screen's tip, keeps the last answer and offers nothing.
        auto const kept = screen->appVersionVo();
        base::NotificationCenter::defaultCenter().post(base::notifications::applicationDidBecomeActive);
        ASSERT_TRUE(transport().respond(500, "{}"));
        base::RunLoop::main().runUntilIdle();
        EXPECT_EQ(screen->appVersionVo(), kept);
        EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
        EXPECT_EQ(tipText(), "工程师们正在抢修，请稍后再试");
        clock().advance(5);
    }
}

// Each return to the front checks again; the prompt still up is the only one. Answered, the next
// return offers it again.
TEST_F(PersonalCenterScreenTest, ReturnsToTheFrontNeverStackASecondUpdatePrompt)
{
    // Three activations while the prompt is still up leave a single alert. After it is dismissed,
    // the next activation shows it again.
    VelmoDataModelSingleton::sharedInstance()->versions().currentVersion = "2.1.0";
    ASSERT_TRUE(openCentre());
    for (int activation = 0; activation < 3; ++activation) {
        transport().reset();
        becomeActiveWith(R"({"version":"2.2.0","description":"新版"})");
    }
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_TRUE(testing_support::tapAlertButton("取消"));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    transport().reset();
    becomeActiveWith(R"({"version":"2.2.0","description":"新版"})");
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
}

// The first button of the offer opens the update address only when it is https or the store
// scheme. Plain http, javascript and file addresses open nothing.
TEST_F(PersonalCenterScreenTest, UpdateAddressOpensOnlyOverHttpsOrInTheStoreScheme)
{
    struct Case {
        char const* url;
        bool opens;
    };
    Case const cases[] = {
        { "https://download.mirelle.test/app", true },
        { "itms-apps://itunes.apple.com/app/id1", true },
        { "http://download.mirelle.test/app", false },
        { "javascript:alert(1)", false },
        { "file:///etc/passwd", false },
    };
    VelmoDataModelSingleton::sharedInstance()->versions().currentVersion = "2.1.0";
    ASSERT_TRUE(openCentre());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        transport().reset();
        ui::AlertView::resetForTesting();
        auto const before = ui::Application::shared().openedExternal().size();
        becomeActiveWith(std::string(R"({"version":"9.0.0","url":")") + c.url + R"("})");
        auto alert = lastAlert();
        ASSERT_TRUE(alert);
        EXPECT_TRUE(testing_support::tapAlertButton(*alert->buttonTitleAtIndex(0)));
        auto const& opened = ui::Application::shared().openedExternal();
        EXPECT_EQ(opened.size() - before, c.opens ? 1u : 0u);
        // The guard keeps back() from being read when nothing was opened.
        if (c.opens && opened.size() > before) {
            EXPECT_EQ(opened.back(), c.url);
        }
    }
}

TEST_F(PersonalCenterScreenTest, CacheSizeShowsOnAppearingAndClearingEmptiesTheFolder)
{
    auto const folder = kd::KDURLCache::sharedCache()->cachePath();
    ASSERT_TRUE(base::FileManager::createDirectory(folder));
    ASSERT_TRUE(base::FileManager::writeAtomically(folder + "/picture", std::string(1536 * 1024, 'x')));
    ASSERT_TRUE(openCentre());
    // Lays out the table first so cellForRowAtIndexPath has a cell for the cache row.
    auto cacheCell = [&] {
        screen->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<QNPersonalCenterCell>(screen->tableView()->cellForRowAtIndexPath({ 1, 2 }));
    };
    ASSERT_TRUE(cacheCell());
    EXPECT_EQ(cacheCell()->itemRightLabel()->text(), "1.50M");

    EXPECT_EQ(tapRow({ 1, 2 }), "tip 清除成功");
    // Clearing empties the cache folder and resets both the row's text and the model's cacheSize
    // to empty.
    EXPECT_TRUE(base::FileManager::list(folder).empty());
    EXPECT_EQ(cacheCell()->itemRightLabel()->text(), "");
    EXPECT_EQ(screen->centerModel()->cacheSize(), "");

    // Back on the centre a measure starts in the background; the cache is cleared before it
    // ends, and pictures come into the cache again meanwhile: the measure is out of date and the
    // row stays as the clearing left it.
    settle(kd::tipShownSeconds + 1);
    // Pushing and popping a page makes the centre appear again, which starts a measurement. The
    // clear and the new file that follow must not be overwritten by that measurement's result.
    navigation->pushViewController(ui::ViewController::create(), false);
    navigation->popViewController(false);
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(testing_support::tapRow(*screen->tableView(), { 1, 2 }));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(tipText(), "清除成功");
    ASSERT_TRUE(base::FileManager::writeAtomically(folder + "/picture", std::string(512, 'x')));
    settle();
    EXPECT_EQ(cacheCell()->itemRightLabel()->text(), "");
}

TEST_F(PersonalCenterScreenTest, SignOutWithoutFavouritesAsksThePassportAtOnceAndClearsTheUser)
{
    signIn();
    auto state = VelmoDataModelSingleton::sharedInstance();
    // With an empty favourites dictionary there is nothing to synchronise, so the sessions request
    // goes out straight after the confirmation.
    state->favorites().favoriteModelDict = base::Value::emptyDictionary();
    ASSERT_TRUE(openCentre());
    confirmLogout();
    auto const& request = transport().requests().back();
    EXPECT_EQ(request.request.method, "POST");
    std::vector<std::string> fields;
    for (auto const& [key, value] : request.request.fields)
        fields.push_back(key + "=" + value);
    // The sign-out is a POST whose fields end with _method=DELETE. The fields come in the order
    // shown.
    EXPECT_EQ(base::join(fields, "&"), "version=1.1.0&app=fendra&platform=iPhone&channel=AppStore&domain=fendra.mirelle.test&_method=DELETE");

    answerLogout(200, R"({"status":200})");
    EXPECT_FALSE(state->session().user);
    // The sign-out clears the user but keeps myGradeVo.
    EXPECT_TRUE(state->session().myGradeVo);
    EXPECT_EQ(tipText(), "退出成功");
    EXPECT_EQ(posts(QNPersonalCenterVCL::logoutSuccessNotification), 1);
    EXPECT_EQ(posts(QNPersonalCenterVCL::favoriteDealDidChangeNotification), 1);
    EXPECT_EQ(screen->topBarTitleLabel()->text(), "个人中心");
    EXPECT_FALSE(screen->tableView()->tableFooterView());
    // The archived state no longer holds the user.
    VelmoDataModelSingleton::resetForTesting();
    // Reloading the singleton from its archive shows the user was removed from the saved state
    // too.
    EXPECT_FALSE(VelmoDataModelSingleton::sharedInstance()->session().user);
}

// An app state that lacks the product and channel sends the sign-out without them.
TEST_F(PersonalCenterScreenTest, SignOutLeavesOutAnUnknownProductAndChannel)
{
    signIn();
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->favorites().favoriteModelDict = base::Value::emptyDictionary();
    state->versions().product = std::nullopt;
    // With product and partner empty, the app and channel fields are left out. The remaining
    // fields keep their order.
    state->versions().partner = std::nullopt;
    ASSERT_TRUE(openCentre());
    confirmLogout();
    std::vector<std::string> fields;
    for (auto const& [key, value] : transport().requests().back().request.fields)
        fields.push_back(key + "=" + value);
    EXPECT_EQ(base::join(fields, "&"), "version=1.1.0&platform=iPhone&domain=fendra.mirelle.test&_method=DELETE");
}

TEST_F(PersonalCenterScreenTest, SignOutWaitsForASlowSynchronisationAndGivesUpOnAStuckOne)
{
    // finishesAfter is the delay after which the synchroniser's model reports completion, or none
    // if it never does. signsOutAfter is the expected wait before the sessions request appears: 1
    // second when completion is immediate, 4 seconds when it comes at 3.5, and favoritesWaitLimit
    // when it never comes.
    struct Case {
        char const* name;
        std::optional<double> finishesAfter; // none: never
        double signsOutAfter;
    };
    Case const cases[] = {
        { "done at once", 0, 1 },
        { "slow", 3.5, 4 },
        { "stuck", std::nullopt, QNPersonalCenterVCL::favoritesWaitLimit },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        transport().reset();
        // Balance requests are auto-answered so the only manual answers are the sign-out ones.
        transport().autoAnswer([](net::TransportRequest const& request) { return request.url && base::hasSuffix(request.url->path(), "/api/v2/myprize"); },
            { 200, balanceReply, {}, std::nullopt });
        auto user = signIn();
        auto favourites = std::make_shared<VelmoFavoriteModel>();
        favourites->setFinishCount(2);
        auto state = VelmoDataModelSingleton::sharedInstance();
        state->favorites().favoriteModelDict = base::Dictionary { { *user->userId, base::Value(std::static_pointer_cast<base::Object>(favourites)) } };
        int started = 0;
        // The synchroniser replaces the real one and is called once per sign-out. It sets the
        // finish count to 0 and posts the change to 4 after the case's delay.
        QNPersonalCenterVCL::setFavoriteSynchronizer([&, finishes = c.finishesAfter](VelmoFavoriteModel& model) {
            ++started;
            model.setFinishCount(0);
            if (finishes)
                base::RunLoop::main().postDelayed(*finishes, [&model] { model.setFinishCount(4); });
        });
        ASSERT_TRUE(openCentre());
        confirmLogout();
        EXPECT_EQ(started, 1);
        double waited = 0;
        // Polls in half-second steps up to 30 seconds. waited ends at the first step where the
        // sessions request exists.
        while (requestsTo("/m/sessions") == 0 && waited < 30) {
            clock().advance(0.5);
            waited += 0.5;
        }
        EXPECT_DOUBLE_EQ(waited, c.signsOutAfter);
        answerLogout(200, R"({"status":200})");
        EXPECT_FALSE(state->session().user);
    }
}

// Favourite changes the server has not confirmed when the user signs out stay with that
// user's synchroniser, in the archived state too, for the next sign-in; synchronisers with
// nothing left to send go.
TEST_F(PersonalCenterScreenTest, SignOutKeepsFavouriteChangesTheServerHasNotConfirmed)
{
    // The signed-in user's model holds an unsent deal 4242, and model 20002 has nothing pending.
    // After sign-out and an archive reload, only the user's model is kept, still pending and still
    // holding the deal.
    auto user = signIn();
    auto unsent = std::make_shared<VelmoFavoriteModel>();
    auto deal = std::make_shared<VelmoDealVo>();
    deal->dealId = 4242;
    unsent->addFavoriteDeal(deal);
    auto settled = std::make_shared<VelmoFavoriteModel>();
    auto state = VelmoDataModelSingleton::sharedInstance();
    state->favorites().favoriteModelDict = base::Dictionary { { *user->userId, base::Value(std::static_pointer_cast<base::Object>(unsent)) },
        { "20002", base::Value(std::static_pointer_cast<base::Object>(settled)) } };
    // The synchronisation before the sign-out ends without the server's confirmation.
    QNPersonalCenterVCL::setFavoriteSynchronizer([](VelmoFavoriteModel& model) { model.setFinishCount(4); });
    ASSERT_TRUE(openCentre());
    confirmLogout();
    // One second lets the synchronisation end and the sign-out request go out before it is
    // answered.
    clock().advance(1);
    answerLogout(200, R"({"status":200})");
    ASSERT_FALSE(state->session().user);

    VelmoDataModelSingleton::resetForTesting();
    auto const& kept = VelmoDataModelSingleton::sharedInstance()->favorites().favoriteModelDict;
    EXPECT_FALSE(kept.contains("20002"));
    auto restored = kept.get(*user->userId).objectAs<VelmoFavoriteModel>();
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->hasPendingChanges());
    EXPECT_NE(restored->addDealsFavoriteDict().description().find("4242"), std::string::npos);
}

// The synchronisation before a sign-out is where favourite changes go to the server: a batch
// that got no answer there is kept with its user, and the same user's next sign-out sends it
// again, now confirmed.
TEST_F(PersonalCenterScreenTest, AKeptFavouriteBatchGoesOutWithTheNextSignOut)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    // Lists the recorded favourites requests with their ids and bodies, so one request can be
    // answered or failed by id.
    auto favouriteSends = [this] {
        std::vector<std::pair<net::FakeTransport::Id, std::string>> sent;
        for (auto const& recorded : transport().requests()) {
            if (recorded.request.url && base::hasSuffix(recorded.request.url->path(), "/cn/favorites"))
                sent.emplace_back(recorded.id, recorded.bodyText());
        }
        return sent;
    };
    // Signs out through the centre; `answer` answers the synchronisation's request.
    auto signOut = [&](auto answer) {
        ASSERT_TRUE(openCentre());
        confirmLogout();
        auto const sent = favouriteSends();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].second, "dealId=4242");
        answer(sent[0].first);
        base::RunLoop::main().runUntilIdle();
        // Settles up to five times while waiting for the sign-out request after the
        // synchronisation's answer.
        for (int second = 0; second < 5 && requestsTo("/m/sessions") == 0; ++second)
            settle();
        answerLogout(200, R"({"status":200})");
        ASSERT_FALSE(state->session().user);
    };

    auto user = signIn();
    state->reloadFavoriteModel();
    auto deal = std::make_shared<VelmoDealVo>();
    deal->dealId = 4242;
    state->favorites().favoriteModelDict.get(*user->userId).objectAs<VelmoFavoriteModel>()->addFavoriteDeal(deal);
    // The first sign-out's favourites request fails with no connection, so the batch stays pending
    // under the user.
    signOut([this](net::FakeTransport::Id id) { ASSERT_TRUE(transport().failRequest(id, net::FakeTransport::Failure::NoConnection)); });
    auto kept = state->favorites().favoriteModelDict.get(*user->userId).objectAs<VelmoFavoriteModel>();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->hasPendingChanges());

    // Resetting the transport makes favouriteSends see only the second sign-out's request.
    transport().reset();
    transport().autoAnswer([](net::TransportRequest const& request) { return request.url && base::hasSuffix(request.url->path(), "/api/v2/myprize"); },
        { 200, balanceReply, {}, std::nullopt });
    signIn();
    state->reloadFavoriteModel();
    signOut([this](net::FakeTransport::Id id) { ASSERT_TRUE(transport().respondTo(id, 201, R"({"status":201})")); });
    // The second sign-out sends the same body, and a 201 answer confirms it. The model loses its
    // pending changes and is removed from the dictionary.
    EXPECT_FALSE(kept->hasPendingChanges());
    EXPECT_FALSE(state->favorites().favoriteModelDict.contains(*user->userId));
}

// A body status other than 200, a body that is not JSON, and a 500 answer each give the sign-out
// failure tip. A lost connection shows the base screen's network tip instead. In every case the
// user, the footer and the unsent logout notification are kept.
TEST_F(PersonalCenterScreenTest, FailedSignOutKeepsTheUser)
{
    struct Case {
        int status;
        char const* body;
        char const* tip;
    };
    Case const cases[] = {
        { 200, R"({"status":401})", "退出失败" },
        { 200, "not json", "退出失败" },
        { 500, R"({"status":200})", "退出失败" },
        // The base screen's tip for the failed request comes first and stays.
        { 0, "", "当前网络不稳定，请稍后再试" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.body);
        transport().reset();
        transport().autoAnswer([](net::TransportRequest const& request) { return request.url && base::hasSuffix(request.url->path(), "/api/v2/myprize"); },
            { 200, balanceReply, {}, std::nullopt });
        signIn();
        ASSERT_TRUE(openCentre());
        confirmLogout();
        if (c.status == 0) {
            ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
            base::RunLoop::main().runUntilIdle();
        } else {
            answerLogout(c.status, c.body);
        }
        EXPECT_TRUE(VelmoDataModelSingleton::sharedInstance()->session().user);
        EXPECT_EQ(tipText(), c.tip);
        EXPECT_EQ(posts(QNPersonalCenterVCL::logoutSuccessNotification), 0);
        EXPECT_EQ(screen->tableView()->tableFooterView(), screen->footerView());
        clock().advance(5);
    }
}

// A sign-in posted before the screen's view is loaded must not load it. Once the screen is shown,
// the title and balance reflect that earlier sign-in.
TEST_F(PersonalCenterScreenTest, SignInBeforeTheTabIsFirstShownShowsWhenItIs)
{
    // The tab container makes the screen long before its tab is chosen.
    screen = std::dynamic_pointer_cast<QNPersonalCenterVCL>(
        VelmoForwardSegue::LoadViewControllerFromStoryboard("QNPersonalCenter", "QNPersonalCenterVCL"));
    ASSERT_TRUE(screen);
    signIn();
    base::NotificationCenter::defaultCenter().post(QNPersonalLoginViewCTL::didCheckLoginNotification);
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(screen->isViewLoaded());

    navigation = kd::KDNavigationViewCTL::create(screen);
    window->setRootViewController(navigation);
    settle();
    EXPECT_EQ(screen->topBarTitleLabel()->text(), "13800138000");
    EXPECT_EQ(screen->allMoneyLabel()->text(), "¥28");
}
