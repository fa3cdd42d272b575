#pragma once

#include "app/home/areas/QNBrandDealListItemBaseView.h"

namespace app {

// A tile of the brand deal rows: the deal's picture, texts and favourite mark, the discount in
// white on pink. Made by its cell; main thread only.
class QNBrandDealListItemView : public QNBrandDealListItemBaseView {
    BASE_CLASS(QNBrandDealListItemView)
public:
    static std::shared_ptr<QNBrandDealListItemView> create(ui::Rect frame) { return make<QNBrandDealListItemView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    void customInit();
    void layoutSubviews() override;
};

} // namespace app
