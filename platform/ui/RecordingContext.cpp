/*
 * Records every drawing call as a DrawOp and tracks the state that later calls read: fill and
 * stroke colours, line width, cap, dash, transform and the path being built. Each call goes
 * through record(), which stamps the current transform on a new op. Path steps also extend m_path,
 * and fills, strokes and clips move that path into their op and start a new one. save and restore
 * keep a stack of states. The describe functions turn each op into one line of text for
 * comparison.
 */
#include "platform/ui/RecordingContext.h"

#include "platform/base/Text.h"

#include <cstdio>

namespace ui {

namespace {

std::string number(double v)
{
    return base::formatDouble(v);
}

char const* capName(LineCap cap)
{
    switch (cap) {
    case LineCap::Butt:
        return "butt";
    case LineCap::Round:
        return "round";
    case LineCap::Square:
        return "square";
    }
    // A value outside the enum is described as an empty name.
    return "";
}

char const* alignmentName(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left:
        return "left";
    case TextAlignment::Center:
        return "center";
    case TextAlignment::Right:
        return "right";
    }
    return "";
}

std::string describeTransform(Transform const& t)
{
    return "(" + number(t.a) + "," + number(t.b) + "," + number(t.c) + "," + number(t.d) + "," + number(t.tx) + ","
        + number(t.ty) + ")";
}

std::string describeBody(DrawOp const& op)
{
    using K = DrawOp::Kind;
    switch (op.kind) {
    case K::MoveTo:
    case K::LineTo:
    case K::ArcTo:
    case K::Arc:
    case K::CurveTo:
    case K::ClosePath:
    case K::AddRect:
        // Path steps use the PathElement's own text.
        return op.element.describe();
    case K::AddPath: {
        std::string text = "addPath [";
        auto lines = op.path.describe();
        // Joins the path's lines with "; ", so two lines a and b give "addPath [a; b]".
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i ? "; " : "") + lines[i];
        return text + "]";
    }
    case K::Clip:
        return "clip";
    case K::ClipRect:
        return "clipRect " + describeRect(op.rect);
    case K::SetFillColor:
        return "setFillColor " + describeColor(op.color);
    case K::SetStrokeColor:
        return "setStrokeColor " + describeColor(op.color);
    case K::SetLineWidth:
        return "setLineWidth " + number(op.value);
    case K::SetLineCap:
        return std::string("setLineCap ") + capName(op.cap);
    case K::SetLineDash: {
        std::string text = "setLineDash " + number(op.value) + " [";
        // The phase comes first, then the lengths joined by commas inside brackets.
        for (std::size_t i = 0; i < op.dash.size(); ++i)
            text += (i ? "," : "") + number(op.dash[i]);
        return text + "]";
    }
    case K::FillPath:
        return "fillPath " + describeColor(op.color);
    case K::StrokePath:
        return "strokePath " + describeColor(op.color) + " w=" + number(op.value);
    case K::FillRect:
        return "fillRect " + describeRect(op.rect) + " " + describeColor(op.color);
    case K::StrokeRect:
        return "strokeRect " + describeRect(op.rect) + " " + describeColor(op.color) + " w=" + number(op.value);
    case K::Save:
        return "save";
    case K::Restore:
        return "restore";
    case K::Translate:
        return "translate " + describePoint(op.amount);
    case K::Rotate:
        return "rotate " + number(op.value);
    case K::Scale:
        return "scale " + describePoint(op.amount);
    case K::Concat:
        return "concat " + describeTransform(op.matrix);
    case K::DrawImage:
        return "drawImage " + describeRect(op.rect);
    case K::BeginPath:
        return "beginPath";
    case K::DrawText:
        // The font name and point size appear only when a font was recorded; otherwise there are
        // two spaces in that place.
        return "drawText \"" + op.text + "\" " + describeRect(op.rect) + " " + (op.font ? op.font->name() + " " + number(op.font->pointSize()) : "")
            + " " + alignmentName(op.alignment) + " " + describeColor(op.color);
    }
    return {};
}

} // namespace

std::string describeColor(Color const& color)
{
    // Eight bytes hold '#', six hex digits and the terminating null.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(color.rgbHex()));
    std::string text = hex;
    // The alpha is added as "@alpha" only when it is not exactly 1, so opaque colours stay as
    // plain hex.
    if (color.alpha != 1)
        text += "@" + number(color.alpha);
    return text;
}

std::string DrawOp::describe() const
{
    auto text = describeBody(*this);
    // Ops recorded under the identity transform have no " @(...)" suffix.
    if (transform.isIdentity())
        return text;
    return text + " @" + describeTransform(transform);
}

std::vector<std::string> RecordingContext::describe() const
{
    std::vector<std::string> lines;
    for (auto const& op : m_ops)
        lines.push_back(op.describe());
    return lines;
}

DrawOp& RecordingContext::record(DrawOp::Kind kind)
{
    // Every op takes the transform in force when it is recorded. Geometry such as rects is stored
    // as given, not transformed.
    DrawOp op { .kind = kind, .transform = m_state.transform };
    m_ops.push_back(std::move(op));
    // The returned reference points into m_ops and is valid only until the next push_back, so
    // callers fill it in at once.
    return m_ops.back();
}

void RecordingContext::pathStep(PathElement element)
{
    using K = PathElement::Kind;
    // This table is indexed by the position of the PathElement kind, so its order must follow that
    // enum's order.
    static constexpr DrawOp::Kind kinds[] = { DrawOp::Kind::MoveTo, DrawOp::Kind::LineTo, DrawOp::Kind::ArcTo,
        DrawOp::Kind::Arc, DrawOp::Kind::CurveTo, DrawOp::Kind::ClosePath, DrawOp::Kind::AddRect };
    // Each step is both recorded and applied to m_path, which later fills, strokes and clips use
    // up.
    record(kinds[static_cast<int>(element.kind)]).element = element;
    switch (element.kind) {
    case K::MoveTo:
        m_path.moveTo(element.p1);
        break;
    case K::LineTo:
        m_path.lineTo(element.p1);
        break;
    case K::ArcTo:
        m_path.arcTo(element.p1, element.p2, element.radius);
        break;
    case K::Arc:
        m_path.addArc(element.p1, element.radius, element.startAngle, element.endAngle, element.clockwise);
        break;
    case K::CurveTo:
        m_path.curveTo(element.p1, element.p2, element.p3);
        break;
    case K::Close:
        m_path.close();
        break;
    case K::Rect:
        m_path.addRect(element.rect);
        break;
    }
}

void RecordingContext::beginPath()
{
    record(DrawOp::Kind::BeginPath);
    // The op is recorded even when the path is already empty.
    m_path = {};
}

void RecordingContext::moveTo(Point p)
{
    pathStep({ .kind = PathElement::Kind::MoveTo, .p1 = p });
}

void RecordingContext::lineTo(Point p)
{
    pathStep({ .kind = PathElement::Kind::LineTo, .p1 = p });
}

void RecordingContext::arcTo(Point tangent1, Point tangent2, double radius)
{
    pathStep({ .kind = PathElement::Kind::ArcTo, .p1 = tangent1, .p2 = tangent2, .radius = radius });
}

void RecordingContext::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise)
{
    pathStep({ .kind = PathElement::Kind::Arc, .p1 = center, .radius = radius, .startAngle = startAngle, .endAngle = endAngle, .clockwise = clockwise });
}

void RecordingContext::curveTo(Point control1, Point control2, Point end)
{
    pathStep({ .kind = PathElement::Kind::CurveTo, .p1 = control1, .p2 = control2, .p3 = end });
}

void RecordingContext::closePath()
{
    pathStep({ .kind = PathElement::Kind::Close });
}

void RecordingContext::addRect(Rect rect)
{
    pathStep({ .kind = PathElement::Kind::Rect, .rect = rect });
}

void RecordingContext::addPath(Path const& path)
{
    record(DrawOp::Kind::AddPath).path = path;
    // Appends to the current path rather than replacing it.
    m_path.addPath(path);
}

void RecordingContext::clip()
{
    // Clipping uses up the current path: the path is stored in the op and m_path starts empty
    // again.
    record(DrawOp::Kind::Clip).path = m_path;
    m_path = {};
}

void RecordingContext::clipToRect(Rect rect)
{
    // Neither m_path nor the state is touched; the rect is only recorded.
    record(DrawOp::Kind::ClipRect).rect = rect;
}

void RecordingContext::setFillColor(Color color)
{
    m_state.fill = color;
    record(DrawOp::Kind::SetFillColor).color = color;
}

void RecordingContext::setStrokeColor(Color color)
{
    m_state.stroke = color;
    record(DrawOp::Kind::SetStrokeColor).color = color;
}

void RecordingContext::setLineWidth(double width)
{
    m_state.lineWidth = width;
    record(DrawOp::Kind::SetLineWidth).value = width;
}

void RecordingContext::setLineCap(LineCap cap)
{
    m_state.cap = cap;
    record(DrawOp::Kind::SetLineCap).cap = cap;
}

void RecordingContext::setLineDash(double phase, std::vector<double> lengths)
{
    // Lengths are copied into the state before being moved into the op. The other order would
    // leave the state holding a moved-from vector.
    m_state.dash = lengths;
    auto& op = record(DrawOp::Kind::SetLineDash);
    op.value = phase;
    op.dash = std::move(lengths);
}

void RecordingContext::fillPath()
{
    auto& op = record(DrawOp::Kind::FillPath);
    op.color = m_state.fill;
    op.path = std::move(m_path);
    // Reset after the move, since a moved-from path has no guaranteed contents.
    m_path = {};
}

void RecordingContext::strokePath()
{
    auto& op = record(DrawOp::Kind::StrokePath);
    // Takes a copy of colour, width, cap and dash, so later state changes do not alter this op.
    op.color = m_state.stroke;
    op.value = m_state.lineWidth;
    op.cap = m_state.cap;
    op.dash = m_state.dash;
    op.path = std::move(m_path);
    m_path = {};
}

void RecordingContext::fillRect(Rect rect)
{
    auto& op = record(DrawOp::Kind::FillRect);
    op.rect = rect;
    op.color = m_state.fill;
}

void RecordingContext::strokeRect(Rect rect)
{
    auto& op = record(DrawOp::Kind::StrokeRect);
    // Unlike strokePath, only colour and width are kept; cap and dash are not recorded.
    op.rect = rect;
    op.color = m_state.stroke;
    op.value = m_state.lineWidth;
}

void RecordingContext::save()
{
    record(DrawOp::Kind::Save);
    m_saved.push_back(m_state);
}

void RecordingContext::restore()
{
    // A restore with no matching save does nothing and records no op.
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
    // Recorded after the state is restored, so the op carries the restored transform.
    record(DrawOp::Kind::Restore);
}

void RecordingContext::translate(double tx, double ty)
{
    // The new step is combined with the current transform before recording, so the Translate op's
    // own transform already includes it. For example, translate(10, 20) from identity is described
    // with an " @(...)" suffix.
    m_state.transform = Transform::translation(tx, ty).concat(m_state.transform);
    record(DrawOp::Kind::Translate).amount = { tx, ty };
}

void RecordingContext::rotate(double radians)
{
    m_state.transform = Transform::rotation(radians).concat(m_state.transform);
    record(DrawOp::Kind::Rotate).value = radians;
}

void RecordingContext::scale(double sx, double sy)
{
    m_state.transform = Transform::scale(sx, sy).concat(m_state.transform);
    record(DrawOp::Kind::Scale).amount = { sx, sy };
}

void RecordingContext::concat(Transform const& transform)
{
    m_state.transform = transform.concat(m_state.transform);
    record(DrawOp::Kind::Concat).matrix = transform;
}

void RecordingContext::drawImage(std::shared_ptr<Image> image, Rect rect)
{
    auto& op = record(DrawOp::Kind::DrawImage);
    op.image = std::move(image);
    op.rect = rect;
}

void RecordingContext::drawText(std::string text, Rect rect, Font const& font, TextAlignment alignment)
{
    auto& op = record(DrawOp::Kind::DrawText);
    op.text = std::move(text);
    op.rect = rect;
    op.font = font;
    op.alignment = alignment;
    // Text takes the current fill colour.
    op.color = m_state.fill;
}

} // namespace ui
