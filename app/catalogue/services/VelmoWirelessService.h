#pragma once

#include "app/core/VelmoBaseService.h"

#include <functional>
#include <memory>
#include <string>

namespace kd {
struct KDErrorDescription;
}

namespace app {

struct VelmoConfigBVO;

// The client of the app's start-up data on the main API host: the remote configuration, the URL
// filter strategy that decides how deal pages may open other apps, the start pictures, a few
// one-off requests (check-in rules, a wish, the single-sign-on test) and the home lists
// (promotion entrances, banners, browse categories, hot activities, recommended apps). The
// start-up loader makes it and keeps it while it waits.
//
// Every operation takes params, a completion and a failure, sends one GET at once and later calls
// exactly one of the two callbacks, once, on the main thread; the failure gets the request's
// error value (the HTTP status, 0 when no reply came; cancelled when the service went away first).
// A 2xx body that is not JSON reads as an empty dictionary. Query values are encoded one by one.
// Main thread only. What each operation asks for and how its reply is read is one table
// (VelmoWirelessService.cpp).
class VelmoWirelessService : public VelmoBaseService {
    BASE_CLASS(VelmoWirelessService)
public:
    // The service-method codes some requests carry (they reach only a delegate's didNetworkError).
    enum Flag : int {
        appsRecommendedFlag = 109,
        ruleDescFlag = 134,
        wishFlag = 157,
    };

    // getConfigs:completioin:failue:. /api/checkconfig/v3 with params ("product", "platform",
    // "trackid", "cityid") and "imgModel" = "webp", through the download cache (a stored reply is
    // used for a minute, and kept across launches): {"item": VelmoConfigBVO}.
    void getConfigs(base::Value const& params, Completion completion, Failure failure);
    // getTaoBaoURLFilterStrategy:completioin:failue:. The URL filter strategy, params as they
    // are: the reply as it came (keepURLFilterStrategy decides whether it replaces the app's).
    void getTaoBaoURLFilterStrategy(base::Value const& params, Completion completion, Failure failure);
    // getBannersOfStart:completioin:failue:. The start pictures ("productkey", "platform",
    // "channelid", "cityid", "startType"), with "version" = "iphone5" on a tall phone screen and
    // "image_model" = "webp": {"items": [VelmoStartInfoVo]}.
    void getBannersOfStart(base::Value const& params, Completion completion, Failure failure);
    // getCheckInRules:completion:failue:. The rules of params "ruletype": the reply as it came.
    void getCheckInRules(base::Value const& params, Completion completion, Failure failure);
    // Sends params "wishWord" with today's date, the device id, the user id ("" when signed out),
    // the device model and the app version, joined by "|": the reply as it came.
    void uploadWishWord(base::Value const& params, Completion completion, Failure failure);
    // testSSOKarvo:completion:failue:. A sign-in by the test ticket (a setting) on the
    // single-sign-on host, with the app's four test certificates; params is not read. The reply
    // as it came.
    void testSSOKarvo(base::Value const& params, Completion completion, Failure failure);

    // Home lists, each {"items": [records]} but the deal count, which is the reply as it came.
    void getPromotionItem(base::Value const& params, Completion completion, Failure failure);
    void getZaoJiuWanBa(base::Value const& params, Completion completion, Failure failure);
    void getBanners(base::Value const& params, Completion completion, Failure failure);
    void getSaunterCategory(base::Value const& params, Completion completion, Failure failure);
    void getHotActivityList(base::Value const& params, Completion completion, Failure failure);
    // getAppsRecommendedList:completioin:failue:. On the company API host; params is not read.
    void getAppsRecommendedList(base::Value const& params, Completion completion, Failure failure);

    // Readers of parsed replies. JSON null counts as missing; anything of another shape than the
    // reader expects (a reply that is no list, an element that is no object, a flag that is no
    // number or text) gives no record or the empty value.

    // A new configuration record (never null). The tips that steer security decisions (the
    // outside-protocol allow-list and the marketplace switches with their cookie and URL
    // blacklists) replace the app's current ones only when well formed; otherwise the current
    // ones are kept and the fault is logged. Marketplace switches that are no JSON at all are
    // every one off, the current blacklists kept.
    static std::shared_ptr<VelmoConfigBVO> wrapperConfigBVO(base::Value const& reply);
    static base::Array wrapperStartInfoVo(base::Value const& list);
    static base::Array wrapperPromotion(base::Value const& list);
    static base::Array wrapperBanners(base::Value const& list);
    static base::Array wrapperSaunterCategory(base::Value const& list);
    static base::Array wrapperHotActivityList(base::Value const& list);
    static base::Array wrapperAppsRecommendedList(base::Value const& reply);

    // Whether a URL filter reply has the shape the deal pages read: a dictionary whose "sites" is
    // a list of objects whose known members have their expected types.
    static bool isURLFilterStrategy(base::Value const& reply);
    // Makes a well-formed reply the app's URL filter strategy and returns true; otherwise logs
    // and leaves the current strategy as it was.
    static bool keepURLFilterStrategy(base::Value const& reply);

    // Today as "yyyy-MM-dd" in the device's zone.
    static std::string getShortDateString();

    // The wish as it is sent: "|" before each of the six values.
    static std::string wishText(std::string const& wishWord);
};

} // namespace app
