#pragma once

#include "app/navigation/QNScreenOperations.h"
#include "app/navigation/VelmoHorizontalSlideVCL.h"

namespace app {

// The app's horizontal paging screen: the recycling pager VelmoHorizontalSlideVCL runs (pages made
// from instanceClass with {"pageType": index} as child controllers, jumps of two pages or more
// slid over one page width, pages that leave handed prepareForReuse and didHidePage) in the
// look of the app's plain screens (QNBaseVCL): the red background without the system bar,
// analytics page views, the router hand-over and failed requests shown as tips.
//
// The look and the status-bar view come first, so the pages and the arrows lie in front of them.
// The arrows point only where there is a page to go to: with one page in view the left one hides
// on the first page and the right one on the last, both for an empty list; while a slide shows
// two pages both show.
//
// A subclass sets instanceClass, then items, and calls toPage or toPageAnimate; it follows the
// shown page through didShowPage. Owns its pages; main thread only.
class QNHorizontalSlideVCL : public QNScreenOperations<VelmoHorizontalSlidePager<kd::KDHorizontalSlideViewCTL>, qnchrome::plainScreenLook> {
    BASE_CLASS(QNHorizontalSlideVCL)
public:
    // Both arrows shown; with at most one page in view and `hide` false, the left one hidden on
    // the first page and the right one on the last; both hidden when there are no items.
    void hideArrowButton(bool hide) override;
    void didNetworkError(base::Dictionary const& userInfo) override;
    void dealError(kd::KDErrorDescription const& error) override;

protected:
    void loadScreenViews() override;
};

} // namespace app
