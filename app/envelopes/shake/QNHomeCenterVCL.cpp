#include "app/envelopes/shake/QNHomeCenterVCL.h"

#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/shake/QNHomeModel.h"
#include "app/envelopes/shake/QNShakeView.h"
#include "app/envelopes/shake/QNVerifyCodeView.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNLaunchVCL.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "app/views/Picture.h"
#include "app/views/alerts/QNEFAlertView.h"
#include "app/views/tips/QNToastView.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/Bundle.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <map>

namespace app {

namespace {

constexpr char const* wobbleContext = "QNHomeCenterWobble";
constexpr char const* slideContext = "QNHomeCenterSlide";
constexpr char const* logoutNotification = "VelmoSettingsViewCTLLogoutSuccessNotifyCation";
constexpr char const* whiteText = "<font size=16 color='#FFFFFF'>%@</font>";
constexpr char const* chancesText
    = "<font size=16 color='#FFFFFF'>%@</font><font size=16 color='#FFFFFF'>%i</font><font size=16 color='#FFFFFF'>%@</font>";

// Set when the help mask is first made, so it is made at most once per run.
bool helpMaskMade = false;
constexpr double helpPictureHeight = 578;

// The sound ids made so far, by file.
std::map<std::string, ui::SoundPlayer::SoundId>& soundIds()
{
    static std::map<std::string, ui::SoundPlayer::SoundId> ids;
    return ids;
}

} // namespace

void QNHomeCenterVCL::resetForTesting()
{
    helpMaskMade = false;
    soundIds().clear();
}

QNHomeCenterVCL::~QNHomeCenterVCL()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_maskView.lock())
        tapHomeMaskView();
}

void QNHomeCenterVCL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
}

std::weak_ptr<QNHomeCenterVCL> QNHomeCenterVCL::weakSelf()
{
    return std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this());
}

std::shared_ptr<QNHomeModel> QNHomeCenterVCL::homeModel() const
{
    return std::dynamic_pointer_cast<QNHomeModel>(model());
}

// MARK: Hosting

std::shared_ptr<ui::View> QNHomeCenterVCL::tabContainerView()
{
    // FIXME: until the tab container sets itself as homeTabVCL, the key window's root (the
    // navigation that holds this screen) stands in for its view.
    if (auto container = homeTabVCL())
        return container->view();
    if (auto window = ui::Application::shared().keyWindow()) {
        if (auto root = window->rootViewController())
            return root->view();
    }
    return view();
}

bool QNHomeCenterVCL::isSelectedTab()
{
    if (auto host = std::dynamic_pointer_cast<QNShakeScreenHost>(homeTabVCL()))
        return host->selectedVCL().get() == this;
    // Without a tab container the screen is the shown page while it is in a window.
    return isViewLoaded() && view()->window();
}

std::shared_ptr<ui::View> QNHomeCenterVCL::hostedView(int tag)
{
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
    if (auto popup = hostedView(tag))
        popup->removeFromSuperview();
}

// MARK: Loading and appearance

void QNHomeCenterVCL::buildSceneViews()
{
    auto root = view();
    auto const bounds = root->bounds();
    if (!tableView()) {
        auto table = ui::TableView::create(bounds, ui::TableViewStyle::Plain);
        table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        table->setSeparatorStyle(ui::TableSeparatorStyle::None);
        root->addSubview(table);
        setTableView(table);
        auto self = std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this());
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    }
    if (!headerView()) {
        auto header = ui::View::create({ 0, 0, bounds.width(), headerHeight });
        header->setBackgroundColor(ui::Color::clear());
        tableView()->setTableHeaderView(header);
        m_headerView = header;
    }
    if (!titleView()) {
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
    if (!m_resultMaskView) {
        m_resultMaskView = ui::View::create(bounds);
        m_resultMaskView->setBackgroundColor(ui::Color::black().withAlpha(0.6));
        m_resultMaskView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    }
}

void QNHomeCenterVCL::viewDidLoad()
{
    buildSceneViews();
    QNTableVCL::viewDidLoad();
    setModel(QNHomeModel::create());

    view()->setBackgroundColor(ui::Color::clear());
    auto table = tableView();
    table->setBackgroundColor(kd::colorWithHex(tableHex));
    auto frame = table->frame();
    table->setFrame({ frame.x(), 0, frame.width(), frame.height() });

    resetMainView();
    m_endShaking = false;
    freshLoginStateView();
    freshShakeNumberAndFendraCategoryView();
    loadItems();

    if (auto header = headerView()) {
        auto headerFrame = header->frame();
        header->setFrame({ headerFrame.x(), headerFrame.y(), headerFrame.width(), headerHeight });
        table->setTableHeaderView(header);
    }

    if (auto host = tabContainerView()) {
        m_resultMaskView->setFrame(host->bounds());
        host->addSubview(m_resultMaskView);
        host->bringSubviewToFront(m_resultMaskView);
    }
    m_resultMaskView->setHidden(true);

    freshDate();
    registerNotifications();
    resetLaunchView();
}

void QNHomeCenterVCL::resetMainView()
{
    auto title = titleView();
    if (title)
        title->setBackgroundColor(ui::Color::clear());
    double const titleHeight = title ? title->frame().height() : 0;
    double const y = titleHeight - 40 - (kd::isIOS7OrLater() ? 0 : 40);
    auto panel = QNShakeView::create({ 0, y, view()->frame().width(), QNShakeView::panelHeight });
    panel->setBackgroundColor(ui::Color::clear());
    auto weak = weakSelf();
    panel->setShareCallBack([weak] {
        if (auto self = weak.lock())
            self->handleShareFriend(false);
    });
    panel->setLoginCallBack([weak] {
        if (auto self = weak.lock())
            self->handleLoginHome();
    });
    panel->setShakeClickCallBack([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_endShaking = false;
        self->shakeAnmation();
        self->playShakeSound();
    });
    m_shakeView = panel;
    if (auto header = headerView()) {
        header->addSubview(panel);
        if (title)
            header->addSubview(title);
    }
}

void QNHomeCenterVCL::resetLaunchView()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const& seen = state->versions().oldCurrVersion;
    if (seen && !seen->empty() && seen == state->versions().currentVersion)
        return;
    auto weak = weakSelf();
    if (view()->frame().height() > headerHeight) {
        m_lRotateVCL = ui::ViewController::make<QNLauchRotateVCL>();
        std::weak_ptr<QNLauchRotateVCL> intro = m_lRotateVCL;
        m_lRotateVCL->setCallBack([intro] {
            if (auto page = intro.lock())
                page->dismissViewController(true);
            QNUGCSingleton::sharedInstance()->paramsLog("oobe");
        });
        if (auto navigation = navigationController())
            navigation->presentViewController(m_lRotateVCL, false);
        return;
    }
    showResultMaskView();
    auto intro = ui::ViewController::make<QNLaunchVCL>();
    intro->setCloseCallBack([] { QNUGCSingleton::sharedInstance()->paramsLog("oobe"); });
    presentViewController(intro, false, [weak] {
        if (auto self = weak.lock())
            self->hideResultMaskView();
    });
}

void QNHomeCenterVCL::showMaskView()
{
    if (base::UserDefaults::standard().contains(helpTipKey) || m_maskView.lock() || helpMaskMade)
        return;
    helpMaskMade = true;
    auto host = tabContainerView();
    if (!host)
        return;
    // The mask covers the tab container in points; its picture is cut at the container's bottom.
    auto const size = host->bounds().size;
    auto mask = ui::View::create({ 0, 0, size.width, size.height });
    host->addSubview(mask);
    auto help = ui::ImageView::create({ 0, 0, size.width, std::min(helpPictureHeight, size.height) });
    help->setImage(picture("bundle://home_mask@2x.png"));
    help->setBackgroundColor(ui::Color::clear());
    mask->addSubview(help);
    auto tap = ui::TapGesture::create();
    tap->addTarget(std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this()), &QNHomeCenterVCL::tapHomeMaskView);
    mask->addGestureRecognizer(tap);
    mask->setBackgroundColor(ui::Color::black().withAlpha(0.6));
    m_maskView = mask;
}

void QNHomeCenterVCL::tapHomeMaskView()
{
    auto& defaults = base::UserDefaults::standard();
    defaults.set(helpTipKey, std::string());
    defaults.synchronize();
    if (auto mask = m_maskView.lock())
        mask->removeFromSuperview();
    m_maskView.reset();
}

void QNHomeCenterVCL::viewWillAppear(bool)
{
    // Replaces the base screen's appearance work: this screen keeps its own bar and offsets.
    ui::Application::shared().setStatusBarHidden(false);
    auto table = tableView();
    if (!table)
        return;
    if (view()->frame().height() < headerHeight) {
        table->setScrollEnabled(true);
        table->setContentOffset({ 0, 20 });
        return;
    }
    table->setContentOffset({ 0, 0 });
    table->setScrollEnabled(false);
}

void QNHomeCenterVCL::viewDidAppear(bool animated)
{
    QNTableVCL::viewDidAppear(animated);
    becomeFirstResponder();
    freshDate();
    showMaskView();
    if (m_isBidingPhone)
        finishBidPhone();
}

void QNHomeCenterVCL::viewWillDisappear(bool animated)
{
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
    if (!model || model->pageNumber() != 1)
        return;
    m_isBidingPhone = false;
    m_endShaking = false;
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
    ui::ViewAnimator::beginAnimations(slideContext);
    ui::ViewAnimator::setAnimationDuration(slideDuration);
    ui::ViewAnimator::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    ui::ViewAnimator::setAnimationDelegate(std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this()));
    m_vcl = leaving;
    if (animation) {
        frame = { frame.x(), 0, frame.width(), frame.height() };
        if (auto model = homeModel()) {
            model->setAddPriceNotLogin(0);
            model->setAddPrice(0);
            model->setCouponItem(nullptr);
        }
        loadFendraConfig();
        loadAddFendra();
    } else {
        frame = { frame.x(), 1000, frame.width(), frame.height() };
    }
    table->setFrame(frame);
    ui::ViewAnimator::setAnimationTransition(ui::ViewTransition::None, view());
    ui::ViewAnimator::commitAnimations();
}

void QNHomeCenterVCL::endUpAnimation()
{
    if (auto leaving = m_vcl.lock(); m_upAnimation && leaving)
        m_upAnimation(leaving);
    m_vcl.reset();
}

void QNHomeCenterVCL::animationDidStop(std::string const& context, bool)
{
    auto protector = shared_from_this();
    if (context == wobbleContext)
        shakeAnmation();
    else if (context == slideContext)
        endUpAnimation();
}

// MARK: The shake

void QNHomeCenterVCL::motionBegan(ui::EventSubtype, ui::Event const& event)
{
    if (event.type != ui::EventType::Motion)
        return;
    m_endShaking = false;
    shakeAnmation();
    playShakeSound();
}

void QNHomeCenterVCL::shakeAnmation()
{
    if (m_hasShakeResultView) {
        m_endShaking = true;
        return;
    }
    if (!m_shakeView || m_endShaking)
        return;
    auto phone = m_shakeView->phoneImgView();
    if (!phone)
        return;
    ui::ViewAnimator::beginAnimations(wobbleContext);
    int const step = phone->tag();
    if (step > 2) {
        phone->setTransform(ui::Transform::identity());
        phone->setTag(0);
        m_endShaking = true;
        auto model = homeModel();
        if (model && !model->isShakingRequest())
            loadShakeFendra();
    } else {
        phone->setTag(step + 1);
        phone->setTransform(ui::Transform::rotation((step + 1) % 2 == 1 ? wobbleAngle : -wobbleAngle));
        m_endShaking = false;
    }
    ui::ViewAnimator::setAnimationDuration(wobbleStep);
    ui::ViewAnimator::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    ui::ViewAnimator::setAnimationDelegate(std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this()));
    ui::ViewAnimator::setAnimationTransition(ui::ViewTransition::None, m_shakeView);
    ui::ViewAnimator::commitAnimations();
}

void QNHomeCenterVCL::playSound(char const* name, char const* type)
{
    auto path = base::Bundle::main()->pathForResource(name, type);
    if (!path)
        return;
    auto& ids = soundIds();
    auto found = ids.find(*path);
    if (found == ids.end())
        found = ids.emplace(*path, ui::SoundPlayer::create(*path)).first;
    ui::SoundPlayer::play(found->second);
}

void QNHomeCenterVCL::playShakeSound()
{
    if (!m_hasShakeResultView)
        playSound("shake_sound", "wav");
}

void QNHomeCenterVCL::playShakeResultSound(bool won)
{
    playSound(won ? "shake_get" : "shake_fail", "caf");
}

void QNHomeCenterVCL::checkGetFendraPlaySound()
{
    auto model = homeModel();
    if (!model)
        return;
    auto const& coupon = model->couponItem();
    if (model->addPrice() != 0 || model->addPriceNotLogin() != 0 || (coupon && coupon->vo))
        playShakeResultSound(true);
}

bool QNHomeCenterVCL::isCanShake()
{
    for (int tag : { getFendraTag, failFendraTag, verifyCodeTag }) {
        if (hostedView(tag))
            return false;
    }
    auto model = homeModel();
    return model && !model->loading();
}

bool QNHomeCenterVCL::signedIn()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    return user && user->userId && !user->userId->empty();
}

bool QNHomeCenterVCL::needLogin()
{
    if (signedIn())
        return false;
    m_isNotLogin = true;
    return true;
}

bool QNHomeCenterVCL::needBidPhone()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    return !(signedIn() && user->phone && !user->phone->empty());
}

void QNHomeCenterVCL::loadShakeFendra()
{
    auto model = homeModel();
    if (!model || model->isShakingRequest() || !isCanShake())
        return;
    m_isNotLogin = needLogin();
    m_isBidingPhone = false;
    model->setAddPriceNotLogin(0);
    model->setAddPrice(0);
    if (model->totalShake() == 0) {
        showToastView();
        isDiffierentDay();
        return;
    }
    showLoading();
    auto weak = weakSelf();
    auto completion = [weak](base::Value const&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->hideLoading();
        self->checkGetFendraPlaySound();
        self->showShakeResultView();
        self->freshShakeNumberAndFendraCategoryView();
    };
    auto failure = [weak](kd::KDErrorDescription const&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->showNetError();
        self->hideLoading();
    };
    if (needLogin()) {
        m_isNotLogin = true;
        model->loadShakeResultNotLogin({}, completion, failure);
        return;
    }
    m_isNotLogin = false;
    model->loadShakeResult({}, completion, failure);
}

// MARK: Counters, login state, configuration

void QNHomeCenterVCL::freshShakeNumberAndFendraCategoryView()
{
    auto model = homeModel();
    int const chances = model ? model->totalShake() : 0;
    if (m_shakeView) {
        if (auto count = m_shakeView->shakeCountLabel()) {
            if (chances >= 1)
                count->setMarkup(base::format(chancesText, "今天还有", chances, "次机会哦"));
            else
                count->setMarkup(base::format(whiteText, "今天不能摇了"));
        }
        m_shakeView->freshCountImage(chances);
    }
    freshLoginStateView();
}

void QNHomeCenterVCL::freshLoginStateView()
{
    if (!m_shakeView)
        return;
    auto model = homeModel();
    auto tipLabel = m_shakeView->allBaoTipLabel();
    auto sumLabel = m_shakeView->allBaoSumLabel();
    auto shareLabel = m_shakeView->shareLabel();
    auto share = m_shakeView->shareBtn();
    auto login = m_shakeView->loginBtn();
    auto loginImage = m_shakeView->loginTitleImg();
    if (shareLabel)
        shareLabel->setHidden(true);
    if (!signedIn()) {
        for (auto const& label : { tipLabel, sumLabel })
            if (label)
                label->setHidden(true);
        if (share)
            share->setTitle("告诉好友", ui::ControlState::Normal);
        if (login) {
            login->setEnabled(true);
            login->setTitle(QNShakeView::loginTitle, ui::ControlState::Normal);
        }
        if (loginImage)
            loginImage->setHidden(false);
        return;
    }
    if (login) {
        login->setTitle(std::string(), ui::ControlState::Normal);
        login->setEnabled(false);
    }
    if (loginImage)
        loginImage->setHidden(true);
    for (auto const& label : { tipLabel, sumLabel })
        if (label)
            label->setHidden(false);
    if (sumLabel)
        sumLabel->setText(!model ? "0" : model->totalPrice() >= 0 ? base::format("%i", model->totalPrice())
                                                                  : "");
    if (share)
        share->setTitle(model && model->hasShare() ? "告诉好友" : "告诉好友+1机会", ui::ControlState::Normal);
}

void QNHomeCenterVCL::loadFendraConfig()
{
    auto model = homeModel();
    if (!model)
        return;
    auto weak = weakSelf();
    model->loadUserFendraInformation(
        {},
        [weak](base::Value const&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideLoading();
            self->freshShakeNumberAndFendraCategoryView();
            self->freshLoginStateView();
        },
        [weak](kd::KDErrorDescription const&) {
            if (auto self = weak.lock())
                self->hideLoading();
        });
}

void QNHomeCenterVCL::freshDate()
{
    m_activeDateStr = todayDateText();
}

bool QNHomeCenterVCL::isDiffierentDay()
{
    auto today = todayDateText();
    if (today == m_activeDateStr)
        return false;
    m_activeDateStr = today;
    loadFendraConfig();
    return true;
}

void QNHomeCenterVCL::registerNotifications()
{
    if (m_observing)
        return;
    m_observing = true;
    auto& centre = base::NotificationCenter::defaultCenter();
    auto weak = weakSelf();
    centre.addObserver(weak, QNPersonalLoginViewCTL::didCheckLoginNotification, nullptr, [weak](base::Notification const&) {
        if (auto self = weak.lock())
            self->loginSuccessToast();
    });
    centre.addObserver(weak, QNPersonalLoginViewCTL::didCheckLoginNotification, nullptr, [weak](base::Notification const&) {
        if (auto self = weak.lock())
            self->loadFendraConfig();
    });
    centre.addObserver(weak, logoutNotification, nullptr, [weak](base::Notification const&) {
        if (auto self = weak.lock())
            self->loadFendraConfig();
    });
    centre.addObserver(weak, logoutNotification, nullptr, [weak](base::Notification const&) {
        if (auto self = weak.lock())
            self->freshLoginStateView();
    });
    centre.addObserver(weak, base::notifications::applicationWillEnterForeground, nullptr, [weak](base::Notification const&) {
        if (auto self = weak.lock())
            self->loadFendraConfig();
    });
}

// MARK: Toast, alerts, loading

void QNHomeCenterVCL::showToastView()
{
    if (!isSelectedTab())
        return;
    auto const size = view()->frame().size;
    auto toast = QNToastView::create({ 0, 0, size.width, size.height * 2 });
    toast->showImg("bundle://home_fail_smile@2x.png", std::nullopt, tabContainerView());
}

void QNHomeCenterVCL::checkTotalShakeCount()
{
    auto model = homeModel();
    if (model && model->totalShake() == 0)
        showToastView();
}

void QNHomeCenterVCL::showNetError()
{
    m_tip = QNEFAlertView::create("温馨提示", "网络连接错误",
        std::static_pointer_cast<EFAlertViewDelegate>(std::static_pointer_cast<QNHomeCenterVCL>(shared_from_this())), 0, { "确定" });
    m_tip->setTag(netErrorAlertTag);
    m_tip->show();
}

void QNHomeCenterVCL::EFAlertViewClickedButtonAtIndex(EFAlertView&, int index)
{
    auto weak = weakSelf();
    EFAlertViewButtonIndex(
        index,
        [weak] {
            if (auto self = weak.lock())
                self->cancelAction();
        },
        [weak] {
            if (auto self = weak.lock())
                self->gotoBidPhone();
        });
}

void QNHomeCenterVCL::EFAlertViewButtonIndex(int index, std::function<void()> const& first, std::function<void()> const& second)
{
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
    base::RunLoop::main().postDelayed(delay, [weak = weakSelf(), text = std::move(text)] {
        if (auto self = weak.lock())
            self->showTextTip(text);
    });
}

// MARK: Unreached helpers

void QNHomeCenterVCL::clearCountData()
{
    if (auto model = homeModel())
        model->loadDeleteCount(
            {}, [](base::Value const&) {}, [](kd::KDErrorDescription const&) {});
}

void QNHomeCenterVCL::openDealPage(base::Value const& deal, int)
{
    base::Dictionary params;
    params.set("_standard_identifier", "VelmoDealDetail@VelmoDealDetailWebVCL");
    params.set("deal", deal);
    params.set("pageFrom", 0);
    QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Value(std::move(params)));
}

} // namespace app
