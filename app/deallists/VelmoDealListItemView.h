#pragma once

#include "app/deallists/QNDealListItemBaseView.h"

namespace app {

// The item view of a list row: the picture on the left, the title beside it (two lines at most),
// the price row below the title and the tag row along the picture's bottom. White. Made by its
// cell; main thread only.
class VelmoDealListItemView : public QNDealListItemBaseView {
    BASE_CLASS(VelmoDealListItemView)
public:
    static constexpr char const* defaultPictureUrl = "bundle://common_list_default@2x.png";
    static constexpr double titleMaxHeight = 35;

    static std::shared_ptr<VelmoDealListItemView> create(ui::Rect frame) { return make<VelmoDealListItemView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    void layoutSubviews() override;

    ui::Rect imageViewRect() const { return m_imageViewRect; }
    void setImageViewRect(ui::Rect rect) { m_imageViewRect = rect; }

private:
    ui::Rect m_imageViewRect;
};

} // namespace app
