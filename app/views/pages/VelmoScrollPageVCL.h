#pragma once

#include "framework/KDUI/KDScrollPageController.h"

#include <memory>

namespace ui {
class Layer;
}

namespace app {

// The app's scroll-page screen: a hairline (0xE5E5E5) under the 40-point title bar, the custom
// bar's back button, and a white paging area that ends above the custom navigation bar. Main
// thread only.
class VelmoScrollPageVCL : public kd::KDScrollPageController {
    BASE_CLASS(VelmoScrollPageVCL)
public:
    void viewDidLoad() override;

    std::shared_ptr<ui::Layer> lineLayer() const { return m_lineLayer.lock(); }

private:
    std::weak_ptr<ui::Layer> m_lineLayer;
};

} // namespace app
