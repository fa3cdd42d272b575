#pragma once

#include "platform/ui/Label.h"

namespace app {

// A label whose text is struck through: a hairline in the text colour across the middle, drawn
// under the text. Main thread only.
class VelmoDeleteLineLabel : public ui::Label {
    BASE_CLASS(VelmoDeleteLineLabel)
public:
    static std::shared_ptr<VelmoDeleteLineLabel> create(ui::Rect frame = {}) { return make<VelmoDeleteLineLabel>(frame); }
    void draw(ui::Rect rect, ui::RecordingContext& context) override;
};

} // namespace app
