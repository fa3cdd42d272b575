/*
 * Shows a deal's marketplace page in the deal web view, with a tip bar along the foot and the
 * page's own back arrow. Init clears cookies when the remote marketplace switches ask for it, and
 * parameter handling reloads the URL unless the points tip is to be shown. buildSceneViews makes
 * the tip bar and the arrow once. viewDidLoad hides the bar, shows a promotion price tip and
 * covers the navigator's own arrow. Loads of URLs that start with a blacklist entry are refused. A
 * finished load on the marketplace login page can show the login tip, and a load of any other page
 * takes that tip away again.
 */
#include "app/web/deal/VelmoDealDetailTaoBaoWebVCL.h"

#include "app/account/cookies/VelmoCookieManager.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoCheckConfigTaoBaoSwitchBVO.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/views/Picture.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Format.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"

namespace app {

namespace {

// Returns null when no remote config is present, so callers then skip cookie clearing and the
// blacklist.
std::shared_ptr<VelmoCheckConfigTaoBaoSwitchBVO> marketplaceSwitches()
{
    auto const& config = VelmoDataModelSingleton::sharedInstance()->remote().configBVO;
    return config ? config->taoBaoSwitchBVO : nullptr;
}

} // namespace

void VelmoDealDetailTaoBaoWebVCL::initWithCoder(ui::SceneCoder const& coder)
{
    VelmoDealDetailWebVCL::initWithCoder(coder);
    // Cookies are cleared only when the cookieCet switch is set.
    if (auto switches = marketplaceSwitches(); switches && switches->cookieCet)
        VelmoCookieManager::manualRemoveCookie();
}

void VelmoDealDetailTaoBaoWebVCL::initWithParams(base::Value const& params)
{
    VelmoDealDetailWebVCL::initWithParams(params);
    // When the points tip is to be displayed, the URL is not reloaded here.
    if (!needDisplayGivePoint())
        reloadUrl();
}

void VelmoDealDetailTaoBaoWebVCL::setParameters(base::Value const& params)
{
    VelmoDealDetailWebVCL::setParameters(params);
    // The same rule applies on a later parameter change.
    if (!needDisplayGivePoint())
        reloadUrl();
}

void VelmoDealDetailTaoBaoWebVCL::buildSceneViews()
{
    VelmoDealDetailWebVCL::buildSceneViews();
    // Built only once: a second call finds the tip bar already there and adds no second set of
    // views.
    if (cheapenView())
        return;
    auto root = view();
    double const width = root->bounds().width();
    // Full width, placed directly above the bottom toolbar.
    double const y = root->bounds().height() - toolbarHeight - tipBarHeight;
    auto self = std::static_pointer_cast<VelmoDealDetailTaoBaoWebVCL>(shared_from_this());
    auto bar = ui::View::create({ 0, y, width, tipBarHeight });
    auto background = ui::ImageView::create({ 0, 0, width, tipBarHeight });
    auto icon = kd::KDImageView::create({ 10, 5, 30, 30 });
    // The label fills the gap between the icon ending at x 40 and the close button at width − 40:
    // it starts at x 45 and is width − 90 wide, which is 230 on a 320-point screen.
    auto label = ui::Label::create({ 45, 0, width - 90, tipBarHeight });
    label->setFont(ui::Font::systemFont(13));
    auto close = ui::Button::create(ui::ButtonType::Custom, { width - 40, 5, 30, 30 });
    // The close button hides the bar through handleCheapen.
    close->addTarget(self, &VelmoDealDetailTaoBaoWebVCL::handleCheapen, ui::ControlEvent::TouchUpInside);
    for (auto const& part : std::initializer_list<std::shared_ptr<ui::View>> { background, icon, label, close })
        bar->addSubview(part);
    root->addSubview(bar);
    // The page's own 44 by 44 back arrow, at the top left of the bar.
    auto back = ui::Button::create(ui::ButtonType::Custom, { 0, barTop(), 44, 44 });
    back->addTarget(self, &VelmoDealDetailTaoBaoWebVCL::clickGoBackButton, ui::ControlEvent::TouchUpInside);
    root->addSubview(back);
    // Stored only after every view is in the hierarchy; the getters used later read these members.
    m_cheapenView = bar;
    m_cheapenBGImageView = background;
    m_cheapenIcon = icon;
    m_cheapLabel = label;
    m_cheapenButton = close;
    m_goBackButton = back;
}

void VelmoDealDetailTaoBaoWebVCL::viewDidLoad()
{
    VelmoDealDetailWebVCL::viewDidLoad();
    // The bar starts hidden; displayBottomTips styles it the first time it shows.
    cheapenView()->setHidden(true);
    auto deal = dealModel() ? dealModel()->deal() : nullptr;
    // The price is in hundredths: 1990 becomes "19.9" through %g, and a negative price shows no
    // tip.
    if (deal && deal->promotion && deal->price >= 0) {
        auto const price = base::format("%g", static_cast<double>(deal->price) / 100.0);
        displayBottomTips(base::format(promotionTipFormat, price));
    }
    auto navigator = kdNavigatorView();
    // A 40-wide patch in the bar's colour, starting one point below the bar's top, covers the left
    // end where the bar's own arrow sits.
    auto cover = ui::View::create({ 0, 1, 40, navigator->frame().height() - 1 });
    cover->setBackgroundColor(ui::Color::hex(0xF9F9F9));
    navigator->addSubview(cover);
    // The patch stands over the bar's own arrow, which this page's own arrow replaces; a column of
    // it would still show beside the patch, so it is hidden: the page shows one arrow.
    for (auto const& subview : navigator->subviews()) {
        if (subview->tag() == backButtonTag && std::dynamic_pointer_cast<ui::Button>(subview))
            subview->setHidden(true);
    }
    // Styles the page's arrow and raises it after the patch is added, so the arrow stays in front
    // of the patch.
    setBackButton();
}

void VelmoDealDetailTaoBaoWebVCL::displayBottomTips(std::string const& text)
{
    auto bar = cheapenView();
    if (!bar)
        return;
    // Images and colours are set only while the bar is hidden, that is on its first showing or
    // after it was closed; the text is replaced every time.
    if (bar->isHidden()) {
        // The border image is stretched with 10-point caps; if it is missing, the background stays
        // empty.
        if (auto image = picture("bundle://tip_border_bg@2x.png"))
            cheapenBGImageView()->setImage(image->stretchable(10, 10));
        cheapenButton()->setImage(picture("bundle://tip_give_point_close_btn@2x.png"), ui::ControlState::Normal);
        cheapenIcon()->setDefaultImage(picture("bundle://tip_give_point_left_octopus@2x.png"));
        for (auto const& part : std::initializer_list<std::shared_ptr<ui::View>> { bar, cheapenIcon(), cheapenButton() })
            part->setBackgroundColor(ui::Color::clear());
        cheapLabel()->setTextColor(ui::Color::darkGray());
    }
    bar->setHidden(false);
    cheapLabel()->setText(text);
}

void VelmoDealDetailTaoBaoWebVCL::handleCheapen()
{
    // Closing only hides the bar; a later tip shows it again.
    if (auto bar = cheapenView())
        bar->setHidden(true);
}

void VelmoDealDetailTaoBaoWebVCL::setBackButton()
{
    auto back = goBackButton();
    if (!back)
        return;
    back->setImage(picture("bundle://wap_backbutton@2x.png"), ui::ControlState::Normal);
    back->setImage(picture("bundle://wap_backbutton_select@2x.png"), ui::ControlState::Highlighted);
    back->setBackgroundColor(ui::Color::clear());
    // The page's own arrow is the one a person sees and touches: in front of the bar.
    if (auto superview = back->superview())
        superview->bringSubviewToFront(back);
}

void VelmoDealDetailTaoBaoWebVCL::clickGoBackButton()
{
    qnGoBackFromNavigator();
}

bool VelmoDealDetailTaoBaoWebVCL::isBlacklisted(base::Value const& blacklist, std::string const& url)
{
    // Matches by prefix. Empty entries are skipped, because every URL starts with an empty string
    // and would otherwise be blocked.
    for (std::size_t i = 0; i < blacklist.count(); ++i) {
        auto const entry = blacklist.at(i).toText();
        if (!entry.empty() && url.starts_with(entry))
            return true;
    }
    return false;
}

bool VelmoDealDetailTaoBaoWebVCL::webViewShouldStartLoadWithRequest(ui::WebView& web, net::UrlRequest const& request,
    ui::WebNavigationType type)
{
    // Blacklisted URLs are refused before the base class sees them; with no switches or no URL,
    // the base class decides.
    if (auto switches = marketplaceSwitches(); switches && request.url && isBlacklisted(switches->urlBlacklist, request.url->absoluteString()))
        return false;
    return VelmoDealDetailWebVCL::webViewShouldStartLoadWithRequest(web, request, type);
}

void VelmoDealDetailTaoBaoWebVCL::webViewDidFinishLoad(ui::WebView& web)
{
    VelmoDealDetailWebVCL::webViewDidFinishLoad(web);
    auto& hosts = kd::HostTable::shared();
    auto shown = web.request();
    // Nothing more happens unless the host table knows the marketplaceLogin role and the web view
    // has a request URL.
    if (!hosts.hasRole("marketplaceLogin") || !shown || !shown->url)
        return;
    auto const loginPage = hosts.baseUrl("marketplaceLogin");
    // A prefix test against the login base URL; an empty base URL never matches.
    bool const onLoginPage = !loginPage.empty() && shown->url->absoluteString().starts_with(loginPage);
    // The tip shows only when the helper returns the text "true".
    if (onLoginPage && VelmoUtil::addTaobaoLoginTip(webView()) == "true") {
        displayBottomTips(loginTip);
        return;
    }
    auto bar = cheapenView();
    // On other pages only the login tip is taken away; a promotion tip stays.
    if (bar && !bar->isHidden() && cheapLabel()->text() == loginTip)
        bar->setHidden(true);
}

} // namespace app
