/*
 * Runs the personal-centre tab: a red top bar with the user's phone or name, and a table. The
 * table's header shows the red-packet balance or a sign-in prompt, its body holds the two sections
 * of rows from QNPersonalCenterModel, and while signed in it has a logout footer. setUpParts runs
 * once from either initialiser and subscribes to login, feedback, app-activation and payment
 * notifications; buildSceneViews then makes the views in code, before viewDidLoad fills and styles
 * them. A row tap that needs a signed-in user stores the page, sends the user to login, and the
 * login notification opens that page after a delay. The cache row's size is measured off the main
 * thread and applied only if no later measure or clearing has started, as tracked by
 * m_cacheSizeTurn.
 */
#include "app/account/centre/QNPersonalCenterVCL.h"

#include "app/account/centre/QNFeedbackViewCTL.h"
#include "app/account/centre/QNPersonalCenterDataSource.h"
#include "app/account/centre/QNPersonalCenterItem.h"
#include "app/account/centre/QNPersonalCenterModel.h"
#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/services/KDPassportService.h"
#include "app/catalogue/services/VelmoService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"

namespace app {

namespace {

constexpr long red = 0xF05044;
// Used as each of the red, green and blue components of the list's background grey.
constexpr double grey = 0.949;
constexpr double topBarHeight = 44;
constexpr double headerHeight = 100;
constexpr double footerHeight = 80;
// The tab container's bar lies over the bottom of the screen: the list ends above it.
constexpr double tabBarAllowance = 65;

ui::Color greyColour()
{
    return ui::Color::rgba(grey, grey, grey);
}

// Adds a label with a clear background, the given system font size and the given colour to parent,
// and returns it.
std::shared_ptr<ui::Label> addLabel(ui::View& parent, ui::Rect frame, double size, ui::Color colour)
{
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clear());
    parent.addSubview(label);
    return label;
}

} // namespace

// A function-local static, so one hook is shared by every personal-centre screen and is made on
// first use.
QNPersonalCenterVCL::BalanceModel& QNPersonalCenterVCL::balanceModelHook()
{
    static BalanceModel model;
    return model;
}

QNPersonalCenterVCL::FavoriteSynchronizer& QNPersonalCenterVCL::favoriteSynchronizerHook()
{
    static FavoriteSynchronizer synchronizer;
    return synchronizer;
}

// make is read only in setUpParts, so a screen that is already set up keeps its model, while
// balance is read again at each reply.
void QNPersonalCenterVCL::setBalanceModel(BalanceModel model)
{
    balanceModelHook() = std::move(model);
}

void QNPersonalCenterVCL::setFavoriteSynchronizer(FavoriteSynchronizer synchronizer)
{
    favoriteSynchronizerHook() = std::move(synchronizer);
}

QNPersonalCenterVCL::~QNPersonalCenterVCL()
{
    // Cancels any delayed page opening posted with this screen as owner, so no pending performPage
    // runs after destruction.
    base::RunLoop::main().cancelAll(this);
}

bool QNPersonalCenterVCL::isSignedIn()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // Signed in means a user exists and has a non-empty user id; a user with an empty id counts as
    // signed out.
    return user && user->userId && !user->userId->empty();
}

void QNPersonalCenterVCL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
    // Both initialisers call setUpParts, and m_partsMade turns any second call into a no-op.
    setUpParts();
}

void QNPersonalCenterVCL::initWithCoder(ui::SceneCoder const& coder)
{
    QNTableVCL::initWithCoder(coder);
    setUpParts();
}

void QNPersonalCenterVCL::setUpParts()
{
    // Without this guard a second call would subscribe to each notification twice and replace the
    // services.
    if (m_partsMade)
        return;
    m_partsMade = true;
    // The tab's own screen: pages pushed from it hide the tab bar, it doesn't.
    setHidesBottomBarWhenPushed(false);
    m_passportService = KDPassportService::create();
    m_velmoService = std::make_shared<VelmoService>();
    // Without a make function the screen has no balance model, and loadMyFendraBanlance then does
    // nothing.
    if (balanceModelHook().make)
        m_myFendraModel = balanceModelHook().make();

    auto& centre = base::NotificationCenter::defaultCenter();
    // Each handler is bound weakly, so a notification that arrives after the screen is gone calls
    // nothing; the member pointer selects which handler runs.
    auto observe = [&](std::string_view name, void (QNPersonalCenterVCL::*operation)()) {
        centre.addObserver(base::weakFrom(this), name, nullptr, base::bindWeak(this, [operation](auto const& self, base::Notification const&) {
            ((*self).*operation)();
        }));
    };
    observe(QNPersonalLoginViewCTL::didCheckLoginNotification, &QNPersonalCenterVCL::renewSubviewsIfUserLogsInOrLogsOut);
    observe(QNFeedbackViewCTL::didSubmitSuccessNotification, &QNPersonalCenterVCL::feedbackDidSubmitSuccess);
    observe(QNFeedbackViewCTL::didSubmitFailNotification, &QNPersonalCenterVCL::feedbackDidSubmitFail);
    observe(base::notifications::applicationDidBecomeActive, &QNPersonalCenterVCL::requestFendraVersionInformation);
    observe(paySuccessNotification, &QNPersonalCenterVCL::loadMyFendraBanlance);
}

std::shared_ptr<QNPersonalCenterModel> QNPersonalCenterVCL::centerModel() const
{
    // Null when no model is set or when the model is of another type; loadItems then makes one.
    return std::dynamic_pointer_cast<QNPersonalCenterModel>(model());
}

void QNPersonalCenterVCL::buildSceneViews()
{
    auto root = view();
    // If a table already exists nothing is built again. viewDidLoad calls this before the base
    // viewDidLoad.
    if (tableView())
        return;
    auto const width = root->bounds().width();
    // From system 7 on, the 20-point status bar overlaps the view, so the bar starts below it.
    double const top = kd::isIOS7OrLater() ? 20 : 0;

    auto bar = ui::View::create({ 0, top, width, topBarHeight });
    root->addSubview(bar);
    m_personalCenterTitleView = bar;
    auto title = addLabel(*bar, bar->bounds(), 17, ui::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText(signedOutTitle);
    m_topBarTitleLabel = title;

    double const tableTop = top + topBarHeight;
    // For example, on a 568-point-high view under system 7, the table top is 64 and its height is
    // 568 - 64 - 65 = 439.
    double const tableHeight = root->bounds().height() - tableTop - tabBarAllowance;
    auto table = ui::TableView::create({ 0, tableTop, width, tableHeight }, ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    table->setSeparatorStyle(ui::TableSeparatorStyle::None);
    root->addSubview(table);
    setTableView(table);
    // The screen itself is the table delegate, which supplies the row selection and section
    // headers below.
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(base::sharedFrom(this)));

    auto header = ui::View::create({ 0, 0, width, headerHeight });
    m_topPartBackgroundView = header;
    // The balance button spans the header's bounds and sits beneath the labels added after it.
    auto balance = ui::Button::create(ui::ButtonType::Custom, header->bounds());
    balance->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    balance->addTarget(base::sharedFrom(this), &QNPersonalCenterVCL::clickMyFendra, ui::ControlEvent::TouchUpInside);
    header->addSubview(balance);
    m_acountBalanceButton = balance;
    m_myFendraTitleLabel = addLabel(*header, { 15, 20, width - 30, 20 }, 14, kd::colorWithHex(red));
    myFendraTitleLabel()->setText("我的红包余额");
    m_allMoneyLabel = addLabel(*header, { 15, 45, width - 30, 36 }, 30, kd::colorWithHex(red));
    // The sign-in prompt takes the same area as the balance title and amount; showUserState shows
    // either the prompt or those two labels.
    m_clickToLoginInLabel = addLabel(*header, { 15, 35, width - 30, 30 }, 17, kd::colorWithHex(red));
    clickToLoginInLabel()->setText("点击登录，查看我的红包");
    table->setTableHeaderView(header);

    // The footer is kept but not attached here. showUserState sets it as the table footer only
    // while signed in.
    m_footerView = ui::View::create({ 0, 0, width, footerHeight });
    auto logout = ui::Button::create(ui::ButtonType::Custom, { 15, 20, width - 30, 40 });
    logout->setTitle("退出登录", ui::ControlState::Normal);
    logout->addTarget(base::sharedFrom(this), &QNPersonalCenterVCL::logoutAction, ui::ControlEvent::TouchUpInside);
    m_footerView->addSubview(logout);
    m_logoutButton = logout;
}

void QNPersonalCenterVCL::viewDidLoad()
{
    // The views are built first so the table exists when loadItems reloads it and the logout
    // button exists when settingSubviews styles it.
    buildSceneViews();
    QNTableVCL::viewDidLoad();
    loadItems();
    loadMyFendraBanlance();
    settingSubviews();

    auto const redColour = kd::colorWithHex(red);
    personalCenterTitleView()->setBackgroundColor(redColour);
    topPartBackgroundView()->setBackgroundColor(redColour);
    tableView()->setBackgroundColor(greyColour());
    m_footerView->setBackgroundColor(greyColour());
    logoutButton()->setBackgroundColor(redColour);
    // One image serves both the normal and the highlighted state, so the header looks the same
    // when pressed.
    auto picture = kd::KDURLCache::sharedCache()->imageForURL("bundle://personal_app_money_background_icon@2x.png");
    acountBalanceButton()->setBackgroundImage(picture, ui::ControlState::Normal);
    acountBalanceButton()->setBackgroundImage(picture, ui::ControlState::Highlighted);
}

void QNPersonalCenterVCL::settingSubviews()
{
    auto button = logoutButton();
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(kd::colorWithHex(red));
    button->setTitleColor(kd::colorWithHex(0xF9F9F9), ui::ControlState::Normal);
    button->layer()->setCornerRadius(5);
    // Ends by applying the signed-in or signed-out state to the labels, the title and the footer.
    renewSubviewsIfUserLogsInOrLogsOut();
}

void QNPersonalCenterVCL::viewWillAppear(bool animated)
{
    QNTableVCL::viewWillAppear(animated);
    // The cache is measured every time the screen shows, so the cache row reflects the folder's
    // current size; the balance is reloaded only when signed in.
    measureCacheSize();
    if (isSignedIn())
        loadMyFendraBanlance();
}

ui::Rect QNPersonalCenterVCL::getLoadingRect()
{
    auto table = tableView();
    // An empty rect until the table exists.
    return table ? table->frame() : ui::Rect {};
}

void QNPersonalCenterVCL::loginAction()
{
    QNForwardSingleton::sharedInstance()->openQNAcountLoginPage({});
}

void QNPersonalCenterVCL::logoutAction()
{
    // Tagged with logoutAlertTag, with this screen as the alert's delegate.
    auto alert = ui::AlertView::create("您确定要退出吗？", "", std::static_pointer_cast<ui::AlertViewDelegate>(base::sharedFrom(this)),
        "取消", { "确定" });
    alert->setTag(logoutAlertTag);
    alert->show();
}

void QNPersonalCenterVCL::clickMyFendra()
{
    // A tap on the header does something only when signed out: it opens login.
    if (!isSignedIn())
        loginAction();
}

void QNPersonalCenterVCL::loadItems()
{
    auto model = centerModel();
    if (!model) {
        model = QNPersonalCenterModel::create();
        setModel(model);
    }
    model->loadItems();
    auto const& sections = model->items();
    base::Array rows;
    for (auto const& section : sections)
        rows.push_back(section);
    // Each section's array becomes one entry of rows, and both section titles are empty. A new
    // data source is made on every load, then the table is reloaded if it exists.
    setDataSource(QNPersonalCenterDataSource::create(std::move(rows), { "", "" }));
    if (auto table = tableView())
        table->reloadData();
}

void QNPersonalCenterVCL::loadMyFendraBanlance()
{
    // Nothing is done when signed out or when no balance model was made.
    if (!isSignedIn() || !m_myFendraModel)
        return;
    std::weak_ptr<QNPersonalCenterVCL> weak = base::sharedFrom(this);
    m_myFendraModel->loadItems(
        {},
        base::bindWeak(weak, [](auto const& self, base::Value const&) {
            // Without a balance function the reply is ignored and the amount label keeps its text.
            if (!balanceModelHook().balance)
                return;
            if (auto label = self->allMoneyLabel())
                label->setText("¥" + balanceModelHook().balance(*self->m_myFendraModel));
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            // Failures go to the base screen's dealError.
            self->dealError(error);
        }));
}

void QNPersonalCenterVCL::goToMyFendraPage()
{
    // Each storyboard page opens only if the storyboard yields a page and the screen sits in a
    // navigation controller; otherwise nothing happens.
    if (auto page = ui::StoryboardRegistry::shared().instantiateInitial("MyFendra"); page && navigationController())
        navigationController()->pushViewController(page, true);
}

void QNPersonalCenterVCL::goToMyCouponsPage()
{
    if (auto page = ui::StoryboardRegistry::shared().instantiateInitial("QNMyCoupon"); page && navigationController())
        navigationController()->pushViewController(page, true);
}

void QNPersonalCenterVCL::goToMyAddressPage()
{
    if (auto page = ui::StoryboardRegistry::shared().instantiateInitial("VelmoAddress"); page && navigationController())
        navigationController()->pushViewController(page, true);
}

void QNPersonalCenterVCL::goToMyOrderListPage()
{
    base::Dictionary params;
    // A URL that fails to parse leaves out the url parameter, but the route and title are still
    // forwarded.
    if (auto url = net::Url::parse(kd::HostTable::shared().baseUrl("h5Order") + orderListPath))
        params.set("url", base::Value(std::static_pointer_cast<base::Object>(url)));
    params.set(VelmoForwardSegue::routeKey, "VelmoDealDetail@VelmoDealDetailOurWebVCL");
    params.set("title", "我的订单");
    VelmoForwardSegue::ForwardTo(base::Value(std::move(params)), navigationController());
}

// Maps a stored selector name to its page. An unknown name does nothing.
void QNPersonalCenterVCL::performPage(std::string const& selector)
{
    if (selector == "goToMyFendraPage")
        goToMyFendraPage();
    else if (selector == "goToMyCouponsPage")
        goToMyCouponsPage();
    else if (selector == "goToMyOrderListPage")
        goToMyOrderListPage();
    else if (selector == "goToMyAddressPage")
        goToMyAddressPage();
}

void QNPersonalCenterVCL::renewSubviewsIfUserLogsInOrLogsOut()
{
    // Reloads the balance first, which is a no-op when signed out.
    loadMyFendraBanlance();
    // The tab container makes the screen before it is first shown; its views follow when they load.
    if (tableView())
        showUserState();
    // A page stored by a row tap while signed out is taken and cleared here. It runs on any
    // login-check notification, and performPage itself does not check sign-in.
    if (m_goToPageSelector.empty())
        return;
    auto selector = std::exchange(m_goToPageSelector, std::string());
    std::weak_ptr<QNPersonalCenterVCL> weak = base::sharedFrom(this);
    // Posted with this screen as owner, so the destructor's cancelAll drops it; the weak binding
    // also skips it if the screen is gone.
    base::RunLoop::main().postDelayed(
        pendingPageDelay,
        base::bindWeak(weak, [selector](auto const& self) {
            self->performPage(selector);
        }),
        this);
}

void QNPersonalCenterVCL::showUserState()
{
    bool const signedIn = isSignedIn();
    myFendraTitleLabel()->setHidden(!signedIn);
    allMoneyLabel()->setHidden(!signedIn);
    clickToLoginInLabel()->setHidden(signedIn);
    if (signedIn) {
        auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
        // The top title prefers the phone, then the name. With neither, it keeps its previous
        // text.
        if (user->phone && !user->phone->empty())
            topBarTitleLabel()->setText(*user->phone);
        else if (user->name && !user->name->empty())
            topBarTitleLabel()->setText(*user->name);
        tableView()->setTableFooterView(m_footerView);
    } else {
        topBarTitleLabel()->setText(signedOutTitle);
        // When signed out the footer is removed, which takes the logout button off the list.
        tableView()->setTableFooterView(nullptr);
    }
}

void QNPersonalCenterVCL::feedbackDidSubmitSuccess()
{
    // Shown over this screen when the feedback form posts its success notification.
    kd::showSuccessTip(*this, "提交成功，感谢您的宝贵意见！");
}

void QNPersonalCenterVCL::feedbackDidSubmitFail()
{
    kd::showFailTip(*this, "提交失败，请稍后重试");
}

void QNPersonalCenterVCL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    table.deselectRowAtIndexPath(path, true);
    auto model = centerModel();
    // Bounds are checked against the model's items, so an index path outside them does nothing.
    if (!model || path.section < 0 || path.section >= static_cast<int>(model->items().size()))
        return;
    auto const& rows = model->items()[path.section];
    if (!rows.isArray() || path.row < 0 || path.row >= static_cast<int>(rows.array().size()))
        return;
    auto item = rows.array()[path.row].objectAs<QNPersonalCenterItem>();
    if (!item)
        return;

    // Indexed by flag: the first four flags are 0 to 3 in this order, so pages[flag] names the
    // matching page.
    static constexpr char const* pages[] = { "goToMyFendraPage", "goToMyCouponsPage", "goToMyOrderListPage", "goToMyAddressPage" };
    switch (item->itemFlag) {
    case QNPersonalCenterModel::myFendraFlag:
    case QNPersonalCenterModel::myCouponsFlag:
    case QNPersonalCenterModel::myOrdersFlag:
    case QNPersonalCenterModel::myAddressFlag: {
        std::string const selector = pages[item->itemFlag];
        // When signed out, login opens and the page is remembered;
        // renewSubviewsIfUserLogsInOrLogsOut opens it once the login notification arrives.
        if (!isSignedIn()) {
            loginAction();
            m_goToPageSelector = selector;
            return;
        }
        performPage(selector);
        return;
    }
    case QNPersonalCenterModel::feedbackFlag:
        if (auto navigation = navigationController())
            navigation->pushViewController(QNFeedbackViewCTL::create(), true);
        return;
    case QNPersonalCenterModel::checkVersionFlag:
        checkAppVersionInformation();
        return;
    case QNPersonalCenterModel::aboutAppFlag:
        if (auto page = ui::StoryboardRegistry::shared().instantiateInitial("QNAboutApp"); page && navigationController())
            navigationController()->pushViewController(page, true);
        return;
    case QNPersonalCenterModel::clearCacheFlag:
        removeCacheData();
        return;
    // Unknown flags are ignored.
    default:
        return;
    }
}

std::shared_ptr<ui::View> QNPersonalCenterVCL::tableViewViewForHeaderInSection(ui::TableView& table, int)
{
    // Every section gets the same plain grey header, sectionHeaderHeight high, whatever its index.
    auto header = ui::View::create({ 0, 0, table.bounds().width(), sectionHeaderHeight });
    header->setBackgroundColor(greyColour());
    return header;
}

void QNPersonalCenterVCL::measureCacheSize()
{
    auto cache = kd::KDURLCache::sharedCache();
    if (!cache)
        return;
    std::weak_ptr<QNPersonalCenterVCL> weak = base::sharedFrom(this);
    // Each measure takes a new turn number, captured by value so that the reply can compare it
    // with the counter at the time it arrives.
    auto const turn = ++m_cacheSizeTurn;
    // The folder is listed on a high-priority global queue. The init-capture copies the path, so
    // the background work never touches the cache object.
    base::dispatchGlobal(
        [weak, turn, folder = cache->cachePath()] {
            auto size = QNPersonalCenterModel::cacheSizeOfFolder(folder);
            // The result comes back on the main run loop, weakly bound so that a closed screen
            // drops it.
            base::RunLoop::main().post(base::bindWeak(weak, [turn, size = std::move(size)](auto const& self) {
                // NOTE: a measure overtaken by a clearing (or by a newer measure) would bring
                // back a size the cache no longer has.
                if (turn != self->m_cacheSizeTurn)
                    return;
                if (auto model = self->centerModel())
                    model->setCacheSize(size);
                // Rebuilds the rows so the cache row shows the new size.
                self->loadItems();
            }));
        },
        base::DispatchPriority::High);
}

void QNPersonalCenterVCL::removeCacheData()
{
    // Bumping the turn first makes any measure still running discard its result.
    ++m_cacheSizeTurn;
    if (auto cache = kd::KDURLCache::sharedCache())
        cache->removeAll(true);
    std::weak_ptr<QNPersonalCenterVCL> weak = base::sharedFrom(this);
    // Finishing is posted to the main run loop rather than run inline, so it runs after the
    // current event.
    base::RunLoop::main().post(base::bindWeak(weak, [](auto const& self) {
        self->removeCacheDataFinish();
    }));
}

void QNPersonalCenterVCL::removeCacheDataFinish()
{
    // The size becomes empty text, so the cache row shows nothing at its right end.
    if (auto model = centerModel())
        model->setCacheSize(std::string());
    qnHidePopupLoadingView();
    loadItems();
    kd::showSuccessTip(*this, "清除成功");
}

} // namespace app
