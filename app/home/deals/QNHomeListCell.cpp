#include "app/home/deals/QNHomeListCell.h"

#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/home/deals/DealTileRows.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/home/deals/QNDealListBaseCell.h"
#include "app/home/deals/QNHomeDealListItemView.h"
#include "app/records/catalogue/VelmoDealVo.h"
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
    dealtiles::followFavoriteChanges(*this, [this] { resetFavoriteButton(); });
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
    m_itemViews = dealtiles::hiddenTiles<QNHomeDealListItemView>(contentView()->subviews());
    dealtiles::showBrandRow(*contentView(), row->items, { m_itemViews.begin(), m_itemViews.end() },
        [this](std::size_t index, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) {
            auto const& tile = m_itemViews[index];
            // NOTE: the record itself is changed: a deal shown here opens as an own-shop deal.
            deal->sourceType = 1;
            image.setUrlPath(deal->hd5ImageUrl);
            if (auto sold = tile->soldCountLabel())
                sold->setHidden(true);
            if (auto badge = tile->tianMaoImageView())
                badge->setHidden(true);
        });
}

void QNHomeListCell::resetFavoriteButton()
{
    if (!rowOf(item()))
        return;
    dealtiles::resetFavoriteMarks(m_itemViews);
}

void QNHomeListCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    dealtiles::layoutTiles<QNHomeDealListItemView>(contentView()->subviews());
}

void QNHomeListCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    for (auto const& tile : m_itemViews)
        tile->prepareForReuse();
}

} // namespace app
