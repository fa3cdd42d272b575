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

// One half of a grid row: the square picture above, the texts below, a favourite button at the
// picture's top-right corner and a mask button over the whole item (its tap area; its tag numbers
// the deal). Background 0xF0F0F0. Made by its cell; main thread only.
class VelmoDealListGridItemView : public QNDealListItemBaseView {
    BASE_CLASS(VelmoDealListGridItemView)
public:
    static constexpr char const* defaultPictureUrl = "bundle://common_grid_default@2x.png";
    static constexpr long backgroundHex = 0xF0F0F0;

    static std::shared_ptr<VelmoDealListGridItemView> create(ui::Rect frame) { return make<VelmoDealListGridItemView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    // The title keeps its origin and height and runs up to the state picture that shows.
    void layoutSubviews() override;

    std::shared_ptr<kd::KDButton> favoriteButton() const { return m_favoriteButton.lock(); }
    std::shared_ptr<ui::Button> maskButton() const { return m_maskButton.lock(); }
    ui::Rect imageViewRect() const { return m_imageViewRect; }
    void setImageViewRect(ui::Rect rect) { m_imageViewRect = rect; }
    // The tile as the rows' shared filling sees it.
    DealTile dealTile();

private:
    std::weak_ptr<kd::KDButton> m_favoriteButton;
    std::weak_ptr<ui::Button> m_maskButton;
    ui::Rect m_imageViewRect;
};

} // namespace app
