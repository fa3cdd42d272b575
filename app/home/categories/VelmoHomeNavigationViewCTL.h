#pragma once

#include "app/navigation/VelmoNavigationVCL.h"

namespace app {

// The navigation controller of a category home screen: a black-tinted bar over the app's bar
// picture, its view a 44-pt strip at the bottom of where it was placed.
class VelmoHomeNavigationViewCTL : public VelmoNavigationVCL {
    BASE_CLASS(VelmoHomeNavigationViewCTL)
public:
    static std::shared_ptr<VelmoHomeNavigationViewCTL> create(std::shared_ptr<ui::ViewController> root)
    {
        return make<VelmoHomeNavigationViewCTL>(std::move(root));
    }
    void initWithNibName(std::optional<std::string> nibName) override;
    void viewDidLoad() override;
};

} // namespace app
