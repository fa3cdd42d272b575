#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Object;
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

// The tile picture of a deal: the hd5 picture, else the hd2 one.
std::optional<std::string> tilePictureUrl(VelmoDealVo const& deal);

// Shows `deal` (may be null) in the tile: the picture view made at imageViewRect when the tile
// has none (the shop badge inside it, the state marks and the tap target in front of it), its
// default picture, the tile shown, the favourite button moved into `content` at the tile's right
// edge with the deal's mark and the deal as its userData, and the deal as the tile's userData.
// The deal's texts and picture URL are the caller's. Returns the picture view.
std::shared_ptr<kd::KDImageView> showDeal(ui::View& content, DealTile const& tile, std::shared_ptr<VelmoDealVo> const& deal, char const* defaultPicture);

// Every tile's favourite mark, normal and highlighted, as the favourites now say.
void resetFavoriteMarks(std::vector<DealTile> const& tiles);

// Has `row` call `reset` at each VelmoFavoriteDealDidChangeNotification while it lives; the row
// removes itself from the default centre when it goes.
void followFavoriteChanges(base::Object& row, std::function<void()> reset);

} // namespace dealtiles

} // namespace app
