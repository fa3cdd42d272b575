#pragma once

#include "platform/ui/Button.h"

namespace app {

// A button whose title is underlined: a line in the title's colour just below the text's
// descender, as wide as the title label. Main thread only.
class VelmoUnderlinedButton : public ui::Button {
    BASE_CLASS(VelmoUnderlinedButton)
public:
    static std::shared_ptr<VelmoUnderlinedButton> create(ui::Rect frame = {}) { return make<VelmoUnderlinedButton>(frame); }
    void draw(ui::Rect rect, ui::RecordingContext& context) override;
};

} // namespace app
