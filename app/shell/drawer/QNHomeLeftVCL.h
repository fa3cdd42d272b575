#pragma once

#include "app/navigation/QNTableVCL.h"

namespace app {

// The drawer's left page: the personal centre (the initial scene of the "QNPersonalCenter"
// storyboard) as a child filling the page.
class QNHomeLeftVCL : public QNTableVCL {
    BASE_CLASS(QNHomeLeftVCL)
public:
    void viewDidLoad() override;
};

} // namespace app
