#pragma once

#include "platform/ui/ProgressBar.h"

#include <functional>

namespace kd {

// The thin bar the in-app browser lays over the top of its page. It only moves forward while a
// page loads (reports that would take it back are dropped, and so are the first tiny ones, which
// the opening creep covers), draws the filled part alone in its tint colour, and fades out when
// the page is done. Owned by the web view it lies on; main thread only. The creep's delayed
// steps hold the bar weakly.
class KDWebViewProgressBar : public ui::ProgressBar {
    BASE_CLASS(KDWebViewProgressBar)
public:
    // Below this a report is ignored and the creep moves on; from it the creep stops.
    static constexpr double creepLimit = 0.1;
    static constexpr double creepStep = 0.01;
    static constexpr double creepInterval = 0.03;
    static constexpr double fadeDuration = 1.0;

    static std::shared_ptr<KDWebViewProgressBar> create(ui::Rect frame) { return make<KDWebViewProgressBar>(frame); }
    void initWithFrame(ui::Rect frame) override;

    ui::Color tintColor() const { return m_tintColor; }

    // Values above 0 and below creepLimit are ignored. Animated, any other value is taken; not
    // animated, only one above the current progress.
    void setProgress(double progress, bool animated = false) override;
    // One step of the opening creep: sets `value` and schedules the next step, until the bar
    // reaches creepLimit or a report has overtaken the creep.
    void setProgress2(double value);
    // Fades the bar out over fadeDuration, then runs `completion`.
    void hideWithFadeOut(std::function<void()> completion);

    void draw(ui::Rect rect, ui::RecordingContext& context) override;

private:
    ui::Color m_tintColor;
};

} // namespace kd
