#pragma once

#include "platform/base/Object.h"

#include <memory>

namespace ui {
class NavigationController;
}

namespace app {

// Another holder of the current navigation controller, kept from the shared code; nothing in the
// app asks it. One instance. Main thread only.
class VelmoPageController : public base::Object {
    BASE_CLASS(VelmoPageController)
public:
    static std::shared_ptr<VelmoPageController> shareInstance();
    static void resetForTesting();

    // From the key window's root, or what it presents: its top controller's navigation
    // controller, stored (cleared first) and returned.
    std::shared_ptr<ui::NavigationController> navigationController();
    void setNavigationController(std::shared_ptr<ui::NavigationController> navigationController)
    {
        m_navigationController = std::move(navigationController);
    }

private:
    std::shared_ptr<ui::NavigationController> m_navigationController;
};

} // namespace app
