#pragma once

#include "app/navigation/QNScreenOperations.h"
#include "app/views/pages/VelmoHorizontalSlideVCL.h"

namespace app {

// The app's horizontal paging screen: the recycling pager of VelmoHorizontalSlideVCL (pages made
// from instanceClass with {"pageType": index} as child controllers, jumps of two pages or more
// slid over one page width, pages that leave handed prepareForReuse and didHidePage) in the
// look of the app's plain screens (QNBaseVCL): the red background without the system bar,
// analytics page views, the router hand-over and failed requests shown as tips.
//
// A subclass sets instanceClass, then items, and calls toPage or toPageAnimate; it follows the
// shown page through didShowPage. Owns its pages; main thread only.
class QNHorizontalSlideVCL : public QNScreenOperations<VelmoHorizontalSlideVCL, qnchrome::plainScreenLook> {
    BASE_CLASS(QNHorizontalSlideVCL)
public:
    void viewDidLoad() override;
    void didNetworkError(base::Dictionary const& userInfo) override;
    void dealError(kd::KDErrorDescription const& error) override;
};

} // namespace app
