/*
 * Drives the libcurl transport end to end against a loopback TestServer in real time. Each test
 * does the following: it routes paths on the server, builds a FormRequest, runs the main RunLoop
 * until the request ends, then checks both what the client got and what the server recorded. The
 * fixture makes a fresh CurlTransport and installs it as the process-wide transport. TearDown
 * uninstalls it and drops it before the server. The cases cover compression, cookies across
 * redirects, time-outs and refused connections, cancellation and the thread that releases held
 * objects, TLS trust, client identities, and replies refused for passing their kind's size limit.
 */
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Certificate.h"
#include "platform/net/CookieStore.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Identity.h"
#include "platform/net/TransportRequest.h"
#include "platform/net/Url.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestFixture.h"
#include "tests/support/TestServer.h"

#include <atomic>
#include <chrono>
#include <zlib.h>

namespace {

using net::FormRequest;
using testing_support::peakMemoryKb;
using testing_support::resetPeakMemory;
using testing_support::TestCertificates;
using testing_support::TestServer;

// The bound given to every runUntil wait. A request that never ends then fails the test instead of
// hanging it.
constexpr double kLimit = 10.0;

// Requests through libcurl to a loopback server, in real time. The transport goes before the
// server, so that the server's keep-alive connections close at once instead of timing out.
class CurlTransportTest : public testing_support::MirelleTest {
protected:
    // Replaced by each call to serve(). The assignment destroys any previous server.
    std::unique_ptr<TestServer> server;
    // Kept here as well as installed globally, so tests can call start, cancel and setCaFile on it
    // directly.
    std::shared_ptr<net::CurlTransport> curl;

    void SetUp() override
    {
        MirelleTest::SetUp();
        // Clears any installed clock, so time-outs and the server's delays run in real time.
        base::Clock::install(nullptr);
        curl = std::make_shared<net::CurlTransport>();
        // Every FormRequest started from here on goes through this transport.
        net::Transport::install(curl);
    }

    void TearDown() override
    {
        // Uninstalling comes before curl.reset(), so the transport is released before the server.
        net::Transport::install(nullptr);
        curl.reset();
        server.reset();
        MirelleTest::TearDown();
    }

    // Starts a server with the given security and makes it the fixture's. Tests that loop over
    // cases reset it themselves between cases.
    TestServer& serve(TestServer::Security security = TestServer::Security::Plain)
    {
        server = std::make_unique<TestServer>(security);
        return *server;
    }

    // An empty method leaves the choice to FormRequest. The server then records the request as
    // POST.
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
        // A request that doesn't end within kLimit fails this expectation. It is still returned,
        // so the caller's checks report the state it reached.
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return ended; }, kLimit));
        return request;
    }

    // Gives 0 when there is no error, so tests compare codes directly. The codes the tests expect
    // are 1 for no connection, 2 for a time-out, 3 for a refused certificate, 4 for cancelled and
    // 8 for a reply over its limit.
    static int errorCode(std::shared_ptr<FormRequest> const& request) { return request->error() ? request->error()->code : 0; }
};

// A route that answers every request with body as JSON. It uses the given status, with no extra
// headers and no delay.
TestServer::Route text(std::string body, int status = 200)
{
    return [body, status](auto const&) { return TestServer::Reply { status, body, "application/json", {}, 0 }; };
}

// gzip of `megabytes` MB of zeros, made from two compressed megabytes: after a full flush every
// further megabyte compresses to the same bytes, so a gigabyte costs milliseconds to make.
std::string gzipOfZeros(int megabytes)
{
    std::string const zeros(1 << 20, '\0');
    z_stream stream {};
    // windowBits 31 is 15 plus 16, which makes zlib write a gzip header and trailer instead of a
    // zlib wrapper.
    deflateInit2(&stream, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    auto compress = [&](std::string const& input, int flush) {
        // Zeros at level 9 shrink to far less than 1% plus 1 KB, so one deflate call has room for
        // all its output.
        std::string output(input.size() / 100 + 1024, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = static_cast<uInt>(output.size());
        deflate(&stream, flush);
        output.resize(output.size() - stream.avail_out);
        return output;
    };
    // A full flush resets the compressor's history. The first output also carries the gzip header,
    // though, so a second megabyte is compressed to get the bytes that repeat.
    std::string gzip = compress(zeros, Z_FULL_FLUSH);
    auto const repeated = compress(zeros, Z_FULL_FLUSH);
    for (int i = 1; i < megabytes; ++i)
        gzip += repeated;
    // Finishing with no input gives the last block and an 8-byte trailer. That trailer covers only
    // the two megabytes deflate saw, so it is cut below and written again.
    auto end = compress({}, Z_FINISH);
    deflateEnd(&stream);
    // The trailer: CRC-32 and length of what the whole stream inflates to.
    uLong crc = crc32(0, reinterpret_cast<Bytef const*>(zeros.data()), static_cast<uInt>(zeros.size()));
    uLong whole = crc;
    // crc32_combine extends the CRC as if the same megabyte followed once more. For 1024 MB the
    // loop runs 1023 times.
    for (int i = 1; i < megabytes; ++i)
        whole = crc32_combine(whole, crc, static_cast<z_off_t>(zeros.size()));
    end.resize(end.size() - 8);
    // The gzip trailer stores the length modulo 2^32. 1024 << 20 is 1073741824, which still fits.
    auto size = static_cast<std::uint32_t>(static_cast<std::uint64_t>(megabytes) << 20);
    // Both trailer fields go out little-endian, lowest byte first.
    for (int i = 0; i < 4; ++i)
        end += static_cast<char>((whole >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i)
        end += static_cast<char>((size >> (8 * i)) & 0xff);
    return gzip + end;
}

// How much the process's peak may grow while a too-large reply is refused. AddressSanitizer keeps
// freed blocks out of use for a while (its quarantine), so there the pieces the test's own server
// streams, each freed once sent, add to the peak; a body held whole would still be far above either.
constexpr long peakGrowthAllowedKb = (testing_support::underAddressSanitizer ? 128 : 64) * 1024;

TEST_F(CurlTransportTest, CompressedRepliesAreInflatedWhenAllowed)
{
    auto& server = serve();
    std::string body = "{\"deals\":[" + std::string(2000, ' ') + "]}";
    server.route("GET", "/deals", text(body));

    auto compressed = send(request(server.url("/deals")));
    EXPECT_EQ(compressed->responseText(), body);
    // responseText is the inflated body, yet the Content-Encoding header is still reported as it
    // arrived.
    ASSERT_TRUE(net::findHeader(compressed->responseHeaders(), "Content-Encoding"));
    EXPECT_EQ(*net::findHeader(compressed->responseHeaders(), "Content-Encoding"), "gzip");

    auto plainRequest = request(server.url("/deals"));
    // With compression off the client offers no encoding, and the server answers in plain text.
    plainRequest->setAllowsCompressedResponse(false);
    auto plain = send(plainRequest);
    EXPECT_EQ(plain->responseText(), body);
    EXPECT_FALSE(net::findHeader(plain->responseHeaders(), "Content-Encoding"));

    auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    // The server's record shows gzip offered on the first request and no Accept-Encoding header on
    // the second.
    EXPECT_NE(received[0].header("Accept-Encoding").find("gzip"), std::string::npos);
    EXPECT_EQ(received[1].header("Accept-Encoding"), "");
}

// A transport's worker starts as it is made and loads the library: one let go before its
// worker has run ends cleanly, and a request given at once waits for the library.
TEST_F(CurlTransportTest, ATransportEndsCleanlyAtAnyTimeAndRequestsWaitForItsLibrary)
{
    // Each temporary transport is destroyed at the end of its own statement, right after its
    // worker has been started.
    for (int i = 0; i < 3; ++i)
        net::CurlTransport();
    auto& server = serve();
    server.route("GET", "/a", text("{}"));
    // Used at once, while its worker may still be loading the library.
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

    // An empty method with fields set goes out as a POST with a URL-encoded body.
    auto form = request(server.url("/form"), "");
    form->setField("name", "\xE5\xBC\xA0 san");
    form->setField("page", 1);
    form->setHeader("X-Dostra-Platform", "iphone");
    EXPECT_EQ(send(form)->statusCode(), 201);
    auto received = server.received().back();
    EXPECT_EQ(received.method, "POST");
    // Fields keep the order they were set in. Bytes outside the unreserved set are
    // percent-encoded, and a space becomes %20, not +.
    EXPECT_EQ(received.body, "name=%E5%BC%A0%20san&page=1");
    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(received.header("X-Dostra-Platform"), "iphone");
    // The server sees no User-Agent, so none is added for the request.
    EXPECT_EQ(received.header("User-Agent"), "");

    // An empty POST still declares Content-Length 0 and sends no Content-Type.
    auto empty = send(request(server.url("/form"), ""));
    EXPECT_EQ(server.received().back().header("Content-Length"), "0");
    EXPECT_EQ(server.received().back().header("Content-Type"), "");
    EXPECT_EQ(empty->statusCode(), 201);

    // Error statuses count as replies, not failures: the status is kept and no error is set.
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
    // Echoes the Cookie header it received as its body, so each reply shows which cookies were
    // sent.
    server.route("GET", "/me", [](auto const& received) { return TestServer::Reply { 200, received.header("Cookie"), "text/plain", {}, 0 }; });

    send(request(server.url("/login"), "POST"));
    auto me = send(request(server.url("/me")));
    EXPECT_EQ(me->responseText(), "sid=42");

    // The POST answered by 302 is followed as a GET to /me. The cookie the 302 set goes along,
    // after the one from /login.
    auto hop = send(request(server.url("/hop"), "POST"));
    EXPECT_EQ(hop->statusCode(), 200);
    EXPECT_EQ(hop->responseText(), "sid=42; hop=1");
    // The original URL stays /hop, while the final URL is where the redirect led.
    EXPECT_EQ(hop->originalUrl()->absoluteString(), server.url("/hop"));
    EXPECT_EQ(hop->finalUrlText(), server.url("/me"));
    EXPECT_EQ(server.received().back().method, "GET");

    // With persistence off no Cookie header is sent, so /me echoes an empty body.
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
    // Answers only after 5 seconds, far past the 0.3-second time-out set below.
    server.route("GET", "/slow", [](auto const&) { return TestServer::Reply { 200, "late", "text/plain", {}, 5.0 }; });

    auto slow = request(server.url("/slow"));
    slow->setTimeout(0.3);
    send(slow);
    // A time-out leaves no status at all.
    EXPECT_EQ(errorCode(slow), 2);
    EXPECT_EQ(slow->statusCode(), 0);

    auto refused = send(request("http://127.0.0.1:" + std::to_string(closedPort) + "/x"));
    // Code 1: the connection was refused.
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
    // Cancels only once the server has the request. The cancel then hits an exchange in flight,
    // not one still unsent.
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !server.received().empty(); }, kLimit));
    slow->cancel();
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return !log.empty(); }, kLimit));
    // Only the failure callback runs, and only once.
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
    // Counts its own destruction by the thread that runs its destructor.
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
    // Goes to the transport directly, not through FormRequest. The only owners of the two
    // witnesses are then the userInfo value and the completion's capture.
    net::TransportRequest sent;
    sent.url = net::Url::parse(server.url("/slow"));
    sent.userInfo = base::Value(std::static_pointer_cast<base::Object>(std::make_shared<Witness>(goneOnMain, goneElsewhere)));
    auto id = curl->start(sent, [held = std::make_shared<Witness>(goneOnMain, goneElsewhere)](net::TransportReply) {});
    // Clears the local request so the test itself holds neither witness.
    sent = {};
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !server.received().empty(); }, kLimit));
    curl->cancel(id);
    // Waits for both witnesses to go: one held by userInfo and one captured by the completion.
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return goneOnMain + goneElsewhere == 2; }, kLimit));
    EXPECT_EQ(goneElsewhere, 0);
}

TEST_F(CurlTransportTest, ServerCertificatesAreAlwaysVerified)
{
    auto const& generated = TestCertificates::shared();
    // The CA file is written under the test's temporary root. Only cases that trust through it use
    // it.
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
    // Error 3 is a refused certificate. A server from an untrusted CA is refused even with
    // validation turned off, and even with another CA's certificate attached.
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
        // Each case gets a fresh transport, so one case's CA file doesn't carry into the next.
        curl = std::make_shared<net::CurlTransport>();
        net::Transport::install(curl);
        // Cases that don't trust through the file pass an empty path.
        curl->setCaFile(c.trust == Trust::CaFile ? caFile : std::filesystem::path());
        auto sso = request(server.url("/sso"));
        if (c.trust == Trust::AttachedCa)
            sso->setClientCertificates({ ca });
        sso->setValidatesSecureCertificate(c.validate);
        send(sso);
        EXPECT_EQ(sso->statusCode(), c.status);
        EXPECT_EQ(errorCode(sso), c.error);
        // The transport goes before the server here too, in the same order as TearDown.
        curl.reset();
        net::Transport::install(nullptr);
        this->server.reset();
    }
}

TEST_F(CurlTransportTest, AnIdentityIsPresentedAsClientCertificate)
{
    auto const& generated = TestCertificates::shared();
    // The fixture's transport gets the CA file before the server that demands client certificates
    // starts.
    curl->setCaFile(generated.writeCaFile(tempRoot()));
    auto& server = serve(TestServer::Security::TlsRequiringClientCertificate);
    server.route("POST", "/m/login", text("{}"));

    auto withIdentity = request(server.url("/m/login"), "POST");
    withIdentity->setClientIdentity(net::Identity::fromPkcs12(generated.clientPkcs12, generated.clientPassphrase));
    EXPECT_EQ(send(withIdentity)->statusCode(), 200);
    ASSERT_EQ(server.received().size(), 1u);
    // The server records the common name from the certificate the client presented.
    EXPECT_EQ(server.received()[0].clientCommonName, generated.clientCommonName);

    // Without an identity the handshake fails: there is no status, some error is set, and the
    // server records no further request.
    auto without = send(request(server.url("/m/login"), "POST"));
    EXPECT_EQ(without->statusCode(), 0);
    EXPECT_NE(errorCode(without), 0);
    EXPECT_EQ(server.received().size(), 1u);
}

// Replies that would take the process's memory: each ends the request quickly as too large, and
// the process never holds much more than the limit. The bombs are 1 MB of gzip that inflates to
// 1 GB, a body streamed under a declared length of 100 GB, and one streamed without end.
TEST_F(CurlTransportTest, AReplyPastItsLimitFailsAtOnceWithoutHoldingTheBody)
{
    auto& server = serve();
    // Built once. The route copies it into each reply.
    auto const bomb = std::make_shared<std::string>(gzipOfZeros(1024));
    // Under 2 MB on the wire, while it inflates to 1 GB.
    ASSERT_LT(bomb->size(), 2u << 20);
    server.route("GET", "/bomb", [bomb](auto const&) {
        return TestServer::Reply { 200, *bomb, "application/octet-stream", { { "Content-Encoding", "gzip" } }, 0 };
    });
    std::string const piece(64 * 1024, 'x');
    // Returns a 64 KB piece for any offset, so the body never ends.
    auto endless = [piece](std::uint64_t) { return piece; };
    auto declaredServed = std::make_shared<std::atomic<std::uint64_t>>(0);
    server.route("GET", "/declared", [piece, declaredServed](auto const&) {
        TestServer::Reply reply { 200, "", "application/octet-stream", {}, 0 };
        reply.stream = [piece, declaredServed](std::uint64_t offset) {
            *declaredServed = offset;
            return piece;
        };
        // 100 << 30 bytes, declared as the reply's length.
        reply.declaredLength = 100ull << 30;
        return reply;
    });
    server.route("GET", "/endless", [endless](auto const&) {
        TestServer::Reply reply { 200, "", "application/octet-stream", {}, 0 };
        reply.stream = endless;
        return reply;
    });

    for (auto const* path : { "/bomb", "/declared", "/endless" }) {
        SCOPED_TRACE(path);
        // The peak is reset for each path, so the growth measured belongs to this request alone.
        resetPeakMemory();
        auto before = peakMemoryKb();
        auto started = std::chrono::steady_clock::now();
        auto bombed = send(request(server.url(path)));
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Code 8 marks a reply over its limit. No status and no body are kept.
        EXPECT_EQ(errorCode(bombed), 8);
        EXPECT_EQ(bombed->statusCode(), 0);
        EXPECT_TRUE(bombed->responseData().empty());
        // Three seconds per case, so the client must stop reading rather than drain the body.
        EXPECT_LT(seconds, 3.0);
        EXPECT_LT(peakMemoryKb() - before, peakGrowthAllowedKb) << "kB more at the peak";
    }
    // A declared length over the limit fails before the body is read: the server got no further
    // than what fits in the sockets' buffers.
    EXPECT_LT(declaredServed->load(), net::replyLimit(net::ReplyKind::Data));
}

// Each kind of request has its own limit: a reply too large for JSON is a picture that loads.
TEST_F(CurlTransportTest, TheLimitIsThatOfTheRequestsKind)
{
    auto& server = serve();
    // One KB past the data limit, yet, as the next line asserts, under the picture limit.
    auto const size = net::replyLimit(net::ReplyKind::Data) + 1024;
    ASSERT_LT(size, net::replyLimit(net::ReplyKind::Picture));
    server.route("GET", "/big", [size](auto const&) { return TestServer::Reply { 200, std::string(size, 'p'), "image/png", {}, 0 }; });

    auto asData = send(request(server.url("/big")));
    // A request with no kind set is limited as data.
    EXPECT_EQ(errorCode(asData), 8);
    auto picture = request(server.url("/big"));
    picture->setReplyKind(net::ReplyKind::Picture);
    send(picture);
    EXPECT_EQ(errorCode(picture), 0);
    EXPECT_EQ(picture->responseData().size(), size);
}

} // namespace
