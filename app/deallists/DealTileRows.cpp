/*
 * Helpers that the two-deal rows call to put a deal into a tile, refresh favourite marks and
 * follow favourite changes. showDeal links the deal to the tile and to its favourite button
 * through userData. resetFavoriteMarks reads the deal back from there, so marks can be redrawn
 * without the row's own data.
 */
#include "app/deallists/DealTileRows.h"

#include "app/deallists/QNDealListBaseCell.h"
#include "app/deallists/QNDealListItemBaseView.h"
#include "app/deallists/VelmoDealListGridCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/Picture.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"

namespace app::dealtiles {

bool isFiller(VelmoDealVo const& deal)
{
    return deal.price == 0 && deal.listPrice == 0 && !deal.title;
}

std::optional<std::string> tilePictureUrl(VelmoDealVo const& deal)
{
    // An empty hd5 URL counts as missing; the hd2 value is returned as it stands, none included.
    if (deal.hd5ImageUrl && !deal.hd5ImageUrl->empty())
        return deal.hd5ImageUrl;
    return deal.hd2ImageUrl;
}

std::shared_ptr<kd::KDImageView> showDeal(ui::View& content, DealTile const& tile, std::shared_ptr<VelmoDealVo> const& deal, char const* defaultPicture)
{
    auto const& view = tile.view;
    auto image = view->imageView();
    // The picture view is made once per tile; the tap target is raised again so it stays above the
    // new picture.
    if (!image) {
        image = view->makeImageView(tile.imageViewRect);
        if (tile.mask)
            view->bringSubviewToFront(tile.mask);
    }
    image->setDefaultImage(picture(defaultPicture));
    view->setHidden(false);
    if (auto const& favorite = tile.favorite) {
        favorite->setHidden(false);
        auto const frame = favorite->frame();
        content.addSubview(favorite);
        // The button keeps its own y and size and is shifted so its right edge meets the tile's: a
        // tile ending at 160 with a 30-wide button puts it at 130.
        favorite->setFrame({ view->frame().maxX() - frame.width(), frame.y(), frame.width(), frame.height() });
        // A null deal shows the not-favourite mark.
        bool const favoured = deal && isFavoriteDeal(deal->dealId);
        favorite->setImage(picture(favoured ? VelmoDealListGridCell::favoriteImage : VelmoDealListGridCell::notFavoriteImage), ui::ControlState::Normal);
        favorite->setBackgroundColor(ui::Color::clear());
        favorite->setUserData(deal);
    }
    view->setUserData(deal);
    return image;
}

void resetFavoriteMarks(std::vector<DealTile> const& tiles)
{
    for (auto const& tile : tiles) {
        if (!tile.favorite)
            continue;
        // The deal comes back from the tile's userData; a tile without one shows the not-favourite
        // marks.
        auto deal = std::dynamic_pointer_cast<VelmoDealVo>(tile.view->userData());
        bool const favoured = deal && isFavoriteDeal(deal->dealId);
        tile.favorite->setImage(picture(favoured ? VelmoDealListGridCell::favoriteImage : VelmoDealListGridCell::notFavoriteImage), ui::ControlState::Normal);
        tile.favorite->setImage(picture(favoured ? VelmoDealListGridCell::favoriteSelectImage : VelmoDealListGridCell::notFavoriteSelectImage),
            ui::ControlState::Highlighted);
    }
}

void followFavoriteChanges(base::Object& row, std::function<void()> reset)
{
    auto weak = base::weakFrom(&row);
    base::NotificationCenter::defaultCenter().addObserver(weak, VelmoFavoriteDealDidChangeNotification, nullptr,
        // The row itself is not needed, only that it is still there.
        base::bindWeak(weak, [reset = std::move(reset)](auto const&, base::Notification const&) { reset(); }));
}

} // namespace app::dealtiles
