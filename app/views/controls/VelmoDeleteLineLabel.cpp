#include "app/views/controls/VelmoDeleteLineLabel.h"

#include "app/core/VelmoFunctions.h"

namespace app {

// Strokes the strike line first, so the base label's text is painted over it.
void VelmoDeleteLineLabel::draw(ui::Rect rect, ui::RecordingContext& context)
{
    double h = hairlineWidth();
    auto size = bounds().size;
    // One hairline below the middle: at height 20 with a 0.5 hairline, y is 10.5.
    double y = size.height / 2 + h;
    context.setLineWidth(h);
    context.setStrokeColor(textColor());
    context.beginPath();
    context.moveTo({ 0, y });
    context.lineTo({ size.width, y });
    context.strokePath();
    ui::Label::draw(rect, context);
}

} // namespace app
