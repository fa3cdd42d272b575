#pragma once

#include "framework/KDUI/RefreshTableHeaderView.h"

#include <memory>

namespace ui {
class ImageView;
}

namespace kd {
class KDTableViewCTL;
}

namespace app {

// The app's pull-to-refresh header, used by every list screen: an up arrow and the status text
// centred together, the app's spinner in the arrow's place while loading, and a tip picture
// above the header that shows while the list is pulled down. When a refresh ends it shows the
// finish message with a tick picture until its closing animation has finished, then the up
// arrow again. It has no last-update line. Made with create(frame); otherwise as its base.
class VelmoRefreshTableHeaderView : public kd::RefreshTableHeaderView {
    BASE_CLASS(VelmoRefreshTableHeaderView)
public:
    static constexpr char const* upArrowPicture = "bundle://message_up_arrow.png";
    static constexpr char const* refreshOkPicture = "bundle://message_refresh_ok.png";
    static constexpr char const* tipPicture = "bundle://message_header_tip.png";
    static constexpr char const* spinnerPicture = "bundle://message_small_loading.png";
    // The tip's top edge lies this far above the bottom of the background view.
    static constexpr double tipRise = 80;
    static constexpr double arrowGap = 5;

    static std::shared_ptr<VelmoRefreshTableHeaderView> create(ui::Rect frame) { return make<VelmoRefreshTableHeaderView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    using kd::RefreshTableHeaderView::initWithFrame;

    void layoutSubviews() override;
    void setStateForDefaultStyle(int state) override;
    // Nothing while the screen it serves is past page 1; else the closing animation, after which
    // a header still showing its finish message goes back to normal.
    void nuvoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) override;

    std::shared_ptr<kd::KDTableViewCTL> tableViewCTL() const { return m_tableViewCTL.lock(); }
    void setTableViewCTL(std::weak_ptr<kd::KDTableViewCTL> controller) { m_tableViewCTL = std::move(controller); }
    std::shared_ptr<ui::ImageView> tipImageView() const { return m_tipImageView.lock(); }
    void setTipImageView(std::weak_ptr<ui::ImageView> view) { m_tipImageView = std::move(view); }

protected:
    void startActivity() override;
    void stopActivity() override;
    void setActivityViewStyle(ui::ActivityIndicatorStyle style) override;

private:
    void showArrowPicture(char const* url);

    std::weak_ptr<kd::KDTableViewCTL> m_tableViewCTL;
    std::weak_ptr<ui::ImageView> m_tipImageView;
};

} // namespace app
