/*
 * Checks that `VelmoScoreVo` check-in and score fields survive an archive round trip, and that
 * keys missing from an archive read as zero or empty.
 */
#include "app/records/orders/VelmoScoreVo.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

using app::VelmoScoreVo;
using testing_support::archiveRoundTrip;
using testing_support::unarchiveFields;

namespace {

class ScoreRecordTest : public testing_support::MirelleTest { };

TEST_F(ScoreRecordTest, ArchiveRoundTrip)
{
    auto score = std::make_shared<VelmoScoreVo>();
    score->checkInFinishToday = true;
    score->checkInDateString = "2014-05-01";
    score->totalScore = 120;
    score->todayScore = 5;
    score->tomorrowScore = 10;
    score->continuousCheckInDays = 3;
    score->queryCheckInInforDateString = "2014-05-02";

    auto decoded = archiveRoundTrip(score);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->checkInFinishToday);
    EXPECT_EQ(decoded->checkInDateString, "2014-05-01");
    EXPECT_EQ(decoded->totalScore, 120);
    EXPECT_EQ(decoded->todayScore, 5);
    EXPECT_EQ(decoded->tomorrowScore, 10);
    EXPECT_EQ(decoded->continuousCheckInDays, 3);
    EXPECT_EQ(decoded->queryCheckInInforDateString, "2014-05-02");
}

TEST_F(ScoreRecordTest, MissingKeysReadAsEmpty)
{
    // `unarchiveFields` decodes an archive holding only two keys: missing integers read as 0 and
    // missing strings as `nullopt`.
    auto score = unarchiveFields<VelmoScoreVo>("VelmoScoreVo", R"({"totalScore": 120, "checkInFinishToday": true})");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->totalScore, 120);
    EXPECT_TRUE(score->checkInFinishToday);
    EXPECT_EQ(score->tomorrowScore, 0);
    EXPECT_EQ(score->checkInDateString, std::nullopt);
}

} // namespace
