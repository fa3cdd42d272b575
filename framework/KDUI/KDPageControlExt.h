#pragma once

#include "platform/ui/PageDots.h"

#include <memory>

namespace ui {
class Image;
}

namespace kd {

// A page control that can show its dots as two pictures: activeImage for the current page and
// inactiveImage for every other one. Until activeImage is set its dots are the plain control's.
// The dots are redrawn whenever the current page is set. Owned by its superview; main thread only.
class KDPageControlExt : public ui::PageDots {
    BASE_CLASS(KDPageControlExt)
public:
    static std::shared_ptr<KDPageControlExt> create(ui::Rect frame = {}) { return make<KDPageControlExt>(frame); }

    std::shared_ptr<ui::Image> const& activeImage() const { return m_activeImage; }
    void setActiveImage(std::shared_ptr<ui::Image> image) { m_activeImage = std::move(image); }
    std::shared_ptr<ui::Image> const& inactiveImage() const { return m_inactiveImage; }
    void setInactiveImage(std::shared_ptr<ui::Image> image) { m_inactiveImage = std::move(image); }

    // Sets the page, then redraws the dots, even when the page stays the same.
    void setCurrentPage(int page) override;
    // Gives each dot its picture: an image view shows it, any other view takes it as its layer's
    // contents. Nothing without activeImage.
    void updateDots();

private:
    std::shared_ptr<ui::Image> m_activeImage;
    std::shared_ptr<ui::Image> m_inactiveImage;
};

} // namespace kd
