#include "app/home/areas/QNSpecialAreaListCell.h"

#include "app/core/VelmoFunctions.h"
#include "app/home/areas/QNSpecialAreaDealListItemView.h"
#include "app/home/areas/QNSpecialAreaItem.h"
#include "app/home/deals/DealTileRows.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/home/deals/QNDealListBaseCell.h"
#include "app/home/deals/VelmoDealListGridCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

constexpr double tileHeight = 100;

std::shared_ptr<QNSpecialAreaItem> rowOf(base::Value const& item)
{
    return item.isObject() ? item.objectAs<QNSpecialAreaItem>() : nullptr;
}

} // namespace

QNSpecialAreaListCell::~QNSpecialAreaListCell()
{
    base::NotificationCenter::defaultCenter().removeObserver(this, VelmoFavoriteDealDidChangeNotification);
}

void QNSpecialAreaListCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    setFrame({ 0, 0, 320, rowHeight });
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    for (double x : { 6.0, 163.0 })
        contentView()->addSubview(QNSpecialAreaDealListItemView::create({ x, 0, tileWidth, tileHeight }));
}

void QNSpecialAreaListCell::initWithCoder(std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithCoder(std::move(reuseIdentifier));
    dealtiles::followFavoriteChanges(*this, [this] { resetFavoriteButton(); });
}

void QNSpecialAreaListCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    setSelectedBackgroundView(nullptr);
    setSelectionStyle(ui::TableCellSelectionStyle::None);
    setBackgroundColor(kd::colorWithHex(backgroundHex));
    auto row = rowOf(item());
    if (!row)
        return;
    m_itemViews = dealtiles::hiddenTiles<QNSpecialAreaDealListItemView>(contentView()->subviews());
    dealtiles::showBrandRow(*contentView(), row->items, { m_itemViews.begin(), m_itemViews.end() },
        [this, sortId = row->sortId](std::size_t index, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image) {
            auto const& tile = m_itemViews[index];
            deal->sourceType = 1;
            image.setUrlPath(deal->hd5ImageUrl);
            if (auto badge = tile->tianMaoImageView())
                badge->setHidden(true);
            if (auto const& overlay = tile->sellsOutImageView()) {
                overlay->setHidden(deal->oos != 1);
                if (deal->oos == 1)
                    tile->bringSubviewToFront(overlay);
                else
                    tile->sendSubviewToBack(overlay);
            }
            if (auto sold = tile->soldCountLabel()) {
                sold->setText("");
                auto const discount = deal->price >= 0 && deal->listPrice >= 0 ? discountText(static_cast<float>(deal->listPrice), static_cast<float>(deal->price)) : "";
                if (!discount.empty())
                    sold->setText(base::format("%@折", discount));
            }
            if (auto discount = tile->discountLabel())
                discount->setHidden(true);
            if (auto price = tile->priceLabel()) {
                price->setText(deal->price >= 0 ? base::format(priceFormat, base::format("%g", deal->price / 100.0)) : "");
                price->setFont(ui::Font::systemFont(13));
            }
            if (auto mask = tile->maskButton())
                mask->setTag(sortId + static_cast<int>(index));
        });
}

void QNSpecialAreaListCell::resetFavoriteButton()
{
    if (!rowOf(item()))
        return;
    dealtiles::resetFavoriteMarks(m_itemViews);
}

void QNSpecialAreaListCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    for (auto const& tile : m_itemViews) {
        tile->setNeedsLayout();
        tile->layoutIfNeeded();
        auto const frame = tile->frame();
        tile->setFrame({ frame.x(), frame.y(), frame.width(), rowHeight });
        if (auto mask = tile->maskButton())
            mask->setFrame(tile->bounds());
    }
}

void QNSpecialAreaListCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    for (auto const& tile : m_itemViews)
        tile->prepareForReuse();
}

} // namespace app
