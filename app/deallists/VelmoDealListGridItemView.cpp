/*
 * Builds a grid tile. A square picture spans the tile's width, buildParts puts the parts in a
 * clear content view, and the labels get fixed frames below the picture. A favourite button sits
 * at the picture's top right and a mask button covers the whole tile. layoutSubviews refits the
 * points label and the title with its badges after the base's price layout. dealTile hands the row
 * cell the tile, both buttons and the picture's frame.
 */
#include "app/deallists/VelmoDealListGridItemView.h"

#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

constexpr double gridFavoriteSize = 34;

} // namespace

void VelmoDealListGridItemView::initWithFrame(ui::Rect frame)
{
    QNDealListItemBaseView::initWithFrame(frame);
    // A width of zero or less falls back to 152, so the picture stays square; width 152 gives a
    // 152 by 152 picture with the title at y 156.
    double const width = frame.width() > 0 ? frame.width() : 152;
    ui::Rect const picture { 0, 0, width, width };
    auto content = ui::View::create(bounds());
    content->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    content->setBackgroundColor(ui::Color::clear());
    addSubview(content);
    buildParts(content, picture);
    // Below the picture: the title in two lines, the state badges stacked at its end, then the
    // price row and the tag row.
    if (auto title = titleLabel())
        title->setFrame({ 5, width + 4, width - 10, 34 });
    if (auto price = priceLabel())
        price->setFrame({ 5, width + 40, 60, 20 });
    if (auto discount = discountLabel())
        discount->setFrame({ 5, width + 64, 40, 14 });
    if (auto sold = soldCountLabel())
        sold->setFrame({ 48, width + 64, 70, 14 });
    if (auto post = postLabel())
        post->setFrame({ width - 32, width + 64, 30, 14 });
    if (auto points = pointLabel())
        points->setFrame({ width - 62, width + 44, 60, 14 });

    // A 34-point square at the picture's top-right corner.
    auto favorite = kd::KDButton::create({ width - gridFavoriteSize, 0, gridFavoriteSize, gridFavoriteSize });
    addSubview(favorite);
    m_favoriteButton = favorite;
    auto mask = ui::Button::create(ui::ButtonType::Custom, bounds());
    mask->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    addSubview(mask);
    // Buttons come to the front; the one wider than half the item is its tap area.
    auto const views = subviews();
    // Iterating a copy keeps the order steady while buttons move, and the mask, added last, ends
    // in front. The full-width mask passes the half-width test; the favourite (34 < 76 at width
    // 152) does not.
    for (auto const& view : views) {
        auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (!button)
            continue;
        bringSubviewToFront(button);
        if (button->frame().width() > bounds().width() / 2)
            m_maskButton = button;
    }
    applyLabelLook();
    setBackgroundColor(kd::colorWithHex(backgroundHex));
    // Kept for dealTile, so the row cell makes the picture view at this square.
    m_imageViewRect = picture;
}

void VelmoDealListGridItemView::layoutSubviews()
{
    QNDealListItemBaseView::layoutSubviews();
    // Runs after the base places the price and list price, putting the points 5 from the right
    // edge.
    fitPointsAtRight(5);
    // In a grid tile the sold-out badge counts toward the room kept at the title's end.
    layoutTileTitle(/*soldOutCounts=*/true);
}

DealTile VelmoDealListGridItemView::dealTile()
{
    // Packs the tile, its favourite and mask buttons and the picture frame set in initWithFrame
    // into one DealTile for the row cell.
    return { std::static_pointer_cast<QNDealListItemBaseView>(base::sharedFrom(this)), favoriteButton(), maskButton(), m_imageViewRect };
}

} // namespace app
