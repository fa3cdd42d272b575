/*
 * Sends each of the service's GET requests from a route table indexed by Op. callOf builds a
 * VelmoBaseService::Call from a route's host role, path, service-method code, compression, cache
 * and certificate settings, and attaches the reading that turns the parsed reply into the value
 * the completion gets. Each public operation adds its fixed query values, through withFixed or
 * set, and passes the call to perform. Readings either pass the reply through or wrap a reader's
 * output as {"item": …} or {"items": […]}. A static_assert keeps the table in Op order, with one
 * row for each operation.
 */
#include "app/catalogue/services/VelmoWirelessService.h"

#include "app/core/AppSecrets.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Bundle.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/net/Certificate.h"
#include "platform/net/DownloadCache.h"

namespace app {

namespace {

// Host roles; the Call resolves each one to a base URL.
constexpr char const* mainApi = "api";
constexpr char const* companyApi = "companyApi";
constexpr char const* signOnHost = "sso";

// A stored check-config reply is used without asking the server for this long.
constexpr double configFreshSeconds = 60;

using Reading = base::Value (*)(base::Value const& reply);

// The reading for operations whose completion gets the parsed reply unchanged.
base::Value asItCame(base::Value const& reply)
{
    return reply;
}

base::Value itemsOf(base::Array records)
{
    return base::Dictionary { { "items", std::move(records) } };
}

// The configuration reply is the only one read into a single record, under "item".
base::Value configItem(base::Value const& reply)
{
    return base::Dictionary { { "item", VelmoWirelessService::wrapperConfigBVO(reply) } };
}

base::Value startInfos(base::Value const& reply) { return itemsOf(VelmoWirelessService::wrapperStartInfoVo(reply)); }
base::Value promotions(base::Value const& reply) { return itemsOf(VelmoWirelessService::wrapperPromotion(reply)); }
base::Value banners(base::Value const& reply) { return itemsOf(VelmoWirelessService::wrapperBanners(reply)); }
base::Value saunter(base::Value const& reply) { return itemsOf(VelmoWirelessService::wrapperSaunterCategory(reply)); }
base::Value hotActivities(base::Value const& reply)
{
    return itemsOf(VelmoWirelessService::wrapperHotActivityList(reply));
}
base::Value apps(base::Value const& reply) { return itemsOf(VelmoWirelessService::wrapperAppsRecommendedList(reply)); }

// The order of these values is the row order of routes. A new operation needs its row at the same
// position, or the static_assert fails.
enum class Op {
    configs,
    urlFilter,
    startInfo,
    ruleDesc,
    wish,
    signOnTest,
    promotion,
    zaoJiuWanBa,
    banners,
    saunter,
    hotActivity,
    appsRecommended,
};

// One operation: where its GET goes, the service-method code it carries, how its reply is asked
// for and how it is read.
struct Route {
    Op op;
    char const* role;
    char const* path;
    // 0 where the request carries no service-method code.
    int flag;
    // False only on the recommended-apps row.
    bool compressed;
    // Through the shared download cache.
    bool cached;
    // With the single-sign-on test certificates.
    bool certificates;
    // Called on the parsed reply; the static_assert ensures that no row leaves it null.
    Reading reading;
};

using S = VelmoWirelessService;

// clang-format off
constexpr Route routes[] = {
    { Op::configs, mainApi, "/api/checkconfig/v3", 0, true, true, false, configItem },
    { Op::urlFilter, mainApi, "/velmo/clientcontrol/iphone/1/client.json", 0, true, false, false, asItCame },
    { Op::startInfo, mainApi, "/velmo/startinfo.json", 0, true, false, false, startInfos },
    { Op::ruleDesc, mainApi, "/velmo/ruledesc.json", S::ruleDescFlag, true, false, false, asItCame },
    { Op::wish, mainApi, "/velmo/wishlist", S::wishFlag, true, false, false, asItCame },
    { Op::signOnTest, signOnHost, "/m/login", S::ruleDescFlag, true, false, true, asItCame },
    { Op::promotion, mainApi, "/velmo/salebanner.json", 0, true, false, false, promotions },
    { Op::zaoJiuWanBa, mainApi, "/v3/deals/count/zaojiuwanba", 0, true, false, false, asItCame },
    { Op::banners, mainApi, "/velmo/bannerv2.json", 0, true, false, false, banners },
    { Op::saunter, mainApi, "/v2/guang/tags", 0, true, false, false, saunter },
    { Op::hotActivity, mainApi, "/velmo/hotbanner.json", 0, true, false, false, hotActivities },
    { Op::appsRecommended, companyApi, "/recommendv2/api/v1/recommendv2/", S::appsRecommendedFlag, false, false, false,
        apps },
};
// clang-format on

constexpr bool everyOperationHasOneRoute()
{
    // Row i must hold Op i, which is what lets routeOf index the table directly.
    for (std::size_t i = 0; i < std::size(routes); ++i) {
        if (static_cast<std::size_t>(routes[i].op) != i || !routes[i].reading)
            return false;
    }
    return true;
}
static_assert(everyOperationHasOneRoute(), "routes are listed once each, in the order of Op, each with a reading");

Route const& routeOf(Op op)
{
    // A direct index, valid because of the compile-time check above.
    return routes[static_cast<std::size_t>(op)];
}

std::shared_ptr<VelmoDataModelSingleton> state()
{
    return VelmoDataModelSingleton::sharedInstance();
}

// The device header's platform, as "%@" prints it.
std::string headerPlatform()
{
    auto header = state()->getHeaderVo();
    // Without a header or a platform, the text "(null)" is returned and then sent as the query
    // value.
    return header && header->platform ? *header->platform : "(null)";
}

// The test certificates of the single-sign-on host, in their order; a missing or unreadable file
// is logged and left out.
std::vector<std::shared_ptr<net::Certificate>> signOnCertificates()
{
    std::vector<std::shared_ptr<net::Certificate>> certificates;
    auto bundle = base::Bundle::main();
    // Read from the bundle again on every sign-on test call; nothing is kept between calls.
    for (char const* name : { "go_daddy_1a", "go_daddy_1b", "go_daddy_2a", "go_daddy_2b" }) {
        auto path = bundle ? bundle->pathForResource(name, "der") : std::nullopt;
        auto bytes = path ? base::FileManager::readData(*path) : std::nullopt;
        auto certificate = bytes ? net::Certificate::fromDer(*bytes) : nullptr;
        // Any failing step leaves a null certificate and that name is skipped, so fewer than four
        // certificates may be sent.
        if (!certificate) {
            base::logLine(std::string("Certificate ") + name + ".der is missing or unreadable");
            continue;
        }
        certificates.push_back(std::move(certificate));
    }
    return certificates;
}

// The GET of an operation: the role's base URL and the path, then the query (when it is a
// dictionary), read through the operation's reading.
VelmoBaseService::Call callOf(Op op, base::Value query)
{
    auto const& route = routeOf(op);
    VelmoBaseService::Call call(route.role, route.path);
    call.query = std::move(query);
    call.serviceMethodFlag = route.flag;
    call.compressed = route.compressed;
    // Only the configs row is cached: a stored reply younger than sixty seconds answers without a
    // request.
    if (route.cached) {
        call.secondsToCache = configFreshSeconds;
        call.cachePolicy = net::CachePolicy::UseStoredWhileFresh;
    }
    // Only the sign-on test row carries client certificates.
    if (route.certificates)
        call.clientCertificates = signOnCertificates();
    call.reading = route.reading;
    return call;
}

} // namespace

void VelmoWirelessService::getConfigs(base::Value const& params, Completion completion, Failure failure)
{
    // withFixed combines params with the fixed "imgModel" pair.
    perform(callOf(Op::configs, withFixed(params, { { "imgModel", "webp" } })), std::move(completion), std::move(failure));
}

void VelmoWirelessService::getTaoBaoURLFilterStrategy(base::Value const& params, Completion completion, Failure failure)
{
    perform(callOf(Op::urlFilter, params), std::move(completion), std::move(failure));
}

void VelmoWirelessService::getBannersOfStart(base::Value const& params, Completion completion, Failure failure)
{
    auto query = withFixed(params, {});
    // "version" is added only on a tall phone screen; "image_model" is set last, after withFixed.
    if (kd::isTallPhoneScreen())
        query.set("version", "iphone5");
    query.set("image_model", "webp");
    perform(callOf(Op::startInfo, query), std::move(completion), std::move(failure));
}

void VelmoWirelessService::getCheckInRules(base::Value const& params, Completion completion, Failure failure)
{
    // Only "ruletype" is sent, as its description(); any other params are dropped.
    perform(callOf(Op::ruleDesc, base::Dictionary { { "ruletype", params["ruletype"].description() } }),
        std::move(completion), std::move(failure));
}

std::string VelmoWirelessService::wishText(std::string const& wishWord)
{
    auto const app = state();
    auto const& user = app->session().user;
    // When signed out or without an id, the piece is empty, so two bars meet.
    std::string const userId = user && user->userId ? *user->userId : "";
    std::string text;
    // Example: the wish "hi" gives "|<date>|<mac>|<id>|<model>|<version>|hi", where a missing MAC
    // address or version reads "(null)".
    for (auto const& piece : { getShortDateString(), app->macAddress().value_or("(null)"), userId,
             base::DeviceProfile::current()->model, app->versions().currentVersion.value_or("(null)"), wishWord })
        text += "|" + piece;
    return text;
}

void VelmoWirelessService::uploadWishWord(base::Value const& params, Completion completion, Failure failure)
{
    // The wish travels as one query value, so nothing the user types can add a parameter.
    perform(callOf(Op::wish, base::Dictionary { { "wish", wishText(params["wishWord"].description()) } }),
        std::move(completion), std::move(failure));
}

void VelmoWirelessService::testSSOKarvo(base::Value const&, Completion completion, Failure failure)
{
    // Without the ticket, the failure is called right away, before returning, and no request is
    // sent.
    auto ticket = AppSecrets::shared().value("ssoTestTicket");
    if (!ticket) {
        kd::KDErrorDescription error;
        error.errorMessage = "no single-sign-on test ticket is set";
        // A null failure callback means the error is dropped.
        if (failure)
            failure(error);
        return;
    }
    perform(callOf(Op::signOnTest, base::Dictionary { { "ticket", *ticket } }), std::move(completion), std::move(failure));
}

void VelmoWirelessService::getPromotionItem(base::Value const& params, Completion completion, Failure failure)
{
    perform(callOf(Op::promotion, withFixed(params, { { "platform", headerPlatform() } })), std::move(completion),
        std::move(failure));
}

void VelmoWirelessService::getZaoJiuWanBa(base::Value const& params, Completion completion, Failure failure)
{
    perform(callOf(Op::zaoJiuWanBa, withFixed(params, {})), std::move(completion), std::move(failure));
}

void VelmoWirelessService::getBanners(base::Value const& params, Completion completion, Failure failure)
{
    perform(callOf(Op::banners, withFixed(params, { { "platform", headerPlatform() }, { "image_model", "webp" } })),
        std::move(completion), std::move(failure));
}

void VelmoWirelessService::getSaunterCategory(base::Value const& params, Completion completion, Failure failure)
{
    // Params go out as they are, with no fixed values.
    perform(callOf(Op::saunter, params), std::move(completion), std::move(failure));
}

void VelmoWirelessService::getHotActivityList(base::Value const& params, Completion completion, Failure failure)
{
    perform(callOf(Op::hotActivity, withFixed(params, { { "image_model", "webp" } })), std::move(completion),
        std::move(failure));
}

void VelmoWirelessService::getAppsRecommendedList(base::Value const&, Completion completion, Failure failure)
{
    // Params are ignored; only these three fixed values are sent.
    perform(callOf(Op::appsRecommended, base::Dictionary { { "format", "json" }, { "platform", headerPlatform() }, { "product", "velmo" } }),
        std::move(completion), std::move(failure));
}

std::string VelmoWirelessService::getShortDateString()
{
    // Formatted from the current time; it is the first piece of the wish text.
    return base::DateFormatter("yyyy-MM-dd").format(base::Date::now());
}

} // namespace app
