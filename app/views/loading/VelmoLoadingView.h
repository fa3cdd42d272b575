#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

class VelmoLoadingActivityLabel;

// The popup loading box: a dark rounded VelmoLoadingActivityLabel of 180 by 80 points (big
// picture, the text) centred in a view that covers what it is put over. Its sub-text is the one
// given, else the app state's rotating loading tip. Main thread only.
class VelmoLoadingView : public ui::View {
    BASE_CLASS(VelmoLoadingView)
public:
    static constexpr double boxWidth = 180;
    static constexpr double boxHeight = 80;

    static std::shared_ptr<VelmoLoadingView> create(ui::Rect frame, std::optional<std::string> const& text,
        std::optional<std::string> const& subText);
    using ui::View::initWithFrame;
    void initWithFrame(ui::Rect frame, std::optional<std::string> const& text, std::optional<std::string> const& subText);

    std::shared_ptr<VelmoLoadingActivityLabel> activityLabel() const { return m_activityLabel.lock(); }
    void setActivityLabel(std::weak_ptr<VelmoLoadingActivityLabel> label) { m_activityLabel = std::move(label); }

    void layoutSubviews() override;

private:
    std::weak_ptr<VelmoLoadingActivityLabel> m_activityLabel;
};

} // namespace app
