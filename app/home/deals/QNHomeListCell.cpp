#include "app/home/deals/QNHomeListCell.h"

#include "app/catalogue/records/VelmoDealVo.h"
#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/home/deals/DealTileRows.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/home/deals/QNDealListBaseCell.h"
#include "app/home/deals/QNHomeDealListItemView.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

constexpr double tileWidth = 151;

std::shared_ptr<QNHomeDealListItem> rowOf(base::Value const& item)
{
    return item.isObject() ? item.objectAs<QNHomeDealListItem>() : nullptr;
}

} // namespace

QNHomeListCell::~QNHomeListCell()
{
    base::NotificationCenter::defaultCenter().removeObserver(this, VelmoFavoriteDealDidChangeNotification);
}

void QNHomeListCell::observeFavorites()
{
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), VelmoFavoriteDealDidChangeNotification, nullptr,
        [weak = base::weakFrom(this)](base::Notification const&) {
            if (auto cell = weak.lock())
                cell->resetFavoriteButton();
        });
}

void QNHomeListCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    setFrame({ 0, 0, 320, rowHeight });
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    for (double x : { 6.0, 163.0 })
        contentView()->addSubview(QNHomeDealListItemView::create({ x, 0, tileWidth, rowHeight }));
    observeFavorites();
}

void QNHomeListCell::initWithCoder(std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithCoder(std::move(reuseIdentifier));
    observeFavorites();
}

void QNHomeListCell::setObject(base::Value const& object)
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
        if (auto tile = std::dynamic_pointer_cast<QNHomeDealListItemView>(view)) {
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
        auto image = dealtiles::showDeal(*contentView(), tile->dealTile(), deal, QNBrandDealListItemBaseView::defaultPictureUrl);
        QNBrandBaseCell::resetItemView(*tile, deal);
        // NOTE: the record itself is changed: a deal shown here opens as an own-shop deal.
        deal->sourceType = 1;
        image->setUrlPath(deal->hd5ImageUrl);
        if (auto sold = tile->soldCountLabel())
            sold->setHidden(true);
        if (auto badge = tile->tianMaoImageView())
            badge->setHidden(true);
        tile->setBackgroundColor(kd::colorWithHex(backgroundHex));
    }
}

void QNHomeListCell::resetFavoriteButton()
{
    if (!rowOf(item()))
        return;
    std::vector<DealTile> tiles;
    for (auto const& tile : m_itemViews)
        tiles.push_back(tile->dealTile());
    dealtiles::resetFavoriteMarks(tiles);
}

void QNHomeListCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    for (auto const& view : contentView()->subviews()) {
        if (auto tile = std::dynamic_pointer_cast<QNHomeDealListItemView>(view)) {
            tile->setNeedsLayout();
            tile->layoutIfNeeded();
        }
    }
}

void QNHomeListCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    for (auto const& tile : m_itemViews)
        tile->prepareForReuse();
}

} // namespace app
