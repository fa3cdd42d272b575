/*
 * Shows one deal as a web page with a more menu (favourite, share, shop), the give-points popup,
 * favourite changes that wait for sign-in, and the model's URL decisions wired into the web view.
 * Each parameter set is merged into m_dealDic, and every merge builds a fresh model from it.
 * viewDidLoad lays out the menu and fetches the deal when m_dealId is set. viewDidAppear sets the
 * URL when none is set yet, or when the popup is due. Every navigation goes to the model's
 * canLoadUrl. An outside app the filter does not list is confirmed through an alert tagged
 * openOtherAppAlertTag, while its URL waits in m_pendingOutsideUrl. After each load, the filter's
 * site scripts run.
 */
#include "app/web/deal/VelmoDealDetailWebVCL.h"
#include "app/core/VelmoUtil.h"
#include "app/navigation/QNForwardPages.h"
#include "app/web/deal/DealSharePicker.h"

#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/web/deal/VelmoDealDetailGivePointVCL.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Bundle.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"

namespace app {

namespace {

constexpr double bubbleWidth = 120;
// The bubble is three entries high: 3 × 40 = 120 points.
constexpr double entryHeight = 40;

std::shared_ptr<net::Url> urlOf(base::Value const& value)
{
    // Takes either a Url object or URL text; anything else gives null.
    if (auto url = value.objectAs<net::Url>())
        return url;
    if (value.isText())
        return net::Url::parse(value.text());
    return nullptr;
}

void resetMoreButtonStyle(ui::Button& button, char const* normal, char const* selected)
{
    // Style shared by the menu buttons. The selected image also serves as the highlighted one, so
    // a pressed entry and a chosen entry look alike.
    auto cache = kd::KDURLCache::sharedCache();
    button.setBackgroundColor(ui::Color::clear());
    button.setTitleColor(ui::Color::hex(0x333333), ui::ControlState::Normal);
    button.setImage(cache->imageForURL(normal), ui::ControlState::Normal);
    button.setImage(cache->imageForURL(selected), ui::ControlState::Highlighted);
    button.setImage(cache->imageForURL(selected), ui::ControlState::Selected);
}

bool favoritesListDeal(base::Value const& ids, std::int32_t dealId)
{
    // A linear scan comparing each entry's toInt with the deal id; a non-list value is treated as
    // having no entries.
    for (std::size_t i = 0; i < ids.count(); ++i) {
        if (ids.at(i).toInt() == dealId)
            return true;
    }
    return false;
}

} // namespace

std::string VelmoDealDetailWebVCL::openOtherAppMessage()
{
    auto const name = base::Bundle::main()->displayName();
    // A display name that is not text leaves the name out of the message.
    return base::format("即将离开%s，打开其他应用", name.isText() ? name.text().c_str() : "");
}

VelmoDealDetailWebVCL::~VelmoDealDetailWebVCL()
{
    // Undoes the sign-in observer that commonInit registers.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void VelmoDealDetailWebVCL::initWithNibName(std::optional<std::string> nibName)
{
    QNBaseWebVCL::initWithNibName(std::move(nibName));
    commonInit();
}

void VelmoDealDetailWebVCL::initWithCoder(ui::SceneCoder const& coder)
{
    QNBaseWebVCL::initWithCoder(coder);
    commonInit();
}

void VelmoDealDetailWebVCL::commonInit()
{
    // Either init path may run commonInit; the flag keeps it from registering the observer twice
    // or emptying m_dealDic again.
    if (m_initialised)
        return;
    m_initialised = true;
    auto weak = std::weak_ptr(std::static_pointer_cast<VelmoDealDetailWebVCL>(shared_from_this()));
    // The observer holds the page weakly, so a freed page gets no call.
    base::NotificationCenter::defaultCenter().addObserver(weak, QNPersonalLoginViewCTL::didCheckLoginNotification, nullptr,
        base::bindWeak(weak, [](auto const& self, base::Notification const&) {
            self->loginNotify();
        }));
    // m_dealDic starts empty so that later parameter sets add to it.
    m_dealDic = base::Value::emptyDictionary();
    m_needDisplayGivePoint = false;
}

bool VelmoDealDetailWebVCL::signedIn() const
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // Signed in means a session user with a userId.
    return user && user->userId;
}

std::shared_ptr<VelmoDealDetailWebModel> VelmoDealDetailWebVCL::dealModel() const
{
    return std::dynamic_pointer_cast<VelmoDealDetailWebModel>(model());
}

void VelmoDealDetailWebVCL::initWithParams(base::Value const& params)
{
    QNBaseWebVCL::initWithParams(params);
    takeDealParameters(params);
}

void VelmoDealDetailWebVCL::setParameters(base::Value const& params)
{
    QNBaseWebVCL::setParameters(params);
    takeDealParameters(params);
}

void VelmoDealDetailWebVCL::takeDealParameters(base::Value const& params)
{
    // Later keys overwrite earlier ones and absent keys stay. Non-dictionary params merge nothing,
    // but the model is still rebuilt.
    if (params.isDictionary()) {
        for (auto const& [key, value] : params.dictionary())
            m_dealDic.set(key, value);
    }
    addModelDealInfo();
    // Must run after addModelDealInfo, which sets the popup flag: a popup already shown today
    // clears it again, so the popup appears at most once a day.
    auto const& last = VelmoDataModelSingleton::sharedInstance()->usageLog().lastShowFanjifenDate;
    if (last && isSameDay(*last, base::Date::now()))
        m_needDisplayGivePoint = false;
}

void VelmoDealDetailWebVCL::addModelDealInfo()
{
    // Each merge replaces the model, so whatever the previous model held, such as its remembered
    // app open, is dropped.
    auto pageModel = VelmoDealDetailWebModel::create();
    auto deal = m_dealDic["deal"].objectAs<VelmoDealVo>();
    pageModel->setDeal(deal);
    pageModel->setDealDetailFrom(m_dealDic["pageFrom"].toInt());
    // A missing or null key gives nullopt; any other value is converted with toText.
    auto text = [&](char const* key) { return m_dealDic[key].isNilOrNull() ? std::nullopt : std::optional(m_dealDic[key].toText()); };
    pageModel->setCategoryId(text("cId"));
    pageModel->setSortId(text("sortId"));
    askBeforeOpeningOtherApps(*pageModel);
    setModel(pageModel);
    // The give-points popup is due only for a fanjifen deal while no one is signed in.
    m_needDisplayGivePoint = deal && deal->isFanjifen && !signedIn();
}

void VelmoDealDetailWebVCL::askBeforeOpeningOtherApps(VelmoDealDetailWebModel& pageModel)
{
    auto weak = base::weakFrom(this);
    pageModel.setAskToOpen(base::bindWeak(weak, [](auto const& self, std::shared_ptr<net::Url> const& url) {
        if (!url)
            return;
        // The URL waits here until the alert is answered in alertViewClickedButtonAtIndex.
        self->m_pendingOutsideUrl = url;
        auto alert = ui::AlertView::create("", openOtherAppMessage(), std::static_pointer_cast<ui::AlertViewDelegate>(self), "取消", { "打开" });
        alert->setTag(openOtherAppAlertTag);
        alert->show();
    }));
}

void VelmoDealDetailWebVCL::buildSceneViews()
{
    QNBaseWebVCL::buildSceneViews();
    // A more button that already exists means the views came from the scene, and nothing is built.
    if (moreButton())
        return;
    auto root = view();
    double const width = root->bounds().width();
    auto self = std::static_pointer_cast<VelmoDealDetailWebVCL>(shared_from_this());
    // The more button lies in the bar's right corner, the bubble below the bar.
    auto more = ui::Button::create(ui::ButtonType::Custom, { width - 44, barTop(), 44, 44 });
    more->addTarget(self, &VelmoDealDetailWebVCL::handleMore, ui::ControlEvent::TouchUpInside);
    root->addSubview(more);
    m_moreButton = more;
    // On a 320-point view, the more button sits at x 276 and the bubble at x 194 (320 − 120 − 6),
    // 44 below the bar's top and 120 high.
    auto bubble = kd::KDImageView::create({ width - bubbleWidth - 6, barTop() + 44, bubbleWidth, 3 * entryHeight });
    bubble->setUserInteractionEnabled(true);
    root->addSubview(bubble);
    m_moreContentView = bubble;
    auto entry = [&](double y, char const* title, void (VelmoDealDetailWebVCL::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, { 0, y, bubbleWidth, entryHeight });
        button->setTitle(std::string(title), ui::ControlState::Normal);
        button->addTarget(self, action, ui::ControlEvent::TouchUpInside);
        bubble->addSubview(button);
        return button;
    };
    // Share above shop: a page without a shop link drops the shop entry from the bubble's foot, so
    // the share entry stays inside the bubble (where a finger reaches it).
    m_favoriteButton = entry(0, "收藏", &VelmoDealDetailWebVCL::handleFavorite);
    m_shareButton = entry(entryHeight, "分享", &VelmoDealDetailWebVCL::handleShareEntry);
    m_shopButton = entry(2 * entryHeight, "店铺", &VelmoDealDetailWebVCL::handleShop);
}

void VelmoDealDetailWebVCL::viewDidLoad()
{
    QNBaseWebVCL::viewDidLoad();
    auto bubble = moreContentView();
    // Alpha 0 hides the bubble; displayMoreView reads the alpha to tell whether the menu is open.
    bubble->setAlpha(0);
    // The bar lies below the status strip, as the app's other bars do, so that its back button
    // and title lie inside it, where a finger reaches them, not half under the strip.
    if (kd::isIOS7OrLater()) {
        auto navigator = kdNavigatorView();
        // The bar moves down by statusBarHeight and shrinks by the same amount, so its bottom
        // stays at navigatorBottom.
        navigator->setFrame({ 0, statusBarHeight, navigator->frame().width(), navigatorBottom - statusBarHeight });
    }
    addBackButtonToNavigator();
    // The more button shows in the bar's right corner, in front of the bar's background.
    view()->bringSubviewToFront(moreButton());
    // The strip lies behind the status bar, which covers the view's top from system 7 on only:
    // before, the view starts below the status bar and the bar's top is the view's.
    if (kd::isIOS7OrLater()) {
        auto strip = ui::View::create({ 0, 0, view()->bounds().width(), statusBarHeight });
        strip->setBackgroundColor(ui::Color::hex(0xF4F4F4));
        view()->addSubview(strip);
    }
    bubble->setBackgroundColor(ui::Color::clear());
    bubble->setDefaultImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://wap_more_bubble_bg@2x.png"));
    resetMoreButtonStyle(*shopButton(), "bundle://wap_shop_btn@2x.png", "bundle://wap_shop_btn_sel@2x.png");
    resetMoreButtonStyle(*shareButton(), "bundle://wap_share_btn@2x.png", "bundle://wap_share_btn_sel@2x.png");
    // The normal image is the no-favourite one, so the selected state shows a favourited deal.
    resetMoreButtonStyle(*favoriteButton(), "bundle://wap_no_favorite_btn@2x.png", "bundle://wap_favorite_btn@2x.png");
    resetMoreButtonStyle(*moreButton(), "bundle://wap_more_btn@2x.png", "bundle://wap_more_btn_sel@2x.png");

    auto deal = dealModel() ? dealModel()->deal() : nullptr;
    // The entry's selected state follows whether the deal's id is in the stored favourites.
    if (deal)
        favoriteButton()->setSelected(favoritesListDeal(VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds, deal->dealId));
    // The favourite entry is hidden here, after its state is set.
    hideFavoriteButton();
    bool const hasShop = deal && deal->shopVo && deal->shopVo->clickUrl && !deal->shopVo->clickUrl->empty();
    // Without a shop link, the shop entry is hidden and the bubble loses one entry height from its
    // top while its bottom stays put. With favourites already hidden, the bubble goes from 80 to
    // 40 high and shows only share.
    if (!hasShop) {
        auto shop = shopButton();
        shop->setHidden(true);
        auto frame = bubble->frame();
        double const height = shop->frame().height();
        bubble->setFrame({ frame.x(), frame.y() + height, frame.width(), frame.height() - height });
    }
    requestDealDetails();
}

void VelmoDealDetailWebVCL::hideFavoriteButton()
{
    auto favorite = favoriteButton();
    auto bubble = moreContentView();
    if (!favorite || !bubble)
        return;
    favorite->setHidden(true);
    // The bubble's top moves down by the entry height and its bottom stays. Shop and share move up
    // by the same amount so they stay inside: at 120 high, the bubble becomes 80, share goes from
    // 40 to 0 and shop from 80 to 40.
    double const height = favorite->frame().height();
    auto frame = bubble->frame();
    bubble->setFrame({ frame.x(), frame.y() + height, frame.width(), frame.height() - height });
    for (auto const& button : { shopButton(), shareButton() }) {
        auto moved = button->frame();
        button->setFrame({ moved.x(), moved.y() - height, moved.width(), moved.height() });
    }
}

void VelmoDealDetailWebVCL::viewDidAppear(bool animated)
{
    QNBaseWebVCL::viewDidAppear(animated);
    m_pendingFavorite.pageDidAppear();
    // Without the popup, the URL is set only when the page has none, so appearing again does not
    // reset it.
    if (!m_needDisplayGivePoint) {
        if (!url())
            reloadUrl();
        return;
    }
    reloadUrl();
    // Cleared before the popup loads, so the popup is tried only once for this page.
    m_needDisplayGivePoint = false;
    auto popup = std::dynamic_pointer_cast<VelmoDealDetailGivePointVCL>(
        VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoDealDetail", std::string("VelmoDealDetailGivePointVCL")));
    if (!popup)
        return;
    base::Dictionary params;
    params.set("deal", base::Value(dealModel()->deal()));
    popup->setParameters(base::Value(std::move(params)));
    presentViewController(popup, true, [] {});
    // The popup's give-points action opens the login page.
    popup->setGivePointBlock([] { QNForwardSingleton::sharedInstance()->openLoginPage(base::Value()); });
    // Recording today's date makes takeDealParameters suppress the popup for the rest of the day.
    VelmoDataModelSingleton::sharedInstance()->usageLog().lastShowFanjifenDate = base::Date::now();
}

void VelmoDealDetailWebVCL::reloadUrl()
{
    // The "url" parameter is used first. A model with a deal replaces it with getDetailUrl, which
    // may be null and then leaves no URL. Only sets the URL; it does not open it.
    setUrl(urlOf(m_dealDic["url"]));
    if (auto pageModel = dealModel(); pageModel && pageModel->deal())
        setUrl(pageModel->getDetailUrl());
    setOriginalURL(url());
}

void VelmoDealDetailWebVCL::requestDealDetails()
{
    // Without an id nothing is fetched, and the page relies on the deal it was given.
    if (!m_dealId)
        return;
    showPageLoading(true);
    getDealDetails();
}

void VelmoDealDetailWebVCL::getDealDetails()
{
    auto weak = base::weakFrom(this);
    base::Dictionary params;
    params.set("ids", m_dealId ? base::Value(*m_dealId) : base::Value());
    dealModel()->getDealDetails(
        base::Value(std::move(params)),
        base::bindWeak(weak, [](auto const& self, base::Value const&) {
            self->getDealDetailFinish();
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            self->dealError(error);
        }));
}

void VelmoDealDetailWebVCL::getDealDetailFinish()
{
    showPageLoading(false);
    auto pageModel = dealModel();
    // When no deal came back, the tip is shown and nothing loads.
    if (!pageModel->deal()) {
        showPageTip(std::nullopt, std::nullopt, 5);
        return;
    }
    setUrl(pageModel->getDetailUrl());
    setOriginalURL(url());
    // Unlike reloadUrl, this opens the URL at once.
    openURL(url());
}

bool VelmoDealDetailWebVCL::webViewShouldStartLoadWithRequest(ui::WebView& web, net::UrlRequest const& request, ui::WebNavigationType type)
{
    // The base class runs for its own handling; its answer is not used, and the model alone
    // decides.
    QNBaseWebVCL::webViewShouldStartLoadWithRequest(web, request, type);
    auto pageModel = dealModel();
    // Without a model, every URL loads.
    if (!pageModel)
        return true;
    auto weak = base::weakFrom(this);
    // openInPage pushes a simple web page for the target, from this page.
    return pageModel->canLoadUrl(request.url, base::bindWeak(weak, [](auto const& self, std::shared_ptr<net::Url> const& target) {
        if (!target)
            return;
        base::Dictionary route;
        route.set("urlString", target->absoluteString());
        route.set(VelmoForwardSegue::routeKey, "KDBWebViewCTL@QNSimpleWebVCL");
        VelmoForwardSegue::ForwardTo(base::Value(std::move(route)), self);
    }));
}

void VelmoDealDetailWebVCL::webViewDidFinishLoad(ui::WebView& web)
{
    QNBaseWebVCL::webViewDidFinishLoad(web);
    for (auto const& script : VelmoDealDetailWebModel::siteScripts(VelmoDataModelSingleton::sharedInstance()->remote().urlFilterDict))
        web.evaluateScript(script);
}

void VelmoDealDetailWebVCL::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index)
{
    // Alerts with other tags go to the base class.
    if (alert.tag() != openOtherAppAlertTag) {
        QNBaseWebVCL::alertViewClickedButtonAtIndex(alert, index);
        return;
    }
    // Moving the URL out clears it whichever button was tapped; only the first other button, "打开",
    // opens it.
    auto target = std::move(m_pendingOutsideUrl);
    if (index == alert.firstOtherButtonIndex() && target)
        ui::Application::shared().openExternal(target->absoluteString());
}

void VelmoDealDetailWebVCL::handleMore()
{
    displayMoreView(menuDuration);
}

void VelmoDealDetailWebVCL::displayMoreView(double duration)
{
    auto bubble = moreContentView();
    if (!bubble)
        return;
    auto navigator = kdNavigatorView();
    // The bar takes no touches during the animation and is enabled again when it completes.
    navigator->setUserInteractionEnabled(false);
    // An open menu closes and a closed one opens; every caller goes through this toggle.
    bool const open = bubble->alpha() > 0;
    auto weak = base::weakFrom(this);
    if (!open) {
        // A transparent layer under the bubble: a tap inside the bubble reaches its entries, any
        // other tap closes the menu and goes no further.
        auto mask = ui::Button::create(ui::ButtonType::Custom, view()->bounds());
        mask->setBackgroundColor(ui::Color::clear());
        mask->addTarget(std::static_pointer_cast<VelmoDealDetailWebVCL>(shared_from_this()), &VelmoDealDetailWebVCL::closeMenu,
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(mask);
        view()->bringSubviewToFront(bubble);
        // Kept so that closing can remove it.
        m_maskView = mask;
    }
    ui::View::animate(
        duration,
        [weak, open, bubble] {
            auto self = weak.lock();
            // Closing removes the mask along with the bubble's fade.
            if (open && self) {
                if (auto mask = self->maskView())
                    mask->removeFromSuperview();
            }
            bubble->setAlpha(open ? 0 : 1);
        },
        [navigator](bool) { navigator->setUserInteractionEnabled(true); });
}

void VelmoDealDetailWebVCL::closeMenu()
{
    // The mask's tap goes here, and with the menu open the toggle closes it.
    displayMoreView(menuDuration);
}

void VelmoDealDetailWebVCL::handleShop()
{
    // Duration 0 closes the menu at once before the shop page is pushed.
    displayMoreView(0);
    auto deal = dealModel() ? dealModel()->deal() : nullptr;
    base::Dictionary route;
    route.set(VelmoForwardSegue::routeKey, "VelmoShopDetail@VelmoShopDetailWebVCL");
    // Without a deal or a shop, the route carries a nil shop.
    route.set("shop", deal && deal->shopVo ? base::Value(deal->shopVo) : base::Value());
    VelmoForwardSegue::ForwardTo(base::Value(std::move(route)), std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

void VelmoDealDetailWebVCL::handleShareEntry()
{
    displayMoreView(0);
    auto pageModel = dealModel();
    if (!pageModel)
        return;
    auto picker = dealshare::addSharePicker(*this, pageModel->shareVo());
    // The preview starts as the bare deal title until a channel is chosen.
    if (pageModel->deal())
        pageModel->shareVo()->previewText = pageModel->deal()->title;
    auto sheet = std::dynamic_pointer_cast<QNForwardSharePicker>(picker);
    if (!sheet)
        return;
    auto weak = base::weakFrom(this);
    // The channels that take a message of the user's own go on to the share edit page.
    sheet->setFinishCallBack([weak](int tag, std::shared_ptr<ui::ViewController> const& chosen) {
        auto self = weak.lock();
        if (self && VelmoUtil::needShowShareEditPage(tag))
            self->openSharePage(tag);
        dealshare::removeSharePicker(chosen);
    });
    // The record is filled for the channel tapped just before it goes.
    sheet->setPreSendCallBack([weak](int tag, std::shared_ptr<ui::ViewController> const&) {
        auto self = weak.lock();
        auto model = self ? self->dealModel() : nullptr;
        // A gone page or model gives nil and no record.
        if (!model)
            return base::Value();
        // Fills the record for this tag first, so the record sent matches the channel.
        model->resetShareVoContent(tag);
        return base::Value(model->shareVo());
    });
    sheet->show();
}

void VelmoDealDetailWebVCL::openSharePage(std::int32_t tag)
{
    auto pageModel = dealModel();
    if (!pageModel)
        return;
    VelmoForwardSegue::ForwardTo(pageModel->getShareContent(tag), std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

bool VelmoDealDetailWebVCL::isAddedToFavorite() const
{
    auto deal = dealModel() ? dealModel()->deal() : nullptr;
    // False when there is no deal.
    return deal && favoritesListDeal(VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds, deal->dealId);
}

void VelmoDealDetailWebVCL::handleFavorite()
{
    // The menu closes with animation, and the current list then decides between delete and add.
    displayMoreView(menuDuration);
    if (isAddedToFavorite())
        deleteFavorite();
    else
        addFavorite();
}

void VelmoDealDetailWebVCL::addFavorite()
{
    if (!signedIn()) {
        // While signed out, the add is kept in m_pendingFavorite and the login page opens.
        setFavoriteSelector(&VelmoDealDetailWebVCL::addFavorite);
        QNForwardSingleton::sharedInstance()->openLoginPage(base::Value());
        return;
    }
    sendFavoriteChange(FavoriteKind::Deal, true, base::Value(dealModel()->deal()), VelmoFavoriteDealDidChangeNotification);
}

void VelmoDealDetailWebVCL::deleteFavorite()
{
    if (!signedIn()) {
        // While signed out, the delete is kept in m_pendingFavorite.
        setFavoriteSelector(&VelmoDealDetailWebVCL::deleteFavorite);
        return;
    }
    // Shown for deletes only; both reply paths hide it.
    qnShowPopupLoadingView(std::string("取消收藏"), true);
    sendFavoriteChange(FavoriteKind::Deal, false, base::Value(dealModel()->deal()), VelmoFavoriteDealDidChangeNotification);
}

void VelmoDealDetailWebVCL::sendFavoriteChange(FavoriteKind kind, bool adding, base::Value const& record, char const* notification)
{
    auto pageModel = dealModel();
    bool const shop = kind == FavoriteKind::Shop;
    // The record goes under "shop" or "deal", and the same params are posted with the notification
    // on success.
    base::Value const params(base::Dictionary { { shop ? "shop" : "deal", record } });
    // A member pointer picks one of four user-model calls by kind and direction.
    auto send = shop ? (adding ? &VelmoUserModel::addShopConcern : &VelmoUserModel::deleteShopConcern)
                     : (adding ? &VelmoUserModel::addFavorite : &VelmoUserModel::deleteFavorite);
    auto weak = base::weakFrom(this);
    ((*pageModel).*send)(
        params,
        base::bindWeak(weak, [adding, params, notification = std::string(notification)](auto const& self, base::Value const& reply) {
            kd::hideLoadingView(*self);
            // A reply that reports failure shows its text and leaves the button as it was.
            if (!VelmoUserModel::favoriteChangeDone(reply, adding)) {
                kd::showTextTip(*self, VelmoUserModel::favoriteFailureText(reply, adding));
                return;
            }
            if (auto favorite = self->favoriteButton())
                favorite->setSelected(adding);
            base::NotificationCenter::defaultCenter().post(notification, nullptr, params);
        }),
        base::bindWeak(weak, [adding](auto const& self, kd::KDErrorDescription const& error) {
            self->dealFavoriteError(error);
            // A 401 opens the login page through dealFavoriteError instead of showing a tip.
            if (error.errorCode != 401)
                kd::showTextTip(*self, adding ? VelmoUserModel::addFailedText : VelmoUserModel::deleteFailedText);
        }));
}

void VelmoDealDetailWebVCL::dealFavoriteError(kd::KDErrorDescription const& error)
{
    // Both the page indicator and the popup loading view go away, whatever the error.
    showPageLoading(false);
    kd::hideLoadingView(*this);
    if (error.errorCode == 401)
        QNForwardSingleton::sharedInstance()->openLoginPage(base::Value());
}

void VelmoDealDetailWebVCL::setFavoriteSelector(void (VelmoDealDetailWebVCL::*action)())
{
    // The chosen action is stored as a call on this page.
    m_pendingFavorite.set([this, action] { (this->*action)(); });
}

void VelmoDealDetailWebVCL::loginNotify()
{
    // The sign-in has brought the account's favourites: the entry shows them before a tap
    // chooses by them.
    if (auto favorite = favoriteButton())
        favorite->setSelected(isAddedToFavorite());
    m_pendingFavorite.signedIn();
}

ui::Rect VelmoDealDetailWebVCL::getLoadingRect()
{
    // The whole view, unlike the fetch-only page, which leaves 42 points free at the bottom.
    return view()->bounds();
}

} // namespace app
