/*
 * Builds the end-of-list view: a white background, with the finish picture added at init and
 * centred again at each layout.
 */
#include "app/views/list/VelmoLoadMoreFinishTipView.h"

#include "framework/Core/KDURLCache.h"
#include "platform/ui/ImageView.h"

namespace app {

void VelmoLoadMoreFinishTipView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    auto picture = ui::ImageView::create(kd::KDURLCache::sharedCache()->imageForURL(finishPicture));
    addSubview(picture);
    // Only a weak reference is kept, so layout returns early once the picture is gone.
    m_imageView = picture;
}

void VelmoLoadMoreFinishTipView::layoutSubviews()
{
    View::layoutSubviews();
    auto picture = imageView();
    if (!picture)
        return;
    auto size = bounds().size;
    // For example, bounds of 320×44 put the 287×25 picture at (16.5, 9.5).
    picture->setFrame({ (size.width - pictureSize.width) / 2, (size.height - pictureSize.height) / 2, pictureSize.width, pictureSize.height });
}

} // namespace app
