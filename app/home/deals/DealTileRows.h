#pragma once

#include "platform/ui/Geometry.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace base {
class Object;
class Value;
}

namespace ui {
class Button;
class View;
}
namespace kd {
class KDButton;
class KDImageView;
}

namespace app {

class QNBrandDealListItemBaseView;
class QNDealListItemBaseView;
struct VelmoDealVo;

// What the two-deal rows (grid rows, brand deal rows, the envelope deal area, home rows) share
// in showing a deal in one of their tiles. A tile is seen through its parts, as each tile kind
// keeps its favourite button, tap target and picture place itself.
struct DealTile {
    std::shared_ptr<QNDealListItemBaseView> view;
    std::shared_ptr<kd::KDButton> favorite;
    std::shared_ptr<ui::Button> mask;
    ui::Rect imageViewRect;
};

namespace dealtiles {

// The empty record that fills an odd last row: no price, no list price, no title.
bool isFiller(VelmoDealVo const& deal);

// Shows `deal` (may be null) in the tile: the picture view made at imageViewRect when the tile
// has none (the shop badge inside it, the tap target in front), its default picture, the tile
// shown, the favourite button moved into `content` at the tile's right edge with the deal's mark
// and the deal as its userData, and the deal as the tile's userData. The deal's texts and
// picture URL are the caller's. Returns the picture view.
std::shared_ptr<kd::KDImageView> showDeal(ui::View& content, DealTile const& tile, std::shared_ptr<VelmoDealVo> const& deal, char const* defaultPicture);

// Every tile's favourite mark, normal and highlighted, as the favourites now say.
void resetFavoriteMarks(std::vector<DealTile> const& tiles);

// Has `row` call `reset` at each VelmoFavoriteDealDidChangeNotification while it lives; the row
// removes itself from the default centre when it goes.
void followFavoriteChanges(base::Object& row, std::function<void()> reset);

// The same for a row's own tiles (any kind with dealTile()).
template<class Tile>
void resetFavoriteMarks(std::vector<std::shared_ptr<Tile>> const& tiles)
{
    std::vector<DealTile> parts;
    for (auto const& tile : tiles)
        parts.push_back(tile->dealTile());
    resetFavoriteMarks(parts);
}

// The tiles of kind Tile among `views` (a row's content subviews), in order, each hidden.
template<class Tile, class Views>
std::vector<std::shared_ptr<Tile>> hiddenTiles(Views const& views)
{
    std::vector<std::shared_ptr<Tile>> tiles;
    for (auto const& view : views) {
        if (auto tile = std::dynamic_pointer_cast<Tile>(view)) {
            tile->setHidden(true);
            tiles.push_back(std::move(tile));
        }
    }
    return tiles;
}

// Lays out again each of `views` that is a tile of kind Tile.
template<class Tile, class Views>
void layoutTiles(Views const& views)
{
    for (auto const& view : views) {
        if (auto tile = std::dynamic_pointer_cast<Tile>(view)) {
            tile->setNeedsLayout();
            tile->layoutIfNeeded();
        }
    }
}

// What a brand-tile row adds to a shown deal: its place in the row, the deal and its picture view.
using BrandTileExtras = std::function<void(std::size_t index, std::shared_ptr<VelmoDealVo> const& deal, kd::KDImageView& image)>;

// Fills a row of brand tiles (brand deal rows, the envelope deal area, home rows) from its items
// in order, up to the first that holds no deal or the filler: that tile's favourite button is
// hidden and it and the tiles after it stay as they are. A deal's tile is shown by showDeal with
// the brand tiles' default picture and drawn by the brand tiles' rule; `extras` then adds the
// row's own part and the tile gets the brand tiles' background.
void showBrandRow(ui::View& content, std::vector<base::Value> const& items, std::vector<std::shared_ptr<QNBrandDealListItemBaseView>> const& tiles,
    BrandTileExtras const& extras);

} // namespace dealtiles

} // namespace app
