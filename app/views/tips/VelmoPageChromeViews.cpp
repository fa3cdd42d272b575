/*
 * Builds the app's page-chrome views when the UI library asks, once install has handed it an
 * instance. These are a full-page tip whose picture comes from the URL cache, an in-page loading
 * label that carries the app's loading tip, and a popup loading box whose texts are turned white.
 */
#include "app/views/tips/VelmoPageChromeViews.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/views/buttons/VelmoRectangleBorderButton.h"
#include "app/views/loading/VelmoLoadingActivityLabel.h"
#include "app/views/loading/VelmoLoadingView.h"
#include "app/views/tips/VelmoScreenTipView.h"
#include "framework/Core/KDURLCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

// These are style numbers passed to the tip and loading-label factories; style 1 is the only style
// for which VelmoScreenTipView makes its button.
constexpr int tipWithButton = 1;
constexpr int smallPicture = 2;

} // namespace

void VelmoPageChromeViews::install()
{
    kd::KDPageChromeViews::install(std::make_shared<VelmoPageChromeViews>());
}

std::shared_ptr<ui::View> VelmoPageChromeViews::pageTip(std::string const& text, std::weak_ptr<kd::KDScreenTipDelegate> delegate,
    std::string const& pictureUrl, bool buttonShown)
{
    auto tip = VelmoScreenTipView::create(text, std::move(delegate), tipWithButton);
    tip->centerImageView()->setImage(kd::KDURLCache::sharedCache()->imageForURL(pictureUrl));
    // Hiding keeps the button in the tip's layout, so the space below the text stays reserved for
    // it.
    tip->centerButton()->setHidden(!buttonShown);
    return tip;
}

std::shared_ptr<ui::View> VelmoPageChromeViews::pageLoading(ui::Rect frame, std::string const& text)
{
    auto label = VelmoLoadingActivityLabel::create(frame, smallPicture, text);
    label->subLabel()->setText(VelmoDataModelSingleton::sharedInstance()->getLoadingTip());
    return label;
}

std::shared_ptr<ui::View> VelmoPageChromeViews::popupLoading(ui::Rect frame, std::optional<std::string> const& text,
    std::optional<std::string> const& subText)
{
    auto box = VelmoLoadingView::create(frame, text, subText);
    // With no activity label, the box keeps its default text colours.
    if (auto label = box->activityLabel()) {
        label->label()->setTextColor(ui::Color::whiteColor());
        label->subLabel()->setTextColor(ui::Color::whiteColor());
    }
    return box;
}

} // namespace app
