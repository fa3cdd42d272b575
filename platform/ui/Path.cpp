/*
 * Builds paths as a flat list of PathElements, one per call, computing no geometry, and renders
 * them as text lines for comparing drawings; roundedRect composes four tangent arcs from the same
 * builders.
 */
#include "platform/ui/Path.h"

#include "platform/base/Text.h"

namespace ui {

std::string describePoint(Point p)
{
    return base::formatDouble(p.x) + "," + base::formatDouble(p.y);
}

std::string describeRect(Rect const& r)
{
    // Origin then size: a rect at (0,0) sized 10 by 20 reads "0,0,10,20".
    return describePoint(r.origin) + "," + base::formatDouble(r.width()) + "," + base::formatDouble(r.height());
}

std::string PathElement::describe() const
{
    switch (kind) {
    case Kind::MoveTo:
        return "moveTo " + describePoint(p1);
    case Kind::LineTo:
        return "lineTo " + describePoint(p1);
    case Kind::ArcTo:
        return "arcTo " + describePoint(p1) + " " + describePoint(p2) + " r=" + base::formatDouble(radius);
    case Kind::Arc:
        return "arc " + describePoint(p1) + " r=" + base::formatDouble(radius) + " " + base::formatDouble(startAngle)
            + ".." + base::formatDouble(endAngle) + (clockwise ? " cw" : " ccw");
    case Kind::CurveTo:
        return "curveTo " + describePoint(p1) + " " + describePoint(p2) + " " + describePoint(p3);
    case Kind::Close:
        return "close";
    case Kind::Rect:
        return "rect " + describeRect(rect);
    }
    // Reached only if kind holds a value outside the enumeration; answers an empty line.
    return {};
}

Path Path::rect(Rect r)
{
    Path path;
    path.addRect(r);
    return path;
}

Path Path::roundedRect(Rect r, double radius)
{
    Path path;
    // For a rect at (0,0) sized 10 by 20 with radius 3: moveTo 0,10, then arcs cornering at (0,0)
    // toward (5,0), (10,0) toward (10,10), (10,20) toward (5,20) and (0,20) toward (0,10), then
    // close. The radius is stored as given, not limited to the rect's size.
    double x1 = r.minX(), y1 = r.minY(), x2 = r.maxX(), y2 = r.maxY();
    path.moveTo({ x1, r.midY() });
    path.arcTo({ x1, y1 }, { r.midX(), y1 }, radius);
    path.arcTo({ x2, y1 }, { x2, r.midY() }, radius);
    path.arcTo({ x2, y2 }, { r.midX(), y2 }, radius);
    path.arcTo({ x1, y2 }, { x1, r.midY() }, radius);
    path.close();
    return path;
}

void Path::moveTo(Point p)
{
    m_elements.push_back({ .kind = PathElement::Kind::MoveTo, .p1 = p });
}

void Path::lineTo(Point p)
{
    m_elements.push_back({ .kind = PathElement::Kind::LineTo, .p1 = p });
}

void Path::arcTo(Point tangent1, Point tangent2, double radius)
{
    m_elements.push_back({ .kind = PathElement::Kind::ArcTo, .p1 = tangent1, .p2 = tangent2, .radius = radius });
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise)
{
    m_elements.push_back({ .kind = PathElement::Kind::Arc, .p1 = center, .radius = radius, .startAngle = startAngle, .endAngle = endAngle, .clockwise = clockwise });
}

void Path::curveTo(Point control1, Point control2, Point end)
{
    m_elements.push_back({ .kind = PathElement::Kind::CurveTo, .p1 = control1, .p2 = control2, .p3 = end });
}

void Path::close()
{
    m_elements.push_back({ .kind = PathElement::Kind::Close });
}

void Path::addRect(Rect r)
{
    m_elements.push_back({ .kind = PathElement::Kind::Rect, .rect = r });
}

void Path::addPath(Path const& other)
{
    // Appends the other path's elements unchanged, with no element added between the two.
    m_elements.insert(m_elements.end(), other.m_elements.begin(), other.m_elements.end());
}

std::vector<std::string> Path::describe() const
{
    std::vector<std::string> lines;
    for (auto const& e : m_elements)
        lines.push_back(e.describe());
    return lines;
}

} // namespace ui
