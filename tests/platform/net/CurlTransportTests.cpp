#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Certificate.h"
#include "platform/net/CookieStore.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Identity.h"
#include "platform/net/Url.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestFixture.h"
#include "tests/support/TestServer.h"

#include <atomic>

namespace {

using net::FormRequest;
using testing_support::TestCertificates;
using testing_support::TestServer;

constexpr double kLimit = 10.0;

// Requests through libcurl to a loopback server, in real time. The transport goes before the
// server, so that the server's keep-alive connections close at once instead of timing out.
class CurlTransportTest : public testing_support::MirelleTest {
protected:
    std::unique_ptr<TestServer> server;
    std::shared_ptr<net::CurlTransport> curl;

    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Clock::install(nullptr);
        curl = std::make_shared<net::CurlTransport>();
        net::Transport::install(curl);
    }

    void TearDown() override
    {
        net::Transport::install(nullptr);
        curl.reset();
        server.reset();
        MirelleTest::TearDown();
    }

    TestServer& serve(TestServer::Security security = TestServer::Security::Plain)
    {
        server = std::make_unique<TestServer>(security);
        return *server;
    }

    static std::shared_ptr<FormRequest> request(std::string const& url, char const* method = "GET")
    {
        auto made = FormRequest::create(net::Url::parse(url));
        made->setMethod(method);
        return made;
    }

    // Starts the request and serves the main loop until it has ended.
    static std::shared_ptr<FormRequest> send(std::shared_ptr<FormRequest> request)
    {
        bool ended = false;
        request->setCompletionCallback([&](auto const&) { ended = true; });
        request->setFailureCallback([&](auto const&) { ended = true; });
        request->startAsynchronous();
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return ended; }, kLimit));
        return request;
    }

    static int errorCode(std::shared_ptr<FormRequest> const& request) { return request->error() ? request->error()->code : 0; }
};

TestServer::Route text(std::string body, int status = 200)
{
    return [body, status](auto const&) { return TestServer::Reply { status, body, "application/json", {}, 0 }; };
}

TEST_F(CurlTransportTest, CompressedRepliesAreInflatedWhenAllowed)
{
    auto& server = serve();
    std::string body = "{\"deals\":[" + std::string(2000, ' ') + "]}";
    server.route("GET", "/deals", text(body));

    auto compressed = send(request(server.url("/deals")));
    EXPECT_EQ(compressed->responseText(), body);
    ASSERT_TRUE(net::findHeader(compressed->responseHeaders(), "Content-Encoding"));
    EXPECT_EQ(*net::findHeader(compressed->responseHeaders(), "Content-Encoding"), "gzip");

    auto plainRequest = request(server.url("/deals"));
    plainRequest->setAllowsCompressedResponse(false);
    auto plain = send(plainRequest);
    EXPECT_EQ(plain->responseText(), body);
    EXPECT_FALSE(net::findHeader(plain->responseHeaders(), "Content-Encoding"));

    auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0].header("Accept-Encoding").find("gzip"), std::string::npos);
    EXPECT_EQ(received[1].header("Accept-Encoding"), "");
}

// A transport's worker starts as it is made and loads the library: one let go before its
// worker has run ends cleanly, and a request given at once waits for the library.
TEST_F(CurlTransportTest, ATransportEndsCleanlyAtAnyTimeAndRequestsWaitForItsLibrary)
{
    for (int i = 0; i < 3; ++i)
        net::CurlTransport();
    auto& server = serve();
    server.route("GET", "/a", text("{}"));
    curl = std::make_shared<net::CurlTransport>();
    net::Transport::install(curl);
    EXPECT_EQ(send(request(server.url("/a")))->statusCode(), 200);
}

TEST_F(CurlTransportTest, FormsHeadersAndStatusesGoThroughAsGiven)
{
    auto& server = serve();
    server.route("POST", "/form", text("{}", 201));
    server.route("GET", "/missing", text("{\"message\":\"no\"}", 404));
    server.route("GET", "/broken", text("oops", 500));

    auto form = request(server.url("/form"), "");
    form->setField("name", "\xE5\xBC\xA0 san");
    form->setField("page", 1);
    form->setHeader("X-Dostra-Platform", "iphone");
    EXPECT_EQ(send(form)->statusCode(), 201);
    auto received = server.received().back();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, "name=%E5%BC%A0%20san&page=1");
    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(received.header("X-Dostra-Platform"), "iphone");
    EXPECT_EQ(received.header("User-Agent"), "");

    auto empty = send(request(server.url("/form"), ""));
    EXPECT_EQ(server.received().back().header("Content-Length"), "0");
    EXPECT_EQ(server.received().back().header("Content-Type"), "");
    EXPECT_EQ(empty->statusCode(), 201);

    for (auto [path, status] : { std::pair { "/missing", 404 }, std::pair { "/broken", 500 } }) {
        auto failed = send(request(server.url(path)));
        EXPECT_EQ(failed->statusCode(), status);
        EXPECT_FALSE(failed->error());
        EXPECT_FALSE(failed->isCancelled());
    }
}

TEST_F(CurlTransportTest, CookiesOfOneReplyGoWithTheNextAndFollowRedirects)
{
    auto& server = serve();
    server.route("POST", "/login", [](auto const&) { return TestServer::Reply { 200, "{}", "application/json", { { "Set-Cookie", "sid=42; Path=/" } }, 0 }; });
    server.route("POST", "/hop", [](auto const&) { return TestServer::Reply { 302, "", "text/plain", { { "Location", "/me" }, { "Set-Cookie", "hop=1; Path=/" } }, 0 }; });
    server.route("GET", "/me", [](auto const& received) { return TestServer::Reply { 200, received.header("Cookie"), "text/plain", {}, 0 }; });

    send(request(server.url("/login"), "POST"));
    auto me = send(request(server.url("/me")));
    EXPECT_EQ(me->responseText(), "sid=42");

    auto hop = send(request(server.url("/hop"), "POST"));
    EXPECT_EQ(hop->statusCode(), 200);
    EXPECT_EQ(hop->responseText(), "sid=42; hop=1");
    EXPECT_EQ(hop->originalUrl()->absoluteString(), server.url("/hop"));
    EXPECT_EQ(hop->finalUrlText(), server.url("/me"));
    EXPECT_EQ(server.received().back().method, "GET");

    auto withoutCookies = request(server.url("/me"));
    withoutCookies->setUsesCookiePersistence(false);
    EXPECT_EQ(send(withoutCookies)->responseText(), "");
}

TEST_F(CurlTransportTest, NoReplyEndsWithTheReasonTimeOutOrNoConnection)
{
    int closedPort = 0;
    {
        TestServer gone;
        closedPort = gone.port();
    }
    auto& server = serve();
    server.route("GET", "/slow", [](auto const&) { return TestServer::Reply { 200, "late", "text/plain", {}, 5.0 }; });

    auto slow = request(server.url("/slow"));
    slow->setTimeout(0.3);
    send(slow);
    EXPECT_EQ(errorCode(slow), 2);
    EXPECT_EQ(slow->statusCode(), 0);

    auto refused = send(request("http://127.0.0.1:" + std::to_string(closedPort) + "/x"));
    EXPECT_EQ(errorCode(refused), 1);
}

TEST_F(CurlTransportTest, CancellingInFlightEndsAsCancelledAtOnce)
{
    auto& server = serve();
    server.route("GET", "/slow", [](auto const&) { return TestServer::Reply { 200, "late", "text/plain", {}, 5.0 }; });
    auto slow = request(server.url("/slow"));
    std::vector<std::string> log;
    slow->setCompletionCallback([&](auto const&) { log.push_back("completion"); });
    slow->setFailureCallback([&](auto const&) { log.push_back("failure"); });
    slow->startAsynchronous();
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !server.received().empty(); }, kLimit));
    slow->cancel();
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return !log.empty(); }, kLimit));
    EXPECT_EQ(log, std::vector<std::string> { "failure" });
    EXPECT_TRUE(slow->isCancelled());
    EXPECT_EQ(errorCode(slow), 4);
}

// What a cancelled exchange held (its completion, the request's user info) may own main-thread
// objects: they are let go on the main thread, not on the transport's.
TEST_F(CurlTransportTest, ACancelledExchangeLetsGoOfWhatItHeldOnTheMainThread)
{
    std::atomic<int> goneOnMain = 0;
    std::atomic<int> goneElsewhere = 0;
    struct Witness : base::Object {
        std::atomic<int>& onMain;
        std::atomic<int>& elsewhere;
        Witness(std::atomic<int>& main, std::atomic<int>& other)
            : onMain(main)
            , elsewhere(other)
        {
        }
        ~Witness() override { ++(base::RunLoop::isMainThread() ? onMain : elsewhere); }
    };
    auto& server = serve();
    server.route("GET", "/slow", [](auto const&) { return TestServer::Reply { 200, "late", "text/plain", {}, 5.0 }; });
    net::TransportRequest sent;
    sent.url = net::Url::parse(server.url("/slow"));
    sent.userInfo = base::Value(std::static_pointer_cast<base::Object>(std::make_shared<Witness>(goneOnMain, goneElsewhere)));
    auto id = curl->start(sent, [held = std::make_shared<Witness>(goneOnMain, goneElsewhere)](net::TransportReply) {});
    sent = {};
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !server.received().empty(); }, kLimit));
    curl->cancel(id);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return goneOnMain + goneElsewhere == 2; }, kLimit));
    EXPECT_EQ(goneElsewhere, 0);
}

TEST_F(CurlTransportTest, ServerCertificatesAreAlwaysVerified)
{
    auto const& generated = TestCertificates::shared();
    auto caFile = generated.writeCaFile(tempRoot());
    auto ca = net::Certificate::fromDer(generated.caDer);
    enum class Trust { CaFile,
        AttachedCa,
        Nothing };
    struct Case {
        char const* name;
        TestServer::Security security;
        Trust trust;
        bool validate;
        int status;
        int error;
    };
    Case const cases[] = {
        { "trusted through the CA file", TestServer::Security::Tls, Trust::CaFile, true, 200, 0 },
        { "trusted through an attached certificate", TestServer::Security::Tls, Trust::AttachedCa, true, 200, 0 },
        { "not trusted", TestServer::Security::Tls, Trust::Nothing, true, 0, 3 },
        { "untrusted CA, validation flag off", TestServer::Security::TlsFromUntrustedCa, Trust::CaFile, false, 0, 3 },
        { "untrusted CA, attached certificate of another CA", TestServer::Security::TlsFromUntrustedCa, Trust::AttachedCa, false, 0, 3 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto& server = serve(c.security);
        server.route("GET", "/sso", text("{}"));
        curl = std::make_shared<net::CurlTransport>();
        net::Transport::install(curl);
        curl->setCaFile(c.trust == Trust::CaFile ? caFile : std::filesystem::path());
        auto sso = request(server.url("/sso"));
        if (c.trust == Trust::AttachedCa)
            sso->setClientCertificates({ ca });
        sso->setValidatesSecureCertificate(c.validate);
        send(sso);
        EXPECT_EQ(sso->statusCode(), c.status);
        EXPECT_EQ(errorCode(sso), c.error);
        curl.reset();
        net::Transport::install(nullptr);
        this->server.reset();
    }
}

TEST_F(CurlTransportTest, AnIdentityIsPresentedAsClientCertificate)
{
    auto const& generated = TestCertificates::shared();
    curl->setCaFile(generated.writeCaFile(tempRoot()));
    auto& server = serve(TestServer::Security::TlsRequiringClientCertificate);
    server.route("POST", "/m/login", text("{}"));

    auto withIdentity = request(server.url("/m/login"), "POST");
    withIdentity->setClientIdentity(net::Identity::fromPkcs12(generated.clientPkcs12, generated.clientPassphrase));
    EXPECT_EQ(send(withIdentity)->statusCode(), 200);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].clientCommonName, generated.clientCommonName);

    auto without = send(request(server.url("/m/login"), "POST"));
    EXPECT_EQ(without->statusCode(), 0);
    EXPECT_NE(errorCode(without), 0);
    EXPECT_EQ(server.received().size(), 1u);
}

} // namespace
