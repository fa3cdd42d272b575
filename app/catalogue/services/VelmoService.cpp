#include "app/catalogue/services/VelmoService.h"

#include "app/catalogue/services/VelmoServiceDelegate.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/startup/records/VelmoSoftVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Text.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/Url.h"

#include <optional>

namespace app {

namespace {

constexpr char const* mainApi = "api";

enum class Method { get,
    post };
enum class Transfer { plain,
    compressed,
    cached };

// A cached reply is checked with the server each time and used when loading fails.
constexpr double cachedReplySeconds = 3600;

// What a reply gives its reader: the request's flag, the parsed body (an empty dictionary when
// it was not JSON) and the request for its raw body.
struct Reply {
    int flag;
    base::Value const& json;
    net::FormRequest const& request;
};

// The delegate's argument for a reply; none when the reply is not of the shape the flag expects.
using Reading = std::optional<base::Dictionary> (*)(Reply const&);
using Finish = void (VelmoServiceDelegate::*)(base::Dictionary const&);

std::optional<base::Dictionary> softReading(Reply const& reply)
{
    if (!reply.json.isDictionary())
        return std::nullopt;
    return base::Dictionary { { "soft", VelmoService::convertJsonToSoftVo(reply.json) } };
}

// One flag: where its request goes and how, and who hears its reply. A flag without a host is
// never sent by this service; one without a reading is parsed and dropped.
struct Route {
    int flag;
    char const* role;
    char const* path;
    Method method;
    Transfer transfer;
    Reading reading;
    Finish finish;
};

constexpr Route routes[] = {
    { VelmoService::checkConfigFlag, mainApi, "/api/checkconfig/v3", Method::get, Transfer::compressed, softReading,
        &VelmoServiceDelegate::getCheckConfigFinish },
};

constexpr bool everyRouteIsWhole()
{
    for (auto const& route : routes) {
        if ((route.reading == nullptr) != (route.finish == nullptr))
            return false;
        if (route.role && !route.path)
            return false;
    }
    return true;
}
static_assert(everyRouteIsWhole(), "a flag with a reading needs a finish operation, and the other way round");

Route const* routeOf(int flag)
{
    for (auto const& route : routes) {
        if (route.flag == flag)
            return &route;
    }
    return nullptr;
}

// A value as the URL takes it: an absent value as "(null)".
std::string piece(std::optional<std::string> const& value)
{
    return value.value_or("(null)");
}

// The check-config tips, in the order their keys are tested. A tip whose condition is not met
// leaves the state as it was; the truth-valued ones always write.
using Tip = void (*)(VelmoDataModelSingleton&, std::optional<std::string> const& content);

bool present(std::optional<std::string> const& content)
{
    return content && !content->empty();
}

struct TipKey {
    char const* key;
    Tip apply;
};

TipKey const tips[] = {
    { "velmo.closelogin.url",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            if (present(content))
                state.setVelmoCloseLoginUrl(content);
        } },
    { "velmo.out.protocol",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            if (!present(content))
                return;
            base::Dictionary protocols;
            for (auto& name : base::split(*content, ","))
                protocols.set(std::move(name), true);
            state.setVelmoOutProtocol(std::move(protocols));
        } },
    // NOTE: the server says "0" to close the out links' protocol check; any other content opens it.
    { "velmo.out.close",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            state.setVelmoOutClose(content == "0");
        } },
    { "velmo.deals.comingsoon",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            state.setIsShowPreviewDealButton(content == "true");
        } },
    { "velmo.deals.begintime",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            if (present(content))
                state.setShowPreviewDealTime(content);
        } },
    { "velmo.weixin.score",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            if (present(content) && content != "0")
                state.setWeixinScore(content);
        } },
    { "velmo.rechargelottery.switch",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            if (present(content))
                state.setIsShowPhoneRechargeButton(content);
        } },
    { "velmo.clear.cookie",
        [](VelmoDataModelSingleton& state, std::optional<std::string> const& content) {
            state.setIsClearTaobaoCookie(content == "true");
        } },
};

// A tip's content as text: text as it is, a number as its printed form.
std::optional<std::string> tipContent(base::Value const& content)
{
    if (content.isText())
        return content.text();
    if (content.isInt() || content.isDouble())
        return content.description();
    if (content.isBool())
        return content.toBool() ? "true" : "false";
    return std::nullopt;
}

void applyTips(base::Value const& list)
{
    if (!list.isArray())
        return;
    auto state = VelmoDataModelSingleton::sharedInstance();
    for (auto const& tip : list.array()) {
        auto const& key = tip["key"];
        if (!key.isText())
            continue;
        for (auto const& known : tips) {
            if (key.text() == known.key) {
                known.apply(*state, tipContent(tip["content"]));
                break;
            }
        }
    }
}

} // namespace

void VelmoService::getCheckConfig(base::Value const&)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const& city = state->city();
    sendFlag(checkConfigFlag,
        base::Dictionary {
            { "product", piece(state->product()) },
            { "platform", piece(state->platform()) },
            { "trackid", piece(state->partner()) },
            { "cityid", piece(city ? city->cityId : std::nullopt) },
        });
}

void VelmoService::sendFlag(Flag flag, base::Dictionary const& query, base::Dictionary const& form,
    base::Value serviceData)
{
    auto const* route = routeOf(flag);
    if (!route || !route->role)
        return;
    auto url = base::appendQuery(kd::HostTable::shared().baseUrl(route->role) + route->path, query);
    auto request = kd::KDASIFormDataRequest::create(net::Url::parse(url));
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(flag);
    request->setServiceData(std::move(serviceData));
    if (route->method == Method::get)
        request->setMethod("GET");
    request->setAllowsCompressedResponse(route->transfer != Transfer::plain);
    if (route->transfer == Transfer::cached) {
        request->setDownloadCache(net::DownloadCache::shared());
        request->setCachePolicy(net::CachePolicy::AskServerFallBackToStored);
        request->setSecondsToCache(cachedReplySeconds);
        request->setCacheStorage(net::CacheStorage::Permanent);
    }
    for (auto const& [key, value] : form)
        request->setField(key, value);
    send(request);
}

void VelmoService::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    auto delegate = this->delegate();
    if (!delegate)
        return;
    auto reply = getResponseJsonResult(request);
    if (reply.isNil())
        return;
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    auto const* route = formRequest ? routeOf(formRequest->serviceMethodFlag()) : nullptr;
    if (!route) {
        reportUnreadableReply(formRequest, "unknown service method");
        KDNetworkWrapper::requestFinished(request);
        return;
    }
    if (route->reading) {
        // The reading runs whether or not the delegate listens: check-config writes its tips here.
        auto argument = route->reading(Reply { route->flag, reply, *request });
        if (!argument)
            reportUnreadableReply(formRequest, "unexpected reply");
        else if (auto* listener = dynamic_cast<VelmoServiceDelegate*>(delegate.get()))
            (listener->*route->finish)(*argument);
    }
    KDNetworkWrapper::requestFinished(request);
}

void VelmoService::reportUnreadableReply(std::shared_ptr<kd::KDASIFormDataRequest> const& request, char const* why)
{
    auto delegate = this->delegate();
    if (!delegate)
        return;
    auto error = getErrorDescription(request);
    error->errorMessage = why;
    base::Dictionary info;
    info.set("serviceMethod", request ? request->serviceMethodFlag() : 0);
    if (request)
        info.set("request", base::Value(std::static_pointer_cast<base::Object>(request)));
    info.set("error", base::Value(std::static_pointer_cast<base::Object>(error)));
    delegate->didNetworkError(info);
}

std::shared_ptr<VelmoSoftVo> VelmoService::convertJsonToSoftVo(base::Value const& reply)
{
    auto soft = std::make_shared<VelmoSoftVo>();
    auto const& json = reply["soft"];
    if (json.isDictionary()) {
        soft->url = kd::optionalText(json["url"]);
        soft->minVersion = kd::optionalText(json["min_version"]);
        soft->version = kd::optionalText(json["version"]);
        soft->mustUpdate = json["must-update"].toBool();
        soft->softDescription = kd::optionalText(json["description"]);
    }
    applyTips(reply["tips"]);
    return soft;
}

} // namespace app
