/*
 * Value types for layout in points, with Rect and Transform doing the arithmetic. A Rect may carry
 * a negative width or height: the min/max accessors read its edges from either corner, and
 * standardized() flips them positive. Transform maps row vectors, so concat composes left to
 * right, and frameAround uses it to size a rotated or scaled box about its centre.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace ui {

// Points, sizes and rectangles in points (doubles), as the screens lay themselves out.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(Point, Point) = default;
    friend Point operator+(Point a, Point b) { return { a.x + b.x, a.y + b.y }; }
    friend Point operator-(Point a, Point b) { return { a.x - b.x, a.y - b.y }; }
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(Size, Size) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(EdgeInsets, EdgeInsets) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s)
        : origin(o)
        , size(s)
    {
    }
    Rect(double x, double y, double w, double h)
        : origin { x, y }
        , size { w, h }
    {
    }

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    // Only a zero side counts as empty, so a rect of width -5 is not empty and still intersects
    // and unites by its min/max edges.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // Rect functions with the platform's conventions: edges are half-open for containment.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(Rect const& other) const;
    Rect intersection(Rect const& other) const;
    Rect united(Rect const& other) const;
    Rect insetBy(double dx, double dy) const { return { origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy }; }
    Rect insetBy(EdgeInsets e) const { return { origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom }; }
    Rect offsetBy(double dx, double dy) const { return { origin.x + dx, origin.y + dy, size.width, size.height }; }
    Rect standardized() const { return { minX(), minY(), maxX() - minX(), maxY() - minY() }; }
    Rect integral() const;

    friend bool operator==(Rect const&, Rect const&) = default;
};

inline bool Rect::intersects(Rect const& o) const
{
    // The comparisons are strict, so rects that only share an edge, such as {0,0,10,10} and
    // {10,0,10,10}, do not intersect.
    return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
}

inline Rect Rect::intersection(Rect const& o) const
{
    // No overlap yields the default rect with every field zero, not a rect at some position.
    if (!intersects(o))
        return {};
    double x1 = std::max(minX(), o.minX()), y1 = std::max(minY(), o.minY());
    double x2 = std::min(maxX(), o.maxX()), y2 = std::min(maxY(), o.maxY());
    return { x1, y1, x2 - x1, y2 - y1 };
}

inline Rect Rect::united(Rect const& o) const
{
    // An empty side is ignored, so uniting with a default Rect returns the other rect unchanged.
    if (isEmpty())
        return o;
    if (o.isEmpty())
        return *this;
    double x1 = std::min(minX(), o.minX()), y1 = std::min(minY(), o.minY());
    double x2 = std::max(maxX(), o.maxX()), y2 = std::max(maxY(), o.maxY());
    return { x1, y1, x2 - x1, y2 - y1 };
}

inline Rect Rect::integral() const
{
    // Standardising first lets floor and ceil act on the true edges. The result grows outward, so
    // {0.5,0.5,1,1} becomes {0,0,2,2}.
    Rect r = standardized();
    double x1 = std::floor(r.minX()), y1 = std::floor(r.minY());
    double x2 = std::ceil(r.maxX()), y2 = std::ceil(r.maxY());
    return { x1, y1, x2 - x1, y2 - y1 };
}

// An affine transform [a b 0; c d 0; tx ty 1], applied to row vectors: x' = a*x + c*y + tx.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    static Transform rotation(double radians)
    {
        double s = std::sin(radians), co = std::cos(radians);
        // The point (1,0) goes to (cos, sin), so at pi/2 it lands on (0,1).
        return { co, s, -s, co, 0, 0 };
    }
    static Transform scale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static Transform translation(double x, double y) { return { 1, 0, 0, 1, x, y }; }

    bool isIdentity() const { return *this == Transform {}; }
    // this, then other.
    Transform concat(Transform const& o) const
    {
        // This is the product this x other. For example, translation(5,0).concat(scale(2,2)) sends
        // (1,0) to (6,0) and then to (12,0), matching a=2 and tx=10.
        return { a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
            tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty };
    }
    // Each of these helpers puts the new step first, so it acts on points before this transform
    // does.
    Transform rotated(double radians) const { return rotation(radians).concat(*this); }
    Transform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    Transform translated(double x, double y) const { return translation(x, y).concat(*this); }
    Transform inverted() const
    {
        double det = a * d - b * c;
        // A singular matrix has no inverse and is returned as it is.
        if (det == 0)
            return *this;
        // For translation(3,4) the determinant is 1, and this gives tx -3 and ty -4.
        return { d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det };
    }
    Point apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // The bounding box of the transformed rectangle.
    Rect apply(Rect const& r) const
    {
        // All four corners are mapped because a rotation can move any of them to an extreme.
        // Rotating a 10 by 20 box through a quarter turn gives a 20 by 10 box.
        Point p[4] = { apply(Point { r.minX(), r.minY() }), apply(Point { r.maxX(), r.minY() }),
            apply(Point { r.minX(), r.maxY() }), apply(Point { r.maxX(), r.maxY() }) };
        double x1 = p[0].x, x2 = p[0].x, y1 = p[0].y, y2 = p[0].y;
        for (auto const& q : p) {
            x1 = std::min(x1, q.x);
            x2 = std::max(x2, q.x);
            y1 = std::min(y1, q.y);
            y2 = std::max(y2, q.y);
        }
        return { x1, y1, x2 - x1, y2 - y1 };
    }

    friend bool operator==(Transform const&, Transform const&) = default;
};

// The frame of a box of `size` centred on `center` once `transform` is applied about that centre:
// the bounding box of the transformed box.
inline Rect frameAround(Point center, Size size, Transform const& transform)
{
    // The box is centred on the origin first, so the transform pivots about its middle; the result
    // is then moved onto center.
    Rect r = transform.apply(Rect { -size.width / 2, -size.height / 2, size.width, size.height });
    return r.offsetBy(center.x, center.y);
}

} // namespace ui
