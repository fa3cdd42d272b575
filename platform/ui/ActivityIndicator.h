/*
 * Declares the spinner view, its three styles and the state it keeps: its style, an optional
 * colour, whether it hides when stopped and whether it is animating.
 */
#pragma once

#include "platform/ui/View.h"

namespace ui {

// Only WhiteLarge changes the size; White and Gray both measure 20 points.
enum class ActivityIndicatorStyle { WhiteLarge,
    White,
    Gray };

// A spinner: 37 points square in the large style, 20 otherwise. While stopped it hides when
// hidesWhenStopped is on (the default).
class ActivityIndicator : public View {
    BASE_CLASS(ActivityIndicator)
public:
    // Builds the spinner with an empty frame, so it comes sized for the chosen style.
    static std::shared_ptr<ActivityIndicator> create(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    void initWithFrame(Rect frame) override;

    ActivityIndicatorStyle style() const { return m_style; }
    void setStyle(ActivityIndicatorStyle style);
    std::optional<Color> color() const { return m_color; }
    void setColor(std::optional<Color> color) { m_color = color; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool on);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    // Ignores the size it is given; the answer depends on the style alone.
    Size sizeThatFits(Size size) const override;

private:
    ActivityIndicatorStyle m_style = ActivityIndicatorStyle::White;
    std::optional<Color> m_color;
    bool m_hidesWhenStopped = true;
    // Starts false, so a new spinner is hidden until startAnimating() when hidesWhenStopped is on.
    bool m_animating = false;
};

} // namespace ui
