#include "app/account/pages/VelmoAutoLoginManager.h"

#include "app/account/FirstOrderEntry.h"
#include "app/account/services/PassportFields.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoSinaWeiboVo.h"
#include "app/records/account/VelmoTaobaoVo.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"

namespace app {

namespace {

int& counter()
{
    static int shown = 0;
    return shown;
}

constexpr int mergedTag = 9400;
constexpr int bindPhoneTag = 9100;
constexpr int registerTag = 9200;
constexpr int phoneLoginTag = 9300;
// On the passport host.
constexpr char const* mergePagePath = "/account/wap_merge/bind_info";

// The partner type of the first partner record the app state holds: marketplace, Tencent, Weibo.
std::optional<std::string> partnerType()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    if (state->session().taobaoVo)
        return "4";
    if (state->session().tencentVo)
        return "1";
    if (state->session().sinaWeiboVo)
        return "0";
    return std::nullopt;
}

bool hasText(std::optional<std::string> const& text)
{
    return text && !text->empty();
}

// Hears the answer to the sign-out alert of a manager that went while it showed: the answer
// still lets the next sign-out alert show.
class OrphanedAlertAnswer : public ui::AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(ui::AlertView&, int) override { counter() = 0; }

    static std::shared_ptr<ui::AlertViewDelegate> const& shared()
    {
        static std::shared_ptr<ui::AlertViewDelegate> const answer = std::make_shared<OrphanedAlertAnswer>();
        return answer;
    }
};

} // namespace

std::shared_ptr<VelmoAutoLoginManager> VelmoAutoLoginManager::create()
{
    auto manager = std::make_shared<VelmoAutoLoginManager>();
    manager->m_passportApi = KDPassportApi::create();
    manager->m_passportApi->setDelegate(std::static_pointer_cast<KDPassportApiDelegate>(manager));
    return manager;
}

VelmoAutoLoginManager::~VelmoAutoLoginManager()
{
    if (auto alert = m_alert.lock(); alert && alert->isVisible())
        alert->setDelegate(OrphanedAlertAnswer::shared());
}

int VelmoAutoLoginManager::alertCounter()
{
    return counter();
}

void VelmoAutoLoginManager::resetForTesting()
{
    counter() = 0;
}

base::Dictionary VelmoAutoLoginManager::commonParams(bool signIn) const
{
    return passport::sessionFields(signIn ? passport::DeviceId::Included : passport::DeviceId::Omitted);
}

void VelmoAutoLoginManager::renew(std::string const& token, std::optional<std::string> const& type)
{
    auto params = commonParams(true);
    params.set("mobile_access_token", token);
    if (type)
        params.set("partner_type", *type);
    m_passportApi->thirdPartAutoLogin(params);
}

void VelmoAutoLoginManager::autoLogin()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    if (state->networkStatus() == 0)
        return;
    auto const& user = state->session().user;
    if (!user || !hasText(user->userId))
        return;
    if (auto type = partnerType()) {
        if (hasText(user->token))
            renew(*user->token, type);
        return;
    }
    // A phone account signs in again with the name and the password typed in this session. The
    // password is never stored, so after a restart none is held and nothing is renewed.
    auto const& password = state->session().userPassword;
    if (hasText(user->password) && hasText(password) && hasText(user->name)) {
        auto params = commonParams(true);
        params.set("phone", *user->name);
        params.set("password", *password);
        m_passportApi->login(params);
    }
}

void VelmoAutoLoginManager::taobaoLogin()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const& user = state->session().user;
    if (state->networkStatus() == 0 || !state->session().taobaoVo || !user || !hasText(user->userId) || !hasText(user->token))
        return;
    renew(*user->token, std::string("4"));
}

void VelmoAutoLoginManager::loginSuccessFinish(base::Dictionary const& reply)
{
    auto protector = shared_from_this();
    m_autoLoginParams = base::Value(reply);
    auto state = VelmoDataModelSingleton::sharedInstance();
    if (auto const& user = state->session().user) {
        auto text = [&](char const* key) -> std::optional<std::string> {
            auto const& value = reply.get(key);
            if (value.isNilOrNull())
                return std::nullopt;
            return value.toText();
        };
        user->phone = text("phone_number");
        user->token = text("access_token");
        user->inviteCode = text("invite_code");
        user->lastLoginTime = base::Date::now();
        user->userStatus = reply.get("active_status").toInt() != 0 ? 2 : 1;
    }
    // A renewal is silent: the user was signed in already, so nothing announces a sign-in.
    state->archive();
    auto const& previous = state->versions().oldCurrVersion;
    if (hasText(previous) && previous == state->versions().currentVersion)
        checkTaobaoLogin();
}

void VelmoAutoLoginManager::forceLogout(int tag, std::string const& message, char const* cancel, char const* other)
{
    ++counter();
    logout();
    if (counter() != 1)
        return;
    auto alert = ui::AlertView::create("", message, std::static_pointer_cast<ui::AlertViewDelegate>(std::static_pointer_cast<VelmoAutoLoginManager>(shared_from_this())),
        std::string(cancel), { other });
    alert->setTag(tag);
    alert->show();
    m_alert = alert;
}

void VelmoAutoLoginManager::checkTaobaoLogin()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    if (!m_autoLoginParams.isDictionary() || !state->session().taobaoVo)
        return;
    auto const& info = m_autoLoginParams["partner_login_info"];
    auto const& api = info["partner_api"];
    auto const& merged = info["merged_phone_number"];
    m_mergePhoneNumber = merged.isNilOrNull() ? std::nullopt : std::optional<std::string>(merged.toText());
    auto const& user = state->session().user;
    std::string const phone = user && user->phone ? *user->phone : std::string();

    if (hasText(m_mergePhoneNumber)) {
        return forceLogout(mergedTag, base::format("你的账户已经不能登录了，你可以用绑定的手机号 %s 进行登录", m_mergePhoneNumber->c_str()),
            "算了", "去登录");
    }
    if (api.isNilOrNull())
        return;
    auto const value = api.toInt();
    if (value == 1 && phone.empty()) {
        return forceLogout(bindPhoneTag,
            "亲，用淘宝账号登录存在安全隐患，并可能导致积分丢失，去绑定个手机用手机号登录吧。没绑定过手机号的会被强制退出呦~", "退出登录",
            "绑定手机");
    }
    if (value == 0 && phone.empty())
        return forceLogout(registerTag, "很遗憾，淘宝已关闭第三方账号，你已经无法用淘宝账号登录请重新注册账号", "退出登录", "注册账号");
    if (value == 0)
        return forceLogout(phoneLoginTag, base::format("淘宝已关闭第三方账号，你可以用绑定的手机号 %s 进行登录", phone.c_str()), "退出登录", "去登录");
}

void VelmoAutoLoginManager::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index)
{
    counter() = 0;
    if (index == alert.cancelButtonIndex())
        return;
    // The pages these buttons lead to (the web merge page, registration and the main product's
    // sign-in) are the shared router's entries, which this app leaves empty: nothing opens.
    auto router = VelmoForwardSingleton::sharedInstance();
    switch (alert.tag()) {
    case bindPhoneTag:
        // NOTE: the merge page is asked for on the passport host as configured (https), not
        // over plain http: the page signs the user in with the single-sign-on ticket.
        if (auto web = router->web()) {
            web->openWebPage(base::Dictionary { { "url", kd::HostTable::shared().baseUrl("passport") + mergePagePath },
                                 { "sso", true }, { "title", "淘宝账户合并" }, { "isModel", true } },
                [] {});
        }
        return;
    case registerTag:
        if (auto passport = router->passport())
            passport->openRegisterPage({}, [] {});
        return;
    case phoneLoginTag:
    case mergedTag:
        karvoLogin();
        return;
    default:
        return;
    }
}

void VelmoAutoLoginManager::karvoLogin()
{
    auto passport = VelmoForwardSingleton::sharedInstance()->passport();
    if (!passport)
        return;
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto user = state->session().user ? state->session().user : std::make_shared<KDUserVo>();
    base::Dictionary params;
    if (auto const& header = state->versions().headerVo)
        params.set("analysisBaseHeader", base::Value(std::static_pointer_cast<base::Object>(header)));
    params.set("userVo", base::Value(std::static_pointer_cast<base::Object>(user)));
    passport->openLoginPage(params, [] {});
}

void VelmoAutoLoginManager::logout()
{
    m_passportApi->logout(commonParams(false));
}

void VelmoAutoLoginManager::logoutFinish(base::Dictionary const& reply)
{
    auto protector = shared_from_this();
    // Only a sign-out the passport confirmed forgets the user; the screens are told in any case
    // and show whatever state there is.
    if (reply.get("status").toInt() == 200) {
        auto state = VelmoDataModelSingleton::sharedInstance();
        state->session().user = nullptr;
        state->session().signDate = std::nullopt;
        state->session().taobaoVo = nullptr;
        state->session().tencentVo = nullptr;
        state->session().sinaWeiboVo = nullptr;
        state->archive();
        net::FormRequest::clearSessionCookies();
        resetFirstOrderEntry();
    }
    base::NotificationCenter::defaultCenter().post(logoutNotification);
}

void VelmoAutoLoginManager::didNetworkError(base::Dictionary const& userInfo)
{
    auto protector = shared_from_this();
    auto request = userInfo.get("request").objectAs<kd::KDASIFormDataRequest>();
    // A refused renewal ends the session on the passport too; nothing was signed in.
    if (request && request->serviceMethodFlag() == KDPassportApi::loginMethod && request->statusCode() == 401)
        logout();
}

} // namespace app
