#pragma once

#include "app/home/areas/QNBrandDealListItemBaseView.h"

namespace ui {
class ImageView;
class Label;
}

namespace app {

// A tile of the envelope deal area. Besides the brand tile's parts it has its own sold-out
// overlay ("已售光", 68 x 68, centred on the picture) in place of the sold-out badge and its
// text (a not-begun or ended deal's state text stands alone at the title's end), a grey
// discount, and a list price that ends at the post label's right edge. Made by its cell; main
// thread only.
class QNSpecialAreaDealListItemView : public QNBrandDealListItemBaseView {
    BASE_CLASS(QNSpecialAreaDealListItemView)
public:
    static constexpr char const* sellsOutImage = "bundle://product_sells_out.png";
    static constexpr char const* sellsOutText = "已售光";
    static constexpr double sellsOutSize = 68;

    static std::shared_ptr<QNSpecialAreaDealListItemView> create(ui::Rect frame) { return make<QNSpecialAreaDealListItemView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    void customInit();
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> const& sellsOutImageView() const { return m_sellsOutImageView; }
    std::shared_ptr<ui::Label> const& sellsOutLabel() const { return m_sellsOutLabel; }

private:
    // The tag row: the points, then the discount, then free delivery.
    void layoutTagRow();

    std::shared_ptr<ui::ImageView> m_sellsOutImageView;
    std::shared_ptr<ui::Label> m_sellsOutLabel;
};

} // namespace app
