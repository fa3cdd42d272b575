/*
 * Tests how KDNetworkWrapper builds GET and POST requests, adds the adapter's request key and
 * timeout, tracks requests in flight, turns replies into JSON values, reports errors and sets an
 * object's property by key. LoggingWrapper logs its requestFinished and requestFailed overrides,
 * and each request's callbacks log to the same list, so one vector shows whether delegate work or
 * callback ran first. RecordingDelegate keeps every error dictionary the wrapper reports. Replies
 * come from a fake transport and are delivered when the main run loop is spun.
 */
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/Network/KDNetworkWrapper.h"
#include "framework/Network/KDNetworkWrapperAdapter.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/RunLoop.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/Url.h"
#include "tests/support/TestFixture.h"

#include <gtest/gtest.h>

using namespace kd;

namespace {

// A record with a property named in lower camel case and a read-only one.
struct WrappedReply : base::Object {
    BASE_CLASS(WrappedReply)
public:
    std::optional<std::string> msg;
    int errorCode = 0;
};
// The msg and errorCode properties can be read and set. status has a getter returning 1 and a null
// setter, so it can be read but never set.
base::PropertyList<WrappedReply, base::Object> basePropertiesOf(WrappedReply const*)
{
    return {
        { "msg", &WrappedReply::msg },
        { "errorCode", &WrappedReply::errorCode },
        { "status", [](WrappedReply const&) { return base::Value(1); }, nullptr },
    };
}

class RecordingDelegate : public KDBaseNetworkDelegate {
public:
    // Keeps each error dictionary in arrival order.
    void didNetworkError(base::Dictionary const& info) override { errors.push_back(info); }
    std::vector<base::Dictionary> errors;
};

// A client that logs the order in which its delegate operations and callbacks run.
class LoggingWrapper : public KDNetworkWrapper {
public:
    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override
    {
        log.push_back("requestFinished");
        // With skipBase set, the base class never sees the finish; this shows that unlisting
        // doesn't depend on it.
        if (!skipBase)
            KDNetworkWrapper::requestFinished(request);
    }
    void requestFailed(std::shared_ptr<net::FormRequest> const& request) override
    {
        log.push_back("requestFailed");
        KDNetworkWrapper::requestFailed(request);
    }
    std::vector<std::string> log;
    bool skipBase = false;
};

class KDNetworkWrapperTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // Resets the adapter so the timeout and request key start at their defaults in every test.
        KDNetworkWrapperAdapter::resetForTesting();
        wrapper = std::make_shared<LoggingWrapper>();
        delegate = std::make_shared<RecordingDelegate>();
        wrapper->setDelegate(delegate);
    }

    std::shared_ptr<KDASIFormDataRequest> makeRequest(std::string const& url, int flag = 0)
    {
        auto request = KDASIFormDataRequest::create(net::Url::parse(url));
        // The request holds the wrapper only weakly, so dropping the test's pointer can end the
        // wrapper while a request is in flight.
        request->setDelegate(std::weak_ptr<LoggingWrapper>(wrapper));
        // The flag comes back as serviceMethod in error reports.
        request->setServiceMethodFlag(flag);
        request->setMethod("GET");
        // These callbacks reach the log through the wrapper pointer.
        request->setCompletionCallback([this](auto const&) { wrapper->log.push_back("completion"); });
        request->setFailureCallback([this](auto const&) { wrapper->log.push_back("failure"); });
        return request;
    }

    std::shared_ptr<LoggingWrapper> wrapper;
    std::shared_ptr<RecordingDelegate> delegate;
};

} // namespace

TEST_F(KDNetworkWrapperTest, GetUrlEncodesEachKeyAndValueOnItsOwn)
{
    struct Case {
        std::string url;
        base::Value params;
        std::string expected;
    };
    auto params = [](std::initializer_list<base::Dictionary::Entry> entries) { return base::Value(base::Dictionary(entries)); };
    // No params leave the URL as it was, even its %41, and an empty dictionary adds no '?'. Keys
    // keep the dictionary's order, and an existing query is extended with '&'. Space, &, =, %, +
    // and / in a value are percent-encoded so they can't split or change the pair.
    Case const cases[] = {
        { "http://h/api?x=%41", base::Value(), "http://h/api?x=%41" },
        { "http://h/api", base::Value::emptyDictionary(), "http://h/api" },
        { "http://h/api", params({ { "b", "1" }, { "a", 2 } }), "http://h/api?b=1&a=2" },
        { "http://h/api?x=1", params({ { "q", "a b" } }), "http://h/api?x=1&q=a%20b" },
        { "http://h/api", params({ { "v", "a&b=c" } }), "http://h/api?v=a%26b%3Dc" },
        { "http://h/api", params({ { "v", "%41+/" } }), "http://h/api?v=%2541%2B%2F" },
        { "http://h/api", params({ { "city", "北京" } }), "http://h/api?city=%E5%8C%97%E4%BA%AC" },
        { "http://h/a b", params({ { "k", "v" } }), "http://h/a%20b?k=v" },
        // The query goes before a fragment, where the server sees it.
        { "http://h/p#top", params({ { "x", 1 } }), "http://h/p?x=1#top" },
        { "http://h/p?a=1#top", params({ { "x", 1 } }), "http://h/p?a=1&x=1#top" },
    };
    for (auto const& c : cases) {
        auto url = KDNetworkWrapper::wrapperUrlForRequestMethodGet(c.url, c.params);
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(url->absoluteString(), c.expected);
    }
}

TEST_F(KDNetworkWrapperTest, RequestKeyJoinsTheQueryEncodedAsAnyValue)
{
    struct Case {
        std::optional<std::string> key;
        std::string url;
        std::string expected;
    };
    Case const cases[] = {
        { std::nullopt, "http://h/api?a=1", "http://h/api?a=1" },
        { "k1", "http://h/api", "http://h/api?requestKey=k1" },
        { "k1", "http://h/api?a=1", "http://h/api?a=1&requestKey=k1" },
        { "k1", "http://h/api?requestKey=mine", "http://h/api?requestKey=mine" },
        { "a&admin=1 b", "http://h/api", "http://h/api?requestKey=a%26admin%3D1%20b" },
    };
    for (auto const& c : cases) {
        // The shared adapter keeps the key between cases, so each case sets it anew. A URL that
        // already has requestKey keeps its own, and the key is encoded like any value.
        KDNetworkWrapperAdapter::sharedInstance().setRequestKey(c.key);
        wrapper->send(makeRequest(c.url));
        EXPECT_EQ(transport().last().urlText(), c.expected) << c.url;
    }
}

TEST_F(KDNetworkWrapperTest, DelegateRunsBeforeCallbackAndEndedRequestsLeaveTheList)
{
    auto request = makeRequest("http://h/ok");
    wrapper->send(request);
    // The same request is listed once per send.
    wrapper->send(request); // listed twice
    EXPECT_EQ(wrapper->requestArray().size(), 2u);

    transport().respond(200, "  {\"a\":1}\n");
    base::RunLoop::main().runUntilIdle();

    EXPECT_EQ(wrapper->log, (std::vector<std::string> { "requestFinished", "completion" }));
    // One reply removes one listing, and the body parses despite the whitespace around it.
    EXPECT_EQ(wrapper->requestArray().size(), 1u);
    EXPECT_EQ(wrapper->getResponseJsonResult(request)["a"].toInt(), 1);
}

TEST_F(KDNetworkWrapperTest, RequestIsUnlistedEvenWhenASubclassSkipsTheBaseFinish)
{
    wrapper->skipBase = true;
    auto request = makeRequest("http://h/ok");
    wrapper->send(request);
    transport().respond(200, "{}");
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(wrapper->requestArray().empty());
}

TEST_F(KDNetworkWrapperTest, ReplyConversionByStatusAndBody)
{
    struct Case {
        int status;
        std::string body;
        bool expectNil;
        std::size_t expectCount;
        int expectErrors;
    };
    // A status in 200-299 gives a dictionary or array, which is empty for an empty body, a
    // non-JSON body or a bare value. A status outside that range gives nil and one delegate error
    // carrying flag 7 and the request.
    Case const cases[] = {
        { 200, "{\"a\":1,\"b\":2}", false, 2, 0 },
        { 200, "[1,2,3]", false, 3, 0 },
        { 204, "", false, 0, 0 },
        { 200, "<html>", false, 0, 0 },
        // A bare value at the top is no reply object either.
        { 200, " 5\n", false, 0, 0 },
        { 200, "true", false, 0, 0 },
        { 200, "\"ok\"", false, 0, 0 },
        { 200, "null", false, 0, 0 },
        { 404, "{\"a\":1}", true, 0, 1 },
        { 500, "", true, 0, 1 },
    };
    for (auto const& c : cases) {
        delegate->errors.clear();
        // A copy stored earlier goes with a reply outside 200-299 and stays otherwise.
        auto const& cache = net::DownloadCache::shared();
        // A copy is stored before each case so that its removal can be checked.
        cache->store("http://h/r", { 200, {}, base::Data { 'o', 'l', 'd' } });
        auto request = makeRequest("http://h/r", 7);
        wrapper->send(request);
        transport().respond(c.status, c.body);
        base::RunLoop::main().runUntilIdle();
        auto result = wrapper->getResponseJsonResult(request);
        EXPECT_EQ(cache->stored("http://h/r").has_value(), !c.expectNil) << c.status;
        EXPECT_EQ(result.isNil(), c.expectNil) << c.status << " " << c.body;
        EXPECT_TRUE(result.isNil() || result.isDictionary() || result.isArray()) << c.body;
        EXPECT_EQ(result.count(), c.expectCount) << c.body;
        ASSERT_EQ(static_cast<int>(delegate->errors.size()), c.expectErrors) << c.status;
        if (c.expectErrors) {
            EXPECT_EQ(delegate->errors[0]["serviceMethod"].toInt(), 7);
            EXPECT_EQ(delegate->errors[0]["request"].object(), request);
        }
    }
}

TEST_F(KDNetworkWrapperTest, FailureReportsToTheDelegateThenTheFailureCallback)
{
    auto request = makeRequest("http://h/r", 3);
    wrapper->send(request);
    transport().fail(net::FakeTransport::Failure::NoConnection);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(wrapper->log, (std::vector<std::string> { "requestFailed", "failure" }));
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0]["serviceMethod"].toInt(), 3);
    // The failed request leaves the list, and with no reply its status stays 0.
    EXPECT_TRUE(wrapper->requestArray().empty());
    EXPECT_EQ(request->statusCode(), 0);
}

TEST_F(KDNetworkWrapperTest, TimeoutComesFromTheAdapterWithNoRetries)
{
    auto request = makeRequest("http://h/r");
    request->setTimeout(180);
    request->setRetriesOnTimeout(3);
    wrapper->send(request);
    // The request's own 180 and its 3 retries give way to the adapter's default of 15 and no
    // retries.
    EXPECT_EQ(transport().last().request.timeout, 15.0);
    EXPECT_EQ(transport().last().request.retriesOnTimeout, 0);

    KDNetworkWrapperAdapter::sharedInstance().setRequestTimeOut(90);
    wrapper->send(makeRequest("http://h/r2"));
    EXPECT_EQ(transport().last().request.timeout, 90.0);
}

TEST_F(KDNetworkWrapperTest, ReleasingTheClientCancelsWhatIsInFlight)
{
    bool failed = false;
    auto request = makeRequest("http://h/r");
    // Replaces the logging failure callback, which would reach through the wrapper this test
    // releases.
    request->setFailureCallback([&](auto const& ended) { failed = ended->isCancelled(); });
    wrapper->send(request);
    // Dropping the only strong reference to the wrapper cancels its in-flight request, which then
    // reports through the failure callback.
    wrapper.reset();
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(request->isCancelled());
}

TEST_F(KDNetworkWrapperTest, CancellingACompletedRequestChangesNothing)
{
    auto request = makeRequest("http://h/r");
    wrapper->send(request);
    transport().respond(200, "{}");
    base::RunLoop::main().runUntilIdle();
    // A cancel after completion neither marks the request cancelled nor adds a failure entry.
    request->cancel();
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(request->isCancelled());
    EXPECT_EQ(wrapper->log, (std::vector<std::string> { "requestFinished", "completion" }));
}

TEST_F(KDNetworkWrapperTest, PostFormKeepsTheCallersOrder)
{
    base::Value params = base::Value(base::Dictionary { { "z", "1" }, { "a", "x y" } });
    wrapper->sendRequest("http://h/post", params, 9, true, "POST", {});
    auto const& sent = transport().last();
    EXPECT_EQ(sent.request.method, "POST");
    // The body keeps the caller's key order, z before a, and encodes the space as %20.
    EXPECT_EQ(sent.bodyText(), "z=1&a=x%20y");
    // The flag passed to sendRequest is stored on the listed request.
    EXPECT_EQ(wrapper->requestArray().front()->serviceMethodFlag(), 9);
}

TEST_F(KDNetworkWrapperTest, APropertyIsSetThroughTheSetterItsKeyNames)
{
    base::registerClass<WrappedReply, base::Object>();
    struct Case {
        char const* key;
        base::Value value;
        std::optional<std::string> msg;
        int errorCode;
    };
    // The setter is "set" + the key with its first letter capitalised: only that letter's case
    // may differ.
    Case const cases[] = {
        { "msg", "好", "好", 0 },
        { "Msg", "好", "好", 0 },
        { "MSG", "好", "旧", 0 },
        { "ErrorCode", 7, "旧", 7 },
        { "errorcode", 7, "旧", 0 },
        { "Msg", base::Value::null(), std::nullopt, 0 },
        { "status", 3, "旧", 0 },
        { "Status", 3, "旧", 0 },
        { "", "好", "旧", 0 },
    };
    // MSG becomes setMSG and errorcode becomes setErrorcode, which match no setter, so the preset
    // values stay. A null value clears msg. status, which has no setter, is ignored, and so is an
    // empty key.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.key);
        auto reply = std::make_shared<WrappedReply>();
        // The preset makes a key that sets nothing show up as an unchanged message.
        reply->msg = "旧";
        KDNetworkWrapper::setObjectPropertyValue(reply, c.value, c.key);
        EXPECT_EQ(reply->msg, c.msg);
        EXPECT_EQ(reply->errorCode, c.errorCode);
    }
}

TEST_F(KDNetworkWrapperTest, TheCachedReplyIsGivenAsUtf8TextOnly)
{
    auto const& cache = net::DownloadCache::shared();
    auto const url = net::Url::parse("http://h/cached");
    // Nothing is cached yet, so there is no text.
    EXPECT_EQ(wrapper->cachedResponseJSonStringForURL(url), std::nullopt);
    std::string const json = "{\"msg\":\"好\"}";
    cache->store("http://h/cached", { 200, {}, base::Data(json.begin(), json.end()) });
    // Cached bytes that are valid UTF-8 come back unchanged.
    EXPECT_EQ(wrapper->cachedResponseJSonStringForURL(url), json);
    // GBK bytes of "好" are no UTF-8.
    cache->store("http://h/cached", { 200, {}, base::Data { '{', 0xBA, 0xC3, '}' } });
    // A later store for the same URL replaces the earlier one, and these bytes give no text.
    EXPECT_EQ(wrapper->cachedResponseJSonStringForURL(url), std::nullopt);
}
