/*
 * Checks that `VelmoTencentVo` account fields survive an archive round trip, both when set and
 * when left at their empty defaults.
 */
#include "app/records/share/VelmoTencentVo.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using app::VelmoTencentVo;

namespace {

class TencentRecordTest : public testing_support::MirelleTest { };

TEST_F(TencentRecordTest, ArchiveRoundTrip)
{
    auto account = std::make_shared<VelmoTencentVo>();
    account->nickName = "企鹅";
    // The half second checks that fractional seconds of the date survive the archive.
    account->expiresAt = base::Date { 1500000000.5 };
    account->accessToken = "qq-token";
    account->partnerType = 4;

    auto decoded = testing_support::archiveRoundTrip(account);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->nickName, "企鹅");
    EXPECT_EQ(decoded->expiresAt, account->expiresAt);
    EXPECT_EQ(decoded->accessToken, "qq-token");
    EXPECT_EQ(decoded->partnerType, 4);

    // A default account round-trips with its optionals still empty and `partnerType` still 0.
    auto empty = testing_support::archiveRoundTrip(std::make_shared<VelmoTencentVo>());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->nickName, std::nullopt);
    EXPECT_EQ(empty->expiresAt, std::nullopt);
    EXPECT_EQ(empty->partnerType, 0);
}

} // namespace
