#include "tools/standin/Context.h"
#include "tools/standin/Standin.h"

#include "platform/base/Json.h"
#include "platform/ui/ImageCodecs.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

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

class StandinTest : public ::testing::Test {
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

TEST_F(StandinTest, ServesEachRoleOnItsOwnPortOverHttpAndHttps)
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

TEST_F(StandinTest, RolesOnOneHostAndPortShareAServer)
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
TEST_F(StandinTest, ARoleCanBeDownOrSlowWhileItsServerServesTheOthers)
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

    servers.setRoleCondition("static", { .delay = 0.3 });
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(get("/static/note.json"));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.3);
}

TEST_F(StandinTest, StartErrorsAreOneLineAndLeaveNothingRunning)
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
}

TEST_F(StandinTest, PreparedServersHoldTheirPortsUntilTheyServe)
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
TEST_F(StandinTest, AStandinStoppedBeforeServingLetsGoAtOnce)
{
    auto settings = options();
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

struct Counter {
    int count = 0;
};

TEST_F(StandinTest, ContextIsDeterministicAndKeepsStatePerUser)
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
