/*
 * Provides the base of the HTTP clients. sendRequest builds a KDASIFormDataRequest, putting the
 * parameters in the query for GET, DELETE and HEAD and in form fields otherwise.
 * sendWithRequestKey then appends the wrapper adapter's request key, applies its time-out and
 * lists the request in m_requestArray. The list holds each request until its finish or fail
 * callback runs, or until it is cancelled. Those callbacks go through the virtual requestFinished
 * and requestFailed and then make sure the request leaves the list. Errors reach the delegate,
 * which is held weakly, as a dictionary. Helpers check the status, parse JSON replies and read the
 * download cache.
 */
#include "framework/Network/KDNetworkWrapper.h"

#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/Additions/KDDataAdditions.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "framework/Network/KDNetworkWrapperAdapter.h"
#include "platform/base/Json.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Text.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/Url.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kd {

namespace {

bool isQueryMethod(std::string const& method)
{
    return method == "GET" || method == "DELETE" || method == "HEAD";
}

// The key as a setter names it: its first letter capitalised.
std::string capitalisedFirst(std::string_view key)
{
    std::string name(key);
    // Only ASCII a to z changes: "msg" becomes "Msg", while "_id" and "" stay as they are.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

} // namespace

KDNetworkWrapper::KDNetworkWrapper()
    : m_requestKey(KDNetworkWrapperAdapter::sharedInstance().requestKey())
{
    m_requestArray.reserve(5);
}

KDNetworkWrapper::~KDNetworkWrapper()
{
    // Cancels every listed request and clears its delegate, so no callback points back at this
    // wrapper.
    removeAllRequestFromArray();
}

void KDNetworkWrapper::setObjectPropertyValue(std::shared_ptr<base::Object> const& object, base::Value const& value,
    std::string const& key)
{
    if (!object || key.empty())
        return;
    // A class without a property table, like an empty key or a null object, leaves the object
    // unchanged.
    auto table = base::PropertyTable::forClass(object->className());
    if (!table)
        return;
    // The property whose setter the key names: its own, else the one that differs only in the
    // case of the first letter ("Msg" -> setMsg -> msg).
    auto const* property = table->find(key);
    if (!property || !property->set) {
        auto const setterKey = capitalisedFirst(key);
        property = nullptr;
        // The first settable property in table order whose capitalised name matches wins, so key
        // "msg" finds property "Msg" and key "Msg" finds "msg".
        for (auto const& declared : table->all()) {
            if (declared.set && capitalisedFirst(declared.name) == setterKey) {
                property = &declared;
                break;
            }
        }
    }
    if (property && property->set)
        property->set(*object, value.isNull() ? base::Value() : value);
}

std::string KDNetworkWrapper::appendRequestKeyWithUrl(std::string const& url) const
{
    auto const& key = KDNetworkWrapperAdapter::sharedInstance().requestKey();
    // The test is a plain substring match, so "requestKey" anywhere in the URL, path included,
    // stops the append.
    if (!key || url.find("requestKey") != std::string::npos)
        return url;
    // Encoded like any other query value, so the key can't add parameters of its own.
    return base::appendQuery(url, base::Dictionary { { "requestKey", *key } });
}

void KDNetworkWrapper::send(RequestPtr const& request)
{
    sendWithRequestKey(request, true);
}

void KDNetworkWrapper::sendWithoutRequestKey(RequestPtr const& request)
{
    sendWithRequestKey(request, false);
}

void KDNetworkWrapper::sendWithRequestKey(RequestPtr const& request, bool withRequestKey)
{
    if (!request)
        return;
    if (withRequestKey && request->url()) {
        // If the URL with the key doesn't parse, the request keeps its old URL.
        if (auto url = net::Url::parse(appendRequestKeyWithUrl(request->url()->absoluteString())))
            request->setUrl(url);
    }
    // Listed before it starts, so even a synchronous request is in the list when its callbacks
    // run.
    m_requestArray.push_back(request);
    request->setTimeout(static_cast<double>(KDNetworkWrapperAdapter::sharedInstance().requestTimeOut()));
    request->setRetriesOnTimeout(0);
    // An ended request leaves the list once, even when a subclass's requestFinished returns
    // early without calling ours.
    request->setFinishedOperation([](net::FormRequestDelegate& delegate, std::shared_ptr<net::FormRequest> const& ended) {
        // A delegate that isn't a wrapper gets the plain callback with no list upkeep.
        auto* wrapper = dynamic_cast<KDNetworkWrapper*>(&delegate);
        if (!wrapper)
            return delegate.requestFinished(ended);
        // Keeps the wrapper alive while the subclass callback may drop the last outside reference
        // to it.
        auto protector = wrapper->shared_from_this();
        auto listed = wrapper->listedCount(ended);
        wrapper->requestFinished(ended);
        // Compares the counts before and after the callback. With one entry, a subclass that calls
        // the base requestFinished brings the count to 0 and nothing more is removed; one that
        // returns early leaves 1, and the entry is removed here.
        if (wrapper->listedCount(ended) == listed)
            wrapper->removeRequestFromArray(ended);
    });
    request->setFailedOperation([](net::FormRequestDelegate& delegate, std::shared_ptr<net::FormRequest> const& ended) {
        auto* wrapper = dynamic_cast<KDNetworkWrapper*>(&delegate);
        if (!wrapper)
            return delegate.requestFailed(ended);
        auto protector = wrapper->shared_from_this();
        auto listed = wrapper->listedCount(ended);
        wrapper->requestFailed(ended);
        if (wrapper->listedCount(ended) == listed)
            wrapper->removeRequestFromArray(ended);
    });
    if (m_syn)
        request->startSynchronous();
    else
        request->startAsynchronous();
}

std::size_t KDNetworkWrapper::listedCount(std::shared_ptr<net::FormRequest> const& request) const
{
    // The same request sent twice is listed twice, so this can exceed 1.
    return static_cast<std::size_t>(std::count(m_requestArray.begin(), m_requestArray.end(), request));
}

void KDNetworkWrapper::removeRequestFromArray(std::shared_ptr<net::FormRequest> const& request)
{
    // Only the first match is removed; a request that isn't listed is left untouched.
    for (auto it = m_requestArray.begin(); it != m_requestArray.end(); ++it) {
        if (*it != request)
            continue;
        // Holds a reference so the request outlives its erase while it is cancelled.
        RequestPtr listed = *it;
        m_requestArray.erase(it);
        listed->cancel();
        listed->setDelegate({});
        return;
    }
}

void KDNetworkWrapper::removeAllRequestFromArray()
{
    // The list is moved out first, so anything run during the cancels sees an empty list.
    auto listed = std::move(m_requestArray);
    m_requestArray.clear();
    for (auto const& request : listed) {
        // The delegate is cleared before cancel here, the reverse of single removal.
        request->setDelegate({});
        request->cancel();
    }
}

void KDNetworkWrapper::destroyRequestWithErrorCallback(std::shared_ptr<net::FormRequest> const& request)
{
    // Removed and cancelled before the report, so the delegate sees a request no longer listed.
    removeRequestFromArray(request);
    reportNetworkError(request);
}

void KDNetworkWrapper::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    removeRequestFromArray(request);
}

void KDNetworkWrapper::requestFailed(std::shared_ptr<net::FormRequest> const& request)
{
    destroyRequestWithErrorCallback(request);
}

bool KDNetworkWrapper::isHttpStatusOk(std::shared_ptr<net::FormRequest> const& request)
{
    if (!request)
        return false;
    int status = request->statusCode();
    // Only 2xx counts: 304 and 0 (no reply) do not.
    return status >= 200 && status <= 299;
}

bool KDNetworkWrapper::isResponseDidNetworkError(std::shared_ptr<net::FormRequest> const& request)
{
    if (isHttpStatusOk(request))
        return false;
    // A null or non-2xx request counts as an error, but only a KDASIFormDataRequest is reported to
    // the delegate.
    if (std::dynamic_pointer_cast<KDASIFormDataRequest>(request))
        reportNetworkError(request);
    return true;
}

void KDNetworkWrapper::reportNetworkError(std::shared_ptr<net::FormRequest> const& request)
{
    auto delegate = m_delegate.lock();
    // If the delegate is gone, nothing is reported.
    if (!delegate || !request)
        return;
    auto formRequest = std::dynamic_pointer_cast<KDASIFormDataRequest>(request);
    base::Dictionary info;
    info.set("serviceMethod", formRequest ? formRequest->serviceMethodFlag() : 0);
    info.set("request", base::Value(std::static_pointer_cast<base::Object>(request)));
    delegate->didNetworkError(info);
}

std::optional<std::string> KDNetworkWrapper::cachedResponseJSonStringForURL(std::shared_ptr<net::Url> const& url) const
{
    if (!url)
        return std::nullopt;
    auto data = net::DownloadCache::shared()->storedData(*url);
    if (!data)
        return std::nullopt;
    std::string text(data->begin(), data->end());
    // Only UTF-8 validity is checked; the text is not parsed as JSON.
    if (!base::isValidUtf8(text))
        return std::nullopt;
    return text;
}

void KDNetworkWrapper::sendRequest(std::string const& url, base::Value const& params, int methodFlag,
    bool needAppendParams, std::string const& requestMethod,
    std::function<void(RequestPtr const&)> const& setRequestProperty)
{
    bool query = isQueryMethod(requestMethod);
    // With needAppendParams false, the parameters are still kept as service data but are never
    // sent.
    auto requestUrl = needAppendParams && query ? wrapperUrlForRequestMethodGet(url, params) : net::Url::parse(url);
    auto request = KDASIFormDataRequest::create(requestUrl);
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(methodFlag);
    request->setMethod(requestMethod);
    request->setServiceData(params);
    request->setAllowsCompressedResponse(true);
    // Runs before the form fields are added and before the virtual send, so subclass sends still
    // add their own headers and certificates.
    if (setRequestProperty)
        setRequestProperty(request);
    if (needAppendParams && !query)
        wrapperPostRequest(params, request);
    send(request);
}

std::shared_ptr<net::Url> KDNetworkWrapper::wrapperUrlForRequestMethodGet(std::string const& url, base::Value const& params)
{
    if (!params.isDictionary() || params.dictionary().empty())
        return net::Url::parse(url);
    // The caller's text keeps its own escapes; only characters that can't stand in a URL are
    // escaped. The parameters are encoded one by one, so a value can't add parameters.
    static base::UrlKeepSet const keep = base::UrlKeepSet::urlLegal().with("%#");
    // Existing escapes such as "%41" and a '#' stay as they are, while a space in the caller's URL
    // is escaped before the encoded parameters are appended.
    return net::Url::parse(base::appendQuery(base::percentEncode(url, keep), params.dictionary()));
}

void KDNetworkWrapper::wrapperPostRequest(base::Value const& params, RequestPtr const& request)
{
    if (!request || !params.isDictionary())
        return;
    // Each top-level key becomes one form field; non-dictionary parameters add nothing.
    for (auto const& [key, value] : params.dictionary())
        request->setField(key, value);
}

base::Value KDNetworkWrapper::getResponseJsonResult(std::shared_ptr<net::FormRequest> const& request)
{
    if (!request)
        return {};
    if (isResponseDidNetworkError(request)) {
        // A failed reply's cached copy is dropped, so a later cache read can't return it.
        if (request->url())
            net::DownloadCache::shared()->removeStored(request->url()->absoluteString());
        return {};
    }
    return responseJsonValue(request->responseData());
}

base::Value KDNetworkWrapper::responseJsonValue(base::Data const& body)
{
    // A body that parses as it is reads the same trimmed (JSON skips its own white space), so
    // only a body that doesn't is trimmed, and parsed again. A bare value at the top ("5",
    // "true") is no reply object: it reads as an empty dictionary too.
    auto parsed = kd::JSONValue(body);
    if (!parsed.isNil())
        return parsed;
    auto text = std::string_view(reinterpret_cast<char const*>(body.data()), body.size());
    parsed = kd::JSONValue(kd::trim(text));
    // A body that fails both parses yields an empty dictionary, never nil, so callers can look up
    // keys without a check.
    if (parsed.isNil())
        return base::Value::emptyDictionary();
    return parsed;
}

} // namespace kd
