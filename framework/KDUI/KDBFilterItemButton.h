#pragma once

#include "platform/ui/Button.h"

#include <memory>
#include <optional>
#include <string>

namespace kd {

class KDBFilterBarArrowView;
class KDImageView;

// One button of the category filter bar. Its filterButtonType (the item's buttonType) decides
// what it shows and where: 0 and 1 a title with an arrow beside it (0 cannot be tapped), 2 a
// 20-point picture at the left and the title after it, 3 the title and its picture centred,
// 4 a 25-point picture at the right and no title, 5 the title in a slot at the right and no
// picture, 6 a small category icon (tagView), the title and the arrow centred; any other value
// as 1. The bar makes and owns it. Main thread only.
class KDBFilterItemButton : public ui::Button {
    BASE_CLASS(KDBFilterItemButton)
public:
    static constexpr double titleFontSize = 15;

    // The plain initialiser: the button and its tag view (zero frame, no touches). A button made
    // with a frame alone (make) has no tag view, and lays out without one.
    static std::shared_ptr<KDBFilterItemButton> create();
    void initWithFrame(ui::Rect frame) override;
    void layoutSubviews() override;

    int filterButtonType() const { return m_filterButtonType; }
    void setFilterButtonType(int type) { m_filterButtonType = type; }
    std::optional<std::string> const& selectedBigImg() const { return m_selectedBigImg; }
    void setSelectedBigImg(std::optional<std::string> url) { m_selectedBigImg = std::move(url); }
    std::optional<std::string> const& normalBigImg() const { return m_normalBigImg; }
    void setNormalBigImg(std::optional<std::string> url) { m_normalBigImg = std::move(url); }
    std::shared_ptr<KDImageView> const& tagView() const { return m_tagView; }
    void setTagView(std::shared_ptr<KDImageView> view) { m_tagView = std::move(view); }

private:
    void makeTagView();

    int m_filterButtonType = 0;
    std::optional<std::string> m_selectedBigImg;
    std::optional<std::string> m_normalBigImg;
    std::shared_ptr<KDImageView> m_tagView;
    // Declared for a drawn arrow; nothing sets it.
    std::shared_ptr<KDBFilterBarArrowView> m_arrowView;
};

} // namespace kd
