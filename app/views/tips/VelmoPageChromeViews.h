#pragma once

#include "framework/KDUI/KDPageChromeViews.h"

namespace app {

// The app's views for the page chrome of every screen (KDBaseViewCTL): the full-page tip
// VelmoScreenTipView (style 1), the in-page loading label VelmoLoadingActivityLabel (style 2,
// the app state's loading tip below) and the popup box VelmoLoadingView with white texts.
// install() hands them to the UI library; the app does it once at launch. Main thread only.
class VelmoPageChromeViews : public kd::KDPageChromeViews {
public:
    static void install();

    std::shared_ptr<ui::View> pageTip(std::string const& text, std::weak_ptr<kd::KDScreenTipDelegate> delegate,
        std::string const& pictureUrl, bool buttonShown) override;
    std::shared_ptr<ui::View> pageLoading(ui::Rect frame, std::string const& text) override;
    std::shared_ptr<ui::View> popupLoading(ui::Rect frame, std::optional<std::string> const& text,
        std::optional<std::string> const& subText) override;
};

} // namespace app
