/*
 * Hosts the account-merge web flow with the navigation bar hidden, wiring its own JavaScript
 * bridge whose one named handler is "feedback". feedback stores the reported status and phone
 * number, closes the page through goBack and, for some statuses, posts a follow-up on the main run
 * loop one second later. goBack posts the will-logout notification for the unfinished statuses
 * before dismissing. The destructor cancels every delayed task posted with this page as owner, so
 * none runs once the page is destroyed.
 */
#include "app/web/pages/QNTaoBaoAccountMergeWebViewCTL.h"

#include "app/web/bridge/QNH5BaseCommand.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/NavigationController.h"

namespace app {

namespace {

constexpr double statusBarHeight = 20;

} // namespace

QNTaoBaoAccountMergeWebViewCTL::~QNTaoBaoAccountMergeWebViewCTL()
{
    base::RunLoop::main().cancelAll(this);
}

void QNTaoBaoAccountMergeWebViewCTL::viewDidLoad()
{
    QNCommonWebViewCTL::viewDidLoad();
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    view()->setClipsToBounds(true);
    view()->setBackgroundColor(ui::Color::white(1));
    // On system 7 and later both the view and the navigator start 20 points down, below the status
    // bar.
    if (kd::isIOS7OrLater()) {
        auto frame = view()->frame();
        frame.origin.y = statusBarHeight;
        view()->setFrame(frame);
        if (auto navigator = kdNavigatorView()) {
            auto bar = navigator->frame();
            bar.origin.y = statusBarHeight;
            navigator->setFrame(bar);
        }
    }
    registerLocalTaoBaoAccountMergeHandler();
}

void QNTaoBaoAccountMergeWebViewCTL::registerLocalTaoBaoAccountMergeHandler()
{
    ui::JsBridge::enableLogging();
    auto self = std::static_pointer_cast<QNTaoBaoAccountMergeWebViewCTL>(shared_from_this());
    // This bridge takes the web view over from the one the base made.
    auto bridge = ui::JsBridge::bridgeForWebView(webView(), std::static_pointer_cast<ui::WebViewDelegate>(self),
        [](base::Value const&, ui::JsBridge::Reply const& reply) { reply(acknowledgement); });
    // Messages with no named handler are answered with acknowledgement.
    setJavascriptBridge(bridge);
    // The handler gets the page through a weak pointer rather than the shared one, and it never
    // calls its reply.
    bridge->registerHandler("feedback", base::bindWeak(std::weak_ptr(self), [](auto const& page, base::Value const& data, ui::JsBridge::Reply const&) {
        page->feedback(data);
    }));
}

void QNTaoBaoAccountMergeWebViewCTL::feedback(base::Value const& data)
{
    auto fields = QNH5BaseCommand::dataDictionary(data);
    m_feedbackStatus = fields["status"].toInt();
    // The number is read as a 64-bit integer and printed back in decimal, so any leading zeros or
    // plus sign in what the page sent do not survive.
    m_lastPhoneNumber = base::format("%lli", static_cast<long long>(fields["phone_number"].toInt64()));
    auto weak = base::weakFrom(this);
    // Each follow-up is posted with this page as owner before goBack dismisses it; if the page is
    // destroyed within that second, the destructor's cancelAll drops the task.
    switch (m_feedbackStatus) {
    case 1:
    case 6:
        base::RunLoop::main().postDelayed(
            followUpDelay,
            base::bindWeak(weak, [phone = m_lastPhoneNumber](auto const& page) {
                page->openLoginPage(base::Dictionary { { "phoneNumber", phone } });
            }),
            this);
        goBack();
        break;
    case 2:
    case 5:
        goBack();
        break;
    case 3:
        base::RunLoop::main().postDelayed(
            followUpDelay,
            base::bindWeak(weak, [](auto const& page) {
                page->gotoUserReg();
            }),
            this);
        goBack();
        break;
    // Status 4 and unknown statuses keep the page open with the new status stored.
    default:
        break;
    }
}

void QNTaoBaoAccountMergeWebViewCTL::goBackFromNavigator()
{
    goBack();
}

void QNTaoBaoAccountMergeWebViewCTL::goBack()
{
    // Status 0 is the starting value, so closing before any feedback arrives also announces the
    // logout; status 5 and all others close without it.
    switch (m_feedbackStatus) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
        base::NotificationCenter::defaultCenter().post(willLogoutNotification);
        break;
    default:
        break;
    }
    dismissViewController(true);
}

} // namespace app
