#include "tools/standin/Context.h"
#include "tools/standin/Report.h"
#include "tools/standin/Standin.h"
#include "tools/standin/certificates/Certificates.h"

#include "platform/base/Json.h"
#include "platform/ui/ImageCodecs.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using standin::Standin;

std::filesystem::path temporaryFolder()
{
    auto pattern = (std::filesystem::temp_directory_path() / "standin-test-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

void writeFile(std::filesystem::path const& path, std::string const& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class StandinServersTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder = temporaryFolder(); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    Standin::Options options()
    {
        Standin::Options options;
        options.dataFolder = m_folder / "data";
        options.workFolder = m_folder / "work";
        options.hostsTemplate = m_folder / "hosts.json";
        writeFile(options.hostsTemplate, R"({"hosts": {"static": "http://127.0.0.1:1/static", "passport": "https://127.0.0.1:2"}})");
        return options;
    }

    std::filesystem::path m_folder;
};

TEST_F(StandinServersTest, ServesEachRoleOnItsOwnPortOverHttpAndHttps)
{
    auto settings = options();
    writeFile(settings.dataFolder / "static" / "note.json", R"({"ok":true})");
    Standin servers(settings);
    servers.start();
    ASSERT_EQ(servers.hosts().size(), 2u);
    auto const& staticHost = servers.hosts()[0];
    EXPECT_EQ(staticHost.url, "http://127.0.0.1:" + std::to_string(staticHost.port) + "/static");

    httplib::Client client("127.0.0.1", staticHost.port);
    auto file = client.Get("/static/note.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, R"({"ok":true})");

    // A picture the sample data lacks is a placeholder of the size its name gives.
    auto picture = client.Get("/static/deals/banner_300x120.jpg");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    auto bitmap = ui::codecs::decodePng(std::span(reinterpret_cast<std::uint8_t const*>(picture->body.data()), picture->body.size()));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 300);
    EXPECT_EQ(bitmap->height, 120);

    // The HTTPS role presents a certificate from the CA the hosts file names.
    auto const& passport = servers.hosts()[1];
    EXPECT_TRUE(passport.tls);
    httplib::SSLClient secure("127.0.0.1", passport.port);
    secure.set_ca_cert_path(servers.caFile().c_str());
    secure.enable_server_certificate_verification(true);
    auto reply = secure.Get("/nothing-here");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 404);

    auto hostsFile = base::parseJson(servers.hostsFile());
    ASSERT_TRUE(hostsFile);
    EXPECT_EQ((*hostsFile)["hosts"]["passport"].text(), passport.url);
    EXPECT_EQ((*hostsFile)["trustedCaFile"].text(), servers.caFile().string());

    servers.stop();
    EXPECT_FALSE(client.Get("/static/note.json"));
}

TEST_F(StandinServersTest, RolesOnOneHostAndPortShareAServer)
{
    auto settings = options();
    writeFile(settings.hostsTemplate,
        R"({"hosts": {"static": "http://127.0.0.1:1/static", "passport": "https://127.0.0.1:2", "appStore": "http://127.0.0.1:1/appstore"}})");
    writeFile(settings.dataFolder / "static" / "note.json", R"({"ok":true})");
    Standin servers(settings);
    servers.start();
    ASSERT_EQ(servers.hosts().size(), 3u);
    auto const& staticHost = servers.hosts()[0];
    auto const& appStore = servers.hosts()[2];
    EXPECT_EQ(appStore.port, staticHost.port);
    EXPECT_NE(servers.hosts()[1].port, staticHost.port);
    EXPECT_EQ(appStore.url, "http://127.0.0.1:" + std::to_string(staticHost.port) + "/appstore");
    EXPECT_EQ(servers.url("appStore"), appStore.url);

    httplib::Client client("127.0.0.1", appStore.port);
    auto file = client.Get("/static/note.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, R"({"ok":true})");
}

// A role set down leaves its requests unanswered while another role of the same server still
// answers (over HTTP and over TLS); up answers again; slow answers after the delay.
TEST_F(StandinServersTest, ARoleCanBeDownOrSlowWhileItsServerServesTheOthers)
{
    auto settings = options();
    writeFile(settings.hostsTemplate,
        R"({"hosts": {"static": "http://127.0.0.1:1/static", "passport": "https://127.0.0.1:2", "appStore": "http://127.0.0.1:1/appstore"}})");
    writeFile(settings.dataFolder / "static" / "note.json", R"({"ok":true})");
    Standin servers(settings);
    servers.start();
    auto port = servers.hosts()[0].port;
    auto get = [&](char const* path) {
        httplib::Client client("127.0.0.1", port);
        return client.Get(path);
    };
    auto passport = [&] {
        httplib::SSLClient secure("127.0.0.1", servers.hosts()[1].port);
        secure.set_ca_cert_path(servers.caFile().c_str());
        secure.enable_server_certificate_verification(true);
        return secure.Get("/nothing-here");
    };

    EXPECT_FALSE(servers.setRoleCondition("nobody", { .down = true }));
    ASSERT_TRUE(servers.setRoleCondition("static", { .down = true }));
    ASSERT_TRUE(servers.setRoleCondition("passport", { .down = true }));
    EXPECT_FALSE(get("/static/note.json"));
    EXPECT_FALSE(passport());
    auto other = get("/appstore/nothing-here");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);

    servers.setRoleCondition("static", {});
    servers.setRoleCondition("passport", {});
    auto again = get("/static/note.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, R"({"ok":true})");
    EXPECT_TRUE(passport());

    servers.setRoleCondition("static", { .delaySeconds = 0.3 });
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(get("/static/note.json"));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.3);
}

TEST_F(StandinServersTest, StartErrorsAreOneLineAndLeaveNothingRunning)
{
    auto settings = options();
    Standin first(settings);
    first.start();
    settings.basePort = first.hosts()[0].port;
    Standin second(settings);
    try {
        second.start();
        FAIL() << "started on a port in use";
    } catch (Standin::StartError const& error) {
        EXPECT_NE(std::string(error.what()).find("can't bind 127.0.0.1:" + std::to_string(settings.basePort)), std::string::npos);
    }
    EXPECT_FALSE(second.running());

    writeFile(settings.hostsTemplate, "{ not json");
    EXPECT_THROW(Standin(settings).start(), Standin::StartError);

    // A work folder inside a link that leads back to itself.
    settings = options();
    std::filesystem::create_directory_symlink("loop", m_folder / "loop");
    settings.workFolder = m_folder / "loop" / "work";
    try {
        Standin(settings).start();
        FAIL() << "started without its work folder";
    } catch (Standin::StartError const& error) {
        EXPECT_EQ(std::string(error.what()), "can't make the work folder " + settings.workFolder.string() + " (Too many levels of symbolic links)");
    }
}

TEST_F(StandinServersTest, PreparedServersHoldTheirPortsUntilTheyServe)
{
    auto settings = options();
    writeFile(settings.dataFolder / "static" / "note.json", R"({"ok":true})");
    Standin servers(settings);
    servers.prepare();
    EXPECT_FALSE(servers.running());
    ASSERT_EQ(servers.hosts().size(), 2u);
    auto port = servers.hosts()[0].port;
    auto hostsFile = base::parseJson(servers.hostsFile());
    ASSERT_TRUE(hostsFile);
    EXPECT_EQ((*hostsFile)["hosts"]["static"].text(), "http://127.0.0.1:" + std::to_string(port) + "/static");

    // Nobody else gets the port meanwhile, and nothing answers on it yet.
    auto other = settings;
    other.basePort = port;
    other.workFolder = m_folder / "other";
    EXPECT_THROW(Standin(other).prepare(), Standin::StartError);
    httplib::Client client("127.0.0.1", port);
    EXPECT_FALSE(client.Get("/static/note.json"));

    // Serving from another thread, as a program that boots meanwhile does.
    std::thread([&servers] { servers.serve(); }).join();
    EXPECT_TRUE(servers.running());
    auto file = client.Get("/static/note.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, R"({"ok":true})");
    EXPECT_TRUE(std::filesystem::exists(servers.caFile()));
}

// Prepared but never serving: its waiting threads leave at once and its ports are free again.
TEST_F(StandinServersTest, AStandinStoppedBeforeServingLetsGoAtOnce)
{
    auto settings = options();
    // One role, so the next run asks for the released port only: the one after it may be any
    // other program's meanwhile.
    writeFile(settings.hostsTemplate, R"({"hosts": {"static": "http://127.0.0.1:1/static"}})");
    int port = 0;
    auto const began = std::chrono::steady_clock::now();
    {
        Standin prepared(settings);
        prepared.prepare();
        port = prepared.hosts()[0].port;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    settings.basePort = port;
    Standin again(settings);
    EXPECT_NO_THROW(again.start());
    EXPECT_TRUE(again.running());
}

// A run that served a kept-alive connection leaves its port in TIME_WAIT on the server's side
// once the server closes first; the next run on that port starts at once all the same.
TEST_F(StandinServersTest, APortIsUsableAgainRightAfterARun)
{
    auto settings = options();
    writeFile(settings.hostsTemplate, R"({"hosts": {"static": "http://127.0.0.1:1/static"}})");
    writeFile(settings.dataFolder / "static" / "note.json", R"({"ok":true})");
    int port = 0;
    {
        Standin first(settings);
        first.start();
        port = first.hosts()[0].port;
        int client = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        std::string request = "GET /static/note.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ASSERT_EQ(send(client, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
        char buffer[512];
        ASSERT_GT(recv(client, buffer, sizeof buffer, 0), 0);
        // The server ends the kept-alive connection first; the client closes after it.
        first.stop();
        while (recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        close(client);
    }
    settings.basePort = port;
    Standin again(settings);
    EXPECT_NO_THROW(again.start());
    httplib::Client client("127.0.0.1", port);
    auto file = client.Get("/static/note.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, R"({"ok":true})");
}

// What a server sends back for `request`, written whole on a new connection (over TLS, trusting
// any certificate, to a TLS server): every byte until the server ends the connection. `ended`
// says whether it did within 3 s (a server still reading a body doesn't).
std::string exchange(int port, bool tls, std::string const& request, bool& ended)
{
    ended = false;
    int client = socket(AF_INET, SOCK_STREAM, 0);
    timeval const patience { 3, 0 };
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    SSL_CTX* context = tls ? SSL_CTX_new(TLS_client_method()) : nullptr;
    SSL* session = nullptr;
    if (context) {
        // The server's end of the connection without a close_notify is an end all the same.
        SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
        session = SSL_new(context);
        SSL_set_fd(session, client);
    }
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && (!session || SSL_connect(session) == 1)) {
        bool const sent = session ? SSL_write(session, request.data(), static_cast<int>(request.size())) == static_cast<int>(request.size())
                                  : send(client, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
        char buffer[4096];
        for (int got = 1; sent && got > 0;) {
            got = session ? SSL_read(session, buffer, sizeof buffer) : static_cast<int>(recv(client, buffer, sizeof buffer, 0));
            if (got > 0)
                reply.append(buffer, static_cast<std::size_t>(got));
            else
                ended = session ? SSL_get_error(session, got) == SSL_ERROR_ZERO_RETURN : got == 0;
        }
    }
    SSL_free(session);
    SSL_CTX_free(context);
    close(client);
    return reply;
}

// What a server answered on a new connection to `request`, written whole: how many replies
// came, the first's status, whether it said the connection closes after it, and whether the
// server ended the connection (within 3 s).
struct Answer {
    std::string text;
    std::size_t replies = 0;
    int status = 0;
    bool closes = false;
    bool ended = false;
};

Answer answer(Standin::Host const& host, std::string const& request)
{
    Answer answer;
    answer.text = exchange(host.port, host.tls, request, answer.ended);
    for (auto at = answer.text.find("HTTP/1.1 "); at != std::string::npos; at = answer.text.find("HTTP/1.1 ", at + 1))
        ++answer.replies;
    if (answer.text.starts_with("HTTP/1.1 "))
        answer.status = std::atoi(answer.text.c_str() + 9);
    answer.closes = answer.text.find("Connection: close\r\n") < answer.text.find("\r\n\r\n");
    return answer;
}

// A request whose Content-Length gives no number of bytes is refused at once with 400, before
// any of its body is read, and its connection ends (what follows it can't be framed); one with
// a length, or with none (no body), is answered and the connection goes on to the next request.
// So on every server, plain or TLS.
TEST_F(StandinServersTest, ARequestWhoseLengthIsNoNumberIsRefusedAtOnce)
{
    auto settings = options();
    writeFile(settings.dataFolder / "static" / "note.json", R"({"ok":true})");
    Standin servers(settings);
    servers.start();
    struct Case {
        std::string fields;
        bool refused;
    };
    Case const cases[] = {
        { "Content-Length: -5\r\n", true },
        { "Content-Length: 1x\r\n", true },
        { "Content-Length:\r\n", true },
        { "Content-Length:   \r\n", true },
        { "Content-Length: +5\r\n", true },
        { "Content-Length: 0x5\r\n", true },
        { "Content-Length: 5 5\r\n", true },
        { "Content-Length: %35\r\n", true },
        { "Content-Length: 5, 5\r\n", true },
        { "Content-Length: 5\r\nContent-Length: 6\r\n", true },
        { "Content-Length : 5\r\n", true },
        { "Content-Length: 5\r\n", false },
        { "content-length:  05 \r\n", false },
        { "", false },
    };
    std::string const next = "GET /static/note.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    for (auto const& host : servers.hosts()) {
        for (auto const& c : cases) {
            SCOPED_TRACE(host.role + ": " + c.fields);
            auto const body = c.fields.empty() ? "" : "abcde";
            auto const answered = answer(host, "POST /m/sessions HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.fields + "\r\n" + body + next);
            EXPECT_TRUE(answered.ended) << answered.text;
            EXPECT_EQ(answered.replies, c.refused ? 1u : 2u) << answered.text;
            EXPECT_EQ(answered.status == 400, c.refused) << answered.text;
            EXPECT_EQ(answered.closes, c.refused) << "closes after the first reply: " << answered.text;
        }
    }
}

// A body is read as its Transfer-Encoding frames it, and only so: a coding the servers can't
// decode (anything but chunked, once and last) is refused with 501, a chunk or a field that
// breaks the framing with 400, each once, and the connection ends: nothing in the body runs, on a
// plain or a TLS server. A body sent where none is read (a GET's) ends the connection after the
// reply. A well-framed chunked body is read and the next request on the connection answered.
TEST_F(StandinServersTest, ABodyIsReadAsItsCodingFramesItAndNothingInItRuns)
{
    auto settings = options();
    settings.verbose = true;
    writeFile(settings.dataFolder / "static" / "note.json", R"({"ok":true})");
    // The requests the servers served (verbose), and the SMS they sent.
    std::mutex mutex;
    std::string reported;
    standin::setReportSink([&](std::string_view line) {
        std::lock_guard lock(mutex);
        reported += line;
    });
    std::shared_ptr<void> const sinkBack(nullptr, [](void*) { standin::setReportSink(nullptr); });
    Standin servers(settings);
    servers.start();

    // What a body hides: a request that sends an SMS on the passport's server.
    std::string const form = "phone_number=13800000000";
    std::string const hidden = "POST /m/phone_confirmations HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + std::to_string(form.size()) + "\r\n\r\n" + form;
    std::string const next = "GET /static/note.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    std::string const post = "POST /m/sessions HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::string const chunked = "Transfer-Encoding: chunked\r\n";
    std::string padding;
    for (int field = 0; padding.size() < 70 * 1024; ++field)
        padding += "X-Padding-" + std::to_string(field) + ": " + std::string(1000, 'x') + "\r\n";
    enum class Then {
        Refused,
        Ends,
        NextRuns,
    };
    struct Case {
        std::string head;
        std::string body;
        Then then;
        // The first reply's status; 0: whatever the route answers.
        int status;
    };
    Case const cases[] = {
        { post + "Transfer-Encoding: gzip, chunked\r\n", hidden, Then::Refused, 501 },
        { post + "Transfer-Encoding: chunked, identity\r\n", hidden, Then::Refused, 501 },
        { post + "Transfer-Encoding: xchunked\r\n", hidden, Then::Refused, 501 },
        { post + chunked + "Transfer-Encoding: gzip\r\n", "0\r\n\r\n" + hidden, Then::Refused, 501 },
        { post + "Transfer-Encoding: %63hunked\r\n", "0\r\n\r\n" + hidden, Then::Refused, 501 },
        { post + "Transfer-Encoding: chunked;q=1\r\n", "0\r\n\r\n" + hidden, Then::Refused, 501 },
        { post + "Transfer-Encoding: chunked, chunked\r\n", "0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + "Transfer-Encoding:\r\n", hidden, Then::Refused, 400 },
        { post + "Transfer-Encoding : chunked\r\n", hidden, Then::Refused, 400 },
        { post + chunked + "Content-Length: 5\r\n", "0\r\n\r\n" + hidden, Then::Refused, 400 },
        { "POST /m/sessions HTTP/1.0\r\nConnection: Keep-Alive\r\n" + chunked, "0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + padding + "Transfer-Encoding: gzip, chunked\r\n", hidden, Then::Refused, 431 },
        // Chunks whose framing breaks: a size that is no hex number or too large, a missing or
        // bare CR LF, a trailer (the servers take none), a body cut short.
        { post + chunked, "zz\r\nabc\r\n0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, "0x5\r\nabcde\r\n0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, "5zz\r\nabcde\r\n0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, "-5\r\nabcde\r\n0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, " 5\r\nabcde\r\n0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, "5 \r\nabcde\r\n0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, "10000000000000000\r\nabcde\r\n0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, "5\r\nabcdeXY0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, "5\nabcde\r\n0\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, "5\r\nabcde\r\n0\r\nX-Sum: 1\r\n\r\n" + hidden, Then::Refused, 400 },
        { post + chunked, "5\r\nabcde\r\n0\r\n" + hidden, Then::Refused, 400 },
        // A body where none is read.
        { "GET /nothing-here HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(hidden.size()) + "\r\n", hidden, Then::Ends, 404 },
        { "GET /nothing-here HTTP/1.1\r\nHost: 127.0.0.1\r\n" + chunked, "0\r\n\r\n" + hidden, Then::Ends, 404 },
        // Well framed.
        { post + chunked, "5\r\nabcde\r\n0\r\n\r\n", Then::NextRuns, 0 },
        { post + "Transfer-Encoding: Chunked \r\n", "5;name=\"a value\"\r\nabcde\r\n00\r\n\r\n", Then::NextRuns, 0 },
    };
    for (auto const& host : servers.hosts()) {
        for (auto const& c : cases) {
            auto const shown = [](std::string text) {
                for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
                    text.replace(at, 2, "|");
                return text;
            };
            SCOPED_TRACE(host.role + ": " + shown(c.head.substr(c.head.size() - std::min<std::size_t>(c.head.size(), 60))) + " " + shown(c.body.substr(0, 24)));
            {
                std::lock_guard lock(mutex);
                reported.clear();
            }
            auto const answered = answer(host, c.head + "\r\n" + c.body + next);
            EXPECT_TRUE(answered.ended) << answered.text;
            EXPECT_EQ(answered.replies, c.then == Then::NextRuns ? 2u : 1u) << answered.text;
            if (c.status)
                EXPECT_EQ(answered.status, c.status) << answered.text;
            EXPECT_EQ(answered.closes, c.then == Then::Refused) << "says it closes: " << answered.text;
            std::lock_guard lock(mutex);
            EXPECT_EQ(reported.find("phone_confirmations"), std::string::npos) << reported;
            EXPECT_EQ(reported.find("stand-in SMS"), std::string::npos) << reported;
            EXPECT_EQ(reported.find("note.json") != std::string::npos, c.then == Then::NextRuns) << reported;
        }
    }
}

// A sample file of a reference day is served as if that day were today: each date and time moves
// by the same whole days, the time of day kept; other texts stay as they are.
TEST_F(StandinServersTest, SampleDatesMoveSoTheReferenceDayIsToday)
{
    using namespace std::chrono;
    std::time_t const now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    auto const today = year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) / day(static_cast<unsigned>(local.tm_mday));
    auto text = [](sys_days day) {
        year_month_day date(day);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()));
        return std::string(buffer);
    };
    // The sample's day lies 400 days back; its dates around it.
    auto const reference = sys_days(today) - days(400);
    struct Case {
        std::string sample;
        std::string served;
    };
    Case const cases[] = {
        { text(reference + days(10)) + " 23:59:59", text(sys_days(today) + days(10)) + " 23:59:59" },
        { text(reference - days(3)), text(sys_days(today) - days(3)) },
        { text(reference + days(40)) + "T10:20:00", text(sys_days(today) + days(40)) + "T10:20:00" },
        { "2014-13-01", "2014-13-01" },
        { "满99减20", "满99减20" },
        { "2014-05-20 extra", "2014-05-20 extra" },
    };
    std::string list;
    for (auto const& c : cases)
        list += std::string(list.empty() ? "" : ",") + "\"" + c.sample + "\"";
    writeFile(m_folder / "sample.json", "{\"referenceDay\": \"" + text(reference) + "\", \"dates\": [" + list + "], \"nested\": {\"end\": \"" + cases[0].sample + "\"}}");
    writeFile(m_folder / "plain.json", "{\"dates\": [\"" + cases[0].sample + "\"]}");
    standin::Context context(m_folder, 1);
    auto const& served = context.data("sample");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(served["dates"].at(i).text(), cases[i].served) << cases[i].sample;
    EXPECT_EQ(served["nested"]["end"].text(), cases[0].served);
    // Without a reference day nothing moves.
    EXPECT_EQ(context.data("plain")["dates"].at(0).text(), cases[0].sample);
}

// The switch a console command turns: a role down cuts its requests off before any reply (the
// client reads no status), a slow one answers late, and up brings it back; other roles on the
// same server answer throughout.
TEST_F(StandinServersTest, ARoleCanBeTakenDownSlowedAndBroughtBack)
{
    auto settings = options();
    writeFile(settings.hostsTemplate,
        R"({"hosts": {"static": "http://127.0.0.1:1/static", "appStore": "http://127.0.0.1:1/appstore", "api": "http://127.0.0.1:1"}})");
    writeFile(settings.dataFolder / "static" / "note.json", R"({"ok":true})");
    writeFile(settings.dataFolder / "older.json", R"({"checkconfig": {"soft": {}, "tips": []}})");
    Standin servers(settings);
    servers.start();
    ASSERT_EQ(servers.hosts()[0].port, servers.hosts()[2].port);
    httplib::Client client("127.0.0.1", servers.hosts()[0].port);
    client.set_read_timeout(5);

    EXPECT_FALSE(servers.setRoleCondition("nobody", { .down = true }));
    EXPECT_TRUE(servers.setRoleCondition("api", { .down = true }));
    auto cut = client.Get("/api/checkconfig/v3");
    EXPECT_FALSE(cut);
    auto other = client.Get("/static/note.json");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);

    EXPECT_TRUE(servers.setRoleCondition("api", { .delaySeconds = 0.3 }));
    auto const began = std::chrono::steady_clock::now();
    auto late = client.Get("/api/checkconfig/v3");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(300));

    EXPECT_TRUE(servers.setRoleCondition("api", {}));
    EXPECT_EQ(servers.roleCondition("api"), Standin::RoleCondition());
    auto back = client.Get("/api/checkconfig/v3");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);

    // A stop doesn't wait out a long delay.
    EXPECT_TRUE(servers.setRoleCondition("api", { .delaySeconds = 60 }));
    std::thread waiting([&client] { client.Get("/api/checkconfig/v3"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto const stopping = std::chrono::steady_clock::now();
    servers.stop();
    waiting.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(10));
}

// Roles served elsewhere get no server: the hosts file names them where they are, replies link
// to them there, and the CA file holds the other servers' CA after the stand-in's own.
TEST_F(StandinServersTest, RolesServedElsewhereAreLeftToThoseServers)
{
    auto settings = options();
    auto const theirCa = standin::ServerCertificates::generate("Their CA").caPem;
    writeFile(m_folder / "their-ca.pem", theirCa);
    settings.elsewhere = { { "static", "http://192.0.2.7:8080/pictures" } };
    settings.extraCaFile = m_folder / "their-ca.pem";
    Standin servers(settings);
    servers.start();
    ASSERT_EQ(servers.hosts().size(), 1u);
    EXPECT_EQ(servers.hosts()[0].role, "passport");
    EXPECT_EQ(servers.url("static"), "");
    EXPECT_EQ(servers.context().baseUrl("static"), "http://192.0.2.7:8080/pictures");
    auto hostsFile = base::parseJson(servers.hostsFile());
    ASSERT_TRUE(hostsFile);
    EXPECT_EQ((*hostsFile)["hosts"]["static"].text(), "http://192.0.2.7:8080/pictures");
    EXPECT_EQ((*hostsFile)["hosts"]["passport"].text(), servers.hosts()[0].url);
    std::ifstream file(servers.caFile());
    std::stringstream ca;
    ca << file.rdbuf();
    auto const own = ca.str().find("-----BEGIN CERTIFICATE-----");
    auto const theirs = ca.str().find(theirCa);
    EXPECT_NE(own, std::string::npos);
    EXPECT_NE(theirs, std::string::npos);
    EXPECT_LT(own, theirs);
    // The stand-in's own HTTPS server still verifies against that file.
    httplib::SSLClient secure("127.0.0.1", servers.hosts()[0].port);
    secure.set_ca_cert_path(servers.caFile().c_str());
    secure.enable_server_certificate_verification(true);
    EXPECT_TRUE(secure.Get("/nothing-here"));

    settings.extraCaFile = m_folder / "missing.pem";
    EXPECT_THROW(Standin(settings).start(), Standin::StartError);
}

// The configuration reply's tips with the switches over them: a switch replaces its tip's content
// or is added after the others.
TEST_F(StandinServersTest, SwitchesSetTheConfigurationTips)
{
    EXPECT_EQ(Standin::parseSwitches("velmo.firstorder.rebate=false;velmo.shangcheng.checkconfig={\"karvo_h5_pj\":2}\nnot a switch\nempty="),
        (std::map<std::string, std::string> {
            { "empty", "" }, { "velmo.firstorder.rebate", "false" }, { "velmo.shangcheng.checkconfig", "{\"karvo_h5_pj\":2}" } }));

    auto settings = options();
    writeFile(settings.hostsTemplate, R"({"hosts": {"api": "http://127.0.0.1:1"}})");
    writeFile(settings.dataFolder / "older.json",
        R"({"checkconfig": {"soft": {}, "tips": [{"key": "velmo.firstorder.rebate", "content": "true"}, {"key": "velmo.out.close", "content": "1"}]}})");
    settings.switches = { { "velmo.firstorder.rebate", "false" } };
    Standin servers(settings);
    servers.start();
    servers.context().setSwitch("velmo.deals.user.define.url", "true");
    httplib::Client client("127.0.0.1", servers.hosts()[0].port);
    auto reply = client.Get("/api/checkconfig/v3");
    ASSERT_TRUE(reply);
    auto document = base::parseJson(reply->body);
    ASSERT_TRUE(document);
    auto const& tips = (*document)["tips"];
    ASSERT_EQ(tips.count(), 3u) << reply->body;
    EXPECT_EQ(tips.at(0)["content"].text(), "false");
    EXPECT_EQ(tips.at(1)["content"].text(), "1");
    EXPECT_EQ(tips.at(2)["key"].text(), "velmo.deals.user.define.url");
    EXPECT_EQ(tips.at(2)["content"].text(), "true");
}

struct Counter {
    int count = 0;
};

TEST_F(StandinServersTest, ContextIsDeterministicAndKeepsStatePerUser)
{
    writeFile(m_folder / "deals.json", R"({"deals":[{"title":"夏季连衣裙"}]})");
    standin::Context first(m_folder, 42);
    standin::Context second(m_folder, 42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(first.randomBetween(1, 1000), second.randomBetween(1, 1000));

    EXPECT_EQ(first.data("deals")["deals"].array()[0]["title"].text(), "夏季连衣裙");
    EXPECT_TRUE(first.data("missing").isNil());

    first.withUser<Counter>("token-a", [](Counter& state) { return ++state.count; });
    first.withUser<Counter>("token-a", [](Counter& state) { return ++state.count; });
    EXPECT_EQ(first.withUser<Counter>("token-a", [](Counter& state) { return state.count; }), 2);
    EXPECT_EQ(first.withUser<Counter>("token-b", [](Counter& state) { return state.count; }), 0);
}

} // namespace
