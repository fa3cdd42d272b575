/*
 * Runs the personal centre's update prompts and its sign-out. The automatic check sends the app
 * state's product, platform, partner and city to the velmo service and judges the reply in
 * getCheckConfigFinish, while the row's check judges the kept reply through updateCheckCode. Both
 * go through showUpdateAlert, which holds the prompt weakly so only one is up, and a tap on its
 * first button opens the reply's download address. Sign-out runs logout, waitForFavorites,
 * pollFavorites, sendLogout and logoutFinish in that order, each callback reaching the screen
 * through bindWeak on a weak pointer, so no pending step holds the screen strongly.
 */
#include "app/account/centre/QNPersonalCenterVCL.h"

#include "app/account/FirstOrderEntry.h"
#include "app/account/services/KDPassportService.h"
#include "app/account/services/PassportFields.h"
#include "app/catalogue/services/VelmoService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "framework/Core/KDCityVo.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Bundle.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

// The update check and the sign-out of the personal centre.

namespace app {

namespace {

constexpr char const* updateTitle = "升级提醒";
constexpr char const* updateNowText = "立即升级";

// Absent and empty values add no key, so the request carries only the fields the app state knows.
void putWhenPresent(base::Dictionary& params, char const* key, std::optional<std::string> const& value)
{
    if (value && !value->empty())
        params.set(key, *value);
}

// The server's download address goes to the system only over https, or in the app store's own
// scheme (the setting "appStoreScheme").
bool isOpenableUpdateUrl(net::Url const& url)
{
    // The scheme is compared lowercased, so "HTTPS" passes too; with a missing, non-text or empty
    // store setting only https is admitted.
    auto const scheme = base::lowercase(url.scheme());
    if (scheme == "https")
        return true;
    auto const store = base::Bundle::main()->applicationConfig()["appStoreScheme"];
    return store.isText() && !store.text().empty() && scheme == base::lowercase(store.text());
}

} // namespace

void QNPersonalCenterVCL::requestFendraVersionInformation()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    base::Dictionary params;
    putWhenPresent(params, "product", state->versions().product);
    putWhenPresent(params, "platform", state->versions().platform);
    putWhenPresent(params, "trackid", state->versions().partner);
    // With no city chosen the request simply has no cityid.
    if (auto const& city = state->place().city)
        putWhenPresent(params, "cityid", city->cityId);
    m_velmoService->getCheckConfig(base::Value(std::move(params)));
    // The reply reaches this screen as the service's delegate, in getCheckConfigFinish or, on
    // failure, in didNetworkError.
    m_velmoService->setDelegate(std::static_pointer_cast<VelmoServiceDelegate>(base::sharedFrom(this)));
}

void QNPersonalCenterVCL::getCheckConfigFinish(base::Dictionary const& result)
{
    // The reply is kept whether or not a prompt follows, because checkAppVersionInformation judges
    // this value later without asking the server.
    m_appVersionVo = result.get("soft").objectAs<VelmoSoftVo>();
    auto const& current = VelmoDataModelSingleton::sharedInstance()->versions().currentVersion;
    // Any other version than the running one is offered, an older one too.
    if (!m_appVersionVo || !m_appVersionVo->version || !current || *m_appVersionVo->version == *current)
        return;
    // A required update from the automatic check offers the upgrade button alone, and tapping it
    // only opens the download address.
    if (m_appVersionVo->mustUpdate)
        return showUpdateAlert(requiredUpdateAlertTag, { updateNowText });
    showUpdateAlert(optionalUpdateAlertTag, { updateNowText, "取消" });
}

void QNPersonalCenterVCL::checkAppVersionInformation()
{
    // Codes other than the three handled show nothing. The row's required prompt gets a second
    // button, whose tap (index 1) alertViewClickedButtonAtIndex ignores.
    switch (updateCheckCode(m_appVersionVo)) {
    case updateCodeOptional:
        return showUpdateAlert(optionalUpdateAlertTag, { updateNowText, "取消" });
    case updateCodeRequired:
        return showUpdateAlert(requiredUpdateAlertTag, { updateNowText, "知道了" });
    case updateCodeNone:
        return kd::showTextTip(*this, "已经是最新版本");
    default:
        return;
    }
}

void QNPersonalCenterVCL::showUpdateAlert(int tag, std::vector<std::string> buttons)
{
    // NOTE: each activation checks again; one prompt still up is enough, a second would stack
    // on it.
    if (auto shown = m_updateAlert.lock(); shown && shown->isVisible())
        return;
    // The prompt's text is the reply's description, or empty when there is none.
    auto description = m_appVersionVo ? m_appVersionVo->softDescription.value_or("") : std::string();
    auto alert = ui::AlertView::create(updateTitle, std::move(description),
        std::static_pointer_cast<ui::AlertViewDelegate>(base::sharedFrom(this)), std::nullopt, std::move(buttons));
    alert->setTag(tag);
    alert->show();
    // Held weakly: once the alert goes away the pointer expires, and the next check may prompt
    // again.
    m_updateAlert = alert;
}

void QNPersonalCenterVCL::openUpdateUrl()
{
    // Without a kept reply or an address the upgrade button does nothing; an address that doesn't
    // parse, or fails isOpenableUpdateUrl, is dropped without a tip.
    if (!m_appVersionVo || !m_appVersionVo->url)
        return;
    auto url = net::Url::parse(*m_appVersionVo->url);
    if (url && isOpenableUpdateUrl(*url))
        ui::Application::shared().openExternal(url->absoluteString());
}

void QNPersonalCenterVCL::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index)
{
    // Update prompts act on their first button only, and the logout confirmation only on its
    // second (index 1); any other tap changes nothing.
    int const tag = alert.tag();
    if ((tag == optionalUpdateAlertTag || tag == requiredUpdateAlertTag) && index == 0)
        return openUpdateUrl();
    if (tag == logoutAlertTag && index == 1)
        logout();
}

void QNPersonalCenterVCL::EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index)
{
    if (alert.tag() == logoutAlertTag && index == 1)
        logout();
}

void QNPersonalCenterVCL::logout()
{
    // The loading view stays up through the whole wait and the request; logoutFinish or the error
    // callback hides it.
    qnShowPopupLoadingView("正在退出...", true);
    std::weak_ptr<QNPersonalCenterVCL> weak = base::sharedFrom(this);
    waitForFavorites(base::bindWeak(weak, [](auto const& self) {
        self->sendLogout();
    }));
}

void QNPersonalCenterVCL::waitForFavorites(std::function<void()> done)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    std::shared_ptr<VelmoFavoriteModel> model;
    // A user without an id, or a favourites store that isn't a dictionary, leaves no model, and
    // the sign-out goes straight on.
    if (auto const& user = state->session().user; user && user->userId && state->favorites().favoriteModelDict.isDictionary())
        model = state->favorites().favoriteModelDict[*user->userId].objectAs<VelmoFavoriteModel>();
    auto const& synchronize = favoriteSynchronizerHook();
    if (!model || !synchronize)
        return done();
    // The synchronizer only starts the requests; the polling below watches finishCount until it
    // reaches favoritesFinished.
    synchronize(*model);
    pollFavorites(model, 0, std::move(done));
}

// NOTE: the favourites' requests answer on the main thread, so the wait is a timer here rather
// than a blocked thread; past the limit the user is signed out with changes still unsent.
void QNPersonalCenterVCL::pollFavorites(std::shared_ptr<VelmoFavoriteModel> const& model, double waited,
    std::function<void()> done)
{
    std::weak_ptr<QNPersonalCenterVCL> weak = base::sharedFrom(this);
    base::RunLoop::main().postDelayed(
        favoritesPollInterval,
        base::bindWeak(weak, [model, waited, done = std::move(done)](auto const& self) mutable {
            // Time is counted in ticks, not on the clock: with 1 s ticks and a 10 s limit, the
            // tenth tick (now = 10) calls done even if finishCount is still short of 4.
            double const now = waited + favoritesPollInterval;
            if (model->finishCount() == favoritesFinished || now >= favoritesWaitLimit)
                return done();
            self->pollFavorites(model, now, std::move(done));
        }),
        this);
}

void QNPersonalCenterVCL::sendLogout()
{
    auto params = passport::sessionFields(passport::DeviceId::Omitted);
    std::weak_ptr<QNPersonalCenterVCL> weak = base::sharedFrom(this);
    m_passportService->logout(
        params,
        base::bindWeak(weak, [](auto const& self, base::Value const& reply) {
            self->logoutFinish(reply);
        }),
        base::bindWeak(weak, [](auto const& self, std::shared_ptr<kd::KDErrorDescription> const& error) {
            // A null error still hides the loading view and shows the network tip.
            if (error)
                self->dealError(*error);
            self->qnHidePopupLoadingView();
            kd::showErrorTip(*self, "退出登录失败，网络连接失败");
        }));
}

void QNPersonalCenterVCL::logoutFinish(base::Value const& reply)
{
    // A strong hold for the rest of the method, since popping the navigation stack and posting the
    // notifications run other code while this method still uses the screen.
    auto protector = base::sharedFrom(this);
    qnHidePopupLoadingView();
    // Only a dictionary reply with status 200 signs out locally; any other reply leaves the user
    // signed in and shows a failure tip.
    if (!reply.isDictionary() || reply["status"].toInt() != 200)
        return kd::showFailTip(*this, "退出失败");

    auto state = VelmoDataModelSingleton::sharedInstance();
    // Changes the server has not confirmed stay for the user's next sign-in.
    state->keepPendingFavoriteModels();
    // The local user is forgotten before the notifications go out, so their listeners already see
    // the signed-out state.
    passport::forgetSignedInUser();
    resetFirstOrderEntry();
    kd::showSuccessTip(*this, "退出成功");
    // The table is scrolled back to the top only when it has a first row to scroll to.
    if (auto table = tableView(); table && table->numberOfSections() > 0 && table->numberOfRowsInSection(0) > 0)
        table->scrollToRowAtIndexPath({ 0, 0 }, ui::TableScrollPosition::Top, false);
    if (auto navigation = navigationController())
        navigation->popViewController(true);
    auto& centre = base::NotificationCenter::defaultCenter();
    centre.post(favoriteDealDidChangeNotification);
    centre.post(logoutSuccessNotification);
    // Runs last, after the user is cleared, so the header and footer switch to the signed-out
    // state.
    renewSubviewsIfUserLogsInOrLogsOut();
}

} // namespace app
