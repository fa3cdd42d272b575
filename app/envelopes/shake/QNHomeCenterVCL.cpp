/*
 * The shake screen's controller builds its table, header, title strip and result mask in code when
 * the scene lacks them, and hands most of its work to flow objects that are created together in
 * flows() and reached through the accessors. viewDidLoad sets the order: the scene views, the base
 * load, the model, the shake panel, the counters, the first load, the mask placed in the host
 * view, and then the balance and intro setup. Popups and masks go into tabContainerView and are
 * found there again by tag through hostedView, which isCanShake uses to refuse a shake while a
 * popup is up. A tab change slides the table in a named animation whose end hands the leaving page
 * to the up-animation callback.
 */
#include "app/envelopes/shake/QNHomeCenterVCL.h"

#include "app/deallists/QNDealListItemBaseView.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeBalanceFlow.h"
#include "app/envelopes/shake/QNShakeBindFlow.h"
#include "app/envelopes/shake/QNShakeClaimFlow.h"
#include "app/envelopes/shake/QNShakeIntro.h"
#include "app/envelopes/shake/QNShakePrizeFlow.h"
#include "app/envelopes/shake/QNShakeSounds.h"
#include "app/envelopes/shake/QNShakeView.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/views/alerts/QNEFAlertView.h"
#include "app/views/tips/QNToastView.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/Format.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <optional>

namespace app {

namespace {

// The name of the slide animation; animationDidStop compares the context against it, so only the
// tab-change slide runs endUpAnimation.
constexpr char const* slideContext = "QNHomeCenterSlide";

} // namespace

// Clears the static state of the intro and the sounds, so each test starts as a fresh run.
void QNHomeCenterVCL::resetForTesting()
{
    QNShakeIntro::resetForTesting();
    QNShakeSounds::resetForTesting();
}

QNHomeCenterVCL::~QNHomeCenterVCL()
{
    // Reads m_flows.intro directly rather than through intro(), so tearing down a screen whose
    // flows were never made doesn't create them just to check the mask.
    if (m_flows.intro && m_flows.intro->maskView())
        m_flows.intro->tapHomeMaskView();
}

void QNHomeCenterVCL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
}

std::weak_ptr<QNHomeCenterVCL> QNHomeCenterVCL::weakSelf()
{
    // Valid only once the screen is held by a shared_ptr, as shared_from_this requires.
    return std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this());
}

std::shared_ptr<QNHomeModel> QNHomeCenterVCL::homeModel() const
{
    // Null when no model is set yet or when the model is not a QNHomeModel; every caller here
    // checks.
    return std::dynamic_pointer_cast<QNHomeModel>(model());
}

// MARK: Flows

QNHomeCenterVCL::Flows const& QNHomeCenterVCL::flows()
{
    // claim doubles as the made-already mark: all seven flows are created in one pass below, so a
    // non-null claim means the rest exist too.
    if (m_flows.claim)
        return m_flows;
    auto host = std::static_pointer_cast<QNShakeFlowHost>(std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this()));
    // The order matters: verify and bind must exist before claim, and balance and bind before
    // prize, because those flows receive them at creation.
    m_flows.verify = QNShakeVerifyFlow::create(host);
    m_flows.bind = QNShakeBindFlow::create(host);
    m_flows.claim = QNShakeClaimFlow::create(host, m_flows.verify, m_flows.bind);
    m_flows.share = QNShakeShareFlow::create(host);
    m_flows.balance = QNShakeBalanceFlow::create(host);
    m_flows.prize = QNShakePrizeFlow::create(host, m_flows.balance, m_flows.bind);
    m_flows.intro = QNShakeIntro::create(host);
    // The code checked and the phone bound both go on with the claim.
    std::weak_ptr<QNShakeClaimFlow> claim = m_flows.claim;
    // Captures claim weakly; verify and bind are handed to claim, and a strong capture in their
    // callbacks would form a reference loop through claim.
    auto goOn = [claim] {
        if (auto flow = claim.lock())
            flow->loadAddFendra();
    };
    m_flows.verify->setCheckCallBack(goOn);
    m_flows.bind->setBoundCallBack(goOn);
    // When the balance reload reports a claim still waiting, the claim flow goes on to its code
    // check.
    m_flows.balance->setPendingClaimCallBack([claim] {
        if (auto flow = claim.lock())
            flow->checkShowCodeView();
    });
    return m_flows;
}

// MARK: Hosting

std::shared_ptr<ui::View> QNHomeCenterVCL::tabContainerView()
{
    // FIXME: until the tab container sets itself as homeTabVCL, the key window's root (the
    // navigation that holds this screen) stands in for its view.
    if (auto container = homeTabVCL())
        return container->view();
    // Fallback when there is no container: the key window's root controller's view.
    if (auto window = ui::Application::shared().keyWindow()) {
        if (auto root = window->rootViewController())
            return root->view();
    }
    return view();
}

bool QNHomeCenterVCL::isSelectedTab()
{
    // A container implementing QNShakeScreenHost decides by comparing its selected page with this
    // screen; any other container, or none, falls to the window test.
    if (auto host = std::dynamic_pointer_cast<QNShakeScreenHost>(homeTabVCL()))
        return host->selectedVCL().get() == this;
    // Without a tab container the screen is the shown page while it is in a window.
    return isViewLoaded() && view()->window();
}

std::shared_ptr<ui::View> QNHomeCenterVCL::hostedView(int tag)
{
    // Only the host's direct subviews are searched and the first matching tag wins; a null host or
    // no match gives null.
    auto host = tabContainerView();
    if (!host)
        return nullptr;
    for (auto const& subview : host->subviews()) {
        if (subview->tag() == tag)
            return subview;
    }
    return nullptr;
}

void QNHomeCenterVCL::removeHostedView(int tag)
{
    // Does nothing when no subview has the tag.
    if (auto popup = hostedView(tag))
        popup->removeFromSuperview();
}

// MARK: Loading and appearance

void QNHomeCenterVCL::buildSceneViews()
{
    auto root = view();
    auto const bounds = root->bounds();
    // Each piece is built only if missing, so a scene that supplies it keeps its own, and a second
    // call adds nothing.
    if (!tableView()) {
        auto table = ui::TableView::create(bounds, ui::TableViewStyle::Plain);
        table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        table->setSeparatorStyle(ui::TableSeparatorStyle::None);
        root->addSubview(table);
        setTableView(table);
        auto self = std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this());
        // The screen serves as the table's data source and delegate.
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    }
    if (!headerView()) {
        // The header is headerHeight (500) tall; it is the space the shake panel and title strip
        // sit in.
        auto header = ui::View::create({ 0, 0, bounds.width(), headerHeight });
        header->setBackgroundColor(ui::Color::clear());
        tableView()->setTableHeaderView(header);
        m_headerView = header;
    }
    if (!titleView()) {
        // A 64-tall strip whose label sits at y 20 for 44, below the status bar.
        auto title = ui::View::create({ 0, 0, bounds.width(), 64 });
        title->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        auto text = ui::Label::create({ 0, 20, bounds.width(), 44 });
        text->setText("摇红包");
        text->setTextAlignment(ui::TextAlignment::Center);
        text->setFont(ui::Font::boldSystemFont(18));
        text->setTextColor(ui::Color::whiteColor());
        text->setBackgroundColor(ui::Color::clear());
        text->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        title->addSubview(text);
        headerView()->addSubview(title);
        m_titleView = title;
    }
    if (!hzContainerView()) {
        auto container = ui::View::create();
        container->setHidden(true);
        root->addSubview(container);
        m_hzContainerView = container;
    }
    // Made here but only added to the host view in viewDidLoad; 60% black over the whole bounds.
    if (!m_resultMaskView) {
        m_resultMaskView = ui::View::create(bounds);
        m_resultMaskView->setBackgroundColor(ui::Color::black().withAlpha(0.6));
        m_resultMaskView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    }
}

void QNHomeCenterVCL::viewDidLoad()
{
    // The scene views come first, since the steps below use the table and header directly.
    buildSceneViews();
    QNTableVCL::viewDidLoad();
    // The model is set before the counters and loadItems, which read it; loadItems does nothing
    // without one.
    setModel(QNHomeModel::create());

    view()->setBackgroundColor(ui::Color::clear());
    auto table = tableView();
    table->setBackgroundColor(kd::colorWithHex(tableHex));
    auto frame = table->frame();
    // Pins the table to y 0; showFendraHongView later moves it between 0 and 1000.
    table->setFrame({ frame.x(), 0, frame.width(), frame.height() });

    // The panel must exist before the two refreshes, which return or show nothing while
    // m_shakeView is null.
    resetMainView();
    prizeFlow()->setEndShaking(false);
    freshLoginStateView();
    freshShakeNumberAndFendraCategoryView();
    loadItems();

    if (auto header = headerView()) {
        auto headerFrame = header->frame();
        header->setFrame({ headerFrame.x(), headerFrame.y(), headerFrame.width(), headerHeight });
        // Sets the header again after changing its frame so the table takes up the new height.
        table->setTableHeaderView(header);
    }

    if (auto host = tabContainerView()) {
        // The mask covers the whole host and sits in front of it, hidden until a result is shown.
        m_resultMaskView->setFrame(host->bounds());
        host->addSubview(m_resultMaskView);
        host->bringSubviewToFront(m_resultMaskView);
    }
    m_resultMaskView->setHidden(true);

    balanceFlow()->freshDate();
    balanceFlow()->registerNotifications();
    // Tells the intro whether the view is taller than the 500 header; a 568-tall view gives true.
    intro()->resetLaunchView(view()->frame().height() > headerHeight);
}

void QNHomeCenterVCL::resetMainView()
{
    auto title = titleView();
    if (title)
        title->setBackgroundColor(ui::Color::clear());
    double const titleHeight = title ? title->frame().height() : 0;
    // With a 64-tall title on iOS 7 or later, y = 64 - 40 = 24; on earlier systems it is -16, so
    // the panel runs up under the title strip.
    double const y = titleHeight - 40 - (kd::isIOS7OrLater() ? 0 : 40);
    auto panel = QNShakeView::create({ 0, y, view()->frame().width(), QNShakeView::panelHeight });
    panel->setBackgroundColor(ui::Color::clear());
    auto weak = weakSelf();
    // Each panel callback holds the screen weakly and does nothing once the screen is gone.
    panel->setShareCallBack([weak] {
        if (auto self = weak.lock())
            self->shareFlow()->handleShareFriend(false);
    });
    panel->setLoginCallBack([weak] {
        if (auto self = weak.lock())
            self->handleLoginHome();
    });
    panel->setShakeClickCallBack([weak] {
        if (auto self = weak.lock())
            self->prizeFlow()->shake();
    });
    m_shakeView = panel;
    if (auto header = headerView()) {
        header->addSubview(panel);
        if (title)
            header->addSubview(title);
    }
}

void QNHomeCenterVCL::showMaskView()
{
    intro()->showMaskView();
}

void QNHomeCenterVCL::tapHomeMaskView()
{
    intro()->tapHomeMaskView();
}

std::shared_ptr<ui::View> QNHomeCenterVCL::maskView()
{
    return intro()->maskView();
}

void QNHomeCenterVCL::viewWillAppear(bool)
{
    // Replaces the base screen's appearance work: this screen keeps its own bar and offsets.
    ui::Application::shared().setStatusBarHidden(false);
    auto table = tableView();
    if (!table)
        return;
    // A short view, e.g. 480 < 500, scrolls with a 20 offset; a taller one is pinned at offset 0
    // with scrolling off.
    if (view()->frame().height() < headerHeight) {
        table->setScrollEnabled(true);
        // The panel's foot lies under the tab bar on a short phone: room as tall as the bar below
        // the panel lets it scroll up from under it.
        auto host = std::dynamic_pointer_cast<QNShakeScreenHost>(homeTabVCL());
        // The footer is added only once, and only when the container implements QNShakeScreenHost.
        if (host && !table->tableFooterView())
            table->setTableFooterView(ui::View::create({ 0, 0, table->bounds().width(), host->coveredPageFoot() }));
        table->setContentOffset({ 0, 20 });
        return;
    }
    table->setContentOffset({ 0, 0 });
    table->setScrollEnabled(false);
}

void QNHomeCenterVCL::viewDidAppear(bool animated)
{
    QNTableVCL::viewDidAppear(animated);
    // Becoming first responder is what lets motionBegan receive shakes; canBecomeFirstResponder
    // returns true for this.
    becomeFirstResponder();
    balanceFlow()->freshDate();
    showMaskView();
    // A phone binding begun earlier is finished when the screen comes back.
    if (bindFlow()->isBidingPhone())
        bindFlow()->finishBidPhone();
}

void QNHomeCenterVCL::viewWillDisappear(bool animated)
{
    // Resigns before the base call so shakes stop reaching the screen while it is away.
    resignFirstResponder();
    QNTableVCL::viewWillDisappear(animated);
}

ui::Rect QNHomeCenterVCL::getLoadingRect()
{
    return tableFrame();
}

void QNHomeCenterVCL::loadItems()
{
    auto model = homeModel();
    // Only a first-page load does anything; later pages, or no model, return at once.
    if (!model || model->pageNumber() != 1)
        return;
    bindFlow()->setIsBidingPhone(false);
    prizeFlow()->setEndShaking(false);
    // The configuration loads before the balance.
    loadFendraConfig();
    loadMyFendra();
}

// MARK: Tab change

void QNHomeCenterVCL::showFendraHongView(std::shared_ptr<ui::ViewController> const& leaving, bool animation)
{
    auto table = tableView();
    if (!table)
        return;
    auto frame = table->frame();
    // Opens the named animation block; the delegate then receives animationDidStop with
    // slideContext.
    ui::ViewAnimator::beginAnimations(slideContext);
    ui::ViewAnimator::setAnimationDuration(slideDuration);
    ui::ViewAnimator::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    ui::ViewAnimator::setAnimationDelegate(std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this()));
    // The leaving page is held weakly until the slide ends.
    m_vcl = leaving;
    if (animation) {
        // Entering slides the table to y 0, clears the last result's amounts and coupon, and
        // reloads the configuration and the claim; leaving moves it to y 1000, out of sight.
        frame = { frame.x(), 0, frame.width(), frame.height() };
        if (auto model = homeModel()) {
            model->setAddPriceNotLogin(0);
            model->setAddPrice(0);
            model->setCouponItem(nullptr);
        }
        loadFendraConfig();
        claimFlow()->loadAddFendra();
    } else {
        frame = { frame.x(), 1000, frame.width(), frame.height() };
    }
    table->setFrame(frame);
    ui::ViewAnimator::setAnimationTransition(ui::ViewTransition::None, view());
    ui::ViewAnimator::commitAnimations();
}

void QNHomeCenterVCL::endUpAnimation()
{
    // The callback runs only when both it and the page are still set; m_vcl is cleared either way,
    // so a later slide never sees an old page.
    if (auto leaving = m_vcl.lock(); m_upAnimation && leaving)
        m_upAnimation(leaving);
    m_vcl.reset();
}

void QNHomeCenterVCL::animationDidStop(std::string const& context, bool)
{
    // Keeps the screen alive through endUpAnimation, whose callback may drop the last other owner.
    auto protector = shared_from_this();
    if (context == slideContext)
        endUpAnimation();
}

// MARK: The shake

void QNHomeCenterVCL::motionBegan(ui::EventSubtype, ui::Event const& event)
{
    // Any motion event shakes; the subtype is not checked.
    if (event.type == ui::EventType::Motion)
        prizeFlow()->shake();
}

bool QNHomeCenterVCL::isCanShake()
{
    // If any of these three popups is found in the host, the shake is refused; after that the
    // model must exist and not be loading.
    for (int tag : { getFendraTag, failFendraTag, verifyCodeTag }) {
        if (hostedView(tag))
            return false;
    }
    auto model = homeModel();
    return model && !model->loading();
}

void QNHomeCenterVCL::loadShakeFendra()
{
    prizeFlow()->loadShakeFendra();
}

// MARK: Counters, login state, configuration

void QNHomeCenterVCL::freshShakeNumberAndFendraCategoryView()
{
    auto model = homeModel();
    // Without a model the panel shows 0 chances.
    if (m_shakeView)
        m_shakeView->showChances(model ? model->totalShake() : 0);
    freshLoginStateView();
}

void QNHomeCenterVCL::freshLoginStateView()
{
    if (!m_shakeView)
        return;
    auto model = homeModel();
    // A balance the server sent reads as sent, a negative one too; one it sent unreadable reads as none.
    auto const price = model ? model->totalPrice() : std::optional<int>(0);
    auto const balance = price ? base::format("%i", *price) : std::string();
    m_shakeView->showAccount(!needLogin(), balance, model && model->hasShare());
}

void QNHomeCenterVCL::loadFendraConfig()
{
    balanceFlow()->loadFendraConfig();
}

// MARK: Toast, alerts, loading

void QNHomeCenterVCL::showToastView()
{
    // The toast shows only while the shake tab is the page on screen.
    if (!isSelectedTab())
        return;
    auto const size = view()->frame().size;
    // Twice the view's height, placed in the host view.
    auto toast = QNToastView::create({ 0, 0, size.width, size.height * 2 });
    toast->showImg("bundle://home_fail_smile@2x.png", std::nullopt, tabContainerView());
}

void QNHomeCenterVCL::checkTotalShakeCount()
{
    auto model = homeModel();
    // Only exactly zero chances shows the toast.
    if (model && model->totalShake() == 0)
        showToastView();
}

void QNHomeCenterVCL::showNetError()
{
    // One of the app's alerts at a time: while another is up this one shows nothing, so a person
    // never answers the same words twice, and `tip` keeps naming the alert that is up. A system
    // alert (a push's message) doesn't count: this one waits behind it, to be read once it goes.
    if (EFAlertView::isAnyAlertUp())
        return;
    // One button; tagged 700 and kept in m_tip so that cancelAction can close it.
    m_tip = QNEFAlertView::create("温馨提示", "网络连接错误",
        std::static_pointer_cast<EFAlertViewDelegate>(std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this())), 0, { "确定" });
    m_tip->setTag(netErrorAlertTag);
    m_tip->show();
}

void QNHomeCenterVCL::EFAlertViewClickedButtonAtIndex(EFAlertView&, int index)
{
    // Both this screen's alerts arrive here: index 0 closes whatever m_tip holds, and index 1 goes
    // to phone binding.
    auto weak = weakSelf();
    EFAlertViewButtonIndex(
        index,
        [weak] {
            if (auto self = weak.lock())
                self->cancelAction();
        },
        [weak] {
            if (auto self = weak.lock())
                self->bindFlow()->gotoBidPhone();
        });
}

void QNHomeCenterVCL::EFAlertViewButtonIndex(int index, std::function<void()> const& first, std::function<void()> const& second)
{
    // Any other index, or a null action, does nothing.
    if (index == 0 && first)
        first();
    else if (index == 1 && second)
        second();
}

void QNHomeCenterVCL::cancelAction()
{
    if (m_tip)
        m_tip->close();
}

void QNHomeCenterVCL::showLoading()
{
    kd::showLoadingView(*this, loadingText);
}

void QNHomeCenterVCL::hideLoading()
{
    hideLoadingView();
}

void QNHomeCenterVCL::showTextTip(std::string const& text)
{
    kd::showTextTip(*this, text);
}

void QNHomeCenterVCL::showTextTipAfter(double delay, std::string text)
{
    // Shows the tip after delay seconds on the main loop; the tip is dropped if the screen is gone
    // by then.
    base::RunLoop::main().postDelayed(delay, [weak = weakSelf(), text = std::move(text)] {
        if (auto self = weak.lock())
            self->showTextTip(text);
    });
}

// MARK: The balance and the account

void QNHomeCenterVCL::loginSuccessToast()
{
    balanceFlow()->loginSuccessToast();
}

void QNHomeCenterVCL::loadMyFendra()
{
    balanceFlow()->loadMyFendra();
}

void QNHomeCenterVCL::bidPhoneData()
{
    // With a phone already bound no alert is shown.
    if (QNShakeBindFlow::boundPhone())
        return;
    auto alert = QNEFAlertView::create("温馨提示", "绑定手机后才能进行积分消费",
        std::static_pointer_cast<EFAlertViewDelegate>(std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this())), 0,
        { "取消", "去绑定手机" });
    alert->setTag(bindPhoneAlertTag);
    alert->show();
}

bool QNHomeCenterVCL::needLogin()
{
    // Signed in returns false without clearing m_isNotLogin; signed out sets it and returns true.
    if (QNShakeBindFlow::signedIn())
        return false;
    m_isNotLogin = true;
    return true;
}

void QNHomeCenterVCL::handleLoginHome()
{
    if (!needLogin())
        return;
    // Opens the sign-in page, with empty parameters, only when signed out.
    QNForwardSingleton::sharedInstance()->openQNAcountLoginPage({});
}

// MARK: Unreached helpers

void QNHomeCenterVCL::clearCountData()
{
    // Sends empty parameters and ignores both the reply and any error.
    if (auto model = homeModel())
        model->loadDeleteCount(
            {}, [](base::Value const&) {}, [](kd::KDErrorDescription const&) {});
}

void QNHomeCenterVCL::clickItemFendra(ui::Control& sender)
{
    // The tile is the sender's superview; with no tile, or no user data on it, an empty Value is
    // passed.
    auto tile = std::dynamic_pointer_cast<QNDealListItemBaseView>(sender.superview());
    openDealPage(tile && tile->userData() ? base::Value(tile->userData()) : base::Value(), 0);
}

void QNHomeCenterVCL::openDealPage(base::Value const& deal, int)
{
    base::Dictionary params;
    // Fixed page identifier and pageFrom 0; the sortId argument is not used.
    params.set("_standard_identifier", "VelmoDealDetail@VelmoDealDetailWebVCL");
    params.set("deal", deal);
    params.set("pageFrom", 0);
    QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Value(std::move(params)));
}

} // namespace app
