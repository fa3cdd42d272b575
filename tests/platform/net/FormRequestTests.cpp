/*
 * Tests FormRequest against FakeTransport, which records each request handed to it and lets the
 * test answer, fail or cancel it. A RecordingDelegate and the completion and failure callbacks all
 * append to one log. Tests can therefore check both what was sent (method, body encoding, headers,
 * settings) and the order of delivery: delegate start, then delegate end, then the callback, all
 * on a later turn of the main loop. Cancellation, retries on time-out, lifetime, synchronous
 * start, cookies and multipart bodies are covered as well.
 */
#include "platform/base/RunLoop.h"
#include "platform/net/Certificate.h"
#include "platform/net/CookieStore.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestFixture.h"

namespace {

using net::FakeTransport;
using net::FormRequest;

// Appends a line per delegate call to a log it doesn't own. requestDoneCustom overrides nothing
// and is reached only through setFinishedOperation.
class RecordingDelegate : public net::FormRequestDelegate {
public:
    explicit RecordingDelegate(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    void requestStarted(std::shared_ptr<FormRequest> const&) override { m_log.push_back("delegate started"); }
    void requestFinished(std::shared_ptr<FormRequest> const&) override { m_log.push_back("delegate finished"); }
    void requestFailed(std::shared_ptr<FormRequest> const&) override { m_log.push_back("delegate failed"); }
    void requestDoneCustom(std::shared_ptr<FormRequest> const&) { m_log.push_back("delegate custom"); }

private:
    // A reference, so the log must outlive the delegate. The fixture declares log first, which
    // makes it built before and destroyed after.
    std::vector<std::string>& m_log;
};

class FormRequestTest : public testing_support::MirelleTest {
protected:
    std::vector<std::string> log;
    // Shared with each request, which holds it only weakly, as the lifetime test shows.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(log);

    // Every request gets the delegate and both callbacks, each appending to log.
    std::shared_ptr<FormRequest> makeRequest(char const* text = "http://api.example.com/deals")
    {
        auto request = FormRequest::create(net::Url::parse(text));
        request->setDelegate(delegate);
        request->setCompletionCallback([this](auto const&) { log.push_back("completion"); });
        request->setFailureCallback([this](auto const&) { log.push_back("failure"); });
        return request;
    }

    void runLoop() { base::RunLoop::main().runUntilIdle(); }
};

TEST_F(FormRequestTest, FieldsGoOutEncodedInTheOrderTheyWereFirstSet)
{
    auto request = makeRequest();
    request->setField("q", "a&b=c d");
    request->setField("city", "\xE5\x8C\x97\xE4\xBA\xAC");
    request->setField("page", 2);
    request->setField("keep", "-._~");
    request->setField("signs", "+/=?%");
    // Setting q again replaces its value but keeps its first place.
    request->setField("q", "second");
    // An empty Value leaves the field out, so five of the six names go out.
    request->setField("absent", base::Value());
    request->startAsynchronous();

    auto const& sent = transport().last();
    EXPECT_EQ(sent.request.method, "POST");
    // The unreserved -._~ pass through as they are, while + / = ? % are all encoded.
    EXPECT_EQ(sent.bodyText(), "q=second&city=%E5%8C%97%E4%BA%AC&page=2&keep=-._~&signs=%2B%2F%3D%3F%25");
    EXPECT_EQ(*sent.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    ASSERT_EQ(sent.request.fields.size(), 5u);
    EXPECT_EQ(sent.request.fields[0], std::make_pair(std::string("q"), std::string("second")));
}

TEST_F(FormRequestTest, MethodFollowsWhatIsSetAndWhatIsSent)
{
    struct Case {
        char const* method;
        bool field;
        char const* body;
        char const* sent;
        char const* sentBody;
    };
    // No method means POST. Fields make GET and DELETE a POST and take the place of a raw body,
    // while PUT keeps its method. A raw body alone makes GET a POST.
    Case const cases[] = {
        { "", false, "", "POST", "" },
        { "", true, "", "POST", "k=v" },
        { "GET", false, "", "GET", "" },
        { "GET", true, "", "POST", "k=v" },
        { "HEAD", false, "", "HEAD", "" },
        { "DELETE", false, "", "DELETE", "" },
        { "DELETE", true, "", "POST", "k=v" },
        { "GET", false, "{}", "POST", "{}" },
        { "PUT", false, "{\"a\":1}", "PUT", "{\"a\":1}" },
        { "PUT", true, "{\"a\":1}", "PUT", "k=v" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.field ? " with field" : "") + " body " + c.body);
        auto request = makeRequest();
        // An empty method stands for not calling setMethod at all.
        if (*c.method)
            request->setMethod(c.method);
        if (c.field)
            request->setField("k", "v");
        std::string body = c.body;
        request->setBody(base::Data(body.begin(), body.end()));
        request->startAsynchronous();
        EXPECT_EQ(transport().last().request.method, c.sent);
        EXPECT_EQ(transport().last().bodyText(), c.sentBody);
    }
}

TEST_F(FormRequestTest, AFileSwitchesToMultipartWithFieldsFirst)
{
    auto request = makeRequest();
    request->setField("topic", "hi \"there\"");
    // Adding data switches to multipart, with the plain field written as its own part first.
    request->addData(base::Data { 0xFF, 0xD8, 0x00 }, "topic.jpg", "image/jpeg", "pic");
    request->startAsynchronous();

    auto const& sent = transport().last();
    auto const& contentType = *sent.header("Content-Type");
    ASSERT_TRUE(contentType.starts_with("multipart/form-data; boundary="));
    // The boundary is whatever follows the first '=' in the header.
    auto boundary = contentType.substr(contentType.find('=') + 1);
    std::string expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"topic\"\r\n\r\nhi \"there\"\r\n"
        + "--" + boundary + "\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"topic.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n"
        + std::string("\xFF\xD8\0", 3) + "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(sent.bodyText(), expected);
    ASSERT_EQ(sent.request.parts.size(), 1u);
    EXPECT_EQ(sent.request.parts[0].fileName, "topic.jpg");
}

TEST_F(FormRequestTest, RecordsEverySettingAsSent)
{
    auto const& generated = testing_support::TestCertificates::shared();
    auto pass = net::Certificate::fromDer(generated.caDer);
    auto sso = net::Certificate::fromPem(generated.serverCertificatePem);
    auto request = makeRequest("https://passport.example.com/m/login");
    request->setMethod("GET");
    request->setHeader("X-Dostra-Platform", "iphone");
    // Set again in other case, this replaces the first header but keeps the first spelling. The CR
    // and LF in the value each become a space.
    request->setHeader("x-dostra-platform", "android\r\nInjected: 1");
    request->setTimeout(90.0);
    request->setRetriesOnTimeout(0);
    request->setAllowsCompressedResponse(false);
    request->setUsesCookiePersistence(false);
    request->setClientCertificates({ pass, sso });
    request->setValidatesSecureCertificate(true);
    request->setUserInfo(base::Dictionary { { "tag", "GetWeiboUserInfo" } });
    request->startAsynchronous();

    auto const& sent = transport().last();
    EXPECT_EQ(sent.urlText(), "https://passport.example.com/m/login");
    EXPECT_EQ(sent.request.headers, (net::Headers { { "X-Dostra-Platform", "android  Injected: 1" } }));
    // No User-Agent is added.
    EXPECT_FALSE(sent.header("User-Agent"));
    EXPECT_EQ(sent.request.timeout, 90.0);
    EXPECT_FALSE(sent.request.allowCompressedResponse);
    EXPECT_FALSE(sent.request.useCookies);
    EXPECT_EQ(sent.request.certificates, (std::vector { pass, sso }));
    EXPECT_TRUE(sent.request.validatesSecureCertificate);
    // No cache policy was set, so none is sent.
    EXPECT_FALSE(sent.request.cachePolicy);
    EXPECT_EQ(sent.request.userInfo["tag"].text(), "GetWeiboUserInfo");
}

TEST_F(FormRequestTest, DefaultsAllowCompressionAndCookies)
{
    auto request = makeRequest();
    EXPECT_TRUE(request->allowsCompressedResponse());
    EXPECT_TRUE(request->usesCookiePersistence());
    // With nothing set, the method that would be sent is POST.
    EXPECT_EQ(request->sentMethod(), "POST");
}

TEST_F(FormRequestTest, DeliversThroughTheLoopDelegateFirst)
{
    struct Case {
        bool fail;
        std::vector<std::string> expected;
    };
    Case const cases[] = {
        { false, { "delegate started", "delegate finished", "completion" } },
        { true, { "delegate started", "delegate failed", "failure" } },
    };
    for (auto const& c : cases) {
        log.clear();
        auto request = makeRequest();
        request->startAsynchronous();
        // The fake answers at once, but nothing is delivered until the loop runs.
        c.fail ? transport().fail(FakeTransport::Failure::NoConnection) : transport().respond(200, "{}");
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(request->isFinished());
        runLoop();
        // Delegate before callback, for success and failure alike.
        EXPECT_EQ(log, c.expected);
        EXPECT_TRUE(request->isFinished());
    }
}

TEST_F(FormRequestTest, EndStateAfterReplyAndAfterFailure)
{
    auto answered = makeRequest();
    answered->startAsynchronous();
    transport().respond(404, "{\"message\":\"none\"}", { { "X-Trace", "7" } });
    auto timedOut = makeRequest();
    timedOut->startAsynchronous();
    transport().fail(FakeTransport::Failure::Timeout);
    runLoop();

    EXPECT_EQ(answered->statusCode(), 404);
    EXPECT_EQ(answered->responseText(), "{\"message\":\"none\"}");
    // Header lookup ignores case.
    EXPECT_EQ(*net::findHeader(answered->responseHeaders(), "x-trace"), "7");
    EXPECT_FALSE(answered->error());
    EXPECT_EQ(answered->originalUrl()->absoluteString(), "http://api.example.com/deals");

    EXPECT_EQ(timedOut->statusCode(), 0);
    ASSERT_TRUE(timedOut->error());
    EXPECT_EQ(timedOut->error()->code, 2);
    EXPECT_EQ(timedOut->error()->description, "The request timed out");
    EXPECT_FALSE(timedOut->isCancelled());
    // Each request's delivery finishes before the next begins, in the order they were answered.
    EXPECT_EQ(log, (std::vector<std::string> { "delegate started", "delegate finished", "completion", "delegate started", "delegate failed", "failure" }));
}

TEST_F(FormRequestTest, CancelEndsAnUnfinishedRequestAsFailedAndCancelled)
{
    auto request = makeRequest();
    request->startAsynchronous();
    request->cancel();
    // The cancel reaches the transport at once.
    EXPECT_TRUE(transport().last().cancelled);
    // The fake refuses to answer a cancelled request and reports false.
    EXPECT_FALSE(transport().respond(200, "late"));
    runLoop();
    EXPECT_EQ(log, (std::vector<std::string> { "delegate started", "delegate failed", "failure" }));
    EXPECT_TRUE(request->isCancelled());
    // Code 4, with no status.
    EXPECT_EQ(request->error()->code, 4);
    EXPECT_EQ(request->statusCode(), 0);
}

TEST_F(FormRequestTest, CancelAfterTheAnswerWasPostedStillWins)
{
    auto request = makeRequest();
    request->startAsynchronous();
    // The answer is posted but not yet delivered when cancel comes, so the request still ends as
    // failed.
    transport().respond(200, "{}");
    request->cancel();
    runLoop();
    EXPECT_EQ(log, (std::vector<std::string> { "delegate started", "delegate failed", "failure" }));
    EXPECT_EQ(request->statusCode(), 0);
}

TEST_F(FormRequestTest, CancelLeavesAFinishedRequestAlone)
{
    auto request = makeRequest();
    request->startAsynchronous();
    transport().respond(200, "ok");
    runLoop();
    log.clear();
    request->cancel();
    // On a finished request neither call delivers anything or changes its result.
    request->clearDelegatesAndCancel();
    runLoop();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(request->isCancelled());
    EXPECT_EQ(request->responseText(), "ok");
}

TEST_F(FormRequestTest, ClearingDelegatesAndCancellingCallsNothing)
{
    auto request = makeRequest();
    request->startAsynchronous();
    // Delegate and callbacks are dropped before cancelling, so not even the failure is reported,
    // and the late answer is ignored.
    request->clearDelegatesAndCancel();
    transport().respond(200, "late");
    runLoop();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(request->isCancelled());
    EXPECT_TRUE(transport().last().cancelled);
}

TEST_F(FormRequestTest, KeepsItselfAliveUntilItHasDeliveredAndHoldsItsDelegateWeakly)
{
    std::weak_ptr<FormRequest> weak;
    {
        auto request = makeRequest();
        weak = request;
        // The test's last shared_ptr goes here, yet the request stays alive until it has
        // delivered.
        request->startAsynchronous();
    }
    // Drops the only strong reference to the delegate, so it isn't called and only the callback
    // logs.
    delegate.reset();
    transport().respond(200, "ok");
    runLoop();
    EXPECT_EQ(log, (std::vector<std::string> { "completion" }));
    // After delivery nothing holds the request.
    EXPECT_TRUE(weak.expired());
}

TEST_F(FormRequestTest, ChosenDelegateOperationsReplaceTheDefaults)
{
    auto request = makeRequest();
    // The chosen operation runs in place of requestFinished, and the completion callback still
    // follows.
    auto custom = [](net::FormRequestDelegate& d, auto const& r) { static_cast<RecordingDelegate&>(d).requestDoneCustom(r); };
    request->setFinishedOperation(custom);
    request->startAsynchronous();
    transport().respond(200);
    runLoop();
    EXPECT_EQ(log, (std::vector<std::string> { "delegate started", "delegate custom", "completion" }));
}

TEST_F(FormRequestTest, RetriesOnlyOnTimeOutAndOnlyAsOftenAsAsked)
{
    auto request = makeRequest();
    // One retry: the first time-out starts a second request carrying retriesOnTimeout 1. The
    // second time-out ends it with code 2.
    request->setRetriesOnTimeout(1);
    request->startAsynchronous();
    transport().fail(FakeTransport::Failure::Timeout);
    runLoop();
    ASSERT_EQ(transport().requests().size(), 2u);
    EXPECT_EQ(transport().requests()[1].request.retriesOnTimeout, 1);
    transport().fail(FakeTransport::Failure::Timeout);
    runLoop();
    EXPECT_EQ(transport().requests().size(), 2u);
    EXPECT_EQ(request->error()->code, 2);

    auto noRetry = makeRequest();
    noRetry->setRetriesOnTimeout(3);
    noRetry->startAsynchronous();
    // A failed connection isn't retried, however many retries are allowed.
    transport().fail(FakeTransport::Failure::NoConnection);
    runLoop();
    EXPECT_EQ(transport().requests().size(), 3u);
    EXPECT_EQ(noRetry->error()->code, 1);
}

TEST_F(FormRequestTest, AUrlThatCantBeRequestedFails)
{
    // An unsupported scheme and an empty string both fail with code 5 without reaching the
    // transport. They are still delivered like any failure.
    for (auto const* text : { "ftp://a.com/x", "" }) {
        log.clear();
        auto request = makeRequest(text);
        request->startAsynchronous();
        runLoop();
        EXPECT_EQ(log, (std::vector<std::string> { "delegate started", "delegate failed", "failure" })) << text;
        EXPECT_EQ(request->error()->code, 5);
    }
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(FormRequestTest, SynchronousStartReturnsWithTheEndDelivered)
{
    // Set up before the request, and it matches even though the request adds a query.
    transport().autoAnswer("http://api.example.com/deals", { 200, "{\"ok\":1}", {}, std::nullopt });
    auto request = makeRequest("http://api.example.com/deals?page=1");
    request->setMethod("GET");
    request->startSynchronous();
    EXPECT_EQ(request->responseText(), "{\"ok\":1}");
    // startSynchronous returns only once the whole end, callbacks included, has been delivered.
    EXPECT_EQ(log, (std::vector<std::string> { "delegate started", "delegate finished", "completion" }));
}

TEST_F(FormRequestTest, CookiesOfAReplyGoWithTheNextRequestUnlessPersistenceIsOff)
{
    auto login = makeRequest("http://passport.example.com/m/login");
    login->startAsynchronous();
    transport().respond(200, "{}", { { "Set-Cookie", "ticket=abc; Path=/" } });
    runLoop();

    auto withCookies = makeRequest("http://passport.example.com/m/profile");
    withCookies->startAsynchronous();
    // The cookie from the login reply goes with the next request to the same host.
    EXPECT_EQ(transport().last().cookieHeader, "ticket=abc");
    EXPECT_EQ(*transport().last().header("Cookie"), "ticket=abc");

    auto without = makeRequest("http://passport.example.com/m/profile");
    without->setUsesCookiePersistence(false);
    without->startAsynchronous();
    EXPECT_EQ(transport().last().cookieHeader, "");
    EXPECT_FALSE(transport().last().header("Cookie"));
    // Answers this request by its id. With persistence off its Set-Cookie isn't stored, leaving
    // one cookie.
    transport().respondTo(transport().last().id, 200, "{}", { { "Set-Cookie", "other=1" } });
    runLoop();
    EXPECT_EQ(net::CookieStore::shared().cookies().size(), 1u);
}

TEST_F(FormRequestTest, ClearSessionCookiesDeletesWhatRepliesSetOnly)
{
    net::Cookie own;
    own.name = "own";
    own.value = "1";
    own.domain = "a.com";
    net::CookieStore::shared().set(own);
    auto request = makeRequest("http://a.com/");
    request->startAsynchronous();
    // fromReply has no expiry and kept has Max-Age=600, but both came from a reply.
    transport().respond(200, "", { { "Set-Cookie", "fromReply=1" }, { "Set-Cookie", "kept=2; Max-Age=600" } });
    runLoop();
    EXPECT_EQ(net::CookieStore::shared().cookies().size(), 3u);

    // Deletes every cookie a reply set, expiring or not, and keeps the one set directly.
    FormRequest::clearSessionCookies();
    auto left = net::CookieStore::shared().cookies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "own");
}

} // namespace
