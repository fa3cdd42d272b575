/*
 * A pan recogniser that keeps translation and velocity in its own view's coordinates and converts
 * them for readers in other views; fire() and wouldBegin() set new values before handing the step
 * to GestureRecognizer.
 */
#include "platform/ui/PanGesture.h"

#include "platform/ui/View.h"

namespace ui {

// Vectors convert as the difference of two converted points.
Point PanGesture::toView(Point vector, View const* view) const
{
    auto own = this->view();
    // With no view attached there is nothing to convert against, so the vector is answered as is.
    if (!own)
        return vector;
    // Subtracting the converted origin drops the offset between the views, leaving only the
    // vector: with views offset by (100,50) and no scale, (10,0) converts to (110,50), the origin
    // to (100,50), leaving (10,0).
    return own->convertPointToView(vector, view) - own->convertPointToView({ 0, 0 }, view);
}

Point PanGesture::fromView(Point vector, View const* view) const
{
    auto own = this->view();
    if (!own)
        return vector;
    return own->convertPointFromView(vector, view) - own->convertPointFromView({ 0, 0 }, view);
}

Point PanGesture::translationInView(View const* view) const
{
    return toView(m_translation, view);
}

void PanGesture::setTranslation(Point translation, View const* view)
{
    m_translation = fromView(translation, view);
}

Point PanGesture::velocityInView(View const* view) const
{
    return toView(m_velocity, view);
}

bool PanGesture::fire(GestureState state, Point translation, Point velocity, std::optional<Point> location)
{
    // Stored before the base step, so anything it calls reads the new values.
    m_translation = translation;
    m_velocity = velocity;
    return GestureRecognizer::fire(state, location);
}

bool PanGesture::wouldBegin(Point translation, Point velocity, std::optional<Point> location)
{
    auto const keptTranslation = m_translation;
    auto const keptVelocity = m_velocity;
    m_translation = translation;
    m_velocity = velocity;
    // The candidate values are in place only for the base check and are restored whatever it
    // answers.
    bool const begins = GestureRecognizer::wouldBegin(location);
    m_translation = keptTranslation;
    m_velocity = keptVelocity;
    return begins;
}

} // namespace ui
