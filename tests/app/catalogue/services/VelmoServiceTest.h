/*
 * A gtest fixture for the older deal service. SetUp builds on the catalogue fixture and gives each
 * host role the service uses a test host of its own. It then fills the shared app state with a
 * known product, partner, version, city and device header. Last, it attaches a delegate that logs
 * each callback by name with its argument, in the order they arrive. Tests call the service and
 * then read delegate->heard. FailureOnlyDelegate only counts network errors.
 */
#pragma once

#include "app/catalogue/services/VelmoService.h"
#include "app/catalogue/services/VelmoServiceDelegate.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "tests/app/catalogue/services/CatalogueTest.h"

#include <memory>
#include <string>
#include <vector>

namespace catalogue_testing {

// A delegate that writes down every operation it hears, by name, with its argument.
class RecordingDelegate : public app::VelmoServiceDelegate {
public:
    // One entry per callback heard. operation holds the overriding method's own name, so tests
    // match entries against that text.
    struct Heard {
        std::string operation;
        base::Dictionary argument;
    };
    std::vector<Heard> heard;

    void didNetworkError(base::Dictionary const& info) override { heard.push_back({ "didNetworkError", info }); }

// The macro stringizes its argument, so each logged name is exactly the method's name. It is
// undefined straight after use so it cannot reach files that include this header.
#define RECORD(operation) \
    void operation(base::Dictionary const& argument) override { heard.push_back({ #operation, argument }); }
    RECORD(getDealsFinish)
    RECORD(getTodayDealsFinish)
    RECORD(getTomorrowDealsFinish)
    RECORD(getDealDetailFinish)
    RECORD(getAdvertisementFinish)
    RECORD(getAppListFinish)
    RECORD(getCategoryFinish)
    RECORD(getTomorrowAdvertFinish)
    RECORD(getCheckConfigFinish)
    RECORD(getTodayListBannerFinish)
    RECORD(getShowCheapClassifyBannerFinish)
    RECORD(getStartInfoFinish)
    RECORD(getStartSellRemindFinish)
    RECORD(checkinsFinish)
    RECORD(checkinsHistoryFinish)
    RECORD(getTopicDetailForPushFinish)
    RECORD(getPreviewDealsFinish)
    RECORD(searchDealsFinish)
    RECORD(addOpenGroupRemindFinish)
    RECORD(deleteOpenGroupRemindFinish)
    RECORD(dealSubscibeFinish)
    RECORD(getRecommendCidFinish)
    RECORD(weixinFollowCheckFinish)
    RECORD(getSellingDealsFinish)
    RECORD(getWillSellDealsFinish)
    RECORD(getTopicActivityDealsFinish)
    RECORD(qqZoneFollowCheckFinish)
#undef RECORD
};

// A delegate that listens to failures only.
class FailureOnlyDelegate : public kd::KDBaseNetworkDelegate {
public:
    // Starts at zero for each instance and goes up by one per error, whatever the info holds.
    int errors = 0;
    void didNetworkError(base::Dictionary const&) override { ++errors; }
};

// The older deal service with a recording delegate, every host role it uses on a host of its
// own, and an app state with known product, partner, city, versions and device header.
class VelmoServiceTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // An ASSERT inside SetUp stops the test before any state is touched if the host table
        // cannot be written under the temp root.
        ASSERT_TRUE(testing_support::useHosts(tempRoot(),
            R"({"hosts":{"api":"http://main.test","userApi":"http://user.test","companyApi":"http://company.test",)"
            R"("mobileWeb":"http://m.test/m"}})"));

        // The singleton is the state the service reads when it builds requests, so the values set
        // below are what the tests' URLs and parameters will carry.
        state = app::VelmoDataModelSingleton::sharedInstance();
        state->versions().product = "velmo";
        state->versions().partner = "AppStore";
        state->versions().currentVersion = "4.2.0";
        auto city = std::make_shared<kd::KDCityVo>();
        city->cityId = "1";
        state->place().city = city;
        auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
        header->platform = "iPhone";
        header->phoneModel = "iPhone5,2";
        header->deviceId = "DEV1";
        state->versions().headerVo = header;
        service->setDelegate(delegate);
    }

    std::shared_ptr<app::VelmoDataModelSingleton> state;

    // gtest builds a new fixture for each test, so every test gets its own service and delegate.
    std::shared_ptr<app::VelmoService> service = std::make_shared<app::VelmoService>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

} // namespace catalogue_testing
