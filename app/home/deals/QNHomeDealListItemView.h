#pragma once

#include "app/home/areas/QNBrandDealListItemBaseView.h"

namespace app {

// A tile of the home deal rows: the brand tile's layout with a red 16-point price, grey point,
// discount (no background) and post labels, no sold count and a black favourite button. Made by
// its cell; main thread only.
class QNHomeDealListItemView : public QNBrandDealListItemBaseView {
    BASE_CLASS(QNHomeDealListItemView)
public:
    static constexpr long priceHex = 0xE63B53;
    static constexpr long greyHex = 0xA0A0A0;
    static constexpr long titleHex = 0x333333;

    static std::shared_ptr<QNHomeDealListItemView> create(ui::Rect frame) { return make<QNHomeDealListItemView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    void customInit();
    void layoutSubviews() override;
};

} // namespace app
