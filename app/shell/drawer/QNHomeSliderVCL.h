#pragma once

#include "app/shell/drawer/QNSliderVCL.h"

namespace app {

// The app's drawer: the personal centre (QNHomeLeftVCL) on the left and the shake screen in the
// centre, both scenes of the "Main" storyboard. Made from a storyboard scene of its class.
class QNHomeSliderVCL : public QNSliderVCL {
    BASE_CLASS(QNHomeSliderVCL)
public:
    ~QNHomeSliderVCL() override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewDidLoad() override;
};

} // namespace app
