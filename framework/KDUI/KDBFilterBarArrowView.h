#pragma once

#include "platform/ui/Path.h"
#include "platform/ui/View.h"

namespace kd {

// A blue box with a light caret pointing up out of its bottom edge, drawn. No screen shows one.
class KDBFilterBarArrowView : public ui::View {
    BASE_CLASS(KDBFilterBarArrowView)
public:
    // The box over the rectangle's size with the caret cut into its bottom edge, closed.
    static ui::Path getBezierPath(ui::Rect rect);
    void draw(ui::Rect rect, ui::RecordingContext& context) override;
};

} // namespace kd
