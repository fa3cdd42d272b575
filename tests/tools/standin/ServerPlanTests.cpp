#include "tools/standin/ConnectionThreads.h"
#include "tools/standin/ServerPlan.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using standin::PlannedRole;
using standin::RouteTable;

RouteTable::Route route(std::string method, std::string pattern)
{
    return { std::move(method), std::move(pattern), {} };
}

TEST(ServerPlanTest, RoutesOverlapWhenOneRequestCouldMatchBoth)
{
    struct Case {
        RouteTable::Route first;
        RouteTable::Route second;
        bool overlap;
    } const cases[] = {
        { route("GET", "/integral/bill"), route("GET", "/integral/bill"), true },
        { route("GET", "/integral/bill"), route("POST", "/integral/bill"), false },
        { route("GET", R"(/welfare/([a-z]{1,8}))"), route("GET", R"(/welfare/([A-Za-z0-9_]{1,40}))"), true },
        { route("GET", R"((.*)/download)"), route("GET", "/weibo/download"), true },
        // A plain path is matched against the other pattern.
        { route("GET", "/auction"), route("GET", R"(/auction/([a-z]{1,20})_(\d{1,12}))"), false },
        { route("POST", "/users/password.json"), route("POST", R"((.*)/2/statuses/update\.json)"), false },
        // Different fixed starts or ends.
        { route("GET", R"(/m/deal/(\d+)(/detail)?)"), route("GET", R"(/m/coupon/([A-Za-z0-9_]+))"), false },
        { route("POST", "(.*)/oauth2/access_token"), route("POST", R"((.*)/2/statuses/update\.json)"), false },
    };
    for (auto const& item : cases) {
        EXPECT_EQ(standin::routesMayOverlap(item.first, item.second), item.overlap) << item.first.pattern << " / " << item.second.pattern;
        EXPECT_EQ(standin::routesMayOverlap(item.second, item.first), item.overlap) << item.second.pattern << " / " << item.first.pattern;
    }
}

TEST(ServerPlanTest, RolesOnOneOriginShareAServerUnlessTheirRoutesOverlap)
{
    std::vector<RouteTable> groups(3);
    groups[0].Get("/welfare/([a-z]{1,8})", {});
    groups[1].Get("/static/(.+)", {});
    groups[2].Get("/welfare/([A-Za-z0-9_]{1,40})", {});
    std::string const x = "http://127.0.0.1:1";
    std::string const y = "https://127.0.0.1:2";
    std::vector<PlannedRole> roles {
        { x, { 0 } },
        { x, { 1 } },
        { x, { 2 } }, // overlaps the first: a second server on x
        { y, { 1 } }, // another origin
        { x, {} },
        { x, { 2 } }, // fits the second server on x
    };
    EXPECT_EQ(standin::planServers(roles, groups), (std::vector<std::size_t> { 0, 0, 1, 2, 0, 1 }));

    // Groups a role already has together answer on one server.
    roles.push_back({ "https://127.0.0.1:3", { 0, 2 } });
    EXPECT_EQ(standin::planServers(roles, groups), (std::vector<std::size_t> { 0, 0, 0, 1, 0, 0, 2 }));
}

// Jobs that each wait until `count` of them run at once (or a second has passed).
struct Gathering {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int most = 0;
    bool released = false;

    void join(int count)
    {
        std::unique_lock lock(mutex);
        most = std::max(most, ++running);
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(1), [&] { return released || running >= count; });
        --running;
    }
    bool reached(int count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(1), [&] { return running >= count; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST(ConnectionThreadsTest, StartsAThreadForEachJobWaitingUpToTheLimit)
{
    // Twelve connections held open at once each get a thread.
    standin::ConnectionThreads threads(32);
    Gathering gathering;
    std::atomic<int> done = 0;
    for (int i = 0; i < 12; ++i)
        threads.enqueue([&] {
            gathering.join(12);
            ++done;
        });
    threads.shutdown();
    EXPECT_EQ(done, 12);
    EXPECT_EQ(gathering.most, 12);

    // Beyond the limit a job waits for a thread to come free.
    standin::ConnectionThreads two(2);
    Gathering limited;
    for (int i = 0; i < 3; ++i)
        two.enqueue([&] { limited.join(3); });
    EXPECT_TRUE(limited.reached(2));
    EXPECT_EQ(two.threadCount(), 2u);
    limited.release();
    two.shutdown();
    EXPECT_EQ(limited.most, 2);
}

} // namespace
