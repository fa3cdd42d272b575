#pragma once

#include "platform/ui/AnimationDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
}

namespace app {

// A picture in a rounded box shown over a view for a moment: it appears 0.5 s after
// showImg (fading in over 0.25 s) and goes 1.0 s after that; the covered view takes no touches
// from the call until the toast is gone. Its content comes from the nib "QNToastView", loaded
// with the toast as owner. While shown it holds the covered view, which holds it as a subview;
// the delayed steps keep it alive until it has removed itself. Main thread only.
class QNToastView : public ui::View
    , public ui::AnimationDelegate {
    BASE_CLASS(QNToastView)
public:
    static constexpr double showDelay = 0.5;
    static constexpr double fadeDuration = 0.25;
    static constexpr double dismissDelay = 1.0;
    static constexpr double cornerRadius = 10;

    static std::shared_ptr<QNToastView> create(ui::Rect frame = {}) { return make<QNToastView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    // Registers the app's nib "QNToastView": a content view filling the toast with a dark
    // rounded box centred in it and the picture centred in the box. The app does it at start.
    static void registerNib();

    std::shared_ptr<ui::ImageView> tipImg() const { return m_tipImg.lock(); }
    void setTipImg(std::weak_ptr<ui::ImageView> view) { m_tipImg = std::move(view); }
    std::shared_ptr<ui::View> const& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<ui::View> view) { m_customView = std::move(view); }
    std::shared_ptr<ui::View> const& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<ui::View> view) { m_backgroundView = std::move(view); }
    std::shared_ptr<ui::View> const& superView() const { return m_superView; }

    // Shows the picture of `url` over `view`; the text is not shown.
    void showImg(std::string const& url, std::optional<std::string> const& text, std::shared_ptr<ui::View> const& view);
    void showWithAnimation();
    void beginViewAnimation();
    void endViewAnimation();
    void dismissView();

    void layoutSubviews() override;
    void animationWillStart(std::string const& context) override;
    void animationDidStop(std::string const& context, bool finished) override;

private:
    std::weak_ptr<ui::ImageView> m_tipImg;
    std::shared_ptr<ui::View> m_customView;
    std::shared_ptr<ui::View> m_backgroundView;
    std::shared_ptr<ui::View> m_superView;
};

} // namespace app
