#include "framework/KDUI/KDImageView.h"

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageDecoding.h"
#include "framework/KDUI/KDImageLayer.h"
#include "framework/KDUI/UIImageKDCategory.h"
#include "framework/KDUI/UIViewKDCategory.h"
#include "platform/net/Url.h"
#include "platform/ui/Image.h"
#include "platform/ui/Transaction.h"

#include <cmath>

namespace kd {

KDImageView::~KDImageView()
{
    m_delegate.reset();
    releaseRequest();
}

std::shared_ptr<ui::Layer> KDImageView::makeLayer()
{
    return KDImageLayer::create();
}

void KDImageView::updateLayer()
{
    if (auto imageLayer = std::dynamic_pointer_cast<KDImageLayer>(layer()))
        imageLayer->setOverride(base::weakFrom(this));
    layer()->setNeedsDisplay();
}

void KDImageView::resetFrameWithImage(std::shared_ptr<ui::Image> const& image)
{
    ui::Size const picture = image ? image->size() : ui::Size {};
    double const w = width(*this);
    double const h = height(*this);
    // A picture without a height (or width) gives no proportion: the missing side becomes 0.
    auto proportion = [](double numerator, double denominator, double side) {
        return denominator == 0 ? 0 : std::floor(numerator / denominator * side);
    };
    if (w == 0 && h == 0) {
        setWidth(*this, picture.width);
        setHeight(*this, picture.height);
    } else if (w == 0) {
        setWidth(*this, proportion(picture.width, picture.height, h));
    } else if (h == 0) {
        setHeight(*this, proportion(picture.height, picture.width, w));
    }
}

void KDImageView::setImage(std::shared_ptr<ui::Image> image)
{
    if (image == m_image)
        return;
    auto protector = base::sharedFrom(this);
    m_image = std::move(image);
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    updateLayer();
    ui::Transaction::commit();
    if (m_autoresizesToImage) {
        ui::Size const size = m_image ? m_image->size() : ui::Size {};
        setWidth(*this, size.width);
        setHeight(*this, size.height);
    }
    if (m_defaultImage && m_image == m_defaultImage)
        return;
    auto shown = m_image;
    imageViewDidLoadImage(shown);
    if (auto listener = delegate())
        listener->imageViewDidLoadImage(*this, shown);
}

void KDImageView::setImage(std::shared_ptr<ui::Image> image, std::string const& imageURL)
{
    if (m_urlPath && *m_urlPath == imageURL)
        setImage(std::move(image));
}

void KDImageView::releaseRequest()
{
    auto request = std::move(m_request);
    m_request.reset();
    if (!request)
        return;
    request->setDelegate({});
    request->cancel();
}

void KDImageView::layoutSubviews()
{
    View::layoutSubviews();
    layer()->setNeedsDisplay();
}

void KDImageView::drawContent(ui::Rect rect, ui::RecordingContext& context) const
{
    drawInRect(m_image ? m_image : m_defaultImage, context, rect, contentMode());
}

void KDImageView::requestStarted(std::shared_ptr<net::Request> const& request)
{
    if (request != m_request)
        return;
    auto protector = base::sharedFrom(this);
    imageViewDidStartLoad();
    if (auto listener = delegate())
        listener->imageViewDidStartLoad(*this);
}

void KDImageView::requestFailed(std::shared_ptr<net::Request> const& request)
{
    if (request != m_request)
        return;
    auto protector = base::sharedFrom(this);
    auto error = request->error();
    releaseRequest();
    imageViewDidFailLoadWithError(error);
    if (auto listener = delegate())
        listener->imageViewDidFailLoadWithError(*this, error);
}

void KDImageView::requestFinished(std::shared_ptr<net::Request> const& request)
{
    if (request != m_request)
        return;
    auto body = request->responseData();
    releaseRequest();
    // The key is the URL as requested, before any redirect.
    std::string key = request->url() ? request->url()->absoluteString() : std::string();
    decodeDownloadedImage(std::move(body), key, KDURLCache::sharedCache(),
        [weak = base::weakFrom(this), delegate = m_delegate, key](std::shared_ptr<ui::Image> const& image) {
            auto self = weak.lock();
            if (!self)
                return;
            if (image) {
                self->setImage(image, key);
                return;
            }
            // NOTE: no hook here, only the delegate of the moment the reply came, as always.
            if (auto listener = delegate.lock())
                listener->imageViewDidFailLoadWithError(*self, std::nullopt);
        });
}

void KDImageView::reload()
{
    if (m_request)
        releaseRequest();
    if (m_urlPath) {
        if (auto hit = KDURLCache::sharedCache()->imageForURL(*m_urlPath)) {
            setImage(hit);
            return;
        }
    }
    downloadImage();
}

void KDImageView::downloadImage()
{
    if (m_request || !m_urlPath || m_urlPath->starts_with("bundle://"))
        return;
    auto protector = base::sharedFrom(this);
    auto request = net::Request::create(net::Url::parse(*m_urlPath));
    request->setDelegate(std::weak_ptr<net::RequestDelegate>(protector));
    m_request = request;
    if (auto listener = delegate())
        listener->imageViewWillSendARequest(*this, request);
    if (m_defaultImage && !m_image)
        setImage(m_defaultImage);
    // The delegate may have stopped the download meanwhile.
    if (m_request == request)
        request->startAsynchronous();
}

void KDImageView::stopLoading()
{
    releaseRequest();
}

void KDImageView::unsetImage()
{
    stopLoading();
    setImage(nullptr);
    setUrlPath(std::nullopt);
}

void KDImageView::setDefaultImage(std::shared_ptr<ui::Image> image)
{
    m_defaultImage = std::move(image);
    if (!m_urlPath || m_urlPath->empty())
        setImage(m_defaultImage);
}

void KDImageView::setUrlPath(std::optional<std::string> urlPath)
{
    if (m_image && m_urlPath && urlPath && *m_urlPath == *urlPath)
        return;
    stopLoading();
    m_urlPath = std::move(urlPath);
    if (!m_urlPath || m_urlPath->empty()) {
        setImage(m_defaultImage);
        return;
    }
    reload();
}

} // namespace kd
