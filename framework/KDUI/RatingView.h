#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
}

namespace kd {

// A rating from 0 to 5 as a row of stars: the full stars ("bundle://StarsForeground.png") over
// the empty ones ("bundle://StarsBackground.png"), both unscaled at the left edge, the full row
// cut off at rating / 5 of the empty row's width. Ratings are not clamped: above 5 every star
// shows. Until the first setRating the full row shows whole. Main thread only.
class RatingView : public ui::View {
    BASE_CLASS(RatingView)
public:
    static std::shared_ptr<RatingView> create(ui::Rect frame = {}) { return make<RatingView>(frame); }
    static std::shared_ptr<RatingView> fromNib(ui::Rect frame);

    void initWithFrame(ui::Rect frame) override;
    virtual void initWithCoder(ui::Rect frame);

    float rating() const { return m_rating; }
    void setRating(float rating);
    std::shared_ptr<ui::ImageView> const& backgroundImageView() const { return m_backgroundImageView; }
    std::shared_ptr<ui::ImageView> const& foregroundImageView() const { return m_foregroundImageView; }

private:
    void commonInit();

    float m_rating = 0;
    std::shared_ptr<ui::ImageView> m_backgroundImageView;
    std::shared_ptr<ui::ImageView> m_foregroundImageView;
};

} // namespace kd
