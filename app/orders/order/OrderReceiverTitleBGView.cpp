/*
 * Paints the receiver title background: it fills the whole bounds, then strokes a hairline
 * rectangle inset from both sides over the full height. The dirty rect is ignored.
 */
#include "app/orders/order/OrderReceiverTitleBGView.h"

#include "app/core/VelmoFunctions.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/RecordingContext.h"

namespace app {

void OrderReceiverTitleBGView::draw(ui::Rect, ui::RecordingContext& context)
{
    auto const size = bounds().size;
    context.setFillColor(kd::colorWithHex(groundHex));
    context.fillRect({ 0, 0, size.width, size.height });
    context.setStrokeColor(kd::colorWithHex(lineHex));
    context.setLineWidth(hairlineWidth());
    context.strokeRect({ inset, 0, size.width - 2 * inset, size.height });
}

} // namespace app
