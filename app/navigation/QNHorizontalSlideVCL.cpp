/*
 * Gives the horizontal pager the plain screens' look, keeps its two arrows pointing only where
 * there is a page to go to, and passes failed requests to the plain screens' error display.
 */
#include "app/navigation/QNHorizontalSlideVCL.h"

#include "app/navigation/QNBaseVCL.h"
#include "framework/KDUI/KDSlidePage.h"
#include "platform/ui/Button.h"

namespace app {

void QNHorizontalSlideVCL::loadScreenViews()
{
    QNBaseVCL::applyPlainLook(*this);
    qnResetStyleForIOS7();
}

void QNHorizontalSlideVCL::hideArrowButton(bool hide)
{
    auto const& left = leftArrowButton();
    auto const& right = rightArrowButton();
    if (!left || !right)
        return;
    // Both arrows are shown first, so each later case only has to hide one.
    left->setHidden(false);
    right->setHidden(false);
    auto const& pages = visiblePages();
    if (pages.size() > 1)
        return;
    // With three items, page index 0 hides the left arrow and index 2 hides the right one.
    int const count = static_cast<int>(items().size());
    if (!hide && !pages.empty()) {
        int const index = kd::slidePageIndex(pages.front());
        left->setHidden(index <= 0);
        right->setHidden(index >= count - 1);
    }
    if (count == 0) {
        left->setHidden(true);
        right->setHidden(true);
    }
}

void QNHorizontalSlideVCL::didNetworkError(base::Dictionary const& userInfo)
{
    // Keeps the screen alive while the error is shown.
    auto protector = base::sharedFrom(this);
    QNBaseVCL::showNetworkError(*this, userInfo);
}

void QNHorizontalSlideVCL::dealError(kd::KDErrorDescription const& error)
{
    qnchrome::dealPlainScreenError(*this, error, enableShowPageTip());
}

} // namespace app
