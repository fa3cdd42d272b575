/*
 * Keeps one process-wide list of H5 command kinds and gives each operational page one command per
 * kind. Commands are made and registered in the kinds' own orders once the view has loaded.
 * viewDidLoad attaches the bridge to the web view, adds the four local handlers, then makes the
 * commands, because each maker is handed the bridge. initWithCoder subscribes the page to the
 * sign-in notification, which forwards loginToUrl, and the destructor drops that subscription.
 * Each "dialog" reply waits in m_alertCallbacks until its alert's button is clicked.
 */
#include "app/web/pages/QNOperationalWebVCL.h"

#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/web/bridge/QNH5BaseCommand.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/BindWeak.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"

#include <algorithm>

namespace app {

namespace {

// A function-local static, so the list exists before the first registerCommandKind call, whatever
// order static initializers across translation units run in.
std::vector<QNH5CommandKind>& kinds()
{
    static std::vector<QNH5CommandKind> all;
    return all;
}

} // namespace

void QNOperationalWebVCL::registerCommandKind(QNH5CommandKind kind)
{
    auto& all = kinds();
    // Kinds match by name only: registering "payCommand" twice keeps a single entry, in the first
    // one's place, carrying the second one's orders and maker.
    auto found = std::find_if(all.begin(), all.end(), [&](auto const& known) { return known.name == kind.name; });
    if (found != all.end())
        *found = std::move(kind);
    else
        all.push_back(std::move(kind));
}

std::vector<QNH5CommandKind> const& QNOperationalWebVCL::commandKinds()
{
    return kinds();
}

QNOperationalWebVCL::~QNOperationalWebVCL()
{
    // Drops the sign-in subscription made in initWithCoder.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void QNOperationalWebVCL::initWithCoder(ui::SceneCoder const& coder)
{
    QNBaseWebVCL::initWithCoder(coder);
    // Both the observer and the callback hold the page only weakly, so the subscription does not
    // keep the page alive.
    auto weak = std::weak_ptr(std::static_pointer_cast<QNOperationalWebVCL>(shared_from_this()));
    base::NotificationCenter::defaultCenter().addObserver(weak, QNPersonalLoginViewCTL::didCheckLoginNotification, nullptr,
        base::bindWeak(weak, [](auto const& self, base::Notification const&) {
            self->openLoginToUrlPage();
        }));
}

void QNOperationalWebVCL::viewDidLoad()
{
    QNBaseWebVCL::viewDidLoad();
    // The share object is made by class name through the registry, so it stays null when no class
    // of that name is registered.
    m_shareVo = base::ClassRegistry::shared().canCreate("VelmoShareVo") ? base::ClassRegistry::shared().create("VelmoShareVo") : nullptr;
    // NOTE: the bridge's logging stays off, so that nothing a page sends reaches the log.
    auto self = std::static_pointer_cast<QNOperationalWebVCL>(shared_from_this());
    m_javascriptBridge = ui::JsBridge::bridgeForWebView(webView(), std::static_pointer_cast<ui::WebViewDelegate>(self),
        [](base::Value const&, ui::JsBridge::Reply const& reply) { reply(acknowledgement); });
    // Local handlers go in first, then the commands; both need m_javascriptBridge to be set
    // already.
    registerLocalHandler();
    makeCommands();
}

void QNOperationalWebVCL::makeCommands()
{
    // Sorts a copy, so the registry's own order is untouched; stable_sort keeps registration-call
    // order among kinds with equal creationOrder.
    auto byCreation = kinds();
    std::stable_sort(byCreation.begin(), byCreation.end(), [](auto const& a, auto const& b) { return a.creationOrder < b.creationOrder; });
    for (auto const& kind : byCreation) {
        // A kind with no maker, or whose maker returns null, leaves no entry, so command() returns
        // null for that name.
        if (auto made = kind.make ? kind.make(m_javascriptBridge, *this) : nullptr)
            m_commands[kind.name] = made;
    }
    // Handlers register only after every command exists. With creationOrder 1 and 2 and
    // registrationOrder 2 and 1, A is made first but B registers first.
    auto byRegistration = byCreation;
    std::stable_sort(byRegistration.begin(), byRegistration.end(), [](auto const& a, auto const& b) { return a.registrationOrder < b.registrationOrder; });
    for (auto const& kind : byRegistration) {
        if (auto made = command(kind.name))
            made->registerHandler();
    }
}

std::shared_ptr<QNH5BaseCommand> QNOperationalWebVCL::command(std::string const& name) const
{
    auto found = m_commands.find(name);
    return found == m_commands.end() ? nullptr : found->second;
}

void QNOperationalWebVCL::openLoginToUrlPage()
{
    // Nothing to do when unset, even though every page made from a storyboard receives the
    // notification.
    if (m_loginToUrl.empty())
        return;
    base::Dictionary params { { "url", m_loginToUrl }, { VelmoForwardSegue::routeKey, "KDBWebViewCTL@QNInteractionWapWebVCL" } };
    VelmoForwardSegue::ForwardTo(base::Value(params), std::static_pointer_cast<ui::ViewController>(shared_from_this()));
    // Cleared after forwarding, so a second sign-in does not open the same page again.
    m_loginToUrl.clear();
}

void QNOperationalWebVCL::registerLocalHandler()
{
    registerWeiXinHandler();
    registerToastHandler();
    registerAlertHandler();
    registerLoadingbarHandler();
}

void QNOperationalWebVCL::registerWeiXinHandler()
{
    m_javascriptBridge->registerHandler("openWX", base::bindWeak(this, [](auto const& self, base::Value const&, ui::JsBridge::Reply const& reply) {
        if (sdk::Wechat::isInstalled()) {
            sdk::Wechat::openApp();
        } else {
            auto alert = ui::AlertView::create("", weixinPrompt, std::static_pointer_cast<ui::AlertViewDelegate>(self), "取消", { "立即下载" });
            alert->setTag(weixinAlertTag);
            alert->show();
        }
        // The empty reply goes out at once, whether WeChat opened or the download alert is still
        // on screen.
        reply("");
    }));
}

void QNOperationalWebVCL::registerToastHandler()
{
    m_javascriptBridge->registerHandler("toast", base::bindWeak(this, [](auto const& self, base::Value const& data, ui::JsBridge::Reply const& reply) {
        auto fields = QNH5BaseCommand::dataDictionary(data);
        kd::showTextTip(*self, fields["text"].toText());
        reply("");
    }));
}

void QNOperationalWebVCL::registerAlertHandler()
{
    m_javascriptBridge->registerHandler("dialog", base::bindWeak(this, [](auto const& self, base::Value const& data, ui::JsBridge::Reply const& reply) {
        auto fields = QNH5BaseCommand::dataDictionary(data);
        std::vector<std::string> titles;
        // A "btn_txt" that is missing or not an array counts as naming no buttons.
        for (auto const& title : fields["btn_txt"].isArray() ? fields["btn_txt"].array() : base::Array {})
            titles.push_back(title.toText());
        // An alert without a button to close it would dim the window for good: a page that names
        // none gets the usual one.
        if (std::all_of(titles.begin(), titles.end(), [](auto const& title) { return title.empty(); }))
            titles = { dialogDefaultButton };
        auto alert = EFAlertView::create2(std::nullopt, fields["content"].toText(), std::static_pointer_cast<EFAlertViewDelegate>(self), 0, titles);
        alert->show();
        // No reply is sent here: it is stored with the alert and sent from
        // EFAlertViewClickedButtonAtIndex when a button is clicked.
        self->m_alertCallbacks.emplace_back(alert, reply);
    }));
}

void QNOperationalWebVCL::registerLoadingbarHandler()
{
    // Sends no reply. Any cmd other than "show", including a missing one, hides the popup.
    m_javascriptBridge->registerHandler("loadingbar", base::bindWeak(this, [](auto const& self, base::Value const& data, ui::JsBridge::Reply const&) {
        auto fields = QNH5BaseCommand::dataDictionary(data);
        if (fields["cmd"].toText() == "show")
            self->qnShowPopupLoadingView(fields["text"].toText(), /*fullScreen=*/true);
        else
            self->qnHidePopupLoadingView();
    }));
}

void QNOperationalWebVCL::EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index)
{
    // Entries are matched by the identity of the alert object, not by its contents.
    auto found = std::find_if(m_alertCallbacks.begin(), m_alertCallbacks.end(), [&](auto const& entry) { return entry.first.lock().get() == &alert; });
    if (found == m_alertCallbacks.end())
        return;
    // The reply is moved out and its entry erased before it is called, so it fires once. Clicking
    // button index 1 sends "1".
    auto reply = std::move(found->second);
    m_alertCallbacks.erase(found);
    reply(base::format("%d", index));
}

} // namespace app
