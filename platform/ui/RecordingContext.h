#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Path.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Image;

enum class LineCap { Butt,
    Round,
    Square };
enum class TextAlignment { Left,
    Center,
    Right };

// One recorded drawing operation with the transform in force when it ran.
struct DrawOp {
    enum class Kind { MoveTo,
        LineTo,
        ArcTo,
        Arc,
        CurveTo,
        ClosePath,
        AddRect,
        AddPath,
        Clip,
        ClipRect,
        SetFillColor,
        SetStrokeColor,
        SetLineWidth,
        SetLineCap,
        SetLineDash,
        FillPath,
        StrokePath,
        FillRect,
        StrokeRect,
        Save,
        Restore,
        Translate,
        Rotate,
        Scale,
        Concat,
        DrawImage,
        DrawText,
        BeginPath };
    Kind kind = Kind::Save;
    Transform transform {};
    PathElement element {}; // path steps
    Path path {}; // AddPath, fills, strokes and clips: the path they used
    Rect rect {};
    Color color {};
    double value = 0; // line width, rotation angle, dash phase
    Point amount {}; // translation, scale
    Transform matrix {}; // concat
    LineCap cap = LineCap::Butt;
    std::vector<double> dash {};
    std::string text {};
    std::optional<Font> font {};
    TextAlignment alignment = TextAlignment::Left;
    std::shared_ptr<Image> image {};

    // One line such as "fillPath #FF0000" or "arcTo 10,0 10,10 r=5"; " @(a,b,c,d,tx,ty)" follows
    // when a transform is in force.
    std::string describe() const;
};

std::string describeColor(Color const& color);

// A graphics context that draws nothing and records every operation in order. It keeps the
// state a drawing reads back: transform, colours, line width, the path being built.
class RecordingContext {
public:
    explicit RecordingContext(Rect bounds = {})
        : m_bounds(bounds)
    {
    }

    Rect bounds() const { return m_bounds; }
    std::vector<DrawOp> const& ops() const { return m_ops; }
    std::vector<DrawOp> takeOps() { return std::move(m_ops); }
    std::vector<std::string> describe() const;

    // Drops the path being built, as a drawing does before it starts a new shape.
    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    void arcTo(Point tangent1, Point tangent2, double radius);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void curveTo(Point control1, Point control2, Point end);
    void closePath();
    void addRect(Rect rect);
    void addPath(Path const& path);
    Path const& currentPath() const { return m_path; }

    void clip();
    void clipToRect(Rect rect);
    void setFillColor(Color color);
    void setStrokeColor(Color color);
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineDash(double phase, std::vector<double> lengths);
    void fillPath();
    void strokePath();
    void fillRect(Rect rect);
    void strokeRect(Rect rect);

    void save();
    void restore();
    void translate(double tx, double ty);
    void rotate(double radians);
    void scale(double sx, double sy);
    void concat(Transform const& transform);
    Transform const& transform() const { return m_state.transform; }

    void drawImage(std::shared_ptr<Image> image, Rect rect);
    void drawText(std::string text, Rect rect, Font const& font, TextAlignment alignment = TextAlignment::Left);

private:
    struct State {
        Transform transform;
        Color fill = Color::black();
        Color stroke = Color::black();
        double lineWidth = 1;
        LineCap cap = LineCap::Butt;
        std::vector<double> dash;
    };
    DrawOp& record(DrawOp::Kind kind);
    void pathStep(PathElement element);

    Rect m_bounds;
    State m_state;
    std::vector<State> m_saved;
    Path m_path;
    std::vector<DrawOp> m_ops;
};

} // namespace ui
