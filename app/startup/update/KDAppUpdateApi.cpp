/*
 * Sends the update check as a GET to the stored URL and tags the request with the method flag and
 * the caller's values. With these, requestFinished can recognise the reply and read the running
 * version back from it. On a successful HTTP reply, neeUpdate turns the reply's version fields
 * into a flag, and the delegate gets a result dictionary. Every reply, handled or not, ends in the
 * base class's requestFinished.
 */
#include "app/startup/update/KDAppUpdateApi.h"

#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/net/Url.h"

#include <array>
#include <charconv>

namespace app {

namespace {

using Version = std::array<long long, 3>;

// "2.10.1" -> {2, 10, 1}; parts that are missing or not numbers read as 0.
Version parts(std::string const& text)
{
    Version version {};
    std::size_t start = 0;
    for (auto& part : version) {
        // A text with fewer parts stops the loop and the rest stay 0, so "2.10" reads {2, 10, 0}.
        // from_chars stops at the first non-digit, so "3b" reads 3.
        if (start > text.size())
            break;
        auto end = text.find('.', start);
        if (end == std::string::npos)
            end = text.size();
        std::from_chars(text.data() + start, text.data() + end, part);
        start = end + 1;
    }
    return version;
}

} // namespace

std::shared_ptr<KDAppUpdateApi> KDAppUpdateApi::create(std::string updateUrl)
{
    std::shared_ptr<KDAppUpdateApi> api(new KDAppUpdateApi);
    api->setUrlStr(std::move(updateUrl));
    return api;
}

bool KDAppUpdateApi::getUpdateVersion(base::Dictionary const& values)
{
    auto url = net::Url::parse(m_urlStr);
    // An unparsable URL sends nothing and no delegate is told.
    if (!url)
        return false;
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("GET");
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(getUpdateVersionMethod);
    request->setServiceData(values);
    send(request);
    return true;
}

int KDAppUpdateApi::neeUpdate(base::Value const& reply, std::string const& currentVersion)
{
    auto const latest = reply["version"].toText();
    // Equal text is checked first, so "2.0" against "2.0" is no update; "2.0" against "2.0.0" goes
    // on to the numbers, which also compare equal.
    if (currentVersion == latest)
        return NoUpdate;
    auto const current = parts(currentVersion);
    // The arrays compare part by part, so {2, 10, 1} is newer than {2, 9, 7}, and a newer minimum
    // outranks an offer.
    if (parts(reply["min_version"].toText()) > current)
        return UpdateRequired;
    if (parts(latest) > current)
        return UpdateOffered;
    return NoUpdate;
}

void KDAppUpdateApi::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps the api alive for the rest of the call, whatever the delegate does with its own
    // reference.
    auto protector = shared_from_this();
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    if (!isHttpStatusOk(request) || !formRequest)
        return KDBaseNetworkApi::requestFinished(request);
    auto const reply = getResponseJsonResult(request);
    if (formRequest->serviceMethodFlag() == getUpdateVersionMethod) {
        auto const current = formRequest->serviceData()["currentVer"].toText();
        base::Dictionary result { { "flag", neeUpdate(reply, current) } };
        // The url is added only together with a description.
        if (auto const& description = reply["description"]; !description.isNilOrNull()) {
            result.set("description", description);
            if (auto const& url = reply["url"]; !url.isNilOrNull())
                result.set("updateUrl", url);
        }
        if (auto listener = std::dynamic_pointer_cast<KDAppUpdateApiDelegate>(delegate()))
            listener->getUpdateVersionFinish(result);
    }
    KDBaseNetworkApi::requestFinished(request);
}

} // namespace app
