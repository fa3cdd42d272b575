/*
 * Sets up a home deal tile. The brand tile is built with its mask and its shared look is applied;
 * this tile's colours, fonts and hidden sold count are then laid over it. Its layout runs the
 * brand layout first and fits the points and title after.
 */
#include "app/home/deals/QNHomeDealListItemView.h"

#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace app {

void QNHomeDealListItemView::initWithFrame(ui::Rect frame)
{
    QNBrandDealListItemBaseView::initWithFrame(frame);
    customInit();
}

void QNHomeDealListItemView::customInit()
{
    // The shared look comes first so the colours set below override it. Each label is null-checked
    // because the tile may lack it.
    buildTile(/*withMask=*/true);
    applyTileLook();
    if (auto price = priceLabel()) {
        price->setTextColor(kd::colorWithHex(priceHex));
        price->setFont(ui::Font::systemFont(16));
    }
    for (auto const& label : { pointLabel(), discountLabel(), postLabel() }) {
        if (label)
            label->setTextColor(kd::colorWithHex(greyHex));
    }
    if (auto discount = discountLabel())
        discount->setBackgroundColor(ui::Color::clear());
    if (auto title = titleLabel())
        title->setTextColor(kd::colorWithHex(titleHex));
    if (auto favorite = favoriteButton())
        favorite->setBackgroundColor(ui::Color::black());
    if (auto sold = soldCountLabel())
        sold->setHidden(true);
}

void QNHomeDealListItemView::layoutSubviews()
{
    QNBrandDealListItemBaseView::layoutSubviews();
    fitPointsAtRight(5);
    layoutTileTitle(/*soldOutCounts=*/true);
}

} // namespace app
