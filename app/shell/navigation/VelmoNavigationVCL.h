#pragma once

#include "framework/KDUI/KDNavigationViewCTL.h"

namespace app {

// The app's navigation controller: the window's root is one, with drag-back on. It adds nothing
// to the framework's. Main thread only.
class VelmoNavigationVCL : public kd::KDNavigationViewCTL {
    BASE_CLASS(VelmoNavigationVCL)
public:
    static std::shared_ptr<VelmoNavigationVCL> create(std::shared_ptr<ui::ViewController> root)
    {
        return make<VelmoNavigationVCL>(std::move(root));
    }
};

} // namespace app
