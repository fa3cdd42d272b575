/*
 * Fills and lays out the envelope area's two-tile rows. For each deal, showDeal first resets the
 * tile through the brand cell's helper, then sets its picture, badges, discount, price and tap
 * tag. tileFrame makes each tile 100 points high. layoutSubviews then stretches every tile and its
 * mask button to the row height, so the base layout has to run before it.
 */
#include "app/home/areas/QNSpecialAreaListCell.h"

#include "app/core/VelmoFunctions.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

constexpr double tileHeight = 100;

} // namespace

ui::Rect QNSpecialAreaListCell::tileFrame(std::size_t index) const
{
    // Only the height changes: the base keeps its say over x, y and width, and layoutSubviews
    // replaces the height later.
    auto const frame = QNTwoDealRowCell::tileFrame(index);
    return { frame.x(), frame.y(), frame.width(), tileHeight };
}

void QNSpecialAreaListCell::showDeal(QNSpecialAreaDealListItemView& tile, int place, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image)
{
    // The shared reset runs first so that the settings below win over it. The record itself is
    // changed, so every later reader of this deal sees sourceType 1.
    QNBrandBaseCell::resetItemView(tile, deal);
    deal->sourceType = 1;
    image.setUrlPath(deal->hd5ImageUrl);
    if (auto badge = tile.tianMaoImageView())
        badge->setHidden(true);
    if (auto const& overlay = tile.sellsOutImageView()) {
        // The overlay shows only when oos is 1, and is then raised above the tile's other views;
        // for any other value it is hidden and sent to the back.
        overlay->setHidden(deal->oos != 1);
        if (deal->oos == 1)
            tile.bringSubviewToFront(overlay);
        else
            tile.sendSubviewToBack(overlay);
    }
    // The discount takes the sold count's place, so it shows whether the sold count is known or not.
    if (auto sold = tile.soldCountLabel()) {
        sold->setText("");
        // Both prices must be non-negative, or the text stays empty and the label is hidden. If
        // discountText gives "8.5", the label reads 8.5折.
        auto const discount = deal->price >= 0 && deal->listPrice >= 0 ? discountText(static_cast<float>(deal->listPrice), static_cast<float>(deal->price)) : "";
        if (!discount.empty())
            sold->setText(base::format("%@折", discount));
        sold->setHidden(discount.empty());
    }
    if (auto discount = tile.discountLabel())
        discount->setHidden(true);
    if (auto price = tile.priceLabel()) {
        // Prices are in hundredths: 1990 formats with %g as 19.9, which gives 红包价: ¥19.9. A
        // negative price leaves the label empty.
        price->setText(deal->price >= 0 ? base::format(priceFormat, base::format("%g", deal->price / 100.0)) : "");
        price->setFont(ui::Font::systemFont(13));
    }
    // The tag carries place, the deal's position handed in by the row.
    if (auto mask = tile.maskButton())
        mask->setTag(place);
}

void QNSpecialAreaListCell::layoutSubviews()
{
    QNTwoDealRowCell::layoutSubviews();
    for (auto const& tile : itemViews()) {
        auto const frame = tile->frame();
        // The base layout runs first, then each tile's height is forced to rowHeight; the mask
        // button follows so that taps cover the whole stretched tile.
        tile->setFrame({ frame.x(), frame.y(), frame.width(), rowHeight });
        if (auto mask = tile->maskButton())
            mask->setFrame(tile->bounds());
    }
}

} // namespace app
