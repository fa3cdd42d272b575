/*
 * Clamps and logs progress changes, then draws a track over the full bounds with the filled part
 * on top of it.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/ui/RecordingContext.h"

#include <algorithm>

namespace ui {

void ProgressBar::setProgress(double progress, bool animated)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    m_changes.emplace_back(m_progress, animated);
    setNeedsDisplay();
}

void ProgressBar::draw(Rect, RecordingContext& context)
{
    Rect all = bounds();
    context.setFillColor(m_track.value_or(Color::lightGray()));
    context.fillRect(all);
    context.setFillColor(m_tint.value_or(Color::rgba(0, 122 / 255.0, 1)));
    // Progress 0.25 on a bar 200 wide fills a strip 50 wide, starting at the left edge.
    context.fillRect({ all.origin, { all.width() * m_progress, all.height() } });
}

} // namespace ui
