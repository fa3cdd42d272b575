/*
 * Draws a star rating as two left-aligned image views, the front one clipped to a width
 * proportional to the rating. Both init paths share commonInit.
 */
#include "app/views/controls/VelmoRatingView.h"

#include "platform/ui/ImageView.h"

namespace app {

namespace {

constexpr double maximumRating = 5;

} // namespace

std::shared_ptr<VelmoRatingView> VelmoRatingView::fromNib(ui::Rect frame)
{
    // The view is allocated without init, so initWithCoder is the only setup it gets.
    auto view = base::allocate<VelmoRatingView>();
    view->initWithCoder(frame);
    return view;
}

void VelmoRatingView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    commonInit();
}

void VelmoRatingView::initWithCoder(ui::Rect frame)
{
    View::initWithFrame(frame);
    commonInit();
}

void VelmoRatingView::commonInit()
{
    auto background = ui::ImageView::create();
    background->setContentMode(ui::ContentMode::Left);
    auto foreground = ui::ImageView::create();
    foreground->setContentMode(ui::ContentMode::Left);
    // Clipping makes a narrower frame hide the stars to the right instead of squeezing them.
    foreground->setClipsToBounds(true);
    // The foreground is added after the background, so it draws on top. The view's subview list
    // owns both image views; the fields only hold them weakly.
    addSubview(background);
    addSubview(foreground);
    m_backgroundImageView = background;
    m_foregroundImageView = foreground;
}

void VelmoRatingView::setRating(double rating)
{
    m_rating = rating;
    auto background = backgroundImageView();
    auto foreground = foregroundImageView();
    if (!background || !foreground)
        return;
    // A background 100 points wide with rating 3.5 gives a foreground 70 points wide.
    foreground->setFrame({ 0, 0, background->frame().width() * rating / maximumRating, foreground->bounds().height() });
}

void VelmoRatingView::layoutSubviews()
{
    auto background = backgroundImageView();
    auto foreground = foregroundImageView();
    if (!background || !foreground)
        return;
    background->setFrame(bounds());
    foreground->setFrame({ 0, 0, bounds().width() * m_rating / maximumRating, bounds().height() });
}

} // namespace app
