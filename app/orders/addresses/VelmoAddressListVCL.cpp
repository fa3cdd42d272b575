/*
 * Shows the user's delivery addresses in a table and either hands a chosen one to a callback or
 * opens the address form. viewDidLoad builds the table and a white bottom bar, subscribes to the
 * form's tip notification, installs a VelmoAddressListModel seeded with any handed address and
 * adds the one bottom button. Each viewWillAppear then calls loadItems, whose success path,
 * loadMobileAddressListItemsFinish, refreshes the rows, the data source and the callback's answer.
 * m_tipStringStyle carries the form's last result code from receiveAddressListTip to
 * delayShowListSuccessTip, which spends it on the next load's end. The bottom button stays
 * disabled from its creation until a load ends.
 */
#include "app/orders/addresses/VelmoAddressListVCL.h"

#include "app/navigation/VelmoForwardSegue.h"
#include "app/orders/addresses/VelmoAddressListDataSource.h"
#include "app/orders/addresses/VelmoAddressListItems.h"
#include "app/orders/addresses/VelmoAddressListModel.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "app/orders/addresses/VelmoPersonalAddressViewCTL.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

constexpr double buttonWidth = 108;
constexpr double buttonHeight = 22;

// Rows that are not VelmoAddressListItems, or items without a vo, give null, so every caller
// checks the result before using it.
std::shared_ptr<VelmoAddressListVo> addressOfRow(base::Value const& row)
{
    auto item = row.objectAs<VelmoAddressListItems>();
    return item ? item->vo : nullptr;
}

} // namespace

void VelmoAddressListVCL::initWithNibName(std::optional<std::string> nibName)
{
    QNTableVCL::initWithNibName(std::move(nibName));
    m_addressService = VelmoAddressManageService::create();
}

void VelmoAddressListVCL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
    setParameters(params);
}

void VelmoAddressListVCL::setParameters(base::Value const& params)
{
    QNTableVCL::setParameters(params);
    // Without an address the other parameters are ignored, "isH5Page" included, so m_isH5Page
    // keeps its earlier value and the list stays in manage mode.
    auto address = params["addressVo"].objectAs<VelmoAddressListVo>();
    if (!address)
        return;
    m_addressVo = std::move(address);
    m_isH5Page = params["isH5Page"].toBool();
}

std::shared_ptr<VelmoAddressListModel> VelmoAddressListVCL::addressModel() const
{
    return std::dynamic_pointer_cast<VelmoAddressListModel>(model());
}

void VelmoAddressListVCL::buildSceneViews()
{
    // A table that already exists is kept and no bottom bar is built; bottomBar() then stays empty
    // and reloadBottomBar puts the button on the root view instead.
    if (tableView())
        return;
    auto root = view();
    auto const bounds = root->bounds();
    // The table fills the view above a bar of bottomBarHeight: with bounds 375×667 the table is
    // 0,0,375,625 and the bar 0,625,375,42.
    auto table = ui::TableView::create({ 0, 0, bounds.width(), bounds.height() - bottomBarHeight }, ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    root->addSubview(table);
    setTableView(table);
    auto bar = ui::View::create({ 0, bounds.height() - bottomBarHeight, bounds.width(), bottomBarHeight });
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    bar->setBackgroundColor(ui::Color::whiteColor());
    root->addSubview(bar);
    // Held weakly; the root view's subviews own the bar.
    m_bottomBar = bar;
}

void VelmoAddressListVCL::viewDidLoad()
{
    // The views come first, so the base class and the rest of this method find a table to
    // configure.
    buildSceneViews();
    QNTableVCL::viewDidLoad();
    auto self = std::static_pointer_cast<VelmoAddressListVCL>(shared_from_this());
    std::weak_ptr<VelmoAddressListVCL> weak = self;
    // The observer and its block hold the list weakly, so a notification after the list is gone
    // calls nothing.
    base::NotificationCenter::defaultCenter().addObserver(weak, VelmoPersonalAddressViewCTL::willListTipNotification, nullptr,
        base::bindWeak(weak, [](auto const& list, base::Notification const& notification) {
            list->receiveAddressListTip(notification);
        }));
    qnAddBackButton();
    auto navigator = kdNavigatorView();
    // The title label is found by tag in the custom navigator and held weakly, since the navigator
    // owns it.
    m_titleLabel = std::dynamic_pointer_cast<ui::Label>(navigator->viewWithTag(qnchrome::titleLabelTag));
    qnNaviTitleTextLabel(m_isH5Page ? chooseTitleText : titleText);

    auto table = tableView();
    double const top = navigator->frame().maxY();
    auto frame = table->frame();
    // The table's top moves to the navigator's bottom while its bottom edge stays: with a
    // navigator maxY of 64 and a frame ending at 625, the new frame starts at 64 with height 561.
    table->setFrame({ frame.x(), top, frame.width(), frame.maxY() - top });
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setSeparatorStyle(ui::TableSeparatorStyle::None);
    table->setBackgroundColor(ui::Color::clear());
    auto const grey = kd::colorWithHex(backgroundHex);
    view()->setBackgroundColor(grey);
    if (auto window = view()->window())
        window->setBackgroundColor(grey);

    // The handed address goes into the model before setModel, so the first load already knows
    // which address to mark.
    auto listModel = VelmoAddressListModel::create();
    if (m_addressVo)
        listModel->setAddressVo(m_addressVo);
    setModel(listModel);
    // Called after setParameters has run, since the button's title and action depend on whether
    // m_addressVo is set.
    reloadBottomBar();
}

void VelmoAddressListVCL::viewWillAppear(bool animated)
{
    // Before system 7 the status bar shows dark text on its own ground.
    if (!kd::isSystemVersionAtLeast("7"))
        ui::Application::shared().setStatusBarStyle(defaultStatusBarStyle);
    QNTableVCL::viewWillAppear(animated);
    // The custom bar carries the back button: the navigation's own bar stays hidden.
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, /*animated=*/false);
    // Reloaded on every appearance, so changes made in the form show once it is popped.
    loadItems();
}

ui::Rect VelmoAddressListVCL::getLoadingRect()
{
    return tableFrame();
}

void VelmoAddressListVCL::reloadBottomBar()
{
    // Built once only: the mode chosen at the first call stays, even if setAddressVo later changes
    // m_addressVo.
    if (m_button)
        return;
    auto bar = bottomBar();
    double const width = view()->frame().width();
    // Centred in the bar: with a width of 375, x = (375 − 108) / 2 = 133.5, at y 10.
    m_button = ui::Button::create(ui::ButtonType::Custom, { (width - buttonWidth) / 2, 10, buttonWidth, buttonHeight });
    m_button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    m_button->titleLabel()->setFont(ui::Font::systemFont(15));
    m_button->setBackgroundImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://personal_address_add_btn@2x.png"),
        ui::ControlState::Normal);
    auto self = std::static_pointer_cast<VelmoAddressListVCL>(shared_from_this());
    if (m_addressVo) {
        m_button->setTitle(manageButtonTitle, ui::ControlState::Normal);
        m_button->setTag(manageButtonTag);
        m_button->addTarget(self, &VelmoAddressListVCL::manageAddressList, ui::ControlEvent::TouchUpInside);
    } else {
        m_button->setTitle(addButtonTitle, ui::ControlState::Normal);
        m_button->setTag(addButtonTag);
        m_button->addTarget(self, &VelmoAddressListVCL::loadAddressEditPage, ui::ControlEvent::TouchUpInside);
    }
    // Enabled once the first load has ended either way.
    m_button->setEnabled(false);
    if (bar)
        bar->addSubview(m_button);
    else
        view()->addSubview(m_button);
}

void VelmoAddressListVCL::loadItems()
{
    auto listModel = addressModel();
    if (!listModel)
        return;
    // With rows already shown a small popup is used, leaving them visible; an empty list gets the
    // full-page loading view.
    if (!listModel->items().empty())
        qnShowPopupLoadingView(std::string(requestingText), /*fullScreen=*/false);
    else
        qnShowPageLoading(true);
    std::weak_ptr<VelmoAddressListVCL> weak = std::static_pointer_cast<VelmoAddressListVCL>(shared_from_this());
    // Both callbacks are bound weakly, and both end in delayShowListSuccessTip, so a pending tip
    // code is spent whether the load succeeds or fails.
    listModel->loadAddressListItems(
        base::Value::emptyDictionary(),
        base::bindWeak(weak, [](auto const& self, base::Value const& result) {
            self->loadMobileAddressListItemsFinish(result);
            self->delayShowListSuccessTip();
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            // A failed load keeps the old rows, data source and m_hasLoadedList; it only
            // re-enables the button and reports the error.
            self->m_button->setEnabled(true);
            self->qnHidePopupLoadingView();
            self->dealError(error);
            self->delayShowListSuccessTip();
        }));
}

void VelmoAddressListVCL::loadMobileAddressListItemsFinish(base::Value const&)
{
    // Keeps this controller alive for the whole method, even if the callback drops its last other
    // owner.
    auto protector = shared_from_this();
    qnHidePageTip();
    qnShowPageLoading(false);
    qnHidePopupLoadingView();
    resetLoadState();
    m_hasLoadedList = true;
    auto listModel = addressModel();
    auto const& rows = listModel->items();
    auto table = tableView();
    if (rows.empty()) {
        // In choose mode the callback gets the handed address as it stands (unless a web page
        // opened the list); in manage mode m_addressVo is null and any callback gets null.
        showblankAddressPageTip(std::nullopt, std::nullopt, blankTipTag);
        if (!m_isH5Page && m_addressListCallBack)
            m_addressListCallBack(m_addressVo);
    } else {
        if (auto blank = view()->viewWithTag(blankTipTag))
            blank->removeFromSuperview();
        view()->bringSubviewToFront(table);
        table->reloadData();
        if (m_addressListCallBack) {
            // Without a handed address the callback gets the first default address, else the first
            // row: rows A(0), B(1), C(1) give B; rows A(0), C(0) give A.
            if (!m_addressVo) {
                std::shared_ptr<VelmoAddressListVo> chosen = addressOfRow(rows.front());
                for (auto const& row : rows) {
                    auto address = addressOfRow(row);
                    if (address && address->isDefault == 1) {
                        chosen = address;
                        break;
                    }
                }
                m_addressListCallBack(chosen);
            } else {
                // The handed address is replaced by the loaded record with the same idStr, so
                // later answers carry fresh fields; with no match m_addressVo stays and the
                // callback is not called.
                for (auto const& row : rows) {
                    auto address = addressOfRow(row);
                    if (!address || address->idStr != m_addressVo->idStr)
                        continue;
                    m_addressVo = address;
                    if (!m_isH5Page)
                        m_addressListCallBack(m_addressVo);
                    break;
                }
            }
        }
    }
    // The data source is rebuilt from the model's items after every successful load, an empty list
    // included.
    setDataSource(VelmoAddressListDataSource::create(listModel->items()));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(std::static_pointer_cast<VelmoAddressListVCL>(protector)));
    m_button->setEnabled(true);
}

std::shared_ptr<VelmoAddressListVo> VelmoAddressListVCL::listedAddress(std::string const& id) const
{
    auto listModel = addressModel();
    if (!listModel)
        return nullptr;
    // Linear search; the first row with that id wins, and there is no result when no model is set.
    for (auto const& row : listModel->items()) {
        if (auto address = addressOfRow(row); address && address->idStr == id)
            return address;
    }
    return nullptr;
}

void VelmoAddressListVCL::showblankAddressPageTip(std::optional<std::string> const&, std::optional<std::string> const&, int tipType)
{
    auto root = view();
    auto table = tableView();
    auto blank = root->viewWithTag(tipType);
    // An existing tip is taken out and put back above the table below, so repeated empty loads
    // reuse one view; a new one takes the table's frame at creation, with the picture centred in
    // it.
    if (blank) {
        blank->removeFromSuperview();
    } else {
        blank = ui::View::create(table->frame());
        blank->setTag(tipType);
        blank->setBackgroundColor(ui::Color::whiteColor());
        auto picture = ui::ImageView::create(kd::KDURLCache::sharedCache()->imageForURL("bundle://message_no_address@2x.png"));
        auto size = picture->frame().size;
        picture->setFrame({ (blank->frame().width() - size.width) / 2, (blank->frame().height() - size.height) / 2, size.width,
            size.height });
        blank->addSubview(picture);
    }
    m_button->setEnabled(true);
    root->insertSubviewAbove(blank, table);
}

void VelmoAddressListVCL::receiveAddressListTip(base::Notification const& notification)
{
    // A list that chooses for another screen shows no tips.
    if (m_addressVo || !notification.userInfo.isNumber())
        return;
    m_tipStringStyle = notification.userInfo.toInt();
}

void VelmoAddressListVCL::delayShowListSuccessTip()
{
    // Read and cleared first, so each code yields at most one tip, at the end of the next load.
    int const code = m_tipStringStyle;
    m_tipStringStyle = 0;
    auto scrollToTop = [this] {
        if (auto table = tableView())
            table->setContentOffset({ 0, 0 }, /*animated=*/false);
    };
    switch (code) {
    // Added and edited codes also scroll the table back to its top; deleted and default-set codes
    // show the tip only.
    case VelmoPersonalAddressViewCTL::addedCode:
        kd::showSuccessTip(*this, addedText);
        scrollToTop();
        break;
    case VelmoPersonalAddressViewCTL::deletedCode:
    case VelmoPersonalAddressViewCTL::defaultSetCode:
        kd::showSuccessTip(*this, doneText);
        break;
    case VelmoPersonalAddressViewCTL::editedCode:
        kd::showSuccessTip(*this, updatedText);
        scrollToTop();
        break;
    default:
        break;
    }
}

void VelmoAddressListVCL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    // Held because goBack or the forward navigation may release this controller.
    auto protector = shared_from_this();
    table.deselectRowAtIndexPath(path, /*animated=*/true);
    QNTableVCL::tableViewDidSelectRowAtIndexPath(table, path);
    auto const& rows = model()->items();
    // Taps outside the model's rows, or on rows without an address, do nothing beyond the
    // deselection.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= rows.size())
        return;
    auto address = addressOfRow(rows[static_cast<std::size_t>(path.row)]);
    if (!address)
        return;
    // Choose mode: the tapped address goes to the callback before the list closes.
    if (m_addressListCallBack) {
        m_addressListCallBack(address);
        goBack(/*animated=*/true);
        return;
    }
    // Manage mode opens the form for this address, not in edit state, and passes the list itself
    // to the form.
    base::Dictionary params;
    params.set("addressVo", address);
    params.set("edit", false);
    params.set("addressListVCL", protector);
    params.set(VelmoForwardSegue::routeKey, formRoute);
    VelmoForwardSegue::ForwardTo(params, std::static_pointer_cast<ui::ViewController>(protector));
}

void VelmoAddressListVCL::goBackFromNavigator()
{
    qnGoBackFromNavigator();
}

void VelmoAddressListVCL::qnGoBackFromNavigator()
{
    if (!m_addressVo) {
        goBack(/*animated=*/true);
        return;
    }
    // A list that chooses for a caller without a callback has nobody to answer.
    if (!m_addressListCallBack)
        return;
    auto protector = shared_from_this();
    // Hands back m_addressVo, which the last successful load may have replaced with the fresher
    // record of the same id.
    m_addressListCallBack(m_addressVo);
    goBack(/*animated=*/true);
}

void VelmoAddressListVCL::loadAddressEditPage()
{
    auto listModel = addressModel();
    // With maxAddressCount (20) rows or more the form is not opened; without a model there is no
    // check.
    if (listModel && listModel->items().size() >= static_cast<std::size_t>(maxAddressCount)) {
        kd::showFailTip(*this, tooManyText);
        return;
    }
    base::Dictionary params;
    // A new-address form: no "addressVo" is passed.
    params.set("addressStyle", VelmoPersonalAddressViewCTL::styleNew);
    params.set("addressListVCL", shared_from_this());
    params.set(VelmoForwardSegue::routeKey, formRoute);
    VelmoForwardSegue::ForwardTo(params, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

void VelmoAddressListVCL::manageAddressList()
{
    base::Dictionary params;
    // The second list gets no "addressVo", so it opens in manage mode.
    params.set(VelmoForwardSegue::routeKey, listRoute);
    VelmoForwardSegue::ForwardTo(params, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

} // namespace app
