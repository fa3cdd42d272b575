/*
 * Keeps three sources of picture: the plain image, the highlighted image and the first animation
 * image. After each change to one of them, or to the highlight or animation state, it pushes
 * whichever currentImage() picks into the layer's contents.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

namespace ui {

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<Image> const& image)
{
    // Without an image the frame is empty.
    auto view = create(image ? Rect { { 0, 0 }, image->size() } : Rect {});
    view->setImage(image);
    return view;
}

void ImageView::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    setUserInteractionEnabled(false);
}

void ImageView::setImage(std::shared_ptr<Image> image)
{
    m_image = std::move(image);
    showCurrent();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image)
{
    m_highlightedImage = std::move(image);
    showCurrent();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    showCurrent();
}

// Animating with images comes first. Highlighting counts only when a highlighted image is set.
// Otherwise the plain image is shown, which may be null.
std::shared_ptr<Image> ImageView::currentImage() const
{
    if (m_animating && !m_animationImages.empty())
        return m_animationImages.front();
    if (m_highlighted && m_highlightedImage)
        return m_highlightedImage;
    return m_image;
}

void ImageView::showCurrent()
{
    layer()->setContents(currentImage());
}

void ImageView::startAnimating()
{
    // With no animation images the view never enters the animating state.
    if (m_animationImages.empty())
        return;
    m_animating = true;
    showCurrent();
}

void ImageView::stopAnimating()
{
    m_animating = false;
    showCurrent();
}

Size ImageView::sizeThatFits(Size) const
{
    auto image = currentImage();
    return image ? image->size() : Size {};
}

} // namespace ui
