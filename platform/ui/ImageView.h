/*
 * Declares an image view in which the image, highlighted image and highlight setters redisplay at
 * once. The animation setters only store their values, so new animation images show only at the
 * next startAnimating(), stopAnimating() or other redisplaying call. Duration and repeat count are
 * kept for callers to read back.
 */
#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

class Image;

// Shows a picture (through its layer's contents), or cycles through animation images while
// animating. Sizes to its picture; not interactive by default.
class ImageView : public View {
    BASE_CLASS(ImageView)
public:
    static std::shared_ptr<ImageView> create(Rect frame = {}) { return make<ImageView>(frame); }
    // Framed at the origin with the picture's size.
    static std::shared_ptr<ImageView> create(std::shared_ptr<Image> const& image);
    void initWithFrame(Rect frame) override;

    std::shared_ptr<Image> const& image() const { return m_image; }
    // Answers the plain image, not currentImage(), so highlighting or animating does not change
    // it.
    std::shared_ptr<Image> displayedImage() const override { return m_image; }
    void setImage(std::shared_ptr<Image> image);
    std::shared_ptr<Image> const& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // The picture on screen now.
    std::shared_ptr<Image> currentImage() const;

    std::vector<std::shared_ptr<Image>> const& animationImages() const { return m_animationImages; }
    // Replacing the images while animating leaves the layer showing the old first image until the
    // next redisplay.
    void setAnimationImages(std::vector<std::shared_ptr<Image>> images) { m_animationImages = std::move(images); }
    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double seconds) { m_animationDuration = seconds; }
    int animationRepeatCount() const { return m_repeatCount; }
    void setAnimationRepeatCount(int count) { m_repeatCount = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    Size sizeThatFits(Size size) const override;

private:
    void showCurrent();

    std::shared_ptr<Image> m_image;
    std::shared_ptr<Image> m_highlightedImage;
    bool m_highlighted = false;
    std::vector<std::shared_ptr<Image>> m_animationImages;
    double m_animationDuration = 0;
    int m_repeatCount = 0;
    // Set only by startAnimating() when there are images, and cleared by stopAnimating().
    bool m_animating = false;
};

} // namespace ui
