/*
 * Test fixture for VelmoService. RecordingDelegate writes each delegate callback it receives, with
 * its name and argument, into a vector in arrival order, so a test can check which callbacks
 * fired, in what order and with what. FailureOnlyDelegate only counts network errors. The fixture
 * makes a fresh service and recording delegate per test and attaches the delegate once the
 * catalogue fixture's SetUp has finished.
 */
#pragma once

#include "app/catalogue/services/VelmoService.h"
#include "app/catalogue/services/VelmoServiceDelegate.h"
#include "tests/app/catalogue/CatalogueTest.h"

#include <memory>
#include <string>
#include <vector>

namespace catalogue_testing {

// A delegate that writes down every operation it hears, by name, with its argument.
class RecordingDelegate : public app::VelmoServiceDelegate {
public:
    // One recorded callback, holding the overridden method's name and the dictionary it was given.
    struct Heard {
        std::string operation;
        base::Dictionary argument;
    };
    std::vector<Heard> heard;

    // Network errors are recorded in the same list as the finish callbacks, so their order
    // relative to other callbacks can be checked.
    void didNetworkError(base::Dictionary const& info) override { heard.push_back({ "didNetworkError", info }); }

// The macro stringizes its argument, so each entry's name is exactly the overridden method's name.
// It is undefined right after the list so it does not leak into files that include this header.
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
    // Counts didNetworkError calls only. No other callback of the base delegate is overridden
    // here.
    int errors = 0;
    void didNetworkError(base::Dictionary const&) override { ++errors; }
};

class VelmoServiceTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // The members below are initialised when the fixture is constructed, before SetUp runs, so
        // both service and delegate already exist here.
        service->setDelegate(delegate);
    }

    std::shared_ptr<app::VelmoService> service = std::make_shared<app::VelmoService>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

} // namespace catalogue_testing
