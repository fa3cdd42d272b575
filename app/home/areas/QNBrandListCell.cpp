#include "app/home/areas/QNBrandListCell.h"

#include "app/catalogue/records/VelmoDealVo.h"
#include "app/home/areas/QNBrandDealListItemView.h"
#include "app/home/areas/QNBrandItem.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/home/deals/QNDealListBaseCell.h"
#include "app/home/deals/VelmoDealListGridCell.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/NotificationCenter.h"

namespace app {

namespace {

constexpr double tileWidth = 151;

std::shared_ptr<QNBrandDealListItem> rowOf(base::Value const& item)
{
    return item.isObject() ? item.objectAs<QNBrandDealListItem>() : nullptr;
}

std::optional<std::string> tilePictureUrl(VelmoDealVo const& deal)
{
    if (deal.hd5ImageUrl && !deal.hd5ImageUrl->empty())
        return deal.hd5ImageUrl;
    return deal.hd2ImageUrl;
}

} // namespace

QNBrandListCell::~QNBrandListCell()
{
    base::NotificationCenter::defaultCenter().removeObserver(this, VelmoFavoriteDealDidChangeNotification);
}

void QNBrandListCell::observeFavorites()
{
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), VelmoFavoriteDealDidChangeNotification, nullptr,
        [weak = base::weakFrom(this)](base::Notification const&) {
            if (auto cell = weak.lock())
                cell->resetFavoriteButton();
        });
}

void QNBrandListCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    // The row's layout: two tiles side by side.
    setFrame({ 0, 0, 320, rowHeight });
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    for (double x : { 6.0, 163.0 })
        contentView()->addSubview(QNBrandDealListItemView::create({ x, 0, tileWidth, rowHeight }));
    observeFavorites();
}

void QNBrandListCell::initWithCoder(std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithCoder(std::move(reuseIdentifier));
    observeFavorites();
}

void QNBrandListCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    setSelectedBackgroundView(nullptr);
    setSelectionStyle(ui::TableCellSelectionStyle::None);
    setBackgroundColor(kd::colorWithHex(backgroundHex));
    auto row = rowOf(item());
    if (!row)
        return;
    m_itemViews.clear();
    for (auto const& view : contentView()->subviews()) {
        if (auto tile = std::dynamic_pointer_cast<QNBrandDealListItemView>(view)) {
            tile->setHidden(true);
            m_itemViews.push_back(tile);
        }
    }
    for (std::size_t index = 0; index < row->items.size() && index < m_itemViews.size(); ++index) {
        auto deal = row->items[index].objectAs<VelmoDealVo>();
        auto const& tile = m_itemViews[index];
        if (!deal || dealtiles::isFiller(*deal)) {
            if (auto favorite = tile->favoriteButton())
                favorite->setHidden(true);
            break;
        }
        if (auto mask = tile->maskButton())
            mask->setTag(row->sortId + (index > 0 ? 1 : 0));
        auto image = dealtiles::showDeal(*contentView(), tile->dealTile(), deal, QNBrandDealListItemBaseView::defaultPictureUrl);
        QNBrandBaseCell::resetItemView(*tile, deal);
        image->setUrlPath(tilePictureUrl(*deal));
        tile->setBackgroundColor(kd::colorWithHex(backgroundHex));
    }
}

void QNBrandListCell::resetFavoriteButton()
{
    if (!rowOf(item()))
        return;
    std::vector<DealTile> tiles;
    for (auto const& tile : m_itemViews)
        tiles.push_back(tile->dealTile());
    dealtiles::resetFavoriteMarks(tiles);
}

void QNBrandListCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    for (auto const& view : contentView()->subviews()) {
        if (auto tile = std::dynamic_pointer_cast<QNBrandDealListItemView>(view)) {
            tile->setNeedsLayout();
            tile->layoutIfNeeded();
        }
    }
}

void QNBrandListCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    for (auto const& tile : m_itemViews)
        tile->prepareForReuse();
}

} // namespace app
