/*
 * Draws the arrow view as a solid blue box over its bounds with a light grey caret stroked up from
 * the middle of its bottom edge, and builds the matching closed outline as a path.
 */
#include "framework/KDUI/KDBFilterBarArrowView.h"

#include "platform/ui/RecordingContext.h"

namespace kd {

ui::Path KDBFilterBarArrowView::getBezierPath(ui::Rect rect)
{
    double w = rect.width();
    double h = rect.height();
    ui::Path path;
    path.moveTo({ 0, 0 });
    path.lineTo({ w, 0 });
    path.lineTo({ w, h });
    path.lineTo({ w / 2 + 8, h });
    // The caret's tip sits 7 points above the bottom edge at the centre, its feet 8 points either
    // side; for a 100 by 30 rectangle the notch runs (58,30), (50,23), (42,30).
    path.lineTo({ w / 2, h - 7 });
    path.lineTo({ w / 2 - 8, h });
    path.lineTo({ 0, h });
    path.close();
    return path;
}

void KDBFilterBarArrowView::draw(ui::Rect, ui::RecordingContext& context)
{
    auto box = bounds();
    double w = box.width();
    double h = box.height();
    context.clipToRect(box);
    context.setFillColor(ui::Color::blueColor());
    context.addRect(box);
    context.fillPath();

    double grey = 0.862222;
    context.setStrokeColor(ui::Color::rgba(grey, grey, grey, 1.0));
    context.setLineWidth(1);
    context.beginPath();
    context.moveTo({ w / 2 + 8, h });
    context.lineTo({ w / 2, h - 7 });
    context.lineTo({ w / 2 - 8, h });
    context.strokePath();
}

} // namespace kd
