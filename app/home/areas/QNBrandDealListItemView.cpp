/*
 * Sets up a brand deal tile over its base view: init builds the masked tile with its look and a
 * white-on-pink discount, and each layout pass runs the base layout before the tile's own
 * placement.
 */
#include "app/home/areas/QNBrandDealListItemView.h"

#include "platform/ui/Label.h"

namespace app {

void QNBrandDealListItemView::initWithFrame(ui::Rect frame)
{
    QNBrandDealListItemBaseView::initWithFrame(frame);
    customInit();
}

void QNBrandDealListItemView::customInit()
{
    buildTile(/*withMask=*/true);
    applyTileLook();
    if (auto discount = discountLabel()) {
        discount->setTextColor(ui::Color::whiteColor());
        discount->setBackgroundColor(ui::Color::rgba(252 / 255.0, 119 / 255.0, 138 / 255.0, 1));
    }
}

void QNBrandDealListItemView::layoutSubviews()
{
    QNBrandDealListItemBaseView::layoutSubviews();
    fitPointsAtRight(5);
    layoutTileTitle(/*soldOutCounts=*/true);
}

} // namespace app
