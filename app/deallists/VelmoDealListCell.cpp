/*
 * Draws one deal in a swipe-menu row. initWithStyle puts a single VelmoDealListItemView in the
 * scroll content view and starts following favourite changes. setObject fills it from the row's
 * deal, and resetMenuButton draws the favourite option from isFavoriteDeal. The item view is held
 * weakly, so each use locks it and does nothing once it is gone. resetMenuButton runs after each
 * fill, on each layout with a row and on each favourite change, so the option tracks the current
 * favourites.
 */
#include "app/deallists/VelmoDealListCell.h"

#include "app/deallists/DealTileRows.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/deallists/VelmoDealListItem.h"
#include "app/deallists/VelmoDealListItemView.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"

namespace app {

namespace {

std::shared_ptr<VelmoDealListItem> rowOf(base::Value const& item)
{
    // Gives null for a non-object or an object of another kind, and the callers return early on
    // that null.
    return item.isObject() ? item.objectAs<VelmoDealListItem>() : nullptr;
}

std::optional<std::string> listPictureUrl(VelmoDealVo const& deal)
{
    // Uses the hd4 picture when the deal has one, else the small picture.
    return deal.hd4ImageUrl ? deal.hd4ImageUrl : deal.smallImageUrl;
}

} // namespace

VelmoDealListCell::~VelmoDealListCell()
{
    // Drops the favourite-change observer added in initWithStyle.
    base::NotificationCenter::defaultCenter().removeObserver(this, VelmoFavoriteDealDidChangeNotification);
}

void VelmoDealListCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    setFrame({ 0, 0, 320, rowHeight });
    VelmoMenuCell::initWithStyle(style, std::move(reuseIdentifier));
    auto item = VelmoDealListItemView::create({ 0, 0, 320, rowHeight });
    item->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // Without a scroll content view nothing else holds the item, so m_itemView expires and
    // setObject, layout and reuse all skip it.
    if (auto content = scrollViewContentView())
        content->addSubview(item);
    m_itemView = item;
    dealtiles::followFavoriteChanges(*this, [this] { resetMenuButton(); });
}

void VelmoDealListCell::setObject(base::Value const& object)
{
    VelmoMenuCell::setObject(object);
    auto row = rowOf(item());
    auto view = itemView();
    // A row with no deal leaves the item as it was, including any texts from before.
    if (!row || !view || !row->dealVo)
        return;
    setSelectionStyle(ui::TableCellSelectionStyle::Blue);
    auto picture = view->imageView();
    // The picture view is dropped on reuse, so it is made again here at the item's imageViewRect.
    if (!picture)
        picture = view->makeImageView(view->imageViewRect());
    picture->setDefaultImage(kd::KDURLCache::sharedCache()->imageForURL(VelmoDealListItemView::defaultPictureUrl));
    picture->setUrlPath(listPictureUrl(*row->dealVo));
    QNDealListBaseCell::resetItemView(*view, row->dealVo);
    resetMenuButton();
    // The title and the badges at its end follow the deal's state.
    setNeedsLayout();
}

void VelmoDealListCell::resetMenuButton()
{
    auto row = rowOf(item());
    auto button = menuButton1();
    if (!row || !row->dealVo || !button)
        return;
    button->setBackgroundColor(ui::Color::clear());
    // Favourite state is read from the deal's dealId on each call; a deal not among the favourites
    // gets the favourite_never image.
    auto const name = isFavoriteDeal(row->dealVo->dealId) ? favoriteImage : notFavoriteImage;
    button->setImage(kd::KDURLCache::sharedCache()->imageForURL(name), ui::ControlState::Normal);
}

void VelmoDealListCell::layoutSubviews()
{
    VelmoMenuCell::layoutSubviews();
    // Without a deal-list row the item view is not laid out again and the option is not redrawn.
    if (!rowOf(item()))
        return;
    if (auto view = itemView()) {
        view->setNeedsLayout();
        view->layoutIfNeeded();
    }
    resetMenuButton();
}

void VelmoDealListCell::prepareForReuse()
{
    VelmoMenuCell::prepareForReuse();
    // The item clears its texts and drops its picture view, which the next setObject makes again.
    if (auto view = itemView())
        view->prepareForReuse();
}

} // namespace app
