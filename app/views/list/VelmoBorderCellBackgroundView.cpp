/*
 * Paints a grouped-row background in a fixed order: the fill, the clipped outline, an optional
 * bottom line, then an optional white cover over the bottom edge with a dashed line on it.
 */
#include "app/views/list/VelmoBorderCellBackgroundView.h"

#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/RecordingContext.h"

namespace app {

void VelmoBorderCellBackgroundView::initWithFrame(ui::Rect frame)
{
    KDUICellBackgroundView::initWithFrame(frame);
    setRadius(3);
    setLineWidth(1);
    setLineColor(kd::colorWithHex(0xD1D1D1));
    setBgRGBAColor(ui::Color::whiteColor());
}

ui::Color VelmoBorderCellBackgroundView::fillColor() const
{
    auto colour = bgRGBAColor();
    // Only a four-component colour is used; any other is replaced by opaque white.
    return colour.componentCount == 4 ? colour : ui::Color::rgba(1, 1, 1, 1);
}

void VelmoBorderCellBackgroundView::drawBackgroundInContext(ui::RecordingContext& context)
{
    context.setFillColor(fillColor());
    context.fillRect(bounds());
}

void VelmoBorderCellBackgroundView::draw(ui::Rect, ui::RecordingContext& context)
{
    drawBackgroundInContext(context);
    // An empty shape for this position means no outline is stroked.
    auto shape = rowShape(position(), bounds(), radius());
    if (!shape.isEmpty()) {
        // Clipped to the outline, so only the inner half of the line shows; unlike the base
        // class the outline is not filled again.
        context.save();
        context.setLineWidth(lineWidth());
        context.setStrokeColor(lineColor());
        context.addPath(shape);
        context.clip();
        context.addPath(shape);
        context.strokePath();
        // Restoring drops the clip, so the bottom lines below can draw outside the outline.
        context.restore();
    }
    drawBottomLine(context);
    needHideBottomLine(context);
}

void VelmoBorderCellBackgroundView::drawBottomLine(ui::RecordingContext& context)
{
    if (!m_needDrawBottomLine)
        return;
    // The fill is painted again over the whole bounds, covering the outline stroked before, so
    // only this 1-point line remains.
    drawBackgroundInContext(context);
    auto b = bounds();
    context.setLineWidth(1);
    context.setStrokeColor(lineColor());
    context.beginPath();
    context.moveTo({ b.minX(), b.maxY() });
    context.lineTo({ b.maxX(), b.maxY() });
    context.strokePath();
}

void VelmoBorderCellBackgroundView::needHideBottomLine(ui::RecordingContext& context)
{
    if (!m_needDrawDash && !m_hideBottomLine)
        return;
    auto b = bounds();
    context.save();
    context.setFillColor(ui::Color::rgba(1, 1, 1, 1));
    // A 300-point-wide row gets a white strip from x 0.5, 299 wide and 1 tall, at the bottom edge.
    context.fillRect({ b.minX() + 0.5, b.maxY() - 1, b.width() - 1, 1 });
    context.restore();
    // The dash is drawn only after the strip, so it shows on top of the white.
    if (m_needDrawDash)
        drawDashInContext(context);
}

void VelmoBorderCellBackgroundView::drawDashInContext(ui::RecordingContext& context)
{
    auto b = bounds();
    context.save();
    context.setLineCap(ui::LineCap::Round);
    context.setLineWidth(lineWidth());
    context.setStrokeColor(lineColor());
    // 2 points on, 5 off, starting at phase 0. Round caps stretch each dash a little.
    context.setLineDash(0, { 2, 5 });
    context.beginPath();
    // With the default hPadding of 10, a 300-point row is dashed from 10 to 290.
    context.moveTo({ b.minX() + m_hPadding, b.maxY() });
    context.lineTo({ b.maxX() - m_hPadding, b.maxY() });
    context.strokePath();
    context.restore();
}

} // namespace app
