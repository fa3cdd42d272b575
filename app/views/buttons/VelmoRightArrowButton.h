#pragma once

#include "platform/ui/Button.h"

namespace app {

// A bordered button with its title 10 points from the left edge and its picture 5 points from
// the right edge, both centred vertically. Main thread only.
class VelmoRightArrowButton : public ui::Button {
    BASE_CLASS(VelmoRightArrowButton)
public:
    static std::shared_ptr<VelmoRightArrowButton> create(ui::Rect frame = {}) { return make<VelmoRightArrowButton>(frame); }

    // The grey border turning orange, with a white title, when pressed.
    void resetButtonStyle();
    void layoutSubviews() override;
};

} // namespace app
