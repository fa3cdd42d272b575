/*
 * Checks how the first-order checker decides whether to show the first-order entry and its marker.
 * The decision depends on the remote switch, the signed-in user, the pair stored in user defaults
 * under the checker's key, and the trade list reply. Each decision is stored and also posted as a
 * state-change notification. The fixture records every posted pair as "entry/mark" text, which is
 * compared with the expected posts and with the stored pair. Further tests cover cancelling a
 * check, checkers owned by start-up loaders, and resetting on sign-out.
 */
#include "app/account/FirstOrderEntry.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/firstorder/VelmoFirstOrderCheckerModel.h"
#include "app/records/account/KDUserVo.h"
#include "app/startup/services/VelmoStartManage.h"
#include "platform/base/FileManager.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "tests/app/orders/services/PointsTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using app::VelmoFirstOrderCheckerModel;

namespace {

// A trade list holding one trade, used as the reply of a user who has already ordered.
constexpr char const* oneTrade = R"({"trades":[{"id":90017,"deal":"d-3721","title":"每日坚果 750g 礼盒","price":8900}]})";

class FirstOrderCheckerTest : public orders_testing::PointsTest {
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        // Records the userInfo of every state-change post as "entry/mark" text. The observer is
        // removed in TearDown so that later posts do not reach a destroyed fixture.
        token = base::NotificationCenter::defaultCenter().addObserver(VelmoFirstOrderCheckerModel::stateDidChangeNotification,
            nullptr, [this](base::Notification const& note) { posted.push_back(pairText(note.userInfo)); });
    }
    void TearDown() override
    {
        base::NotificationCenter::defaultCenter().removeObserver(token);
        PointsTest::TearDown();
    }

    static std::string pairText(base::Value const& pair)
    {
        if (!pair.isDictionary())
            return "<none>";
        return pair["showEntry"].toText() + "/" + pair["showMark"].toText();
    }
    static std::string storedText()
    {
        return pairText(base::UserDefaults::standard().object(VelmoFirstOrderCheckerModel::firstOrderKey));
    }
    static void store(char const* entry, char const* mark)
    {
        base::UserDefaults::standard().set(VelmoFirstOrderCheckerModel::firstOrderKey,
            base::Dictionary { { "showEntry", entry }, { "showMark", mark } });
    }
    // Signs in a user that has an id but no token.
    static void signIn()
    {
        auto user = std::make_shared<app::KDUserVo>();
        user->userId = "10001";
        app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    }

    base::NotificationCenter::Token token {};
    std::vector<std::string> posted;
};

TEST_F(FirstOrderCheckerTest, OutcomesBySwitchUserStoredAnswersAndTradeList)
{
    struct Case {
        char const* name;
        bool switchOn;
        bool signedIn;
        std::optional<std::pair<char const*, char const*>> stored;
        // The trade list's answer, when a request is expected: a status and body.
        std::optional<std::pair<int, char const*>> reply;
        char const* posted;
        char const* storedAfter;
    };
    // With the switch off, the checker posts NO/NO and stores nothing. When signed out, the entry
    // shows and a stored marker is kept. A stored entry of NO skips the request. One order stores
    // NO/YES, and no orders keeps the marker. A reply that is not JSON shows both. A failed
    // request posts NO/NO and leaves the stored pair as it was.
    Case const cases[] = {
        { "switch off", false, true, std::nullopt, std::nullopt, "NO/NO", "<none>" },
        { "signed out, first launch", true, false, std::nullopt, std::nullopt, "YES/YES", "<none>" },
        { "signed out, marker stored off", true, false, std::pair { "NO", "NO" }, std::nullopt, "YES/NO", "NO/NO" },
        { "signed in, entry stored off", true, true, std::pair { "NO", "YES" }, std::nullopt, "NO/NO", "NO/YES" },
        { "signed in, one order", true, true, std::nullopt, std::pair { 200, oneTrade }, "NO/NO", "NO/YES" },
        { "signed in, no orders", true, true, std::pair { "YES", "NO" }, std::pair { 200, R"({"trades":[]})" }, "YES/NO", "YES/NO" },
        { "signed in, reply not JSON", true, true, std::nullopt, std::pair { 200, "<html>" }, "YES/YES", "YES/YES" },
        { "signed in, request failed", true, true, std::pair { "YES", "NO" }, std::pair { 500, "" }, "NO/NO", "YES/NO" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with no stored pair and no user, so the earlier cases cannot leak into
        // it.
        base::UserDefaults::standard().remove(VelmoFirstOrderCheckerModel::firstOrderKey);
        auto state = app::VelmoDataModelSingleton::sharedInstance();
        state->remote().showFirstOrderEntry = c.switchOn;
        state->session().user = nullptr;
        if (c.signedIn)
            signIn();
        if (c.stored)
            store(c.stored->first, c.stored->second);
        posted.clear();
        // The transport keeps its history across cases, so sent requests are counted relative to
        // this point.
        auto const sentBefore = transport().requests().size();

        auto checker = VelmoFirstOrderCheckerModel::create();
        checker->checkFirstOrderState();
        if (c.reply) {
            ASSERT_EQ(transport().requests().size(), sentBefore + 1);
            EXPECT_EQ(lastUrl(), "https://user.test/trade/list?limit=20&offset=0");
            // Nothing is posted until the trade list has been answered.
            EXPECT_TRUE(posted.empty());
            answer(c.reply->first, c.reply->second);
        }
        EXPECT_EQ(transport().requests().size(), sentBefore + (c.reply ? 1 : 0));
        EXPECT_EQ(posted, std::vector<std::string> { c.posted });
        EXPECT_EQ(storedText(), c.storedAfter);
    }
}

TEST_F(FirstOrderCheckerTest, ASecondCheckCancelsTheFirstAndAReleasedCheckerDropsItsReply)
{
    app::VelmoDataModelSingleton::sharedInstance()->remote().showFirstOrderEntry = true;
    signIn();
    auto checker = VelmoFirstOrderCheckerModel::create();
    checker->checkFirstOrderState();
    checker->checkFirstOrderState();
    // The second check cancels the first check's request, so only one request is pending.
    EXPECT_EQ(transport().pending().size(), 1u);
    answer(200, oneTrade);
    // The single answer produces exactly one post.
    EXPECT_EQ(posted, std::vector<std::string> { "NO/NO" });

    // Signed in afresh (nothing stored), the checker goes before the trade list answers.
    base::UserDefaults::standard().remove(VelmoFirstOrderCheckerModel::firstOrderKey);
    posted.clear();
    checker->checkFirstOrderState();
    checker.reset();
    // Releasing the checker cancels its pending request, so nothing is posted and nothing is
    // stored.
    EXPECT_EQ(transport().pending().size(), 0u);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(storedText(), "<none>");
}

// A start-up loader runs its own checker once the remote configuration has switched the entry
// on. Each loader has a checker of its own: a second loader's check leaves the first one's trade
// list request going, and both answers are taken.
TEST_F(FirstOrderCheckerTest, EachStartUpLoaderChecksWithItsOwnCheckerAfterTheConfiguration)
{
    signIn();
    auto const config = *base::FileManager::readText(fixturePath("catalogue/wireless_checkconfig.json").string());
    auto first = app::VelmoStartManage::create();
    auto second = app::VelmoStartManage::create();
    // Each loader owns a checker of the real checker type, and the two checkers are distinct
    // objects.
    ASSERT_TRUE(std::dynamic_pointer_cast<VelmoFirstOrderCheckerModel>(first->firstOrderChecker()));
    ASSERT_TRUE(second->firstOrderChecker());
    EXPECT_NE(first->firstOrderChecker(), second->firstOrderChecker());

    first->loadRemoteConfig();
    // Answering the configuration turns the switch on, and the trade list request then follows at
    // once.
    answer(200, config);
    ASSERT_TRUE(app::VelmoDataModelSingleton::sharedInstance()->remote().showFirstOrderEntry);
    EXPECT_EQ(lastUrl(), "https://user.test/trade/list?limit=20&offset=0");
    auto const firstTrades = transport().pending();
    ASSERT_EQ(firstTrades.size(), 1u);

    // The second loader's configuration comes from the download cache, a minute not being over.
    second->loadRemoteConfig();
    // No answer is needed here, since only the main loop has to run.
    base::RunLoop::main().runUntilIdle();
    auto const waiting = transport().pending();
    ASSERT_EQ(waiting.size(), 2u);
    // The first loader's request is still pending and remains the oldest.
    EXPECT_EQ(waiting[0], firstTrades[0]);

    ASSERT_TRUE(transport().respondTo(waiting[0], 200, oneTrade));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(posted, std::vector<std::string> { "NO/NO" });
    // The first answer posts NO/NO and stores NO/YES.
    EXPECT_EQ(storedText(), "NO/YES");
    ASSERT_TRUE(transport().respondTo(waiting[1], 200, oneTrade));
    base::RunLoop::main().runUntilIdle();
    // The second checker's answer is taken as well and posts again.
    EXPECT_EQ(posted, (std::vector<std::string> { "NO/NO", "NO/NO" }));
}

TEST_F(FirstOrderCheckerTest, SigningOutShowsTheEntryAgainAndKeepsTheMarker)
{
    store("NO", "NO");
    // Resetting on sign-out turns the entry back on and keeps the stored marker as it was.
    app::resetFirstOrderEntry();
    EXPECT_EQ(storedText(), "YES/NO");
    EXPECT_EQ(posted, std::vector<std::string> { "YES/NO" });

    // The marker alone, on a fresh install, fills in the entry as shown.
    base::UserDefaults::standard().remove(VelmoFirstOrderCheckerModel::firstOrderKey);
    // With nothing stored, setting the marker off fills in the entry as YES, and the same pair is
    // also written to storage.
    EXPECT_EQ(pairText(VelmoFirstOrderCheckerModel::create()->modifiedMarkState(false)), "YES/NO");
    EXPECT_EQ(storedText(), "YES/NO");
}

} // namespace
