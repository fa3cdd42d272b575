#include "tools/standin/Standin.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

using standin::Standin;

// The mobile site's coupon pages, which the coupon lists link to.
TEST(CouponPageRoutesTest, ServesEachCouponsPage)
{
    auto pattern = (std::filesystem::temp_directory_path() / "standin-coupon-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path folder = pattern;
    std::ofstream(folder / "hosts.json")
        << R"({"hosts": {"mobileWeb": "http://127.0.0.1:1/m", "static": "http://127.0.0.1:2/static"}})";
    Standin::Options options;
    options.hostsTemplate = folder / "hosts.json";
    options.workFolder = folder / "work";
    {
        Standin servers(options);
        servers.start();
        auto const base = servers.url("mobileWeb");
        httplib::Client client(base.substr(0, base.find('/', base.find("//") + 2)));
        auto page = client.Get("/m/coupon/c1");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find("优品小铺"), std::string::npos);
        EXPECT_NE(page->body.find("满99减20元优惠券"), std::string::npos);
        EXPECT_NE(page->body.find("单笔订单满99元可用；<br/>"), std::string::npos);
        auto missing = client.Get("/m/coupon/nothing");
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->status, 404);
        servers.stop();
    }
    std::filesystem::remove_all(folder);
}

} // namespace
