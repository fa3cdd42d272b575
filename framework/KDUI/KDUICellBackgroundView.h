#pragma once

#include "platform/ui/Path.h"
#include "platform/ui/View.h"

namespace kd {

// The background of one row of a grouped list: the row's outline, rounded where the row begins
// or ends its section, filled and then stroked inside the outline. The shapes of the last and
// middle rows start one point above the view, so between two rows only the upper row's bottom
// edge shows, as one separator line. Only a change of position asks for a redraw; the other
// properties take effect at the next one. Never opaque. The background view of a bordered cell;
// main thread only.
class KDUICellBackgroundView : public ui::View {
    BASE_CLASS(KDUICellBackgroundView)
public:
    // Positions; any other value (0 at first) draws nothing.
    enum : int { single = 1,
        first = 2,
        last = 3,
        middle = 4 };

    static std::shared_ptr<KDUICellBackgroundView> create(ui::Rect frame = {}) { return make<KDUICellBackgroundView>(frame); }
    void initWithFrame(ui::Rect frame) override;

    int position() const { return m_position; }
    void setPosition(int position);
    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    ui::Color lineColor() const { return m_lineColor; }
    void setLineColor(ui::Color color) { m_lineColor = color; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    // Used only when it has four components; grey-scale colours fill opaque white.
    ui::Color bgRGBAColor() const { return m_bgRGBAColor; }
    void setBgRGBAColor(ui::Color color) { m_bgRGBAColor = color; }

    // The row's outline for a position within `bounds` with corners of `radius`; empty for a
    // position that has none.
    static ui::Path rowShape(int position, ui::Rect bounds, double radius);
    void draw(ui::Rect rect, ui::RecordingContext& context) override;

private:
    int m_position = 0;
    double m_radius = 0;
    ui::Color m_lineColor = ui::Color::rgba(208 / 255.0, 208 / 255.0, 208 / 255.0, 1);
    double m_lineWidth = 1;
    ui::Color m_bgRGBAColor = ui::Color::whiteColor();
};

} // namespace kd
