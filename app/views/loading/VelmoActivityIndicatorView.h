#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
}

namespace app {

// The app's loading spinner: a picture (set by the owner through centerImageView) that turns
// endlessly while animating and is hidden while stopped. It stops when the app goes inactive
// and starts again when the app becomes active, if it was spinning then. Owned by its
// superview; main thread only.
class VelmoActivityIndicatorView : public ui::View {
    BASE_CLASS(VelmoActivityIndicatorView)
public:
    static constexpr char const* spinKey = "shakeAnimation";

    static std::shared_ptr<VelmoActivityIndicatorView> create(ui::Rect frame = {}) { return make<VelmoActivityIndicatorView>(frame); }
    static std::shared_ptr<VelmoActivityIndicatorView> create(int style);
    ~VelmoActivityIndicatorView() override;
    void initWithFrame(ui::Rect frame) override;
    // A zero frame; the style is not kept.
    void initWithActivityIndicatorStyle(int style);

    std::shared_ptr<ui::ImageView> centerImageView() const { return m_centerImageView.lock(); }
    // Stored only.
    int activityIndicatorViewStyle() const { return m_style; }
    void setActivityIndicatorViewStyle(int style) { m_style = style; }
    // Stored only: the picture always hides when stopped.
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool on) { m_hidesWhenStopped = on; }
    bool isAnimatingAppWillResignActivate() const { return m_wasAnimatingOnResign; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    // The application's did-become-active and will-resign-active.
    void appActivate();
    void appWillResignActivate();

    void layoutSubviews() override;

private:
    std::weak_ptr<ui::ImageView> m_centerImageView;
    int m_style = 0;
    bool m_hidesWhenStopped = false;
    bool m_animating = false;
    bool m_wasAnimatingOnResign = false;
};

} // namespace app
