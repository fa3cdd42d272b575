/*
 * Provides the shared layout and look of the two-deal rows' tiles, which derived tiles build
 * through buildTile and applyTileLook. buildTile lays the parts from buildParts under a picture
 * area, adds a favourite button and an optional full-tile mask, and records which button is the
 * tap target. prepareForReuse keeps the tile's own texts across the base reset. dealTile bundles
 * the tile, its buttons and its picture frame for the rows' shared filling.
 */
#include "app/home/areas/QNBrandDealListItemBaseView.h"

#include "app/deallists/QNDealListBaseCell.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Label.h"

#include <string>

namespace app {

namespace {

constexpr double favoriteSize = 34;

} // namespace

void QNBrandDealListItemBaseView::prepareForReuse()
{
    // The sold-count and state texts belong to the tile, not to the deal: they stay.
    std::string const tip = tipLabel() ? tipLabel()->text() : std::string();
    std::string const privilege = tipPrivilegeLabel() ? tipPrivilegeLabel()->text() : std::string();
    QNDealListItemBaseView::prepareForReuse();
    if (auto label = tipLabel())
        label->setText(tip);
    if (auto label = tipPrivilegeLabel())
        label->setText(privilege);
}

void QNBrandDealListItemBaseView::buildTile(bool withMask)
{
    // A tile not yet sized is laid out 151 wide. The picture is two-thirds as tall as it is wide:
    // 150 gives 100.
    double const width = frame().width() > 0 ? frame().width() : 151;
    ui::Rect const picture { 0, 0, width, width * 2 / 3 };
    auto content = ui::View::create(bounds());
    content->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    content->setBackgroundColor(ui::Color::clear());
    addSubview(content);
    buildParts(content, picture);
    double const below = picture.maxY();
    if (auto title = titleLabel())
        title->setFrame({ 5, below + 4, width - 10, 36 });
    if (auto price = priceLabel())
        price->setFrame({ 5, below + 42, 60, 20 });
    if (auto discount = discountLabel())
        discount->setFrame({ 5, below + 66, 40, 14 });
    if (auto sold = soldCountLabel())
        sold->setFrame({ 48, below + 66, 70, 14 });
    // The post and point labels are placed from the right edge, so they follow the tile's width.
    if (auto post = postLabel())
        post->setFrame({ width - 32, below + 66, 30, 14 });
    if (auto points = pointLabel())
        points->setFrame({ width - 62, below + 46, 60, 14 });
    // The mobile-only text is the tile's own: the brand look of the drawing rule shows the label
    // and leaves its text as it is.
    if (auto privilege = tipPrivilegeLabel())
        privilege->setText(QNDealListBaseCell::privilegeText);

    // The favourite button is 34 points square, flush with the picture's top-right corner.
    auto favorite = kd::KDButton::create({ width - favoriteSize, 0, favoriteSize, favoriteSize });
    addSubview(favorite);
    m_favoriteButton = favorite;
    if (withMask) {
        auto mask = ui::Button::create(ui::ButtonType::Custom, bounds());
        mask->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        addSubview(mask);
    }
    // The subviews are copied because bringSubviewToFront reorders the subviews while the loop
    // runs.
    auto const views = subviews();
    for (auto const& view : views) {
        auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (!button)
            continue;
        bringSubviewToFront(button);
        // The mask (full width) qualifies as the tap target, while the 34-point favourite button
        // does not unless the tile is under 68 wide. If several buttons qualify, the last one in
        // order wins.
        if (button->frame().width() > bounds().width() / 2)
            m_maskButton = button;
    }
    m_imageViewRect = picture;
}

void QNBrandDealListItemBaseView::applyTileLook()
{
    applyLabelLook();
    if (auto price = priceLabel())
        price->setFont(ui::Font::systemFont(16));
    setBackgroundColor(kd::colorWithHex(backgroundHex));
    if (auto favorite = favoriteButton())
        favorite->setBackgroundColor(ui::Color::white(0));
}

DealTile QNBrandDealListItemBaseView::dealTile()
{
    // The mask and favourite buttons are locked from weak references, so either may be null if the
    // view no longer holds it.
    return { std::static_pointer_cast<QNDealListItemBaseView>(base::sharedFrom(this)), favoriteButton(), maskButton(), m_imageViewRect };
}

} // namespace app
