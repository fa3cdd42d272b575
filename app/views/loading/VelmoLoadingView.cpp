/*
 * Shows a loading box. initWithFrame makes a style-0 VelmoLoadingActivityLabel with a zero frame,
 * 3-point corners and a 70% black background. Its sub-label gets the given sub-text, or else the
 * shared data model's loading tip. layoutSubviews centres the box at boxWidth by boxHeight in the
 * bounds.
 */
#include "app/views/loading/VelmoLoadingView.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/views/loading/VelmoLoadingActivityLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace app {

std::shared_ptr<VelmoLoadingView> VelmoLoadingView::create(ui::Rect frame, std::optional<std::string> const& text,
    std::optional<std::string> const& subText)
{
    auto view = base::allocate<VelmoLoadingView>();
    view->initWithFrame(frame, text, subText);
    return view;
}

void VelmoLoadingView::initWithFrame(ui::Rect frame, std::optional<std::string> const& text, std::optional<std::string> const& subText)
{
    View::initWithFrame(frame);
    // A missing text becomes an empty string, which the label measures as zero size.
    auto label = VelmoLoadingActivityLabel::create({}, 0, text.value_or(""));
    label->layer()->setCornerRadius(3);
    label->setBackgroundColor(ui::Color::black().withAlpha(0.7));
    label->subLabel()->setText(subText ? *subText : VelmoDataModelSingleton::sharedInstance()->getLoadingTip());
    addSubview(label);
    m_activityLabel = label;
}

void VelmoLoadingView::layoutSubviews()
{
    auto label = activityLabel();
    if (!label)
        return;
    auto const size = bounds().size;
    label->setFrame({ (size.width - boxWidth) / 2, (size.height - boxHeight) / 2, boxWidth, boxHeight });
}

} // namespace app
