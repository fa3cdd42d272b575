/*
 * Builds a row of stars from two bundle pictures taken from the shared URL cache, then sizes the
 * clipped foreground row to match the rating; create and fromNib both end in commonInit.
 */
#include "framework/KDUI/RatingView.h"

#include "framework/Core/KDURLCache.h"
#include "platform/ui/ImageView.h"

namespace kd {

namespace {

constexpr float maximumRating = 5;

std::shared_ptr<ui::ImageView> starsView(char const* url)
{
    // Content mode Left keeps each picture unscaled at the left edge, so narrowing the frame hides
    // stars from the right.
    auto view = ui::ImageView::create(KDURLCache::sharedCache()->imageForURL(url));
    view->setContentMode(ui::ContentMode::Left);
    return view;
}

} // namespace

std::shared_ptr<RatingView> RatingView::fromNib(ui::Rect frame)
{
    auto view = base::allocate<RatingView>();
    view->initWithCoder(frame);
    return view;
}

void RatingView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    commonInit();
}

void RatingView::initWithCoder(ui::Rect frame)
{
    View::initWithFrame(frame);
    commonInit();
}

void RatingView::commonInit()
{
    m_backgroundImageView = starsView("bundle://StarsBackground.png");
    m_foregroundImageView = starsView("bundle://StarsForeground.png");
    // Clipping makes a narrower frame cut the full stars off, and adding the foreground last puts
    // it on top.
    m_foregroundImageView->setClipsToBounds(true);
    addSubview(m_backgroundImageView);
    addSubview(m_foregroundImageView);
}

void RatingView::setRating(float rating)
{
    m_rating = rating;
    // With a 100-wide background and a rating of 3.5, the full row is 100 * 3.5 / 5 = 70 wide; the
    // height stays as it was.
    auto width = m_backgroundImageView->frame().width() * rating / maximumRating;
    m_foregroundImageView->setFrame({ 0, 0, width, m_foregroundImageView->frame().height() });
}

} // namespace kd
