/*
 * Turns the deal page into a shop page. Each time parameters arrive, a new shop model is built
 * from the "shop" entry and becomes the page's model and URL. After loading, the favourite button
 * shows whether the shop's id is among the stored favourite shop ids. handleFavorite toggles that
 * state, and when no one is signed in it remembers which change to make and opens the login page.
 * The web view is moved up under the header by headerOverlap once.
 */
#include "app/web/shop/VelmoShopDetailWebVCL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/web/shop/VelmoShopDetailWebModel.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Url.h"
#include "platform/ui/Button.h"

namespace app {

namespace {

bool listsShop(base::Value const& ids, base::Value const& shopId)
{
    // A shop without an id never counts as listed; ids are compared as 64-bit integers.
    if (shopId.isNilOrNull())
        return false;
    for (std::size_t i = 0; i < ids.count(); ++i) {
        if (ids.at(i).toInt64() == shopId.toInt64())
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<VelmoShopDetailWebModel> VelmoShopDetailWebVCL::shopModel() const
{
    // The cast gives null when the model is not a shop model, so the callers here check it before
    // use.
    return std::dynamic_pointer_cast<VelmoShopDetailWebModel>(model());
}

bool VelmoShopDetailWebVCL::signedIn() const
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // A user record without a user id counts as signed out.
    return user && user->userId;
}

void VelmoShopDetailWebVCL::initWithParams(base::Value const& params)
{
    QNBaseWebVCL::initWithParams(params);
    takeShopParameters(params);
}

void VelmoShopDetailWebVCL::setParameters(base::Value const& params)
{
    QNBaseWebVCL::setParameters(params);
    takeShopParameters(params);
}

void VelmoShopDetailWebVCL::takeShopParameters(base::Value const& params)
{
    // Both init and later parameter sets replace the model with a fresh one, so no earlier shop
    // stays on the page.
    auto pageModel = VelmoShopDetailWebModel::create();
    pageModel->setIsTaoBaoWap(false);
    pageModel->setShopVo(params["shop"].objectAs<VelmoShopVo>());
    askBeforeOpeningOtherApps(*pageModel);
    setModel(pageModel);
    // url() is read after setUrl, so the original URL equals the shop's click address, or is null
    // without one.
    setUrl(pageModel->getDetailUrl());
    setOriginalURL(url());
}

void VelmoShopDetailWebVCL::viewDidLoad()
{
    // The deal page has laid the bar's one back arrow and title.
    VelmoDealDetailWebVCL::viewDidLoad();
    // Without a shop the favourite button keeps its default state.
    auto shop = shopModel() ? shopModel()->shopVo() : nullptr;
    if (shop)
        favoriteButton()->setSelected(isFavoriteShop());
}

void VelmoShopDetailWebVCL::viewWillLayoutSubviews()
{
    VelmoDealDetailWebVCL::viewWillLayoutSubviews();
    auto web = webView();
    if (!web || !shopModel() || !shopModel()->shopVo())
        return;
    // The web view moves up once, from where the page lays it below its bar: a layout pass after
    // that (the more menu's, a return to the page) leaves it where it is.
    auto frame = web->frame();
    // This check makes the move happen only once: for example, with webViewTop 64 and an overlap
    // of 20, a frame at 64 moves to 44 and grows by 20, and the next pass finds 44 < 64 and
    // returns.
    if (frame.y() < webViewTop())
        return;
    frame.origin.y -= headerOverlap;
    frame.size.height += headerOverlap;
    web->setFrame(frame);
}

bool VelmoShopDetailWebVCL::isFavoriteShop() const
{
    auto shop = shopModel() ? shopModel()->shopVo() : nullptr;
    return shop && listsShop(VelmoDataModelSingleton::sharedInstance()->favorites().favoriteShopIds, shop->shopId);
}

void VelmoShopDetailWebVCL::handleFavorite()
{
    displayMoreView(menuDuration);
    // The current favourite state picks the direction, so a second tap undoes the first.
    if (isFavoriteShop())
        deleteFavorite();
    else
        addFavorite();
}

void VelmoShopDetailWebVCL::addFavorite()
{
    if (!signedIn()) {
        // The change to make is remembered as the deal page's member before the login page opens
        // with empty parameters.
        setFavoriteSelector(&VelmoDealDetailWebVCL::addFavorite);
        QNForwardSingleton::sharedInstance()->openLoginPage(base::Value());
        return;
    }
    // The shop record itself is sent as the favourite's value, together with the shop-change
    // notification name.
    sendFavoriteChange(FavoriteKind::Shop, true, base::Value(shopModel()->shopVo()), favoriteShopDidChangeNotification);
}

void VelmoShopDetailWebVCL::deleteFavorite()
{
    if (!signedIn()) {
        setFavoriteSelector(&VelmoDealDetailWebVCL::deleteFavorite);
        QNForwardSingleton::sharedInstance()->openLoginPage(base::Value());
        return;
    }
    // Only removal shows the loading popup; adding shows none.
    qnShowPopupLoadingView(std::string("取消收藏"), true);
    sendFavoriteChange(FavoriteKind::Shop, false, base::Value(shopModel()->shopVo()), favoriteShopDidChangeNotification);
}

} // namespace app
