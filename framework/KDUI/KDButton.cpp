#include "framework/KDUI/KDButton.h"

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageDecoding.h"
#include "platform/net/Url.h"
#include "platform/ui/Image.h"

namespace kd {

KDButton::~KDButton()
{
    m_delegate.reset();
    releaseRequest();
}

void KDButton::releaseRequest()
{
    auto request = std::move(m_request);
    m_request.reset();
    if (!request)
        return;
    request->setDelegate({});
    request->cancel();
}

void KDButton::showLoadedImage(std::shared_ptr<ui::Image> image)
{
    m_image = image;
    setImage(std::move(image), m_image2State);
}

void KDButton::requestStarted(std::shared_ptr<net::Request> const& request)
{
    if (request != m_request)
        return;
    auto protector = base::sharedFrom(this);
    imageViewDidStartLoad();
    if (auto listener = delegate())
        listener->kdButtonImageDidStartLoad(*this);
}

void KDButton::requestFailed(std::shared_ptr<net::Request> const& request)
{
    if (request != m_request)
        return;
    auto protector = base::sharedFrom(this);
    auto error = request->error();
    releaseRequest();
    imageViewDidFailLoadWithError(error);
    if (auto listener = delegate())
        listener->kdButtonDidFailLoadWithError(*this, error);
}

void KDButton::requestFinished(std::shared_ptr<net::Request> const& request)
{
    if (request != m_request)
        return;
    auto body = request->responseData();
    releaseRequest();
    std::string key = request->url() ? request->url()->absoluteString() : std::string();
    decodeDownloadedImage(std::move(body), key, KDURLCache::sharedCache(),
        [weak = base::weakFrom(this), delegate = m_delegate, key](std::shared_ptr<ui::Image> const& image) {
            auto self = weak.lock();
            if (!self)
                return;
            if (!image) {
                if (auto listener = delegate.lock())
                    listener->kdButtonDidFailLoadWithError(*self, std::nullopt);
                return;
            }
            // A picture for a URL the button no longer has would replace the right one.
            if (self->m_urlPath && *self->m_urlPath == key)
                self->showLoadedImage(image);
        });
}

void KDButton::reload()
{
    if (m_request)
        releaseRequest();
    if (m_urlPath) {
        if (auto hit = KDURLCache::sharedCache()->imageForURL(*m_urlPath)) {
            showLoadedImage(hit);
            return;
        }
    }
    downloadImage();
}

void KDButton::downloadImage()
{
    if (m_request || !m_urlPath || m_urlPath->starts_with("bundle://"))
        return;
    auto protector = base::sharedFrom(this);
    auto request = net::Request::create(net::Url::parse(*m_urlPath));
    request->setDelegate(std::weak_ptr<net::RequestDelegate>(protector));
    m_request = request;
    if (auto listener = delegate())
        listener->kdButtonWillSendARequest(*this, request);
    if (m_request == request)
        request->startAsynchronous();
}

void KDButton::stopLoading()
{
    releaseRequest();
}

void KDButton::unsetImage()
{
    stopLoading();
    m_image.reset();
}

void KDButton::setImage2(std::optional<std::string> urlPath, unsigned state)
{
    m_image2State = state;
    setUrlPath(std::move(urlPath));
}

void KDButton::setUrlPath(std::optional<std::string> urlPath)
{
    if (m_image && m_urlPath && urlPath && *m_urlPath == *urlPath)
        return;
    stopLoading();
    m_urlPath = std::move(urlPath);
    if (!m_urlPath || m_urlPath->empty()) {
        m_image.reset();
        return;
    }
    reload();
}

} // namespace kd
