/*
 * The router's forwarders: opening the interaction web page, the share picker with the share edit
 * page, and sign-in for web pages. Each forwarder asks the router for the current navigation
 * controller on every call, so the one stored by QNForwardBase::setNavigationController isn't read
 * here. Pages are recognised by dynamic casts to QNForwardWebPage, QNForwardSharePicker and
 * kd::KDBaseViewCTL, and a page that isn't one just skips that step. Callbacks handed to pages
 * capture the pages and the forwarder only weakly, so they don't keep them alive.
 */
#include "app/navigation/QNForwarders.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/navigation/QNForwardPages.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNHomeNavigationViewCTL.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "platform/base/BindWeak.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace app {

namespace {

std::shared_ptr<kd::KDBaseViewCTL> asPage(std::shared_ptr<ui::ViewController> const& controller)
{
    return std::dynamic_pointer_cast<kd::KDBaseViewCTL>(controller);
}

std::shared_ptr<QNForwardWebPage> asWebPage(std::shared_ptr<ui::ViewController> const& controller)
{
    return std::dynamic_pointer_cast<QNForwardWebPage>(controller);
}

// The calling page's top web page: the current navigation's top when it is one.
std::shared_ptr<QNForwardWebPage> topWebPage(std::shared_ptr<ui::NavigationController> const& navigation)
{
    return navigation ? asWebPage(navigation->topViewController()) : nullptr;
}

void forwardSignedIn(base::Value const& params, std::shared_ptr<QNForwardWebPage> const& web)
{
    // With no web page to return to, the sign-in outcome is dropped.
    if (!web)
        return;
    // A missing or unparsable "url" leaves url null. The reload path then opens the page without
    // an address, and the other path passes null to loadForwardedUrl.
    auto url = net::Url::parse(params["url"].toText());
    // When "isreload" is true, a new interaction page is pushed from the web page instead of the
    // web page loading the address.
    if (params["isreload"].toBool()) {
        base::Dictionary open { { VelmoForwardSegue::routeKey, "KDBWebViewCTL@QNInteractionWapWebVCL" } };
        if (url)
            open.set("url", base::Value(std::static_pointer_cast<base::Object>(url)));
        VelmoForwardSegue::ForwardTo(base::Value(open), std::dynamic_pointer_cast<ui::ViewController>(web));
        return;
    }
    web->loadForwardedUrl(url);
}

} // namespace

std::shared_ptr<ui::NavigationController> QNForwardBase::navigationController() const
{
    // The router is asked on every call; m_navigationController is not consulted.
    return QNForwardSingleton::sharedInstance()->navigationController();
}

void VelmoForwardOpen::openPage(base::Value const& params, Completion const& completion)
{
    auto navigation = navigationController();
    if (!navigation)
        return;
    // Taken before the push, so the go-back callback and the push target both refer to the page
    // that was on top when this was called.
    auto previous = navigation->topViewController();
    auto loaded = VelmoForwardSegue::LoadViewControllerFromStoryboard("KDBWebViewCTL", "QNInteractionWapWebVCL");
    if (!loaded)
        return;
    std::shared_ptr<ui::ViewController> page = loaded;
    // The storyboard may give a navigation controller. Its first screen is the one configured, but
    // the loaded controller itself is what gets pushed. An empty stack leaves nothing to
    // configure.
    if (auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(loaded))
        page = sheet->viewControllers().empty() ? nullptr : sheet->viewControllers().front();
    if (auto opened = asPage(page)) {
        opened->setParameters(params);
        std::weak_ptr<QNForwardWebPage> weakOpened;
        // Only an interaction page is watched; otherwise weakOpened stays empty and the callback
        // never reloads.
        if (auto web = asWebPage(opened); web && web->isInteractionPage())
            weakOpened = web;
        opened->setGoBackBlock([weakOpened, weakPrevious = std::weak_ptr(previous)](bool, base::Value const&) {
            auto openedPage = weakOpened.lock();
            auto previousWeb = asWebPage(weakPrevious.lock());
            // A reload needs both pages to be interaction pages, and the new one must have set
            // backReload before going back.
            if (openedPage && openedPage->backReload() && previousWeb && previousWeb->isInteractionPage())
                previousWeb->reloadPage();
        });
    }
    // Runs with an empty value before the push, even when the loaded page could not be configured.
    if (completion)
        completion({});
    // Pushes on the previous page's own navigation controller, or on the router's when there was
    // no top page. A previous page with no navigation controller gets nothing pushed.
    if (auto target = previous ? previous->navigationController() : navigation)
        target->pushViewController(loaded, /*animated=*/true);
}

void VelmoForwardOpen::closeMiddleViewController(int n)
{
    auto navigation = navigationController();
    // With 5 screens, n of 4 pops 4 and leaves the root. An n of 5 or more, or below 1, pops
    // nothing.
    if (!navigation || n < 1 || navigation->viewControllers().size() <= static_cast<std::size_t>(n))
        return;
    for (int i = 0; i < n; ++i)
        navigation->popViewController(/*animated=*/false);
}

void VelmoForwardShare::openShareEditPage(base::Value const& shareVo, Completion const&)
{
    base::Dictionary params { { "shareVo", shareVo }, { VelmoForwardSegue::routeKey, "VelmoShare@VelmoShareVCL" } };
    VelmoForwardSegue::ForwardTo(base::Value(params), navigationController());
}

void VelmoForwardShare::openSharePage(base::Value const& params, Completion const& closeCallBack)
{
    auto navigation = navigationController();
    if (!navigation)
        return;
    auto record = params["shareVo"];
    auto top = navigation->topViewController();
    auto pickerController = VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoShare", "VelmoShareSelectVCL");
    auto picker = std::dynamic_pointer_cast<QNForwardSharePicker>(pickerController);
    // Without a top page, or when the loaded controller doesn't implement QNForwardSharePicker,
    // nothing is shown.
    if (!top || !picker)
        return;
    if (auto page = asPage(pickerController))
        page->setParameters(params);
    auto pickerView = pickerController->view();
    auto frame = pickerView->frame();
    // The picker starts at the top page's bottom edge. For example, a top view 568 high puts it at
    // y 568.
    frame.origin.y = top->view()->frame().height();
    pickerView->setFrame(frame);
    // The picker becomes a child of the top page and its view a subview of the top page's view;
    // the finish callback undoes both.
    top->addChildViewController(pickerController);
    top->view()->addSubview(pickerView);

    // shared_from_this needs this forwarder to be owned by a shared_ptr, as initData makes it.
    std::weak_ptr<VelmoForwardShare> weakSelf = std::static_pointer_cast<VelmoForwardShare>(shared_from_this());
    std::weak_ptr<ui::ViewController> weakTop = top;
    picker->setFinishCallBack([weakSelf, weakTop, record, closeCallBack](int channel, std::shared_ptr<ui::ViewController> const& chosen) {
        // The chosen channel is written into the share record as "shareToTag" before the edit page
        // gets it. A record that isn't an object gets nothing written.
        if (auto share = record.isObject() ? record.object() : nullptr)
            base::setValueForKey(*share, "shareToTag", channel);
        // Only channels VelmoUtil marks as needing the edit page open it, and only while this
        // forwarder is alive. closeCallBack is passed on, but openShareEditPage never calls it.
        if (auto self = weakSelf.lock(); self && VelmoUtil::needShowShareEditPage(channel))
            self->openShareEditPage(record, closeCallBack);
        if (auto shown = std::dynamic_pointer_cast<QNForwardSharePicker>(chosen))
            shown->dismissView();
        // The picker handed to the callback is the one removed; a null one removes nothing.
        if (chosen) {
            chosen->view()->removeFromSuperview();
            chosen->removeFromParentViewController();
        }
    });
    picker->setGoBackCallBack([] {});
    // Every channel sends the same record.
    picker->setPreSendCallBack([record](int, std::shared_ptr<ui::ViewController> const&) { return record; });
    picker->show();
}

void VelmoForwardLogin::accessForward(base::Value const& params)
{
    forwardSignedIn(params, topWebPage(navigationController()));
}

void VelmoForwardLogin::openLoginPage(base::Value& params, Completion const& completion)
{
    auto router = QNForwardSingleton::sharedInstance();
    // Without a current navigation controller, nothing is logged or opened.
    auto navigation = router->navigationController();
    if (!navigation)
        return;
    QNForwardSingleton::logUsageEvent("ologin");
    auto web = topWebPage(navigation);
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // A signed-in user with a non-empty id skips the sign-in page: the address is forwarded at
    // once and the completion is not called.
    if (user && user->userId && !user->userId->empty())
        return accessForward(params);

    auto login = kd::KDBaseViewCTL::makeNamedWithParams("QNPersonalLoginViewCTL", params);
    if (!login)
        return;
    auto sheet = QNHomeNavigationViewCTL::create(login);
    // params is the caller's own value, so the modal key set below stays in it after the call
    // returns.
    if (!params.isDictionary())
        params = base::Value::emptyDictionary();
    params.set(VelmoForwardSegue::modalKey, "");
    login->setParameters(params);
    // The same params serve as the page's parameters and as its go-back parameters.
    login->setGoBackParams(params);
    std::weak_ptr<kd::KDBaseViewCTL> weakLogin = login;
    std::weak_ptr<QNForwardWebPage> weakWeb = web;
    login->setGoBackBlock([weakLogin, weakWeb](bool, base::Value const& handedBack) {
        // A handed-back value containing "loginOK" is forwarded to the web page captured when
        // sign-in began, not to whatever page is on top now.
        if (handedBack.contains("loginOK"))
            return forwardSignedIn(handedBack, weakWeb.lock());
        // Cleared after this callback has returned, not while it runs.
        base::RunLoop::main().post(base::bindWeak(weakLogin, [](auto const& page) {
            page->setGoBackBlock({});
        }));
    });
    // The completion runs before the sheet is presented, and even if the router then presents
    // nothing.
    if (completion)
        completion({});
    router->presentModelViewCTL(sheet);
}

} // namespace app
