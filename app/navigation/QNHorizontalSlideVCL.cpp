#include "app/navigation/QNHorizontalSlideVCL.h"

#include "app/navigation/QNBaseVCL.h"

namespace app {

void QNHorizontalSlideVCL::viewDidLoad()
{
    VelmoHorizontalSlideVCL::viewDidLoad();
    QNBaseVCL::applyPlainLook(*this);
    qnResetStyleForIOS7();
}

void QNHorizontalSlideVCL::didNetworkError(base::Dictionary const& userInfo)
{
    auto protector = base::sharedFrom(this);
    QNBaseVCL::showNetworkError(*this, userInfo);
}

void QNHorizontalSlideVCL::dealError(kd::KDErrorDescription const& error)
{
    qnchrome::dealPlainScreenError(*this, error, enableShowPageTip());
}

} // namespace app
