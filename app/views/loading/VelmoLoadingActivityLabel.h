#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

namespace app {

class VelmoActivityIndicatorView;

// The in-page loading label: the app's turning picture beside a text, as one row centred across
// the view, with a smaller sub-text centred 15 points below the row. Style 0 has the big
// picture (31 points), any other style the small one (22 points). It turns from its creation
// until it goes. Resizes with its superview; main thread only.
class VelmoLoadingActivityLabel : public ui::View {
    BASE_CLASS(VelmoLoadingActivityLabel)
public:
    static constexpr double gap = 5;
    static constexpr double subTextGap = 15;

    static std::shared_ptr<VelmoLoadingActivityLabel> create(ui::Rect frame, int style, std::string const& text);
    ~VelmoLoadingActivityLabel() override;
    using ui::View::initWithFrame;
    void initWithFrame(ui::Rect frame, int style, std::string const& text);

    std::shared_ptr<ui::Label> const& label() const { return m_label; }
    std::shared_ptr<ui::Label> subLabel() const { return m_subLabel.lock(); }
    std::shared_ptr<VelmoActivityIndicatorView> activityIndicatorView() const { return m_indicator.lock(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_label;
    std::weak_ptr<ui::Label> m_subLabel;
    std::weak_ptr<VelmoActivityIndicatorView> m_indicator;
};

} // namespace app
