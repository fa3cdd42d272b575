#pragma once

#include "platform/ui/Button.h"

namespace kd {

// A button for tab bars with its picture centred at the top and its title centred along the
// bottom. Main thread only.
class KDTabButton : public ui::Button {
    BASE_CLASS(KDTabButton)
public:
    static std::shared_ptr<KDTabButton> create(ui::Rect frame = {}) { return make<KDTabButton>(frame); }
    void initWithFrame(ui::Rect frame) override;
    void layoutSubviews() override;
};

} // namespace kd
