/*
 * Runs the create-order screen. It builds a table over a bottom bar that holds the totals and a
 * submit button. A VelmoPaymentCreateOrderModel holds the order's state, and the table's rows are
 * rebuilt from the model's items whenever the quantity or the receiver changes. On load it shows
 * rows at once, then asks the model for receivers. Receiver rows call back here as delegates and
 * lead to the address list or the address form. Submit checks the model, creates the order, pays
 * through Alipay or WeChat, then forwards to an order page and takes this screen off the stack.
 */
#include "app/orders/order/VelmoPaymentCreateOrderVCL.h"

#include "app/navigation/VelmoForwardSegue.h"
#include "app/orders/addresses/VelmoAddressListVCL.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoPersonalAddressViewCTL.h"
#include "app/orders/order/VelmoPaymentCreateOrderDataSource.h"
#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "app/orders/payment/VelmoPaymentCreateOrderModel.h"
#include "app/records/orders/VelmoPaymentCreateOrderFinishBVO.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "app/views/controls/VelmoKeyboardController.h"
#include "framework/Core/Utilities/KDCoreUtil.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Regex.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>
#include <cmath>

namespace app {

void VelmoPaymentCreateOrderVCL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
    setParameters(params);
}

void VelmoPaymentCreateOrderVCL::setParameters(base::Value const& params)
{
    QNTableVCL::setParameters(params);
    // Each call starts a fresh model, so any receiver or quantity chosen before is dropped.
    m_model = VelmoPaymentCreateOrderModel::create();
    auto product = params["productVo"].objectAs<VelmoPaymentProductVo>();
    // A limit below 1 or above the stock becomes the stock. With 8 in stock, a limit of 0 becomes
    // 8 and a limit of 20 becomes 8. A missing product reaches the model as null.
    if (product && (product->maxBuyLimit < 1 || product->maxBuyLimit > product->stockCount))
        product->maxBuyLimit = product->stockCount;
    m_model->setProductVo(std::move(product));
    setModel(m_model);
}

void VelmoPaymentCreateOrderVCL::buildSceneViews()
{
    // Runs once; a later call finds the table already set and leaves every view as it is.
    if (tableView())
        return;
    auto root = view();
    auto const bounds = root->bounds();
    // The table stops bottomBarHeight short of the foot. The bar below it keeps to the bottom
    // through its flexible top margin.
    auto table = ui::TableView::create({ 0, 0, bounds.width(), bounds.height() - bottomBarHeight }, ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    table->setSeparatorStyle(ui::TableSeparatorStyle::None);
    root->addSubview(table);
    setTableView(table);

    auto bar = ui::View::create({ 0, bounds.height() - bottomBarHeight, bounds.width(), bottomBarHeight });
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    root->addSubview(bar);
    // The label runs from x 10 to 120 points short of the right edge, clear of the 100-wide submit
    // button that starts at width − 110.
    auto price = ui::Label::create({ 10, 0, bounds.width() - 130, bottomBarHeight });
    price->setFont(ui::Font::systemFont(15));
    bar->addSubview(price);
    m_bottomPriceLabel = price;
    // The button sits 8 points in from the bar's top and bottom.
    auto submit = ui::Button::create(ui::ButtonType::Custom, { bounds.width() - 110, 8, 100, bottomBarHeight - 16 });
    submit->setTitle(submitTitle, ui::ControlState::Normal);
    submit->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    submit->addTarget(std::static_pointer_cast<VelmoPaymentCreateOrderVCL>(shared_from_this()), &VelmoPaymentCreateOrderVCL::submitAction,
        ui::ControlEvent::TouchUpInside);
    bar->addSubview(submit);
    m_submitButton = submit;
}

void VelmoPaymentCreateOrderVCL::viewDidLoad()
{
    // The views are built first, so the table already exists when the base viewDidLoad runs.
    buildSceneViews();
    QNTableVCL::viewDidLoad();
    auto table = tableView();
    m_keyboardController = VelmoKeyboardController::create(table, keyboardOffset);
    qnAddBackButton();
    qnNaviTitleTextLabel(titleText);
    if (auto navigator = kdNavigatorView()) {
        // The table is moved to start below the navigator while its bottom stays put: its new
        // height is its old maxY minus the navigator's maxY.
        double const top = navigator->frame().maxY();
        auto frame = table->frame();
        table->setFrame({ frame.x(), top, frame.width(), frame.maxY() - top });
    }
    // This screen becomes the table's delegate, so tableViewWillDisplayCellForRowAtIndexPath can
    // wire each shown cell back to it.
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(std::static_pointer_cast<VelmoPaymentCreateOrderVCL>(shared_from_this())));

    // Rows show at once from what the model already holds; reloadReceivers then fetches the
    // addresses and redraws.
    resetOrderViews();
    reloadReceivers();

    view()->setBackgroundColor(ui::Color::whiteColor());
    auto const accent = kd::colorWithHex(accentHex);
    // A 1×1 image of the accent colour is stretched to fill the button's background.
    submitButton()->setBackgroundImage(kd::KDCoreUtil::imageWithColor(accent, { 0, 0, 1, 1 }), ui::ControlState::Normal);
    auto price = bottomPriceLabel();
    price->setBackgroundColor(ui::Color::clear());
    price->setTextColor(accent);
}

void VelmoPaymentCreateOrderVCL::viewWillLayoutSubviews()
{
    QNTableVCL::viewWillLayoutSubviews();
    if (m_keyboardController)
        m_keyboardController->setViewOriginY(static_cast<float>(view()->frame().y()));
}

ui::Rect VelmoPaymentCreateOrderVCL::getLoadingRect()
{
    auto table = tableView();
    return table ? table->frame() : ui::Rect {};
}

void VelmoPaymentCreateOrderVCL::reloadReceivers(std::shared_ptr<VelmoAddressListVo> const& saved)
{
    // The loading view stays up until one of the two callbacks below hides it.
    qnShowPopupLoadingView(std::string(loadingText), /*fullScreen=*/false);
    auto weak = base::weakFrom(this);
    m_model->getReceivers(
        {},
        base::bindWeak(weak, [saved](auto const& self, base::Value const&) {
            // The model has picked the receiver from the loaded list. A list that holds no address
            // at all (the server doesn't list the new one yet) would leave the order without one,
            // and the user only the form again: the address just saved is then the receiver,
            // when the server named its id (an order never names an address the server doesn't know).
            if (saved && saved->hasServerId() && !self->m_model->receiver())
                self->m_model->setReceiver(saved);
            // loadItems rebuilds the rows around whatever receiver the model now holds.
            self->loadItems();
            self->qnHidePopupLoadingView();
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const&) {
            self->qnHidePopupLoadingView();
            // The model has put the receiver-error row in place of the set-receiver row.
            self->showRows();
        }));
}

void VelmoPaymentCreateOrderVCL::showRows()
{
    // A new data source is made from the model's current items every time, so the table always
    // mirrors the model.
    setDataSource(VelmoPaymentCreateOrderDataSource::create(m_model->items()));
    if (auto table = tableView())
        table->reloadData();
}

void VelmoPaymentCreateOrderVCL::loadItems()
{
    // wrapperItems recomputes the model's items; showRows on its own, as after a failed receiver
    // load, uses the items the model already has.
    m_model->wrapperItems();
    showRows();
    resetPrice();
}

void VelmoPaymentCreateOrderVCL::resetPrice()
{
    auto label = bottomPriceLabel();
    if (!label)
        return;
    // The bar shows the model's total score and total price, with the price turned into yuan text
    // by the model.
    label->setText(base::format(totalsFormat, m_model->totalScore(), VelmoPaymentCreateOrderModel::yuanTextOf(m_model->totalPrice())));
}

void VelmoPaymentCreateOrderVCL::resetOrderViews()
{
    // Used after every quantity change, so the rows and the price follow the model together.
    loadItems();
    resetPrice();
}

std::shared_ptr<VelmoPaymentCreateOrderDealCountCell> VelmoPaymentCreateOrderVCL::getCountCell() const
{
    auto table = tableView();
    if (!table)
        return nullptr;
    // Only cells on screen are searched. When the count row is scrolled off, this returns null and
    // reloadCount does nothing.
    for (auto const& cell : table->visibleCells()) {
        if (auto count = std::dynamic_pointer_cast<VelmoPaymentCreateOrderDealCountCell>(cell))
            return count;
    }
    return nullptr;
}

void VelmoPaymentCreateOrderVCL::reloadCount()
{
    auto cell = getCountCell();
    if (!cell)
        return;
    int const count = m_model->productCount();
    // Minus is enabled from 2 up and plus below highestCount. With a ceiling of 5, a quantity of 5
    // disables plus and a quantity of 1 disables minus.
    cell->minusButton()->setEnabled(count >= 2);
    cell->plusButton()->setEnabled(count < highestCount());
}

std::int32_t VelmoPaymentCreateOrderVCL::highestCount() const
{
    auto const& product = m_model->productVo();
    // With no product, a limit of 0 is handed to the count item's rule.
    return VelmoPaymentCreateOrderDealCountItem::highestCount(product ? product->maxBuyLimit : 0);
}

void VelmoPaymentCreateOrderVCL::handleMinusBtnAction()
{
    // At 1 the tap changes nothing, but the views are still redrawn.
    if (m_model->productCount() >= 2)
        m_model->setProductCount(m_model->productCount() - 1);
    resetOrderViews();
}

void VelmoPaymentCreateOrderVCL::handlePlusBtnAction()
{
    // At the ceiling the tap changes nothing, but the views are still redrawn.
    if (m_model->productCount() < highestCount())
        m_model->setProductCount(m_model->productCount() + 1);
    resetOrderViews();
}

void VelmoPaymentCreateOrderVCL::submitAction()
{
    auto protector = shared_from_this();
    // orderProblem names whatever stops the order, or nothing. Only the no-receiver message gets
    // an alert that can lead on to the address screens.
    auto const problem = m_model->orderProblem();
    if (problem == VelmoPaymentCreateOrderModel::noReceiverMessage) {
        auto alert = EFAlertView::create(std::string(alertTitle), *problem,
            std::static_pointer_cast<EFAlertViewDelegate>(std::static_pointer_cast<VelmoPaymentCreateOrderVCL>(protector)), 0, { "确定", "取消" });
        if (auto detail = alert->detailLabel())
            detail->setTextAlignment(ui::TextAlignment::Center);
        // The tag lets EFAlertViewClickedButtonAtIndex tell this alert from the others; its button
        // 0 opens the receiver screens.
        alert->setTag(noReceiverAlertTag);
        alert->show();
        return;
    }
    if (problem)
        return showErrorAlert(alertTitle, *problem);
    qnShowPopupLoadingView(std::string(loadingText), /*fullScreen=*/true);
    auto weak = base::weakFrom(this);
    m_model->createOrder(
        {},
        base::bindWeak(weak, [](auto const& self, base::Value const& result) {
            self->qnHidePopupLoadingView();
            // A dictionary result carries the server's errorMessage and stops here. Any other
            // result means the order exists, and payment starts.
            if (result.isDictionary())
                return self->showErrorAlert(alertTitle, result["errorMessage"].toText());
            self->callPayApp();
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            self->qnHidePopupLoadingView();
            // A request failure goes to dealError, and payment never starts.
            self->dealError(error);
        }));
}

void VelmoPaymentCreateOrderVCL::callPayApp()
{
    auto const& channel = m_model->payChannel();
    // Any channel other than these two does nothing once the order is made.
    if (channel == "alipay")
        return callAlixPayApp();
    if (channel == "weixin")
        return callWeixinApp();
}

void VelmoPaymentCreateOrderVCL::callAlixPayApp()
{
    m_model->simpleAlixPay(paidBlock(/*postsNotification=*/true), payFailedBlock());
}

std::function<void()> VelmoPaymentCreateOrderVCL::paidBlock(bool postsNotification)
{
    // Shared by the Alipay and WeChat paths: an alert, an optional notification, then the forward
    // to the order list.
    return base::bindWeak(this, [postsNotification](auto const& self) {
        self->paySuccessAlert();
        if (postsNotification)
            self->pushPaySuccessNotification();
        self->forwardToPage(true);
    });
}

std::function<void(kd::KDErrorDescription const&)> VelmoPaymentCreateOrderVCL::payFailedBlock()
{
    return base::bindWeak(this, [](auto const& self, kd::KDErrorDescription const& error) {
        kd::showTextTip(*self, error.errorMessage.value_or(std::string {}));
        // A failed payment still leaves this screen, for the detail page of the order just
        // created.
        self->forwardToPage(false);
    });
}

void VelmoPaymentCreateOrderVCL::callWeixinApp()
{
    // Without WeChat installed, the order stays created but unpaid; only an alert shows, and no
    // forward happens.
    if (!sdk::Wechat::isInstalled()) {
        auto self = std::static_pointer_cast<VelmoPaymentCreateOrderVCL>(shared_from_this());
        auto alert = EFAlertView::create(std::nullopt, std::string(noWeixinText), std::static_pointer_cast<EFAlertViewDelegate>(self), 0, { "确定" });
        if (auto detail = alert->detailLabel())
            detail->setTextAlignment(ui::TextAlignment::Center);
        alert->setTag(noWeixinAlertTag);
        alert->show();
        return;
    }
    // This road posts no payment notification; only the Alipay one does.
    m_model->weixinPay(paidBlock(/*postsNotification=*/false), payFailedBlock());
}

void VelmoPaymentCreateOrderVCL::paySuccessAlert()
{
    EFAlertView::create(std::string(paidTitle), std::nullopt, {}, 0, { "确定" })->show();
}

void VelmoPaymentCreateOrderVCL::pushPaySuccessNotification()
{
    base::NotificationCenter::defaultCenter().post(paySuccessNotification);
}

void VelmoPaymentCreateOrderVCL::forwardToPage(bool success)
{
    auto protector = std::static_pointer_cast<VelmoPaymentCreateOrderVCL>(shared_from_this());
    // Both pages share the h5Order host. Success opens the list path; failure opens the detail
    // path with order_id, which is empty when the model holds no order number.
    auto const base = kd::HostTable::shared().baseUrl("h5Order");
    std::string url = base + orderListPath;
    if (!success) {
        auto const& answer = m_model->orderFinishBVO();
        url = base::appendQuery(base + orderDetailPath,
            base::Dictionary { { "order_id", answer && answer->orderNo ? *answer->orderNo : std::string {} } });
    }
    base::Dictionary params { { VelmoForwardSegue::routeKey, orderPageRoute } };
    // A URL that fails to parse leaves only the route in the parameters.
    if (auto parsed = net::Url::parse(url))
        params.set("url", base::Value(std::static_pointer_cast<base::Object>(parsed)));
    // The navigation controller is read before the forward, which may change the stack.
    auto navigation = navigationController();
    VelmoForwardSegue::ForwardTo(base::Value(std::move(params)), protector);
    // The order page takes this screen's place: going back from it skips the order just made.
    if (navigation) {
        auto stack = navigation->viewControllers();
        std::erase(stack, std::static_pointer_cast<ui::ViewController>(protector));
        navigation->setViewControllers(std::move(stack), /*animated=*/false);
        return;
    }
    // Outside a navigation stack, the screen only detaches from its parent.
    removeFromParentViewController();
}

void VelmoPaymentCreateOrderVCL::showErrorAlert(std::string const& title, std::string const& message)
{
    auto alert = EFAlertView::create(title, message, {}, 0, { "确定" });
    if (auto detail = alert->detailLabel())
        detail->setTextAlignment(ui::TextAlignment::Center);
    alert->show();
}

void VelmoPaymentCreateOrderVCL::receiverAction()
{
    // With a receiver, or after the address load failed, the user picks from the list. With no
    // address at all, they go straight to the form to add one.
    if (m_model->receiver() || m_model->getAddressError())
        return openAddressList();
    openAddressForm();
}

void VelmoPaymentCreateOrderVCL::openAddressList()
{
    auto list = std::dynamic_pointer_cast<VelmoAddressListVCL>(ui::StoryboardRegistry::shared().instantiateInitial("VelmoAddress"));
    auto navigation = navigationController();
    // If the storyboard yields no list, or there is no navigation controller, the tap does
    // nothing.
    if (!list || !navigation)
        return;
    auto weak = base::weakFrom(this);
    std::weak_ptr<VelmoAddressListVCL> weakList = list;
    // The list is captured weakly in its own callback so the callback doesn't keep it alive;
    // takeChosenAddress needs the list to check what it shows.
    list->setAddressListCallBack(base::bindWeak(weak, [weakList](auto const& self, std::shared_ptr<VelmoAddressListVo> const& address) {
        if (auto chooser = weakList.lock())
            self->takeChosenAddress(address, *chooser);
    }));
    auto marked = m_model->receiver();
    // Without a receiver, the list still gets an address to mark: a fresh one whose id is "-1".
    if (!marked) {
        marked = std::make_shared<VelmoAddressListVo>();
        marked->idStr = "-1";
    }
    list->setParameters(base::Dictionary { { "addressVo", base::Value(std::static_pointer_cast<base::Object>(marked)) } });
    navigation->pushViewController(list, /*animated=*/true);
}

void VelmoPaymentCreateOrderVCL::takeChosenAddress(std::shared_ptr<VelmoAddressListVo> const& address, VelmoAddressListVCL const& list)
{
    // The list hands back the address tapped or found, or, when it found none, the one it was
    // given: the placeholder of an order without an address, or a receiver it no longer lists.
    // Once it has loaded, its rows are the user's addresses as they stand; before that an address
    // is taken as it is.
    bool const loaded = list.hasLoadedList();
    // A listed address, or any address with a server id before the list has loaded, becomes the
    // receiver. The listed copy is preferred, since it is the address as it now stands.
    if (address && address->hasServerId()) {
        auto listed = loaded ? list.listedAddress(address->idStr) : nullptr;
        if (!loaded || listed) {
            m_model->setReceiver(listed ? listed : address);
            return loadItems();
        }
    }
    // Otherwise the receiver is kept, unless the loaded list no longer has it.
    if (auto const& receiver = m_model->receiver(); receiver && loaded && !list.listedAddress(receiver->idStr)) {
        // Deleted meanwhile: the receiver is chosen again, as when the screen opened.
        m_model->setReceiver(nullptr);
        loadItems();
        // The rows are redrawn without the old receiver first; the reload then picks a receiver
        // again.
        return reloadReceivers();
    }
    // No usable choice: the rows are redrawn around the receiver as it was.
    loadItems();
}

void VelmoPaymentCreateOrderVCL::openAddressForm()
{
    auto form = std::dynamic_pointer_cast<VelmoPersonalAddressViewCTL>(
        ui::StoryboardRegistry::shared().instantiate("VelmoAddress", "VelmoAddressDetailCTL"));
    auto navigation = navigationController();
    if (!form || !navigation)
        return;
    form->setParameters(base::Dictionary {
        { "addressStyle", 2 }, { "addressListVCL", base::Value(std::static_pointer_cast<base::Object>(shared_from_this())) } });
    auto weak = base::weakFrom(this);
    // After a save the receivers are reloaded with the saved address, so an order can take it even
    // if the server's list is still empty.
    form->setAddAddressallBack(base::bindWeak(weak, [](auto const& self, std::shared_ptr<VelmoAddressListVo> const& saved) {
        self->reloadReceivers(saved);
    }));
    navigation->pushViewController(form, /*animated=*/true);
}

void VelmoPaymentCreateOrderVCL::gotoAdressFromTitle(VelmoPaymentCreateOrderReceiverTitleCell&)
{
    receiverAction();
}

void VelmoPaymentCreateOrderVCL::gotoAdressFromError(VelmoPaymentCreateOrderReceiverErrorCell&)
{
    receiverAction();
}

void VelmoPaymentCreateOrderVCL::gotoAdressFromSetting(VelmoPaymentCreateOrderReceiverSetCell&)
{
    receiverAction();
}

void VelmoPaymentCreateOrderVCL::EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index)
{
    // Only the no-receiver alert's first button acts; every other alert and button just closes.
    if (alert.tag() == noReceiverAlertTag && index == 0)
        receiverAction();
}

void VelmoPaymentCreateOrderVCL::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path)
{
    QNTableVCL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    auto self = std::static_pointer_cast<base::Object>(shared_from_this());
    // Cells are reused, so their delegates are set each time a cell is shown rather than once when
    // it is made; each cell holds this screen weakly.
    if (auto count = dynamic_cast<VelmoPaymentCreateOrderDealCountCell*>(&cell)) {
        // The count field's keyboard gets the keyboard controller's accessory view, or none if the
        // controller doesn't exist yet.
        count->countField()->setInputAccessoryView(m_keyboardController ? m_keyboardController->getAccessoryView() : nullptr);
        count->countField()->setDelegate(std::static_pointer_cast<VelmoPaymentCreateOrderVCL>(self));
        count->setDelegate(self);
    } else if (auto title = dynamic_cast<VelmoPaymentCreateOrderReceiverTitleCell*>(&cell)) {
        title->setDelegate(self);
    } else if (auto error = dynamic_cast<VelmoPaymentCreateOrderReceiverErrorCell*>(&cell)) {
        error->setDelegate(self);
    } else if (auto set = dynamic_cast<VelmoPaymentCreateOrderReceiverSetCell*>(&cell)) {
        set->setDelegate(self);
    }
}

void VelmoPaymentCreateOrderVCL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    QNTableVCL::scrollViewDidScroll(scrollView);
    // Any scroll closes the keyboard, which ends editing of the quantity field.
    view()->endEditing(true);
}

bool VelmoPaymentCreateOrderVCL::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, base::Range range,
    std::string const& text)
{
    // Builds the field's text as it would be after this edit, with the range counted in UTF-16
    // units.
    auto const proposed = base::utf16ReplaceRange(field.text(), range, text);
    // An edit that would empty the field is refused, so deleting can never leave it blank.
    if (proposed.empty())
        return false;
    // Only digits pass: "3a" or "-1" shows a tip and is refused.
    static base::Regex const digits("^\\d+$");
    if (!digits.wholeMatch(proposed)) {
        kd::showTextTip(*this, notIntegerText);
        return false;
    }
    auto const value = VelmoPaymentCreateOrderModel::wholeNumberOf(proposed);
    // Values such as "0" or "00" are refused with a tip.
    if (value < 1) {
        kd::showTextTip(*this, belowOneText);
        return false;
    }
    // Past the product's limit, or past the most any order carries when it has none, the
    // quantity stops there.
    auto const limit = highestCount();
    // Example: with a ceiling of 5, typing 7 sets the model to 5, writes "5" into the field, and
    // returns false so the typed 7 is not applied.
    bool const overLimit = value > limit;
    m_model->setProductCount(overLimit ? limit : static_cast<std::int32_t>(value));
    if (overLimit) {
        kd::showTextTip(*this, base::format(overLimitFormat, limit));
        // The field shows the quantity ordered, not the one typed.
        field.setText(base::format("%d", limit));
    }
    // The price and the buttons follow the model whether or not the edit goes through.
    resetPrice();
    reloadCount();
    return !overLimit;
}

void VelmoPaymentCreateOrderVCL::textFieldDidEndEditing(ui::TextField& field)
{
    // Only a tip is shown; the model keeps the last quantity it accepted.
    if (VelmoPaymentCreateOrderModel::wholeNumberOf(field.text()) < 1)
        kd::showTextTip(*this, belowOneText);
}

} // namespace app
