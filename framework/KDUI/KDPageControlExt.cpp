/*
 * Paints a page control's dots with two images and redraws them each time the page is set.
 */
#include "framework/KDUI/KDPageControlExt.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"

namespace kd {

void KDPageControlExt::setCurrentPage(int page)
{
    PageDots::setCurrentPage(page);
    updateDots();
}

// Each subview counts as a dot by its position. The one at currentPage gets the active image and
// every other one gets the inactive image.
void KDPageControlExt::updateDots()
{
    if (!m_activeImage)
        return;
    auto const dots = subviews();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        auto const& image = static_cast<int>(i) == currentPage() ? m_activeImage : m_inactiveImage;
        if (auto imageView = std::dynamic_pointer_cast<ui::ImageView>(dots[i])) {
            imageView->setImage(image);
            continue;
        }
        dots[i]->layer()->setContents(image);
    }
}

} // namespace kd
