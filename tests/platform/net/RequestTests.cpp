/*
 * Drives requests against the fixture's fake transport. A started request is recorded by the
 * transport and answered or failed by test calls, and its delegate hears about it only when the
 * main run loop runs. Recorder turns each delegate callback into a log line, so order and status
 * codes can be compared as one vector.
 */
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Request.h"
#include "platform/net/Url.h"
#include "tests/support/TestFixture.h"

namespace {

class Recorder : public net::RequestDelegate {
public:
    std::vector<std::string> log;
    void requestStarted(std::shared_ptr<net::Request> const&) override { log.push_back("started"); }
    void requestFinished(std::shared_ptr<net::Request> const& request) override { log.push_back("finished " + std::to_string(request->statusCode())); }
    void requestFailed(std::shared_ptr<net::Request> const& request) override { log.push_back("failed " + std::to_string(request->error()->code)); }
};

using PlainRequestTest = testing_support::MirelleTest;

TEST_F(PlainRequestTest, GetsWithLibraryDefaultsAndTellsItsDelegate)
{
    auto recorder = std::make_shared<Recorder>();
    auto picture = net::Request::create(net::Url::parse("http://img.example.com/a.webp"));
    picture->setDelegate(recorder);
    picture->startAsynchronous();
    auto missing = net::Request::create(net::Url::parse("http://img.example.com/b.jpg"));
    missing->setDelegate(recorder);
    missing->startAsynchronous();

    // The first recorded request is the one for the picture, sent with no method, headers or
    // timeout set by the caller.
    auto const& sent = transport().requests().front();
    EXPECT_EQ(sent.request.method, "GET");
    EXPECT_TRUE(sent.request.headers.empty());
    EXPECT_EQ(sent.request.timeout, net::Request::kDefaultTimeout);

    // Answers go to waiting requests in the order they were sent: the picture gets the 200 and its
    // body, and the second request gets the failure.
    transport().respond(200, "RIFF");
    transport().fail(net::FakeTransport::Failure::NoConnection);
    base::RunLoop::main().runUntilIdle();
    // Both starts are delivered before either outcome, and the failure reaches the delegate as
    // error code 1.
    EXPECT_EQ(recorder->log, (std::vector<std::string> { "started", "started", "finished 200", "failed 1" }));
    EXPECT_EQ(picture->responseData(), base::Data({ 'R', 'I', 'F', 'F' }));
}

TEST_F(PlainRequestTest, CancelEndsItWithoutAWord)
{
    auto recorder = std::make_shared<Recorder>();
    auto picture = net::Request::create(net::Url::parse("http://img.example.com/a.webp"));
    picture->setDelegate(recorder);
    picture->startAsynchronous();
    // The response arrives before the cancel but is only delivered by the run loop. Because the
    // cancel comes in between, the delegate hears nothing, not even the start.
    transport().respond(200, "late");
    picture->cancel();
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(recorder->log.empty());
    EXPECT_TRUE(picture->isCancelled());
}

} // namespace
