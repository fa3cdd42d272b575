#pragma once

#include "app/navigation/VelmoNavigationVCL.h"

namespace app {

// The navigation controller the router presents the account pages in: a black-tinted bar over
// the app's bar picture.
class QNHomeNavigationViewCTL : public QNNavigationViewVCL {
    BASE_CLASS(QNHomeNavigationViewCTL)
public:
    static std::shared_ptr<QNHomeNavigationViewCTL> create(std::shared_ptr<ui::ViewController> root)
    {
        return make<QNHomeNavigationViewCTL>(std::move(root));
    }
    void initWithNibName(std::optional<std::string> nibName) override;
};

} // namespace app
