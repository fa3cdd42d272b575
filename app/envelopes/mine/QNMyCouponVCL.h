#pragma once

#include "app/deallists/VelmoDealListVCL.h"
#include "app/envelopes/mine/QNMyCouponCell.h"

#include <memory>

namespace app {

class QNMyCouponModel;

// "我的优惠券": the shop coupons the user has won, as cards in their own colours. Tapping a card
// opens the page where the coupon is used (a plain web page, modal); its rules button opens the
// coupon rules page. Loads when its view loads; an empty list shows the no-data tip. A deal-list
// page: opened as the initial scene of the storyboard "QNMyCoupon", it draws its rows again at a
// sign-in and a sign-out, and an empty list ends without a footer. Main thread only.
class QNMyCouponVCL : public VelmoDealListVCL
    , public QNMyCouponCellDelegte {
    BASE_CLASS(QNMyCouponVCL)
public:
    static constexpr char const* titleText = "我的优惠券";
    static constexpr long backgroundHex = 0xECEBE8;
    static constexpr char const* useRoute = "KDBWebViewCTL@QNSimpleWebVCL";
    static constexpr char const* rulesRoute = "QNCouponRule";

    static std::shared_ptr<QNMyCouponVCL> create(base::Value const& params = {}) { return makeWithParams<QNMyCouponVCL>(params); }

    void initWithParams(base::Value const& params) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewDidLoad() override;
    void loadItems() override;
    void reloadTableAfterLoadItems();
    ui::Rect getLoadingRect() override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;

    void clickGuideRuleButton(QNMyCouponCell& cell) override;
    void cellSelected(QNMyCouponCell& cell) override;

    std::shared_ptr<QNMyCouponModel> couponModel() const;
};

} // namespace app
