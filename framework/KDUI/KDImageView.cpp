/*
 * Implements the URL image view: the loader's callbacks show pictures through setImage. setImage
 * swaps the layer contents without animation, then tells the subclass hook and then the delegate.
 * The default image fills in while there is no URL or during a download, and setImage never
 * reports it as loaded. resetFrameWithImage sizes a view that lacks a side from the picture's
 * proportions.
 */
#include "framework/KDUI/KDImageView.h"

#include "framework/KDUI/KDImageLayer.h"
#include "framework/KDUI/UIImageKDCategory.h"
#include "framework/KDUI/UIViewKDCategory.h"
#include "platform/ui/Image.h"
#include "platform/ui/Transaction.h"

#include <cmath>

namespace kd {

KDImageView::~KDImageView()
{
    m_delegate.reset();
    stopLoading();
}

std::shared_ptr<ui::Layer> KDImageView::makeLayer()
{
    return KDImageLayer::create();
}

void KDImageView::updateLayer()
{
    // The layer is pointed at this view on each update, since makeLayer creates it without one.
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
    // Example: a 200×100 picture in a view 0 wide and 50 high gets width floor(200/100*50) = 100.
    // With both sides 0, the view takes the picture's size as it is.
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
    // Setting the same pointer again redraws and reports nothing.
    if (image == m_image)
        return;
    // Keeps the view alive through the hook and delegate calls below, which may release it.
    auto protector = base::sharedFrom(this);
    m_image = std::move(image);
    // Actions are disabled so the new contents land at once, without an implicit fade.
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
    // A local copy is reported, so a hook that sets another picture does not change what the
    // delegate is handed.
    auto shown = m_image;
    imageViewDidLoadImage(shown);
    if (auto listener = delegate())
        listener->imageViewDidLoadImage(*this, shown);
}

void KDImageView::setImage(std::shared_ptr<ui::Image> image, std::string const& imageURL)
{
    // A reply for a URL the view has since dropped or replaced is ignored.
    if (urlPath() && *urlPath() == imageURL)
        setImage(std::move(image));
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

void KDImageView::urlDidClear()
{
    setImage(m_defaultImage);
}

void KDImageView::showPicture(std::shared_ptr<ui::Image> image)
{
    setImage(std::move(image));
}

void KDImageView::downloadWillStart(std::shared_ptr<net::Request> const& request)
{
    if (auto listener = delegate())
        listener->imageViewWillSendARequest(*this, request);
    // Only fills an empty view; a picture already shown stays during the new download.
    if (m_defaultImage && !m_image)
        setImage(m_defaultImage);
}

void KDImageView::downloadDidStart()
{
    imageViewDidStartLoad();
    if (auto listener = delegate())
        listener->imageViewDidStartLoad(*this);
}

void KDImageView::downloadDidFail(std::optional<net::Error> const& error)
{
    imageViewDidFailLoadWithError(error);
    if (auto listener = delegate())
        listener->imageViewDidFailLoadWithError(*this, error);
}

std::function<void()> KDImageView::noPictureReport()
{
    // NOTE: no hook here, only the delegate of the moment the reply came, as always.
    return failureReport(this, m_delegate, &KDImageViewDelegate::imageViewDidFailLoadWithError);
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
    if (!urlPath() || urlPath()->empty())
        setImage(m_defaultImage);
}

} // namespace kd
