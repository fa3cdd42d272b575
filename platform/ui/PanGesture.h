#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Follows a drag (continuous: Began, Changed..., Ended or Cancelled). Translation and velocity are
// kept in the recogniser's view and read in any view; the owner may reset the translation.
class PanGesture : public GestureRecognizer {
    BASE_CLASS(PanGesture)
public:
    static std::shared_ptr<PanGesture> create() { return std::make_shared<PanGesture>(); }

    Point translationInView(View const* view) const;
    void setTranslation(Point translation, View const* view);
    Point velocityInView(View const* view) const;

    // Drives one step with the values it carries (in the recogniser's view).
    bool fire(GestureState state, Point translation, Point velocity = {}, std::optional<Point> location = std::nullopt);
    using GestureRecognizer::fire;
    // Whether it would begin with these values, running no action and keeping its own.
    bool wouldBegin(Point translation, Point velocity, std::optional<Point> location = std::nullopt);
    using GestureRecognizer::wouldBegin;

protected:
    bool isContinuous() const override { return true; }

private:
    Point toView(Point vector, View const* view) const;
    Point fromView(Point vector, View const* view) const;

    Point m_translation;
    Point m_velocity;
};

} // namespace ui
