/*
 * Draws a grid row of up to two deals. initWithStyle adds two item views and subscribes to
 * favourite changes. setObject hides every item view, then fills one view per deal through the
 * shared tile steps. resetFavoriteButton redraws the marks from the deals stored on those views.
 * m_itemViews is rebuilt from the content subviews on each setObject that has a row, and layout
 * and reuse are passed on to it.
 */
#include "app/home/deals/VelmoDealListGridCell.h"

#include "app/home/deals/DealTileRows.h"
#include "app/home/deals/QNDealListBaseCell.h"
#include "app/home/deals/VelmoDealListGridItemView.h"
#include "app/home/deals/VelmoDealListItem.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/NotificationCenter.h"

namespace app {

namespace {

constexpr double itemWidth = 152;
constexpr double itemGap = 5;

std::shared_ptr<VelmoDealListGridItem> rowOf(base::Value const& item)
{
    return item.isObject() ? item.objectAs<VelmoDealListGridItem>() : nullptr;
}

std::optional<std::string> gridPictureUrl(VelmoDealVo const& deal)
{
    if (deal.hd5ImageUrl && !deal.hd5ImageUrl->empty())
        return deal.hd5ImageUrl;
    return deal.hd2ImageUrl;
}

} // namespace

VelmoDealListGridCell::~VelmoDealListGridCell()
{
    // Unsubscribes what followFavoriteChanges subscribed for this cell.
    base::NotificationCenter::defaultCenter().removeObserver(this, VelmoFavoriteDealDidChangeNotification);
}

void VelmoDealListGridCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    setFrame({ 0, 0, 320, rowHeight });
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    for (int index = 0; index < 2; ++index) {
        // x is 5 + index × 157, giving 5 and 162. Each view is 152 wide, sits 5 from the top and
        // is 237 high.
        auto view = VelmoDealListGridItemView::create({ itemGap + index * (itemWidth + itemGap), itemGap, itemWidth, rowHeight - itemGap });
        contentView()->addSubview(view);
    }
    dealtiles::followFavoriteChanges(*this, [this] { resetFavoriteButton(); });
}

void VelmoDealListGridCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    setSelectedBackgroundView(nullptr);
    setSelectionStyle(ui::TableCellSelectionStyle::None);
    setBackgroundColor(kd::colorWithHex(backgroundHex));
    auto row = rowOf(item());
    // Without a grid row, the item views and their list are left as the last row had them.
    if (!row)
        return;
    m_itemViews.clear();
    for (auto const& view : contentView()->subviews()) {
        auto itemView = std::dynamic_pointer_cast<VelmoDealListGridItemView>(view);
        if (!itemView)
            continue;
        // Each view is hidden first, so a view with no deal, such as the second of a single-deal
        // row, stays hidden.
        itemView->setHidden(true);
        if (auto favorite = itemView->favoriteButton())
            favorite->setHidden(true);
        m_itemViews.push_back(itemView);
    }
    for (std::size_t index = 0; index < row->items.size() && index < m_itemViews.size(); ++index) {
        auto deal = row->items[index].objectAs<VelmoDealVo>();
        auto const& view = m_itemViews[index];
        if (auto mask = view->maskButton())
            mask->setTag(row->sortId + (index > 0 ? 1 : 0));
        auto image = dealtiles::showDeal(*contentView(), view->dealTile(), deal, VelmoDealListGridItemView::defaultPictureUrl);
        if (deal) {
            QNDealListBaseCell::resetItemView(*view, deal);
            // Uses the hd5 picture when it has a non-empty URL, else the hd2 one.
            image->setUrlPath(gridPictureUrl(*deal));
        }
        view->setBackgroundColor(kd::colorWithHex(backgroundHex));
    }
}

void VelmoDealListGridCell::resetFavoriteButton()
{
    if (!rowOf(item()))
        return;
    dealtiles::resetFavoriteMarks(m_itemViews);
}

void VelmoDealListGridCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    for (auto const& view : m_itemViews) {
        view->setNeedsLayout();
        view->layoutIfNeeded();
    }
}

void VelmoDealListGridCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    // The item views kept from the last setObject are reset as well.
    for (auto const& view : m_itemViews)
        view->prepareForReuse();
}

} // namespace app
