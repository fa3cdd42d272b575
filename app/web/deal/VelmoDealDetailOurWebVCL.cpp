/*
 * Runs the deal detail H5 page of the app's own shop. setParameters merges the params into
 * m_dealDic, builds a fresh VelmoDealDetailWebModel from them and rewrites the page URL from the
 * deal id, page source, category and sort. viewDidLoad removes the interaction page's back button,
 * adds this page's back button and a centred title label, and puts share and favourite buttons in
 * a clear view over the right third of the bar. Favourite taps go through the model; while signed
 * out they are parked in m_pendingFavorite, which viewDidAppear and the sign-in observer added in
 * commonInit both feed. Sharing opens the share picker and fills the model's share record for the
 * deal, or for the app when the page source is 0.
 */
#include "app/web/deal/VelmoDealDetailOurWebVCL.h"

#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/core/QNUtils.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/navigation/QNForwardPages.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/sharing/VelmoAppShare.h"
#include "app/sharing/VelmoShareModel.h"
#include "app/web/deal/DealSharePicker.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <array>

namespace app {

namespace {

// Side of the square share and favourite buttons; makeBarButton also uses it as their height, 8
// points below the bar's top.
constexpr double barButtonSize = 28;
// Where each bar button's left edge lies, counted back from the bar's right end: on a 320-point
// phone at x 269 (share) and 230 (favourite), and the same distance from the end on any width.
constexpr double shareFromBarEnd = 320 - 269;
// Traced through makeBarButton on a 375-point width: the content view starts at 250 and is 125
// wide, so share sits at 125 − 51 = 74 inside it (324 on screen, 51 from the end) and the
// favourite at 125 − 90 = 35 (285 on screen).
constexpr double favoriteFromBarEnd = 320 - 230;

// Linear scan comparing each element's integer value with the deal id; an empty list gives false.
bool listsDeal(base::Value const& ids, std::int32_t dealId)
{
    for (std::size_t i = 0; i < ids.count(); ++i) {
        if (ids.at(i).toInt() == dealId)
            return true;
    }
    return false;
}

// A nil or null parameter becomes nullopt rather than text, so the URL builder sees a missing
// value and the title falls back to defaultTitleName.
std::optional<std::string> textOf(base::Value const& value)
{
    return value.isNilOrNull() ? std::nullopt : std::optional(value.toText());
}

} // namespace

VelmoDealDetailOurWebVCL::~VelmoDealDetailOurWebVCL()
{
    // Undoes the registration with the default centre that commonInit made for the sign-in check.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void VelmoDealDetailOurWebVCL::initWithCoder(ui::SceneCoder const& coder)
{
    QNInteractionWapWebVCL::initWithCoder(coder);
    commonInit();
}

void VelmoDealDetailOurWebVCL::initWithNibName(std::optional<std::string> nibName)
{
    QNInteractionWapWebVCL::initWithNibName(std::move(nibName));
    commonInit();
}

void VelmoDealDetailOurWebVCL::commonInit()
{
    // Both init paths call commonInit, and this flag keeps a second call from adding a second
    // sign-in observer or resetting m_dealDic.
    if (m_initialised)
        return;
    m_initialised = true;
    // The observer is registered through a weak pointer, so the registration holds the page only
    // weakly.
    auto weak = std::weak_ptr(std::static_pointer_cast<VelmoDealDetailOurWebVCL>(shared_from_this()));
    base::NotificationCenter::defaultCenter().addObserver(weak, QNPersonalLoginViewCTL::didCheckLoginNotification, nullptr,
        base::bindWeak(weak, [](auto const& self, base::Notification const&) {
            self->loginNotify();
        }));
    // Starts as an empty dictionary so setParameters can merge into it key by key.
    m_dealDic = base::Value::emptyDictionary();
}

std::shared_ptr<VelmoDealDetailWebModel> VelmoDealDetailOurWebVCL::dealModel() const
{
    return std::dynamic_pointer_cast<VelmoDealDetailWebModel>(model());
}

bool VelmoDealDetailOurWebVCL::signedIn() const
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    return user && user->userId;
}

void VelmoDealDetailOurWebVCL::setParameters(base::Value const& params)
{
    QNInteractionWapWebVCL::setParameters(params);
    // Keys are merged one by one, so a later call adds to or overwrites the earlier keys rather
    // than replacing the whole set; a non-dictionary parameter leaves m_dealDic as it was.
    if (params.isDictionary()) {
        for (auto const& [key, value] : params.dictionary())
            m_dealDic.set(key, value);
    }
    // A new model on each call replaces the earlier one, so the deal, source, category and sort
    // all come from this call's params.
    auto pageModel = VelmoDealDetailWebModel::create();
    pageModel->setDeal(params["deal"].objectAs<VelmoDealVo>());
    pageModel->setDealDetailFrom(params["pageFrom"].toInt());
    pageModel->setCategoryId(textOf(params["cId"]));
    pageModel->setSortId(textOf(params["sortId"]));
    pageModel->setIsTaoBaoWap(false);
    setModel(pageModel);
    m_titleName = textOf(params["title"]);
    auto const& deal = pageModel->deal();
    // The current URL, if there is one, is passed as the base to DealDetailURLFormat. With no deal
    // the id is "0"; a deal with id 1234 gives "1234".
    auto const base = url() ? std::optional(url()->absoluteString()) : std::nullopt;
    auto const dealId = deal ? std::optional(base::format("%d", deal->dealId)) : std::optional<std::string>("0");
    setUrl(net::Url::parse(QNUtils::DealDetailURLFormat(base, dealId, pageModel->dealDetailFrom(), pageModel->categoryId(), pageModel->sortId())));
}

void VelmoDealDetailOurWebVCL::viewDidLoad()
{
    QNInteractionWapWebVCL::viewDidLoad();
    if (auto appDelegate = ui::Application::shared().delegate(); appDelegate && appDelegate->window())
        appDelegate->window()->setWindowLevel(0);
    // resetButtonStatus creates the content view and adds both buttons to it, so the favourite
    // button that showFavoriteState selects is already in place.
    resetButtonStatus();
    showFavoriteState();
    // The bar is rebuilt for this page: the interaction page's back button gives way to the one
    // qnAddBackButton adds, so one back button shows.
    if (auto navigator = kdNavigatorView()) {
        // Iterates over a copy of the subviews because removeFromSuperview changes the navigator's
        // list during the loop.
        for (auto const& subview : std::vector(navigator->subviews())) {
            if (subview->tag() == backButtonTag && std::dynamic_pointer_cast<ui::Button>(subview))
                subview->removeFromSuperview();
        }
    }
    qnAddBackButton();
    styleNavigator();
    // Uses defaultTitleName when the params had no title.
    qnNaviTitleTextLabel(m_titleName.value_or(defaultTitleName));
}

void VelmoDealDetailOurWebVCL::styleNavigator()
{
    auto navigator = kdNavigatorView();
    if (!navigator)
        return;
    // The interaction page's fixed title gives way to this page's own.
    if (auto fixed = titleLabel())
        fixed->setHidden(true);
    // A label already tagged titleLabelTag is kept, so repeated calls add no second label.
    if (naviTitleLabel())
        return;
    auto const bar = navigator->bounds();
    // Centred over the middle two thirds of the bar: on a 320-wide bar it starts at x 53.3 and is
    // 213.3 wide.
    auto label = ui::Label::create({ bar.width() / 6, 0, bar.width() * 2 / 3, bar.height() });
    label->setTag(titleLabelTag);
    label->setFont(ui::Font::systemFont(17));
    label->setTextColor(ui::Color::hex(0x444444));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    navigator->addSubview(label);
}

std::shared_ptr<ui::Label> VelmoDealDetailOurWebVCL::naviTitleLabel() const
{
    // The const_cast lets this const getter call kdNavigatorView.
    auto navigator = const_cast<VelmoDealDetailOurWebVCL*>(this)->kdNavigatorView();
    // The label is looked up by tag on each call and not stored. A tagged view that is not a label
    // gives nullptr, and qnNaviTitleTextLabel then does nothing.
    return navigator ? std::dynamic_pointer_cast<ui::Label>(navigator->viewWithTag(titleLabelTag)) : nullptr;
}

void VelmoDealDetailOurWebVCL::qnNaviTitleTextLabel(std::string const& text)
{
    if (auto label = naviTitleLabel())
        label->setText(text);
}

void VelmoDealDetailOurWebVCL::viewWillAppear(bool animated)
{
    QNInteractionWapWebVCL::viewWillAppear(animated);
    // Set the same way on appearing and on disappearing, so the status bar is shown with style 1
    // whichever way the page is entered or left.
    ui::Application::shared().setStatusBarHidden(false);
    ui::Application::shared().setStatusBarStyle(/*light content*/ 1);
}

void VelmoDealDetailOurWebVCL::viewWillDisappear(bool animated)
{
    QNInteractionWapWebVCL::viewWillDisappear(animated);
    ui::Application::shared().setStatusBarHidden(false);
    ui::Application::shared().setStatusBarStyle(/*light content*/ 1);
}

void VelmoDealDetailOurWebVCL::viewDidAppear(bool animated)
{
    QNInteractionWapWebVCL::viewDidAppear(animated);
    // PendingSignInAction is told both that the page has appeared (here) and about a sign-in
    // (loginNotify).
    m_pendingFavorite.pageDidAppear();
}

void VelmoDealDetailOurWebVCL::resetButtonStatus()
{
    double const width = view()->bounds().width();
    // Created once, over the root view's right third at the bar's top and 44 high; on a 375-point
    // width it sits at x 250 and is 125 wide.
    if (!m_contentView) {
        m_contentView = ui::View::create({ width * 2 / 3, barTop(), width / 3, 44 });
        m_contentView->setBackgroundColor(ui::Color::clear());
        view()->addSubview(m_contentView);
    }
    // Each button is added only when it has no superview, and both are hidden whenever the model
    // holds no deal.
    bool const hasDeal = dealModel() && dealModel()->deal();
    for (auto const& button : { shareButton(), favoriteButton() }) {
        if (!button->superview())
            m_contentView->addSubview(button);
        button->setHidden(!hasDeal);
    }
}

std::shared_ptr<ui::Button> VelmoDealDetailOurWebVCL::makeBarButton(bool share)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {});
    button->setBackgroundColor(ui::Color::clear());
    auto self = std::static_pointer_cast<VelmoDealDetailOurWebVCL>(shared_from_this());
    // Both buttons target this page: share calls handleShare and the other calls handleFavorite.
    button->addTarget(self, share ? &VelmoDealDetailOurWebVCL::handleShare : &VelmoDealDetailOurWebVCL::handleFavorite,
        ui::ControlEvent::TouchUpInside);
    // In the right third of the bar (resetButtonStatus), the buttons at the bar's right end.
    double const width = view()->bounds().width();
    // x is measured inside the content view, which is width/3 wide, so the button keeps a fixed
    // distance from the bar's right end on any width.
    double const x = width / 3 - (share ? shareFromBarEnd : favoriteFromBarEnd);
    // names[0] goes to the Normal state and names[1] to the second state: Highlighted for share,
    // Selected for the favourite, which showFavoriteState and sendFavoriteChange toggle.
    std::array<std::string, 2> const names = share
        ? std::array<std::string, 2> { "bundle://v32_wap_share_btn_sel@2x.png", "bundle://v32_wap_share_btn@2x.png" }
        : std::array<std::string, 2> { "bundle://h5_favorite@2x.png", "bundle://h5_favorite_sel@2x.png" };
    auto const second = share ? ui::ControlState::Highlighted : ui::ControlState::Selected;
    // The images are read from the URL cache on a background queue and applied on the main run
    // loop, with the button held weakly. Until then the button keeps its empty frame and has no
    // visible size.
    base::dispatchGlobal([names, x, second, weakButton = std::weak_ptr(button)] {
        auto cache = kd::KDURLCache::sharedCache();
        auto first = cache->imageForURL(names[0]);
        auto other = cache->imageForURL(names[1]);
        base::RunLoop::main().post(base::bindWeak(weakButton, [first, other, x, second](auto const& shown) {
            // If the second image is missing, the button keeps its empty frame even when the first
            // image loaded.
            if (!other)
                return;
            shown->setImage(first, ui::ControlState::Normal);
            shown->setImage(other, second);
            shown->setFrame({ x, 8, barButtonSize, barButtonSize });
        }));
    });
    return button;
}

std::shared_ptr<ui::Button> VelmoDealDetailOurWebVCL::favoriteButton()
{
    // Created lazily and kept, so resetButtonStatus, showFavoriteState and the favourite reply all
    // reach the same button.
    if (!m_favoriteButton)
        m_favoriteButton = makeBarButton(false);
    return m_favoriteButton;
}

std::shared_ptr<ui::Button> VelmoDealDetailOurWebVCL::shareButton()
{
    if (!m_shareButton)
        m_shareButton = makeBarButton(true);
    return m_shareButton;
}

bool VelmoDealDetailOurWebVCL::isAddedToFavorite() const
{
    auto deal = dealModel() ? dealModel()->deal() : nullptr;
    // Reads the app-wide favourite ids, so the result follows whatever the last sign-in or change
    // loaded there; no deal means not a favourite.
    return deal && listsDeal(VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds, deal->dealId);
}

void VelmoDealDetailOurWebVCL::handleFavorite()
{
    // Chooses between add and delete from the shared favourite list, not from the button's
    // selected state.
    if (isAddedToFavorite())
        deleteFavorite();
    else
        addFavorite();
}

void VelmoDealDetailOurWebVCL::addFavorite()
{
    // While signed out, addFavorite itself is parked, so when it runs again it checks sign-in
    // before sending anything.
    if (!signedIn()) {
        m_pendingFavorite.set([this] { addFavorite(); });
        return;
    }
    sendFavoriteChange(true);
}

void VelmoDealDetailOurWebVCL::deleteFavorite()
{
    if (!signedIn()) {
        m_pendingFavorite.set([this] { deleteFavorite(); });
        return;
    }
    // Only a delete shows the popup loading view; the reply hides it for both add and delete.
    qnShowPopupLoadingView(std::string("取消收藏"), true);
    sendFavoriteChange(false);
}

void VelmoDealDetailOurWebVCL::sendFavoriteChange(bool adding)
{
    auto pageModel = dealModel();
    auto deal = pageModel->deal();
    // The same deal params go into the request and, on success, into the change notification.
    base::Value const params(base::Dictionary { { "deal", base::Value(deal) } });
    // A pointer to member picks the model's addFavorite or deleteFavorite, so both share one reply
    // handler.
    auto send = adding ? &VelmoDealDetailWebModel::addFavorite : &VelmoDealDetailWebModel::deleteFavorite;
    auto weak = base::weakFrom(this);
    ((*pageModel).*send)(
        params,
        base::bindWeak(weak, [adding, params](auto const& self, base::Value const& reply) {
            self->qnHidePopupLoadingView();
            // When the user model does not count the reply as done, its failure text is shown and
            // the button is left as it was.
            if (!VelmoUserModel::favoriteChangeDone(reply, adding)) {
                kd::showTextTip(*self, VelmoUserModel::favoriteFailureText(reply, adding));
                return;
            }
            if (adding)
                kd::showTextTip(*self, "收藏成功");
            // The button follows the outcome, and VelmoFavoriteDealDidChangeNotification carries
            // the deal params to other observers.
            self->favoriteButton()->setSelected(adding);
            base::NotificationCenter::defaultCenter().post(VelmoFavoriteDealDidChangeNotification, nullptr, params);
        }),
        base::bindWeak(weak, [adding](auto const& self, kd::KDErrorDescription const& error) {
            // dealFavoriteError clears the loaders first; a failure tip then follows for every
            // error code except 401.
            self->dealFavoriteError(error);
            if (error.errorCode != 401)
                kd::showTextTip(*self, adding ? VelmoUserModel::addFailedText : VelmoUserModel::deleteFailedText);
        }));
}

void VelmoDealDetailOurWebVCL::dealFavoriteError(kd::KDErrorDescription const&)
{
    // Hides both loaders, since either one may be up when a favourite request fails.
    qnShowPageLoading(false);
    qnHidePopupLoadingView();
}

void VelmoDealDetailOurWebVCL::showFavoriteState()
{
    // With no deal the button is left unchanged.
    if (dealModel() && dealModel()->deal())
        favoriteButton()->setSelected(isAddedToFavorite());
}

void VelmoDealDetailOurWebVCL::loginNotify()
{
    // The sign-in has brought the account's favourites: the heart shows them before a tap chooses
    // by them.
    showFavoriteState();
    m_pendingFavorite.signedIn();
}

void VelmoDealDetailOurWebVCL::handleShare()
{
    auto pageModel = dealModel();
    if (!pageModel)
        return;
    // The picker is built around the model's share record; if it cannot be added, nothing else
    // happens.
    auto shareVo = pageModel->shareVo();
    auto pickerController = dealshare::addSharePicker(*this, shareVo);
    if (!pickerController)
        return;
    // Held weakly, so sharePicker() returns the picker only while something else keeps it alive.
    m_sharePicker = pickerController;
    if (auto deal = pageModel->deal())
        shareVo->previewText = deal->title;
    // A page source of 0 shares the app; any other source shares the deal through the model, for
    // example a page opened with pageFrom 3.
    bool const sharesDeal = pageModel->dealDetailFrom() != 0;
    // The record is filled for the channel when one is chosen; until then for none.
    if (sharesDeal)
        pageModel->resetShareVoContent(0);
    else
        resetShareVoContent(0);
    // Callbacks are set only on a QNForwardSharePicker; a picker of any other type is left as
    // added and is not shown here.
    auto picker = std::dynamic_pointer_cast<QNForwardSharePicker>(pickerController);
    if (!picker)
        return;
    auto weak = base::weakFrom(this);
    // The record is filled again for the channel tapped, on the model (the deal) or on this page
    // (the app).
    picker->setPreSendCallBack([weak, sharesDeal](int tag, std::shared_ptr<ui::ViewController> const&) {
        auto self = weak.lock();
        auto model = self ? self->dealModel() : nullptr;
        if (!model)
            return base::Value();
        if (sharesDeal)
            model->resetShareVoContent(tag);
        else
            self->resetShareVoContent(tag);
        return base::Value(model->shareVo());
    });
    picker->setGoBackCallBack([] {});
    // Opens the share edit page only for channels that need one, then removes the picker whether
    // or not the page is still alive.
    picker->setFinishCallBack([weak, sharesDeal](int tag, std::shared_ptr<ui::ViewController> const& chosen) {
        auto self = weak.lock();
        if (self && VelmoUtil::needShowShareEditPage(tag)) {
            if (sharesDeal)
                self->openSharePage(tag);
            else
                self->openSharePageFromFendraAera(tag);
        }
        dealshare::removeSharePicker(chosen);
    });
    picker->show();
}

void VelmoDealDetailOurWebVCL::openSharePage(std::int32_t tag)
{
    if (auto pageModel = dealModel())
        VelmoForwardSegue::ForwardTo(pageModel->getShareContent(tag), std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

void VelmoDealDetailOurWebVCL::openSharePageFromFendraAera(std::int32_t tag)
{
    // The app share takes its content from this page's getShareContent rather than from the model.
    VelmoForwardSegue::ForwardTo(getShareContent(tag), std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

std::string VelmoDealDetailOurWebVCL::outUrlString(std::string const& url, std::int32_t shareType)
{
    // Passes straight through to VelmoShareModel.
    return VelmoShareModel::outUrlString(url, shareType);
}

void VelmoDealDetailOurWebVCL::resetShareVoContent(std::int32_t tag)
{
    auto pageModel = dealModel();
    if (!pageModel)
        return;
    auto const& shareVo = pageModel->shareVo();
    // Fills the model's share record in place with the app's content for the tag, replacing
    // whatever deal content it held.
    VelmoAppShare::fillContent(*shareVo, tag);
}

base::Value VelmoDealDetailOurWebVCL::getShareContent(std::int32_t tag)
{
    auto pageModel = dealModel();
    if (!pageModel)
        return base::Value();
    auto const& shareVo = pageModel->shareVo();
    // After this content is built, the record is filled for the tag, stamped with it and given its
    // page texts; it is then returned together with the share page identifier.
    base::Dictionary content { { "shareVo", base::Value(shareVo) }, { "_standard_identifier", "VelmoShare@VelmoShareVCL" } };
    resetShareVoContent(tag);
    shareVo->shareToTag = tag;
    VelmoAppShare::fillPageTexts(*shareVo);
    return base::Value(std::move(content));
}

} // namespace app
