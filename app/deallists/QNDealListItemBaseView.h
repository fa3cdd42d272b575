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

protected:
    // The picture's corner the state marks stand on: the list row's top-right corner is free; a
    // tile keeps that one for its favourite button.
    enum class MarkCorner {
        TopRight,
        BottomRight,
    };
    // Builds the outlets every deal item view has, inside `contentView` (the views of the item's
    // layout, a clear view over the item), with the picture's frame at `pictureRect` and the
    // state marks, each with its text over it, on the picture's `corner`.
    void buildParts(std::shared_ptr<ui::View> const& contentView, ui::Rect pictureRect, MarkCorner corner);
    // The label colours and the price font every deal item view shares.
    void applyLabelLook();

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
