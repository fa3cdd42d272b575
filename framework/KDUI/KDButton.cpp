/*
 * A button that shows a picture loaded from a URL on one control state, by filling in
 * KDURLImageLoader's hooks. The last picture is kept in m_image, which also answers hasPicture,
 * and each load event runs the subclass hook first, then the weak delegate.
 */
#include "framework/KDUI/KDButton.h"

#include "platform/ui/Image.h"

namespace kd {

KDButton::~KDButton()
{
    // The delegate is dropped before loading stops.
    m_delegate.reset();
    stopLoading();
}

void KDButton::urlDidClear()
{
    m_image.reset();
}

void KDButton::showPicture(std::shared_ptr<ui::Image> image)
{
    // Kept as the last picture, then put on the chosen state only.
    m_image = image;
    setImage(std::move(image), m_image2State);
}

void KDButton::downloadWillStart(std::shared_ptr<net::Request> const& request)
{
    if (auto listener = delegate())
        listener->kdButtonWillSendARequest(*this, request);
}

void KDButton::downloadDidStart()
{
    imageViewDidStartLoad();
    if (auto listener = delegate())
        listener->kdButtonImageDidStartLoad(*this);
}

void KDButton::downloadDidFail(std::optional<net::Error> const& error)
{
    imageViewDidFailLoadWithError(error);
    if (auto listener = delegate())
        listener->kdButtonDidFailLoadWithError(*this, error);
}

std::function<void()> KDButton::noPictureReport()
{
    // NOTE: no hook here, only the delegate of the moment the reply came.
    return failureReport(this, m_delegate, &KDButtonDelegate::kdButtonDidFailLoadWithError);
}

void KDButton::unsetImage()
{
    stopLoading();
    m_image.reset();
}

void KDButton::setImage2(std::optional<std::string> urlPath, unsigned state)
{
    // The state is set before the URL, so a picture for the new URL lands on the new state.
    m_image2State = state;
    setUrlPath(std::move(urlPath));
}

} // namespace kd
