#pragma once

#include "app/navigation/QNTableVCL.h"
#include "app/orders/order/VelmoPaymentCreateOrderDealCountCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverErrorCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverSetCell.h"
#include "app/orders/order/VelmoPaymentCreateOrderReceiverTitleCell.h"
#include "app/views/alerts/EFAlertView.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
}

namespace app {

class VelmoAddressListVCL;
class VelmoKeyboardController;
class VelmoPaymentCreateOrderModel;
struct VelmoAddressListVo;

// The order screen: one product ("productVo", a VelmoPaymentProductVo) with its style, a
// quantity stepper, the receiver (or a prompt to set one), the postage, its note and the pay
// method, with the totals "积分+元" and the submit button at the bottom. Submitting creates the
// order, asks the server for its payment and pays through Alipay (or WeChat); after the outcome
// the screen hands over to the H5 order list (paid) or to the new order's page (not paid) and
// leaves the navigation stack. Paid through Alipay, it posts QNPaySuccessDidNotification.
//
// No order goes out without a receiver the server keeps and a price that is a number: submitting
// then asks for a receiver, or says why the order can't be made. The receiver is an address the
// address screens handed back (never the list's "-1" placeholder, nor one deleted meanwhile),
// and the quantity field shows the quantity ordered.
//
// Opened as the scene "VelmoPaymentCreateOrderVCL" of the storyboard "VelmoPaymentCreateOrder"
// or by class name. The screen owns its model, whose callbacks hold the screen weakly: a reply
// that comes after the screen closed is dropped. Main thread only.
class VelmoPaymentCreateOrderVCL : public QNTableVCL
    , public EFAlertViewDelegate
    , public ui::TextFieldDelegate
    , public VelmoPaymentCreateOrderReceiverTitleCellDelegate
    , public VelmoPaymentCreateOrderReceiverErrorCellDelegate
    , public VelmoPaymentCreateOrderReceiverSetCellDelegate
    , public VelmoPaymentCreateOrderDealCountCellDelegate {
    BASE_CLASS(VelmoPaymentCreateOrderVCL)
public:
    static constexpr char const* storyboardName = "VelmoPaymentCreateOrder";
    static constexpr char const* route = "VelmoPaymentCreateOrder@VelmoPaymentCreateOrderVCL";
    static constexpr char const* paySuccessNotification = "QNPaySuccessDidNotification";
    static constexpr char const* titleText = "确认订单";
    static constexpr char const* submitTitle = "提交订单";
    static constexpr char const* loadingText = "正在加载";
    static constexpr char const* totalsFormat = "%@积分+%@元";
    static constexpr char const* alertTitle = "提示";
    static constexpr char const* noWeixinText = "您还没有安装微信的客户端，请先装。";
    static constexpr char const* paidTitle = "付款成功";
    static constexpr char const* notIntegerText = "数量必须为整数";
    static constexpr char const* belowOneText = "数量不能小于1";
    static constexpr char const* overLimitFormat = "最多只能买%d件商品";
    static constexpr char const* orderListPath = "/orders/h5/get_order_list";
    static constexpr char const* orderDetailPath = "/orders/h5/get_order_detail";
    static constexpr char const* orderPageRoute = "KDBWebViewCTL@VelmoInteractionWapWebVCL";
    static constexpr int noReceiverAlertTag = 3242;
    static constexpr int noWeixinAlertTag = 3243;
    static constexpr long accentHex = 0xE63955;
    static constexpr double bottomBarHeight = 50;
    static constexpr float keyboardOffset = 40.0f;

    static std::shared_ptr<VelmoPaymentCreateOrderVCL> create(base::Value const& params = {})
    {
        return makeWithParams<VelmoPaymentCreateOrderVCL>(params);
    }

    void initWithParams(base::Value const& params) override;
    // Makes the model with "productVo"; a limit below 1 or above the stock becomes the stock.
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    ui::Rect getLoadingRect() override;

    void loadItems() override;
    void resetPrice();
    void reloadCount();
    // The highest quantity of this order: the product's limit, or without one the most pieces
    // any order carries.
    std::int32_t highestCount() const;
    void resetOrderViews();
    std::shared_ptr<VelmoPaymentCreateOrderDealCountCell> getCountCell() const;

    void handleMinusBtnAction() override;
    void handlePlusBtnAction() override;
    void submitAction();

    void callPayApp();
    void callAlixPayApp();
    void callWeixinApp();
    // A payment's end on this screen: paid alerts (the Alipay road also posts the paid notice)
    // and goes on to the order page; failed shows the reason and goes on too.
    std::function<void()> paidBlock(bool postsNotification);
    std::function<void(kd::KDErrorDescription const&)> payFailedBlock();
    void paySuccessAlert();
    void pushPaySuccessNotification();
    void forwardToPage(bool success);
    void showErrorAlert(std::string const& title, std::string const& message);

    void receiverAction();
    void gotoAdressFromTitle(VelmoPaymentCreateOrderReceiverTitleCell& cell) override;
    void gotoAdressFromError(VelmoPaymentCreateOrderReceiverErrorCell& cell) override;
    void gotoAdressFromSetting(VelmoPaymentCreateOrderReceiverSetCell& cell) override;

    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, base::Range range, std::string const& text) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    std::shared_ptr<VelmoPaymentCreateOrderModel> const& orderModel() const { return m_model; }
    std::shared_ptr<ui::Label> bottomPriceLabel() const { return m_bottomPriceLabel.lock(); }
    std::shared_ptr<ui::Button> submitButton() const { return m_submitButton.lock(); }
    std::shared_ptr<VelmoKeyboardController> const& keyboardController() const { return m_keyboardController; }

private:
    void buildSceneViews();
    // Shows the model's current rows without building them again.
    void showRows();
    // The loading view while the addresses load, then the rows with the receiver the model picks
    // (a failed load leaves the rows as they are, with the receiver-error row). An address the
    // user has just saved from this screen is the receiver only when the loaded list holds none.
    void reloadReceivers(std::shared_ptr<VelmoAddressListVo> const& saved = nullptr);
    void openAddressList();
    void openAddressForm();
    // The address list's answer: a real address it lists (or couldn't check) becomes the
    // receiver; a receiver the loaded list no longer holds is dropped, and the user's default
    // address loaded again in its place, as when the screen opened.
    void takeChosenAddress(std::shared_ptr<VelmoAddressListVo> const& address, VelmoAddressListVCL const& list);

    std::shared_ptr<VelmoPaymentCreateOrderModel> m_model;
    std::weak_ptr<ui::Label> m_bottomPriceLabel;
    std::weak_ptr<ui::Button> m_submitButton;
    std::shared_ptr<VelmoKeyboardController> m_keyboardController;
};

} // namespace app
