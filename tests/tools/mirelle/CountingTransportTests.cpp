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

} // namespace
