#pragma once

#include "app/views/list/VelmoMenuCell.h"

#include <memory>

namespace kd {
class KDImageView;
}
namespace ui {
class Label;
}

namespace app {

class VelmoRatingView;

// The list row of one shop (a VelmoShopListItem): its picture, name, item count, rating text and
// credit stars, on a swipe-menu cell whose option shows whether the shop is among the user's
// favourite shops. 88 points high. Made in code by the shop-list data source; main thread only.
class VelmoShopListCell : public VelmoMenuCell {
    BASE_CLASS(VelmoShopListCell)
public:
    static constexpr double rowHeight = 88;
    static constexpr char const* defaultPictureUrl = "bundle://posts_list_default@2x.png";
    static constexpr char const* starsForegroundUrl = "bundle://StarsForeground@2x.png";
    static constexpr char const* starsBackgroundUrl = "bundle://StarsBackground.png";
    static constexpr char const* favoriteImage = "bundle://favorite@2x.png";
    static constexpr char const* notFavoriteImage = "bundle://favorite_never@2x.png";

    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return rowHeight; }

    void initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void setObject(base::Value const& object) override;
    void prepareForReuse() override;
    void resetMenuButton() override;

    std::shared_ptr<kd::KDImageView> shopImageView() const { return m_shopImageView.lock(); }
    std::shared_ptr<ui::Label> shopTitleLabel() const { return m_shopTitleLabel.lock(); }
    std::shared_ptr<ui::Label> countLabel() const { return m_countLabel.lock(); }
    std::shared_ptr<ui::Label> rateLabel() const { return m_rateLabel.lock(); }
    std::shared_ptr<VelmoRatingView> rateView() const { return m_rateView.lock(); }
    std::shared_ptr<kd::KDImageView> tianMaoImageView() const { return m_tianMaoImageView.lock(); }

private:
    std::weak_ptr<kd::KDImageView> m_shopImageView;
    std::weak_ptr<ui::Label> m_shopTitleLabel;
    std::weak_ptr<ui::Label> m_countLabel;
    std::weak_ptr<ui::Label> m_rateLabel;
    std::weak_ptr<VelmoRatingView> m_rateView;
    std::weak_ptr<kd::KDImageView> m_tianMaoImageView;
};

} // namespace app
