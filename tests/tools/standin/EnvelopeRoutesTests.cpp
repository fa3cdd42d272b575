#include "platform/base/Value.h"
#include "tools/standin/Standin.h"

#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <string>
#include <vector>

namespace {

using standin::Standin;

// The envelope server of the stand-in, driven over HTTP as the app drives it.
class EnvelopeRoutesTest : public ::testing::Test {
protected:
    static constexpr char const* openudid = "0123456789abcdef0123456789abcdef01234567";
    static constexpr char const* fdid = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

    void SetUp() override
    {
        auto pattern = (std::filesystem::temp_directory_path() / "standin-envelope-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        std::ofstream(m_folder / "hosts.json")
            << R"({"hosts": {"envelope": "http://127.0.0.1:1", "static": "http://127.0.0.1:2/static"}})";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::unique_ptr<Standin> start(std::uint64_t seed)
    {
        Standin::Options options;
        options.seed = seed;
        options.hostsTemplate = m_folder / "hosts.json";
        // Named after the seed: seed 7 gives "work7".
        options.workFolder = m_folder / ("work" + std::to_string(seed));
        auto servers = std::make_unique<Standin>(options);
        servers->start();
        return servers;
    }

    static std::string salt()
    {
        auto text = base::FileManager::readText(std::string(MIRELLE_SOURCE_DIR) + "/resources/ApplicationConfig.json");
        // The salt is read from secrets.requestTokenSalt in the app's configuration file each time
        // a signed request is built.
        return base::parseJson(text.value_or(""))->get("secrets")["requestTokenSalt"].toText();
    }

    // GET path with the device parameters and `extra`; the parsed reply (status in "_http").
    static base::Value get(Standin& servers, std::string const& path, httplib::Params extra = {}, bool signedRequest = true)
    {
        httplib::Params params { { "openudid", openudid }, { "fdid", fdid }, { "platform", "iphone" } };
        if (signedRequest)
            params.emplace("token", base::md5Hex(std::string("iphone") + openudid + fdid + salt()));
        // httplib::Params is a multimap, so `extra` is added beside the defaults, never over them;
        // that is why the bad-token request turns signing off and passes its own token.
        params.insert(extra.begin(), extra.end());
        auto url = servers.url("envelope");
        httplib::Client client(url);
        auto reply = client.Get(path, params, httplib::Headers {});
        EXPECT_TRUE(reply) << path;
        // Without a reply the result is nil and carries no "_http".
        if (!reply)
            return {};
        auto value = base::parseJson(reply->body).value_or(base::Value());
        value.set("_http", reply->status);
        return value;
    }

    std::filesystem::path m_folder;
};

} // namespace

TEST_F(EnvelopeRoutesTest, ShakesUseUpTheDaysChancesAndAShareAddsOne)
{
    auto servers = start(7);
    auto config = get(*servers, "/api/v2/prizeconfig");
    int chances = config["remaincount"].toInt();
    ASSERT_GT(chances, 0);
    EXPECT_TRUE(config["verifyswitch"].toBool());
    EXPECT_TRUE(config["pricelist"].isArray());
    EXPECT_TRUE(config["failmessage"]["3"].isText());

    int balance = 0;
    // Each shake lowers remaincount by one, down to 0 on the last chance, while `balance` tracks
    // the running total the server reports.
    for (int left = chances - 1; left >= 0; --left) {
        auto shake = get(*servers, "/api/v2/shakeprize");
        SCOPED_TRACE(base::writeJson(shake).value_or(""));
        EXPECT_EQ(shake["status"].toInt(), 1);
        EXPECT_EQ(shake["remaincount"].toInt(), left);
        balance += shake["addprice"].toInt();
        EXPECT_EQ(shake["totalprice"].toInt(), balance);
        // A shop prize adds no money.
        if (shake.contains("shopprize")) {
            EXPECT_EQ(shake["addprice"].toInt(), 0);
            EXPECT_TRUE(shake["shopprize"]["id"].isText());
            EXPECT_TRUE(shake["shopprize"]["ticket_name"].isText());
        }
    }
    // With no chances left the shake fails with status 0 and a message.
    auto spent = get(*servers, "/api/v2/shakeprize");
    EXPECT_EQ(spent["status"].toInt(), 0);
    EXPECT_TRUE(spent["msg"].isText());

    auto share = get(*servers, "/api/v2/shareprize");
    EXPECT_TRUE(share["firstshare"].toBool());
    // The first share gives back one chance; a second share is no longer a first.
    EXPECT_EQ(share["remaincount"].toInt(), 1);
    EXPECT_FALSE(get(*servers, "/api/v2/shareprize")["firstshare"].toBool());

    auto mine = get(*servers, "/api/v2/myprize", { { "showlist", "1" } });
    EXPECT_EQ(mine["totalprice"].toInt(), balance);
    EXPECT_TRUE(mine["share"].toBool());
    int listed = 0;
    // The listed envelopes must add up to the total won.
    for (auto const& envelope : mine["redlist"].array())
        listed += envelope["price"].toInt();
    EXPECT_EQ(listed, balance);

    // A request whose token doesn't match is refused.
    EXPECT_EQ(get(*servers, "/api/v2/myprize", { { "token", "0" } }, false)["_http"].toInt(), 403);
}

TEST_F(EnvelopeRoutesTest, TheSameSeedDrawsTheSamePrizes)
{
    // Each call starts its own servers, so both draws begin from a new server with the same seed.
    auto draws = [this](std::uint64_t seed) {
        auto servers = start(seed);
        std::string text;
        for (int i = 0; i < 5; ++i) {
            auto shake = get(*servers, "/api/v2/shakeprize");
            text += shake["addprice"].toText() + "/" + shake["shopprize"]["id"].toText() + "/" + shake["msgcode"].toText() + " ";
        }
        return text;
    };
    EXPECT_EQ(draws(3), draws(3));
}

// A coupon has one code: the one the win popup shows ("ticket_id") is the one "my coupons" lists
// ("ticket_name"), whether it was won signed in or claimed after a signed-out win.
TEST_F(EnvelopeRoutesTest, AWonCouponShowsOneCodeFromThePopupToMyCoupons)
{
    auto servers = start(11);
    auto shakeForACoupon = [&](char const* path) {
        for (int shake = 0; shake < 200; ++shake) {
            auto reply = get(*servers, path);
            // Status 0 means no chances are left; it calls testdelcount and shakes again, giving
            // up after 200 shakes.
            if (reply["status"].toInt() == 0) {
                get(*servers, "/api/v2/testdelcount");
                continue;
            }
            if (reply["shopprize"].isDictionary())
                return reply;
        }
        ADD_FAILURE() << "no coupon in 200 shakes";
        return base::Value();
    };
    auto won = shakeForACoupon("/api/v2/shakeprize");
    auto const signedInCode = won["shopprize"]["ticket_id"].toText();
    // Coupon codes are 12 characters long.
    EXPECT_EQ(signedInCode.size(), 12u) << signedInCode;

    // The signed-out win returns an apikey, which addprize then uses to claim the coupon for this
    // device without a signature.
    auto unclaimed = shakeForACoupon("/api/v2/shakeprizenotlogin");
    auto const claimedCode = unclaimed["shopprize"]["ticket_id"].toText();
    ASSERT_TRUE(unclaimed["apikey"].isText());
    EXPECT_EQ(get(*servers, "/api/v2/addprize", { { "apikey", unclaimed["apikey"].text() } }, false)["status"].toInt(), 1);

    std::vector<std::string> listed;
    auto const mine = get(*servers, "/api/v2/mycoupon");
    for (auto const& coupon : mine["prizelist"].array())
        listed.push_back(coupon["ticket_name"].toText());
    // The coupon claimed last is listed first.
    EXPECT_EQ(listed, (std::vector<std::string> { claimedCode, signedInCode }));
}
