#pragma once

#include "app/deallists/DealTileRows.h"
#include "app/deallists/QNDealListItemBaseView.h"

namespace ui {
class Button;
}
namespace kd {
class KDButton;
}

namespace app {

// The base of the two-deal rows' tiles (brand deal rows, the envelope deal area, home rows): the
// outlets the deal drawing rule fills, the price and list price side by side, and a reuse that
// clears the deal's texts and drops the picture view while the sold-count and state texts stay.
// A member builds its layout (buildTile), finds its tap target and sets its colours. Made by its
// cell; main thread only.
class QNBrandDealListItemBaseView : public QNDealListItemBaseView {
    BASE_CLASS(QNBrandDealListItemBaseView)
public:
    static constexpr char const* defaultPictureUrl = "bundle://common_grid_default@2x.png";
    static constexpr long backgroundHex = 0xF0F0F0;

    void prepareForReuse() override;

    std::shared_ptr<kd::KDButton> favoriteButton() const { return m_favoriteButton.lock(); }
    std::shared_ptr<ui::Button> maskButton() const { return m_maskButton.lock(); }
    void setMaskButton(std::weak_ptr<ui::Button> button) { m_maskButton = std::move(button); }
    ui::Rect imageViewRect() const { return m_imageViewRect; }
    void setImageViewRect(ui::Rect rect) { m_imageViewRect = rect; }
    // The tile as the rows' shared filling sees it.
    DealTile dealTile();

protected:
    // The tile's layout: the picture square at the top, the texts below it, the favourite
    // button on the picture's top-right corner and, with `withMask`, a tap target over the whole
    // tile. Every button comes to the front; one wider than half the tile is maskButton.
    void buildTile(bool withMask);
    // Colours and fonts every member shares; the discount label's look is the member's.
    void applyTileLook();

private:
    std::weak_ptr<kd::KDButton> m_favoriteButton;
    std::weak_ptr<ui::Button> m_maskButton;
    ui::Rect m_imageViewRect;
};

} // namespace app
