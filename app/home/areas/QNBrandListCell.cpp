#include "app/home/areas/QNBrandListCell.h"

#include "app/home/areas/QNBrandDealListItemView.h"
#include "app/home/areas/QNBrandItem.h"
#include "app/home/deals/DealTileRows.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/home/deals/QNDealListBaseCell.h"
#include "app/home/deals/VelmoDealListGridCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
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
    dealtiles::followFavoriteChanges(*this, [this] { resetFavoriteButton(); });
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
    m_itemViews = dealtiles::hiddenTiles<QNBrandDealListItemView>(contentView()->subviews());
    dealtiles::showBrandRow(*contentView(), row->items, { m_itemViews.begin(), m_itemViews.end() },
        [this, sortId = row->sortId](std::size_t index, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) {
            if (auto mask = m_itemViews[index]->maskButton())
                mask->setTag(sortId + (index > 0 ? 1 : 0));
            image.setUrlPath(tilePictureUrl(*deal));
        });
}

void QNBrandListCell::resetFavoriteButton()
{
    if (!rowOf(item()))
        return;
    dealtiles::resetFavoriteMarks(m_itemViews);
}

void QNBrandListCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    dealtiles::layoutTiles<QNBrandDealListItemView>(contentView()->subviews());
}

void QNBrandListCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    for (auto const& tile : m_itemViews)
        tile->prepareForReuse();
}

} // namespace app
