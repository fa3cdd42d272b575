/*
 * Declares a view that holds a clamped progress value, a log of every setProgress call with its
 * animated flag, and optional track and tint colours that draw falls back from when they are
 * unset.
 */
#pragma once

#include "platform/ui/View.h"

#include <utility>
#include <vector>

namespace ui {

// A bar filled to a progress between 0 and 1. Every change is recorded with its animated flag.
class ProgressBar : public View {
    BASE_CLASS(ProgressBar)
public:
    static std::shared_ptr<ProgressBar> create(Rect frame = {}) { return make<ProgressBar>(frame); }

    double progress() const { return m_progress; }
    virtual void setProgress(double progress, bool animated = false);
    std::vector<std::pair<double, bool>> const& progressChanges() const { return m_changes; }
    std::optional<Color> trackTintColor() const { return m_track; }
    void setTrackTintColor(std::optional<Color> color) { m_track = color; }
    std::optional<Color> progressTintColor() const { return m_tint; }
    void setProgressTintColor(std::optional<Color> color) { m_tint = color; }

    // Keeps the offered width and always asks for a height of 2.
    Size sizeThatFits(Size size) const override { return { size.width, 2 }; }
    void draw(Rect rect, RecordingContext& context) override;

private:
    double m_progress = 0;
    // Grows by one entry for each setProgress call, including calls that repeat the current value,
    // and is never cleared here.
    std::vector<std::pair<double, bool>> m_changes;
    std::optional<Color> m_track;
    std::optional<Color> m_tint;
};

} // namespace ui
