#include "app/views/list/LoadMoreCellLabel.h"

#include "app/views/list/VelmoLoadMoreCell.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "app/views/loading/VelmoActivityLabel.h"
#include "platform/ui/Label.h"

namespace app {

// Builds and updates the spinner-and-text label that load-more cells show.
std::shared_ptr<VelmoActivityLabel> makeLoadMoreCellLabel()
{
    auto activityLabel = VelmoActivityLabel::create({}, VelmoLoadMoreCell::initialText);
    if (auto label = activityLabel->label())
        label->setFont(ui::Font::systemFont(16));
    return activityLabel;
}

void layoutLoadMoreCellLabel(VelmoActivityLabel& label, ui::Rect bounds, base::Value const& object)
{
    label.setFrame(bounds);
    if (auto loadMore = object.objectAs<VelmoLoadMoreItem>()) {
        // An item without text leaves the current text as it is.
        if (loadMore->text)
            label.label()->setText(*loadMore->text);
        // The spinner is started or stopped only when its state differs, so a running spinner is
        // not restarted.
        if (loadMore->loading != label.isAnimating()) {
            if (loadMore->loading)
                label.startAnimating();
            else
                label.stopAnimating();
        }
    }
    // Lays out the children at once for the new frame.
    label.layoutSubviews();
}

} // namespace app
