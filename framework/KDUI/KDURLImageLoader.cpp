/*
 * Shows a picture for m_urlPath. setUrlPath calls reload, which serves a hit from the shared cache
 * or else has downloadImage start one request with this loader as delegate. The request callbacks
 * ignore any request but the current one. A finished body is decoded off the main thread, stored
 * in the cache, and handed to showPicture on the main thread if the URL has not changed since. At
 * most one request is held; releaseRequest detaches and cancels it.
 */
#include "framework/KDUI/KDURLImageLoader.h"

#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Object.h"
#include "platform/net/Url.h"
#include "platform/ui/Image.h"

namespace kd {

void decodeDownloadedImage(base::Data body, std::string key, int shownSide, std::function<void(std::shared_ptr<ui::Image> const&)> done)
{
    // Decoding and caching run on a global queue. done is always called on the main thread, with a
    // null image when decoding fails.
    base::dispatchGlobal([body = std::move(body), key = std::move(key), shownSide, cache = KDURLCache::sharedCache(), done = std::move(done)]() mutable {
        auto image = imageFromData(body, key);
        if (image && cache) {
            auto png = image->pngData(shownSide);
            cache->storeImage(image, key);
            cache->storeDataForURL(png, key);
        }
        base::dispatchMain([image = std::move(image), done = std::move(done)] { done(image); });
    });
}

// The owner is a base::Object: the loader shares its ownership.
std::shared_ptr<KDURLImageLoader> KDURLImageLoader::sharedLoader()
{
    // The aliasing constructor shares the owner's control block while pointing at the loader, so
    // the loader's lifetime is the owner's.
    return std::shared_ptr<KDURLImageLoader>(dynamic_cast<base::Object&>(*this).shared_from_this(), this);
}

void KDURLImageLoader::releaseRequest()
{
    // The member is emptied before cancel, so a callback raised by the cancel finds no current
    // request and is ignored.
    auto request = std::move(m_request);
    m_request.reset();
    if (!request)
        return;
    request->setDelegate({});
    request->cancel();
}

void KDURLImageLoader::requestStarted(std::shared_ptr<net::Request> const& request)
{
    if (request != m_request)
        return;
    // Keeps the loader alive while the hook runs.
    auto protector = sharedLoader();
    downloadDidStart();
}

void KDURLImageLoader::requestFailed(std::shared_ptr<net::Request> const& request)
{
    if (request != m_request)
        return;
    auto protector = sharedLoader();
    auto error = request->error();
    // Released before the hook, so the hook can start a new download; downloadImage refuses while
    // a request is held.
    releaseRequest();
    downloadDidFail(error);
}

void KDURLImageLoader::requestFinished(std::shared_ptr<net::Request> const& request)
{
    if (request != m_request)
        return;
    auto body = request->responseData();
    // The body is read out before the request is released.
    releaseRequest();
    // The key is the URL as requested, before any redirect.
    std::string key = request->url() ? request->url()->absoluteString() : std::string();
    decodeDownloadedImage(std::move(body), key, shownPictureSide(),
        base::bindWeak(std::weak_ptr<KDURLImageLoader>(sharedLoader()), [report = noPictureReport(), key](auto const& self, std::shared_ptr<ui::Image> const& image) {
            if (!image) {
                report();
                return;
            }
            // A picture for a URL the owner no longer has would replace the right one.
            if (self->m_urlPath && *self->m_urlPath == key)
                self->showPicture(image);
        }));
}

void KDURLImageLoader::reload()
{
    // A running request is cancelled first, so a reload always starts fresh.
    if (m_request)
        releaseRequest();
    if (m_urlPath) {
        if (auto hit = KDURLCache::sharedCache()->imageForURL(*m_urlPath)) {
            showPicture(hit);
            return;
        }
    }
    downloadImage();
}

void KDURLImageLoader::downloadImage()
{
    if (m_request || !m_urlPath || m_urlPath->starts_with("bundle://"))
        return;
    auto protector = sharedLoader();
    auto request = net::Request::create(net::Url::parse(*m_urlPath));
    request->setDelegate(std::weak_ptr<net::RequestDelegate>(protector));
    m_request = request;
    downloadWillStart(request);
    // The listener may have stopped the download meanwhile.
    if (m_request == request)
        request->startAsynchronous();
}

void KDURLImageLoader::stopLoading()
{
    releaseRequest();
}

void KDURLImageLoader::setUrlPath(std::optional<std::string> urlPath)
{
    // The same URL with a picture already shown changes nothing; the same URL without one reloads.
    if (hasPicture() && m_urlPath && urlPath && *m_urlPath == *urlPath)
        return;
    stopLoading();
    m_urlPath = std::move(urlPath);
    // An empty string counts as no URL.
    if (!m_urlPath || m_urlPath->empty()) {
        urlDidClear();
        return;
    }
    reload();
}

} // namespace kd
