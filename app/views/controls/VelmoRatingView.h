#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
}

namespace app {

// A rating from 0 to 5 as two rows of stars: the full row behind, and the filled row in front,
// clipped to rating / 5 of the background's width. Both pictures sit at the left edge, unscaled;
// the owner gives them their pictures. The background fills the view and the foreground takes
// the view's height at each layout. Main thread only.
class VelmoRatingView : public ui::View {
    BASE_CLASS(VelmoRatingView)
public:
    static std::shared_ptr<VelmoRatingView> create(ui::Rect frame = {}) { return make<VelmoRatingView>(frame); }
    static std::shared_ptr<VelmoRatingView> fromNib(ui::Rect frame);
    void initWithFrame(ui::Rect frame) override;
    virtual void initWithCoder(ui::Rect frame);
    void commonInit();

    double rating() const { return m_rating; }
    void setRating(double rating);
    std::shared_ptr<ui::ImageView> backgroundImageView() const { return m_backgroundImageView.lock(); }
    std::shared_ptr<ui::ImageView> foregroundImageView() const { return m_foregroundImageView.lock(); }

    void layoutSubviews() override;

private:
    double m_rating = 0;
    std::weak_ptr<ui::ImageView> m_backgroundImageView;
    std::weak_ptr<ui::ImageView> m_foregroundImageView;
};

} // namespace app
