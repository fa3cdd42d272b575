#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
}

namespace app {

// What the deal lists show under their rows once the last page has arrived: a white view with
// the "that's all" picture centred in it. The lists set it as the table's footer view. Main
// thread only.
class VelmoLoadMoreFinishTipView : public ui::View {
    BASE_CLASS(VelmoLoadMoreFinishTipView)
public:
    static constexpr char const* finishPicture = "bundle://common_loadmore_finish.png";
    static constexpr ui::Size pictureSize { 287, 25 };

    static std::shared_ptr<VelmoLoadMoreFinishTipView> create(ui::Rect frame) { return make<VelmoLoadMoreFinishTipView>(frame); }
    void initWithFrame(ui::Rect frame) override;
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> imageView() const { return m_imageView.lock(); }
    void setImageView(std::weak_ptr<ui::ImageView> view) { m_imageView = std::move(view); }

private:
    std::weak_ptr<ui::ImageView> m_imageView;
};

} // namespace app
