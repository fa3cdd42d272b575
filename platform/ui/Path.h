#pragma once

#include "platform/ui/Geometry.h"

#include <string>
#include <vector>

namespace ui {

// One step of a path.
struct PathElement {
    enum class Kind { MoveTo,
        LineTo,
        ArcTo,
        Arc,
        CurveTo,
        Close,
        Rect };
    Kind kind = Kind::MoveTo;
    // MoveTo/LineTo: p1. ArcTo: tangent points p1, p2 and radius. Arc: centre p1, radius,
    // angles and direction. CurveTo: control points p1, p2, end p3. Rect: rect.
    Point p1 {};
    Point p2 {};
    Point p3 {};
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    bool clockwise = false;
    Rect rect {};

    std::string describe() const;
    friend bool operator==(PathElement const&, PathElement const&) = default;
};

// A path as a list of elements, kept exactly as built so that drawings can be compared.
class Path {
public:
    static Path rect(Rect rect);
    // Corners drawn with tangent arcs, starting at the middle of the left edge.
    static Path roundedRect(Rect rect, double radius);

    void moveTo(Point p);
    void lineTo(Point p);
    void arcTo(Point tangent1, Point tangent2, double radius);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void curveTo(Point control1, Point control2, Point end);
    void close();
    void addRect(Rect rect);
    void addPath(Path const& other);

    std::vector<PathElement> const& elements() const { return m_elements; }
    bool isEmpty() const { return m_elements.empty(); }
    std::vector<std::string> describe() const;
    friend bool operator==(Path const&, Path const&) = default;

private:
    std::vector<PathElement> m_elements;
};

// "12.5,3" for points in drawings and dumps.
std::string describePoint(Point p);
std::string describeRect(Rect const& r);

} // namespace ui
