/*
 * Draws one grouped-list row background. setPosition stores the row's place in its section and
 * asks for a redraw only when that place changes. draw builds the outline for the position with
 * rowShape, fills it, then strokes it while clipped to it. A shape that is empty, such as the one
 * for position 0, draws nothing.
 */
#include "framework/KDUI/KDUICellBackgroundView.h"

#include "platform/ui/RecordingContext.h"

namespace kd {

void KDUICellBackgroundView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    // The view is transparent so that what lies behind it shows outside the rounded corners.
    setOpaque(false);
}

void KDUICellBackgroundView::setPosition(int position)
{
    if (position == m_position)
        return;
    m_position = position;
    setNeedsDisplay();
}

ui::Path KDUICellBackgroundView::rowShape(int position, ui::Rect bounds, double radius)
{
    double minX = bounds.minX(), midX = bounds.midX(), maxX = bounds.maxX();
    double minY = bounds.minY(), midY = bounds.midY(), maxY = bounds.maxY();
    // The shapes that continue a section begin above the view, hiding their top edge.
    double top = minY - 1;
    ui::Path path;
    switch (position) {
    case single:
        path.moveTo({ minX, midY });
        // Each arcTo rounds the corner at its first point with `radius`, heading toward the second
        // point. Single rounds all four corners, first rounds the top two, and last rounds the
        // bottom two.
        path.arcTo({ minX, minY }, { midX, minY }, radius);
        path.arcTo({ maxX, minY }, { maxX, midY }, radius);
        path.arcTo({ maxX, maxY }, { midX, maxY }, radius);
        path.arcTo({ minX, maxY }, { minX, midY }, radius);
        path.close();
        break;
    case first:
        path.moveTo({ minX, maxY });
        path.arcTo({ minX, minY }, { midX, minY }, radius);
        path.arcTo({ maxX, minY }, { maxX, maxY }, radius);
        path.lineTo({ maxX, maxY });
        path.lineTo({ minX, maxY });
        path.close();
        break;
    case last:
        path.moveTo({ minX, top });
        path.arcTo({ minX, maxY }, { midX, maxY }, radius);
        path.arcTo({ maxX, maxY }, { maxX, top }, radius);
        path.lineTo({ maxX, top });
        path.lineTo({ minX, top });
        path.close();
        break;
    case middle:
        path.moveTo({ minX, top });
        path.lineTo({ maxX, top });
        // The middle shape has no arcs: it is a plain rectangle from above the view down to maxY.
        path.lineTo({ maxX, maxY });
        path.lineTo({ minX, maxY });
        path.close();
        break;
    default:
        break;
    }
    return path;
}

void KDUICellBackgroundView::draw(ui::Rect, ui::RecordingContext& context)
{
    auto shape = rowShape(m_position, bounds(), m_radius);
    if (shape.isEmpty())
        return;
    context.setLineWidth(m_lineWidth);
    context.setStrokeColor(m_lineColor);
    // A colour without four components, such as grey-scale white, is replaced by opaque white.
    auto fill = m_bgRGBAColor.componentCount == 4 ? m_bgRGBAColor : ui::Color::rgba(1, 1, 1, 1);
    // The stroke stays clipped to the shape, so only the inner half of the line shows.
    context.save();
    context.addPath(shape);
    context.clip();
    context.setFillColor(fill);
    context.addPath(shape);
    context.fillPath();
    context.addPath(shape);
    context.strokePath();
    context.restore();
}

} // namespace kd
