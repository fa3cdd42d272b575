#pragma once

#include "framework/KDUI/KDNavigationViewCTL.h"

namespace app {

// The navigation controller type the routers keep as the current one, and the base of the home
// navigation controller. It adds nothing to the framework's. Main thread only.
class QNNavigationViewVCL : public kd::KDNavigationViewCTL {
    BASE_CLASS(QNNavigationViewVCL)
public:
    static std::shared_ptr<QNNavigationViewVCL> create(std::shared_ptr<ui::ViewController> root)
    {
        return make<QNNavigationViewVCL>(std::move(root));
    }
};

} // namespace app
