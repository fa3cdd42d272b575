/*
 * Checks the exposure and start-up beacons. Each send method builds a GET URL on its own host and
 * path, with the parameters as its query, and ends in a completion or failure callback. The shared
 * usage log sends the start beacon at once and the delayed one after three minutes of test clock
 * time. The shared log's exposure list is only counted and shaped into a dictionary; nothing is
 * sent.
 */
#include "app/startup/services/VelmoExposureService.h"
#include "app/startup/usagelog/VelmoUGCSingleton.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Clock.h"
#include "tests/app/startup/StartupServicesTest.h"

#include <gtest/gtest.h>

using app::VelmoExposureService;
using app::VelmoUGCSingleton;

namespace {

class ExposureTest : public startup_testing::StartupServicesTest { };

} // namespace

TEST_F(ExposureTest, BeaconsEndInTheirCompletionWhateverTheStatus)
{
    struct Case {
        char const* name;
        // Points at one of the service's three send methods, so one table can drive all of them.
        void (VelmoExposureService::*send)(base::Value const&, VelmoExposureService::Completion, VelmoExposureService::Failure);
        char const* url;
        int status; // 0: no connection
        char const* outcome;
    };
    auto const exposure = &VelmoExposureService::sendSaveDealLogs;
    auto const init = &VelmoExposureService::sendInitLogs;
    auto const three = &VelmoExposureService::sendInitThreeMinuteLogs;
    // Any HTTP answer, even 404 or 500, ends in the completion callback with a nil value. On a
    // lost connection, the exposure beacon calls its failure callback, while the start beacon
    // calls neither.
    Case const cases[] = {
        { "exposure, 200", exposure, "http://beacon.test/v1/global/img/a.gif?c_type=3&ids=12%2C15", 200, "completion" },
        { "exposure, 404", exposure, "http://beacon.test/v1/global/img/a.gif?c_type=3&ids=12%2C15", 404, "completion" },
        { "exposure, no connection", exposure, "http://beacon.test/v1/global/img/a.gif?c_type=3&ids=12%2C15", 0, "failure" },
        { "start, 500", init, "http://company.test/operation/click/v2/getmobileinit?c_type=3&ids=12%2C15", 500, "completion" },
        { "start, no connection", init, "http://company.test/operation/click/v2/getmobileinit?c_type=3&ids=12%2C15", 0, "" },
        { "three minutes, 200", three, "http://company.test/operation/click/v2/getmobilethree?c_type=3&ids=12%2C15", 200,
            "completion" },
    };
    auto service = VelmoExposureService::create();
    for (auto const& c : cases) {
        // Reset every round, so an empty outcome means no callback ran.
        std::string outcome;
        ((*service).*c.send)(
            base::Dictionary { { "c_type", 3 }, { "ids", "12,15" } },
            [&](base::Value const& reply) { outcome = reply.isNil() ? "completion" : "completion with a value"; },
            [&](kd::KDErrorDescription const&) { outcome = "failure"; });
        // The parameters become the query, with the comma in ids encoded as %2C.
        EXPECT_EQ(transport().last().urlText(), c.url) << c.name;
        EXPECT_EQ(transport().last().request.method, "GET") << c.name;
        if (c.status)
            answer(c.status, "GIF89a");
        else
            failConnection();
        EXPECT_EQ(outcome, c.outcome) << c.name;
    }
}

TEST_F(ExposureTest, TheDelayedStartBeaconsGoAfterThreeMinutesEachWithItsParameters)
{
    auto log = VelmoUGCSingleton::sharedInstance();
    // uploadIntlog sends at once to the start beacon path, with its dictionary as the query.
    log->uploadIntlog(base::Dictionary { { "step", "launch" } });
    EXPECT_EQ(transport().last().urlText(), "http://company.test/operation/click/v2/getmobileinit?step=launch");

    auto const before = transport().requests().size();
    // Each delayed call runs three minutes after it was made. The calls at 0, 60 and 60 seconds go
    // out at 180, 240 and 240 seconds, which is why one request appears at 180 and three by 240.
    log->delayThreeMinuteUpInitLog(base::Dictionary { { "n", 1 } });
    clock().advance(60);
    log->delayThreeMinuteUpInitLog(base::Dictionary { { "n", 2 } });
    // A nil parameter sends the three-minute URL with no query at all.
    log->delayThreeMinuteUpInitLog(base::Value());
    clock().advance(119);
    EXPECT_EQ(transport().requests().size(), before);
    clock().advance(1);
    ASSERT_EQ(transport().requests().size(), before + 1);
    clock().advance(60);
    ASSERT_EQ(transport().requests().size(), before + 3);
    auto const& sent = transport().requests();
    EXPECT_EQ(sent[before].urlText(), "http://company.test/operation/click/v2/getmobilethree?n=1");
    EXPECT_EQ(sent[before + 1].urlText(), "http://company.test/operation/click/v2/getmobilethree?n=2");
    EXPECT_EQ(sent[before + 2].urlText(), "http://company.test/operation/click/v2/getmobilethree");
}

TEST_F(ExposureTest, TheExposureListIsCountedAndFormedButNotSent)
{
    auto log = VelmoUGCSingleton::sharedInstance();
    EXPECT_EQ(log->uploadingExposureLog(), 0u);
    // With no deal logs, the count is 0 and asking for a list gives a false value.
    EXPECT_FALSE(log->uploadingExposureLog(2));

    base::Array deals { base::Dictionary { { "dealId", 12 } }, base::Dictionary { { "dealId", 15 } } };
    state()->usageLog().uploadingDealLogs = deals;
    auto const before = transport().requests().size();
    EXPECT_EQ(log->uploadingExposureLog(), 2u);
    EXPECT_EQ(log->uploadingExposureLog(2), (base::Dictionary { { "c_type", 2 }, { "params", deals } }));
    // Counting and forming the list send no request.
    EXPECT_EQ(transport().requests().size(), before);
}
