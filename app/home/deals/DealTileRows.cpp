/*
 * Holds the tile steps shared by the two-deal rows. showDeal fills one tile and stores the deal as
 * userData on both the tile and its favourite button. resetFavoriteMarks later reads that userData
 * back to redraw the marks, and followFavoriteChanges ties those redraws to the favourite-change
 * notification. showBrandRow runs showDeal over a brand row and hands each shown deal to the row's
 * own extras. A tile's picture view is made by the first showDeal on it and reused after that.
 */
#include "app/home/deals/DealTileRows.h"

#include "app/home/areas/QNBrandDealListItemBaseView.h"
#include "app/home/deals/QNBrandBaseCell.h"
#include "app/home/deals/QNDealListBaseCell.h"
#include "app/home/deals/QNDealListItemBaseView.h"
#include "app/home/deals/VelmoDealListGridCell.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/Picture.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"

namespace app::dealtiles {

bool isFiller(VelmoDealVo const& deal)
{
    // A zero price alone is not enough; the title must be absent as well.
    return deal.price == 0 && deal.listPrice == 0 && !deal.title;
}

std::shared_ptr<kd::KDImageView> showDeal(ui::View& content, DealTile const& tile, std::shared_ptr<VelmoDealVo> const& deal, char const* defaultPicture)
{
    auto const& view = tile.view;
    auto image = view->imageView();
    // The picture view is made once per tile. The shop badge is moved into the new picture view
    // and the tap target is brought back in front, so taps still reach it.
    if (!image) {
        image = kd::KDImageView::create(tile.imageViewRect);
        view->addSubview(image);
        view->setImageView(image);
        if (auto badge = view->tianMaoImageView())
            image->addSubview(badge);
        if (tile.mask)
            view->bringSubviewToFront(tile.mask);
    }
    image->setDefaultImage(picture(defaultPicture));
    view->setHidden(false);
    if (auto const& favorite = tile.favorite) {
        favorite->setHidden(false);
        auto const frame = favorite->frame();
        content.addSubview(favorite);
        // Only x changes, so the button's right edge meets the tile's. A tile ending at 157 with a
        // 30-pt button puts the button at x 127.
        favorite->setFrame({ view->frame().maxX() - frame.width(), frame.y(), frame.width(), frame.height() });
        // A null deal is shown as not favoured.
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
        // The deal comes from the userData set by showDeal. A tile never shown has none and gets
        // the not-favoured marks.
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
        [weak, reset = std::move(reset)](base::Notification const&) {
            // The centre holds the row only weakly, so reset never runs for a row that is already
            // gone.
            if (auto alive = weak.lock())
                reset();
        });
}

void showBrandRow(ui::View& content, std::vector<base::Value> const& items, std::vector<std::shared_ptr<QNBrandDealListItemBaseView>> const& tiles,
    BrandTileExtras const& extras)
{
    for (std::size_t index = 0; index < items.size() && index < tiles.size(); ++index) {
        auto deal = items[index].objectAs<VelmoDealVo>();
        auto const& tile = tiles[index];
        // With two items whose second is the filler, the first tile is filled, the second tile's
        // favourite button is hidden, and the loop ends.
        if (!deal || isFiller(*deal)) {
            if (auto favorite = tile->favoriteButton())
                favorite->setHidden(true);
            break;
        }
        auto image = showDeal(content, tile->dealTile(), deal, QNBrandDealListItemBaseView::defaultPictureUrl);
        QNBrandBaseCell::resetItemView(*tile, deal);
        extras(index, deal, *image);
        tile->setBackgroundColor(kd::colorWithHex(QNBrandDealListItemBaseView::backgroundHex));
    }
}

} // namespace app::dealtiles
