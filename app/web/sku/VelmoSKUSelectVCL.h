#pragma once

#include "app/navigation/QNBaseVCL.h"
#include "app/web/sku/VelmoSKUItem.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Label;
class ScrollView;
}

namespace app {

class VelmoSKUCell;
class VelmoSKUManager;
struct VelmoPaymentProductVo;

// The variant chooser of an own-shop product: one chip row per dimension, the price and stock of
// the combination chosen so far, and a button that takes the chosen variant on to the order
// screen (scene "VelmoPaymentCreateOrder@VelmoPaymentCreateOrderVCL", parameter "productVo"). Opened by
// the own-shop deal page with "product" (the product's order fields) and "skuInfo" (its variant
// information). Main thread only.
class VelmoSKUSelectVCL : public QNBaseVCL
    , public VelmoSKUCellDelegate {
    BASE_CLASS(VelmoSKUSelectVCL)
public:
    static constexpr char const* orderRoute = "VelmoPaymentCreateOrder@VelmoPaymentCreateOrderVCL";
    static constexpr char const* confirmTitle = "确定";

    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;

    void propertyDidSelected(std::int32_t dimension, std::string const& propertyId) override;
    // The button: with every dimension chosen, the order screen for that variant; else a tip
    // that names the first dimension still to choose.
    void confirmAction();
    // The order screen's product for the chosen variant; null until a variant is chosen.
    std::shared_ptr<VelmoPaymentProductVo> productForChoice() const;

    std::shared_ptr<VelmoSKUManager> const& manager() const { return m_manager; }
    std::vector<std::shared_ptr<VelmoSKUCell>> const& cells() const { return m_cells; }
    std::shared_ptr<ui::Label> priceLabel() const { return m_priceLabel.lock(); }
    std::shared_ptr<ui::Button> confirmButton() const { return m_confirmButton.lock(); }

private:
    void reloadCells();
    void updatePrice();
    // The in-stock entry of the variant information for the chosen values, when every
    // dimension has one.
    base::Value chosenProperty() const;

    base::Value m_product;
    base::Value m_skuInfo;
    std::shared_ptr<VelmoSKUManager> m_manager;
    std::vector<std::shared_ptr<VelmoSKUCell>> m_cells;
    std::weak_ptr<ui::ScrollView> m_scrollView;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::Label> m_priceLabel;
    std::weak_ptr<ui::Button> m_confirmButton;
};

} // namespace app
