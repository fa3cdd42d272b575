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
    void setImageView(std::weak_ptr<kd::KDImageView> view) { m_imageView = std::move(view); }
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
    // Builds the outlets every deal item view has, inside `content` (the views of the item's
    // layout), with the picture's frame at `pictureRect`.
    void buildParts(ui::View& content, ui::Rect pictureRect);
    // The label colours and the price font every deal item view shares.
    void applyLabelLook();

private:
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
