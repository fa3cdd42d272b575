#pragma once

#include "app/deallists/QNDealItemViewParts.h"
#include "platform/ui/View.h"

#include <memory>

namespace app {

class VelmoDeleteLineLabel;

// The base of the deal-list item views, one deal each: the picture, the state pictures, the
// labels the drawing rule fills and the deal shown (userData). The views are held weakly (the
// view owns them as subviews); the picture view is made by the cell on first use and dropped on
// reuse. Main thread only.
class QNDealListItemBaseView : public ui::View
    , public QNDealItemViewParts {
    BASE_CLASS(QNDealListItemBaseView)
public:
    // Measuring width of the price labels.
    static constexpr double priceMeasureWidth = 200;

    // The price resized to its text; the list price beside it, 5 points to the right, its bottom
    // 1 point above the price's.
    void layoutSubviews() override;
    // Clears every text and drops the picture view (the shop badge on it is kept).
    virtual void prepareForReuse();

    std::shared_ptr<kd::KDImageView> tianMaoImageView() const override { return m_tianMaoImageView.lock(); }
    std::shared_ptr<kd::KDImageView> soldOutImageView() const override { return m_soldOutImageView.lock(); }
    std::shared_ptr<kd::KDImageView> todayImageView() const override { return m_todayImageView.lock(); }
    std::shared_ptr<kd::KDImageView> privilegeImageView() const override { return m_privilegeImageView.lock(); }
    std::shared_ptr<kd::KDImageView> imageView() const { return m_imageView.lock(); }
    // Makes the picture view at `frame` as the item's imageView, with the shop badge on its
    // corner. It goes behind the item's other parts, so the state marks stand over the picture.
    std::shared_ptr<kd::KDImageView> makeImageView(ui::Rect frame);
    std::shared_ptr<ui::Label> titleLabel() const override { return m_titleLabel.lock(); }
    std::shared_ptr<ui::Label> postLabel() const override { return m_postLabel.lock(); }
    std::shared_ptr<ui::Label> pointLabel() const override { return m_pointLabel.lock(); }
    std::shared_ptr<ui::Label> discountLabel() const override { return m_discountLabel.lock(); }
    std::shared_ptr<ui::Label> soldCountLabel() const override { return m_soldCountLabel.lock(); }
    std::shared_ptr<ui::Label> marketPriceLabel() const override;
    std::shared_ptr<ui::Label> priceLabel() const override { return m_priceLabel.lock(); }
    std::shared_ptr<ui::Label> tipLabel() const override { return m_tipLabel.lock(); }
    std::shared_ptr<ui::Label> tipPrivilegeLabel() const override { return m_tipPrivilegeLabel.lock(); }
    std::shared_ptr<base::Object> const& userData() const { return m_userData; }
    void setUserData(std::shared_ptr<base::Object> data) override { m_userData = std::move(data); }

    // The state badges' sizes: the not-begun, sold-out or ended badge with its text over it, the
    // mobile-only badge with its text, the new-today badge. The space between badges stacked in
    // the room the title leaves.
    static constexpr double stateBadgeWidth = 40;
    static constexpr double privilegeBadgeWidth = 40;
    static constexpr double todayBadgeWidth = 28;
    static constexpr double badgeHeight = 16;
    static constexpr double badgeGap = 2;
    // The grounds of a badge's text standing without its picture: the state's and the mobile-only one's.
    static constexpr long stateGroundHex = 0x666666;
    static constexpr long privilegeGroundHex = 0xE63B53;

protected:
    // Builds the outlets every deal item view has, inside `contentView` (the views of the item's
    // layout, a clear view over the item), with the picture's frame at `pictureRect`. The state
    // badges go at the end of the title once it is laid out (layoutBadges).
    void buildParts(std::shared_ptr<ui::View> const& contentView, ui::Rect pictureRect);
    // The label colours and the price font every deal item view shares.
    void applyLabelLook();
    // The room the title leaves at its end, for the first badge that shows: the sold-out badge's
    // width + 5 (where `soldOutCounts`), the today badge's + 12, the mobile-only badge's + 12;
    // a state or mobile-only text that shows without its picture, its badge's width + 5; else
    // `plain`.
    double titleReserve(double plain, bool soldOutCounts) const;
    // A tile's title (below its picture) keeps its x, y and height and runs to the tile's right
    // edge less titleReserve(5, `soldOutCounts`); the badges that show stand in that room.
    void layoutTileTitle(bool soldOutCounts);
    // The points label sized to its text, its right edge `margin` from the item's right edge, at
    // its own y: clear of the list price beside the price.
    void fitPointsAtRight(double margin);
    // Stacks the badges that show, top down from the title's top, in the room right of the title:
    // the state badge (or its text alone), the today badge, the mobile-only badge (or its text
    // alone). A text shown without its picture stands on a ground of its own, so it reads on
    // whatever lies behind the item.
    void layoutBadges();

private:
    // The view buildParts filled; the picture goes behind it.
    std::weak_ptr<ui::View> m_partsView;
    std::weak_ptr<kd::KDImageView> m_tianMaoImageView;
    std::weak_ptr<kd::KDImageView> m_soldOutImageView;
    std::weak_ptr<kd::KDImageView> m_todayImageView;
    std::weak_ptr<kd::KDImageView> m_privilegeImageView;
    std::weak_ptr<kd::KDImageView> m_imageView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::Label> m_postLabel;
    std::weak_ptr<ui::Label> m_pointLabel;
    std::weak_ptr<ui::Label> m_discountLabel;
    std::weak_ptr<ui::Label> m_soldCountLabel;
    std::weak_ptr<VelmoDeleteLineLabel> m_marketPriceLabel;
    std::weak_ptr<ui::Label> m_priceLabel;
    std::weak_ptr<ui::Label> m_tipLabel;
    std::weak_ptr<ui::Label> m_tipPrivilegeLabel;
    std::shared_ptr<base::Object> m_userData;
};

// The width a label's text takes within the constraint, with the label's font.
ui::Size fittedTextSize(ui::Label const& label, ui::Size constraint);

} // namespace app
