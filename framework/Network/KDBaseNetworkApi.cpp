/*
 * Keeps one class-wide copy of the device and app header in file-static state. userAgent builds a
 * pipe-separated header string from that copy. send sets the string on each request before handing
 * it to KDNetworkWrapper::send, which adds the request key and starts the request.
 * getErrorDescription turns a request's status, failure text, cancel flag and 4xx body into one
 * error value.
 */
#include "framework/Network/KDBaseNetworkApi.h"

#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/ThreadCheck.h"

namespace kd {

namespace {
std::shared_ptr<KDLogAnalysisBaseHeader const> classHeader;

// A missing header field becomes a null value rather than text before it is formatted.
base::Value textValue(std::optional<std::string> const& text)
{
    return text ? base::Value(*text) : base::Value();
}
} // namespace

void KDBaseNetworkApi::setLLogAnalysisBaseHeader(std::shared_ptr<KDLogAnalysisBaseHeader const> const& header)
{
    // A null header clears the stored copy, and userAgent then returns no value.
    classHeader = header ? header->copy() : nullptr;
}

std::shared_ptr<KDLogAnalysisBaseHeader const> KDBaseNetworkApi::logAnalysisBaseHeader()
{
    return classHeader;
}

void KDBaseNetworkApi::resetForTesting()
{
    classHeader.reset();
}

std::optional<std::string> KDBaseNetworkApi::userAgent()
{
    if (!classHeader)
        return std::nullopt;
    // On a pad, the app and platform fields are fixed values and the header's own fields are not
    // used. A phone header with app "A", id "m", platform "p", version "1.0" and partner "x" gives
    // "kdbz|A|m|p|1.0|x".
    bool pad = base::DeviceProfile::current()->isPad();
    std::string text = "kdbz";
    text += base::format("|%@", pad ? base::Value("velmo") : textValue(classHeader->appName));
    text += base::format("|%@", textValue(classHeader->macAddress));
    text += base::format("|%@", pad ? base::Value("iPad") : textValue(classHeader->platform));
    text += base::format("|%@", textValue(classHeader->appVersion));
    text += base::format("|%@", textValue(classHeader->partner));
    return text;
}

void KDBaseNetworkApi::send(RequestPtr const& request)
{
    // The client's requests, their delegate calls and callbacks belong to the main thread.
    BASE_ASSERT_MAIN_THREAD();
    // A null request is dropped before the header is built.
    if (!request)
        return;
    // Without a header the request keeps whatever User-Agent it already had.
    if (auto agent = userAgent())
        request->setHeader("User-Agent", *agent);
    KDNetworkWrapper::send(request);
}

std::shared_ptr<KDErrorDescription> KDBaseNetworkApi::getErrorDescription(std::shared_ptr<net::FormRequest> const& request)
{
    auto error = std::make_shared<KDErrorDescription>();
    // A null request still yields an error value, with code 0 and nothing else set.
    if (!request)
        return error;
    error->errorCode = request->statusCode();
    if (auto const& failure = request->error())
        error->errorMessage = failure->description;
    error->isCancelled = request->isCancelled();
    // Only a 4xx body is parsed: a 404 with a JSON body fills userInfo, while a 500 or an
    // unparseable body leaves userInfo null.
    if (error->errorCode >= 400 && error->errorCode <= 499) {
        if (auto parsed = base::parseJson(request->responseData()))
            error->userInfo = std::move(*parsed);
    }
    return error;
}

} // namespace kd
