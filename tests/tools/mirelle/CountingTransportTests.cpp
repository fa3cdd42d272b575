#include "tools/mirelle/CountingTransport.h"

#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "tests/support/TestFixture.h"

namespace {

class CountingTransportTest : public testing_support::MirelleTest {
protected:
    net::TransportRequest request(std::string const& url)
    {
        net::TransportRequest request;
        request.url = std::make_shared<net::Url>(*net::Url::parse(url));
        return request;
    }
};

TEST_F(CountingTransportTest, HeldRequestsGoOutInOrderOnReleaseAndCancelledOnesNever)
{
    mirelle::CountingTransport counting(net::Transport::current());
    std::vector<std::string> heard;
    auto note = [&heard](std::string name) { return [&heard, name](net::TransportReply reply) { heard.push_back(name + " " + std::to_string(reply.status)); }; };

    counting.hold();
    auto first = counting.start(request("https://127.0.0.1/a"), note("a"));
    auto second = counting.start(request("https://127.0.0.1/b"), note("b"));
    counting.start(request("https://127.0.0.1/c"), note("c"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(transport().requests().empty());
    EXPECT_EQ(counting.inFlight(), 3u);
    counting.cancel(second);
    EXPECT_EQ(counting.inFlight(), 2u);

    counting.release();
    ASSERT_EQ(transport().requests().size(), 2u);
    EXPECT_EQ(transport().requests()[0].urlText(), "https://127.0.0.1/a");
    EXPECT_EQ(transport().requests()[1].urlText(), "https://127.0.0.1/c");

    // Once sent, a cancel reaches the request as the transport knows it.
    counting.cancel(first);
    EXPECT_TRUE(transport().requests()[0].cancelled);
    transport().respond(200);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(heard, std::vector<std::string> { "c 200" });
    EXPECT_EQ(counting.inFlight(), 0u);
}

// A settle step that gives up stops waiting for the requests then in flight; one started
// after it is waited for. All stay listed, in the order they started, until answered.
TEST_F(CountingTransportTest, RequestsOutWhenTheWaitStopsAreNoLongerAwaited)
{
    mirelle::CountingTransport counting(net::Transport::current());
    auto ignore = [](net::TransportReply) {};
    counting.start(request("https://127.0.0.1/slow"), ignore);
    counting.stopAwaiting();
    EXPECT_EQ(counting.awaited(), 0u);
    counting.start(request("https://127.0.0.1/next?page=2"), ignore);
    EXPECT_EQ(counting.awaited(), 1u);
    auto flights = counting.flights();
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[0].url->path(), "/slow");
    EXPECT_EQ(flights[1].url->path(), "/next");

    transport().respond(200);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(counting.awaited(), 1u);
    ASSERT_EQ(counting.flights().size(), 1u);
    EXPECT_EQ(counting.flights()[0].url->path(), "/next");
}

// Going offline takes down what is already out: a held request and one on the wire each fail as
// with no connection (the one on the wire is dropped there, so a late answer reaches nobody), a
// request the app cancels meanwhile hears nothing, and each completion runs once. Back online,
// requests go out again.
TEST_F(CountingTransportTest, GoingOfflineFailsTheRequestsAlreadyOutOnce)
{
    mirelle::CountingTransport counting(net::Transport::current());
    std::vector<std::string> heard;
    auto note = [&heard](std::string name) {
        return [&heard, name](net::TransportReply reply) {
            heard.push_back(name + " " + (reply.error ? std::to_string(reply.error->code) : std::to_string(reply.status)));
        };
    };
    auto const connectionFailure = std::to_string(static_cast<int>(net::ErrorCode::ConnectionFailure));

    counting.start(request("https://127.0.0.1/sent"), note("sent"));
    auto const dropped = counting.start(request("https://127.0.0.1/cancelled"), note("cancelled"));
    counting.hold();
    counting.start(request("https://127.0.0.1/held"), note("held"));
    ASSERT_EQ(transport().requests().size(), 2u);

    counting.setOffline(true);
    counting.setOffline(true);
    counting.cancel(dropped);
    EXPECT_TRUE(transport().requests()[0].cancelled);
    EXPECT_TRUE(transport().requests()[1].cancelled);
    EXPECT_FALSE(transport().respond(200)) << "nothing is left out on the wire";
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string> { "sent " + connectionFailure, "held " + connectionFailure }));
    EXPECT_EQ(counting.inFlight(), 0u);

    // Released later, the held request doesn't go out after all.
    counting.release();
    EXPECT_EQ(transport().requests().size(), 2u);
    counting.setOffline(false);
    counting.start(request("https://127.0.0.1/again"), note("again"));
    ASSERT_EQ(transport().requests().size(), 3u);
    transport().respond(201);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(heard.back(), "again 201");
}

} // namespace
