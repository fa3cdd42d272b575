#pragma once

#include "platform/ui/Layer.h"

#include <vector>

namespace ui {

// A layer filled with a linear gradient between colours at locations (0..1) along the line from
// startPoint to endPoint, both in unit coordinates of the bounds.
class GradientLayer : public Layer {
    BASE_CLASS(GradientLayer)
public:
    static std::shared_ptr<GradientLayer> create() { return std::make_shared<GradientLayer>(); }

    std::vector<Color> const& colors() const { return m_colors; }
    void setColors(std::vector<Color> colors) { m_colors = std::move(colors); }
    std::vector<double> const& locations() const { return m_locations; }
    void setLocations(std::vector<double> locations) { m_locations = std::move(locations); }
    Point startPoint() const { return m_startPoint; }
    void setStartPoint(Point p) { m_startPoint = p; }
    Point endPoint() const { return m_endPoint; }
    void setEndPoint(Point p) { m_endPoint = p; }

protected:
    void renderOwnContent(RecordingContext& context) const override;

private:
    std::vector<Color> m_colors;
    std::vector<double> m_locations;
    Point m_startPoint { 0.5, 0 };
    Point m_endPoint { 0.5, 1 };
};

} // namespace ui
