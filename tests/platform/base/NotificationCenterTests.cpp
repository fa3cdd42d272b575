/*
 * Tests the default NotificationCenter. An observer registers with an owner, a name or anyName,
 * and an optional sender, and posts reach matching observers in registration order. The tests also
 * check dropped registrations for destroyed owners, mid-post changes, removal by owner and by
 * name, and the post log. Each Observer writes its deliveries and its own destruction into one
 * vector owned by the fixture, so a single list shows the order of deliveries and destructions.
 * takeLog empties that vector, so each expectation sees only what happened since the previous one.
 */
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "tests/support/TestFixture.h"

#include <string>
#include <vector>

namespace {

using base::Notification;
using base::NotificationCenter;

// Holds a reference to the fixture's log, so it must not outlive the fixture.
class Observer final : public base::Object {
public:
    Observer(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    ~Observer() override { m_log.push_back(m_name + " destroyed"); }

    NotificationCenter::Handler records()
    {
        // Captures the raw this pointer; the tests below check that the center never calls it once
        // its owner is destroyed.
        return [this](Notification const& note) { m_log.push_back(m_name + " <- " + note.name); };
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};

class NotificationCenterTest : public testing_support::MirelleTest {
protected:
    NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
    std::shared_ptr<Observer> observer(std::string name) { return std::make_shared<Observer>(std::move(name), m_log); }
    // What the observers logged since the last call.
    std::vector<std::string> takeLog() { return std::exchange(m_log, {}); }

    std::vector<std::string> m_log;
};

TEST_F(NotificationCenterTest, DeliversInRegistrationOrderToMatchingNamesAndSenders)
{
    auto sender = std::make_shared<base::Object>();
    auto otherSender = std::make_shared<base::Object>();
    auto a = observer("a"), any = observer("any"), fromSender = observer("fromSender"), y = observer("y"), fromOther = observer("fromOther");
    center().addObserver(a, "X", nullptr, a->records());
    center().addObserver(any, NotificationCenter::anyName, nullptr, any->records());
    center().addObserver(fromSender, "X", sender, fromSender->records());
    center().addObserver(y, "Y", nullptr, y->records());
    center().addObserver(fromOther, "X", otherSender, fromOther->records());

    struct Case {
        std::string name;
        std::shared_ptr<base::Object> object;
        std::vector<std::string> reached;
    };
    // A registration with a sender matches only posts from that sender; a null sender matches any
    // sender; anyName matches every name. For example, X posted with no sender reaches a and any,
    // but neither fromSender nor fromOther.
    for (auto const& [name, object, reached] : {
             Case { "X", sender, { "a <- X", "any <- X", "fromSender <- X" } },
             Case { "X", nullptr, { "a <- X", "any <- X" } },
             Case { "Y", otherSender, { "any <- Y", "y <- Y" } },
             Case { "Z", nullptr, { "any <- Z" } },
         }) {
        SCOPED_TRACE(name);
        center().post(name, object);
        EXPECT_EQ(takeLog(), reached);
    }
    // 3 counts a, fromSender and fromOther; the anyName registration isn't counted under "X".
    EXPECT_EQ(center().observerCount("X"), 3u);
}

TEST_F(NotificationCenterTest, ADestroyedOwnerIsNeverCalledAndItsRegistrationIsDropped)
{
    auto gone = observer("gone");
    auto stays = observer("stays");
    center().addObserver(gone, "X", nullptr, gone->records());
    center().addObserver(stays, "X", nullptr, stays->records());
    // The center doesn't keep the owner alive: "gone destroyed" is logged at reset, before any
    // post, and the registration count drops at once.
    gone.reset();
    EXPECT_EQ(center().observerCount("X"), 1u);

    center().post("X");
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "gone destroyed", "stays <- X" }));

    // An owner whose last reference goes during its own call lives until the call ends.
    auto closing = observer("closing");
    std::shared_ptr<Observer> holder = closing;
    // Takes holder by reference so the handler can drop the owner's last reference mid-call.
    // "still here" being logged before "destroyed" shows the owner lasts until the call returns.
    center().addObserver(closing, "X", nullptr, [&holder, raw = closing.get()](Notification const&) {
        holder.reset();
        raw->m_log.push_back(raw->m_name + " still here");
    });
    closing.reset();
    // stays is released so only closing's handler runs; takeLog then throws away the destruction
    // line.
    stays.reset();
    takeLog();
    center().post("X");
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "closing still here", "closing destroyed" }));
}

TEST_F(NotificationCenterTest, DeliveryUsesTheObserversOfThePostsStart)
{
    auto remover = observer("remover"), removed = observer("removed"), added = observer("added");
    auto byToken = center().addObserver("X", nullptr, [this](Notification const&) { m_log.push_back("token <- X"); });
    // Additions wait for the next post, but removals act at once. On the first post the token has
    // already run, "removed" is skipped and "added" isn't reached; the second post reaches remover
    // and added.
    center().addObserver(remover, "X", nullptr, [&](Notification const& note) {
        m_log.push_back("remover <- " + note.name);
        center().removeObserver(removed.get());
        center().removeObserver(byToken);
        center().addObserver(added, "X", nullptr, added->records());
    });
    center().addObserver(removed, "X", nullptr, removed->records());

    center().post("X");
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "token <- X", "remover <- X" }));
    center().post("X");
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "remover <- X", "added <- X" }));
}

TEST_F(NotificationCenterTest, RemovalByName)
{
    auto both = observer("both");
    center().addObserver(both, "X", nullptr, both->records());
    center().addObserver(both, "Y", nullptr, both->records());
    // Drops only the X registration; the Y one stays until the owner-wide removal below.
    center().removeObserver(both.get(), "X");
    center().post("X");
    center().post("Y");
    EXPECT_EQ(takeLog(), std::vector<std::string> { "both <- Y" });

    center().removeObserver(both.get());
    center().post("Y");
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(NotificationCenterTest, LogsEveryPost)
{
    auto sender = std::make_shared<base::Object>();
    center().post("first");
    center().post("second", sender, base::Dictionary { { "duration", 0.25 } });

    auto log = center().postLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "first");
    EXPECT_TRUE(log[0].userInfo.isNil());
    EXPECT_EQ(log[1].name, "second");
    // The log holds the sender weakly, so it is read back with lock().
    EXPECT_EQ(log[1].object.lock(), sender);
    EXPECT_EQ(log[1].userInfo["duration"].toDouble(), 0.25);
}

} // namespace
