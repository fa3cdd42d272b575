#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

namespace app {

class VelmoActivityIndicatorView;

// The app's spinner and a one-line text, centred together 7 points apart; with the spinner
// stopped (and hidden) the text is centred alone. Made with a text it starts spinning at once;
// made with a frame alone it has neither part. Resizes with its superview. Main thread only.
class VelmoActivityLabel : public ui::View {
    BASE_CLASS(VelmoActivityLabel)
public:
    static constexpr double spinnerSide = 23;
    static constexpr double gap = 7;

    static std::shared_ptr<VelmoActivityLabel> create(ui::Rect frame, std::string const& text);
    ~VelmoActivityLabel() override;
    // The plain view: no spinner, no label.
    using ui::View::initWithFrame;
    void initWithFrame(ui::Rect frame, std::string const& text);

    std::shared_ptr<ui::Label> label() const { return m_label.lock(); }
    std::shared_ptr<VelmoActivityIndicatorView> activityIndicatorView() const { return m_activityIndicatorView.lock(); }

    // The spinner's state; the setter keeps a flag that nothing reads.
    bool isAnimating() const;
    void setIsAnimating(bool on) { m_isAnimatingFlag = on; }
    void startAnimating();
    void stopAnimating();

    void layoutSubviews() override;

private:
    std::weak_ptr<ui::Label> m_label;
    std::weak_ptr<VelmoActivityIndicatorView> m_activityIndicatorView;
    bool m_isAnimatingFlag = false;
};

} // namespace app
