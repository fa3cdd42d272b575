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

} // namespace
