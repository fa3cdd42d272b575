/*
 * Drives the delivery-address detail screen. setParameters decides from the opening parameters
 * whether the form is new, being edited or shown read-only. viewDidLoad then builds the table, the
 * custom navigator button, the hidden bottom bar and the picker, and asks for the city list. The
 * form object owns the entry rows, while this controller keeps the chosen province, city and
 * district and hands them to the form when saving. Save, delete and make-default requests go
 * through runRequest, which shows a blocking pop-up and sends the reply to dealAddressFinish or a
 * failure to dealError. Every asynchronous callback captures the controller weakly, so an answer
 * arriving after the screen is gone does nothing.
 */
#include "app/orders/addresses/VelmoPersonalAddressViewCTL.h"

#include "app/core/VelmoUtil.h"
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/orders/addresses/VelmoAddressBVO.h"
#include "app/orders/addresses/VelmoAddressCityVo.h"
#include "app/orders/addresses/VelmoAddressDetailModel.h"
#include "app/orders/addresses/VelmoAddressForm.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "app/orders/addresses/VelmoPersonalAddressDataSource.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

constexpr long backgroundHex = 0xF2F2F2;
// Screens taller than this many points get the taller footer and the lower delete button in
// loadFooterView.
constexpr double tallScreen = 480;
constexpr double footerHeight = 200;
// Height of the bottom bar holding the make-default button, laid along the view's bottom edge.
constexpr double bottomBarHeight = 50;
// The leading spaces push the text away from the left edge of the left-aligned, full-width delete
// button.
constexpr char const* deleteTitle = "     删除收货地址";
constexpr char const* setDefaultTitle = "设为默认地址";
constexpr char const* saveTitle = "保存";
constexpr char const* editTitle = "修改";
constexpr char const* goneText = "地址不存在或已删除";
constexpr char const* serverTroubleText = "工程师们正在抢修，请稍后再试";
constexpr char const* unstableText = "网络不稳定，请检查网络配置";

bool isTall()
{
    // Reads the main screen, not this view, so the answer does not depend on layout having run.
    return ui::Screen::main().bounds().height() > tallScreen;
}

} // namespace

void VelmoPersonalAddressViewCTL::initWithParams(base::Value const& params)
{
    // Base initialisation first, then the parsing that fixes the form kind and the edit state.
    QNTableVCL::initWithParams(params);
    setParameters(params);
}

void VelmoPersonalAddressViewCTL::setParameters(base::Value const& params)
{
    QNTableVCL::setParameters(params);
    // A fresh detail model on every call; detailModel() casts it back to reach the address
    // service.
    setModel(VelmoAddressDetailModel::create());
    m_blankAddressVo = std::make_shared<VelmoAddressCityVo>();
    // Stored in a weak_ptr, so this screen does not keep its opener alive.
    m_addressListVCL = params["addressListVCL"].objectAs<ui::ViewController>();
    m_isEdit = params["edit"].toBool();
    m_addressVo = params["addressVo"].objectAs<VelmoAddressListVo>();
    m_addressStyle = params["addressStyle"].toInt();
    // With an address, kind 3 forces editing; any other passed kind is replaced by the address's
    // isDefault flag (1 gives styleDefault, anything else styleNotDefault). Without one, the form
    // is a new, empty, editable address.
    if (m_addressVo) {
        if (m_addressStyle == styleEdit)
            m_isEdit = true;
        else
            m_addressStyle = m_addressVo->isDefault == 1 ? styleDefault : styleNotDefault;
    } else {
        m_addressStyle = styleNew;
        m_addressVo = std::make_shared<VelmoAddressListVo>();
        m_isEdit = true;
    }
    // Per-opening state: no pending success tip, and the picker's default rows at the top.
    m_tipString.clear();
    m_defaultProvinceRow = 0;
    m_defaultCityRow = 0;
    m_defaultAreaRow = 0;
}

std::shared_ptr<VelmoAddressDetailModel> VelmoPersonalAddressViewCTL::detailModel() const
{
    // Null if the model is not a VelmoAddressDetailModel; setParameters always sets one.
    return std::dynamic_pointer_cast<VelmoAddressDetailModel>(model());
}

double VelmoPersonalAddressViewCTL::navigationBarBottom()
{
    // The table is placed from here down, below the custom navigator view.
    return kdNavigatorView()->frame().maxY();
}

void VelmoPersonalAddressViewCTL::buildSceneViews()
{
    // Built only once: if a table view is already set, the scene views exist.
    if (tableView())
        return;
    auto root = view();
    auto const bounds = root->bounds();
    auto table = ui::TableView::create(bounds, ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    root->addSubview(table);
    setTableView(table);
    // Full width and bottomBarHeight tall, flush with the view's bottom; it stays hidden until
    // loadFooterView shows it for a non-default address.
    auto bar = ui::View::create({ 0, bounds.height() - bottomBarHeight, bounds.width(), bottomBarHeight });
    bar->setBackgroundColor(ui::Color::whiteColor());
    bar->setHidden(true);
    root->addSubview(bar);
    m_bottomBar = bar;
    // The bar offers what a non-default address viewed read-only can do: become the default.
    auto makeDefault = ui::Button::create(ui::ButtonType::Custom, { 10, 5, bounds.width() - 20, 40 });
    makeDefault->setTag(setDefaultButtonTag);
    makeDefault->setTitle(std::string(setDefaultTitle), ui::ControlState::Normal);
    makeDefault->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    makeDefault->titleLabel()->setFont(ui::Font::systemFont(15));
    makeDefault->setBackgroundImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://common_button_background@2x.png"),
        ui::ControlState::Normal);
    // The target is the controller through shared_from_this, so the controller must already be
    // owned by a shared_ptr when its view loads.
    makeDefault->addTarget(std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this()),
        &VelmoPersonalAddressViewCTL::defaultCurrentAddressDefault, ui::ControlEvent::TouchUpInside);
    bar->addSubview(makeDefault);
}

void VelmoPersonalAddressViewCTL::viewDidLoad()
{
    // The table must exist before the base's viewDidLoad and before anything below reads
    // tableView().
    buildSceneViews();
    QNTableVCL::viewDidLoad();
    auto const grey = kd::colorWithHex(backgroundHex);
    view()->setBackgroundColor(grey);
    view()->setClipsToBounds(true);
    auto table = tableView();
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableSeparatorStyle::SingleLine);
    table->setSeparatorColor(kd::colorWithHex(0xD3D3D3));
    // The controller is the table's delegate, which supplies the fixed row height.
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(
        std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this())));
    if (auto window = view()->window())
        window->setBackgroundColor(grey);

    // Order matters. buildRows makes m_form, which loadAddressInfo fills and updateButtonState
    // later toggles. loadFooterView needs the table and the bottom bar from buildSceneViews.
    buildRows();
    loadAddressInfo();
    loadFooterView();
    qnAddBackButton();
    qnNaviTitleTextLabel(titleText);
    auto navigator = kdNavigatorView();
    // The navigator's own title label, found by tag and kept weakly; it is null if the navigator
    // has none.
    m_titleLabel = std::dynamic_pointer_cast<ui::Label>(navigator->viewWithTag(qnchrome::titleLabelTag));
    auto frame = table->frame();
    double const top = navigationBarBottom();
    // Example: with the navigator ending at y 64 in a 568-high view, the table gets y 64 and
    // height 504.
    table->setFrame({ frame.x(), top, frame.width(), view()->frame().height() - top });

    double const width = view()->frame().width();
    // A 64x44 button at the navigator's right edge; its title and visibility are set by
    // updateButtonState.
    m_editOrSaveButton = ui::Button::create(ui::ButtonType::Custom, { width - 64, 0, 64, 44 });
    m_editOrSaveButton->titleLabel()->setFont(ui::Font::systemFont(15));
    m_editOrSaveButton->setTitleColor(ui::Color::darkGray(), ui::ControlState::Normal);
    m_editOrSaveButton->addTarget(std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this()),
        &VelmoPersonalAddressViewCTL::editOrSave, ui::ControlEvent::TouchUpInside);
    navigator->addSubview(m_editOrSaveButton);

    buildPicker();
    std::weak_ptr<VelmoPersonalAddressViewCTL> weak = std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this());
    // The city list arrives asynchronously and reaches the picker's data through
    // getAddressCityListFinish.
    detailModel()->addressManageService()->getCitiesList([weak](base::Value const& result) {
        if (auto self = weak.lock())
            self->getAddressCityListFinish(result);
    });
    // Needs both m_editOrSaveButton and m_form, so it runs only after both are built.
    updateButtonState();
    // Placeholder region values: ids of "-1" and a one-space name, set here rather than in
    // setParameters, so they hold only once the view has loaded.
    m_blankAddressVo->cityId = "-1";
    m_blankAddressVo->name = " ";
    m_blankAddressVo->parentId = "-1";
    m_blankAddressVo->pinyin = "";
}

void VelmoPersonalAddressViewCTL::buildRows()
{
    // The form gets the controller and the keyboard toolbar, and its rows become the objects the
    // data source shows.
    m_form = VelmoAddressForm::create(std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this()), keyboardToolbar());
    base::Array rows;
    for (auto const& row : m_form->rows())
        rows.push_back(row);
    // One section with an empty title, whose single item is the array of all the rows.
    setDataSource(VelmoPersonalAddressDataSource::create({ base::Value(std::move(rows)) }, { "" }));
}

ui::Rect VelmoPersonalAddressViewCTL::getLoadingRect()
{
    return tableFrame();
}

std::optional<double> VelmoPersonalAddressViewCTL::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath)
{
    return rowHeight;
}

void VelmoPersonalAddressViewCTL::viewWillAppear(bool animated)
{
    QNTableVCL::viewWillAppear(animated);
    // The custom bar carries the back and save buttons: the navigation's own bar stays hidden.
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, /*animated=*/false);
    auto table = tableView();
    if (table && !table->tableFooterView())
        loadFooterView();
    // An existing address is read again from the server each time the screen appears, so changes
    // saved on the edit screen pushed above it show on return.
    if (m_addressStyle == styleNotDefault || m_addressStyle == styleDefault)
        getAddressDetail();
}

void VelmoPersonalAddressViewCTL::viewDidAppear(bool animated)
{
    QNTableVCL::viewDidAppear(animated);
    // Only an editable form takes the focus; a read-only one leaves the keyboard down.
    if (!isEditable() || !m_form)
        return;
    // The name row must be on screen to take the focus.
    if (auto table = tableView())
        table->layoutIfNeeded();
    m_form->nameTextField()->becomeFirstResponder();
}

void VelmoPersonalAddressViewCTL::getAddressDetail()
{
    // Nothing to ask for without an id, as with a new address.
    if (m_addressVo->idStr.empty())
        return;
    std::weak_ptr<VelmoPersonalAddressViewCTL> weak = std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this());
    detailModel()->addressManageService()->getAddressDetail(
        base::Dictionary { { "id", m_addressVo->idStr } },
        [weak](base::Value const& result) {
            if (auto self = weak.lock())
                self->reloadAddressInfo(result["items"].objectAs<VelmoAddressListVo>());
        },
        [weak](kd::KDErrorDescription const& error) {
            if (auto self = weak.lock())
                self->dealError(error);
        });
}

void VelmoPersonalAddressViewCTL::reloadAddressInfo(std::shared_ptr<VelmoAddressListVo> const& address)
{
    if (!address)
        return;
    // An id of "0" marks an address the server no longer has. The failure tip shows, then after 2
    // seconds the screen pops itself if it still exists.
    if (address->idStr == "0") {
        kd::showFailTip(*this, goneText);
        std::weak_ptr<VelmoPersonalAddressViewCTL> weak = std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this());
        base::RunLoop::main().postDelayed(2.0, [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            if (auto navigation = self->navigationController())
                navigation->popViewController(/*animated=*/true);
        });
        return;
    }
    // Otherwise the server's copy replaces the current one and refills the form and the chosen
    // region.
    m_addressVo = address;
    loadAddressInfo();
}

void VelmoPersonalAddressViewCTL::loadAddressInfo()
{
    // Fills the inputs and takes over the address's region as the chosen province, city and
    // district.
    m_form->showAddress(*m_addressVo);
    takeRegionOf(*m_addressVo);
    // m_tipString is set by receiveAddressTip. It shows once, 1 second later. The lambda captures
    // a copy, so clearing the member right away keeps a later reload from showing it again without
    // emptying this tip.
    if (m_tipString.empty())
        return;
    std::weak_ptr<VelmoPersonalAddressViewCTL> weak = std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this());
    base::RunLoop::main().postDelayed(1.0, [weak, text = m_tipString] {
        if (auto self = weak.lock())
            kd::showSuccessTip(*self, text);
    });
    m_tipString.clear();
}

void VelmoPersonalAddressViewCTL::updateButtonState()
{
    // Editable means explicitly editing or a new address. The button then reads the save title,
    // otherwise the edit title, and the form's inputs follow.
    bool const editable = isEditable();
    m_editOrSaveButton->setHidden(false);
    m_editOrSaveButton->setTitle(std::string(editable ? saveTitle : editTitle), ui::ControlState::Normal);
    m_form->setEditable(editable);
    // Reloaded so cells redraw with the form's new editable state.
    tableView()->reloadData();
}

void VelmoPersonalAddressViewCTL::editOrSave()
{
    // Ignored while a request is loading, so repeated taps send one request.
    if (isLoading())
        return;
    // Holds a strong reference for the rest of the call; it is also the controller handed to the
    // forward segue.
    auto protector = shared_from_this();
    hideKeyboard();
    if (!isEditable()) {
        // Read-only existing address: opens a second copy of this screen as kind 3 with the same
        // address and opener, leaving this one below it.
        if (m_addressStyle == styleNotDefault || m_addressStyle == styleDefault) {
            base::Dictionary params;
            params.set("addressVo", m_addressVo);
            params.set("addressStyle", styleEdit);
            if (auto list = addressListVCL())
                params.set("addressListVCL", list);
            params.set(VelmoForwardSegue::routeKey, route);
            VelmoForwardSegue::ForwardTo(params, std::static_pointer_cast<ui::ViewController>(protector));
            return;
        }
        m_isEdit = true;
        updateButtonState();
        return;
    }
    // The first failing check stops the save with an alert, and nothing is sent.
    if (auto message = validationMessage()) {
        tipShow(alertTitle, *message);
        return;
    }
    // Region values come from the controller's picker choice, not from the form's text; the id and
    // default flag are the current address's own.
    VelmoAddressForm::Region const region { m_selectProvinceId, m_selectProvinceName, m_selectCityId, m_selectCityName, m_selectAreaId,
        m_selectAreaName };
    addOrEditAddress(m_form->saveFields(region, m_addressVo->idStr, m_addressVo->isDefault));
}

std::optional<std::string> VelmoPersonalAddressViewCTL::validationMessage() const
{
    // A city without districts leaves nothing to choose: an empty district then passes.
    bool const regionChosen = !m_selectProvinceId.empty() && !m_selectCityId.empty() && (!m_selectAreaId.empty() || m_areaList.empty());
    return m_form->validationMessage(regionChosen);
}

void VelmoPersonalAddressViewCTL::runRequest(char const* loadingText, int code, bool hideFirst,
    std::function<void(std::function<void(base::Value const&)>, std::function<void(kd::KDErrorDescription const&)>)> send)
{
    // Shown before the request goes: a request refused at once answers inside send(), and its
    // answer must find the pop-up up to take it down.
    qnShowPopupLoadingView(std::string(loadingText), /*fullScreen=*/true);
    std::weak_ptr<VelmoPersonalAddressViewCTL> weak = std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this());
    send(
        [weak, code, hideFirst](base::Value const& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            // dealAddressFinish hides both loading views again anyway, so hideFirst only moves
            // that hiding ahead of the notification.
            if (hideFirst) {
                self->qnHidePopupLoadingView();
                self->qnShowPageLoading(false);
            }
            // The list hears of the change, with the code as userInfo, before this screen leaves.
            self->showTipListNotify(code);
            self->dealAddressFinish(reply);
        },
        [weak](kd::KDErrorDescription const& error) {
            if (auto self = weak.lock())
                self->dealError(error);
        });
}

void VelmoPersonalAddressViewCTL::addOrEditAddress(base::Dictionary const& fields)
{
    auto service = detailModel()->addressManageService();
    // The kind decides: kind 2 adds, and every other kind edits. Example: a kind-3 form saves with
    // editedCode and hideFirst true, while a new address uses addedCode and hideFirst false.
    bool const adding = m_addressStyle == styleNew;
    std::weak_ptr<VelmoPersonalAddressViewCTL> weak = std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this());
    runRequest("正在保存", adding ? addedCode : editedCode, !adding, [service, fields, adding, weak](auto completion, auto failure) {
        if (!adding)
            return service->editAddress(fields, std::move(completion), std::move(failure));
        // The opener hears of the new address before the form returns to it.
        service->addAddress(
            fields,
            [weak, fields, completion = std::move(completion)](base::Value const& reply) {
                if (auto self = weak.lock())
                    self->announceAddedAddress(fields, reply);
                // completion runs even if the screen is gone; it then stops at its own weak check.
                completion(reply);
            },
            std::move(failure));
    });
}

void VelmoPersonalAddressViewCTL::announceAddedAddress(base::Dictionary const& fields, base::Value const& reply)
{
    // Only a reply with ret 0 reaches the callback, and only when a callback is set.
    if (!m_addAddressallBack || !reply.contains("ret") || reply["ret"].toInt() != 0)
        return;
    // The server's record of the new address when it sends one, else what was sent.
    auto const& data = reply["data"];
    std::shared_ptr<VelmoAddressListVo> saved;
    // A dictionary with a non-empty id counts as the server's record of the address.
    if (data.isDictionary() && !data["id"].toText().empty()) {
        saved = VelmoAddressBVO::wrapperAddressVo(data);
    } else {
        saved = std::make_shared<VelmoAddressListVo>();
        // Fallback: only these ten sent fields are copied, read as text by key; the id and default
        // flag stay as a new VelmoAddressListVo has them.
        auto text = [&](char const* key) { return fields.get(key).toText(); };
        saved->receiverName = text("receiver_name");
        saved->provinceId = text("province_id");
        saved->provinceName = text("province_name");
        saved->cityId = text("city_id");
        saved->cityName = text("city_name");
        saved->countyId = text("county_id");
        saved->countyName = text("county_name");
        saved->address = text("address");
        saved->mobile = text("mobile");
        saved->postCode = text("post_code");
    }
    // Called through a copy, so the callback may replace or clear m_addAddressallBack while it
    // runs.
    auto callback = m_addAddressallBack;
    callback(saved);
}

void VelmoPersonalAddressViewCTL::deleteCurrentAddress()
{
    // Confirmation alert tagged deletedCode; the request goes out only when the click handler sees
    // its first button.
    m_tips = EFAlertView::create(std::nullopt, std::string("确定要删除该地址吗？删除后将不可恢复"),
        std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this()), 0, { "确定", "取消" });
    m_tips->setTag(deletedCode);
    m_tips->show();
}

void VelmoPersonalAddressViewCTL::deleteCurrentAddressRequest()
{
    // Ignored for an address without an id.
    if (m_addressVo->idStr.empty())
        return;
    auto service = detailModel()->addressManageService();
    base::Dictionary params { { "id", m_addressVo->idStr } };
    // hideFirst is false, so the pop-up stays up until dealAddressFinish takes it down.
    runRequest("删除当前地址", deletedCode, false, [service, params](auto completion, auto failure) {
        service->getDeleteAddress(params, std::move(completion), std::move(failure));
    });
}

void VelmoPersonalAddressViewCTL::defaultCurrentAddressDefault()
{
    if (m_addressVo->idStr.empty())
        return;
    auto service = detailModel()->addressManageService();
    base::Dictionary params { { "id", m_addressVo->idStr } };
    // Sent from the bottom bar's button; on success it posts defaultSetCode and leaves the screen
    // like any other change.
    runRequest("设置默认地址", defaultSetCode, false, [service, params](auto completion, auto failure) {
        service->getDefaultAddress(params, std::move(completion), std::move(failure));
    });
}

void VelmoPersonalAddressViewCTL::EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index)
{
    // Only the alert currently held in m_tips counts, so a late answer from a replaced alert is
    // ignored.
    if (&alert != m_tips.get())
        return;
    // Any other answer lets the alert close itself, as it does after every button.
    if (alert.tag() == deletedCode && index == 0)
        deleteCurrentAddressRequest();
}

void VelmoPersonalAddressViewCTL::showTipListNotify(int code)
{
    // Posted with no sender; the code travels as the notification's user info.
    base::NotificationCenter::defaultCenter().post(willListTipNotification, nullptr, base::Value(code));
}

void VelmoPersonalAddressViewCTL::tipShow(std::string const& title, std::string const& detail)
{
    m_tips = EFAlertView::create(title, detail, std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this()), 0, { "确认" });
    // When the alert has a detail label, it is widened to 260 and centred.
    if (auto label = m_tips->detailLabel()) {
        auto frame = label->frame();
        label->setFrame({ frame.x(), frame.y(), 260, frame.height() });
        label->setTextAlignment(ui::TextAlignment::Center);
    }
    // messageAlertTag keeps this alert apart from the delete confirmation in the click handler.
    m_tips->setTag(messageAlertTag);
    m_tips->show();
}

void VelmoPersonalAddressViewCTL::dealAddressFinish(base::Value const& reply)
{
    auto protector = shared_from_this();
    qnHidePopupLoadingView();
    qnShowPageLoading(false);
    // A reply without ret 0 leaves the screen open with no message; only the loading views are
    // gone.
    if (!reply.contains("ret") || reply["ret"].toInt() != 0)
        return;
    auto navigation = navigationController();
    if (!navigation)
        return;
    // Returns to the opener if it still exists, popping every screen above it, such as the
    // read-only copy below an edit form. Otherwise it goes back one screen.
    if (auto target = addressListVCL()) {
        navigation->popToViewController(target, /*animated=*/true);
        return;
    }
    navigation->popViewController(/*animated=*/true);
}

void VelmoPersonalAddressViewCTL::dealError(kd::KDErrorDescription const& error)
{
    auto protector = shared_from_this();
    // A network status of 0 adds the no-network banner; the message choice below still runs.
    if (kd::KDNetworkApiAdapter::sharedInstance().networkStatus() == 0)
        qnchrome::showNoNetworkBanner();
    qnShowPageLoading(false);
    qnHidePopupLoadingView();
    // Loading state is cleared and the error is kept for the base screen before choosing what to
    // show.
    resetLoadState();
    setNetErrorDescription(std::make_shared<kd::KDErrorDescription>(error));
    int const code = error.errorCode;
    // The code chooses the message. Example: 10001 and above show the server's own text as a fail
    // tip; 404 and 500 to 10000 show the server-trouble alert; 401 goes to the login page;
    // anything else shows the API's non-blank refusal text or the unstable-network alert.
    if (code >= 10001) {
        kd::showFailTip(*this, error.errorMessage.value_or(std::string()));
        qnHidePopupLoadingView();
        return;
    }
    if ((code >= 500 && code <= 10000) || code == 404) {
        tipShow(alertTitle, serverTroubleText);
        return;
    }
    // NOTE: a refused sign-in goes to the shared router's passport entry, which this app never
    // fills: the form shows nothing and stays as it was.
    if (code == 401) {
        if (auto passport = VelmoForwardSingleton::sharedInstance()->passport())
            passport->openLoginPage({}, [] {});
        return;
    }
    // The address API's own refusal says why (an address deleted meanwhile: "地址不存在或已删除");
    // one of nothing but blanks says nothing.
    if (VelmoAddressManageService::isRefusal(error) && error.errorMessage && !kd::trim(*error.errorMessage).empty())
        return tipShow(alertTitle, *error.errorMessage);
    tipShow(alertTitle, unstableText);
}

std::shared_ptr<ui::Button> VelmoPersonalAddressViewCTL::resetButton(std::string const& title,
    void (VelmoPersonalAddressViewCTL::*action)(), ui::Rect frame, ui::View& container)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    auto table = tableView();
    // Narrower than the table means a filled button with white text. Example: the 300-wide save
    // button in a 320-wide table gets the image background.
    if (frame.width() < table->frame().width()) {
        button->setBackgroundImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://common_button_background@2x.png"),
            ui::ControlState::Normal);
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    } else {
        // As wide as the table: it looks like one more row.
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        // Matched by the exact title, leading spaces included, so only the delete button gets this
        // colour.
        button->setTitleColor(kd::colorWithHex(title == deleteTitle ? 0xE63955 : 0x444444), ui::ControlState::Normal);
        button->titleLabel()->setTextColor(kd::colorWithHex(0x333333));
        button->setBackgroundImage(VelmoUtil::imageWithColor(kd::colorWithHex(0xF6F6F6), { 0, 0, 1, 1 }), ui::ControlState::Normal);
        button->layer()->setBorderWidth(0.3);
        button->layer()->setBorderColor(kd::colorWithHex(0xD1D1D1));
    }
    // The target is the controller, so action must be a no-argument member of it.
    button->addTarget(std::static_pointer_cast<VelmoPersonalAddressViewCTL>(shared_from_this()), action, ui::ControlEvent::TouchUpInside);
    container.addSubview(button);
    return button;
}

void VelmoPersonalAddressViewCTL::loadFooterView()
{
    auto table = tableView();
    auto bar = bottomBar();
    // The bottom bar is hidden first and shown again only for a non-default address.
    if (bar)
        bar->setHidden(true);
    double const width = view()->frame().width();
    // Ten points wider than the table. In the non-default footer, which starts at x -5, the button
    // reaches from 5 points left of the table to 5 past its right edge.
    double const buttonWidth = table->frame().width() + 10;
    if (m_addressStyle == styleDefault) {
        auto footer = ui::View::create({ 0, 0, width, footerHeight });
        // Default address: only delete is offered, at y 79 on a tall screen and y 14 otherwise.
        resetButton(deleteTitle, &VelmoPersonalAddressViewCTL::deleteCurrentAddress, { 0, isTall() ? 79.0 : 14.0, buttonWidth, 44 }, *footer);
        table->setTableFooterView(footer);
        return;
    }
    if (m_addressStyle == styleNotDefault) {
        // Non-default address: the footer is 265 high on tall screens, and the bottom bar with the
        // make-default button is shown.
        auto footer = ui::View::create({ -5, 0, width + 10, isTall() ? 265.0 : footerHeight });
        if (bar)
            bar->setHidden(false);
        resetButton(deleteTitle, &VelmoPersonalAddressViewCTL::deleteCurrentAddress, { 0, isTall() ? 89.0 : 14.0, buttonWidth, 44 }, *footer);
        table->setTableFooterView(footer);
        return;
    }
    // An editable form keeps whatever footer it has, while a read-only one of any other kind loses
    // it.
    if (isEditable())
        return;
    table->setTableFooterView(nullptr);
}

bool VelmoPersonalAddressViewCTL::hasRomateArea(std::string const& text)
{
    // Matches by substring, so a text naming any of these regions anywhere counts.
    for (char const* remote : { "港澳台", "新疆", "内蒙", "西藏", "甘肃", "青海" }) {
        if (base::contains(text, remote))
            return true;
    }
    return false;
}

bool VelmoPersonalAddressViewCTL::changeAddressData() const
{
    // The form compares its current inputs with the held address.
    return m_form->differsFrom(*m_addressVo);
}

void VelmoPersonalAddressViewCTL::showSaveButtonFooterView()
{
    // A fixed 320-wide footer. Its 300-wide save button is styled as a filled button whenever the
    // table is wider than 300.
    auto footer = ui::View::create({ 0, 0, 320, footerHeight });
    resetButton("保  存", &VelmoPersonalAddressViewCTL::editOrSave, { 10, 65, 300, 40 }, *footer);
    tableView()->setTableFooterView(footer);
}

void VelmoPersonalAddressViewCTL::addBackButton()
{
    emptySystemBackItems();
    addBackButtonToNavigator();
}

void VelmoPersonalAddressViewCTL::receiveAddressTip(base::Notification const& notification)
{
    // Stored for loadAddressInfo, which shows it once on the next load.
    m_tipString = notification.userInfo.toText();
}

} // namespace app
